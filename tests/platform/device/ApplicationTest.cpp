/*
 * Runs the static functions of Application against a temporary folder and a controlled
 * environment, and judges them by returned values, files made and log messages. Before a test the
 * fixture saves the environment variables, makes the folder and registers a log listener, so a
 * test body sets variables or handlers, makes its calls and then reads errors_ or lines_.
 * Environment, handlers and listeners belong to the whole process, which is why teardown puts them
 * back. Link opening is tested twice: through a recording handler, and through a script that a
 * real child process runs.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/Application.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
// Every variable these tests touch, restored afterwards so tests stay independent.
const char* const kTouchedVars[] = {"VOSK_DATA_DIR", "XDG_DATA_HOME", "HOME", "LANGUAGE",
                                    "LC_ALL",        "LC_MESSAGES",   "LANG", "PATH"};

// No value removes the variable, while an empty string sets it to nothing. The tables below rely
// on that difference, as with "" and nullopt for VOSK_DATA_DIR.
void SetOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kTouchedVars) {
            const char* v = std::getenv(name);
            // The text is copied because a later setenv may invalidate the pointer from getenv.
            // nullopt remembers that the variable was unset, so teardown removes it instead of
            // leaving it empty.
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        std::string tmpl = (fs::temp_directory_path() / "vosk-app-XXXXXX").string();
        // mkdtemp fills in the six X characters in place, so it needs a writable buffer, and tmpl
        // names the folder only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The listener captures this fixture, so it has to be removed before the fixture dies.
        listener_ = Application::AddLogMessageListener(
            [this](const std::string& message, const std::string&, LogType type) {
                if (type == LogType::Error) errors_.push_back(message);
                if (type == LogType::Log) lines_.push_back(message);
            });
    }
    void TearDown() override {
        Application::RemoveLogMessageListener(listener_);
        // Handlers set by a test capture locals of its body, which are gone by now; left
        // registered, they would be called with dangling references.
        Application::SetOpenURLHandlerForTests(nullptr);
        Application::SetQuitHandler(nullptr);
        for (auto& [name, value] : saved_) SetOrUnset(name.c_str(), value);
        // With an error code remove_all does not throw, so a failed cleanup cannot end the test
        // run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::vector<std::string> errors_;
    std::vector<std::string> lines_;

private:
    std::map<std::string, std::optional<std::string>> saved_;
    int listener_ = 0;
};

TEST_F(ApplicationTest, DataFolderFollowsEnvironmentAndIsCreated) {
    struct Case {
        const char* name;
        std::optional<std::string> vosk, xdg, home;
        std::string expected;  // relative to the test folder
    };
    const Case cases[] = {
        {"own variable wins", "custom/deep", "xdg", "home", "custom/deep"},
        {"xdg data home", std::nullopt, "xdg", "home", "xdg/vosk"},
        {"empty own variable counts as unset", "", "xdg", "home", "xdg/vosk"},
        {"home fallback", std::nullopt, std::nullopt, "home", "home/.local/share/vosk"},
        {"relative xdg is ignored", std::nullopt, "@relative", "home", "home/.local/share/vosk"},
    };
    // Turns a table entry into the variable's value: unset and empty pass through, "xdg" becomes
    // an absolute path in the test folder, and "@relative" becomes plain "relative", a path that
    // is not absolute.
    auto under = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
        if (!v || v->empty()) return v;
        if ((*v)[0] == '@') return v->substr(1);
        return (dir_ / *v).string();
    };
    // The folder is not emptied between cases, so the third and fifth cases ask for a folder that
    // an earlier case already made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOrUnset("VOSK_DATA_DIR", under(c.vosk));
        SetOrUnset("XDG_DATA_HOME", under(c.xdg));
        SetOrUnset("HOME", under(c.home));
        fs::path got = Application::persistentDataPath();
        EXPECT_EQ(got, dir_ / c.expected);
        EXPECT_TRUE(fs::is_directory(got));
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ApplicationTest, DataFolderThatCannotBeMadeIsReported) {
    // A regular file in the place of a parent folder makes creation fail for root too, which a
    // permission bit would not.
    std::ofstream(dir_ / "file") << "x";
    setenv("VOSK_DATA_DIR", (dir_ / "file" / "sub").c_str(), 1);
    // The path is still returned after the failure; the error message is the sign that it is
    // unusable.
    EXPECT_EQ(fs::path(Application::persistentDataPath()), dir_ / "file" / "sub");
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find((dir_ / "file" / "sub").string()), std::string::npos);
}

TEST_F(ApplicationTest, OpenURLOpensOnlyWebAndMailLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The last entry gives its length, 19 characters of link plus the NUL and "x" making 21.
    // Without it the string would end at the NUL and equal a link that is accepted.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"mailto:someone@example.com?subject=Hi", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"; rm -rf ~", false},
        {"", false},
        {"https://", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {" https://example.com", false},
        {"https://example.com\n--help", false},
        {std::string("https://example.com\0x", 21), false},
    };
    std::vector<std::string> opened;
    Application::SetOpenURLHandlerForTests([&](const std::string& url) { opened.push_back(url); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each link, so the counts below speak of one call only.
        opened.clear();
        errors_.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
            EXPECT_TRUE(errors_.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(errors_.size(), 1u);
        }
    }
}

// A stand-in xdg-open on PATH records what it was given, so the real spawn path is checked.
TEST_F(ApplicationTest, OpenURLPassesTheLinkAsOneArgumentWithoutAShell) {
    const fs::path out = dir_ / "args.txt";
    const fs::path script = dir_ / "xdg-open";
    // The script writes its argument count, the first argument and then "end". PATH will hold only
    // this folder, so it names /bin/sh in full and uses printf, a builtin in the usual shells.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s\\nend\\n' \"$#\" \"$1\" > '"
                          << out.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", dir_.c_str(), 1);

    const std::string pwned = (dir_ / "pwned").string();
    // If a shell read this link, it would replace the $(...) and backtick parts and cut at the
    // semicolon, and the recorded argument would no longer equal url.
    const std::string url =
        "https://example.com/?a=$(touch " + pwned + ")&b=`touch " + pwned + "`;touch " + pwned;
    ASSERT_TRUE(Application::OpenURL(url));

    std::string text;
    // The script runs in its own process and may finish after OpenURL has returned. The file is
    // read afresh up to 500 times, 10 ms apart, about 5 seconds; "end" shows that the earlier
    // lines are complete.
    for (int i = 0; i < 500 && text.find("end\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    EXPECT_EQ(text, "1\n" + url + "\nend\n");
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ApplicationTest, OpenURLWithoutAnOpenerFailsWithError) {
    setenv("PATH", dir_.c_str(), 1);  // no xdg-open in there
    // The missing program has to show in the return value, so the failure must be known before
    // OpenURL returns.
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(ApplicationTest, LanguageComesFromTheFirstSetLocaleVariable) {
    struct Case {
        std::optional<std::string> language, lcAll, lcMessages, lang;
        std::string code, name;
    };
    const std::nullopt_t no = std::nullopt;
    // Columns are LANGUAGE, LC_ALL, LC_MESSAGES, LANG, then the expected code and name. The code
    // loses what follows "." or "@", so "sr_RS@latin" gives "sr_RS". LANGUAGE is a colon list
    // whose first non-empty entry counts, so ":th" gives "th". An empty variable is passed over
    // like an unset one, and a language without a name here keeps its code but is "Unknown".
    const Case cases[] = {
        {no, no, no, "en_US.UTF-8", "en_US", "English"},
        {no, no, no, "ko_KR.UTF-8", "ko_KR", "Korean"},
        {no, no, no, "ja_JP.eucJP", "ja_JP", "Japanese"},
        {no, no, no, "th_TH", "th_TH", "Thai"},
        {no, no, no, "zh", "zh", "Chinese"},
        {no, no, no, "zh_CN.GB2312", "zh_CN", "ChineseSimplified"},
        {no, no, no, "zh_SG", "zh_SG", "ChineseSimplified"},
        {no, no, no, "zh_TW.Big5", "zh_TW", "ChineseTraditional"},
        {no, no, no, "zh_HK.UTF-8", "zh_HK", "ChineseTraditional"},
        {"zh_Hant_TW", no, no, no, "zh_Hant_TW", "ChineseTraditional"},
        {"zh-Hans", no, no, no, "zh-Hans", "ChineseSimplified"},
        {no, no, no, "de_DE.UTF-8", "de_DE", "Unknown"},
        {no, no, no, "sr_RS@latin", "sr_RS", "Unknown"},
        {no, no, no, "C.UTF-8", "", "Unknown"},
        {no, no, no, "POSIX", "", "Unknown"},
        {no, no, no, no, "", "Unknown"},
        {"ja:en_US", "ko_KR.UTF-8", no, "en_US.UTF-8", "ja", "Japanese"},
        {":th", no, no, "en_US.UTF-8", "th", "Thai"},
        {"", "ko_KR.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", "ko_KR", "Korean"},
        {no, no, "ja_JP.UTF-8", "en_US.UTF-8", "ja_JP", "Japanese"},
        {no, "", "", "ko_KR", "ko_KR", "Korean"},
    };
    for (const Case& c : cases) {
        // "-" stands for unset, so a failure message tells it from an empty value.
        SCOPED_TRACE(c.language.value_or("-") + " | " + c.lcAll.value_or("-") + " | " +
                     c.lcMessages.value_or("-") + " | " + c.lang.value_or("-"));
        SetOrUnset("LANGUAGE", c.language);
        SetOrUnset("LC_ALL", c.lcAll);
        SetOrUnset("LC_MESSAGES", c.lcMessages);
        SetOrUnset("LANG", c.lang);
        EXPECT_EQ(Application::systemLanguageCode(), c.code);
        EXPECT_EQ(Application::systemLanguage(), c.name);
    }
}

TEST_F(ApplicationTest, DeviceTextsAreNeverEmpty) {
    EXPECT_FALSE(Application::version().empty());
    EXPECT_FALSE(Application::deviceModel().empty());
    EXPECT_NE(Application::operatingSystem().find(' '), std::string::npos);
}

TEST_F(ApplicationTest, QuitCallsTheRegisteredHandler) {
    int calls = 0;
    Application::SetQuitHandler([&] {
        ++calls;
        // This replaces the handler while it is running, so Quit() has to keep the callable alive
        // until it returns.
        Application::SetQuitHandler(nullptr);  // a handler may unregister itself
    });
    Application::Quit();
    EXPECT_EQ(calls, 1);
    // Drops lines logged so far, so the count below belongs to the second Quit() alone.
    lines_.clear();
    Application::Quit();  // nobody registered now: only a log line
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(ApplicationTest, LogMessageListenerHearsUntilRemoved) {
    std::vector<std::pair<std::string, LogType>> heard;
    // The fixture's listener keeps only errors and plain logs, so warnings need a listener of
    // their own. It refers to a local and is removed before the test ends.
    int id = Application::AddLogMessageListener(
        [&](const std::string& m, const std::string&, LogType t) { heard.emplace_back(m, t); });
    Debug::LogWarning("low on ammo");
    Application::RemoveLogMessageListener(id);
    Debug::LogWarning("not heard");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "low on ammo");
    EXPECT_EQ(heard[0].second, LogType::Warning);
}

}  // namespace
