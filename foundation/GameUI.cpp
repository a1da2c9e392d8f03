/*
 * Declares GameUI and its four references to the engine; the Image and Text headers complete types
 * its own header only forward-declares.
 */
#include "foundation/GameUI.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

ENGINE_COMPONENT(GameUI, "GameUI", ENGINE_FIELD(GameUI, currentProgressText),
                 ENGINE_FIELD(GameUI, townLevelText), ENGINE_FIELD(GameUI, townLevelExpImage),
                 ENGINE_FIELD(GameUI, coinText));

}  // namespace vosk
