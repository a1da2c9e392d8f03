#include "game/GameManager.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/ObstacleManager.h"
#include "foundation/SaveManager.h"
#include "foundation/ShownScene.h"
#include "foundation/SoundManager.h"
#include "foundation/TextGrayscale.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/Util.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/QuestManager.h"
#include "game/TutorialManager.h"
#include "modes/ExploreManager.h"
#include "platform/device/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/device/Prefs.h"
#include "platform/device/RemoteConfig.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"
#include "town/BuildingManager.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupCutScene.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {

std::string Format(const engine::Vector2& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

bool ParseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

}  // namespace

GameManager::Hooks& GameManager::hooks() {
    static Hooks h;
    return h;
}

// --- Start-up -------------------------------------------------------------------------------

void GameManager::Awake() {
    Singleton::Awake();
    if (deleteSave) engine::Prefs::DeleteAll();

    if (TESTMODE && !engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) {
        auto text = engine::Resources::LoadText("Data/test_data");
        if (text && !text->empty()) engine::Prefs::SetString(PrefsKey::PLAYERDATA, Util::Encrypt(*text));
    }

    if (TUTORIAL && !engine::Prefs::HasKey("intro")) {
        engine::Prefs::SetInt("intro", 1);
        engine::Prefs::Save();
        if (gameUIManager) gameUIManager->CloseTitle();
        if (auto* cut = dynamic_cast<PopupCutScene*>(PopupManager::Instance()->Open("cut_scene"))) cut->SetData(0);
    }

    if (!engine::Prefs::HasKey(PrefsKey::LOCAL_PUSH)) engine::Prefs::SetInt(PrefsKey::LOCAL_PUSH, 0);

    UpdateScreenSize();

    engine::DontDestroyOnLoad(gameObject());
    for (auto& keep : dontDestroies)
        if (keep) engine::DontDestroyOnLoad(keep.get());

    engine::Ref<GameManager> self(this);
    remoteListener_ = engine::RemoteConfig::AddUpdatedListener([self] {
        if (self) self->RemoteSettingsUpdated();
    });
    // The HUD shows the record's texts: a language change redraws it.
    languageListener_ = TextManager::AddLanguageChangedListener([self] {
        if (self && self->playerData && self->gameUIManager)
            self->gameUIManager->UpdateState(self->playerData.get());
    });

    // The game clock and the debug lines of the helpers read this manager.
    Util::SetNetworkClock([self] { return self ? self->GetNetworkTime() : DateTime(); });
    Util::SetLogSink([self](std::string_view text, bool error) {
        if (!self) return;
        if (error)
            self->Log(std::string(text), engine::Color::red());
        else
            self->Log(std::string(text));
    });
    Util::SetNetworkTimeHooks(Util::NetworkTimeHooks{
        [self](DateTime t) {
            if (self) self->SetNetworkTime(t);
        },
        [](const std::string& text, std::function<void(bool)> answer) {
            PopupManager::Instance()->Message(text, std::move(answer));
        },
        [](const std::string& key) { return TextManager::Get(key); },
        [self] {
            if (self) self->StartCoroutine(Util::GetNetworkTime());
        }});

    engine::Color first = screenColorTints.empty() ? engine::Color::white() : screenColorTints.front();
    float g = 0.299f * first.r + 0.587f * first.g + 0.114f * first.b;
    grayColor = engine::Color(g, g, g, 1);
    SetScreenColor(engine::Prefs::GetInt(PrefsKey::SCREEN_COLOR, 0));
}

void GameManager::OnEnable() {
    engine::Ref<GameManager> self(this);
    logListener_ = engine::Application::AddLogMessageListener(
        [self](const std::string& message, const std::string& stack, engine::LogType type) {
            if (self && hooks().handleLog) hooks().handleLog(message, stack, static_cast<int>(type));
        });
}

void GameManager::OnDisable() {
    engine::Application::RemoveLogMessageListener(logListener_);
    logListener_ = 0;
}

void GameManager::Start() {
    if (!gameUIManager) gameUIManager = engine::FindObjectOfType<GameUIManager>();
    Init();
}

void GameManager::Init() {
    if (hooks().initTweens)
        hooks().initTweens();
    else
        engine::Tweens::Init();
    LoadData();
}

void GameManager::LoadData() {
    gameData = GameData::Load();
    if (!gameData) {
        engine::Debug::LogError("GameManager: the design tables \"Data/Data\" did not load");
        return;
    }
    BuildingManager::Instance()->SetWarehouseData(gameData->levelDataWAREHOUSE);
}

void GameManager::AdoptStoredRecord() {
    std::shared_ptr<PlayerData> data = SaveManager::Instance()->LoadData();
    if (!data) {
        engine::Debug::LogError("GameManager: no player record could be loaded");
        return;
    }
    if (hooks().setPlayerData)
        hooks().setPlayerData(std::move(data));
    else
        playerData = std::move(data);
}

void GameManager::OnDestroy() {
    engine::RemoteConfig::RemoveUpdatedListener(remoteListener_);
    remoteListener_ = 0;
    TextManager::RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
    Singleton::OnDestroy();
}

// --- Scenes ---------------------------------------------------------------------------------

namespace {
// The music and the other parts below the game follow the scene this manager names.
const bool kShownSceneSource = [] {
    ShownScene::SetSource([]() -> std::optional<SceneId> {
        if (!GameManager::HasInstance()) return std::nullopt;
        return GameManager::Instance()->CurrentScene();
    });
    return true;
}();
}  // namespace

void GameManager::GameStart() { GoScene(Scene::TOWN); }

void GameManager::GoScene(Scene scene) {
    preScene = currentScene;
    targetScene = scene;
    currentScene = Scene::NONE;
    engine::Ref<GameManager> self(this);
    auto next = [self] {
        if (self) self->LoadCurrentScene();
    };
    if (!gameUIManager) {
        engine::Debug::LogError("GameManager.GoScene: no heads-up display; changing scene without a fade");
        next();
        return;
    }
    gameUIManager->ResetCurrentIndicators();
    gameUIManager->HideUI();
    gameUIManager->FadeOut(next);
}

void GameManager::LoadCurrentScene() { StartCoroutine(LoadScene(targetScene)); }

engine::Routine GameManager::LoadScene(Scene scene) {
    auto op = engine::SceneManager::LoadSceneAsync(static_cast<int>(scene));
    while (op && !op->isDone()) co_await engine::NextFrame();
    currentScene = targetScene;
    if (currentScene == Scene::TOWN) {
        InitGameData();
        if (preScene == Scene::ARENA) PopupManager::Instance()->Open("arena");
    }
    engine::Ref<GameManager> self(this);
    auto done = [self] {
        if (self) self->LoadSceneComplete();
    };
    if (gameUIManager)
        gameUIManager->FadeIn(done);
    else
        done();
}

void GameManager::LoadSceneComplete() {
    if (currentScene == Scene::TOWN) {
        TutorialManager* tutorial = TutorialManager::Instance();
        if (tutorial->isTutorial && preScene == Scene::EXPLORE) tutorial->Next();
        if (preScene == Scene::TITLE && !tutorial->isTutorial && gameUIManager) gameUIManager->UpdatePackagePopup();
    }
    SoundManager::Instance()->PlayCurrentSceneBGM();
    if (gameUIManager) gameUIManager->ShowUI(GameUIManager::UIPosition::TOP, true);
    QuestManager::Instance()->Alert();
}

void GameManager::InitGameData() {
    if (!playerData || !gameData) {
        engine::Debug::LogError(std::string("GameManager.InitGameData: no ") +
                                (!playerData ? "player record" : "design tables") + "; nothing applied");
        return;
    }
    if (hooks().checkUpdateDay) hooks().checkUpdateDay();
    CharacterManager::Instance()->SetData(*gameData, *playerData);
    BuildingManager::Instance()->SetData(*gameData, *playerData);
    ObstacleManager* obstacles = ObstacleManager::Instance();
    obstacles->SetModelData(gameData->obstacleDatas);
    obstacles->SetCurrentData(playerData->obstacleDatas);
    QuestManager* quests = QuestManager::Instance();
    quests->SetData(*gameData, *playerData);
    quests->UpdateQuest();
    if (gameUIManager) gameUIManager->UpdateState(playerData.get());
    UpdateCoinDropRate();
    TutorialManager* tutorial = TutorialManager::Instance();
    if (TUTORIAL && !tutorial->isTutorial && !playerData->tutorial) tutorial->StartTutorial(playerData->currentTutorial);
    CheckDailyCheck();
}

// --- Per frame and application notices -------------------------------------------------------

void GameManager::Update() {
    bool back = hooks().backKeyDown ? hooks().backKeyDown() : engine::Input::GetKeyDown(engine::KeyCode::Back);
    if (back) OnEscapeKey();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) {
        if (isGetNetworkTime) return;  // one fetch at a time
        PopupManager::Instance()->Loading();
        isGetNetworkTime = true;
        if (!TESTMODE && !NOCONNECT)
            StartCoroutine(Util::GetNetworkTime());
        else
            SetNetworkTime(DateTime::Now());
        return;
    }

    auto battleRuns = [] { return BattleManager::HasInstance() && BattleManager::Instance()->isStartGame; };
    if (currentScene == Scene::TOWN) {
        bool townInBattle = TownManager::HasInstance() && TownManager::Instance()->isBattle;
        if (townInBattle && battleRuns()) {
            if (gameUIManager) gameUIManager->ClickOption();
            if (DeployManager::HasInstance()) DeployManager::Instance()->UpdateCharacterDatas();
        } else if (gameUIManager) {
            gameUIManager->ResetCurrentIndicators();
        }
    } else if (currentScene == Scene::EXPLORE) {
        if (gameUIManager) gameUIManager->ClickOption();
        if (ExploreManager::HasInstance()) ExploreManager::Instance()->UpdateCurrentCharacters();
    } else if (currentScene == Scene::TITLE) {
        CheckLatestVersion();
    }
    if (hooks().saveGame) hooks().saveGame();
}

void GameManager::OnApplicationQuit() {
    if (hooks().saveGame) hooks().saveGame();
    Singleton::OnApplicationQuit();
}

// --- Network clock ----------------------------------------------------------------------------

DateTime GameManager::GetNetworkTime() const {
    double elapsed = engine::Time::realtimeSinceStartup() - setTime;
    return currentDateTime.AddSeconds(static_cast<int64_t>(std::floor(elapsed)));
}

void GameManager::SetNetworkTime(DateTime time) {
    isGetNetworkTime = false;
    currentDateTime = time;
    setTime = engine::Time::realtimeSinceStartup();
    DateTime local = time.kind == DateTimeKind::Utc ? time.ToLocalTime() : time;
    Util::Log("SetNetworkTime   " + local.ToString().substr(0, 10) + "//" + local.ToString().substr(11) +
              "//" + time.ToUniversalTime().ToString());
    PackageWaitOpen();
    PopupManager::Instance()->CloseLoading();
    if (currentScene == Scene::TOWN && !(TownManager::HasInstance() && TownManager::Instance()->isBattle)) {
        InitGameData();
        PopupManager::Instance()->UpdateAllPopup();
    }
}

// --- Back key, remote configuration and version ------------------------------------------------

void GameManager::OnEscapeKey() {
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial) return;
    if (PopupManager::Instance()->ClosePopup()) return;
    bool battleRuns = BattleManager::HasInstance() && BattleManager::Instance()->isStartGame;
    if (currentScene != Scene::TOWN || battleRuns) {
        if (gameUIManager) gameUIManager->ClickOption();
        return;
    }
    PopupManager::Instance()->Message(TextManager::Get("quit"), true, [](bool yes) {
        if (yes) engine::Application::Quit();
    });
}

void GameManager::RemoteSettingsUpdated() {
    Util::Log("RemoteSettingsUpdated");
    for (int i = 0; i < engine::RemoteConfig::GetCount(); ++i)
        Util::Log("RemoteSetting.Key   " + std::to_string(i) + " || " + engine::RemoteConfig::GetKey(i));
    (void)engine::RemoteConfig::GetString("ClientID");
    CheckLatestVersion();
    std::string beginner = engine::RemoteConfig::GetString("BeginnerPackage");
    if (beginner.empty()) return;
    // A value that is not a date would open the package from a nonsense time: ignore it.
    if (!ParseDate(beginner)) {
        engine::Debug::LogError("RemoteSettingsUpdated: BeginnerPackage \"" + beginner + "\" is not a date; ignored");
        return;
    }
    PackageForceOpen("vosk.beginner", beginner);
}

std::optional<int> GameManager::CompareVersions(std::string_view running, std::string_view remote) {
    auto split = [](std::string_view v, std::vector<int>& out) {
        if (v.empty()) return false;
        size_t start = 0;
        for (;;) {
            size_t dot = v.find('.', start);
            int n = 0;
            if (!ParseInt(v.substr(start, dot == std::string_view::npos ? v.npos : dot - start), n)) return false;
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

void GameManager::CheckLatestVersion() {
    if (isCheckingLatestVersion || TESTMODE) return;
    std::string remote = engine::RemoteConfig::GetString("PlayStoreLatestVersion");
    std::string running = engine::Application::version();
    Util::Log("CheckLatestVersion   " + remote + "//" + running);
    if (remote.empty()) return;
    std::optional<int> order = CompareVersions(running, remote);
    if (!order) {
        engine::Debug::LogError("CheckLatestVersion: cannot compare \"" + running + "\" with \"" + remote + "\"");
        return;
    }
    if (*order >= 0) return;
    isCheckingLatestVersion = true;
    engine::Ref<GameManager> self(this);
    PopupManager::Instance()->Message(TextFormat::Format(TextManager::Get("need_update_playstore"), remote),
                                      [self](bool) {
                                          if (!self) return;
                                          self->isCheckingLatestVersion = false;
                                          engine::Application::OpenURL(self->storePageUrl);
                                      });
}

std::optional<DateTime> GameManager::ParseDate(std::string_view text) {
    auto num = [&](size_t at, size_t len, int lo, int hi, int& out) {
        return at + len <= text.size() && ParseInt(text.substr(at, len), out) && out >= lo && out <= hi;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!(text.size() == 10 || text.size() == 19)) return std::nullopt;
    if (!num(0, 4, 1, 9999, y) || text[4] != '-' || !num(5, 2, 1, 12, mo) || text[7] != '-' || !num(8, 2, 1, 31, d))
        return std::nullopt;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
    if (text.size() == 19) {
        if ((text[10] != ' ' && text[10] != 'T') || !num(11, 2, 0, 23, h) || text[13] != ':' ||
            !num(14, 2, 0, 59, mi) || text[16] != ':' || !num(17, 2, 0, 59, s))
            return std::nullopt;
    }
    return DateTime::FromCivil(y, mo, d, h, mi, s);
}

// --- Logical screen and colour filter ----------------------------------------------------------

void GameManager::UpdateScreenSize() {
    engine::Vector2 px = hooks().screenPixels
                             ? hooks().screenPixels()
                             : engine::Vector2{static_cast<float>(engine::Screen::width()),
                                               static_cast<float>(engine::Screen::height())};
    UpdateScreenSize(static_cast<int>(px.x), static_cast<int>(px.y));
}

void GameManager::UpdateScreenSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        engine::Debug::LogError("UpdateScreenSize: screen has no size; using the reference");
        w = static_cast<int>(defaultScreen.x);
        h = static_cast<int>(defaultScreen.y);
    }
    float W = defaultScreen.x, H = defaultScreen.y;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (fw / fh > W / H)
        currentScreen = {H * fw / fh, H};
    else
        currentScreen = {W, W * fh / fw};
    halfScreen = currentScreen * 0.5f;
    currentScreenRate = {currentScreen.x / fw, currentScreen.y / fh};
    Util::Log("UpdateScreenSize    " + Format(currentScreen) + "//" + Format(currentScreenRate));
}

void GameManager::SetScreenColor(int v) {
    int count = static_cast<int>(screenColorTints.size());
    screenColor_ = (v < 0 || v >= count) ? 0 : v;
    engine::Color tint = count ? screenColorTints[static_cast<size_t>(screenColor_)] : engine::Color::white();
    float amount = screenColor_ != 0 ? 1.f : defaultGrayscale;
    engine::Color filter = screenColor_ != 0 ? tint : defaultColor;
    if (hooks().applyFilter) {
        hooks().applyFilter(amount, filter, tint);
    } else {
        if (auto m = engine::Material::Load(grayscaleMaterial)) {
            m->SetFloat("_EffectAmount", amount);
            m->SetColor("_Color", filter);
        }
        for (const char* path : {"Material/ProgressBar", "Material/GrayScale"})
            if (auto m = engine::Material::Load(path)) m->SetColor("_Color", tint);
    }
    for (TextGrayscale* text : engine::FindObjectsOfType<TextGrayscale>()) text->UpdateColor();
    // Effects carry the tint they were made with: make them again.
    if (BattleManager::HasInstance()) BattleManager::Instance()->effectPooler.Clear();
}

void GameManager::NextScreenColor() {
    int next = screenColor_ + 1;
    SetScreenColor(next < static_cast<int>(screenColorTints.size()) ? next : 0);
    engine::Prefs::SetInt(PrefsKey::SCREEN_COLOR, screenColor_);
}

engine::Color GameManager::CurrentScreenColor() const {
    engine::Color tint = screenColorTints.empty() ? engine::Color::white()
                                                  : screenColorTints[static_cast<size_t>(screenColor_)];
    return tint == engine::Color::white() ? grayColor : tint;
}

// --- Debug log -----------------------------------------------------------------------------------

void GameManager::Log(const std::string& text, engine::Color color) {
    if (LOG && gameUIManager) gameUIManager->Log(text, color);
}

void GameManager::Log(const std::string& text) { Log(text, engine::Color::white()); }

// --- Economy operations used by start-up (stand-ins) --------------------------------------------

void GameManager::UpdateCoinDropRate() {}

void GameManager::CheckDailyCheck() {}

void GameManager::PackageWaitOpen() {}

void GameManager::PackageForceOpen(const std::string&, const std::string&) {}

ENGINE_COMPONENT(GameManager, "GameManager", ENGINE_FIELD(GameManager, TUTORIAL), ENGINE_FIELD(GameManager, TESTMODE),
                 ENGINE_FIELD(GameManager, NOCONNECT), ENGINE_FIELD(GameManager, scavenger),
                 ENGINE_FIELD(GameManager, arena), ENGINE_FIELD(GameManager, EXPLORE_SKILL),
                 ENGINE_FIELD(GameManager, LOG), ENGINE_FIELD(GameManager, deleteSave),
                 ENGINE_FIELD(GameManager, dontDestroies), ENGINE_FIELD(GameManager, gameUIManager),
                 ENGINE_FIELD(GameManager, defaultScreen), ENGINE_FIELD(GameManager, screenColorTints),
                 ENGINE_FIELD(GameManager, defaultGrayscale), ENGINE_FIELD(GameManager, defaultColor),
                 ENGINE_FIELD(GameManager, grayscaleMaterial),
                 ENGINE_FIELD(GameManager, criColor), ENGINE_FIELD(GameManager, arenaEnterLowLevel),
                 ENGINE_FIELD(GameManager, arenaEnterMaxLevel), ENGINE_FIELD(GameManager, exploreMax),
                 ENGINE_FIELD(GameManager, stageSelectMax), ENGINE_FIELD(GameManager, battleSuccessRewardMaxCount),
                 ENGINE_FIELD(GameManager, deckOrder), ENGINE_FIELD(GameManager, clearBonusStage),
                 ENGINE_FIELD(GameManager, characterResetCost), ENGINE_FIELD(GameManager, airDropDamage),
                 ENGINE_FIELD(GameManager, pigDamage), ENGINE_FIELD(GameManager, pigHP),
                 ENGINE_FIELD(GameManager, flameDamage), ENGINE_FIELD(GameManager, flameDuration),
                 ENGINE_FIELD(GameManager, defaultWorker), ENGINE_FIELD(GameManager, buildingLevelLimit),
                 ENGINE_FIELD(GameManager, arenaWinPoint), ENGINE_FIELD(GameManager, arenaLosePoint),
                 ENGINE_FIELD(GameManager, arenaCharacterBuffATK), ENGINE_FIELD(GameManager, arenaCharacterBuffHP),
                 ENGINE_FIELD(GameManager, hpGaugeColor), ENGINE_FIELD(GameManager, noTouchLayer),
                 ENGINE_FIELD(GameManager, testCharacterRescue), ENGINE_FIELD(GameManager, storePageUrl),
                 ENGINE_FIELD(GameManager, resourceCosts), ENGINE_FIELD(GameManager, boostingCostPerMinute));

}  // namespace vosk
