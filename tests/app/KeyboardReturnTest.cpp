// Where the keyboard goes when a window of the program goes away, and where a box goes, end to end: the built
// program under a virtual X server, without and with a window manager, driven by real clicks and keys
// (xdotool). A key that reaches the program shows in what the player does (QUOREL_PLAY_STATE); a box shows as
// the modal window there, and its owner as the window it is transient for on the X server.

#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/app/PlayerWindowFixture.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/WindowManagerActions.h"

namespace {

using namespace app_testing;
using namespace std::chrono_literals;

class KeyboardReturn : public PlayerWindow, public ::testing::WithParamInterface<bool> {
protected:
    KeyboardReturn() : PlayerWindow(GetParam()) {}
    void SetUp() override {
        PlayerWindow::SetUp();
        std::filesystem::copy_file(testing_support::MediaFile(testing_support::MediaFixture::Mp4H264AacLong),
                                   clip);
    }
    // The clip, with the changes (PlayMode 3 plays it over and over, so that Space always has something to
    // pause or play).
    void StartPlaying(Settings Changes) {
        PlayerWindow::Start({clip}, Changes, {"XDG_CONFIG_HOME=" + run.File("config")});
        ASSERT_TRUE(WaitForState([](PlayState& S) { return Playing(S) && Seconds(S) >= 1; })) << Diagnosis();
    }
    // Keys away from every window: where the keyboard is nobody's (on the root window), the X server gives a
    // key to the window under the pointer.
    void KeysAway(const std::vector<std::string>& Names) {
        PointAt(1, 1);
        Keys(Names);
    }
    // Space reaches the player: the pause flips.
    void ExpectSpaceReachesThePlayer(const std::string& After) {
        const std::string paused = State()["paused"];
        KeysAway({"space"});
        EXPECT_TRUE(WaitForState([&](PlayState& S) { return S["paused"] != paused; }, 5s))
            << "Space after " << After << " reached nothing\n"
            << Diagnosis();
    }
    void WaitForModal(const std::string& Caption) {
        ASSERT_TRUE(WaitForState([&](PlayState& S) { return S["modal"] == Caption; })) << Diagnosis();
    }
    // The X window the shown box is transient for, when it is the window of Owner (no window manager: the
    // windows are the root's own children, placed where the map has them).
    void ExpectBoxBelongsTo(const std::string& Owner) {
        if (GetParam())
            return;
        const Control owner = Settled(Owner, Owner);
        unsigned long ownerWindow = 0, boxOwner = 0;
        for (const testing_support::ShownWindow& w : testing_support::ShownWindows(display.Name())) {
            if (w.x == owner.x && w.y == owner.y && w.width == owner.width && w.height == owner.height)
                ownerWindow = w.window;
            if (w.transientFor != 0)
                boxOwner = w.transientFor;
        }
        ASSERT_NE(ownerWindow, 0u) << Owner;
        EXPECT_EQ(boxOwner, ownerWindow) << "the box belongs to " << Owner;
        ExpectBoxTakesTheKeyboard();
    }
    // The shown box gets the keyboard (a moment after it is shown, longer on a busy machine), so that the keys
    // given next go to it (no window manager; under one, the keys tell).
    void ExpectBoxTakesTheKeyboard() {
        if (GetParam())
            return;
        EXPECT_TRUE(run.WaitFor(
            [&] {
                const unsigned long keyboard = testing_support::KeyboardWindow(display.Name());
                for (const testing_support::ShownWindow& w : testing_support::ShownWindows(display.Name()))
                    if (w.transientFor != 0 && w.window == keyboard)
                        return true;
                return false;
            },
            5s))
            << "the box has not got the keyboard";
    }
    // The box the capture list's Button raised at last ("Information") is the capture list's, Enter answers
    // it, and the keys reach the player after it.
    void AnswerTheCaptureListsBox(const std::string& Button) {
        WaitForModal("Information");
        ExpectBoxBelongsTo("Capture_Form");
        KeysAway({"Return"});
        ASSERT_TRUE(WaitForState([](PlayState& S) { return S["modal"].empty(); }, 5s))
            << "Enter did not answer the box of " << Button << "\n"
            << Diagnosis();
        ExpectSpaceReachesThePlayer("the box of " + Button);
    }

    const std::string clip = run.File("clip.mp4");
};

// The play list and the capture list closed by their own close buttons: the main window takes the keyboard
// again, and Space pauses or plays.
TEST_P(KeyboardReturn, ClosingACompanionWindowByItsCloseButtonGivesTheKeyboardBack) {
    StartPlaying({{"PlayMode", "3"}});
    for (const auto& [label, window] : {std::pair<const char*, const char*>{"PL_L", "List_Form"},
                                        std::pair<const char*, const char*>{"CL_L", "Capture_Form"}}) {
        SCOPED_TRACE(window);
        Click(Settled("QuorelMain_Form", label));
        const Control close = Settled(window, "Close_xi");
        Click(close);
        ASSERT_TRUE(run.WaitFor([&] { return !Find(window, window); })) << "still shown";
        ExpectSpaceReachesThePlayer(std::string("closing ") + window);
    }
}

// Boxes raised in the capture list over its dialogs belong to it and take the keyboard: "Save all", then
// "保存" in the save-option dialog; a thumbnail's "Save", then Enter in the save dialog. Enter answers each
// box, and then the keys reach the player again.
TEST_P(KeyboardReturn, ABoxAfterADialogOfTheCaptureListTakesTheKeyboard) {
    StartPlaying({{"PlayMode", "3"}, {"AskSaveOption", "1"}});
    Click(Settled("QuorelMain_Form", "CL_L"));
    Click(Settled("Capture_Form", "Capture_xi"));
    ASSERT_TRUE(run.WaitFor([&] { return map.All("Capture_Form", "Image").size() == 1; }))
        << run.ErrorOutput();

    Click(Settled("Capture_Form", "SaveAll_XI"));
    WaitForModal("保存图片");
    Click(Settled("SaveOption_Form", "Save_Btn"));
    AnswerTheCaptureListsBox("Save all");

    Click(map.All("Capture_Form", "Image").front());
    Click(Settled("Capture_Form", "Save_XI"));
    ASSERT_TRUE(WaitForState([](PlayState& S) { return !S["modal"].empty(); })) << Diagnosis();
    // The save dialog offers the capture's own name: Enter saves it.
    std::this_thread::sleep_for(500ms);
    KeysAway({"Return"});
    AnswerTheCaptureListsBox("Save");
}

// A box raised over the options dialog, which is modal itself (the File link page cannot write the
// desktop's links: their folder's place is taken by a file), belongs to the dialog and has the keyboard;
// Enter answers it, and the dialog has the keyboard back: Space on the box ticked, twice, unticks it and
// ticks it again, which fails again.
TEST_P(KeyboardReturn, ABoxOverTheOptionsDialogBelongsToItAndGivesItTheKeyboardBack) {
    std::filesystem::create_directories(run.File("config"));
    testing_support::WriteFile(run.File("config/TarvexDvd"), "not a folder");
    StartPlaying({{"PlayMode", "3"}});
    Click(Settled("QuorelMain_Form", "Option_XI"));
    WaitForModal("选项");
    Click(Settled("Option_Form", "FileType_SB"));
    Click(Settled("Option_Form", "Extension.asf"));
    WaitForModal("TarvexDvd 1.2");
    ExpectBoxBelongsTo("Option_Form");
    KeysAway({"Return"});
    ASSERT_TRUE(WaitForState([](PlayState& S) { return S["modal"] == "选项"; }, 5s))
        << "Enter did not answer the box\n"
        << Diagnosis();
    KeysAway({"space"});
    std::this_thread::sleep_for(500ms);
    KeysAway({"space"});
    EXPECT_TRUE(WaitForState([](PlayState& S) { return S["modal"] == "TarvexDvd 1.2"; }, 5s))
        << "the keys did not reach the dialog\n"
        << Diagnosis();
    ExpectBoxTakesTheKeyboard();
    KeysAway({"Return"});
    ASSERT_TRUE(WaitForState([](PlayState& S) { return S["modal"] == "选项"; }, 5s)) << Diagnosis();
    Click(Settled("Option_Form", "Cancel_Btn"));
    ASSERT_TRUE(WaitForState([](PlayState& S) { return S["modal"].empty(); })) << Diagnosis();
    ExpectSpaceReachesThePlayer("the options dialog");
}

INSTANTIATE_TEST_SUITE_P(WithoutAndWithAWindowManager, KeyboardReturn, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Openbox" : "NoWindowManager"; });

} // namespace
