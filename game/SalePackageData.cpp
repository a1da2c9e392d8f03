/*
 * Runs a package's sale from a start time kept in the preferences: the time left is worked out
 * from it on each call, with no countdown to maintain. Both ways of opening end in Open(time),
 * which writes that start. While the network time is being fetched they only note the request, and
 * WaitOpen replays it later.
 */
#include "game/SalePackageData.h"

#include <charconv>

#include "foundation/GameClock.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"

namespace vosk {

// Without a game manager nothing counts as being fetched, so opens take effect at once.
bool SalePackageData::Fetching() const {
    return GameManager::HasInstance() && GameManager::Instance()->clock().isGetNetworkTime;
}

int64_t SalePackageData::StoredStart() const {
    const std::string text = engine::Prefs::GetString(StartKey(id));
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A damaged preference reads as a start at 0: long over, never a crash.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

bool SalePackageData::IsOpen() const {
    return engine::Prefs::HasKey(StartKey(id));
}

int SalePackageData::GetRemainTime() const {
    if (!IsOpen()) return 0;
    const int64_t start = StoredStart();
    const int64_t now = GameClock::CurrentTime();
    if (now < start) return 0;
    // With duration 3600 and start 1000, a clock at 1600 leaves 3000 seconds; at 5000 it gives
    // -400.
    return static_cast<int>(duration + start - now);
}

void SalePackageData::Open(int64_t time) {
    engine::Prefs::SetString(StartKey(id), std::to_string(time));
}

void SalePackageData::Open() {
    if (Fetching()) {
        IsWaitOpen = true;
        // The latest request wins: a plain open drops the date of a forced one still waiting.
        waitTime.clear();
        return;
    }
    Open(GameClock::CurrentTime());
}

void SalePackageData::ForceOpen(const std::string& date) {
    if (Fetching()) {
        IsWaitOpen = true;
        waitTime = date;
        return;
    }
    const std::optional<DateTime> target = GameManager::ParseDate(date);
    if (!target) {
        engine::Debug::LogError("ForceOpen " + id + ": \"" + date + "\" is not a date");
        return;
    }
    const int64_t at = GameClock::GetTimeTick(*target);
    if (IsOpen() && GetRemainTime() > 0) {
        const int64_t start = StoredStart();
        const int64_t now = GameClock::CurrentTime();
        // For a sale started at 100 with the clock at 500, a date of 300 moves the start to 300,
        // while 50 and 600 change nothing.
        if (now < at || start > at) return;
    }
    Open(at);
}

void SalePackageData::WaitOpen() {
    if (!IsWaitOpen) return;
    // Cleared before opening, because the open sets it again if the time is still being fetched.
    IsWaitOpen = false;
    const std::string date = std::move(waitTime);
    waitTime.clear();
    if (date.empty())
        Open();
    else
        ForceOpen(date);
}

void SalePackageData::Expire() {
    if (!IsOpen()) return;
    // Moves the start back so that duration + start - now comes to 10; a 3600-second sale then
    // seems to have begun 3590 seconds ago.
    Open(GameClock::CurrentTime() + 10 - duration);
}

bool SalePackageData::IsSkip() const {
    // The mark holds a day, so it lapses by itself when the day changes.
    return engine::Prefs::GetString(SkipKey(id)) == GameClock::GetToday();
}

void SalePackageData::SkipToggle() {
    if (IsSkip())
        engine::Prefs::DeleteKey(SkipKey(id));
    else
        engine::Prefs::SetString(SkipKey(id), GameClock::GetToday());
}

}  // namespace vosk

namespace engine {

// Fields missing from the JSON keep the values `v` already has, and a text field that is not a
// string is passed over. The waiting state is not read.
void FieldTraits<vosk::SalePackageData>::Read(vosk::SalePackageData& v, const nlohmann::json& j,
                                              ReadContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("a sale package is an object");
    auto text = [&](const char* key, std::string& out) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    text("id", v.id);
    text("originId", v.originId);
    text("name", v.name);
    text("desc", v.desc);
    if (auto it = j.find("rewardDatas"); it != j.end()) vosk::FromJson(*it, v.rewardDatas);
    if (auto it = j.find("duration"); it != j.end()) FieldTraits<int>::Read(v.duration, *it, ctx);
    if (auto it = j.find("sale"); it != j.end()) FieldTraits<int>::Read(v.sale, *it, ctx);
    if (auto it = j.find("saleItem"); it != j.end()) FieldTraits<bool>::Read(v.saleItem, *it, ctx);
    if (auto it = j.find("buttonTexture"); it != j.end())
        FieldTraits<SpritePtr>::Read(v.buttonTexture, *it, ctx);
    if (auto it = j.find("bgTexture"); it != j.end())
        FieldTraits<SpritePtr>::Read(v.bgTexture, *it, ctx);
    if (auto it = j.find("shopBgTexture"); it != j.end())
        FieldTraits<SpritePtr>::Read(v.shopBgTexture, *it, ctx);
}

}  // namespace engine
