// Another program's connection holding an arena store file's write lock until released.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace vosk::test {

class HeldStoreLock {
public:
    explicit HeldStoreLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, before anything is written, so other
        // connections cannot write from here on.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~HeldStoreLock() { Release(); }
    HeldStoreLock(const HeldStoreLock&) = delete;
    HeldStoreLock& operator=(const HeldStoreLock&) = delete;
    // May be called early; the null handle then makes the destructor's call do nothing.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace vosk::test
