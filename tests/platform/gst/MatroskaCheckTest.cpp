// Matroska files made by GStreamer and by ffmpeg, then changed as an attacker would change them: the check
// refuses every file whose seek heads, chapters or tags would have the demuxer recurse without end, and
// passes the files as the muxers wrote them and the layouts real files have.

#include "platform/gst/MatroskaCheck.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/MatroskaFixtures.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::MatroskaLayout;
using testing_support::SeekEntry;

constexpr std::uint32_t SeekHeadId = 0x114D9B74;
constexpr std::uint32_t TagsId = 0x1254C367;
constexpr std::uint32_t ChaptersId = 0x1043A770;

bool Passes(const std::string& Bytes, std::string* Reason = nullptr) {
    const gst::ByteSource read = [&Bytes](std::uint64_t At, std::uint8_t* To, std::size_t Length) {
        const std::size_t count = At >= Bytes.size() ? 0 : std::min(Length, Bytes.size() - At);
        std::copy_n(Bytes.data() + At, count, To);
        return count;
    };
    return gst::MatroskaLinksEnd(read, Bytes.size(), Reason);
}

struct Crafted {
    const char* name;
    // Changes the file laid out in the layout; the layout's first seek head is rewritten, elements appended.
    std::function<void(MatroskaLayout&)> change;
    const char* refusal; // what the reason says, or null when the file passes
};

// A chain of Count seek heads at the end of the file, each naming the next Fanout times; the first seek head
// names the chain's first.
void AppendChain(MatroskaLayout& File, int Count, int Fanout) {
    std::uint64_t next = 0;
    for (int i = Count; i > 0; --i) {
        const std::vector<SeekEntry> entries(i == Count ? 0 : Fanout, SeekEntry{SeekHeadId, next});
        next = File.Append(testing_support::SeekHeadElement(entries));
    }
    File.RewriteSeekHead({{SeekHeadId, next}});
}

const Crafted Cases[] = {
    {"AsMade", [](MatroskaLayout&) {}, nullptr},
    {"NamesItself",
     [](MatroskaLayout& f) {
         f.RewriteSeekHead({{SeekHeadId, f.SeekHeadPosition()}});
     },
     "names itself"},
    // Two seek heads that name each other: the first the one at the end, that one the first.
    {"LoopThroughTwo",
     [](MatroskaLayout& f) {
         const std::uint64_t second =
             f.Append(testing_support::SeekHeadElement({{SeekHeadId, f.SeekHeadPosition()}}));
         f.RewriteSeekHead({{SeekHeadId, second}});
     },
     "names itself"},
    // A second seek head at the end, named by the first (as mkvmerge writes them).
    {"SecondSeekHeadAtTheEnd",
     [](MatroskaLayout& f) {
         const std::uint64_t second = f.Append(testing_support::SeekHeadElement({}));
         f.RewriteSeekHead({{SeekHeadId, second}});
     },
     nullptr},
    // The entry names its own seek head as tags: the demuxer finds no tags there and goes no further.
    {"NamesItselfUnderAnotherId",
     [](MatroskaLayout& f) {
         f.RewriteSeekHead({{TagsId, f.SeekHeadPosition()}});
     },
     nullptr},
    // A loop in seek heads no entry names, at the end: the demuxer parses them when it plays that far.
    {"UnnamedLoopAfterTheClusters",
     [](MatroskaLayout& f) {
         const std::uint64_t at = f.End();
         f.Append(testing_support::SeekHeadElement({{SeekHeadId, at}}));
     },
     "names itself"},
    {"ChainOf70", [](MatroskaLayout& f) { AppendChain(f, 70, 1); }, "chain"},
    {"ChainOf20", [](MatroskaLayout& f) { AppendChain(f, 20, 1); }, nullptr},
    // Each names the next twice: 2^12 reads of the last.
    {"FanOut", [](MatroskaLayout& f) { AppendChain(f, 12, 2); }, "over and over"},
    {"ChaptersNested100Deep",
     [](MatroskaLayout& f) {
         f.RewriteSeekHead({{ChaptersId, f.Append(testing_support::NestedChapters(100))}});
     },
     "chapters"},
    {"ChaptersNested3Deep",
     [](MatroskaLayout& f) {
         f.RewriteSeekHead({{ChaptersId, f.Append(testing_support::NestedChapters(3))}});
     },
     nullptr},
    // Read where they lie, after the clusters.
    {"TagsNested100Deep", [](MatroskaLayout& f) { f.Append(testing_support::NestedTags(100)); }, "tags"},
    {"LoopBehindAnId3Tag",
     [](MatroskaLayout& f) {
         f.RewriteSeekHead({{SeekHeadId, f.SeekHeadPosition()}});
         f.PrependId3Tag();
     },
     "names itself"},
};

TEST(MatroskaLinksEnd, RefusesEveryRecursionWithoutEndAndPassesRealLayouts) {
    for (const char* muxer : {"gstreamer", "ffmpeg"}) {
        const std::string made = testing_support::SmallMatroskaBytes(muxer == std::string("ffmpeg"));
        for (const Crafted& c : Cases) {
            SCOPED_TRACE(std::string(muxer) + " " + c.name);
            MatroskaLayout file(made);
            c.change(file);
            std::string reason;
            const bool passes = Passes(file.Bytes(), &reason);
            if (c.refusal == nullptr) {
                EXPECT_TRUE(passes) << reason;
            } else {
                EXPECT_FALSE(passes);
                EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
            }
        }
    }
}

// Files of other kinds, and nothing at all, pass; a file on disk is read as the bytes are.
TEST(MatroskaLinksEnd, OtherFilesPassAndFilesReadAsBytes) {
    for (const auto fixture :
         {testing_support::MediaFixture::Mp4H264Aac, testing_support::MediaFixture::NotMedia,
          testing_support::MediaFixture::MkvVp8Vorbis})
        EXPECT_TRUE(gst::MatroskaFileLinksEnd(testing_support::MediaFile(fixture)))
            << testing_support::NameOf(fixture);
    EXPECT_TRUE(Passes(""));
    EXPECT_TRUE(gst::MatroskaFileLinksEnd("/nonexistent/file.mkv"));
    const testing_support::TempDir dir;
    const std::string looping = testing_support::SeekHeadLoopFile(dir.Path());
    std::string reason;
    EXPECT_FALSE(gst::MatroskaFileLinksEnd(looping, &reason));
    EXPECT_NE(reason.find("names itself"), std::string::npos) << reason;
}

} // namespace
