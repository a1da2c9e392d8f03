/*
 * Turns a resource path into a shared clip whose length, rate and channel count come from the file
 * alone, with no audio decoded. Load looks in a cache under the lower-cased path; on a miss it
 * finds the file, picks the WAV or Ogg reader by the first four bytes and stores the result, even
 * a null one. An unload hook empties the cache. A dying clip tells the backend to release it, so
 * the backend has to be built before the cache.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine {
namespace {
// Little-endian, so the bytes 44 AC 00 00 read as 44100. The top byte is widened first: shifted as
// an int, a value of 80 hex or more would reach the sign bit.
uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint64_t U64(const unsigned char* p) {
    return U32(p) | uint64_t(U32(p + 4)) << 32;
}

// Walks the chunks up to "data", whose size over the byte rate is the length: 352800 bytes at
// 176400 a second are 2 s. "fmt " must come before it, or the rate is still 0 and the file is
// refused.
bool ReadWav(std::ifstream& f, AudioClip::Header& h) {
    unsigned char riff[12];
    if (!f.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char ch[8];
        if (!f.read(reinterpret_cast<char*>(ch), 8)) return false;
        uint32_t size = U32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !f.read(reinterpret_cast<char*>(fmt), 16)) return false;
            h.channels = U16(fmt + 2);
            h.frequency = static_cast<int>(U32(fmt + 4));
            byteRate = U32(fmt + 8);
            // 16 bytes are already read; the rest of a longer chunk and its pad byte are skipped.
            f.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (byteRate == 0 || h.frequency <= 0) return false;
            h.length = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            f.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return false;
}

bool ReadOgg(std::ifstream& f, AudioClip::Header& h) {
    // Enough for the longest segment table: 255 entries put the packet at byte 282, and the 19
    // bytes needed end at 301.
    std::vector<unsigned char> head(512);
    f.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(f.gcount()));
    if (head.size() < 28 + 19 || std::memcmp(head.data(), "OggS", 4) != 0) return false;
    size_t packet = 27 + head[26];  // after the segment table
    if (packet + 19 > head.size()) return false;
    const unsigned char* p = head.data() + packet;
    double granuleRate;
    uint64_t preSkip = 0;
    if (std::memcmp(p, "\x01vorbis", 7) == 0) {
        h.channels = p[11];
        h.frequency = static_cast<int>(U32(p + 12));
        granuleRate = h.frequency;
    } else if (std::memcmp(p, "OpusHead", 8) == 0) {
        h.channels = p[9];
        preSkip = U16(p + 10);
        h.frequency = static_cast<int>(U32(p + 12));
        granuleRate = 48000;  // Opus positions always count 48 kHz samples
    } else {
        return false;
    }
    if (h.frequency <= 0) return false;
    // The last page's granule position is the stream's sample count.
    f.clear();
    // Relies on the clear above: a file under 512 bytes has left the stream failed, and seeking
    // would do nothing.
    f.seekg(0, std::ios::end);
    std::streamoff size = f.tellg();
    std::streamoff from = std::max<std::streamoff>(0, size - 65536);
    std::vector<unsigned char> tail(static_cast<size_t>(size - from));
    f.seekg(from);
    f.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    // Runs backwards so the last page is met first; the start leaves room for the 8-byte position
    // at offset 6.
    for (size_t i = tail.size() >= 14 ? tail.size() - 14 : 0; i-- > 0;) {
        if (std::memcmp(tail.data() + i, "OggS", 4) == 0) {
            uint64_t g = U64(tail.data() + i + 6);
            if (g == ~uint64_t{0}) continue;  // page without a finished packet
            // For Opus, position 96312 with 312 samples to skip gives 96000 / 48000 = 2 s. A
            // position inside the skip gives 0 instead of wrapping.
            h.length = static_cast<float>((g > preSkip ? g - preSkip : 0) / granuleRate);
            return true;
        }
    }
    return false;
}

struct ClipCache {
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
    bool hooked = false;
};
ClipCache& Cache() {
    Audio::Backend();  // made first so it outlives the cached clips, which release into it
    static ClipCache c;
    return c;
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}
}  // namespace

bool AudioClip::ReadHeader(const std::string& file, Header& out) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    char magic[4] = {};
    f.read(magic, 4);
    f.seekg(0);
    // Filled apart from `out`, which stays untouched when a reader fails halfway.
    Header h;
    bool ok = std::memcmp(magic, "RIFF", 4) == 0   ? ReadWav(f, h)
              : std::memcmp(magic, "OggS", 4) == 0 ? ReadOgg(f, h)
                                                   : false;
    if (ok) out = h;
    return ok;
}

AudioClip::AudioClip(std::string path, std::string file, Header h)
    : path_(std::move(path)), file_(std::move(file)), header_(h) {
    size_t slash = path_.find_last_of('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // A dot in first place is kept: "a/click.wav" becomes "click", but ".wav" stays whole.
    if (size_t dot = name_.rfind('.'); dot != std::string::npos && dot > 0) name_.resize(dot);
}

AudioClip::~AudioClip() {
    Audio::Backend().ReleaseClip(*this);
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    ClipCache& c = Cache();
    if (!c.hooked) {
        c.hooked = true;
        Resources::AddUnloadHook([] { Cache().clips.clear(); });
    }
    std::string key = Lower(path);
    if (auto it = c.clips.find(key); it != c.clips.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    std::string file = Resources::FindFile(path, {".wav", ".ogg", ""});
    Header h;
    if (file.empty())
        Debug::LogWarning("AudioClip: no sound at '" + path + "'");
    else if (!ReadHeader(file, h))
        Debug::LogError("AudioClip: '" + file + "' is not a readable WAV or Ogg file");
    else
        clip = std::make_shared<const AudioClip>(path, file, h);
    c.clips[key] = clip;
    return clip;
}

void FieldTraits<AudioClipRef>::Read(AudioClipRef& v, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) {
        ctx.Error("a clip is written as its resource path");
        return;
    }
    // A missing clip leaves null in `v`, while a value of the wrong type leaves it as it was.
    v = AudioClip::Load(j.get<std::string>());
    if (!v) ctx.Error("no sound at '" + j.get<std::string>() + "'");
}

}  // namespace engine
