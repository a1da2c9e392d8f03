#include "game/SalePackageData.h"

#include "foundation/Util.h"
#include "platform/device/Prefs.h"

namespace vosk {

bool SalePackageData::IsSkip() const {
    return engine::Prefs::GetString("PACKAGE_SKIP_" + id) == Util::GetToday();
}

}  // namespace vosk
