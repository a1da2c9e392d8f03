#include "foundation/TextGrayscale.h"

#include "platform/ComponentType.h"

namespace vosk {

void TextGrayscale::UpdateColor() {}

ENGINE_COMPONENT(TextGrayscale, "TextGrayscale");

}  // namespace vosk
