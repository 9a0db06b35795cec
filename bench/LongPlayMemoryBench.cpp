// The memory of the built program through a long play: a film of 640 x 360 H.264 with AAC sound (a 10 s clip
// looped into one file of the length asked for) opened from the command line on a private X server, with the
// fake audio output. Its resident memory is read every 5 s; each row gives it after the first minute and at
// the end, and its slope over the rest of the play (least squares, kB a minute), which a steady play keeps
// near 0. Rows: the MP4 film through each way of showing pictures (its own window through shared memory,
// painted through Qt), and the same streams in Matroska, whose demuxer keeps no table of its own to fill.
// Run: build/bench/long_play_memory_bench [minutes (10) [text of the rows' names to run]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchTiming.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using bench::Clock;
using bench::Since;

constexpr double SampleSeconds = 5;
constexpr double SettleMinutes = 1;

// The resident memory of a running process in kB, -1 when it cannot be read.
double ResidentKb(pid_t Pid) {
    std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    return -1;
}

struct Sample {
    double minutes;
    double kb;
};

// The least-squares slope of the samples, in kB a minute.
double Slope(const std::vector<Sample>& Samples) {
    if (Samples.size() < 2)
        return 0;
    double mx = 0, my = 0;
    for (const Sample& s : Samples) {
        mx += s.minutes;
        my += s.kb;
    }
    mx /= static_cast<double>(Samples.size());
    my /= static_cast<double>(Samples.size());
    double sxy = 0, sxx = 0;
    for (const Sample& s : Samples) {
        sxy += (s.minutes - mx) * (s.kb - my);
        sxx += (s.minutes - mx) * (s.minutes - mx);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

struct Result {
    double afterFirstMinute = -1, atEnd = -1, slope = 0;
};

Result Play(const std::string& File, double Minutes, const std::string& Display, const char* Environment) {
    testing_support::ProgramRun run;
    std::vector<std::string> environment{"DISPLAY=" + Display, "QT_QPA_PLATFORM=xcb", "QUOREL_AUDIO_OUTPUT=fake"};
    if (*Environment != '\0')
        environment.emplace_back(Environment);
    run.Start({File}, environment);
    const auto start = Clock::now();
    std::vector<Sample> settled;
    Result result;
    while (Since(start) < Minutes * 60 && run.Running()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(SampleSeconds));
        const double minutes = Since(start) / 60, kb = ResidentKb(run.Pid());
        if (kb < 0)
            break;
        if (minutes >= SettleMinutes) {
            if (settled.empty())
                result.afterFirstMinute = kb;
            settled.push_back({minutes, kb});
        }
        result.atEnd = kb;
    }
    result.slope = Slope(settled);
    run.Close();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 10.0;
    const std::string only = argc > 2 ? argv[2] : "";
    testing_support::TempDir dir;
    testing_support::XvfbDisplay display(1600, 1000);
    if (display.Name().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    std::printf("making a %.0f-minute film (640 x 360 H.264 at 25 fps, AAC at 44.1 kHz) in MP4 and Matroska...\n",
                minutes);
    std::fflush(stdout);
    const std::string clip = dir.File("clip.mp4"), mp4 = dir.File("film.mp4"), mkv = dir.File("film.mkv");
    const std::string loops = std::to_string(static_cast<int>(minutes * 6) + 1);
    const std::string makeClip =
        "ffmpeg -nostdin -v error -y -f lavfi -i 'testsrc2=size=640x360:rate=25' -f lavfi -i "
        "'sine=frequency=440:sample_rate=44100' -t 10 -c:v libx264 -preset veryfast -g 50 -pix_fmt yuv420p "
        "-c:a aac -ac 2 '" +
        clip + "'";
    const std::string makeMp4 = "ffmpeg -nostdin -v error -y -stream_loop " + loops + " -i '" + clip +
                                "' -c copy '" + mp4 + "'";
    const std::string makeMkv = "ffmpeg -nostdin -v error -y -i '" + mp4 + "' -c copy '" + mkv + "'";
    if (std::system(makeClip.c_str()) != 0 || std::system(makeMp4.c_str()) != 0 ||
        std::system(makeMkv.c_str()) != 0) {
        std::fprintf(stderr, "cannot make the film\n");
        return 1;
    }
    struct Row {
        const char* name;
        std::string file;
        const char* environment;
    };
    const Row rows[] = {
        {"MP4, own window (shared memory)", mp4, ""},
        {"MP4, painted through Qt", mp4, "QUOREL_VIDEO_OUTPUT=qt"},
        {"Matroska, own window (shared memory)", mkv, ""},
    };
    std::printf("\nresident memory in MiB after the first minute and after %.0f minutes; its slope from the first "
                "minute on, in kB a minute\n",
                minutes);
    std::printf("%-38s %9s %9s %9s\n", "", "1 min", "end", "kB/min");
    for (const Row& row : rows) {
        if (std::string(row.name).find(only) == std::string::npos)
            continue;
        const Result r = Play(row.file, minutes, display.Name(), row.environment);
        std::printf("%-38s %9.1f %9.1f %9.1f\n", row.name, r.afterFirstMinute / 1024, r.atEnd / 1024, r.slope);
        std::fflush(stdout);
    }
    return 0;
}
