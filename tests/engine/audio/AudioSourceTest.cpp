/*
 * Checks audio sources against a backend that records what it is told, and checks the clips they
 * play. The fixture installs the backend, creates one source and steps the runtime in 0.1 s
 * frames, so playing time is measured by asking isPlaying after each frame. The backend's log
 * shows separately which plays, volume changes and stops reached it. The backend, listener and
 * time scale settings are static, so a test that changes them has to have them reset. The last
 * tests cover the synthesized clips and samples that are made on first read.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using Kind = RecordingAudioBackend::Kind;

AudioClipPtr Seconds(const char* name, double seconds) {
    return std::make_shared<const AudioClip>(
        name, 44100, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

class AudioSourceTest : public sdtest::EngineTest {
protected:
    AudioSourceTest() {
        AudioBackend::SetCurrent(backend);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override {
        // These settings belong to no single source, so a pause or volume left behind would carry
        // over into the next test.
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1);
        AudioBackend::SetCurrent(nullptr);
    }
    // Frames of 0.1 s until the source stops; -1 if it plays past `limit`.
    int FramesUntilSilent(int limit = 100) {
        for (int f = 1; f <= limit; ++f) {
            // The step comes before the check, so the frame in which the clip ends is counted: a
            // 0.3 s clip returns 3.
            rt.Step(0.1);
            if (!source->isPlaying()) return f;
        }
        return -1;
    }
    std::shared_ptr<RecordingAudioBackend> backend = std::make_shared<RecordingAudioBackend>();
    AudioSource* source;
};

TEST_F(AudioSourceTest, IsPlayingLastsTheClipInRealTime) {
    struct Case {
        const char* what;
        double length;
        float pitch;
        bool loop;
        float timeScale;
        int frames; // frames of 0.1 s until isPlaying turns false
    };
    // The expected count is length / pitch / 0.1, so 0.5 s at half pitch lasts 1.0 s, or 10
    // frames. The time scale does not enter into it, and the loop outlasts the limit of 30 frames
    // and gives -1.
    const Case cases[] = {
        {"one second", 1.0, 1.0f, false, 1.0f, 10},
        {"double pitch", 1.0, 2.0f, false, 1.0f, 5},
        {"half pitch", 0.5, 0.5f, false, 1.0f, 10},
        {"time scale 0 does not stop audio", 1.0, 1.0f, false, 0.0f, 10},
        {"loop plays on", 0.3, 1.0f, true, 1.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time::SetTimeScale(c.timeScale);
        source->clip = Seconds("tone", c.length);
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(FramesUntilSilent(30), c.frames);
        // The same source serves the next case, and the looping one would still be sounding
        // without this stop.
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
    }
    Time::SetTimeScale(1);
    EXPECT_EQ(backend->activeVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PauseAndListenerPauseFreezeTheClock) {
    source->clip = Seconds("tone", 1.0);
    source->Play();
    // These four frames use 0.4 s of the 1.0 s clip. Neither of the 20-frame waits below may
    // count, which leaves the 6 frames expected at the end.
    Frames(4, 0.1);
    source->Pause();
    Frames(20, 0.1);
    EXPECT_FALSE(source->isPlaying()); // a paused source is not heard
    EXPECT_TRUE(source->isPaused());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(true);
    Frames(20, 0.1);
    // A listener pause holds the clock but leaves isPlaying true, unlike the source's own pause
    // above.
    EXPECT_TRUE(source->isPlaying());
    AudioListener::SetPause(false);
    EXPECT_EQ(FramesUntilSilent(), 6);
}

// The usual "start the loop when it is not playing" after a pause must be heard
// again, and a paused source must stop and restart cleanly.
TEST_F(AudioSourceTest, PausedLoopIsNotPlayingAndStartsAgain) {
    source->clip = Seconds("spray", 0.5);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Seconds("click", 1.0));
    Frames(2, 0.1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying()); // neither the loop nor the one-shot sounds
    source->Pause();                   // a second pause changes nothing
    EXPECT_TRUE(source->isPaused());
    // Play on a paused source clears the pause and starts the clip from 0 instead of resuming at
    // 0.2 s. The backend therefore records a second "spray", while the one-shot "click" is not
    // played again.
    if (!source->isPlaying()) source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(backend->played(), (std::vector<std::string>{"spray", "click", "spray"}));
    source->Pause();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    source->UnPause(); // nothing to resume after a stop
    EXPECT_FALSE(source->isPlaying());
    // The click had 0.8 s left when it was paused, so a count of zero shows that its voice was
    // released too, not just the loop's.
    EXPECT_EQ(backend->activeVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
    source->SetVolume(0.5f);
    source->PlayOneShot(Seconds("coin", 0.2), 0.5f);
    Frames(1, 0.1);
    source->PlayOneShot(Seconds("bell", 0.5));
    // The coin ends 0.1 s from here, but the bell has its full 0.5 s to go. The source counts as
    // playing until the last one-shot ends, hence 5 frames.
    EXPECT_EQ(FramesUntilSilent(), 5);
    const auto entries = backend->entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].clip, "coin");
    // The source volume multiplies the one-shot's own scale: 0.5 * 0.5 = 0.25. The bell is given
    // no scale and keeps the source's 0.5.
    EXPECT_FLOAT_EQ(entries[0].volume, 0.25f);
    EXPECT_EQ(entries[1].clip, "bell");
    EXPECT_FLOAT_EQ(entries[1].volume, 0.5f);
    EXPECT_EQ(backend->activeVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, BackendHearsVolumeLoopMuteAndStop) {
    source->clip = Seconds("music", 2.0);
    source->SetLoop(true);
    source->SetVolume(0.7f);
    source->Play();
    // Mute reaches the backend as a volume of 0 on the running voice, and unmuting sends the
    // stored 0.7 again, so the voice is not restarted.
    source->SetMute(true);
    source->SetMute(false);
    source->Play(); // a second Play restarts the clip
    source->Stop();
    AudioListener::SetVolume(0.3f);
    std::vector<std::string> log;
    for (const auto& e : backend->entries()) {
        switch (e.kind) {
        case Kind::Play:
            // std::to_string writes six decimals, such as 0.700000. Keeping four characters leaves
            // 0.70, so the log can be compared as plain text.
            log.push_back("play " + e.clip + " " + std::to_string(e.volume).substr(0, 4) +
                          (e.loop ? " loop" : ""));
            break;
        case Kind::Volume:
            log.push_back("volume " + std::to_string(e.volume).substr(0, 4));
            break;
        case Kind::Stop:
            log.push_back("stop");
            break;
        case Kind::MasterVolume:
            log.push_back("master " + std::to_string(e.volume).substr(0, 4));
            break;
        default:
            log.push_back("other");
        }
    }
    // The "stop" between the two plays comes from the second Play, which ends the old voice before
    // starting the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"play music 0.70 loop", "volume 0.00", "volume 0.70", "stop",
                                             "play music 0.70 loop", "stop", "master 0.30"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisableStops) {
    GameObject* go = nullptr;
    AudioSource* s = nullptr;
    {
        // The source is already playing when the scope closes, without a frame in between, so the
        // clip has to be assigned inside the scope.
        Runtime::BuildScope scope(rt);
        go = GameObject::Create("Jingle");
        s = go->AddComponent<AudioSource>();
        s->clip = Seconds("cheer", 1.0);
    }
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play(); // refused and reported: the source is inactive
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "disabled source"));
    // One entry shows that the refused Play never reached the backend.
    EXPECT_EQ(backend->played(), (std::vector<std::string>{"cheer"}));
}

TEST_F(AudioSourceTest, WithoutBackendSourcesStillKeepTime) {
    // With no backend to report the end of a voice, the source has to end the clip by its own
    // clock: 0.3 s is 3 frames.
    AudioBackend::SetCurrent(nullptr);
    source->clip = Seconds("tone", 0.3);
    source->Play();
    EXPECT_EQ(FramesUntilSilent(), 3);
}

TEST(ClipSynth, ClipsAreDeterministicAudibleAndInRange) {
    for (const std::string& name : ClipSynth::names()) {
        SCOPED_TRACE(name);
        const AudioClipPtr a = ClipSynth::Make(name), b = ClipSynth::Make(name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->data(), b->data());
        EXPECT_GT(a->length(), 0.01f);
        EXPECT_LT(a->length(), 10.0f);
        // The peak is the largest absolute sample. The lower bound rejects a clip that is
        // practically silent, and the upper one rejects samples outside -1 to 1.
        float peak = 0;
        for (float v : a->data())
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        // Starts and ends quietly: no click at the edges (or at the loop point).
        EXPECT_LT(std::abs(a->data().front()), 0.01f);
        EXPECT_LT(std::abs(a->data().back()), 0.01f);
    }
    // An unknown name gives null, not a substitute clip.
    EXPECT_EQ(ClipSynth::Make("trumpet"), nullptr);
}

TEST(AudioClip, DeferredSamplesAreMadeOnceOnFirstReadToTheStatedLength) {
    int made = 0;
    // The stated count of 4 wins over the 6 samples the function returns: the length is 4 / 100 =
    // 0.04 s, and the last two samples are cut off.
    const AudioClip longer("a", 100, 4, [&made] {
        ++made;
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    });
    const AudioClip shorter("b", 100, 3, [] { return std::vector<float>{0.5f}; });
    EXPECT_EQ(longer.samples(), 4);
    EXPECT_FLOAT_EQ(longer.length(), 0.04f);
    EXPECT_EQ(made, 0); // the length needs no samples
    EXPECT_EQ(longer.data(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(longer.data().size(), 4u);
    // data() has been read twice by now, so a count of 1 shows that the second read reused the
    // stored samples.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shorter.data(), (std::vector<float>{0.5f, 0.0f, 0.0f})); // padded with silence
}

// Levels ask for their sounds every time they open: each clip is made once and shared.
TEST(ClipSynth, EachClipIsMadeOnceAndShared) {
    // Pairs each name with its own function, so both ways of asking for a clip can be shown to
    // return the same object.
    const std::pair<const char*, AudioClipPtr (*)()> named[] = {
        {"bell", ClipSynth::Bell},       {"click", ClipSynth::Click}, {"whoosh", ClipSynth::Whoosh},
        {"coin", ClipSynth::Coin},       {"cheer", ClipSynth::Cheer}, {"buzzer", ClipSynth::Buzzer},
        {"music", ClipSynth::MusicLoop},
    };
    for (const auto& [name, make] : named) {
        SCOPED_TRACE(name);
        const AudioClipPtr first = make();
        // Addresses are compared, not samples. Holding first keeps that clip alive, so a newly
        // made clip could not turn up at the same address.
        EXPECT_EQ(make().get(), first.get());
        EXPECT_EQ(ClipSynth::Make(name).get(), first.get());
        EXPECT_EQ(first->name(), name);
    }
}

} // namespace
