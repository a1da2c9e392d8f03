/*
 * Connects the SDL image decoder, encoder and fonts to the platform's general interfaces and
 * installs the presentation layer, in one call.
 */
#include "platform/sdl/Backends.h"

#include "platform/present/Presentation.h"
#include "platform/render/FontBackend.h"
#include "platform/render/ImageCodec.h"
#include "platform/sdl/SdlFontBackend.h"
#include "platform/sdl/SdlImageCodec.h"

namespace engine::sdl {

void InstallBackends() {
    ImageCodec::SetDecoder(&DecodeImage);
    ImageCodec::SetEncoder(&EncodeImage);
    FontBackend::SetCurrent(&Fonts());
    Presentation::Install();
}

}  // namespace engine::sdl
