// The built program on a virtual X server, playing into a PulseAudio sound server of the test's own (as on a
// desktop: the fake output the other tests use has no clock of its own and hides what a sound server's timing
// does), paused and played a hundred times every way a user does it. Each play must move the position on
// within a second, and the sound must go on.

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/support/PauseResumeCycles.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PauseResumeCycle;

constexpr int Cycles = 100;

struct WayCase {
    const char* name;
    bool paintedThroughQt; // the picture painted through Qt instead of put through shared memory
    bool pair;             // two files at once, the second ending while the cycles go on
};

class PauseAndPlay : public ::testing::TestWithParam<WayCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ready()) << "the sound server did not start";
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    }

    testing_support::SoundServer server;
    testing_support::XvfbDisplay display{1600, 1000};
    testing_support::ProgramRun run;
    testing_support::WindowMap map{run.File("windows.map")};
    const std::string stateFile = run.File("state.txt");
};

// The sound server's client library now and then gives a time years ahead when a stream is uncorked (a play
// after a pause); before the mend the player then stood for good on the paused frame, its position read 0.
TEST_P(PauseAndPlay, EveryPlayMovesOnWithinASecondAndTheSoundGoesOn) {
    const WayCase& c = GetParam();
    testing_support::CyclePlay play;
    play.a = testing_support::PictureAndToneClip(run.Root(), "a.mp4", 90);
    // The second file of the pair ends about a third of the way through the cycles.
    if (c.pair)
        play.b = testing_support::PictureAndToneClip(run.Root(), "b.mp4", 12);
    play.paintedThroughQt = c.paintedThroughQt;
    testing_support::PauseResumeCycles cycles(display.Name(), stateFile, map, c.pair);
    std::string error;
    ASSERT_TRUE(cycles.Start(run, server, play, error)) << error;
    EXPECT_GE(server.Streams(), 1) << "the program plays into the sound server";

    cycles.HearSoundEvery(25);
    std::ostringstream failures;
    int moved = 0;
    const auto results = cycles.Run(Cycles, 1s, [&](const PauseResumeCycle& cycle) {
        if (!cycle.failure.empty())
            failures << "cycle " << cycle.index << " (" << cycle.way << "): " << cycle.failure << "\n";
        else
            ++moved;
    });
    EXPECT_EQ(moved, Cycles) << failures.str() << testing_support::ReadFile(stateFile) << run.ErrorOutput();
    EXPECT_TRUE(server.SoundComes()) << "the sound goes on";
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseAndPlay,
                         ::testing::Values(WayCase{"SharedMemory", false, false},
                                           WayCase{"PaintedThroughQt", true, false},
                                           WayCase{"Pair", false, true}),
                         testing_support::CaseName());

} // namespace
