// The picture of the built program on an X server, as the screen shows it, through both ways of showing it:
// put straight into a window of its own through shared memory (what the program picks on a display that
// offers it), and painted through Qt (QUOREL_VIDEO_OUTPUT=qt, as on a display without it). A double click on
// the video goes to full screen and back, as a user does it, while the clip plays.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <QImage>

#include <gtest/gtest.h>

#include "tests/support/MediaFixtures.h"
#include "tests/support/MediaPanel.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/XScreen.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramRun;

bool NearFixtureColour(QRgb Pixel) {
    const auto c = testing_support::FixtureColour;
    return std::abs(qRed(Pixel) - c.r) <= 30 && std::abs(qGreen(Pixel) - c.g) <= 30 &&
           std::abs(qBlue(Pixel) - c.b) <= 30;
}

bool Black(QRgb Pixel) {
    return qRed(Pixel) < 16 && qGreen(Pixel) < 16 && qBlue(Pixel) < 16;
}

struct OutputCase {
    const char* name;
    const char* environment; // "" for the program's own choice
};

class VideoOutput : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override { ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start"; }
    void TearDown() override {
        if (run.Running()) {
            EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
        }
    }
    // The main window on the screen (no window manager: the root's only child while no menu is open).
    QRect Main() const {
        const auto windows = testing_support::MappedWindows(display.Name());
        return windows.size() == 1 ? windows.front() : QRect();
    }
    QImage Screen(const QRect& Area) const { return testing_support::GrabScreen(display.Name(), Area); }
    bool DoubleClick(QPoint At) const {
        return testing_support::XdoTool(display.Name(),
                                        {"mousemove", std::to_string(At.x()), std::to_string(At.y()), "click",
                                         "--repeat", "2", "--delay", "80", "1"});
    }
    // Starts the program on a copy of Fixture, the way of showing pictures the case's, and waits for its main
    // window.
    void Open(testing_support::MediaFixture Fixture, const std::string& Name) {
        const std::string clip = run.File(Name);
        std::filesystem::copy_file(testing_support::MediaFile(Fixture), clip);
        std::vector<std::string> environment{"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"};
        if (*GetParam().environment != '\0')
            environment.emplace_back(GetParam().environment);
        run.Start({"/o", clip}, environment);
        ASSERT_TRUE(run.WaitFor([&] { return !Main().isEmpty(); })) << run.ErrorOutput();
    }
    // The video panel: below the 51-pixel title strip, above the 96 pixels of status and control strips,
    // inside the 6-pixel edge strips.
    QRect Panel() const {
        const QRect window = Main();
        return QRect(window.x() + 6, window.y() + 51, window.width() - 12, window.height() - 51 - 96);
    }
    // Whether the picture (the clip's one colour) fills Area's width and most of its height, centred, with
    // black (the border colour) above and below it.
    bool PictureFills(const QRect& Area) const {
        const QImage shown = Screen(Area);
        if (shown.isNull())
            return false;
        const int middle = Area.height() / 2;
        if (!NearFixtureColour(shown.pixel(3, middle)) ||
            !NearFixtureColour(shown.pixel(Area.width() - 4, middle)))
            return false;
        int top = middle, bottom = middle;
        while (top > 0 && NearFixtureColour(shown.pixel(Area.width() / 2, top - 1)))
            --top;
        while (bottom + 1 < Area.height() && NearFixtureColour(shown.pixel(Area.width() / 2, bottom + 1)))
            ++bottom;
        const bool centred = std::abs(top - (Area.height() - 1 - bottom)) <= 2;
        const bool blackAround = (top < 2 || Black(shown.pixel(Area.width() / 2, top / 2))) &&
                                 (bottom > Area.height() - 3 ||
                                  Black(shown.pixel(Area.width() / 2, (bottom + Area.height()) / 2)));
        return bottom - top > Area.height() / 2 && centred && blackAround;
    }

    testing_support::XvfbDisplay display;
    ProgramRun run;
};

// The clip plays in the window's video panel; a double click on it fills the screen with it (fitted, black
// above and below), and another brings the window back, the picture in its panel again.
TEST_P(VideoOutput, FullScreenAndBackShowThePictureFillingItsPlaceEachTime) {
    const std::string clip = run.File("clip.mp4");
    std::filesystem::copy_file(testing_support::MediaFile(testing_support::MediaFixture::Mp4H264AacLong),
                               clip);
    std::vector<std::string> environment{"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb"};
    if (*GetParam().environment != '\0')
        environment.emplace_back(GetParam().environment);
    run.Start({"/o", clip}, environment);
    ASSERT_TRUE(run.WaitFor([&] { return !Main().isEmpty(); })) << run.ErrorOutput();
    // The video panel: below the 51-pixel title strip, above the 96 pixels of status and control strips,
    // inside the 6-pixel edge strips.
    const auto panel = [&] {
        const QRect window = Main();
        return QRect(window.x() + 6, window.y() + 51, window.width() - 12, window.height() - 51 - 96);
    };
    const auto showsInPanel = [&] {
        const QRect area = panel();
        const QImage shown = Screen(area);
        return !shown.isNull() && NearFixtureColour(shown.pixel(area.width() / 2, area.height() / 2));
    };
    ASSERT_TRUE(run.WaitFor(showsInPanel)) << run.ErrorOutput();
    const QRect window = Main();

    ASSERT_TRUE(DoubleClick(panel().center()));
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_TRUE(run.WaitFor([&] { return Main() == screen && PictureFills(screen); }, 10s))
        << "the window " << Main().width() << "x" << Main().height();

    ASSERT_TRUE(DoubleClick(screen.center()));
    EXPECT_TRUE(run.WaitFor([&] { return Main() == window && showsInPanel(); }, 10s));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(showsInPanel()) << "the picture stays in the panel as the clip plays on";
}

// A telephone's video stored on its side: the window is made for its upright shape (too tall for the screen,
// so maximized), the picture is upright in it at its own aspect with black beside it, and a capture ("截屏..."
// by its key) takes it upright at that size.
TEST_P(VideoOutput, ATurnedClipIsShownAndCapturedUpright) {
    Open(testing_support::MediaFixture::Mp4Turned, "upright.mp4");
    using testing_support::NearColour;
    const auto upright = [&] {
        const QRect panel = Panel();
        const QImage shown = Screen(panel);
        if (shown.isNull())
            return false;
        const int x = panel.width() / 2;
        // 180 x 320 fitted into the panel's height: about 0.56 of it wide, centred.
        const int half = panel.height() * 180 / 320 / 2;
        return NearColour(shown.pixel(x, panel.height() / 4), testing_support::TurnedLeftHalf) &&
               NearColour(shown.pixel(x, panel.height() * 3 / 4), testing_support::TurnedRightHalf) &&
               NearColour(shown.pixel(x - half + 8, panel.height() / 2 - 8), testing_support::TurnedLeftHalf) &&
               NearColour(shown.pixel(x + half - 8, panel.height() / 2 + 8), testing_support::TurnedRightHalf) &&
               Black(shown.pixel(x - half - 8, panel.height() / 2)) &&
               Black(shown.pixel(x + half + 8, panel.height() / 2));
    };
    EXPECT_TRUE(run.WaitFor(upright)) << run.ErrorOutput();
    EXPECT_GT(Panel().height(), 700) << "the window is made for the picture's upright shape";

    const std::string capture = run.File("Temp/QuorelCatch.bmp");
    ASSERT_TRUE(testing_support::XdoTool(display.Name(), {"key", "F6"}));
    ASSERT_TRUE(run.WaitFor([&] { return !QImage(QString::fromStdString(capture), "BMP").isNull(); }))
        << run.ErrorOutput();
    const QImage taken(QString::fromStdString(capture), "BMP");
    EXPECT_LT(taken.width(), taken.height()) << taken.width() << " x " << taken.height();
    EXPECT_NEAR(static_cast<double>(taken.height()) / taken.width(), 320.0 / 180.0, 0.02);
    EXPECT_TRUE(NearColour(taken.pixel(taken.width() / 2, taken.height() / 4), testing_support::TurnedLeftHalf));
    EXPECT_TRUE(
        NearColour(taken.pixel(taken.width() / 2, taken.height() * 3 / 4), testing_support::TurnedRightHalf));
}

struct CombedClip {
    testing_support::MediaFixture fixture;
    bool combed;
};

// An interlaced clip at its own size (the window is made for it): no combs on the running bar; the same
// pictures in a clip that says they are progressive are shown as they are, combed.
TEST_P(VideoOutput, OnlyAnInterlacedClipIsDeinterlaced) {
    for (const CombedClip clip : {CombedClip{testing_support::MediaFixture::Mpeg2Interlaced, false},
                                  CombedClip{testing_support::MediaFixture::Mpeg2CombedProgressive, true}}) {
        SCOPED_TRACE(testing_support::NameOf(clip.fixture));
        Open(clip.fixture, std::string(testing_support::NameOf(clip.fixture)) + ".mpg");
        ASSERT_TRUE(run.WaitFor([&] { return Panel().size() == QSize(720, 576); }))
            << "the picture at its own size: " << Panel().width() << " x " << Panel().height();
        const QRect panel = Panel();
        QImage shown;
        // The bar is on the screen (the clip plays), and measured there.
        ASSERT_TRUE(run.WaitFor([&] {
            shown = Screen(panel);
            if (shown.isNull())
                return false;
            int white = 0;
            for (int x = 0; x < shown.width(); ++x)
                white += qGray(shown.pixel(x, 288)) > 200 ? 1 : 0;
            return white >= 60;
        })) << run.ErrorOutput();
        EXPECT_TRUE(testing_support::CombedAsSaid(shown, clip.combed));
        EXPECT_EQ(run.Close(), 0) << run.ErrorOutput();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, VideoOutput,
                         ::testing::Values(OutputCase{"OwnWindowThroughSharedMemory", ""},
                                           OutputCase{"PaintedThroughQt", "QUOREL_VIDEO_OUTPUT=qt"}),
                         [](const ::testing::TestParamInfo<OutputCase>& Info) { return Info.param.name; });

} // namespace
