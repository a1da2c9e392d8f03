// Arena store test helpers: another program holding the file, and a claimed fight.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "services/CloudManager.h"

namespace vosk::test {

/// Another program's connection holding an arena store file's write lock until released.
class HeldStoreLock {
public:
    explicit HeldStoreLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldStoreLock() { Release(); }
    HeldStoreLock(const HeldStoreLock&) = delete;
    HeldStoreLock& operator=(const HeldStoreLock&) = delete;
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

/// Claims a fight of `me` against `them` and waits for the answer; both take the records the
/// claim wrote. True when it was granted.
inline bool ClaimFight(CloudManager& cloud, PlayerArenaData& me, PlayerArenaData& them) {
    bool granted = false;
    cloud.ClaimFighting(me, them, [&](bool ok, const PlayerArenaData& p, const PlayerArenaData& e) {
        granted = ok;
        me = p;
        them = e;
    });
    cloud.Flush();
    return granted;
}

}  // namespace vosk::test
