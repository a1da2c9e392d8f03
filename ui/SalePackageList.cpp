/*
 * Registers the sale package list by name, with the fields its generic list base provides.
 */
#include "ui/SalePackageList.h"

#include "platform/core/ComponentType.h"

namespace vosk {

[[maybe_unused]] static const bool kSalePackageListRegistered =
    engine::RegisterComponent<SalePackageList>("SalePackageList",
                                               CustomList<SalePackageData>::Fields());

}  // namespace vosk
