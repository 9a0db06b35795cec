// Fuzzes the look at a Matroska file's seek heads, chapters and tags before the demuxer reads them: it never
// reads outside the file, gives the same answer for the file on disk as for its bytes and for the file
// behind an ID3v2 tag (whose demuxer hands the rest on), and says why whenever it refuses.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/gst/MatroskaCheck.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

void Check(bool Holds, const char* What) {
    FuzzCheck(Holds, "matroska links", What);
}

bool Verdict(const std::string& Bytes, std::string& Reason) {
    const gst::ByteSource read = [&Bytes](std::uint64_t At, std::uint8_t* To, std::size_t Length) {
        Check(At <= Bytes.size() && Length <= Bytes.size() - At, "reads stay within the file");
        std::copy_n(Bytes.data() + At, Length, To);
        return Length;
    };
    Reason.clear();
    const bool ends = gst::MatroskaLinksEnd(read, Bytes.size(), &Reason);
    Check(ends == Reason.empty(), "a refusal says why, and only a refusal");
    return ends;
}

const std::string& FilePath() {
    static const std::string path = "/tmp/quorel-fuzz-matroska-" + std::to_string(::getpid()) + ".mkv";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string bytes(reinterpret_cast<const char*>(Data), Size);
    std::string reason, again;
    const bool ends = Verdict(bytes, reason);

    const std::string id3 = std::string("ID3\x03\0\0\0\0\0\x05", 10) + std::string(5, '\0');
    Check(Verdict(id3 + bytes, again) == ends && again == reason, "a tag in front changes nothing");

    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << bytes;
    again.clear();
    Check(gst::MatroskaFileLinksEnd(FilePath(), &again) == ends && again == reason,
          "the file is read as its bytes are");
    std::remove(FilePath().c_str());
    return 0;
}
