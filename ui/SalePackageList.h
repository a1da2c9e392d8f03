/// The heads-up display's list of the sale packages on offer, one button row each.
#pragma once
#include "foundation/CustomList.h"
#include "game/SalePackageData.h"

namespace vosk {

class SalePackageList : public CustomList<SalePackageData> {};

}  // namespace vosk
