/*
 * Checks clip loading and audio sources without making a sound. Sources play through a silent
 * backend, which the tests ask how many voices are playing and how loud each one is. Time passes
 * only when a test steps the runtime, so a clip's end falls at a known moment. The header tests
 * need no playback: they write small files to the temporary folder and read them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace engine;

namespace {
struct AudioTest : ::testing::Test {
    void SetUp() override {
        // With no backend set, Audio::Backend() supplies the silent one, which the cast below
        // depends on.
        Audio::SetBackend(nullptr);
        silent = dynamic_cast<SilentAudioBackend*>(&Audio::Backend());
        ASSERT_NE(silent, nullptr);
        click = AudioClip::Load("Sound/Effect/click");
        music = AudioClip::Load("Sound/BGM/town");
        ASSERT_TRUE(click && music);
        source = GameObject::Create("S")->AddComponent<AudioSource>();
        // Keeps the source quiet until a test starts it, so voice counts begin at zero.
        source->SetPlayOnAwake(false);
    }
    // A member, so it is built before SetUp creates the first object.
    Runtime rt;
    SilentAudioBackend* silent = nullptr;
    AudioClipRef click, music;
    AudioSource* source = nullptr;
};

// Each run writes under its own name (parallel runs share the temporary folder) and removes
// what it wrote at exit.
std::string WriteFile(const std::string& name, const std::string& bytes) {
    struct Written {
        std::vector<std::string> paths;
        ~Written() {
            for (const auto& p : paths) std::remove(p.c_str());
        }
    };
    static Written written;
    std::string path =
        ::testing::TempDir() + "vosk-audio-" + std::to_string(::getpid()) + "-" + name;
    // The unnamed stream closes at the end of this statement, so the bytes are written before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    written.paths.push_back(path);
    return path;
}
}  // namespace

TEST_F(AudioTest, ClipsKnowNameAndLengthFromTheHeader) {
    EXPECT_EQ(click->name(), "click");
    EXPECT_NEAR(click->length(), 0.04f, 1e-3);
    EXPECT_NEAR(music->length(), 4.f, 1e-3);
    EXPECT_EQ(music->frequency(), 22050);
    EXPECT_EQ(AudioClip::Load("sound/bgm/TOWN"), music);  // cached, case folded
}

TEST_F(AudioTest, MissingOrBrokenClipIsEmptyAndLogged) {
    int warnings = 0;
    // Counts every message above a plain log. Two loads of the same missing name must add only
    // one.
    int id = Debug::AddLogListener(
        [&](const std::string&, const std::string&, LogType t) { warnings += t != LogType::Log; });
    EXPECT_EQ(AudioClip::Load("Sound/Effect/no_such_sound"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sound/Effect/no_such_sound"), nullptr);
    Debug::RemoveLogListener(id);
    EXPECT_EQ(warnings, 1);  // looked up once

    AudioClip::Header h;
    EXPECT_FALSE(AudioClip::ReadHeader(WriteFile("bad.wav", "RIFF\x04\0\0\0WAVEjunk"), h));
    EXPECT_FALSE(AudioClip::ReadHeader(WriteFile("bad.ogg", "OggS"), h));
    EXPECT_FALSE(AudioClip::ReadHeader(
        ::testing::TempDir() + "vosk-audio-absent-" + std::to_string(::getpid()) + ".wav", h));
}

TEST_F(AudioTest, OggLengthComesFromTheLastPage) {
    // Builds a page holding one packet. Its size goes into a single length byte, where 255 would
    // mean the packet continues, so packets must stay shorter; here they are 31, 40 and 40 bytes.
    auto page = [](uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += '\0';
        p += '\0';
        // The position is written lowest byte first: 88200 is 0x15888 and becomes 88 58 01 and
        // five zeros.
        for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xff);
        p += std::string(12, '\0');  // serial, sequence, checksum (not checked)
        p += '\1';
        p += static_cast<char>(packet.size());
        return p + packet;
    };
    // The explicit length 4 keeps the two zero bytes, at which a plain C string would end.
    std::string id = std::string("\x01vorbis") + std::string(4, '\0') + '\x02' +
                     std::string("\x44\xac\0\0", 4) + std::string(15, '\0');  // 2 ch, 44100 Hz
    // The last page's 88200 samples at 44100 Hz give 2 seconds; taking the middle page's 99 would
    // give almost nothing.
    std::string bytes =
        page(0, id) + page(99, std::string(40, 'x')) + page(88200, std::string(40, 'y'));
    AudioClip::Header h;
    ASSERT_TRUE(AudioClip::ReadHeader(WriteFile("two_seconds.ogg", bytes), h));
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.frequency, 44100);
    EXPECT_FLOAT_EQ(h.length, 2.f);
}

TEST_F(AudioTest, PlayEndsAfterTheClipUnlessLooping) {
    source->SetClip(music);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The clip lasts 4 seconds: it still plays at 3.9 and is over at 4.1.
    rt.Run(3.9f, 0.1f);
    EXPECT_TRUE(source->isPlaying());
    rt.Run(0.2f, 0.1f);
    EXPECT_FALSE(source->isPlaying());

    source->SetLoop(true);
    source->Play();
    // Two and a half times the clip's length, so the loop has to wrap.
    rt.Run(10.f, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayReplacesTheClipWhileOneShotsOverlap) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    uint32_t first = source->voice();
    source->PlayOneShot(click, 0.5f);
    source->PlayOneShot(click, 0.5f);
    // The looping music and two clicks. Playing again swaps the music's voice for a new one and
    // leaves the clicks, so the count stays 3.
    EXPECT_EQ(silent->PlayingCount(), 3);
    source->Play();
    EXPECT_FALSE(silent->IsPlaying(first));
    EXPECT_EQ(silent->PlayingCount(), 3);
    // Longer than the click's 0.04 seconds, so only the looping music is left.
    rt.Run(0.1f, 0.05f);
    EXPECT_EQ(silent->PlayingCount(), 1);  // the one-shots are over
}

TEST_F(AudioTest, VolumeMuteAndListenerReachPlayingVoices) {
    source->SetClip(music);
    source->SetVolume(0.8f);
    source->Play();
    EXPECT_FLOAT_EQ(silent->VolumeOf(source->voice()), 0.8f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(silent->VolumeOf(source->voice()), 0.f);
    EXPECT_TRUE(source->isPlaying());  // muted, not stopped
    source->SetMute(false);
    AudioListener::SetVolume(0.5f);
    // The source's 0.8 times the listener's 0.5.
    EXPECT_FLOAT_EQ(silent->VolumeOf(source->voice()), 0.4f);
    // The listener's volume is static and outlives this test, so it is put back for the next one.
    AudioListener::SetVolume(1.f);
}

TEST_F(AudioTest, DisablingStopsAndEnablingReplaysWithPlayOnAwake) {
    source->SetClip(music);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // a disabled source plays nothing
    EXPECT_FALSE(source->isPlaying());
    // Enabling alone does not resume the clip, because play on awake is still off.
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
    source->SetPlayOnAwake(true);
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Destroy(source->gameObject());
    // Destroy takes effect at the end of a frame, so one step is needed before the voice is gone.
    rt.Step(0.01f);
    EXPECT_EQ(silent->PlayingCount(), 0);
}

TEST_F(AudioTest, NoClipPlaysNothing) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->PlayingCount(), 0);
}
