// Recording stand-ins for the managers the scene flow and the game manager reach, each noting
// what it was asked in `calls`, and a fixture that sets them up in a fresh data folder and puts
// every global it changes back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/ObstacleManager.h"
#include "foundation/DevLog.h"
#include "foundation/GameClock.h"
#include "foundation/NetworkTime.h"
#include "foundation/SoundManager.h"
#include "foundation/TestDataDir.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "game/SceneFlow.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/device/RemoteConfig.h"
#include "town/BuildingManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk::test {

// One list for the whole test program, shared by all the recorders, so the order of calls between
// different managers can be checked. It outlives a test, which is why the fixture clears it.
inline std::vector<std::string> calls;

struct RecHUD : GameUIManager {
    void ResetCurrentIndicators() override { calls.push_back("ResetCurrentIndicators"); }
    void HideUI() override { calls.push_back("HideUI"); }
    // Both fades are noted and then passed on to the real ones together with the callback. Most of
    // the other overrides stop at the note.
    void FadeOut(std::function<void()> f) override {
        calls.push_back("FadeOut");
        GameUIManager::FadeOut(f);
    }
    void FadeIn(std::function<void()> f) override {
        calls.push_back("FadeIn");
        GameUIManager::FadeIn(f);
    }
    void ShowUI(UIPosition p, bool s) override {
        calls.push_back("ShowUI " + std::to_string(int(p)) + (s ? " in" : " out"));
    }
    void UpdateState(PlayerData*) override { calls.push_back("UpdateState"); }
    void UpdatePackagePopup() override { calls.push_back("UpdatePackagePopup"); }
    void ClickOption() override { calls.push_back("ClickOption"); }
    void CloseTitle() override { calls.push_back("CloseTitle"); }
};
struct RecPopups : PopupManager {
    // Set by a test to choose what ClosePopup answers; the recorder itself closes nothing.
    bool popupOpen = false;
    bool ClosePopup() override {
        calls.push_back("ClosePopup");
        return popupOpen;
    }
    void Loading() override {
        calls.push_back("Loading");
        PopupManager::Loading();
    }
    void CloseLoading() override {
        calls.push_back("CloseLoading");
        PopupManager::CloseLoading();
    }
    void UpdateAllPopup() override { calls.push_back("UpdateAllPopup"); }
    Popup* Open(const std::string& n) override {
        calls.push_back("Open " + n);
        return PopupManager::Open(n);
    }
    void Message(const std::string& m, bool yesNo, PopupMessage::MessageCallback cb) override {
        calls.push_back("Message " + m + (yesNo ? " yes/no" : ""));
        // The message is not shown. Its callback is kept, so a test can play the player's answer
        // by calling it; a later message replaces it.
        lastCallback = cb;
    }
    PopupMessage::MessageCallback lastCallback;
};
template <class Base>
struct Kept : Base {
    // The base wakes first, then the object is marked to stay across scene loads. A recorder lost
    // with its scene would leave later calls unnoted.
    void Awake() override {
        Base::Awake();
        engine::DontDestroyOnLoad(this->gameObject());
    }
};
/// Notes the day key the record has when the roster is fed: the day rolls over before.
struct RecRoster : Kept<CharacterManager> {
    void SetData(GameData&, PlayerData& p) override {
        calls.push_back("Character.SetData");
        // The key is copied at the moment of the call, because the record may change afterwards.
        // The data is not passed on to the real roster, so it stays unfed.
        dayAtFeed = p.updateDay;
    }
    std::string dayAtFeed;
};
struct RecBuildings : Kept<BuildingManager> {
    void SetData(GameData&, PlayerData&) override { calls.push_back("Building.SetData"); }
};
struct RecObstacles : Kept<ObstacleManager> {
    void SetModelData(const std::vector<Obstacle::ModelData>&) override {
        calls.push_back("Obstacle.SetModelData");
    }
    void SetCurrentData(std::deque<Obstacle::CurrentData>&) override {
        calls.push_back("Obstacle.SetCurrentData");
    }
};
struct RecQuests : Kept<QuestManager> {
    void SetData(GameData&, PlayerData&) override { calls.push_back("Quest.SetData"); }
    void UpdateQuest() override { calls.push_back("Quest.UpdateQuest"); }
    void Alert() override { calls.push_back("Quest.Alert"); }
};
struct RecTutorial : Kept<TutorialManager> {
    void StartTutorial(int s) override { calls.push_back("StartTutorial " + std::to_string(s)); }
    void Next() override { calls.push_back("Tutorial.Next"); }
};
struct RecSound : SoundManager {
    void PlayCurrentSceneBGM() override { calls.push_back("PlayCurrentSceneBGM"); }
};

class RecordedManagersTest : public TestDataDir {
protected:
    // The base goes first because it prepares the data folder. Preferences and remote settings are
    // then emptied before a manager is created, so none starts from what an earlier test left
    // behind.
    void SetUp() override {
        TestDataDir::SetUp();
        calls.clear();
        engine::Prefs::DeleteAll();
        engine::RemoteConfig::ResetForTests();
        // The table is shared by the whole process: these tests read messages as their keys.
        savedTexts_ = TextManager::textData;
        TextManager::textData.clear();

        auto* root = engine::GameObject::Create("Managers");
        engine::DontDestroyOnLoad(root);
        // The argument is a null pointer that serves only to name the type and is never read. Each
        // manager gets an object of its own under the shared root, and the new component is
        // returned so that the fixture can keep the ones tests look into.
        auto add = [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            return engine::GameObject::Create(typeid(T).name(), &root->transform())
                ->template AddComponent<T>();
        };
        hud_ = add((RecHUD*)nullptr);
        popups_ = add((RecPopups*)nullptr);
        roster_ = add((RecRoster*)nullptr);
        add((RecBuildings*)nullptr);
        add((RecObstacles*)nullptr);
        add((RecQuests*)nullptr);
        tutorial_ = add((RecTutorial*)nullptr);
        add((RecSound*)nullptr);
        calls.clear();  // what the managers did on their own creation
    }
    // The helpers' hooks are global and would otherwise still call into a game manager that is
    // gone. They are emptied and the text table is put back before the base cleans up.
    void TearDown() override {
        // A game manager made here points the helpers at itself.
        GameClock::SetNetworkClock({});
        DevLog::SetLogSink({});
        NetworkTime::SetNetworkTimeHooks({});
        NetworkTime::SetHttpGet(nullptr);
        engine::RemoteConfig::ResetForTests();
        TextManager::textData = savedTexts_;
        TestDataDir::TearDown();
    }
    // Compares the whole entry, arguments included: "StartTutorial 3" is not found by
    // "StartTutorial".
    bool Called(const std::string& c) const {
        return std::find(calls.begin(), calls.end(), c) != calls.end();
    }
    /// Frames until the scene change to `s` is done.
    void WaitFor(const std::function<SceneFlow::Scene()>& current, SceneFlow::Scene s) {
        // Gives up after 10 frames, so a change that never comes fails and does not hang. The
        // assertion ends only this helper: the calling test runs on unless it checks for a fatal
        // failure itself.
        for (int i = 0; i < 10 && current() != s; ++i) rt_.Step(1.f / 60);
        ASSERT_EQ(current(), s);
    }

    engine::Runtime rt_;
    RecHUD* hud_ = nullptr;
    RecPopups* popups_ = nullptr;
    RecRoster* roster_ = nullptr;
    RecTutorial* tutorial_ = nullptr;

private:
    // Holds the process-wide text table while the test runs with an empty one. A test that skipped
    // the restore would leave later tests reading keys for texts.
    std::unordered_map<std::string, std::string> savedTexts_;
};

}  // namespace vosk::test
