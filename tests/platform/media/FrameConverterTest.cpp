// The one-pass converter of the video output: decoded pictures of each raw layout it reads, at their size,
// shrunk and enlarged, come out as BGRA with their colours, read with the picture's own YUV matrix and
// range. The source pictures are made by GStreamer's own converter from a known RGB picture.

#include "platform/media/FrameConverter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QSize>

#include "tests/support/CaseName.h"

// After the platform types: GLib defines TRUE and FALSE as macros.
#include "platform/gst/Gst.h"

namespace {

using dshow::FrameConverter;

struct Rgb {
    int r, g, b;
};

// A picture in Format with Colorimetry ("" for the format's default) whose pixel (X, Y) is Colour(X, Y), made
// from BGRx by GStreamer's converter.
template <class ColourAt>
GstBuffer* Painted(GstVideoInfo& Info, GstVideoFormat Format, int Width, int Height, ColourAt Colour,
                   const char* Colorimetry = "") {
    GstVideoInfo rgb;
    gst_video_info_set_format(&rgb, GST_VIDEO_FORMAT_BGRx, static_cast<guint>(Width),
                              static_cast<guint>(Height));
    gst_video_info_set_format(&Info, Format, static_cast<guint>(Width), static_cast<guint>(Height));
    if (*Colorimetry != '\0')
        gst_video_colorimetry_from_string(&Info.colorimetry, Colorimetry);
    GstBuffer* source = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&rgb), nullptr);
    GstVideoFrame in;
    gst_video_frame_map(&in, &rgb, source, GST_MAP_WRITE);
    for (int y = 0; y < Height; ++y) {
        auto* row = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&in, 0)) +
                    static_cast<std::ptrdiff_t>(y) * GST_VIDEO_FRAME_PLANE_STRIDE(&in, 0);
        for (int x = 0; x < Width; ++x) {
            const Rgb c = Colour(x, y);
            row[x * 4 + 0] = static_cast<std::uint8_t>(c.b);
            row[x * 4 + 1] = static_cast<std::uint8_t>(c.g);
            row[x * 4 + 2] = static_cast<std::uint8_t>(c.r);
            row[x * 4 + 3] = 255;
        }
    }
    GstBuffer* target = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&Info), nullptr);
    GstVideoFrame out;
    gst_video_frame_map(&out, &Info, target, GST_MAP_WRITE);
    GstVideoConverter* converter = gst_video_converter_new(&rgb, &Info, nullptr);
    gst_video_converter_frame(converter, &in, &out);
    gst_video_converter_free(converter);
    gst_video_frame_unmap(&out);
    gst_video_frame_unmap(&in);
    gst_buffer_unref(source);
    return target;
}

// A picture whose left half is Left and right half Right.
GstBuffer* TwoHalves(GstVideoInfo& Info, GstVideoFormat Format, int Width, int Height, Rgb Left, Rgb Right,
                     const char* Colorimetry = "") {
    return Painted(
        Info, Format, Width, Height, [&](int X, int) { return X < Width / 2 ? Left : Right; }, Colorimetry);
}

struct Converted {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // BGRA rows of Width * 4 bytes
    Rgb At(int X, int Y) const {
        const auto at =
            (static_cast<std::size_t>(Y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(X)) * 4;
        return {pixels[at + 2], pixels[at + 1], pixels[at]};
    }
    int Alpha(int X, int Y) const {
        return pixels[(static_cast<std::size_t>(Y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(X)) *
                          4 +
                      3];
    }
};

Converted Convert(FrameConverter& Converter, const GstVideoInfo& Info, GstBuffer* Buffer, int Width,
                  int Height) {
    Converted result;
    result.width = Width;
    result.height = Height;
    result.pixels.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4, 0);
    GstVideoFrame frame;
    gst_video_frame_map(&frame, &Info, Buffer, GST_MAP_READ);
    result.ok = Converter.Convert(frame, result.pixels.data(), Width * 4, Width, Height);
    gst_video_frame_unmap(&frame);
    return result;
}

::testing::AssertionResult Near(Rgb Got, Rgb Want, int Tolerance = 12) {
    if (std::abs(Got.r - Want.r) <= Tolerance && std::abs(Got.g - Want.g) <= Tolerance &&
        std::abs(Got.b - Want.b) <= Tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << Got.r << ", " << Got.g << ", " << Got.b << ") for ("
                                         << Want.r << ", " << Want.g << ", " << Want.b << ")";
}

constexpr Rgb Red{220, 30, 40};
constexpr Rgb Blue{20, 60, 210};

// The two-halves picture in Buffer, converted to Shown by a new converter: each half keeps its colour.
void ExpectHalves(const GstVideoInfo& Info, GstBuffer* Buffer, QSize Shown, Rgb Left, Rgb Right,
                  int RightTolerance) {
    SCOPED_TRACE(std::to_string(Shown.width()) + "x" + std::to_string(Shown.height()));
    FrameConverter converter;
    const Converted out = Convert(converter, Info, Buffer, Shown.width(), Shown.height());
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(Near(out.At(Shown.width() / 4, Shown.height() / 2), Left, 10));
    EXPECT_TRUE(Near(out.At(Shown.width() * 3 / 4, Shown.height() / 2), Right, RightTolerance));
}

struct LayoutCase {
    const char* name;
    GstVideoFormat format;
    int width, height;     // the decoded picture
    int toWidth, toHeight; // as shown
};

class EveryLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override { gst::EnsureInitialised(); }
};

// Each layout a decoder gives, at its own size, shrunk (a little, and to less than half, where area
// averaging takes over) and enlarged: the halves keep their colours, the picture is opaque.
TEST_P(EveryLayout, KeepsTheColoursOfBothHalvesAtAnySize) {
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(FrameConverter::Accepts(c.format));
    GstVideoInfo info;
    GstBuffer* buffer = TwoHalves(info, c.format, c.width, c.height, Red, Blue);
    FrameConverter converter;
    const Converted out = Convert(converter, info, buffer, c.toWidth, c.toHeight);
    gst_buffer_unref(buffer);
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(Near(out.At(c.toWidth / 4, c.toHeight / 2), Red));
    EXPECT_TRUE(Near(out.At(c.toWidth * 3 / 4, c.toHeight / 2), Blue));
    EXPECT_TRUE(Near(out.At(1, 1), Red)) << "the top left corner";
    EXPECT_TRUE(Near(out.At(c.toWidth - 2, c.toHeight - 2), Blue)) << "the bottom right corner";
    EXPECT_EQ(out.Alpha(c.toWidth / 2, c.toHeight / 2), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, EveryLayout,
    ::testing::Values(LayoutCase{"I420", GST_VIDEO_FORMAT_I420, 64, 48, 64, 48},
                      LayoutCase{"I420Shrunk", GST_VIDEO_FORMAT_I420, 96, 72, 64, 48},
                      LayoutCase{"I420ShrunkToAQuarter", GST_VIDEO_FORMAT_I420, 256, 192, 64, 48},
                      LayoutCase{"I420Enlarged", GST_VIDEO_FORMAT_I420, 32, 24, 96, 72},
                      LayoutCase{"I420ToAnOddSize", GST_VIDEO_FORMAT_I420, 64, 48, 47, 35},
                      LayoutCase{"I420ToATinySize", GST_VIDEO_FORMAT_I420, 64, 48, 8, 6},
                      LayoutCase{"NV21OddSource", GST_VIDEO_FORMAT_NV21, 63, 47, 80, 61},
                      LayoutCase{"YV12", GST_VIDEO_FORMAT_YV12, 64, 48, 80, 60},
                      LayoutCase{"NV12", GST_VIDEO_FORMAT_NV12, 64, 48, 48, 36},
                      LayoutCase{"Y42B", GST_VIDEO_FORMAT_Y42B, 64, 48, 64, 48},
                      LayoutCase{"Y444", GST_VIDEO_FORMAT_Y444, 64, 48, 100, 75},
                      LayoutCase{"I420TenBits", GST_VIDEO_FORMAT_I420_10LE, 64, 48, 64, 48},
                      LayoutCase{"YUY2", GST_VIDEO_FORMAT_YUY2, 64, 48, 64, 48},
                      LayoutCase{"BGRx", GST_VIDEO_FORMAT_BGRx, 64, 48, 32, 24},
                      LayoutCase{"RGB", GST_VIDEO_FORMAT_RGB, 64, 48, 64, 48},
                      LayoutCase{"GBRPlanar", GST_VIDEO_FORMAT_GBR, 64, 48, 64, 48}),
    testing_support::CaseName());

struct ColourCase {
    const char* name;
    const char* colorimetry;
};

class PictureColours : public ::testing::TestWithParam<ColourCase> {
protected:
    void SetUp() override { gst::EnsureInitialised(); }
};

// A picture is read with the matrix and range it says it has, at its own size and scaled (where the
// scaling and the colour are two passes): read with another one, a saturated red or a dark grey comes out
// visibly wrong.
TEST_P(PictureColours, AreReadWithThePicturesOwnMatrixAndRange) {
    constexpr Rgb Saturated{250, 10, 10};
    constexpr Rgb DarkGrey{30, 30, 30};
    GstVideoInfo info;
    GstBuffer* buffer =
        TwoHalves(info, GST_VIDEO_FORMAT_I420, 64, 48, Saturated, DarkGrey, GetParam().colorimetry);
    for (const QSize shown : {QSize(64, 48), QSize(96, 72), QSize(40, 30)})
        ExpectHalves(info, buffer, shown, Saturated, DarkGrey, 6);
    gst_buffer_unref(buffer);
}

INSTANTIATE_TEST_SUITE_P(Colorimetries, PictureColours,
                         ::testing::Values(ColourCase{"Bt601", "bt601"}, ColourCase{"Bt709", "bt709"},
                                           ColourCase{"Bt601FullRange", "1:4:0:0"},
                                           ColourCase{"Bt2020", "bt2020"}),
                         testing_support::CaseName());

TEST(FrameConverterLimits, RefusesLayoutsItDoesNotReadAndEmptySizes) {
    gst::EnsureInitialised();
    EXPECT_FALSE(FrameConverter::Accepts(GST_VIDEO_FORMAT_v210));
    GstCaps* accepted = FrameConverter::AcceptedCaps();
    GstCaps* v210 = gst_caps_from_string("video/x-raw, format=v210, width=64, height=48, framerate=25/1");
    GstCaps* i420 = gst_caps_from_string("video/x-raw, format=I420, width=64, height=48, framerate=25/1");
    EXPECT_FALSE(gst_caps_can_intersect(accepted, v210))
        << "a converter before the renderer turns it into one";
    EXPECT_TRUE(gst_caps_can_intersect(accepted, i420));
    gst_caps_unref(i420);
    gst_caps_unref(v210);
    gst_caps_unref(accepted);

    GstVideoInfo info;
    GstBuffer* v210Picture = TwoHalves(info, GST_VIDEO_FORMAT_v210, 48, 16, Red, Blue);
    FrameConverter converter;
    EXPECT_FALSE(Convert(converter, info, v210Picture, 48, 16).ok);
    gst_buffer_unref(v210Picture);
    GstBuffer* picture = TwoHalves(info, GST_VIDEO_FORMAT_I420, 64, 48, Red, Blue);
    GstVideoFrame frame;
    gst_video_frame_map(&frame, &info, picture, GST_MAP_READ);
    std::vector<std::uint8_t> pixels(64 * 48 * 4);
    EXPECT_FALSE(converter.Convert(frame, pixels.data(), 64 * 4, 0, 48));
    EXPECT_FALSE(converter.Convert(frame, nullptr, 64 * 4, 64, 48));
    EXPECT_TRUE(converter.Convert(frame, pixels.data(), 64 * 4, 64, 48)) << "after a refusal it still works";
    gst_video_frame_unmap(&frame);
    gst_buffer_unref(picture);
}

// One converter shows pictures of changing sizes and layouts (a stream that changes its size, a window
// resized): each comes out right.
TEST(FrameConverterLimits, FollowsAChangeOfPictureAndOfSize) {
    gst::EnsureInitialised();
    FrameConverter converter;
    GstVideoInfo info;
    GstBuffer* first = TwoHalves(info, GST_VIDEO_FORMAT_I420, 64, 48, Red, Blue);
    EXPECT_TRUE(Near(Convert(converter, info, first, 64, 48).At(16, 24), Red));
    const Converted smaller = Convert(converter, info, first, 32, 24);
    EXPECT_TRUE(Near(smaller.At(24, 12), Blue));
    gst_buffer_unref(first);
    GstBuffer* second = TwoHalves(info, GST_VIDEO_FORMAT_NV12, 128, 96, Blue, Red);
    const Converted swapped = Convert(converter, info, second, 32, 24);
    gst_buffer_unref(second);
    EXPECT_TRUE(Near(swapped.At(8, 12), Blue));
    EXPECT_TRUE(Near(swapped.At(24, 12), Red));
}

constexpr Rgb Green{40, 190, 60};
constexpr Rgb Yellow{230, 220, 40};

struct TurnCase {
    const char* name;
    GstVideoOrientationMethod orientation;
    Rgb topLeft, topRight, bottomLeft, bottomRight; // the quarters as shown
};

class TurnedPictures : public ::testing::TestWithParam<TurnCase> {
protected:
    void SetUp() override { gst::EnsureInitialised(); }
};

// A picture of four coloured quarters (red, blue over green, yellow), turned as its stream says: each quarter
// lands where the turn takes it, at the picture's own size and scaled (one pass and two), the sides swapped
// for a quarter turn.
TEST_P(TurnedPictures, PutEachQuarterWhereTheTurnTakesIt) {
    const TurnCase& c = GetParam();
    GstVideoInfo info;
    GstBuffer* buffer = Painted(info, GST_VIDEO_FORMAT_I420, 64, 48, [](int X, int Y) {
        return Y < 24 ? (X < 32 ? Red : Blue) : (X < 32 ? Green : Yellow);
    });
    const bool swaps = dshow::SwapsSides(c.orientation);
    for (const QSize stored : {QSize(64, 48), QSize(40, 30), QSize(100, 76)}) {
        const QSize shown = swaps ? stored.transposed() : stored;
        SCOPED_TRACE(std::to_string(shown.width()) + "x" + std::to_string(shown.height()));
        FrameConverter converter;
        Converted out;
        out.width = shown.width();
        out.height = shown.height();
        out.pixels.assign(static_cast<std::size_t>(out.width * out.height) * 4, 0);
        GstVideoFrame frame;
        gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ);
        ASSERT_TRUE(
            converter.Convert(frame, out.pixels.data(), out.width * 4, out.width, out.height, c.orientation));
        gst_video_frame_unmap(&frame);
        const int w = out.width, h = out.height;
        EXPECT_TRUE(Near(out.At(w / 4, h / 4), c.topLeft)) << "top left";
        EXPECT_TRUE(Near(out.At(w * 3 / 4, h / 4), c.topRight)) << "top right";
        EXPECT_TRUE(Near(out.At(w / 4, h * 3 / 4), c.bottomLeft)) << "bottom left";
        EXPECT_TRUE(Near(out.At(w * 3 / 4, h * 3 / 4), c.bottomRight)) << "bottom right";
        EXPECT_TRUE(Near(out.At(0, 0), c.topLeft)) << "the very corners";
        EXPECT_TRUE(Near(out.At(w - 1, h - 1), c.bottomRight)) << "the very corners";
        EXPECT_EQ(out.Alpha(w - 1, h - 1), 255);
    }
    gst_buffer_unref(buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, TurnedPictures,
    ::testing::Values(
        TurnCase{"AsStored", GST_VIDEO_ORIENTATION_IDENTITY, Red, Blue, Green, Yellow},
        TurnCase{"QuarterRight", GST_VIDEO_ORIENTATION_90R, Green, Red, Yellow, Blue},
        TurnCase{"HalfTurn", GST_VIDEO_ORIENTATION_180, Yellow, Green, Blue, Red},
        TurnCase{"QuarterLeft", GST_VIDEO_ORIENTATION_90L, Blue, Yellow, Red, Green},
        TurnCase{"MirroredLeftToRight", GST_VIDEO_ORIENTATION_HORIZ, Blue, Red, Yellow, Green},
        TurnCase{"MirroredTopToBottom", GST_VIDEO_ORIENTATION_VERT, Green, Yellow, Red, Blue},
        TurnCase{"AcrossTheFallingDiagonal", GST_VIDEO_ORIENTATION_UL_LR, Red, Green, Blue, Yellow},
        TurnCase{"AcrossTheRisingDiagonal", GST_VIDEO_ORIENTATION_UR_LL, Yellow, Blue, Green, Red}),
    testing_support::CaseName());

// The turn a stream's tags name, as the demuxers write it for a file's display matrix.
TEST(TurnedPictures, AreTurnedAsTheStreamsTagsSay) {
    gst::EnsureInitialised();
    const struct {
        const char* tag;
        GstVideoOrientationMethod orientation;
    } cases[] = {{"rotate-90", GST_VIDEO_ORIENTATION_90R},
                 {"rotate-180", GST_VIDEO_ORIENTATION_180},
                 {"rotate-270", GST_VIDEO_ORIENTATION_90L},
                 {"flip-rotate-0", GST_VIDEO_ORIENTATION_HORIZ},
                 {"rotate-0", GST_VIDEO_ORIENTATION_IDENTITY}};
    for (const auto& c : cases) {
        GstTagList* tags = gst_tag_list_new(GST_TAG_IMAGE_ORIENTATION, c.tag, nullptr);
        EXPECT_EQ(dshow::OrientationOf(tags), c.orientation) << c.tag;
        gst_tag_list_unref(tags);
    }
    GstTagList* none = gst_tag_list_new(GST_TAG_TITLE, "a film", nullptr);
    EXPECT_EQ(dshow::OrientationOf(none), GST_VIDEO_ORIENTATION_IDENTITY) << "tags that do not say";
    gst_tag_list_unref(none);
    EXPECT_TRUE(dshow::SwapsSides(GST_VIDEO_ORIENTATION_90R));
    EXPECT_FALSE(dshow::SwapsSides(GST_VIDEO_ORIENTATION_180));
}

// Bands two rows high (a pair of luma rows shares a chroma row in 4:2:0), three colours in turn.
Rgb BandOf(int Row) {
    constexpr Rgb Bands[] = {Red, Green, Blue};
    return Bands[(Row / 2) % 3];
}

Rgb GreyOf(int Row) {
    constexpr Rgb Greys[] = {{30, 30, 30}, {128, 128, 128}, {230, 230, 230}};
    return Greys[(Row / 2) % 3];
}

class LastRows : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { gst::EnsureInitialised(); }
};

// A scaled 4:2:0 picture is converted in two passes whose last rows are made apart (the colour pass writes
// past a row's end): every row of the shown picture, down to the bottom one and across its whole width, is
// the source's row, with its own luma and chroma, whatever the height (even, odd, a few rows).
TEST_P(LastRows, EveryRowDownToTheBottomIsTheSourcesRow) {
    const int height = GetParam();
    GstVideoInfo info;
    GstBuffer* buffer =
        Painted(info, GST_VIDEO_FORMAT_I420, 96, height, [](int, int Y) { return BandOf(Y); });
    FrameConverter converter;
    const Converted out = Convert(converter, info, buffer, 64, height); // narrowed only: rows stay rows
    gst_buffer_unref(buffer);
    ASSERT_TRUE(out.ok);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 64; x += 9)
            ASSERT_TRUE(Near(out.At(x, y), BandOf(y), 16))
                << "row " << y << " of " << height << ", column " << x;
    // Halved in height too, each shown row made from a pair of the source's of one band: in greys, as the
    // halved chroma of an odd height is spread over rows that are not pairs.
    GstBuffer* taller =
        Painted(info, GST_VIDEO_FORMAT_I420, 96, 2 * height, [](int, int Y) { return GreyOf(Y / 2); });
    const Converted halved = Convert(converter, info, taller, 64, height);
    gst_buffer_unref(taller);
    ASSERT_TRUE(halved.ok);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 64; x += 9)
            ASSERT_TRUE(Near(halved.At(x, y), GreyOf(y), 12))
                << "row " << y << " of " << height << ", halved";
}

INSTANTIATE_TEST_SUITE_P(Heights, LastRows, ::testing::Values(48, 47, 45, 6, 5, 4, 3, 2, 1),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             return "Rows" + std::to_string(Info.param);
                         });

struct MatrixCase {
    const char* name;
    int width, height;
    const char* colorimetry; // what the caps say: "" for nothing
    const char* matrix;      // the matrix the picture is read with
};

class UnnamedMatrix : public ::testing::TestWithParam<MatrixCase> {
protected:
    void SetUp() override { gst::EnsureInitialised(); }
};

// Caps that name no YUV matrix (no colorimetry at all, or one that leaves the matrix unknown, as decoders
// give it for a stream that does not say): the picture is read with BT.601 below 720 lines and with BT.709
// from 720 lines up, by its height alone. Read with the other one, a saturated red comes out visibly wrong.
TEST_P(UnnamedMatrix, IsTakenByThePicturesHeight) {
    const MatrixCase& c = GetParam();
    constexpr Rgb Saturated{250, 10, 10};
    constexpr Rgb Cyan{10, 230, 240};
    GstVideoInfo made;
    GstBuffer* buffer = TwoHalves(made, GST_VIDEO_FORMAT_I420, c.width, c.height, Saturated, Cyan, c.matrix);
    std::string text = "video/x-raw, format=I420, width=" + std::to_string(c.width) +
                       ", height=" + std::to_string(c.height) + ", framerate=25/1";
    if (*c.colorimetry != '\0')
        text += std::string(", colorimetry=") + c.colorimetry;
    GstCaps* caps = gst_caps_from_string(text.c_str());
    GstVideoInfo info;
    ASSERT_TRUE(FrameConverter::InfoFromCaps(caps, info));
    gst_caps_unref(caps);
    for (const QSize shown : {QSize(c.width, c.height), QSize(c.width / 2, c.height / 2)})
        ExpectHalves(info, buffer, shown, Saturated, Cyan, 10);
    gst_buffer_unref(buffer);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, UnnamedMatrix,
    ::testing::Values(MatrixCase{"DvdPicture", 720, 576, "", "bt601"},
                      MatrixCase{"DvdPictureRangeOnly", 720, 576, "2:0:0:0", "bt601"},
                      MatrixCase{"Below720Lines", 64, 640, "", "bt601"},
                      MatrixCase{"JustBelow720LinesRangeOnly", 64, 718, "2:0:0:0", "bt601"},
                      MatrixCase{"At720Lines", 1280, 720, "", "bt709"},
                      MatrixCase{"At720LinesRangeOnly", 64, 720, "2:0:0:0", "bt709"},
                      MatrixCase{"At2160Lines", 64, 2160, "", "bt709"},
                      MatrixCase{"AStreamThatNamesBt601Keeps", 64, 720, "bt601", "bt601"}),
    testing_support::CaseName());

} // namespace
