/*
 * Answers questions about the device from the environment and the system, and starts links in a
 * separate process. A link passes a scheme check, then goes either to an installed hook or to
 * xdg-open, whose exit status a detached thread writes into an atomic shared with the caller. That
 * atomic is the one value here that crosses threads. The quit handler, the link hook and the frame
 * rate are process-wide and have no lock.
 */
#include "platform/device/Application.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;  // passed to xdg-open so it finds the desktop session

namespace engine::Application {
namespace fs = std::filesystem;

namespace {
// A function-local static is built on first use, so a handler may be set even while other globals
// are still being constructed.
std::function<void()>& QuitHandler() {
    static std::function<void()> handler;
    return handler;
}

// An empty hook means links go to xdg-open.
std::function<bool(const std::string&)>& OpenURLHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

// Unset and empty variables both come back as "", so callers test only for empty.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path HomeDir() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    std::array<char, 4096> buf{};
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, hence the check of found. pw_dir
    // points into buf, so the path is built from it before returning.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir &&
        *pw.pw_dir)
        return pw.pw_dir;
    std::error_code ec;
    return fs::temp_directory_path(ec);
}

// ASCII only and independent of the locale, unlike std::tolower.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i]) return false;
    return true;
}

// Bytes from 0x80 up are not controls, so UTF-8 text passes.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

bool IsAllowedURL(std::string_view url) {
    for (unsigned char c : url)
        if (IsControl(c)) return false;
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

// Refused links may hold anything; keep the log line on one line.
std::string Printable(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (IsControl(static_cast<unsigned char>(c))) c = '?';
    return out;
}

// "zh_Hant-TW" gives "zh", "hant", "tw". Empty input gives one empty part, so the first element
// always exists.
std::vector<std::string> SplitTag(std::string_view code) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : code) {
        if (c == '_' || c == '-') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += Lower(c);
        }
    }
    parts.push_back(cur);
    return parts;
}

std::string LanguageName(std::string_view code) {
    std::vector<std::string> parts = SplitTag(code);
    const std::string& lang = parts[0];
    if (lang == "en") return "English";
    if (lang == "ko") return "Korean";
    if (lang == "ja") return "Japanese";
    if (lang == "th") return "Thai";
    if (lang != "zh") return "Unknown";
    // Script comes before region in a tag, so the first telling part decides.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hans" || p == "cn" || p == "sg") return "ChineseSimplified";
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "ChineseTraditional";
    }
    return "Chinese";
}
}  // namespace

std::string persistentDataPath() {
    fs::path dir;
    if (std::string v = Env("VOSK_DATA_DIR"); !v.empty()) {
        // Taken as given, even when relative, unlike XDG_DATA_HOME below.
        dir = v;
    } else if (std::string x = Env("XDG_DATA_HOME"); !x.empty() && fs::path(x).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
        dir = fs::path(x) / "vosk";
    } else {
        dir = HomeDir() / ".local" / "share" / "vosk";
    }
    std::error_code ec;
    // A folder that already exists leaves ec clear.
    fs::create_directories(dir, ec);
    if (ec)
        Debug::LogError("Application: cannot create the data folder " + dir.string() + ": " +
                        ec.message());
    return dir.string();
}

std::string version() {
    return VOSK_VERSION;
}

std::string deviceModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    // If the file cannot be opened, name stays empty and uname answers instead; a name of blanks
    // ends the same way after trimming.
    std::getline(in, name);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\t'))
        name.pop_back();
    if (!name.empty()) return name;
    utsname u{};
    if (uname(&u) == 0 && u.machine[0]) return u.machine;
    return "Unknown";
}

std::string operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string systemLanguageCode() {
    std::string value;
    // LANGUAGE is a colon-separated preference list; its first entry is the choice.
    std::string list = Env("LANGUAGE");
    // Goes on past empty entries: ":ko:en" yields "" first, then "ko".
    for (size_t start = 0; start < list.size() && value.empty();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        value = list.substr(start, end - start);
        start = end + 1;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (value.empty()) value = Env(name);
    // "ko_KR.UTF-8" becomes "ko_KR". This must come before the next test, so that "C.UTF-8" counts
    // as "C".
    value = value.substr(0, value.find_first_of(".@"));
    if (value == "C" || value == "POSIX") return "";
    return value;
}

std::string systemLanguage() {
    return LanguageName(systemLanguageCode());
}

bool OpenURL(const std::string& url) {
    // Pending counts as success, since the opener has usually not ended yet.
    return OpenURLWatched(url)->load() != OpenOutcome::Failed;
}

OpenState OpenURLWatched(const std::string& url) {
    // The thread below holds its own reference, so the caller may drop the state early.
    auto state = std::make_shared<std::atomic<OpenOutcome>>(OpenOutcome::Pending);
    auto failed = [&state] {
        state->store(OpenOutcome::Failed);
        return state;
    };
    if (!IsAllowedURL(url)) {
        Debug::LogError("Application::OpenURL: refused \"" + Printable(url) +
                        "\"; only http, https and mailto links are opened");
        return failed();
    }
    if (auto hook = OpenURLHook()) {
        // The hook answers at once, so this path never returns Pending.
        state->store(hook(url) ? OpenOutcome::Opened : OpenOutcome::Failed);
        return state;
    }
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies of both strings.
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        Debug::LogError("Application::OpenURL: cannot start xdg-open: " +
                        std::string(std::strerror(rc)));
        return failed();
    }
    // Reap the opener when it ends so no zombie is left; its exit status is the outcome.
    try {
        std::thread([pid, state] {
            int status = 0;
            pid_t r = 0;
            while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            // A failed wait, death by a signal and a non-zero exit all count as Failed.
            bool ok = r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            state->store(ok ? OpenOutcome::Opened : OpenOutcome::Failed);
        }).detach();
    } catch (const std::system_error& e) {
        Debug::LogWarning("Application::OpenURL: xdg-open started but cannot be reaped: " +
                          std::string(e.what()));
        // No thread will ever report, so an outcome is set here; left Pending, a caller polling it
        // would wait forever.
        state->store(OpenOutcome::Opened);
    }
    return state;
}

void Quit() {
    // A copy, so the handler may replace itself while it runs.
    if (auto handler = QuitHandler()) {
        handler();
        return;
    }
    Debug::Log("Application::Quit: no quit handler registered; ignored");
}

// Replaces the earlier handler; an empty one removes it, and Quit then only logs.
void SetQuitHandler(std::function<void()> handler) {
    QuitHandler() = std::move(handler);
}

namespace {
int g_targetFrameRate = 60;
}

int targetFrameRate() {
    return g_targetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond) {
    // Stored without clamping, so readers must handle zero and negative values.
    g_targetFrameRate = framesPerSecond;
}

// Keep the returned id: RemoveLogMessageListener needs it.
int AddLogMessageListener(LogListener listener) {
    return Debug::AddLogListener(std::move(listener));
}

void RemoveLogMessageListener(int id) {
    Debug::RemoveLogListener(id);
}

void SetOpenURLHandlerForTests(std::function<void(const std::string&)> handler) {
    // Tested before wrapping: a lambda around an empty function would itself count as a hook, and
    // calling it would throw.
    if (!handler) {
        OpenURLHook() = nullptr;
        return;
    }
    OpenURLHook() = [handler = std::move(handler)](const std::string& url) {
        handler(url);
        return true;
    };
}

// Uses the same slot as SetOpenURLHandlerForTests, so the last call of either wins.
void SetOpenURLResultForTests(std::function<bool(const std::string&)> handler) {
    OpenURLHook() = std::move(handler);
}

}  // namespace engine::Application
