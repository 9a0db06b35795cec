/*
 * Tests a detector, created through COM, that opens one media file and reports its streams, frame
 * rate, length and picture size, and writes a frame as a bitmap file. put_Filename must come
 * first: after a failed one, stream calls fail, and grabbing before any file gives E_UNEXPECTED.
 * put_CurrentStream chooses the stream that the following getters read. Detect reads a file the
 * way the player does, so results can be compared across detectors. MediaDet::Discoveries counts
 * the detector's own decodings, which shows whether a file a graph has just rendered was described
 * without being decoded again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "platform/com/Guids.h"
#include "platform/media/Interfaces.h"
#include "platform/media/MediaDet.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/CaptureFixtures.h"
#include "tests/support/CaseName.h"
#include "tests/support/MatroskaFixtures.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/MediaPanel.h"
#include "tests/support/QtApp.h"
#include "tests/support/TempDir.h"

namespace {

using namespace dshow;
using testing_support::MediaFixture;

// EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
// returns a value: a failed creation marks the test failed and carries on. Adopt takes over the
// reference the creation handed back.
com::ComPtr<IMediaDet> NewDetector() {
    void* raw = nullptr;
    EXPECT_EQ(
        com::CoCreateInstance(com::CLSID_MediaDet, nullptr, com::CLSCTX_INPROC_SERVER, IMediaDet::Iid, &raw),
        com::S_OK);
    return com::ComPtr<IMediaDet>::Adopt(static_cast<IMediaDet*>(raw));
}

// streams is the least count the file must report; with more than one, the first stream must be
// video and the last audio.
struct DetectCase {
    const char* name;
    MediaFixture fixture;
    LONG streams;
};

class Detector : public ::testing::TestWithParam<DetectCase> {};

// The detector finds the video stream and reads its size the way the player does: from the bitmap header
// at bytes 52 and 56 of a VIDEOINFOHEADER format block.
TEST_P(Detector, ReadsStreamsFrameRateAndVideoSize) {
    auto det = NewDetector();
    const auto facts = testing_support::FactsOf(GetParam().fixture);
    ASSERT_EQ(det->put_Filename(com::WideString(testing_support::MediaFile(GetParam().fixture)).c_str()),
              com::S_OK);
    LONG count = 0;
    ASSERT_EQ(det->get_OutputStreams(&count), com::S_OK);
    // The program-stream demuxer may announce the video stream twice; the first video stream is what counts.
    EXPECT_GE(count, GetParam().streams);
    // Stream 0 must be video, since the width and height are read from it below.
    ASSERT_EQ(det->put_CurrentStream(0), com::S_OK);
    GUID type;
    det->get_StreamType(&type);
    EXPECT_EQ(type, com::MEDIATYPE_Video);
    double rate = 0;
    ASSERT_EQ(det->get_FrameRate(&rate), com::S_OK);
    EXPECT_NEAR(rate, facts.frameRate, 0.01);
    double length = 0;
    det->get_StreamLength(&length);
    EXPECT_NEAR(length, facts.seconds, 0.15);
    AM_MEDIA_TYPE media;
    ASSERT_EQ(det->get_StreamMediaType(&media), com::S_OK);
    EXPECT_EQ(media.formattype, com::FORMAT_VideoInfo);
    // 88 bytes is a VIDEOINFOHEADER: 48 bytes of rectangles, rates and frame time, then a 40-byte
    // BITMAPINFOHEADER whose biWidth sits at 48 + 4 = 52 and biHeight at 56.
    ASSERT_GE(media.cbFormat(), 88u);
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, media.pbFormat() + 52, 4);
    std::memcpy(&height, media.pbFormat() + 56, 4);
    EXPECT_EQ(width, facts.width);
    EXPECT_EQ(height, facts.height);
    // Audio is taken from the last index, count - 1, because a repeated video stream can push it
    // past index 1; an audio stream has no frame rate, so that call must fail.
    if (GetParam().streams > 1) {
        det->put_CurrentStream(count - 1);
        det->get_StreamType(&type);
        EXPECT_EQ(type, com::MEDIATYPE_Audio);
        EXPECT_TRUE(com::FAILED(det->get_FrameRate(&rate)));
    }
    // Indices run from 0 to count - 1, so count itself is refused.
    EXPECT_EQ(det->put_CurrentStream(count), com::E_INVALIDARG);
}

INSTANTIATE_TEST_SUITE_P(Files, Detector,
                         ::testing::Values(DetectCase{"Mp4H264Aac", MediaFixture::Mp4H264Aac, 2},
                                           DetectCase{"MpegPsMpeg2", MediaFixture::MpegPsMpeg2, 2},
                                           DetectCase{"RealMedia", MediaFixture::RealMedia, 2},
                                           DetectCase{"Mp4VideoOnly", MediaFixture::Mp4VideoOnly, 1},
                                           // Stored 320 x 180, shown turned a quarter: its size as shown.
                                           DetectCase{"Mp4Turned", MediaFixture::Mp4Turned, 2}),
                         testing_support::CaseName());

// What a detector says of a file, as the player reads it.
struct Detected {
    // types keeps every stream's major type in order; the numbers stay -1 when no video stream
    // carries a format block of at least 88 bytes.
    std::vector<GUID> types;
    double frameRate = -1, length = -1;
    std::int32_t width = -1, height = -1;
};

// Returns an empty Detected when the file cannot be opened or counted, so callers find an empty
// types vector rather than an error code.
Detected Detect(IMediaDet* Det, const std::string& File) {
    Detected d;
    LONG count = 0;
    if (Det->put_Filename(com::WideString(File).c_str()) != com::S_OK ||
        Det->get_OutputStreams(&count) != com::S_OK)
        return d;
    for (LONG i = 0; i < count; ++i) {
        GUID type;
        Det->put_CurrentStream(i);
        Det->get_StreamType(&type);
        d.types.push_back(type);
        // Once width has been read, later video streams are skipped, so the numbers describe the
        // first video stream with a full bitmap header; a shorter one leaves width at -1 and lets
        // the next video stream fill them.
        if (type != com::MEDIATYPE_Video || d.width >= 0)
            continue;
        Det->get_FrameRate(&d.frameRate);
        Det->get_StreamLength(&d.length);
        AM_MEDIA_TYPE media;
        if (Det->get_StreamMediaType(&media) == com::S_OK && media.cbFormat() >= 88u) {
            std::memcpy(&d.width, media.pbFormat() + 52, 4);
            std::memcpy(&d.height, media.pbFormat() + 56, 4);
        }
    }
    return d;
}

// A file that a graph has just rendered is described from what the graph decoded, without decoding it again,
// and the player reads the same description either way. A file changed since is read afresh.
TEST_P(Detector, ReadsAFileTheGraphRenderedWithoutDecodingItAgain) {
    testing_support::EnsureQApplication();
    testing_support::TempDir dir;
    // A copy under a temporary name with the fixture's extension, so it can be replaced in place
    // later without touching the fixture.
    const std::string file =
        dir.File(std::string("clip") +
                 std::filesystem::path(testing_support::MediaFile(GetParam().fixture)).extension().string());
    std::filesystem::copy_file(testing_support::MediaFile(GetParam().fixture), file);
    // This first detection decodes the file itself, and its answers are what the rendered path
    // must match.
    const Detected discovered = Detect(NewDetector().Get(), file);
    ASSERT_FALSE(discovered.types.empty());

    void* raw = nullptr;
    ASSERT_EQ(com::CoCreateInstance(com::CLSID_FilterGraph, nullptr, com::CLSCTX_INPROC_SERVER,
                                    IGraphBuilder::Iid, &raw),
              com::S_OK);
    auto graph = com::ComPtr<IGraphBuilder>::Adopt(static_cast<IGraphBuilder*>(raw));
    ASSERT_EQ(graph->RenderFile(com::WideString(file).c_str(), nullptr), com::S_OK);
    // Read after RenderFile, so the count covers only the detection that follows.
    const int before = MediaDet::Discoveries();
    const Detected rendered = Detect(NewDetector().Get(), file);
    EXPECT_EQ(MediaDet::Discoveries(), before) << "decoded a second time";
    // The program-stream demuxer may announce a stream more than once to the discoverer.
    ASSERT_FALSE(rendered.types.empty());
    // At most as many streams as the discoverer found, since the discoverer may count the program
    // stream's video twice.
    EXPECT_LE(rendered.types.size(), discovered.types.size());
    EXPECT_EQ(rendered.types.front(), com::MEDIATYPE_Video);
    EXPECT_EQ(rendered.types.back(), discovered.types.back());
    EXPECT_NEAR(rendered.frameRate, discovered.frameRate, 0.01);
    EXPECT_NEAR(rendered.length, discovered.length, 0.15);
    EXPECT_EQ(rendered.width, discovered.width);
    EXPECT_EQ(rendered.height, discovered.height);
    EXPECT_EQ(rendered.width, testing_support::FactsOf(GetParam().fixture).width);
    EXPECT_EQ(rendered.height, testing_support::FactsOf(GetParam().fixture).height);

    // Same size, a new file in its place.
    std::filesystem::remove(file);
    // A different file under the same name: the detector has to notice the change and decode once
    // more, so Discoveries rises by exactly one.
    std::filesystem::copy_file(testing_support::MediaFile(MediaFixture::Mp4VideoOnly), file);
    const Detected changed = Detect(NewDetector().Get(), file);
    EXPECT_EQ(MediaDet::Discoveries(), before + 1);
    EXPECT_EQ(changed.width, testing_support::FactsOf(MediaFixture::Mp4VideoOnly).width);
}

// A Matroska file whose seek head names itself is refused before the discoverer's demuxer reads it, which
// would recurse until the program went down.
TEST(Detector, FilesThatAreNotMediaFail) {
    auto det = NewDetector();
    // A missing path gives VFW_E_NOT_FOUND, unlike the generic failure for a file that exists but
    // is not media.
    EXPECT_EQ(det->put_Filename(u"/nonexistent/file.avi"), VFW_E_NOT_FOUND);
    EXPECT_TRUE(com::FAILED(
        det->put_Filename(com::WideString(testing_support::MediaFile(MediaFixture::NotMedia)).c_str())));
    LONG count = 0;
    // After a refused file the detector holds nothing, so counting streams fails.
    EXPECT_TRUE(com::FAILED(det->get_OutputStreams(&count)));
    const int before = MediaDet::Discoveries();
    EXPECT_EQ(
        det->put_Filename(
            com::WideString(testing_support::SeekHeadLoopFile(testing_support::FixtureFolder())).c_str()),
        VFW_E_UNSUPPORTED_STREAM);
    // An unchanged count shows that the self-naming seek head was refused before any decoding
    // began.
    EXPECT_EQ(MediaDet::Discoveries(), before);
    EXPECT_TRUE(com::FAILED(det->get_OutputStreams(&count)));
}

struct GrabCase {
    const char* name;
    double seconds;
    LONG width, height;
    QRgb colour; // of the whole picture
};

class FrameGrab : public ::testing::TestWithParam<GrabCase> {};

// The frame of the time asked for, at the size asked for, as a bitmap file any reader opens; at or past the
// end the last frame.
TEST_P(FrameGrab, WritesTheFrameAtTheTimeAtTheSizeAsked) {
    auto det = NewDetector();
    ASSERT_EQ(det->put_Filename(com::WideString(testing_support::RedThenBlueClip()).c_str()), com::S_OK);
    testing_support::TempDir dir;
    const std::string file = dir.File("grab.bmp");
    // The arguments are the time in seconds, the bitmap's width and height, and the output path.
    ASSERT_EQ(det->WriteBitmapBits(GetParam().seconds, GetParam().width, GetParam().height,
                                   com::WideString(file).c_str()),
              com::S_OK);
    const QImage image(QString::fromStdString(file), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), GetParam().width);
    EXPECT_EQ(image.height(), GetParam().height);
    // Two pixels inside the top-left and bottom-right corners and the centre; 40 per channel
    // allows for compression loss.
    for (QPoint p : {QPoint(2, 2), QPoint(image.width() / 2, image.height() / 2),
                     QPoint(image.width() - 3, image.height() - 3)}) {
        const QRgb got = image.pixel(p);
        EXPECT_NEAR(qRed(got), qRed(GetParam().colour), 40) << p.x() << "," << p.y();
        EXPECT_NEAR(qGreen(got), qGreen(GetParam().colour), 40) << p.x() << "," << p.y();
        EXPECT_NEAR(qBlue(got), qBlue(GetParam().colour), 40) << p.x() << "," << p.y();
    }
}

// The clip is red before its one-second mark and blue after. So 0.4 s and 0.2 s give red, 1.5 s
// gives blue, and 9.0 s, past the end, gives the last frame, blue. 88 x 50 is not 176 x 144's
// shape, so the frame is stretched to the size asked.
INSTANTIATE_TEST_SUITE_P(Times, FrameGrab,
                         ::testing::Values(GrabCase{"FirstSecondNative", 0.4, 176, 144, qRgb(255, 0, 0)},
                                           GrabCase{"SecondSecondNative", 1.5, 176, 144, qRgb(0, 0, 255)},
                                           GrabCase{"Scaled", 0.2, 88, 50, qRgb(255, 0, 0)},
                                           GrabCase{"PastTheEnd", 9.0, 176, 144, qRgb(0, 0, 255)}),
                         testing_support::CaseName());

// The capture takes the picture as the renderer shows it: a telephone's video turned upright, at the size the
// detector gives for it.
TEST(FrameGrab, TakesATurnedPictureUpright) {
    auto det = NewDetector();
    ASSERT_EQ(det->put_Filename(com::WideString(testing_support::MediaFile(MediaFixture::Mp4Turned)).c_str()),
              com::S_OK);
    testing_support::TempDir dir;
    const std::string file = dir.File("grab.bmp");
    // 180 x 320 is the size as shown, width and height swapped from the stored 320 x 180.
    ASSERT_EQ(det->WriteBitmapBits(0.5, 180, 320, com::WideString(file).c_str()), com::S_OK);
    const QImage image(QString::fromStdString(file), "BMP");
    ASSERT_EQ(image.size(), QSize(180, 320));
    // The stored left half ends up on top: rows above about y = 160 show TurnedLeftHalf at any
    // column, and rows below show TurnedRightHalf, which the edge pixels at x = 10 and x = 170
    // check.
    EXPECT_TRUE(testing_support::NearColour(image.pixel(90, 60), testing_support::TurnedLeftHalf))
        << "the stored left half on top: " << std::hex << image.pixel(90, 60);
    EXPECT_TRUE(testing_support::NearColour(image.pixel(90, 260), testing_support::TurnedRightHalf))
        << std::hex << image.pixel(90, 260);
    EXPECT_TRUE(testing_support::NearColour(image.pixel(10, 150), testing_support::TurnedLeftHalf));
    EXPECT_TRUE(testing_support::NearColour(image.pixel(170, 170), testing_support::TurnedRightHalf));
}

struct CombCase {
    const char* name;
    MediaFixture fixture;
    bool combed; // as shown
};

class InterlacedGrab : public ::testing::TestWithParam<CombCase> {};

// A capture of an interlaced stream is deinterlaced as it is shown; a progressive one is taken as it is
// (the same pictures said to be progressive keep their combs).
TEST_P(InterlacedGrab, IsDeinterlacedOnlyWhenTheStreamSaysSo) {
    auto det = NewDetector();
    ASSERT_EQ(det->put_Filename(com::WideString(testing_support::MediaFile(GetParam().fixture)).c_str()),
              com::S_OK);
    testing_support::TempDir dir;
    const std::string file = dir.File("grab.bmp");
    // Taken at the stream's own 720 x 576, because scaling would blur the combs being checked.
    ASSERT_EQ(det->WriteBitmapBits(1.0, 720, 576, com::WideString(file).c_str()), com::S_OK);
    const QImage image(QString::fromStdString(file), "BMP");
    ASSERT_EQ(image.size(), QSize(720, 576));
    EXPECT_TRUE(testing_support::CombedAsSaid(image, GetParam().combed));
}

// The interlaced stream is expected free of combs because it is deinterlaced; the progressive one
// keeps the combs its pictures hold.
INSTANTIATE_TEST_SUITE_P(Streams, InterlacedGrab,
                         ::testing::Values(CombCase{"Interlaced", MediaFixture::Mpeg2Interlaced, false},
                                           CombCase{"Progressive", MediaFixture::Mpeg2CombedProgressive,
                                                    true}),
                         testing_support::CaseName());

TEST(FrameGrab, RefusesWhatHasNoPictureAndBadArguments) {
    testing_support::TempDir dir;
    const std::u16string file = com::WideString(dir.File("grab.bmp"));
    auto det = NewDetector();
    // Grabbing before any file is opened gives E_UNEXPECTED.
    EXPECT_EQ(det->WriteBitmapBits(0.0, 16, 16, file.c_str()), com::E_UNEXPECTED) << "no file yet";
    const std::string tone = dir.File("tone.wav");
    ASSERT_TRUE(testing_support::MakeToneFile(tone, testing_support::AudioFormat::Wav, 1.0));
    ASSERT_EQ(det->put_Filename(com::WideString(tone).c_str()), com::S_OK);
    // A WAV tone opens, but it has no picture to grab.
    EXPECT_EQ(det->WriteBitmapBits(0.0, 16, 16, file.c_str()), VFW_E_UNSUPPORTED_STREAM);
    ASSERT_EQ(det->put_Filename(com::WideString(testing_support::RedThenBlueClip()).c_str()), com::S_OK);
    // Zero width, negative time and a null path are each refused before any frame is read.
    EXPECT_EQ(det->WriteBitmapBits(0.0, 0, 16, file.c_str()), com::E_INVALIDARG);
    EXPECT_EQ(det->WriteBitmapBits(-1.0, 16, 16, file.c_str()), com::E_INVALIDARG);
    EXPECT_EQ(det->WriteBitmapBits(0.0, 16, 16, nullptr), com::E_POINTER);
    // A path in a folder that does not exist fails when the file is written.
    EXPECT_TRUE(
        com::FAILED(det->WriteBitmapBits(0.0, 16, 16, com::WideString(dir.File("none/grab.bmp")).c_str())));
    // None of the refused grabs leaves a bitmap at the path.
    EXPECT_FALSE(std::filesystem::exists(dir.File("grab.bmp")));
}

} // namespace
