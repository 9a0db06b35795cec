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

#include "tests/support/IniText.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/PauseResumeCycles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowMap.h"
#include "tests/support/XvfbDisplay.h"

namespace {

std::string Clip(const std::string& Folder, const std::string& Name, int Seconds) {
    const std::string path = Folder + "/" + Name;
    const std::string description =
        "videotestsrc num-buffers=" + std::to_string(25 * Seconds) +
        " pattern=ball ! video/x-raw,format=I420,width=320,height=240,framerate=25/1 ! "
        "x264enc speed-preset=ultrafast key-int-max=25 ! h264parse ! mp4mux name=mux ! filesink "
        "location={out} "
        "audiotestsrc num-buffers=" +
        std::to_string(10 * Seconds) +
        " samplesperbuffer=4410 volume=0.3 ! audio/x-raw,rate=44100,channels=2 ! voaacenc ! aacparse ! mux.";
    if (!testing_support::MakeMediaFile(description, path)) {
        std::fprintf(stderr, "could not make %s\n", path.c_str());
        std::exit(1);
    }
    return path;
}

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
    const std::string a = Clip(run.Root(), "a.mp4", 600);
    std::vector<std::string> arguments;
    if (kind == "pair") {
        const std::string b = Clip(run.Root(), "b.mp4", 60);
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
    if (kind == "qt")
        environment.push_back("QUOREL_VIDEO_OUTPUT=qt");
    run.Start(arguments, environment);
    testing_support::PauseResumeCycles cycles(display.Name(), stateFile, map, kind == "pair");
    if (!map.FindSettled("QuorelMain_Form", "Video_P") ||
        !run.WaitFor([&] { return cycles.State()["playing"] == "1"; })) {
        std::fprintf(stderr, "the program did not start playing\n%s", run.ErrorOutput().c_str());
        return 1;
    }
    if (cycles.State()["paused"] == "1")
        std::system(("DISPLAY=" + display.Name() + " xdotool key space").c_str());
    run.WaitFor([&] { return cycles.PositionMs() >= 500; });

    std::vector<long long> times;
    int late = 0, standing = 0;
    const auto results =
        cycles.Run(count, std::chrono::seconds(1), [&](const testing_support::PauseResumeCycle& c) {
            if (c.movedAfterMs >= 0) {
                times.push_back(c.movedAfterMs);
            } else {
                ++(c.failure.find("later") != std::string::npos ? late : standing);
                std::printf("cycle %d (%s): %s\n", c.index, c.way.c_str(), c.failure.c_str());
            }
            if ((c.index + 1) % 100 == 0) {
                std::printf("%d cycles\n", c.index + 1);
                std::fflush(stdout);
            }
        });
    std::printf("\n%zu of %d cycles run; moved on within a second: %zu; later: %d; never: %d\n",
                results.size(), count, times.size(), late, standing);
    std::printf(
        "time from the play to the position moving on (ms): median %lld, 95%% %lld, 99%% %lld, most %lld\n",
        Percentile(times, 0.5), Percentile(times, 0.95), Percentile(times, 0.99), Percentile(times, 1.0));
    std::printf("sound after the last cycle: %s\n", server.SoundComes() ? "yes" : "no");
    run.Close();
    return late + standing == 0 ? 0 : 2;
}
