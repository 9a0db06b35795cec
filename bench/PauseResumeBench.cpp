// A long run of what the end-to-end pause test does a hundred times: the built program on a private X server,
// playing a 10-minute clip into a PulseAudio server of its own (a null output), paused and played a thousand
// times every way a user does it (a click on the picture, Space, the play button, the boss key twice, the pin
// button now and then). For each play: how long until the position moved on. Prints the plays that took more
// than a second or never moved, and the spread of the times.
// Run: build/bench/pause_resume_bench [cycles [qt|pair]]   (qt: the picture painted through Qt; pair: two
// files)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/PauseResumeCycles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SoundServer.h"
#include "tests/support/WindowMap.h"
#include "tests/support/XvfbDisplay.h"

namespace {

long long Percentile(std::vector<long long> Values, double Share) {
    if (Values.empty())
        return -1;
    std::sort(Values.begin(), Values.end());
    const auto at = static_cast<std::size_t>(Share * static_cast<double>(Values.size() - 1));
    return Values[at];
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const std::string kind = argc > 2 ? argv[2] : "";
    testing_support::SoundServer server;
    testing_support::XvfbDisplay display(1600, 1000);
    if (!server.Ready() || display.Name().empty()) {
        std::fprintf(stderr, "the sound server or Xvfb did not start\n");
        return 1;
    }
    testing_support::ProgramRun run;
    testing_support::WindowMap map(run.File("windows.map"));
    const std::string stateFile = run.File("state.txt");
    std::printf("making a 10-minute clip...\n");
    std::fflush(stdout);
    testing_support::CyclePlay play;
    play.a = testing_support::PictureAndToneClip(run.Root(), "a.mp4", 600);
    if (kind == "pair")
        play.b = testing_support::PictureAndToneClip(run.Root(), "b.mp4", 60);
    play.paintedThroughQt = kind == "qt";
    testing_support::PauseResumeCycles cycles(display.Name(), stateFile, map, kind == "pair");
    std::string error;
    if (!cycles.Start(run, server, play, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    cycles.HearSoundEvery(50);
    std::vector<long long> times;
    int late = 0, standing = 0, silent = 0;
    const auto results =
        cycles.Run(count, std::chrono::seconds(1), [&](const testing_support::PauseResumeCycle& c) {
            if (c.movedAfterMs >= 0)
                times.push_back(c.movedAfterMs);
            if (!c.failure.empty() && c.movedAfterMs >= 0) {
                ++silent;
                std::printf("cycle %d (%s): %s\n", c.index, c.way.c_str(), c.failure.c_str());
            } else if (c.movedAfterMs < 0) {
                ++(c.failure.find("later") != std::string::npos ? late : standing);
                std::printf("cycle %d (%s): %s\n", c.index, c.way.c_str(), c.failure.c_str());
            }
            if ((c.index + 1) % 100 == 0) {
                std::printf("%d cycles\n", c.index + 1);
                std::fflush(stdout);
            }
        });
    std::printf("\n%zu of %d cycles run; moved on within a second: %zu; later: %d; never: %d; no sound: %d\n",
                results.size(), count, times.size(), late, standing, silent);
    std::printf(
        "time from the play to the position moving on (ms): median %lld, 95%% %lld, 99%% %lld, most %lld\n",
        Percentile(times, 0.5), Percentile(times, 0.95), Percentile(times, 0.99), Percentile(times, 1.0));
    std::printf("sound after the last cycle: %s\n", server.SoundComes() ? "yes" : "no");
    run.Close();
    return late + standing + silent == 0 ? 0 : 2;
}
