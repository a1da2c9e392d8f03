// The tutorial service: running steps, the wait countdown, the category set-ups, the control lock,
// completion and skip, and the script's scene-data reader.
#include "game/TutorialManager.h"

#include <charconv>
#include <optional>

#include "foundation/TextManager.h"
#include "game/FocusObject.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "game/TutorialGame.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/EventTrigger.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "town/FieldInteractiveObject.h"
#include "town/TownManager.h"
#include "ui/Indicator.h"
#include "ui/Popup.h"
#include "ui/PopupCutScene.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"

namespace vosk {

void TutorialManager::Awake() {
    Singleton::Awake();
}

void TutorialManager::Start() {
    if (!skipButtonObj) return;
    if (auto* b = skipButtonObj->GetComponent<engine::Button>()) {
        engine::Ref<TutorialManager> self(this);
        b->onClick.AddListener([self] {
            if (self) self->SkipTutorial();
        });
    }
    if (!isTutorial) skipButtonObj->SetActive(false);
}

void TutorialManager::LateUpdate() {
    if (!isTutorial || !skip || !skipButtonObj) return;
    // A full-screen panel (a building, the shop, the explore list) has its own buttons where the
    // skip button sits; dialogues, notices and message boxes leave that corner free.
    bool covered = SkipCovered();
    if (skipButtonObj->activeSelf() == covered) skipButtonObj->SetActive(!covered);
}

bool TutorialManager::SkipCovered() const {
    if (!PopupManager::HasInstance()) return false;
    // Asked of the button's laid-out place: it is switched off while covered.
    const std::optional<engine::Rect> own =
        engine::ScreenQueries::LaidOutRectOf(skipButtonObj.get());
    if (!own) return false;
    for (const auto& popup : PopupManager::Instance()->currentPopups) {
        if (!popup || !popup->gameObject()->activeInHierarchy()) continue;
        const std::optional<engine::Rect> frame =
            engine::ScreenQueries::RectOf(popup->gameObject()->Find("Frame"));
        if (frame && frame->xMin() < own->xMax() && own->xMin() < frame->xMax() &&
            frame->yMin() < own->yMax() && own->yMin() < frame->yMax())
            return true;
    }
    return false;
}

void TutorialManager::OnDestroy() {
    Singleton::OnDestroy();
}

TutorialGame* TutorialManager::game() const {
    if (game_) return game_;
    return GameManager::HasInstance() ? &GameManager::Instance()->tutorial() : nullptr;
}

const TutorialManager::Data* TutorialManager::CurrentStep() const {
    if (currentCategory < 0 || currentCategory >= static_cast<int>(datas.size())) return nullptr;
    const auto& steps = datas[currentCategory].datas;
    if (currentIdx < 0 || currentIdx >= static_cast<int>(steps.size())) return nullptr;
    return &steps[currentIdx];
}

// --- Running steps ------------------------------------------------------------------------------

void TutorialManager::StartTutorial(int category) {
    if (skip && skipButtonObj) skipButtonObj->SetActive(true);
    isTutorial = true;
    currentCategory = category;
    currentIdx = 0;
    SetData();
}

void TutorialManager::SetData() {
    if (currentCategory >= static_cast<int>(datas.size())) {
        CompleteTutorial();
        return;
    }
    if (TutorialGame* g = game()) g->SetTutorial(currentCategory);
    if (currentIdx == 0) CheckTutorialReady();
    const Data* step = CurrentStep();
    if (!step) {
        // An empty category has nothing to wait for.
        engine::Debug::LogError("TutorialManager: category " + std::to_string(currentCategory) +
                                " has no step " + std::to_string(currentIdx) + "; moving on");
        Next();
        return;
    }
    if (step->waitComplete && waitTime <= 0) {
        Next();
        return;
    }
    // Copied: the popups and the focus below may advance the script and so change `step`.
    const Data current = *step;
    switch (current.type) {
        case Type::NONE:
            AllEnableInteration();
            break;
        case Type::MESSAGE:
            if (focus) {
                focus->SetNext(current.dontNext);
                focus->SetData(current);
            }
            break;
        case Type::CUTSCENE: {
            int strip = 0;
            const std::string& m = current.message;
            auto [end, ec] = std::from_chars(m.data(), m.data() + m.size(), strip);
            if (ec != std::errc() || end != m.data() + m.size())
                engine::Debug::LogError("TutorialManager: cut scene step of category " +
                                        std::to_string(currentCategory) + " names no strip: \"" +
                                        m + "\"");
            if (auto* cut =
                    dynamic_cast<PopupCutScene*>(PopupManager::Instance()->Open("cut_scene")))
                cut->SetData(strip);
            break;
        }
        case Type::DIALOGUE:
            if (auto* d = dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue")))
                d->SetData(current.dialogueData);
            break;
        case Type::WAIT_TIME:
            AllDisableInteration();
            StartCoroutine(WaitTime(current.waitTime));
            break;
        case Type::WAIT_COMPLETE:
            AllDisableInteration();
            if (focus) focus->gameObject()->SetActive(false);
            break;
        case Type::WAIT_BATTLE_FINISH:
        case Type::WAIT_EXPLORE_SCENE:
            AllDisableInteration();
            break;
    }
    engine::Time::SetTimeScale(current.pause ? 0.f : 1.f);
}

void TutorialManager::Next() {
    if (!isTutorial) return;
    ++currentIdx;
    if (currentCategory >= 0 && currentCategory < static_cast<int>(datas.size()) &&
        currentIdx >= static_cast<int>(datas[currentCategory].datas.size())) {
        ++currentCategory;
        currentIdx = 0;
    }
    SetData();
}

void TutorialManager::NextComplete() {
    if (!isTutorial) return;
    if (currentCategory >= 0 && currentCategory < static_cast<int>(datas.size())) {
        const auto& steps = datas[currentCategory].datas;
        for (int i = std::max(currentIdx, 0); i < static_cast<int>(steps.size()); ++i)
            if (steps[i].type == Type::WAIT_BATTLE_FINISH) {
                currentIdx = i;
                break;
            }
    }
    Next();
}

void TutorialManager::BattleFinish() {
    const Data* step = CurrentStep();
    if (step && step->type == Type::WAIT_BATTLE_FINISH)
        Next();
    else
        NextComplete();
}

bool TutorialManager::IsBattle() const {
    return !battleCategory.empty() && currentCategory == battleCategory.front();
}

engine::Routine TutorialManager::WaitTime(float seconds) {
    float passed = 0;
    while (passed < seconds) {
        co_await engine::WaitForEndOfFrame();
        passed += engine::Time::deltaTime();
    }
    Next();
}

void TutorialManager::StartWaitTime(long seconds) {
    waitTime = static_cast<float>(seconds);
    if (waitTimeCoroutine) StopCoroutine(waitTimeCoroutine);
    waitTimeCoroutine = StartCoroutine(WaitTimeCountdown());
}

engine::Routine TutorialManager::WaitTimeCountdown() {
    while (waitTime > 0) {
        co_await engine::WaitForEndOfFrame();
        waitTime -= engine::Time::deltaTime();
    }
    waitTime = 0;
    waitTimeCoroutine = {};
    const Data* step = CurrentStep();
    if (isTutorial && step && step->waitComplete) Next();
}

void TutorialManager::CheckTutorialReady() {
    TutorialGame* g = game();
    if (!g) return;
    if (currentCategory == kHealCategory && !isHealed) {
        isHealed = true;
        g->TutorialHealReady();
    }
    if (currentCategory == kProduceMechanicCategory) g->TutorialProduceMechanicReady();
    if (currentCategory == kWinBattleCategory) g->TutorialWinBattleReady();
    if (std::find(battleCategory.begin(), battleCategory.end(), currentCategory) !=
        battleCategory.end())
        g->TutorialBattleReady();
    if (currentCategory == kExploreCategory) g->TutorialExploreReady();
    if (currentCategory == kLevelupCategory) g->TutorialLevelupReady();
    if (currentCategory == kEmployCategory) g->TutorialEmployReady();
}

// --- The control lock ---------------------------------------------------------------------------

void TutorialManager::AllDisableInteration(const std::vector<engine::GameObject*>& exempt) {
    Lock(&exempt);
}

void TutorialManager::AllDisableInteration() {
    Lock(nullptr);
}

void TutorialManager::Lock(const std::vector<engine::GameObject*>* exempt) {
    auto listed = [exempt](engine::GameObject* go) {
        return go && exempt && std::find(exempt->begin(), exempt->end(), go) != exempt->end();
    };
    auto exempted = [&listed](engine::GameObject* go) {
        if (listed(go)) return true;
        // A marker over a target (a building's progress marker) is tapped as the target itself.
        auto* marker = go->GetComponent<Indicator>();
        return marker && listed(marker->targetObj.get());
    };
    engine::ForEachSceneObject([&](engine::GameObject* go) {
        // The skip button stays usable: a locked step is exactly when a player may want out.
        if (skipButtonObj && go == skipButtonObj.get()) return;
        bool free = exempted(go);
        if (auto* b = go->GetComponent<engine::Button>()) {
            bool testButton = exempt && std::find(testButtons.begin(), testButtons.end(),
                                                  go->name()) != testButtons.end();
            if (free || testButton) {
                b->SetInteractable(true);
            } else {
                b->SetInteractable(false);
                currentDisableButton.emplace_back(b);
            }
        }
        if (auto* fi = go->GetComponent<FieldInteractiveObject>()) {
            fi->SetEnabled(free);
            if (!free) currentDisableFI.emplace_back(fi);
        }
        if (auto* et = go->GetComponent<engine::EventTrigger>()) {
            et->SetEnabled(free);
            if (!free) currentDisableET.emplace_back(et);
        }
    });
}

void TutorialManager::AllEnableInteration() {
    for (auto& b : currentDisableButton)
        if (b) b->SetInteractable(true);
    for (auto& fi : currentDisableFI)
        if (fi) fi->SetEnabled(true);
    for (auto& et : currentDisableET)
        if (et) et->SetEnabled(true);
    currentDisableButton.clear();
    currentDisableFI.clear();
    currentDisableET.clear();
}

// --- Completion and skip ------------------------------------------------------------------------

void TutorialManager::CompleteTutorial() {
    if (skip && skipButtonObj) skipButtonObj->SetActive(false);
    AllEnableInteration();
    if (focus) focus->gameObject()->SetActive(false);
    isTutorial = false;
    if (waitTimeCoroutine) StopCoroutine(waitTimeCoroutine);
    waitTime = 0;
    engine::Time::SetTimeScale(1);
    PopupManager::Instance()->CloseAll();
    if (TutorialGame* g = game()) {
        g->TutorialFreeTown();
        g->CompleteTutorial();
        g->PackageOpen("vosk.beginner");
        g->PackageOpen("vosk.flame_character");
        g->CheckDailyCheck();
    }
    QuestManager::Instance()->UpdateQuest();
}

void TutorialManager::SkipTutorial() {
    if (!isTutorial) return;
    engine::Ref<TutorialManager> self(this);
    PopupManager::Instance()->Message(TextManager::Get("ask_skip_tutorial"), true,
                                      [self](bool yes) {
                                          if (!yes || !self || !self->isTutorial) return;
                                          if (TutorialGame* g = self->game())
                                              g->TutorialCompletePlayerData();
                                          self->CompleteTutorial();
                                          // The focus may have taken the camera to a building:
                                          // the free town opens on its usual view.
                                          if (TownManager::HasInstance()) {
                                              TownManager* town = TownManager::Instance();
                                              if (!town->isBattle) {
                                                  town->RemoveAllTargetCamera();
                                                  town->SetTownCamera();
                                              }
                                          }
                                      });
}

}  // namespace vosk

// --- Scene data ---------------------------------------------------------------------------------

namespace engine {

// A step: its field names as keys, each optional. The camera is a scene path.
template <>
struct FieldTraits<vosk::TutorialManager::Data> {
    using D = vosk::TutorialManager::Data;
    static void Read(D& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("a tutorial step must be an object");
        auto field = [&](const char* key, auto& member) {
            if (!j.contains(key)) return;
            try {
                FieldTraits<std::remove_reference_t<decltype(member)>>::Read(member, j[key], ctx);
            } catch (const std::exception& e) {
                ctx.Error(std::string("tutorial step field '") + key + "': " + e.what());
            }
        };
        field("type", v.type);
        field("message", v.message);
        field("targetPath", v.targetPath);
        field("targetpath2", v.targetpath2);
        field("interaction", v.interaction);
        field("targetCamera", v.targetCamera);
        field("waitTime", v.waitTime);
        field("waitComplete", v.waitComplete);
        field("pause", v.pause);
        field("dontNext", v.dontNext);
        if (j.contains("dialogueData")) {
            try {
                vosk::FromJson(j["dialogueData"], v.dialogueData);
            } catch (const std::exception& e) {
                ctx.Error(std::string("tutorial step field 'dialogueData': ") + e.what());
            }
        }
    }
    static void Copy(D& dst, const D& src, CopyContext& ctx) {
        dst = src;
        FieldTraits<Ref<Camera>>::Copy(dst.targetCamera, src.targetCamera, ctx);
    }
};

// A category: {"datas": [steps]}.
template <>
struct FieldTraits<vosk::TutorialManager::CategoryData> {
    using C = vosk::TutorialManager::CategoryData;
    static void Read(C& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("a tutorial category must be an object");
        if (j.contains("datas"))
            FieldTraits<std::vector<vosk::TutorialManager::Data>>::Read(v.datas, j["datas"], ctx);
    }
    static void Copy(C& dst, const C& src, CopyContext& ctx) {
        FieldTraits<std::vector<vosk::TutorialManager::Data>>::Copy(dst.datas, src.datas, ctx);
    }
};

}  // namespace engine

namespace vosk {

ENGINE_COMPONENT(TutorialManager, "TutorialManager", ENGINE_FIELD(TutorialManager, datas),
                 ENGINE_FIELD(TutorialManager, focus), ENGINE_FIELD(TutorialManager, skip),
                 ENGINE_FIELD(TutorialManager, skipButtonObj),
                 ENGINE_FIELD(TutorialManager, battleCategory),
                 ENGINE_FIELD(TutorialManager, testButtons));

}  // namespace vosk
