/*
 * Builds and edits Matroska bytes for tests. EBML elements are written with big-endian identifiers
 * and length fields whose width is marked in their first byte, and HeaderAt reads such headers
 * back. MatroskaLayout takes a file, sets its segment's length to unknown so that bytes can be
 * added or changed without fixing that length, and finds the first seek head so tests can rewrite
 * it in place, append elements or put an ID3 tag in front. SeekHeadLoopFile uses it to write a
 * file whose seek head points at itself.
 */
#include "tests/support/MatroskaFixtures.h"

#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace testing_support {

namespace {

constexpr std::uint32_t SegmentId = 0x18538067;
constexpr std::uint32_t SeekHeadId = 0x114D9B74;

// Writes the lowest byte last: 0x1234 in 3 bytes gives 00 12 34. Higher bytes that do not fit are
// dropped.
std::string BigEndian(std::uint64_t Value, int Bytes) {
    std::string text(static_cast<std::size_t>(Bytes), '\0');
    for (int i = Bytes - 1; i >= 0; --i, Value >>= 8)
        text[static_cast<std::size_t>(i)] = static_cast<char>(Value & 0xFF);
    return text;
}

int IdBytes(std::uint32_t Id) {
    // An identifier keeps its marker bits in its value, so its width is just the number of bytes
    // the value needs; for example, 0x4DBB takes 2.
    return Id > 0xFFFFFF ? 4 : Id > 0xFFFF ? 3 : Id > 0xFF ? 2 : 1;
}

// A length in Bytes bytes, with its marker.
std::string Length(std::uint64_t Value, int Bytes) {
    std::string text = BigEndian(Value, Bytes);
    // The marker is the bit that gives the width: 0x80 for one byte, down to 0x01 for eight, so
    // Length(5, 1) is 0x85. The value must fit below that bit.
    text[0] = static_cast<char>(text[0] | (0x80 >> (Bytes - 1)));
    return text;
}

// The element header at At: its identifier and where its length and its body start.
struct Header {
    std::uint32_t id = 0;
    std::size_t lengthAt = 0, bodyAt = 0;
    std::uint64_t length = 0;
};

Header HeaderAt(const std::string& Bytes, std::size_t At) {
    // Bytes.at throws std::out_of_range if a header runs past the end of the bytes.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(Bytes.at(i)); };
    Header h;
    int idBytes = 1;
    while ((byte(At) & (0x80 >> (idBytes - 1))) == 0)
        ++idBytes;
    for (int i = 0; i < idBytes; ++i)
        h.id = (h.id << 8) | byte(At + static_cast<std::size_t>(i));
    h.lengthAt = At + static_cast<std::size_t>(idBytes);
    int lengthBytes = 1;
    while ((byte(h.lengthAt) & (0x80 >> (lengthBytes - 1))) == 0)
        ++lengthBytes;
    // Clears the marker from the first length byte (0x82 gives 2) and adds the remaining bytes. A
    // length with all bits set is read as a plain number.
    h.length = byte(h.lengthAt) & ((0x80 >> (lengthBytes - 1)) - 1);
    for (int i = 1; i < lengthBytes; ++i)
        h.length = (h.length << 8) | byte(h.lengthAt + static_cast<std::size_t>(i));
    h.bodyAt = h.lengthAt + static_cast<std::size_t>(lengthBytes);
    return h;
}

} // namespace

std::string EbmlElement(std::uint32_t Id, const std::string& Body) {
    // A body shorter than 127 bytes gets a one-byte length. A length of 127 in one byte would have
    // every value bit set, so it and anything longer get eight bytes.
    return BigEndian(Id, IdBytes(Id)) + Length(Body.size(), Body.size() < 127 ? 1 : 8) + Body;
}

std::string SeekHeadElement(const std::vector<SeekEntry>& Entries) {
    std::string body;
    for (const SeekEntry& entry : Entries)
        body += EbmlElement(0x4DBB, EbmlElement(0x53AB, BigEndian(entry.id, IdBytes(entry.id))) +
                                        EbmlElement(0x53AC, BigEndian(entry.position, 8)));
    return EbmlElement(SeekHeadId, body);
}

std::string NestedChapters(int Depth) {
    std::string atom;
    for (int i = 0; i < Depth; ++i)
        atom =
            EbmlElement(0xB6, EbmlElement(0x91, std::string(1, '\0')) + atom); // a start time, then the atom
    return EbmlElement(0x1043A770, EbmlElement(0x45B9, atom));
}

std::string NestedTags(int Depth) {
    std::string tag;
    for (int i = 0; i < Depth; ++i)
        tag = EbmlElement(0x67C8, EbmlElement(0x45A3, "A") + tag); // a name, then the tag
    return EbmlElement(0x1254C367, EbmlElement(0x7373, tag));
}

const std::string& SmallMatroskaBytes(bool Ffmpeg) {
    // Both files are made on the first call, whichever one was asked for. A failure to make either
    // is reported as a test failure.
    static const std::string made[2] = {
        [] {
            const std::string path = FixtureFolder() + "/small-gstreamer.mkv";
            EXPECT_TRUE(
                MakeMediaFile("videotestsrc num-buffers=5 ! video/x-raw,width=64,height=48,framerate=25/1 ! "
                              "vp8enc deadline=1 ! matroskamux ! filesink location={out}",
                              path));
            return ReadFile(path);
        }(),
        [] {
            const std::string path = FixtureFolder() + "/small-ffmpeg.mkv";
            const std::string command =
                "ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=64x48:r=25:d=0.2 "
                "-c:v mpeg4 '" +
                path + "'";
            EXPECT_EQ(std::system(command.c_str()), 0) << "ffmpeg could not make " << path;
            return ReadFile(path);
        }(),
    };
    return made[Ffmpeg ? 1 : 0];
}

MatroskaLayout::MatroskaLayout(std::string Bytes) : bytes_(std::move(Bytes)) {
    const Header ebml = HeaderAt(bytes_, 0);
    // The segment must come straight after the EBML header.
    const Header segment = HeaderAt(bytes_, ebml.bodyAt + ebml.length);
    if (segment.id != SegmentId)
        throw std::runtime_error("no segment after the EBML header");
    const std::size_t lengthBytes = segment.bodyAt - segment.lengthAt;
    // Writes the same width with every value bit set, which marks the length as unknown and keeps
    // every later offset in place. An eight-byte field becomes 01 FF FF FF FF FF FF FF.
    bytes_.replace(segment.lengthAt, lengthBytes,
                   Length((1ULL << (7 * lengthBytes)) - 1, static_cast<int>(lengthBytes)));
    segmentStart_ = segment.bodyAt;
    // Walks the segment's top-level elements by their own lengths and stops at the first seek
    // head, storing where it starts and its full size, header included.
    for (std::size_t at = segmentStart_; at < bytes_.size();) {
        const Header h = HeaderAt(bytes_, at);
        if (h.id == SeekHeadId) {
            seekHeadAt_ = at;
            seekHeadLength_ = h.bodyAt - at + h.length;
            return;
        }
        at = h.bodyAt + h.length;
    }
    throw std::runtime_error("no seek head in the segment");
}

void MatroskaLayout::RewriteSeekHead(const std::vector<SeekEntry>& Entries) {
    const Header old = HeaderAt(bytes_, seekHeadAt_);
    std::string body = SeekHeadElement(Entries);
    // Removes the new element's header, so only the entries remain to replace the old body.
    body = body.substr(HeaderAt(body, 0).bodyAt); // the entries alone
    const std::size_t room = old.length - body.size();
    // A leftover of one byte cannot be filled, since a void element needs at least an identifier
    // byte and a length byte.
    if (old.length < body.size() || room == 1)
        throw std::runtime_error("the entries do not fit the seek head");
    if (room > 0) // a void of the room left, its length in one byte or in eight
        body += room - 2 < 127 ? EbmlElement(0xEC, std::string(room - 2, '\0'))
                               : "\xEC" + Length(room - 9, 8) + std::string(room - 9, '\0');
    bytes_.replace(old.bodyAt, old.length, body);
}

std::uint64_t MatroskaLayout::Append(const std::string& Element) {
    // The element's offset is End()'s value before the bytes are added.
    const std::uint64_t at = End();
    bytes_ += Element;
    return at;
}

void MatroskaLayout::PrependId3Tag() {
    // Puts 20 bytes in front, a ten-byte tag header and ten zero bytes, and shifts the stored
    // offsets by the same 20.
    bytes_.insert(0, std::string("ID3\x04\0\0\0\0\0\x0A", 10) + std::string(10, '\0'));
    segmentStart_ += 20;
    seekHeadAt_ += 20;
}

std::string SeekHeadLoopFile(const std::string& Folder, const std::string& Name) {
    MatroskaLayout file(ReadFile(MediaFile(MediaFixture::MkvVp8Vorbis)));
    // The only entry left points at the seek head itself, so the file's seek head refers back to
    // where it is.
    file.RewriteSeekHead({{SeekHeadId, file.SeekHeadPosition()}});
    const std::string path = Folder + "/" + Name;
    WriteFile(path, file.Bytes());
    return path;
}

} // namespace testing_support
