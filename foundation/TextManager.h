/// The text table in the player's locale.
#pragma once
#include <string>

#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the localised text rules are built: every key shows itself.
class TextManager : public Singleton<TextManager> {
public:
    void Awake() override;
    /// The text of `key` in the current locale; the key itself when missing.
    virtual std::string Get(const std::string& key);
};

}  // namespace vosk
