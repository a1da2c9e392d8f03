#include "ui/SalePackageList.h"

#include "platform/core/ComponentType.h"

namespace vosk {

[[maybe_unused]] static const bool registered = engine::RegisterComponent<SalePackageList>(
    "SalePackageList", CustomList<SalePackageData>::Fields());

}  // namespace vosk
