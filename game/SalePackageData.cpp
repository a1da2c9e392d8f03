#include "game/SalePackageData.h"

#include "foundation/GameClock.h"
#include "platform/device/Prefs.h"

namespace vosk {

bool SalePackageData::IsSkip() const {
    return engine::Prefs::GetString("PACKAGE_SKIP_" + id) == GameClock::GetToday();
}

}  // namespace vosk
