/*
 * Passes image work to whichever decoder and encoder are installed, and turns each failure into a
 * log line plus a null or false result. Writing a file goes through the in-memory encoder first,
 * so the disk is touched only once there are bytes to store.
 */
#include "platform/render/ImageCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace engine {
namespace {
// The slot is created on first use, so it can be filled even while other static objects are still
// being set up.
ImageCodec::Decoder& DecoderSlot() {
    static ImageCodec::Decoder d;
    return d;
}
ImageCodec::Encoder& EncoderSlot() {
    static ImageCodec::Encoder e;
    return e;
}
}  // namespace

void ImageCodec::SetDecoder(Decoder d) {
    DecoderSlot() = std::move(d);
}
void ImageCodec::SetEncoder(Encoder e) {
    EncoderSlot() = std::move(e);
}

std::shared_ptr<Texture2D> ImageCodec::Decode(const std::string& filePath) {
    if (!DecoderSlot()) {
        Debug::LogError("ImageCodec: no image decoder installed, cannot read " + filePath);
        return nullptr;
    }
    // No lock guards the slot: install the decoder before threads start decoding and do not
    // replace it while they run.
    auto t = DecoderSlot()(filePath);
    if (!t) Debug::LogError("ImageCodec: cannot read image " + filePath);
    return t;
}

bool EncodePNG(const Texture2D& image, std::vector<uint8_t>& png) {
    // Cleared ahead of the checks, so an early failure does not hand back the bytes of a previous
    // picture.
    png.clear();
    if (!EncoderSlot()) {
        Debug::LogError("EncodePNG: no image encoder installed");
        return false;
    }
    if (image.width() <= 0 || image.height() <= 0) {
        Debug::LogError("EncodePNG: empty image");
        return false;
    }
    // An encoder that reports success but delivers no bytes counts as failed.
    if (!EncoderSlot()(image, png) || png.empty()) {
        Debug::LogError("EncodePNG: encoding failed");
        return false;
    }
    return true;
}

bool EncodePNG(const Texture2D& image, const std::string& filePath) {
    std::vector<uint8_t> png;
    if (!EncodePNG(image, png)) return false;
    // Write beside the target and rename, so a crash never leaves half a file.
    std::string tmp = filePath + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            Debug::LogError("EncodePNG: cannot write " + filePath);
            return false;
        }
        f.write(reinterpret_cast<const char*>(png.data()),
                static_cast<std::streamsize>(png.size()));
        if (!f.good()) {
            f.close();
            std::remove(tmp.c_str());
            Debug::LogError("EncodePNG: cannot write " + filePath);
            return false;
        }
    }
    // The stream was closed at the end of the block above, before the rename. With an error code
    // the call reports failure instead of throwing, and the temporary file is then removed.
    std::error_code ec;
    std::filesystem::rename(tmp, filePath, ec);
    if (ec) {
        std::remove(tmp.c_str());
        Debug::LogError("EncodePNG: cannot write " + filePath + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
