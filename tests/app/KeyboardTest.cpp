// The built program under a virtual X server of its own, driven from the keyboard as a user would (xdotool):
// the shortcut keys of the main window, the boss key, the resume question and the keys of a completion list.
// What the player does is read from the state file it keeps for tests (QUOREL_PLAY_STATE) and from the X
// server (which of its windows are shown).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/IniText.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowMap.h"
#include "tests/support/XScreen.h"
#include "tests/support/XvfbDisplay.h"

using testing_support::ProgramRun;

namespace {

using namespace std::chrono_literals;

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        std::filesystem::copy_file(testing_support::MediaFile(testing_support::MediaFixture::Mp4H264AacLong),
                                   clip);
    }
    void Start(std::initializer_list<std::pair<const char*, const char*>> Settings,
               const std::vector<std::string>& Arguments, bool WithMap = false) {
        testing_support::WriteFile(run.File("Ini/Default.ini"), testing_support::DefaultsWith(Settings));
        std::vector<std::string> environment{"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb",
                                             "QUOREL_PLAY_STATE=" + stateFile};
        if (WithMap)
            environment.push_back("QUOREL_WINDOW_MAP=" + map.Path());
        run.Start(Arguments, environment);
    }
    // What the player says it is doing.
    std::map<std::string, std::string> PlayState() const {
        std::map<std::string, std::string> state;
        std::istringstream lines(testing_support::ReadFile(stateFile));
        for (std::string line; std::getline(lines, line);)
            if (const auto at = line.find('='); at != std::string::npos)
                state[line.substr(0, at)] = line.substr(at + 1);
        return state;
    }
    static int Seconds(std::map<std::string, std::string>& State) {
        return State["position"].empty() ? -1 : std::stoi(State["position"]);
    }
    int Position() const {
        auto state = PlayState();
        return Seconds(state);
    }
    bool WaitForState(const std::function<bool(std::map<std::string, std::string>&)>& Condition,
                      std::chrono::milliseconds Timeout = 20s) const {
        return run.WaitFor(
            [&] {
                auto state = PlayState();
                return Condition(state);
            },
            Timeout);
    }
    bool Playing(std::map<std::string, std::string>& State) const {
        return State["playing"] == "1" && State["paused"] == "0";
    }
    void Keys(const std::string& Keys) const {
        const std::string command = "DISPLAY=" + display.Name() + " xdotool key " + Keys;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // The windows of the program the X server shows.
    int ShownWindows() const {
        const std::string command =
            "DISPLAY=" + display.Name() + " xdotool search --onlyvisible --classname QuorelMain";
        std::unique_ptr<FILE, decltype(&::pclose)> out(::popen(command.c_str(), "r"), &::pclose);
        int count = 0;
        for (int c; out && (c = std::fgetc(out.get())) != EOF;)
            count += c == '\n';
        return count;
    }
    std::string Diagnosis() const { return testing_support::ReadFile(stateFile) + run.ErrorOutput(); }

    testing_support::XvfbDisplay display;
    ProgramRun run;
    const std::string clip = run.File("clip.mp4");
    const std::string stateFile = run.File("state.txt");
    testing_support::WindowMap map{run.File("map.txt")};
};

// The default keys reach their commands: Space pauses and resumes, Ctrl+Right jumps on by [Play] QuickOnce
// seconds, Enter enters full screen and leaves it again.
TEST_F(Keyboard, ShortcutKeysPauseJumpAndSwitchFullScreen) {
    Start({{"QuickOnce", "4"}}, {clip});
    ASSERT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) >= 1; })) << Diagnosis();
    Keys("space");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["paused"] == "1"; })) << Diagnosis();
    const int pausedAt = Position();
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(Position(), pausedAt);
    // Paused, the position moves by the jump alone.
    Keys("ctrl+Right");
    EXPECT_TRUE(WaitForState([&](auto& s) { return Seconds(s) == pausedAt + 4; })) << Diagnosis();
    Keys("space");
    EXPECT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) > pausedAt + 4; }))
        << Diagnosis();
    Keys("Return");
    EXPECT_TRUE(WaitForState([&](auto& s) { return s["fullscreen"] == "1"; })) << Diagnosis();
    Keys("Return");
    EXPECT_TRUE(WaitForState([&](auto& s) { return s["fullscreen"] == "0"; })) << Diagnosis();
    EXPECT_TRUE(WaitForState([&](auto& s) { return Playing(s); })) << Diagnosis();
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

// Paused, nothing ticks: the jumps and the go-to dialog show the time they went to and move the knob
// themselves. What the window shows is read from its map: the time text and the knob's place.
TEST_F(Keyboard, PausedTheJumpsAndTheGotoDialogShowTheNewTimeAndMoveTheKnob) {
    Start({{"QuickOnce", "4"}, {"SlowOnce", "4"}}, {clip}, true);
    ASSERT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) >= 2; })) << Diagnosis();
    Keys("space");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["paused"] == "1"; })) << Diagnosis();
    const int pausedAt = Position();
    ASSERT_LE(pausedAt, 4) << "room for a jump of 4 s before the go-to's 9 s";
    struct Shown {
        std::string time;
        int knob = -1;
    };
    const auto shown = [&] {
        const auto time = map.Find("QuorelMain_Form", "Time_L");
        const auto knob = map.Find("QuorelMain_Form", "VideoBar_XI");
        return Shown{time ? time->text : "", knob ? knob->x : -1};
    };
    const auto timeText = [](int Seconds) { return "0:00:0" + std::to_string(Seconds) + " / 0:00:10"; };
    // The map is written every 100 ms: a second is plenty for "at once".
    const auto showsAtOnce = [&](int Seconds, const std::function<bool(int)>& KnobMoved) {
        return run.WaitFor([&] { return shown().time == timeText(Seconds) && KnobMoved(shown().knob); }, 1s);
    };
    ASSERT_TRUE(run.WaitFor([&] { return !shown().time.empty(); }, 5s)) << Diagnosis();
    std::this_thread::sleep_for(300ms);
    const Shown paused = shown();
    ASSERT_GE(paused.knob, 0);

    Keys("ctrl+Right");
    ASSERT_TRUE(WaitForState([&](auto& s) { return Seconds(s) == pausedAt + 4; })) << Diagnosis();
    EXPECT_TRUE(showsAtOnce(pausedAt + 4, [&](int Knob) { return Knob > paused.knob; }))
        << shown().time << " " << shown().knob << " / " << paused.knob;
    const Shown forward = shown();

    Keys("ctrl+Left");
    ASSERT_TRUE(WaitForState([&](auto& s) { return Seconds(s) == pausedAt; })) << Diagnosis();
    EXPECT_TRUE(showsAtOnce(pausedAt, [&](int Knob) { return Knob < forward.knob; }))
        << shown().time << " " << shown().knob << " / " << forward.knob;
    const Shown back = shown();

    // The go-to dialog, its seconds typed in and its OK button clicked.
    Keys("ctrl+g");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"] == "转到..."; })) << Diagnosis();
    std::optional<testing_support::MappedControl> seconds, ok;
    ASSERT_TRUE(run.WaitFor(
        [&] {
            seconds = map.Find("Goto_Form", "Second_E");
            ok = map.Find("Goto_Form", "OK_Btn");
            return seconds && ok;
        },
        5s));
    ASSERT_TRUE(testing_support::XdoTool(display.Name(), {"mousemove", std::to_string(seconds->CentreX()),
                                                          std::to_string(seconds->CentreY()), "click", "1"}));
    Keys("ctrl+a BackSpace 9");
    ASSERT_TRUE(run.WaitFor([&] { return map.Find("Goto_Form", "Second_E")->text == "9"; }, 5s));
    ASSERT_TRUE(testing_support::ClickAt(display.Name(), ok->CentreX(), ok->CentreY()));
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"].empty() && Seconds(s) == 9; })) << Diagnosis();
    EXPECT_TRUE(showsAtOnce(9, [&](int Knob) { return Knob > back.knob && Knob > forward.knob; }))
        << shown().time << " " << shown().knob << " / " << forward.knob;
    EXPECT_EQ(PlayState()["paused"], "1");
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

TEST_F(Keyboard, BossKeyHidesEveryWindowAndTheNextPressShowsThemAgainAndResumes) {
    Start({}, {clip});
    ASSERT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) >= 1; })) << Diagnosis();
    ASSERT_GE(ShownWindows(), 1);
    Keys("ctrl+F12");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["paused"] == "1"; })) << Diagnosis();
    EXPECT_TRUE(run.WaitFor([&] { return ShownWindows() == 0; }, 5s));
    const int hiddenAt = Position();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(Position(), hiddenAt) << "paused while hidden";
    Keys("ctrl+F12");
    EXPECT_TRUE(run.WaitFor([&] { return ShownWindows() >= 1; }, 5s));
    EXPECT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) > hiddenAt; })) << Diagnosis();
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

// Without a window manager nobody gives the keyboard back when a modal window closes: the window that opened
// it takes it again, so that the next key reaches the player. A dialog of the library (the go-to dialog,
// closed by its Cancel button) and a message box (closed by Enter).
TEST_F(Keyboard, AfterADialogOrABoxClosesTheKeysReachTheMainWindowAgain) {
    Start({}, {clip});
    ASSERT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) >= 1; })) << Diagnosis();
    Keys("ctrl+g");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"] == "转到..."; })) << Diagnosis();
    // The dialog is the window on top; its Cancel button lies at (310, 102) of it, 75 x 25.
    const QRect dialog = testing_support::MappedWindows(display.Name()).back();
    const std::string x = std::to_string(dialog.x() + 347), y = std::to_string(dialog.y() + 114);
    ASSERT_TRUE(testing_support::XdoTool(display.Name(), {"mousemove", x, y, "sleep", "0.2", "click", "1"}));
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"].empty(); })) << Diagnosis();
    Keys("space");
    EXPECT_TRUE(WaitForState([&](auto& s) { return s["paused"] == "1"; }, 5s)) << Diagnosis();

    // Stopped, the capture key has nothing to capture and says so in a box.
    Keys("ctrl+s");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["playing"] == "0"; })) << Diagnosis();
    Keys("F6");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"] == "Information"; })) << Diagnosis();
    Keys("Return");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"].empty(); })) << Diagnosis();
    Keys("space");
    EXPECT_TRUE(WaitForState([&](auto& s) { return Playing(s); }, 5s)) << Diagnosis();
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

// An open menu of the main window keeps its keys, though no modal dialog is open: Space, the play and pause
// key, goes to the menu, and the clip plays on; once Escape has closed the menu, Space pauses.
TEST_F(Keyboard, AnOpenMenuOfTheMainWindowKeepsItsKeys) {
    Start({}, {clip});
    ASSERT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) >= 1; })) << Diagnosis();
    const std::vector<QRect> before = testing_support::MappedWindows(display.Name());
    ASSERT_EQ(before.size(), 1u);
    const QPoint video = before.front().topLeft() + QPoint(344, 150);
    ASSERT_TRUE(testing_support::XdoTool(
        display.Name(), {"mousemove", std::to_string(video.x()), std::to_string(video.y()), "click", "3"}));
    auto menuOpen = [&] { return testing_support::MappedWindows(display.Name()).size() > before.size(); };
    ASSERT_TRUE(run.WaitFor(menuOpen, 5s)) << "the menu did not open";
    Keys("space");
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(PlayState()["paused"], "0") << "Space reached the player past the menu";
    EXPECT_TRUE(menuOpen());
    Keys("Escape");
    ASSERT_TRUE(run.WaitFor([&] { return !menuOpen(); }, 5s));
    Keys("space");
    EXPECT_TRUE(WaitForState([&](auto& s) { return s["paused"] == "1"; }, 5s)) << Diagnosis();
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

// Stopped, the normal-play key plays the current file again, as Space does.
TEST_F(Keyboard, NormalPlayKeyPlaysTheStoppedFileAgain) {
    Start({}, {clip});
    ASSERT_TRUE(WaitForState([&](auto& s) { return Playing(s) && Seconds(s) >= 2; })) << Diagnosis();
    Keys("ctrl+s");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["playing"] == "0"; })) << Diagnosis();
    Keys("ctrl+r");
    EXPECT_TRUE(WaitForState([&](auto& s) { return Playing(s); }, 5s)) << Diagnosis();
    EXPECT_LE(Position(), 1) << "from the start";
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

// The last medium reopened with AutoResumePlay 2: the question comes up, and its first item (chosen with the
// keyboard) goes on from the stored position. The boss key works while the question has the keyboard.
TEST_F(Keyboard, ResumeQuestionAtTheReopenGoesOnFromTheStoredPosition) {
    Start({{"LastMediaFile", clip.c_str()},
           {"LastPos", "6"},
           {"AutoResumePlay", "2"},
           {"ReloadLast", "1"},
           {"LastPlayType", "1"}},
          {});
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"] == "自动重新播放"; })) << Diagnosis();
    // The boss key hides the question with the main window, and brings both back.
    const int shown = ShownWindows();
    ASSERT_GE(shown, 2);
    Keys("ctrl+F12");
    EXPECT_TRUE(run.WaitFor([&] { return ShownWindows() == 0; }, 5s));
    Keys("ctrl+F12");
    EXPECT_TRUE(run.WaitFor([&] { return ShownWindows() == shown; }, 5s));
    Keys("space");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"].empty() && Playing(s); })) << Diagnosis();
    EXPECT_GE(Position(), 6) << Diagnosis();
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

// Enter while the open dialog's completion list shows the file typed takes the file, though Enter is the
// full-screen key of the main window.
TEST_F(Keyboard, EnterInTheOpenDialogsCompletionListTakesTheFile) {
    const std::string avi = run.File("clip.avi");
    std::filesystem::copy_file(testing_support::MediaFile(testing_support::MediaFixture::AviMpeg4Mp3), avi);
    Start({}, {});
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["playing"] == "0"; })) << Diagnosis();
    ASSERT_TRUE(run.WaitFor([&] { return ShownWindows() >= 1; }, 10s));
    Keys("ctrl+o");
    ASSERT_TRUE(WaitForState([&](auto& s) { return !s["modal"].empty(); })) << Diagnosis();
    // The dialog is up; its completion list is a window of its own that comes once the name is typed.
    const std::size_t windows = testing_support::MappedWindows(display.Name()).size();
    ASSERT_TRUE(testing_support::XdoTool(display.Name(), {"type", "--delay", "40", avi}));
    ASSERT_TRUE(
        run.WaitFor([&] { return testing_support::MappedWindows(display.Name()).size() > windows; }, 10s))
        << "no completion list";
    Keys("Return");
    EXPECT_TRUE(WaitForState([&](auto& s) { return s["modal"].empty() && Playing(s); })) << Diagnosis();
    EXPECT_EQ(PlayState()["fullscreen"], "0");
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
}

// Several names typed into the open dialog, quoted, are all opened whatever the filter, though one of them is
// listed under it: the first plays and the play list holds them all, in the order typed. A name among them
// that does not exist gets the dialog's message first, and the dialog stays for the names to be mended.
TEST_F(Keyboard, NamesTypedIntoTheOpenDialogAreOpenedWhateverTheFilter) {
    const std::string folder = run.File("clips");
    std::filesystem::create_directory(folder);
    using testing_support::MediaFixture;
    const std::pair<const char*, MediaFixture> clips[] = {{"movie.mp4", MediaFixture::Mp4H264Aac},
                                                          {"clip.webm", MediaFixture::MkvVp8Vorbis},
                                                          {"old.avi", MediaFixture::AviMpeg4Mp3}};
    for (const auto& [name, fixture] : clips)
        std::filesystem::copy_file(testing_support::MediaFile(fixture), folder + "/" + name);
    Start({}, {});
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["playing"] == "0"; })) << Diagnosis();
    ASSERT_TRUE(run.WaitFor([&] { return ShownWindows() >= 1; }, 10s));
    Keys("ctrl+o");
    ASSERT_TRUE(WaitForState([&](auto& s) { return !s["modal"].empty(); })) << Diagnosis();
    // To the clips' folder, where the default filter lists old.avi alone; a moment to read it.
    ASSERT_TRUE(testing_support::XdoTool(display.Name(), {"type", "--delay", "40", folder}));
    Keys("Return");
    std::this_thread::sleep_for(1s);
    const std::string title = PlayState()["modal"];
    // The windows with the dialog's title: the dialog, and its message box.
    const auto titled = [&] {
        const std::vector<std::string> titles = testing_support::WindowTitles(display.Name());
        return std::count(titles.begin(), titles.end(), title);
    };
    ASSERT_EQ(titled(), 1);
    const auto typeNames = [&](const std::string& Names) {
        Keys("ctrl+a");
        ASSERT_TRUE(testing_support::XdoTool(display.Name(), {"type", "--delay", "40", Names}));
        Keys("Return");
    };

    typeNames(R"("movie.mp4" "gone.mp4" "old.avi")");
    EXPECT_TRUE(run.WaitFor([&] { return titled() == 2; }, 10s)) << "no message for gone.mp4";
    EXPECT_EQ(PlayState()["modal"], title) << Diagnosis();
    EXPECT_EQ(PlayState()["playing"], "0");
    Keys("Return");
    ASSERT_TRUE(run.WaitFor([&] { return titled() == 1; }, 10s));

    typeNames(R"("movie.mp4" "clip.webm" "old.avi")");
    ASSERT_TRUE(WaitForState([&](auto& s) { return s["modal"].empty() && Playing(s); })) << Diagnosis();
    EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
    // The stored play list: a line per entry, its file and "===" and its position.
    std::vector<std::string> entries;
    std::istringstream list(testing_support::ReadFile(run.File("Project/PlayFileList")));
    for (std::string line; std::getline(list, line);)
        entries.push_back(line.substr(0, line.find("===")));
    EXPECT_EQ(entries,
              (std::vector<std::string>{folder + "/movie.mp4", folder + "/clip.webm", folder + "/old.avi"}));
}

} // namespace
