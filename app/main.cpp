// vosk: the game's executable. Starts the engine on the title scene and runs the frame loop.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/JsonRecord.h"
#include "foundation/RandomPick.h"
#include "foundation/SaveCipher.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/SaveManager.h"
#include "modes/ArenaModelData.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"
#include "platform/device/RemoteConfig.h"
#include "platform/sdl/Backends.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/ScriptRun.h"
#include "platform/sdl/Window.h"
#include "services/CloudManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupCutScene.h"
#include "ui/PopupManager.h"

namespace {
void Usage() {
    std::fprintf(
        stderr,
        "usage: vosk [--frames N --screenshot FILE.png] [--script FILE] [--data-dir DIR]\n"
        "            [--record FILE] [--test-mode]\n"
        "  --frames N          run N frames off-screen (no display needed), then exit\n"
        "  --screenshot FILE   write the last off-screen frame as PNG\n"
        "  --script FILE       play the steps of FILE off-screen; exit 0 when all pass\n"
        "  --data-dir DIR      keep saves and preferences in DIR (scripts: a fresh folder)\n"
        "  --record FILE       start from the player record in FILE (JSON, as saved) when\n"
        "                      the data folder holds none\n"
        "  --test-mode         developer build features: the options' developer panel\n");
}

// A scripted run counts frames, not wall time: at each frame's start it waits for the arena
// store's answers to what the frame before asked, so a busy machine shows a script the same
// screens as a quiet one.
class SettleCloudEachFrame : public engine::System {
public:
    int order() const override { return -1000; }
    void OnInput() override {
        if (vosk::CloudManager::HasInstance()) vosk::CloudManager::Instance()->Flush();
    }
};

// A prepared record (scripted play, testing) goes into the store as the game saves one, so the
// game loads it as any save. A folder that already holds a record keeps it: nothing is lost.
bool StoreStartRecord(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "vosk: cannot read the record '%s'\n", file.c_str());
        return false;
    }
    try {
        if (!vosk::PlayerDataFromJson(text.str())) throw vosk::JsonRecordError("it is empty");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vosk: the record '%s' is not a player record: %s\n", file.c_str(),
                     e.what());
        return false;
    }
    if (engine::Prefs::HasKey(vosk::PrefsKey::PLAYERDATA)) {
        std::fprintf(stderr,
                     "vosk: the data folder already holds a player record; '%s' is not used\n",
                     file.c_str());
        return false;
    }
    engine::Prefs::SetString(vosk::PrefsKey::PLAYERDATA, vosk::SaveCipher::Encrypt(text.str()));
    return engine::Prefs::HasKey(vosk::PrefsKey::PLAYERDATA);
}

// Scripted play's `run` commands: shortcuts past screens a script has no business clicking
// through.
//
// "arena-fight BOT": the player's arena record against the bot defined by BOT (the JSON of one
// bot definition, as the game's bot list holds them) through the arena store: the bot written,
// the player entered, both locked for one fight and the arena scene started, as the lobby's
// fight button does.
bool ArenaFight(const std::string& args, std::string& why) {
    using namespace vosk;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!gm || !gm->GetPlayerData()) return why = "no player record is loaded yet", false;
    ArenaModelData definition;
    try {
        FromJson(Json::parse(args), definition);
    } catch (const std::exception& e) {
        return why = std::string("arena-fight needs a bot definition as JSON: ") + e.what(), false;
    }
    if (definition.rank < 1) return why = "the bot needs a rank of 1 or more", false;

    CloudManager* cloud = CloudManager::Instance();
    cloud->SetBotData(definition);
    std::shared_ptr<PlayerArenaData> stored = SaveManager::Instance()->LoadPlayerArenaData();
    PlayerArenaData mine = stored ? *stored : PlayerArenaData(*gm->GetPlayerData());
    if (cloud->user()) mine.id = cloud->user()->id;
    if (mine.id.empty()) mine.id = "player";

    std::optional<PlayerArenaData> entered;
    cloud->GetCurrentUserData(mine, [&](const PlayerArenaData& r) { entered = r; });
    cloud->Flush();
    if (!entered) return why = "the arena store did not enter the player", false;

    PlayerArenaData bot(definition);
    bool granted = false;
    PlayerArenaData player, enemy;
    cloud->ClaimFighting(*entered, bot,
                         [&](bool ok, const PlayerArenaData& p, const PlayerArenaData& e) {
                             granted = ok;
                             player = p;
                             enemy = e;
                         });
    cloud->Flush();
    if (!granted) return why = "the fight was not granted (a lock is live)", false;
    gm->StartArenaFight(player, enemy);
    return true;
}

// "cut-scene N": strip N of the cut scene popup over the current screen, as a new game's first
// start opens strip 0 over the title when the tutorial is switched on. A cut scene already on top
// (the scene opened it itself) is left playing.
bool CutScene(const std::string& args, std::string& why) {
    using namespace vosk;
    int strip = -1;
    try {
        size_t used = 0;
        strip = std::stoi(args, &used);
        if (used != args.size()) strip = -1;
    } catch (const std::exception&) {
    }
    if (strip < 0) return why = "cut-scene needs a strip number", false;
    PopupManager* popups = PopupManager::Instance();
    if (dynamic_cast<PopupCutScene*>(popups->GetCurrentPopup())) return true;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (gm && gm->gameUIManager) gm->gameUIManager->CloseTitle();
    auto* cut = dynamic_cast<PopupCutScene*>(popups->Open("cut_scene"));
    if (!cut) return why = "the cut scene popup did not open", false;
    cut->SetData(strip);
    return true;
}

// "memory LABEL": prints the process's resident memory now and its high-water mark, for
// bench/session-memory to follow a long scripted session.
bool Memory(const std::string& label, std::string& why) {
    std::ifstream status("/proc/self/status");
    if (!status) return why = "cannot read /proc/self/status", false;
    long rss = -1, hwm = -1;
    std::string key;
    long value = 0;
    std::string unit;
    while (status >> key) {
        if (key == "VmRSS:" && status >> value >> unit)
            rss = value;
        else if (key == "VmHWM:" && status >> value >> unit)
            hwm = value;
        else
            status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    if (rss < 0 || hwm < 0) return why = "no VmRSS or VmHWM in /proc/self/status", false;
    std::printf("memory %s: VmRSS %ld kB, VmHWM %ld kB, game time %.1f s\n", label.c_str(), rss,
                hwm, static_cast<double>(engine::Time::State().time));
    std::fflush(stdout);
    return true;
}

// "arena-store-hold on" / "off": another program holding the arena store's file (its write
// lock), as a backup tool or a second game on the same data folder can; "off" lets it go.
bool ArenaStoreHold(const std::string& args, std::string& why) {
    static sqlite3* holder = nullptr;
    if (args == "off") {
        if (holder) sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
        holder = nullptr;
        return true;
    }
    if (args != "on") return why = "arena-store-hold needs on or off", false;
    if (holder) return true;
    const std::string path =
        (std::filesystem::path(engine::Application::persistentDataPath()) / "arena.db").string();
    if (sqlite3_open(path.c_str(), &holder) != SQLITE_OK ||
        sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = "cannot hold " + path + ": " + sqlite3_errmsg(holder);
        sqlite3_close(holder);
        holder = nullptr;
        return false;
    }
    return true;
}

engine::ScriptCommands PlayCommands() {
    return {{"arena-fight", ArenaFight},
            {"arena-store-hold", ArenaStoreHold},
            {"cut-scene", CutScene},
            {"memory", Memory}};
}
}  // namespace

int main(int argc, char** argv) {
    engine::sdl::WindowOptions opts;
    std::string script, record;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--frames") {
            const char* v = next();
            opts.offscreenFrames = v ? std::atoi(v) : 0;
            if (opts.offscreenFrames <= 0) {
                Usage();
                return 2;
            }
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            opts.screenshotPath = v;
        } else if (a == "--script") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            script = v;
        } else if (a == "--data-dir") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            setenv("VOSK_DATA_DIR", v, 1);
        } else if (a == "--record") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            record = v;
        } else if (a == "--test-mode") {
            setenv("VOSK_TESTMODE", "1", 1);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "vosk: unknown option '%s'\n", a.c_str());
            Usage();
            return 2;
        }
    }
    if (!opts.screenshotPath.empty() && opts.offscreenFrames == 0) {
        std::fprintf(stderr, "vosk: --screenshot needs --frames N\n");
        return 2;
    }
    // The game cannot run without its design tables: stop before anything reads or writes
    // the save, as for a missing scene.
    if (!vosk::GameData::Load()) {
        std::fprintf(stderr,
                     "vosk: the design tables \"Data/Data\" in %s are missing or empty; the "
                     "game cannot start\n",
                     engine::Resources::Root().c_str());
        return 2;
    }
    std::filesystem::path scratch;
    if (!script.empty() && !std::getenv("VOSK_DATA_DIR")) {
        // A scripted run never plays on the player's own save unless asked to; its folder goes
        // with it.
        std::string tmpl = (std::filesystem::temp_directory_path() / "vosk-script-XXXXXX").string();
        if (const char* dir = mkdtemp(tmpl.data())) {
            scratch = dir;
            setenv("VOSK_DATA_DIR", dir, 1);
        }
    }
    // A scripted run plays the same game each time (where zombies come out, what drops), so a
    // play test that passes once passes on every machine.
    if (!script.empty()) vosk::RandomPick::SetRandomSeed(1);
    int code = 2;
    if (record.empty() || StoreStartRecord(record)) {
        engine::sdl::InstallBackends();
        engine::sdl::OpenAudio();  // silent when there is no device
        {
            engine::Runtime runtime;
            runtime.LoadScene(0);
            // The configuration service answers once at start, on the first frame.
            engine::RemoteConfig::Fetch();
            SettleCloudEachFrame settle;
            if (!script.empty()) runtime.AddSystem(&settle);
            code = script.empty() ? engine::sdl::Run(runtime, opts)
                                  : engine::sdl::RunScript(runtime, script, opts.width, opts.height,
                                                           PlayCommands());
            if (!script.empty()) runtime.RemoveSystem(&settle);
        }
        engine::sdl::CloseAudio();
    }
    if (!scratch.empty()) {
        vosk::SaveManager::Flush();
        engine::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return code;
}
