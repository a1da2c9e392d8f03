#include "game/Promotions.h"

namespace vosk {

void Promotions::UpdateCoinDropRate() {}

void Promotions::CheckDailyCheck() {}

void Promotions::PackageWaitOpen() {}

void Promotions::PackageForceOpen(const std::string&, const std::string&) {}

}  // namespace vosk
