/*
 * Registers the stage select list by name, with the fields its generic list base provides.
 */
#include "ui/StageSelectList.h"

#include "platform/core/ComponentType.h"

namespace vosk {

[[maybe_unused]] static const bool kStageSelectListRegistered =
    engine::RegisterComponent<StageSelectList>("StageSelectList",
                                               CustomList<StageSelectListData>::Fields());

}  // namespace vosk
