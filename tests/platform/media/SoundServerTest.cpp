// The media graph and the audio library against a real sound server (a PulseAudio server of the test's own
// with a null output), as on a desktop: the fake output the other tests use has no clock of its own, and so
// hides what a sound server's timing does to a pipeline.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/Bass.h"
#include "platform/media/Interfaces.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/MediaPanel.h"
#include "tests/support/QtApp.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SoundServer.h"
#include "tests/support/StreamFaults.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowlessGraph.h"

// After the platform types: GLib defines TRUE and FALSE as macros.
#include "platform/gst/Gst.h"

namespace {

using namespace std::chrono_literals;
using dshow::LONGLONG;
using testing_support::MediaFixture;
using testing_support::PositionOf;
using testing_support::WaitUntil;

constexpr LONGLONG Millisecond = 10000; // in 100-ns units

// The desktop's output for this test: the server of its own, not the fake output the tests otherwise use.
class WithASoundServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ready());
        ASSERT_FALSE(gst::AudioOutputIsFake()) << "the output plays into the server";
    }

    testing_support::SoundServer server;
    testing_support::ScopedEnv realOutput{"QUOREL_AUDIO_OUTPUT", nullptr};
};

using SoundServerGraph = WithASoundServer;

// Pauses and plays, where the server's clock goes wrong at each pause (it answers a time years ahead from
// then on, as PulseAudio 16's client library can after an uncork): each time the picture and the sound go on
// from where they stood, through a fresh output, and the fresh output's start is no error that ends the file.
TEST_F(SoundServerGraph, AClockThatLeapsAtAPauseLeavesTheFilePlayingAndSounding) {
    testing_support::EnsureQApplication();
    testing_support::AudioClockLeaps leaps;
    testing_support::WindowlessGraph g;
    ASSERT_EQ(g.Render(MediaFixture::Mp4H264AacLong), com::S_OK);
    ASSERT_EQ(g.control->Run(), com::S_OK);
    ASSERT_TRUE(WaitUntil([&] { return PositionOf(g.seeking.Get()) >= 500 * Millisecond; }, 10s));
    constexpr int Leaps = 4;
    for (int leap = 0; leap < Leaps; ++leap) {
        ASSERT_EQ(g.control->Pause(), com::S_OK);
        testing_support::Pump(300ms);
        leaps.Leap();
        const LONGLONG paused = PositionOf(g.seeking.Get());
        ASSERT_EQ(g.control->Run(), com::S_OK);
        ASSERT_TRUE(WaitUntil([&] { return PositionOf(g.seeking.Get()) >= paused + 700 * Millisecond; }, 5s))
            << "leap " << leap << ": the file plays on from " << paused / Millisecond << " ms";
    }
    EXPECT_TRUE(server.SoundComes()) << "and sounds";
    EXPECT_EQ(leaps.OutputsMade(), 1 + Leaps) << "each output whose clock leapt gave way to a fresh one";
    LONGLONG length = 0;
    ASSERT_EQ(g.seeking->GetDuration(&length), com::S_OK);
    EXPECT_LT(PositionOf(g.seeking.Get()), length) << "an error of an output made the file end";
    g.control->Stop();
}

// Pauses and plays, each play going on at once: on a real server the client library's timing goes wrong now
// and then (the output is then renewed), and a play must never leave the file standing.
TEST_F(SoundServerGraph, EveryPlayAfterAPauseGoesOnAtOnce) {
    testing_support::EnsureQApplication();
    testing_support::WindowlessGraph g;
    ASSERT_EQ(g.Render(MediaFixture::Mp4H264AacLong), com::S_OK);
    for (int cycle = 0; cycle < 8; ++cycle) {
        const LONGLONG before = PositionOf(g.seeking.Get());
        ASSERT_EQ(g.control->Run(), com::S_OK);
        ASSERT_TRUE(WaitUntil([&] { return PositionOf(g.seeking.Get()) >= before + 300 * Millisecond; }, 5s))
            << "cycle " << cycle << " stood at " << before / Millisecond << " ms";
        ASSERT_EQ(g.control->Pause(), com::S_OK);
        testing_support::Pump(200ms);
    }
    g.control->Stop();
}

using SoundServerAudio = WithASoundServer;

// The audio library's streams have the same output: a leap at a pause does not stop the sound.
TEST_F(SoundServerAudio, AClockThatLeapsAtAPauseLeavesTheStreamPlayingAndSounding) {
    using namespace bass;
    testing_support::TempDir dir;
    const std::string path = dir.File("tone.ogg");
    ASSERT_TRUE(testing_support::MakeToneFile(path, testing_support::AudioFormat::Ogg, 8.0));
    testing_support::AudioClockLeaps leaps;
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0U);
    auto seconds = [&] {
        return BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetPosition(stream, BASS_POS_BYTE));
    };
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    ASSERT_TRUE(WaitUntil([&] { return seconds() >= 0.5; }, 10s));
    ASSERT_TRUE(BASS_ChannelPause(stream));
    testing_support::Pump(300ms);
    leaps.Leap();
    const double paused = seconds();
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    EXPECT_TRUE(WaitUntil([&] { return seconds() >= paused + 0.7; }, 5s))
        << "the stream plays on from " << paused;
    EXPECT_TRUE(server.SoundComes()) << "and sounds";
    EXPECT_EQ(leaps.OutputsMade(), 2);
    BASS_StreamFree(stream);
}

} // namespace
