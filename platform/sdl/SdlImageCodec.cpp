/*
 * Moves images between files and the engine's RGBA textures through SDL2_image. DecodeImage loads
 * a file, converts it to RGBA and copies it row by row into a new texture. EncodeImage wraps a
 * texture's pixels in a surface and has SDL2_image write the PNG to a stream whose callbacks, the
 * V functions, store the bytes in the caller's vector.
 */
#include "platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine::sdl {
namespace {
void InitImage() {
    // Once, whichever of the decoding threads comes first.
    [[maybe_unused]] static const bool done = (IMG_Init(IMG_INIT_PNG), true);
}
}  // namespace

std::shared_ptr<Texture2D> DecodeImage(const std::string& path) {
    InitImage();
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a surface of its own, so the loaded one can go even when that failed.
    SDL_FreeSurface(s);
    if (!c) return nullptr;
    auto t = std::make_shared<Texture2D>(c->w, c->h);
    SDL_LockSurface(c);
    // Row by row, because a surface's pitch may be larger than its width times 4 while the
    // texture's rows are packed.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(t->pixels() + static_cast<size_t>(y) * c->w * 4,
                    static_cast<uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return t;
}

namespace {
// An SDL stream writing into a byte vector.
struct VecStream {
    // Borrowed from EncodeImage's caller; VClose frees the stream and leaves the vector alone.
    std::vector<uint8_t>* out;
    Sint64 pos = 0;
};
Sint64 VSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<VecStream*>(rw->hidden.unknown.data1)->out->size());
}
Sint64 VSeek(SDL_RWops* rw, Sint64 off, int whence) {
    auto* v = static_cast<VecStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? v->pos
                                          : static_cast<Sint64>(v->out->size());
    // A position before the start is refused; one past the end is allowed, and the next write
    // fills the gap with zeros.
    if (base + off < 0) return -1;
    v->pos = base + off;
    return v->pos;
}
size_t VRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
size_t VWrite(SDL_RWops* rw, const void* p, size_t size, size_t num) {
    auto* v = static_cast<VecStream*>(rw->hidden.unknown.data1);
    size_t n = size * num;
    size_t end = static_cast<size_t>(v->pos) + n;
    // Grows only when the write passes the end: 4 bytes written at position 8 of 100 leave the
    // size at 100.
    if (v->out->size() < end) v->out->resize(end);
    std::memcpy(v->out->data() + v->pos, p, n);
    v->pos = static_cast<Sint64>(end);
    return num;
}
int VClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool EncodeImage(const Texture2D& img, std::vector<uint8_t>& png) {
    InitImage();
    // The surface borrows the texture's pixels without copying them, so freeing it leaves them in
    // place.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.pixels()),
                                                        img.width(), img.height(), 32,
                                                        img.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    VecStream vs{&png, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return false;
    }
    rw->size = VSize;
    rw->seek = VSeek;
    rw->read = VRead;
    rw->write = VWrite;
    rw->close = VClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &vs;
    // The 1 has SDL2_image close the stream, which calls VClose, so `rw` must not be freed or used
    // after this.
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace engine::sdl
