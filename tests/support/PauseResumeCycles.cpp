#include "tests/support/PauseResumeCycles.h"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/IniText.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Every way a user pauses and plays, in turn.
const char* const Ways[] = {"click", "space", "button", "bosskey"};

bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Limit) {
    const auto deadline = Clock::now() + Limit;
    while (!Condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

} // namespace

std::string PictureAndToneClip(const std::string& Folder, const std::string& Name, int Seconds) {
    const std::string path = Folder + "/" + Name;
    const std::string description =
        "videotestsrc num-buffers=" + std::to_string(25 * Seconds) +
        " pattern=ball ! video/x-raw,format=I420,width=320,height=240,framerate=25/1 ! "
        "x264enc speed-preset=ultrafast key-int-max=25 ! h264parse ! mp4mux name=mux ! filesink "
        "location={out} "
        "audiotestsrc num-buffers=" +
        std::to_string(10 * Seconds) +
        " samplesperbuffer=4410 volume=0.3 ! audio/x-raw,rate=44100,channels=2 ! voaacenc ! aacparse ! mux.";
    EXPECT_TRUE(MakeMediaFile(description, path)) << path;
    return path;
}

PauseResumeCycles::PauseResumeCycles(std::string Display, std::string StateFile, const WindowMap& Map,
                                     bool Pair)
    : display_(std::move(Display)), stateFile_(std::move(StateFile)), map_(Map), pair_(Pair) {}

std::map<std::string, std::string> PauseResumeCycles::State() const {
    std::map<std::string, std::string> state;
    std::istringstream lines(ReadFile(stateFile_));
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find('='); at != std::string::npos)
            state[line.substr(0, at)] = line.substr(at + 1);
    return state;
}

long long PauseResumeCycles::PositionMs() const {
    const std::string position = State()["position_ms"];
    return position.empty() ? -1 : std::stoll(position);
}

bool PauseResumeCycles::Paused() const {
    auto state = State();
    return state["playing"] == "1" && state["paused"] == "1";
}

bool PauseResumeCycles::Keys(const std::string& Keys) const {
    const std::string command = "DISPLAY=" + display_ + " xdotool key " + Keys;
    return std::system(command.c_str()) == 0;
}

bool PauseResumeCycles::Click(const std::string& Control) const {
    const std::optional<MappedControl> control = map_.Find("QuorelMain_Form", Control);
    if (!control)
        return false;
    // The picture of a pair is clicked away from the small picture in its bottom-right corner.
    if (Control == "Video_P")
        return ClickAt(display_, control->x + control->width / 4, control->y + control->height / 4);
    return ClickAt(display_, control->CentreX(), control->CentreY());
}

bool PauseResumeCycles::Give(const std::string& Way) const {
    if (Way == "click")
        return Click("Video_P");
    if (Way == "space")
        return Keys("space");
    if (Way == "button")
        return Click("PlayPause_XI");
    return Keys("ctrl+F12");
}

bool PauseResumeCycles::Start(ProgramRun& Run, const SoundServer& Server, const CyclePlay& Play,
                              std::string& Error) {
    server_ = &Server;
    std::vector<std::string> arguments;
    if (!Play.b.empty()) {
        WriteFile(Run.File("Ini/Default.ini"), DefaultsWith({{"LastPlayType", "3"}}));
        Run.SetSetting("pipMediaFileA", Play.a);
        Run.SetSetting("pipMediaFileB", Play.b);
    } else {
        arguments.push_back(Play.a);
    }
    // The real output of the desktop, not the fake one the tests otherwise give the programs they start.
    std::vector<std::string> environment = {"DISPLAY=" + display_,
                                            "QT_QPA_PLATFORM=xcb",
                                            "QUOREL_PLAY_STATE=" + stateFile_,
                                            "QUOREL_WINDOW_MAP=" + map_.Path(),
                                            "QUOREL_AUDIO_OUTPUT=",
                                            Server.Environment()};
    if (Play.paintedThroughQt)
        environment.push_back("QUOREL_VIDEO_OUTPUT=qt");
    Run.Start(arguments, environment);
    if (!map_.FindSettled("QuorelMain_Form", "Video_P") ||
        !Run.WaitFor([&] { return State()["playing"] == "1"; })) {
        Error = "the program did not open its media\n" + Run.ErrorOutput();
        return false;
    }
    if (State()["paused"] == "1")
        Keys("space");
    if (!Run.WaitFor([&] { return PositionMs() >= 500; })) {
        Error = "the program did not play\n" + ReadFile(stateFile_) + Run.ErrorOutput();
        return false;
    }
    return true;
}

std::vector<PauseResumeCycle>
PauseResumeCycles::Run(int Count, std::chrono::milliseconds MoveLimit,
                       const std::function<void(const PauseResumeCycle&)>& OnCycle) {
    std::vector<PauseResumeCycle> cycles;
    for (int i = 0; i < Count; ++i) {
        PauseResumeCycle cycle;
        cycle.index = i;
        cycle.way = Ways[i % std::size(Ways)];
        // The window the last play showed again (the boss key's) is mapped before it is clicked.
        WaitUntil([&] { return map_.Find("QuorelMain_Form", "Video_P").has_value() && !Paused(); }, 5s);
        if (!Give(cycle.way) || !WaitUntil([&] { return Paused(); }, 5s)) {
            cycle.failure = std::string("did not pause; the window ") +
                            (map_.Find("QuorelMain_Form", "Video_P") ? "shown" : "not shown") + ", " +
                            ReadFile(stateFile_);
        } else {
            // The pin button between some of them: a stay-on-top change makes the window anew.
            if (i % 7 == 6) {
                Click("Ontop_xi");
                cycle.way += "+pin";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + (i * 373) % 2000));
            cycle.pausedAtMs = PositionMs();
            const auto played = Clock::now();
            if (!Give(cycle.way.substr(0, cycle.way.find('+')))) {
                cycle.failure = "the play was not given";
            } else {
                auto moved = [&] { return !Paused() && PositionMs() > cycle.pausedAtMs; };
                if (WaitUntil(moved, MoveLimit)) {
                    cycle.movedAfterMs =
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - played).count();
                    if (server_ != nullptr && soundEvery_ > 0 && (i + 1) % soundEvery_ == 0 &&
                        !server_->SoundComes(std::chrono::seconds(3)))
                        cycle.failure = "no sound after the play";
                } else {
                    const bool later = WaitUntil(moved, 5s);
                    cycle.failure = std::string("the position stood at ") + std::to_string(cycle.pausedAtMs) +
                                    " ms" +
                                    (later ? " (it moved later)" : " for good; " + ReadFile(stateFile_));
                }
            }
        }
        cycles.push_back(cycle);
        if (OnCycle)
            OnCycle(cycle);
        if (!cycle.failure.empty() && cycle.movedAfterMs < 0 &&
            cycle.failure.find("later") == std::string::npos)
            break; // the program stands: the cycles after this one tell nothing more
        std::this_thread::sleep_for(250ms);
    }
    return cycles;
}

} // namespace testing_support
