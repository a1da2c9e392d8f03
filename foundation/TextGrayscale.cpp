#include "foundation/TextGrayscale.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void TextGrayscale::UpdateColor() {}

ENGINE_COMPONENT(TextGrayscale, "TextGrayscale");

}  // namespace vosk
