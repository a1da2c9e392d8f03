// A mutated player record played from the title into a short battle: the record loader's own
// target never reaches the rules that read the record's numbers in play (waves, building and
// survivor levels, hit points). A record that reads is stored as the game saves one; the title
// tap loads it, the town comes, the battle button shows the deploy grid and starts the wave, and
// a few seconds of battle run. Nothing may crash or trip a sanitizer on the way.
//
// Frames are a tenth of a second, so one input costs a few hundred frames; each input plays in
// a runtime of its own, so no state leaks from one record to the next.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSetup.h"
#include "foundation/SaveCipher.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/present/ScriptPlayer.h"

namespace {

// The steps of the battle-start play script, with short waits: the checks only steer, so a
// record that keeps the battle from starting still plays the part it reaches.
constexpr const char* kSteps =
    "expect-scene Title 2\n"
    "tap 320 700\n"
    "expect-scene Town 10\n"
    "wait 1.5\n"
    "tap-object HUD/UIBottom/Battle\n"
    "wait 2.5\n"
    "tap-object HUD/UIBottom/Battle\n"
    "wait 6\n";

bool Reads(const std::string& text) {
    try {
        return vosk::PlayerDataFromJson(text).has_value();
    } catch (const std::exception&) {
        return false;  // refused with a reason: the loader's own target covers it
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vosk::fuzz::Setup setup;
    static const engine::ParsedScript script = engine::ParseScript(kSteps);
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!Reads(text)) return 0;
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString(vosk::PrefsKey::PLAYERDATA, vosk::SaveCipher::Encrypt(text));
    {
        engine::Runtime runtime;
        runtime.LoadScene(0);
        engine::ScriptPlayer player(runtime, 0.1f);
        player.Run(script.steps);
        runtime.Quit();
    }
    return 0;
}
