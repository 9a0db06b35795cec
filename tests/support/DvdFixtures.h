#pragma once
// The DVD the tests play, authored at test time by make_dvd_fixture.sh (ffmpeg, spumux, dvdauthor): a manager
// menu with two buttons that waits for one (or, on the disc that plays on, goes on to title 1 by itself), a
// title-set menu with three buttons, title 1 of 12 s in three chapters with two audio and two subpicture
// streams, and title 2 of 6 s. Made once per test program, on first use, in a folder removed when the program
// ends.

#include <functional>
#include <optional>
#include <string>

namespace testing_support {

// The disc: a folder holding VIDEO_TS (the test fails when it cannot be made).
const std::string& DvdDisc();
// The same disc whose manager menu stands for DvdMenuPauseSeconds and then plays title 1 by itself: left
// alone, it plays its menu, title 1 and title 2, and ends.
const std::string& DvdDiscThatPlaysOn();
inline constexpr int DvdMenuPauseSeconds = 3;
// A copy of the disc's folder (DvdDisc unless Disc names another) under Folder, as Folder/disc (for tests
// that damage a disc, or need it in a folder of their own); the copy's path.
std::string CopyOfDvdDisc(const std::string& Folder, const std::string& Disc = {});

// Where things are on the disc's pictures (720 x 576 pixels).
struct DvdRect {
    int left, top, right, bottom;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};
inline constexpr DvdRect ManagerMenuButtons[] = {{196, 176, 524, 244}, {196, 316, 524, 384}};
inline constexpr DvdRect TitleSetMenuButtons[] = {
    {196, 136, 524, 204}, {196, 256, 524, 324}, {196, 376, 524, 444}};
inline constexpr int DvdPictureWidth = 720, DvdPictureHeight = 576;

// A reader of the disc's picture as it shows: the colour (0xRRGGBB, any bits above ignored) at a point of
// the picture in its own pixels.
using DvdPixels = std::function<unsigned(int X, int Y)>;
// The time the titles' pictures carry (make_dvd_fixture.sh draws it), in seconds into the title, to the
// quarter second; nothing where its squares are not all plainly black or white (a menu's picture).
std::optional<double> DvdPictureTime(const DvdPixels& Pixel);
// Title 1's subtitles: English's white box (1 s to 3 s and 5 s to 7 s), French's yellow one (2 s to 6 s).
bool DvdEnglishSubtitleShows(const DvdPixels& Pixel);
bool DvdFrenchSubtitleShows(const DvdPixels& Pixel);

// Title 1's subtitles in the pictures from half a second after French was chosen at the picture's time
// Since: whether English's box showed in any of them, and whether French's shows in the last one looked at,
// and that one's time.
struct DvdSubtitlesAfterFrench {
    double since = 0;
    bool english = false, french = false;
    double time = 0;
    // Looks at a picture; true once French's box shows, or its time is over (6 s).
    bool Look(const DvdPixels& Pixel);
};

} // namespace testing_support
