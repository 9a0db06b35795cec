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
#include "tests/support/IniText.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/PauseResumeCycles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowMap.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PauseResumeCycle;

constexpr int Cycles = 100;

// A clip of Seconds of picture and tone, long enough for the cycles' plays (about 0.3 s each).
std::string LongClip(const std::string& Folder, const std::string& Name, int Seconds) {
    const std::string path = Folder + "/" + Name;
    const std::string description =
        "videotestsrc num-buffers=" + std::to_string(25 * Seconds) +
        " pattern=ball ! video/x-raw,format=I420,width=320,height=240,framerate=25/1 ! "
        "x264enc speed-preset=ultrafast key-int-max=25 ! h264parse ! mp4mux name=mux ! filesink "
        "location={out} "
        "audiotestsrc num-buffers=" +
        std::to_string(10 * Seconds) +
        " samplesperbuffer=4410 volume=0.3 ! audio/x-raw,rate=44100,channels=2 ! voaacenc ! aacparse ! mux.";
    EXPECT_TRUE(testing_support::MakeMediaFile(description, path)) << path;
    return path;
}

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
    const std::string a = LongClip(run.Root(), "a.mp4", 90);
    std::vector<std::string> arguments;
    if (c.pair) {
        // The stored pair is opened at the start; its second file ends about a third of the way through.
        const std::string b = LongClip(run.Root(), "b.mp4", 12);
        testing_support::WriteFile(run.File("Ini/Default.ini"),
                                   testing_support::DefaultsWith({{"LastPlayType", "3"}}));
        run.SetSetting("pipMediaFileA", a);
        run.SetSetting("pipMediaFileB", b);
    } else {
        arguments.push_back(a);
    }
    std::vector<std::string> environment = {
        "DISPLAY=" + display.Name(),       "QT_QPA_PLATFORM=xcb",  "QUOREL_PLAY_STATE=" + stateFile,
        "QUOREL_WINDOW_MAP=" + map.Path(), "QUOREL_AUDIO_OUTPUT=", server.Environment()};
    if (c.paintedThroughQt)
        environment.push_back("QUOREL_VIDEO_OUTPUT=qt");
    run.Start(arguments, environment);

    testing_support::PauseResumeCycles cycles(display.Name(), stateFile, map, c.pair);
    ASSERT_TRUE(map.FindSettled("QuorelMain_Form", "Video_P")) << run.ErrorOutput();
    ASSERT_TRUE(run.WaitFor([&] { return cycles.State()["playing"] == "1"; })) << run.ErrorOutput();
    if (cycles.State()["paused"] == "1")
        std::system(("DISPLAY=" + display.Name() + " xdotool key space").c_str());
    ASSERT_TRUE(run.WaitFor([&] { return cycles.PositionMs() >= 500; }))
        << testing_support::ReadFile(stateFile) << run.ErrorOutput();
    EXPECT_GE(server.Streams(), 1) << "the program plays into the sound server";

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
