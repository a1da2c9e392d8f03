/// Target keys of the units the battle fields. Every target map files a unit under its `ID`, so
/// two units must never share one: each spawner gives its own prefix and its own counter, and a
/// zombie, a survivor, a mechanic and a decoy pig can never collide, whatever their numbers.
#pragma once
#include <string>
#include <string_view>

namespace vosk {

class SpawnId {
public:
    static constexpr std::string_view kZombie = "Z";
    static constexpr std::string_view kSurvivor = "S";
    static constexpr std::string_view kMechanic = "M";
    static constexpr std::string_view kPig = "P";

    /// The prefix followed by the counter in decimal ("Z1").
    static std::string Make(std::string_view prefix, int counter) {
        std::string id(prefix);
        id += std::to_string(counter);
        return id;
    }
};

}  // namespace vosk
