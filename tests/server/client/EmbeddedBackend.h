// The embedded store behind the tests' ArenaBackend seam: every player is a game of its own on
// this machine (its own store on one shared file), as when several games share a data folder.
// The stores' clock is a count of claims, so locks run out as the race goes on, never by
// wall-clock time.
#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "ServerFixture.h"
#include "services/EmbeddedArenaStore.h"

namespace arena_test {

inline vosk::PlayerArenaData ToGame(const Record& r) {
    vosk::PlayerArenaData out;
    out.id = r.id;
    out.rank = r.rank;
    out.fightingTime = r.fightingTime;
    out.level = r.level;
    out.nickName = r.nickName.value_or("");
    for (const auto& [key, c] : r.characterDatas) {
        vosk::Character::ArenaData cell(c.key);
        cell.id = c.id;
        cell.level = c.level;
        cell.statData = {c.atk, c.hp, c.cri};
        out.characterDatas[key] = cell;
    }
    return out;
}

inline Record ToWire(const vosk::PlayerArenaData& r) {
    Record out;
    out.id = r.id;
    out.rank = r.rank;
    out.fightingTime = r.fightingTime;
    out.level = r.level;
    out.nickName = r.nickName;
    for (const auto& [key, c] : r.characterDatas)
        out.characterDatas[key] =
            Cell{c.key, c.id, c.level, c.statData.atk, c.statData.hp, c.statData.cri};
    return out;
}

/// The service's terms for a store's answer. A store whose busy wait ran out (another game held
/// the file's lock all along) was not reached, as a service that is away; any other failure is
/// the store's own fault.
inline int StatusCode(vosk::CloudStatus s, const std::string& error) {
    switch (s) {
        case vosk::CloudStatus::Ok:
            return 200;
        case vosk::CloudStatus::NotFound:
            return 404;
        case vosk::CloudStatus::Refused:
            return 409;
        case vosk::CloudStatus::Failed:
            return error.find("database is locked") != std::string::npos ? 0 : 500;
    }
    return 500;
}

class EmbeddedBackend : public ArenaBackend {
public:
    /// Claims a lock lives for.
    static constexpr int kLock = 256;
    explicit EmbeddedBackend(std::string path) : path(std::move(path)) {}
    std::unique_ptr<ArenaExchange> Join(const std::string& id) override;
    /// The enemy's lock is never cleared on one machine; it runs out. Once the lock time has
    /// passed, every participant can be fought again: each pair claims and ends a fight.
    void ExpectNoLockLeft(const std::map<std::string, Record>& finals) override;

    std::string path;
    std::atomic<int64_t> clock{1'000'000};
    std::mutex m;
    /// Every granted fight: its player and opponent.
    std::map<int64_t, std::pair<std::string, std::string>> fights;
};

class EmbeddedExchange : public ArenaExchange {
public:
    EmbeddedExchange(EmbeddedBackend& b, std::string id)
        : b_(b), id_(std::move(id)), store_(b.path, {}, [&b] { return b.clock.load(); }) {}
    int Enter(const Record& r) override {
        vosk::PlayerArenaData p = ToGame(r);
        p.id = id_;
        auto reply = store_.Enter(p);
        return StatusCode(reply.status, reply.error);
    }
    Claim ClaimFight(const std::string& opponent, const std::string&) override {
        ++b_.clock;
        auto r = store_.ClaimFight(id_, opponent, EmbeddedBackend::kLock);
        if (r.status == vosk::CloudStatus::Ok) {
            std::lock_guard lock(b_.m);
            b_.fights[r.fightId] = {id_, opponent};
            mine_.insert(r.fightId);
        }
        return {StatusCode(r.status, r.error), r.fightId};
    }
    Finish FinishFight(int64_t fightId, bool win) override {
        std::string opponent;
        {
            std::lock_guard lock(b_.m);
            if (auto it = b_.fights.find(fightId); it != b_.fights.end())
                opponent = it->second.second;
        }
        auto r = store_.FinishFight(fightId, id_, opponent, win, EmbeddedBackend::kLock);
        if (r.status == vosk::CloudStatus::Ok) return {200, r.exchanged, r.playerRank, r.enemyRank};
        // One's own fight refused: its lock ran out (or it was finished): it ends unapplied,
        // as the service's late finish does.
        if (r.status == vosk::CloudStatus::Refused && mine_.count(fightId)) return {200, false};
        return {StatusCode(r.status, r.error)};
    }
    std::optional<Record> Read(const std::string& id) override {
        auto r = store_.Read(id);
        if (!r.record) return std::nullopt;
        return ToWire(*r.record);
    }

private:
    EmbeddedBackend& b_;
    std::string id_;
    vosk::EmbeddedArenaStore store_;
    std::set<int64_t> mine_;
};

inline std::unique_ptr<ArenaExchange> EmbeddedBackend::Join(const std::string& id) {
    return std::make_unique<EmbeddedExchange>(*this, id);
}

inline void EmbeddedBackend::ExpectNoLockLeft(const std::map<std::string, Record>& finals) {
    clock += kLock;
    std::vector<std::string> ids;
    for (const auto& [id, _] : finals) ids.push_back(id);
    for (size_t i = 0; i < ids.size(); i += 2) {
        const std::string& other = ids[(i + 1) % ids.size()];
        auto ex = Join(ids[i]);
        auto claim = ex->ClaimFight(other, {});
        EXPECT_EQ(claim.status, 200) << ids[i] << " or " << other << " is still locked";
        if (claim.status == 200) ex->FinishFight(claim.fightId, false);
    }
}

}  // namespace arena_test
