/*
 * Acts on a freshly arrived remote configuration in two independent steps: a store version check
 * that may raise an update prompt, then the forced opening of the beginner package. Both values
 * come as text and are parsed strictly; one that does not parse is logged and changes nothing.
 * isCheckingLatestVersion links the check with the prompt's callback, so repeated updates do not
 * stack prompts.
 */
#include "game/RemoteSettings.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "foundation/DevLog.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/Promotions.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/RemoteConfig.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// The whole text must be a number that fits an int: "12a" stops early and fails, and "-5" parses
// but falls to the range test. `out` may have been written even when the result is false.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

}  // namespace

void RemoteSettings::RemoteSettingsUpdated() {
    DevLog::Log("RemoteSettingsUpdated");
    for (int i = 0; i < engine::RemoteConfig::GetCount(); ++i)
        DevLog::Log("RemoteSetting.Key   " + std::to_string(i) + " || " +
                    engine::RemoteConfig::GetKey(i));
    (void)engine::RemoteConfig::GetString("ClientID");
    // Runs before the package date is read, because a missing or bad date returns early.
    CheckLatestVersion();
    std::string beginner = engine::RemoteConfig::GetString("BeginnerPackage");
    if (beginner.empty()) return;
    // A value that is not a date would open the package from a nonsense time: ignore it.
    if (!ParseDate(beginner)) {
        engine::Debug::LogError("RemoteSettingsUpdated: BeginnerPackage \"" + beginner +
                                "\" is not a date; ignored");
        return;
    }
    // Hands on the text itself; the date parsed above serves only as a gate.
    promotions_.PackageForceOpen("vosk.beginner", beginner);
}

// Numbers are compared, not text: "1.10" against "1.9" gives 1 because 10 > 9, and "1.2" equals
// "1.2.0".
std::optional<int> RemoteSettings::CompareVersions(std::string_view running,
                                                   std::string_view remote) {
    auto split = [](std::string_view v, std::vector<int>& out) {
        if (v.empty()) return false;
        size_t start = 0;
        for (;;) {
            size_t dot = v.find('.', start);
            int n = 0;
            // An empty component, as in "1..2" or after a trailing dot, is refused here, so the
            // whole version is.
            if (!ParseInt(v.substr(start, dot == std::string_view::npos ? v.npos : dot - start), n))
                return false;
            out.push_back(n);
            if (dot == std::string_view::npos) return true;
            start = dot + 1;
        }
    };
    std::vector<int> a, b;
    if (!split(running, a) || !split(remote, b)) return std::nullopt;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void RemoteSettings::CheckLatestVersion() {
    if (isCheckingLatestVersion || flags_.TESTMODE) return;
    std::string remote = engine::RemoteConfig::GetString("PlayStoreLatestVersion");
    std::string running = engine::Application::version();
    DevLog::Log("CheckLatestVersion   " + remote + "//" + running);
    if (remote.empty()) return;
    std::optional<int> order = CompareVersions(running, remote);
    if (!order) {
        engine::Debug::LogError("CheckLatestVersion: cannot compare \"" + running + "\" with \"" +
                                remote + "\"");
        return;
    }
    if (*order >= 0) return;
    // Set before the prompt is shown and cleared only by its callback; until then further checks
    // return at the top.
    isCheckingLatestVersion = true;
    engine::Ref<engine::Component> host(&host_);
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("need_update_playstore"), remote), [host, this](bool) {
            // `this` may be used only after this test, since the settings go with their host.
            // Either answer opens the store page.
            if (!host) return;
            isCheckingLatestVersion = false;
            engine::Application::OpenURL(storePageUrl);
        });
}

std::optional<DateTime> RemoteSettings::ParseDate(std::string_view text) {
    auto num = [&](size_t at, size_t len, int lo, int hi, int& out) {
        return at + len <= text.size() && ParseInt(text.substr(at, len), out) && out >= lo &&
               out <= hi;
    };
    // The time parts start at 0, so a date alone means midnight.
    int y, mo, d, h = 0, mi = 0, s = 0;
    // Checking the length first keeps the fixed positions read below inside the text.
    if (!(text.size() == 10 || text.size() == 19)) return std::nullopt;
    if (!num(0, 4, 1, 9999, y) || text[4] != '-' || !num(5, 2, 1, 12, mo) || text[7] != '-' ||
        !num(8, 2, 1, 31, d))
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 1900 is not. The table gives February 29 days, so other years
    // need the extra test.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
    if (text.size() == 19) {
        if ((text[10] != ' ' && text[10] != 'T') || !num(11, 2, 0, 23, h) || text[13] != ':' ||
            !num(14, 2, 0, 59, mi) || text[16] != ':' || !num(17, 2, 0, 59, s))
            return std::nullopt;
    }
    return DateTime::FromCivil(y, mo, d, h, mi, s);
}

}  // namespace vosk
