/*
 * Holds the installed drawing backend as a plain pointer, null until one is set.
 */
#include "platform/render/RenderBackend.h"

namespace engine {
namespace {
RenderBackend* g_backend = nullptr;
}

RenderBackend* RenderBackend::current() {
    return g_backend;
}
void RenderBackend::SetCurrent(RenderBackend* b) {
    g_backend = b;
}

}  // namespace engine
