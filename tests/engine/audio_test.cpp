// The engine's audio: one-shots and music sources against the clock, and what a backend is told.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AudioTest, OneShotsPlayUntilTheirClipEndsAndStopEndsThem) {
    engine::Audio audio;
    audio.registerClip("tap", 0.1f);
    audio.registerClip("loop", 4, true);
    engine::AudioSource src(audio);
    EXPECT_FALSE(src.isPlaying());
    src.playOneShot("tap", 0.6f);
    EXPECT_TRUE(src.isPlaying());
    audio.advance(0.05f);
    EXPECT_TRUE(src.isPlaying());
    audio.advance(0.06f);
    EXPECT_FALSE(src.isPlaying());
    src.playOneShot("tap", 0.6f);
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].clip, "tap");
    EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.6f);

    engine::AudioSource music(audio);
    music.clip = "loop";
    music.loop = true;
    music.play();
    audio.advance(10);
    EXPECT_TRUE(music.isPlaying());
    music.pause();
    EXPECT_FALSE(music.isPlaying()) << "paused is not playing";
    EXPECT_TRUE(music.isPaused());
    music.resume();
    EXPECT_TRUE(music.isPlaying());
}

// A clip played through once: its place moves with the clock, stands still while paused, and it
// ends after its length; a new play starts it from the beginning at the source's volume times the
// scale.
TEST(AudioTest, AClipPlayedOnceKeepsItsPlaceWhilePausedAndEndsAfterItsLength) {
    engine::Audio audio;
    audio.registerClip("song", 1.0f, true);
    engine::AudioSource src(audio);
    src.clip = "song";
    src.volume = 0.5f;
    src.play(0.5f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
    audio.advance(0.25f);
    EXPECT_EQ(src.time(), 0.25f);
    src.pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
    audio.advance(5);
    EXPECT_EQ(src.time(), 0.25f);
    EXPECT_TRUE(src.isPaused());
    src.resume();
    audio.advance(0.5f);
    EXPECT_EQ(src.time(), 0.75f);
    EXPECT_TRUE(src.isPlaying());
    audio.advance(0.25f);
    EXPECT_FALSE(src.isPlaying()) << "ended: it does not loop by itself";
    EXPECT_EQ(src.time(), 0.0f);
    src.pause();
    EXPECT_FALSE(src.isPaused()) << "nothing to pause";
    src.play(1.0f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
    EXPECT_TRUE(audio.played().empty()) << "not a one-shot";
}

// What the backend is told: the volume scaled, no mixer-side loop.
TEST(AudioTest, PlayTellsTheBackendTheScaledVolume) {
    struct Recorder : engine::AudioBackend {
        std::vector<std::string> calls;
        void play(int, const std::string& clip, float volume, bool loop) override {
            calls.push_back(clip + " " + std::to_string(volume).substr(0, 4) +
                            (loop ? " loop" : ""));
        }
        void pause(int) override { calls.push_back("pause"); }
        void resume(int) override { calls.push_back("resume"); }
        void stop(int) override { calls.push_back("stop"); }
        void setVolume(int, float) override {}
    } backend;
    engine::Audio audio;
    audio.registerClip("song", 1.0f, true);
    audio.setBackend(&backend);
    {
        engine::AudioSource src(audio);
        src.clip = "song";
        src.volume = 0.8f;
        src.play(0.5f);
        src.pause();
        src.resume();
    }
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"song 0.40", "pause", "resume", "stop"}));
}

}  // namespace
