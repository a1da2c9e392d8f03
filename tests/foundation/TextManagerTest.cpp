/*
 * Checks how the text manager picks a language, loads one column of the text table and tells
 * others about it. The fixture writes a small table into a fresh folder, points the resource root
 * at it and clears the language variables, so neither the machine nor an earlier test decides the
 * result. A manager is built inactive, given its settings and then activated, which makes it
 * choose a locale and load. The loaded texts are static, so they outlive the manager and are
 * cleared after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <memory>

#include "TestDataDir.h"
#include "foundation/TextManager.h"
#include "foundation/TextSetter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

// "hello" is translated into Korean only; "noth" has no Thai cell; "empty" has no text.
constexpr char kTable[] = R"json({"text": [
  {"key": "hello", "en": "Hello", "kor": "Annyeong", "jp": "", "cn_1": "", "cn_2": "", "th": "Sawasdee"},
  {"key": "noth", "en": "No Thai", "kor": "No Thai (kor)"},
  {"key": "empty", "en": ""},
  {"en": "row without a key"}
]})json";

class TextManagerTest : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        // The resource root is global, so the former one is kept for TearDown. The table must be
        // on disk before any manager is activated.
        oldRoot_ = engine::Resources::Root();
        std::filesystem::create_directories(dir_ / "res/Data");
        std::ofstream(dir_ / "res/Data/Text.json") << kTable;
        engine::Resources::SetRoot((dir_ / "res").string());
        // Any of these can name the device language. The tests set only LANG, so a value left in
        // another one could override it.
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    }
    void TearDown() override {
        engine::Resources::SetRoot(oldRoot_);
        // The base TearDown removes only the data folder; texts left in this static map would be
        // seen by the next test.
        TextManager::textData.clear();
        unsetenv("LANG");
        TestDataDir::TearDown();
    }
    // A manager whose settings are in place before its creation hook runs.
    TextManager* Make(std::vector<TextManager::SupportLocale> support, bool force = false,
                      Locale configured = Locale::EN) {
        auto* go = engine::GameObject::Create("TextManager");
        // On an active object the creation hook would run inside AddComponent, before the three
        // settings below are assigned.
        go->SetActive(false);
        auto* tm = go->AddComponent<TextManager>();
        tm->supportLocales = std::move(support);
        tm->forceLocale = force;
        tm->locale = configured;
        go->SetActive(true);
        return tm;
    }
    engine::Runtime rt;
    std::string oldRoot_;
};

TEST_F(TextManagerTest, FirstRunLocaleFromDeviceLanguage) {
    struct Case {
        const char* lang;
        std::vector<TextManager::SupportLocale> support;
        Locale expected;
    };
    // The Korean row lists Korean twice, and the earlier entry gives KOR, not TH. The Japanese row
    // falls back because neither row with English text has any Japanese.
    const Case cases[] = {
        // The first matching entry decides.
        {"ko_KR.UTF-8",
         {{"English", Locale::EN}, {"Korean", Locale::KOR}, {"Korean", Locale::TH}},
         Locale::KOR},
        {"th_TH.UTF-8", {{"Thai", Locale::TH}, {"Thai", Locale::KOR}}, Locale::KOR},
        // Not listed: English.
        {"fr_FR.UTF-8", {{"Korean", Locale::KOR}}, Locale::EN},
        {"", {{"Korean", Locale::KOR}}, Locale::EN},
        // Listed, but its column is not translated yet: English rather than bare keys.
        {"ja_JP.UTF-8", {{"Japanese", Locale::JP}}, Locale::EN},
    };
    for (const Case& c : cases) {
        // The locale chosen in the previous case was stored, and a stored locale would win over
        // the device language.
        engine::Prefs::DeleteAll();
        setenv("LANG", c.lang, 1);
        TextManager* tm = Make(c.support);
        EXPECT_EQ(tm->locale, c.expected) << c.lang;
        // The default of -1 tells a missing entry apart from a stored locale.
        EXPECT_EQ(engine::Prefs::GetInt("LOCALE", -1), static_cast<int>(c.expected)) << c.lang;
        engine::DestroyImmediate(tm->gameObject());
    }
}

TEST_F(TextManagerTest, StoredLocaleCountsAndForceLocaleIgnoresTheStore) {
    setenv("LANG", "ko_KR.UTF-8", 1);
    // 5 is the number of Locale::TH, so the store wins over a Korean device, even though Thai is
    // not in the supported list.
    engine::Prefs::SetInt("LOCALE", 5);
    TextManager* tm = Make({{"Korean", Locale::KOR}});
    EXPECT_EQ(tm->locale, Locale::TH);
    EXPECT_EQ(TextManager::Get("hello"), "Sawasdee");
    engine::DestroyImmediate(tm->gameObject());

    tm = Make({{"Korean", Locale::KOR}}, true, Locale::KOR);
    EXPECT_EQ(tm->locale, Locale::KOR);
    EXPECT_EQ(TextManager::Get("hello"), "Annyeong");
    // Forcing a locale neither reads nor writes the store: the 5 survives here, and below an
    // emptied store stays empty.
    EXPECT_EQ(engine::Prefs::GetInt("LOCALE"), 5);

    engine::Prefs::DeleteAll();
    // The old manager goes before the next one is made, so a single manager is alive at a time.
    engine::DestroyImmediate(tm->gameObject());
    Make({}, true, Locale::KOR);
    EXPECT_FALSE(engine::Prefs::HasKey("LOCALE"));
}

TEST_F(TextManagerTest, MissingOrEmptyTextShowsItsKey) {
    TextManager* tm = Make({});
    EXPECT_EQ(TextManager::Get("hello"), "Hello");
    EXPECT_EQ(TextManager::Get("empty"), "empty");
    EXPECT_EQ(TextManager::Get("no_such_key"), "no_such_key");
    EXPECT_EQ(TextManager::Get(""), "");
    tm->ChangeLocale(Locale::TH);
    // A missing cell shows the key, not the English text "No Thai".
    EXPECT_EQ(TextManager::Get("noth"), "noth");
    EXPECT_EQ(TextManager::Get("hello"), "Sawasdee");
    // Thai can be switched to, yet it is not offered because it lacks "noth". Korean has both
    // texts that exist in English and counts, though "empty" has no Korean cell.
    EXPECT_EQ(TextManager::AvailableLocales(), (std::vector<Locale>{Locale::EN, Locale::KOR}));
}

TEST_F(TextManagerTest, MissingTableShowsKeysWithoutFailing) {
    std::filesystem::remove(dir_ / "res/Data/Text.json");
    // Drops what is already loaded, so deleting the file has an effect even if the table was read
    // before.
    engine::Resources::UnloadAll();
    engine::Debug::SetEchoToStderr(false);
    Make({});
    EXPECT_EQ(TextManager::Get("hello"), "hello");
}

TEST_F(TextManagerTest, ChangeLocaleToTheCurrentOneDoesNotReload) {
    TextManager* tm = Make({});
    // A marker for reloading: reading the table again would overwrite it with "Hello". It survives
    // a change to EN, which is already current, and is replaced once KOR is loaded.
    TextManager::textData["hello"] = "changed by hand";
    tm->ChangeLocale(Locale::EN);
    EXPECT_EQ(TextManager::Get("hello"), "changed by hand");
    tm->ChangeLocale(Locale::KOR);
    EXPECT_EQ(TextManager::Get("hello"), "Annyeong");
    EXPECT_EQ(engine::Prefs::GetInt("LOCALE"), 0);  // the options popup stores the choice
}

TEST_F(TextManagerTest, TextSettersFollowTheLocale) {
    TextManager* tm = Make({});
    auto* shown = engine::GameObject::Create("Shown");
    auto* shownText = shown->AddComponent<engine::Text>();
    // The object is inactive while the setter is added, so its key is in place when it first looks
    // up a text.
    shown->SetActive(false);
    shown->AddComponent<TextSetter>()->key = "hello";
    shown->SetActive(true);
    EXPECT_EQ(shownText->text(), "Hello");

    auto* hidden = engine::GameObject::Create("Hidden");
    auto* hiddenText = hidden->AddComponent<engine::Text>();
    hidden->SetActive(false);
    hidden->AddComponent<TextSetter>()->key = "hello";

    auto* bare = engine::GameObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<TextSetter>()->key = "hello";
    bare->SetActive(true);  // no label anywhere: nothing happens

    tm->ChangeLocale(Locale::KOR);
    EXPECT_EQ(shownText->text(), "Annyeong");
    // A setter on an inactive object misses the change and catches up when it is activated,
    // reading the locale current by then.
    EXPECT_EQ(hiddenText->text(), "");
    hidden->SetActive(true);
    EXPECT_EQ(hiddenText->text(), "Annyeong");
}

// Removes the listener however the test ends, so none outlives what it captured.
struct Listening {
    // Passes the callback on and keeps only the id. A copy would remove the same listener twice,
    // so tests hold one in place or through a unique_ptr.
    explicit Listening(std::function<void()> fn)
        : id(TextManager::AddLanguageChangedListener(std::move(fn))) {}
    ~Listening() { TextManager::RemoveLanguageChangedListener(id); }
    int id;
};

TEST_F(TextManagerTest, LanguageListenersHearEachLoadAfterTheTableUntilRemoved) {
    using Heard = std::vector<std::string>;
    // Declared before the listeners so that it is destroyed after them, since both write into it
    // by reference.
    Heard heard;
    // Each notes the text it reads then: the new column is loaded before anyone is told.
    Listening first([&] { heard.push_back("first " + TextManager::Get("hello")); });
    // Held by pointer so it can be removed in the middle of the test, while the first one lives to
    // the end.
    auto second = std::make_unique<Listening>(
        [&] { heard.push_back("second " + TextManager::Get("hello")); });
    // 0 is never handed out, so it can stand for "not listening".
    EXPECT_NE(first.id, 0);
    EXPECT_NE(first.id, second->id);

    TextManager* tm = Make({});
    EXPECT_EQ(heard, (Heard{"first Hello", "second Hello"})) << "the load at start tells them too";
    heard.clear();
    tm->ChangeLocale(Locale::KOR);
    EXPECT_EQ(heard, (Heard{"first Annyeong", "second Annyeong"}));
    heard.clear();
    tm->ChangeLocale(Locale::KOR);
    EXPECT_EQ(heard, Heard{}) << "no change, no reload, no notice";

    second.reset();
    tm->ChangeLocale(Locale::TH);
    EXPECT_EQ(heard, (Heard{"first Sawasdee"})) << "a removed listener is not told";
    // Removing id 0 must leave the real listeners alone; the first one still hears the next
    // change.
    TextManager::RemoveLanguageChangedListener(0);  // what a manager holds before it listens
    heard.clear();
    tm->ChangeLocale(Locale::EN);
    EXPECT_EQ(heard, (Heard{"first Hello"}));
}

}  // namespace
}  // namespace vosk
