// The main window as the user and the desktop change it, without and with a window manager (openbox), on the
// built program: the picture stays in the video panel when Qt makes the window's native window anew (the
// stay-on-top button, then the boss key), the boss key brings a window that was minimized back normal, and
// a picture that the options' video page moves and zooms shows only inside the video panel, on both ways of
// showing it. The boss key is the program's real global key on the virtual X server; what the screen shows
// is read back from the server.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include <QImage>

#include <gtest/gtest.h>

#include "tests/app/PlayerWindowFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/WindowManagerActions.h"

namespace {

using namespace app_testing;
using namespace std::chrono_literals;

QRect RectOf(const Control& C) {
    return {C.x, C.y, C.width, C.height};
}

// The clip's one colour, as the screen shows it after its conversions.
bool OfThePicture(QRgb Pixel) {
    const auto c = testing_support::FixtureColour;
    return std::abs(qRed(Pixel) - c.r) <= 30 && std::abs(qGreen(Pixel) - c.g) <= 30 &&
           std::abs(qBlue(Pixel) - c.b) <= 30;
}

struct WindowCase {
    const char* name;
    bool windowManager;
    const char* environment; // "" for the program's own way of showing the picture
    bool restored = false;   // the minimized window restored by the window manager before the boss key
};

class WindowChanges : public PlayerWindow, public ::testing::WithParamInterface<WindowCase> {
protected:
    WindowChanges() : PlayerWindow(GetParam().windowManager) {}
    void SetUp() override {
        PlayerWindow::SetUp();
        std::filesystem::copy_file(testing_support::MediaFile(testing_support::MediaFixture::Mp4H264AacLong),
                                   clip);
    }
    // The clip playing, its picture in the video panel. The boss key is the real global key.
    void StartPlaying(Settings Changes = {}) {
        std::vector<std::string> environment = {"QUOREL_HOTKEY=x11"};
        if (*GetParam().environment != '\0')
            environment.emplace_back(GetParam().environment);
        Start({clip}, Changes, environment);
        ASSERT_TRUE(WaitForState([](PlayState& s) { return Playing(s); })) << Diagnosis();
        ASSERT_TRUE(run.WaitFor([&] { return ShowsPicture(); })) << Diagnosis();
    }
    // Whether the middle of the video panel shows the picture (the clip's one colour).
    bool ShowsPicture() const {
        const std::optional<Control> panel = Find("QuorelMain_Form", "Video_P");
        if (!panel)
            return false;
        const QImage shown = testing_support::GrabScreen(display.Name(), RectOf(*panel));
        return !shown.isNull() && OfThePicture(shown.pixel(panel->width / 2, panel->height / 2));
    }
    // One click, with a pause after it, so that the next one on the same place is no double click.
    void ClickOnce(int X, int Y) const {
        ClickAt(X, Y);
        std::this_thread::sleep_for(500ms);
    }
    void BossKeyTwice() {
        Keys({"ctrl+F12"});
        ASSERT_TRUE(WaitForState([](PlayState& s) { return s["paused"] == "1"; })) << Diagnosis();
        Keys({"ctrl+F12"});
        ASSERT_TRUE(WaitForState([](PlayState& s) { return Playing(s); })) << Diagnosis();
    }
    testing_support::TopLevelState MainWindow() const {
        return testing_support::TopLevelOf(display.Name(), "QuorelMain");
    }

    const std::string clip = run.File("clip.mp4");
};

// --- The picture when Qt makes the window's native window anew. ---

class NativeWindowMadeAnew : public WindowChanges {};

// After a change of the stay-on-top mode Qt makes the main window's native window anew when it is shown
// again: after the boss key, with the mode on ("一直") and off again ("从来没有"), and after full screen in
// and out, the picture is in the video panel each time.
TEST_P(NativeWindowMadeAnew, ThePictureStaysInTheVideoPanel) {
    StartPlaying();
    const Control pin = Settled("QuorelMain_Form", "Ontop_xi");
    // Each click gives the next mode: 0 to 1, then 1 to 2 to 0.
    const std::pair<int, const char*> modes[] = {{1, "1"}, {2, "0"}};
    for (const auto& [clicks, mode] : modes) {
        for (int click = 0; click < clicks; ++click)
            ClickOnce(pin.CentreX(), pin.CentreY());
        ASSERT_EQ(run.Setting("StayOnTop"), mode);
        BossKeyTwice();
        EXPECT_TRUE(run.WaitFor([&] { return ShowsPicture(); }, 10s)) << "stay-on-top " << mode;
    }
    for (const char* fullScreen : {"1", "0"}) {
        Keys({"Return"});
        ASSERT_TRUE(WaitForState([&](PlayState& s) { return s["fullscreen"] == fullScreen; })) << Diagnosis();
        EXPECT_TRUE(run.WaitFor([&] { return ShowsPicture(); }, 10s)) << "full screen " << fullScreen;
    }
    EXPECT_EQ(State()["playing"], "1");
}

// The window manager's close of the main window while a dialog is open ends the program, also once Qt has made
// the main window's native window anew (the close comes to the new one; the widget still names the old one).
TEST_P(NativeWindowMadeAnew, TheWindowManagersCloseWhileADialogIsOpenEndsTheProgram) {
    StartPlaying();
    const Control pin = Settled("QuorelMain_Form", "Ontop_xi");
    ClickOnce(pin.CentreX(), pin.CentreY());
    ASSERT_EQ(run.Setting("StayOnTop"), "1");
    BossKeyTwice();
    const unsigned long before = MainWindow().window;
    Keys({"ctrl+g"});
    ASSERT_TRUE(WaitForState([](PlayState& s) { return !s["modal"].empty(); })) << Diagnosis();
    ASSERT_NE(MainWindow().window, 0u);
    ASSERT_EQ(MainWindow().window, before);
    ASSERT_TRUE(testing_support::RequestClose(display.Name(), MainWindow().window));
    EXPECT_TRUE(run.WaitFor([&] { return !run.Running(); }, 10s)) << "the close was dropped\n" << Diagnosis();
}

INSTANTIATE_TEST_SUITE_P(Desktops, NativeWindowMadeAnew,
                         ::testing::Values(WindowCase{"WithoutWindowManager", false, ""},
                                           WindowCase{"WithOpenbox", true, ""}),
                         testing_support::CaseName());

// --- The boss key after a minimize. ---

class BossKeyAfterMinimize : public WindowChanges {};

// Minimized by its button (the tray option off), restored by the window manager or not, the main window is
// hidden by the boss key and shown normal by its second press: mapped, not iconic, not hidden, and not to be
// mapped minimized either, with its picture.
TEST_P(BossKeyAfterMinimize, TheSecondPressShowsTheWindowNormal) {
    StartPlaying({{"MinimizeToTray", "0"}});
    const Control minimize = Settled("QuorelMain_Form", "Min_xi");
    ClickOnce(minimize.CentreX(), minimize.CentreY());
    if (GetParam().windowManager) {
        ASSERT_TRUE(run.WaitFor([&] { return MainWindow().iconic; })) << "minimized";
        if (GetParam().restored) {
            ASSERT_TRUE(testing_support::XdoTool(display.Name(),
                                                 {"windowactivate", std::to_string(MainWindow().window)}));
            ASSERT_TRUE(run.WaitFor([&] { return MainWindow().viewable && !MainWindow().iconic; }))
                << "restored";
        }
    }
    BossKeyTwice();
    testing_support::TopLevelState main;
    EXPECT_TRUE(run.WaitFor(
        [&] {
            main = MainWindow();
            return main.viewable && !main.iconic && !main.hidden && !main.startsIconic;
        },
        10s))
        << "viewable " << main.viewable << ", iconic " << main.iconic << ", hidden " << main.hidden
        << ", mapped minimized " << main.startsIconic;
    EXPECT_TRUE(run.WaitFor([&] { return ShowsPicture(); }, 10s));
}

INSTANTIATE_TEST_SUITE_P(Desktops, BossKeyAfterMinimize,
                         ::testing::Values(WindowCase{"WithoutWindowManager", false, ""},
                                           WindowCase{"WithOpenbox", true, ""},
                                           WindowCase{"WithOpenboxRestoredFirst", true, "", true}),
                         testing_support::CaseName());

// --- The options' video page. ---

class VideoPageMoves : public WindowChanges {};

// Zoomed in twice and moved up three times on the video page of the options, then OK: the picture, larger
// than the panel and out of it above and below, shows in the panel and nowhere else in the main window.
TEST_P(VideoPageMoves, ThePictureShowsOnlyInsideTheVideoPanel) {
    StartPlaying();
    const Control main = MainRect();
    const Control panel = Settled("QuorelMain_Form", "Video_P");
    Keys({"ctrl+alt+o"});
    ASSERT_TRUE(WaitForState([](PlayState& s) { return !s["modal"].empty(); })) << Diagnosis();
    const Control videoPage = Settled("Option_Form", "Video_SB");
    ClickOnce(videoPage.CentreX(), videoPage.CentreY());
    ASSERT_TRUE(run.WaitFor([&] { return !Find("Option_Form", "Drive_Cob"); })) << "the video page";
    // The page's glyph buttons (23 pixels wide) on the page panel: move up at (53, 30), zoom in at (197, 30).
    const Control page = Settled("Option_Form", "Component_P");
    for (int zoom = 0; zoom < 2; ++zoom)
        ClickOnce(page.x + 197 + 11, page.y + 30 + 11);
    for (int up = 0; up < 3; ++up)
        ClickOnce(page.x + 53 + 11, page.y + 30 + 11);
    const Control ok = Settled("Option_Form", "OK_Btn");
    ClickOnce(ok.CentreX(), ok.CentreY());
    ASSERT_TRUE(WaitForState([](PlayState& s) { return s["modal"].empty(); })) << Diagnosis();
    PointAt(main.x + main.width + 20, main.y + main.height + 20); // no hint over the window

    ASSERT_TRUE(run.WaitFor([&] { return ShowsPicture(); }, 10s));
    std::this_thread::sleep_for(500ms); // frames go on coming
    const QImage shown = testing_support::GrabScreen(display.Name(), RectOf(main));
    ASSERT_FALSE(shown.isNull());
    const QRect inPanel = RectOf(panel).translated(-main.x, -main.y);
    int outside = 0, inside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (OfThePicture(shown.pixel(x, y)))
                ++(inPanel.contains(x, y) ? inside : outside);
    EXPECT_EQ(outside, 0) << "pixels of the picture outside the video panel";
    EXPECT_GT(inside, inPanel.width() * inPanel.height() / 2) << "the picture fills most of the panel";
    EXPECT_TRUE(OfThePicture(shown.pixel(inPanel.center().x(), inPanel.top() + 1))) << "up to its top edge";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VideoPageMoves,
    ::testing::Values(WindowCase{"OwnWindowWithoutWindowManager", false, ""},
                      WindowCase{"OwnWindowWithOpenbox", true, ""},
                      WindowCase{"PaintedThroughQtWithoutWindowManager", false, "QUOREL_VIDEO_OUTPUT=qt"},
                      WindowCase{"PaintedThroughQtWithOpenbox", true, "QUOREL_VIDEO_OUTPUT=qt"}),
    testing_support::CaseName());

} // namespace
