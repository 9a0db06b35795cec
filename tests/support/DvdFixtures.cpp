/*
 * Makes the test DVDs by running the fixture script once for each disc, on first use, and reads
 * the marks that the disc's pictures carry: a six-square binary clock and the two subtitle boxes.
 * DvdSubtitlesAfterFrench combines these readers over a series of pictures.
 */
#include "tests/support/DvdFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace testing_support {

namespace {

// The disc authored into the fixture folder's Name, its manager menu standing for MenuPause ("inf", or
// seconds).
std::string AuthorDisc(const std::string& Name, const std::string& MenuPause) {
    const std::string folder = FixtureFolder() + "/" + Name;
    const std::string log = FixtureFolder() + "/" + Name + ".log";
    // The paths are quoted for the shell, and all of the script's output goes to the log so it can
    // be shown on failure.
    const std::string command = std::string("'") + QUOREL_DVD_FIXTURE_SCRIPT + "' '" + folder + "' " +
                                MenuPause + " >'" + log + "' 2>&1";
    // It fails if the script returns non-zero or no VIDEO_TS.IFO was written. The folder is
    // returned even then.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(folder + "/VIDEO_TS/VIDEO_TS.IFO"))
        ADD_FAILURE() << "the DVD fixture could not be made: " << ReadFile(log);
    return folder;
}

} // namespace

const std::string& DvdDisc() {
    // A function-local static, so the disc is made on the first call only.
    static const std::string disc = AuthorDisc("disc", "inf");
    return disc;
}

const std::string& DvdDiscThatPlaysOn() {
    static const std::string disc = AuthorDisc("disc-plays-on", std::to_string(DvdMenuPauseSeconds));
    return disc;
}

std::string CopyOfDvdDisc(const std::string& Folder, const std::string& Disc) {
    const std::string copy = Folder + "/disc";
    std::error_code ec;
    // Copies recursively, and an empty Disc means the standard disc. An error is reported as a
    // test failure, not thrown.
    std::filesystem::copy(Disc.empty() ? DvdDisc() : Disc, copy, std::filesystem::copy_options::recursive,
                          ec);
    EXPECT_FALSE(ec) << ec.message();
    return copy;
}

namespace {

struct Channels {
    int r, g, b;
};

// Splits 0xRRGGBB into its channels. Masking drops any bits above the lowest 24.
Channels ChannelsOf(unsigned Colour) {
    return {static_cast<int>((Colour >> 16) & 0xFF), static_cast<int>((Colour >> 8) & 0xFF),
            static_cast<int>(Colour & 0xFF)};
}

} // namespace

std::optional<double> DvdPictureTime(const DvdPixels& Pixel) {
    int quarters = 0;
    for (int bit = 0; bit < 6; ++bit) {
        // Square number bit is read at x = 48 + 64 * bit, y = 48.
        const Channels c = ChannelsOf(Pixel(48 + 64 * bit, 48));
        // White (every channel above 180) sets the bit; a square that is neither white nor black
        // (no channel above 70) means the picture carries no clock. For example, white squares 0
        // and 2 give 5 quarters, which is 1.25 s.
        if (std::min({c.r, c.g, c.b}) > 180)
            quarters |= 1 << bit;
        else if (std::max({c.r, c.g, c.b}) > 70)
            return std::nullopt;
    }
    return quarters / 4.0;
}

// Where each box shows only its own colour over the title's picture (a bar of blue, green beside the
// rainbow).
bool DvdEnglishSubtitleShows(const DvdPixels& Pixel) {
    const Channels c = ChannelsOf(Pixel(500, 490));
    return std::min({c.r, c.g, c.b}) > 190;
}

bool DvdFrenchSubtitleShows(const DvdPixels& Pixel) {
    const Channels c = ChannelsOf(Pixel(300, 428));
    // Yellow means strong red and green with little blue.
    return c.r > 180 && c.g > 180 && c.b < 100;
}

bool DvdSubtitlesAfterFrench::Look(const DvdPixels& Pixel) {
    const std::optional<double> shown = DvdPictureTime(Pixel);
    // Pictures without a clock, or from less than half a second after since, are skipped and never
    // end the looking.
    if (!shown || *shown < since + 0.5)
        return false;
    // English is remembered once seen, while french reflects the latest picture only.
    english = english || DvdEnglishSubtitleShows(Pixel);
    french = DvdFrenchSubtitleShows(Pixel);
    time = *shown;
    return french || time >= 6;
}

} // namespace testing_support
