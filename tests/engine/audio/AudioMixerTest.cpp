/*
 * Exercises the software mixer by pulling buffers from it directly, so the expected samples can be
 * worked out by hand. Constant clips expose gain, clamping and silence, while ramp clips, whose
 * sample i holds i / 100, let an output value show which clip position was read. The tests start
 * voices with PlayVoice, advance them with Mix and then check the buffer, the voice ids or the
 * active count. The last test runs Mix on a second thread while the first one starts, changes and
 * stops voices.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace engine;

AudioClipPtr Constant(float value, int samples, int rate = 48000) {
    return std::make_shared<const AudioClip>("dc", rate,
                                             std::vector<float>(static_cast<std::size_t>(samples), value));
}

AudioClipPtr Ramp(int samples, int rate) {
    std::vector<float> s;
    for (int i = 0; i < samples; ++i)
        s.push_back(static_cast<float>(i) / 100.0f);
    return std::make_shared<const AudioClip>("ramp", rate, std::move(s));
}

TEST(AudioMixer, KnownClipAtKnownVolumeFillsEveryChannelThenStops) {
    AudioMixer mixer(48000, 2);
    mixer.SetMasterVolume(0.8f);
    mixer.PlayVoice(Constant(0.5f, 100), {0.5f, 1.0f, false});
    // The -9 fill is a value the mix cannot produce here, so a frame left unwritten would show.
    // Played frames are 0.5 sample * 0.5 volume * 0.8 master = 0.2, and frames 100 to 127 must be
    // written as zeros.
    std::vector<float> out(2 * 128, -9.0f);
    mixer.Mix(out.data(), 128);
    for (int f = 0; f < 128; ++f) {
        SCOPED_TRACE(f);
        const float want = f < 100 ? 0.2f : 0.0f;
        EXPECT_FLOAT_EQ(out[2 * f], want);
        EXPECT_FLOAT_EQ(out[2 * f + 1], want);
    }
    // The voice ran out inside Mix, which is enough to drop it from the count without a StopVoice
    // call.
    EXPECT_EQ(mixer.activeVoiceCount(), 0u);

    std::vector<std::int16_t> pcm(2 * 4);
    mixer.PlayVoice(Constant(0.5f, 100), {0.5f, 1.0f, false});
    mixer.MixInt16(pcm.data(), 4);
    // The master volume of 0.8 still applies, so each value is 0.2 * 32767 = 6553.4, rounded to
    // 6553.
    for (std::int16_t v : pcm)
        EXPECT_EQ(v, std::lround(0.2f * 32767.0f));
}

TEST(AudioMixer, ResamplesAndAppliesPitch) {
    struct Case {
        int clipRate;
        float pitch;
        int framesPlayed;  // for 10 clip samples at 48 kHz output
        float secondFrame; // value at output frame 1
    };
    // The step per output frame is clipRate / 48000 * pitch. At 24000 Hz it is 0.5, so frame 1
    // lies halfway between samples 0 and 0.01 and reads 0.005; at pitch 2 it skips to sample 2.
    const Case cases[] = {{48000, 1.0f, 10, 0.01f}, {24000, 1.0f, 20, 0.005f}, {48000, 2.0f, 5, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz pitch " << c.pitch);
        AudioMixer mixer(48000, 1);
        mixer.PlayVoice(Ramp(10, c.clipRate), {1.0f, c.pitch, false});
        std::vector<float> out(40);
        mixer.Mix(out.data(), 40);
        EXPECT_FLOAT_EQ(out[1], c.secondFrame);
        // The ramp's first sample is 0, so frame 0 looks silent although the voice plays. Counting
        // starts at frame 1 and the missing frame is added back below.
        int nonZero = 0;
        for (int f = 1; f < 40; ++f)
            nonZero += out[static_cast<std::size_t>(f)] != 0.0f;
        EXPECT_EQ(nonZero + 1, c.framesPlayed);
    }
}

TEST(AudioMixer, LoopsWrapAndVoicesSumWithClamping) {
    AudioMixer mixer(48000, 1);
    const VoiceId loop = mixer.PlayVoice(Ramp(10, 48000), {1.0f, 1.0f, true});
    std::vector<float> out(25);
    mixer.Mix(out.data(), 25);
    // The position wraps with no gap: frame 10 reads sample 0 again and frame 24 reads sample 4,
    // which is 0.04.
    for (int f = 0; f < 25; ++f)
        EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(f)], static_cast<float>(f % 10) / 100.0f);
    EXPECT_TRUE(mixer.IsVoicePlaying(loop));
    mixer.StopVoice(loop);

    mixer.PlayVoice(Constant(0.7f, 10), {1.0f, 1.0f, false});
    mixer.PlayVoice(Constant(0.6f, 10), {1.0f, 1.0f, false});
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f); // 1.3 clamped
}

TEST(AudioMixer, PauseHoldsThePosition) {
    AudioMixer mixer(48000, 1);
    const VoiceId v = mixer.PlayVoice(Ramp(10, 48000), {1.0f, 1.0f, false});
    std::vector<float> out(3);
    mixer.Mix(out.data(), 3);
    mixer.PauseVoice(v, true);
    mixer.Mix(out.data(), 3);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0}));
    mixer.PauseVoice(v, false);
    mixer.SetPaused(true);
    mixer.Mix(out.data(), 3);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0}));
    mixer.SetPaused(false);
    // The first Mix consumed samples 0 to 2. Neither the voice's own pause nor the pause of the
    // whole mixer moved the position, so the next frame is sample 3.
    mixer.Mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.03f);
}

TEST(AudioMixer, VoiceLimitDropsTheOldestOneShotNotALoop) {
    // The third argument allows two voices. The loop is started first on purpose: it is the oldest
    // voice, so dropping by age alone would remove it instead of the first one-shot.
    AudioMixer mixer(48000, 1, 2);
    const VoiceId music = mixer.PlayVoice(Constant(0.1f, 10), {1.0f, 1.0f, true});
    const VoiceId first = mixer.PlayVoice(Constant(0.1f, 10), {});
    const VoiceId second = mixer.PlayVoice(Constant(0.1f, 10), {});
    EXPECT_TRUE(mixer.IsVoicePlaying(music));
    EXPECT_FALSE(mixer.IsVoicePlaying(first));
    EXPECT_TRUE(mixer.IsVoicePlaying(second));
}

// The device thread pulls while the game thread plays and stops voices.
TEST(AudioMixer, CallbackThreadAndGameThreadShareTheMixer) {
    AudioMixer mixer(48000, 2, 16);
    std::atomic<bool> done{false};
    std::atomic<int> buffers{0};
    std::thread device([&] {
        std::vector<float> out(2 * 256);
        while (!done.load()) {
            mixer.Mix(out.data(), 256);
            for (float v : out)
                ASSERT_LE(std::abs(v), 1.0f);
            ++buffers;
        }
    });
    const AudioClipPtr clip = Constant(0.05f, 2000);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 3000; ++i) {
        voices.push_back(mixer.PlayVoice(clip, {0.5f, 1.0f + (i % 3) * 0.25f, i % 5 == 0}));
        if (i % 2) {
            // The middle id may belong to a voice that has already ended or been dropped, so
            // StopVoice has to accept stale ids.
            mixer.StopVoice(voices[voices.size() / 2]);
            mixer.SetVoiceVolume(voices.back(), 0.25f);
        }
    }
    // Waits until the device thread has mixed ten buffers, so the test cannot finish without both
    // threads having used the mixer.
    while (buffers.load() < 10)
        std::this_thread::yield();
    done = true;
    device.join();
    // Looping voices do not end by themselves, so the count reaches zero only after they are
    // stopped.
    for (VoiceId v : voices)
        mixer.StopVoice(v);
    EXPECT_EQ(mixer.activeVoiceCount(), 0u);
}

} // namespace
