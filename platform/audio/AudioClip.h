/// Sound clips by resource path ("Sound/Effect/click", WAV or OGG). A clip knows its file, name
/// and length (read from the file header); the audio backend decodes it when first played.
/// Clips are loaded once and shared; a missing or unreadable clip is nullptr and one log line
/// (remembered, so it is not looked up again). Main thread only.
#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/ComponentType.h"

namespace engine {

class AudioClip {
public:
    /// The clip at `path` (without extension); nullptr when missing.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);

    struct Header {
        float length = 0;  // seconds
        int frequency = 0;
        int channels = 0;
    };
    /// Length, rate and channels from a WAV or Ogg (Vorbis, Opus) file; false when it is not one.
    static bool ReadHeader(const std::string& file, Header& out);

    AudioClip(std::string path, std::string file, Header h);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// File name without folder and extension ("click").
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    float length() const { return header_.length; }
    int frequency() const { return header_.frequency; }
    int channels() const { return header_.channels; }

private:
    std::string path_, file_, name_;
    Header header_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

/// Clip fields in templates: a resource path, or null.
template <>
struct FieldTraits<AudioClipRef> {
    static void Read(AudioClipRef& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(AudioClipRef& dst, const AudioClipRef& src, CopyContext&) { dst = src; }
};

}  // namespace engine
