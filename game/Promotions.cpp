#include "game/Promotions.h"

#include "foundation/Util.h"

namespace vosk {

void Promotions::UpdateCoinDropRate() {}

bool Promotions::IsCoinDrop() const {
    return Util::RandomRange(0, 100) < currentCoinDropRate;
}

void Promotions::CheckDailyCheck() {}

void Promotions::PackageWaitOpen() {}

void Promotions::PackageForceOpen(const std::string&, const std::string&) {}

}  // namespace vosk
