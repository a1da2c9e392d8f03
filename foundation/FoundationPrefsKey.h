/// Keys of the local preference store that the managers below the game read and write. The
/// game names every key through PrefsKey (game/PrefsKey.h), which has these too.
#pragma once

namespace vosk {

struct FoundationPrefsKey {
    /// The mute switch of music and effects together (SoundManager).
    static constexpr const char* BGM = "BGM";
    static constexpr const char* EFFECT = "EFFECT";
    /// The enciphered player record (SaveManager).
    static constexpr const char* PLAYERDATA = "PLAYERDATA";
    /// The locale's number (TextManager).
    static constexpr const char* LOCALE = "LOCALE";
    /// The enciphered arena record (SaveManager).
    static constexpr const char* PLAYER_ARENA_DATA = "PLAYER_ARENA_DATA";
    /// Not a preference: the key the unreadable text of a damaged player record is kept under,
    /// followed by a time stamp.
    static constexpr const char* PLAYERDATA_BROKEN = "PLAYERDATA_BROKEN";
};

}  // namespace vosk
