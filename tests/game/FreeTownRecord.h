// A game past the tutorial: the town the in-game suites play in. A new game opens with the
// tutorial, so a suite about the town stores this record before the title scene loads, as the
// play scripts do with --record.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/SaveCipher.h"
#include "game/PrefsKey.h"
#include "platform/device/Prefs.h"

namespace vosk::test {

/// Stores scripts/play/free-town.record.json as the saved game unless one is stored (a restart
/// finds its own save); false when the file cannot be read.
inline bool StoreFreeTownRecord() {
    if (engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) return true;
    std::ifstream in(std::filesystem::path(VOSK_SOURCE_DIR) / "scripts/play/free-town.record.json",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.is_open() || text.str().empty()) return false;
    engine::Prefs::SetString(PrefsKey::PLAYERDATA, SaveCipher::Encrypt(text.str()));
    return true;
}

}  // namespace vosk::test
