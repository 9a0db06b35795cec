#include "platform/gst/MatroskaCheck.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace gst {

namespace {

// Element identifiers, with their length markers, as the demuxer compares them.
constexpr std::uint32_t EbmlHeaderId = 0x1A45DFA3;
constexpr std::uint32_t SegmentId = 0x18538067;
constexpr std::uint32_t SeekHeadId = 0x114D9B74;
constexpr std::uint32_t SeekEntryId = 0x4DBB;
constexpr std::uint32_t SeekIdId = 0x53AB;
constexpr std::uint32_t SeekPositionId = 0x53AC;
constexpr std::uint32_t ClusterId = 0x1F43B675;
constexpr std::uint32_t ChaptersId = 0x1043A770;
constexpr std::uint32_t EditionEntryId = 0x45B9;
constexpr std::uint32_t ChapterAtomId = 0xB6;
constexpr std::uint32_t TagsId = 0x1254C367;
constexpr std::uint32_t TagId = 0x7373;
constexpr std::uint32_t SimpleTagId = 0x67C8;

constexpr std::uint64_t UnknownLength = std::numeric_limits<std::uint64_t>::max();
// The demuxer's own "unknown" length, refused where it reads a value.
constexpr std::uint64_t EbmlUnknownLength = 0x00FFFFFFFFFFFFFF;
// An element longer than this is passed over unread by the demuxer.
constexpr std::uint64_t LargestParsed = 15 * 1024 * 1024;

// What a file may hold. A real file has one or two seek heads (the second named by the first), read three
// times at most, and chapters or tags nested a few levels; the demuxer's stack lasts some ten thousand
// levels.
constexpr int LongestSeekHeadChain = 64;
constexpr std::uint64_t MostSeekHeadReads = 1024;
constexpr std::uint64_t MostSeekHeadBytes = 64 << 20;
constexpr int DeepestNesting = 64;
// Beyond these the file is an attack on the check itself: refused.
constexpr std::size_t MostLinkedElements = 1 << 16;
// The segment's elements looked at; a real file has one cluster a second or so.
constexpr std::uint64_t MostTopLevelElements = 1 << 22;

// The outcome of a read, as the demuxer's reader tells them apart: Eos, too few bytes; Error, a malformed
// element; Parse, an element longer than what holds it.
enum class Flow { Ok, Eos, Error, Parse };

struct Header {
    std::uint32_t id = 0;
    std::uint64_t length = 0; // UnknownLength when the element says it does not know
    std::uint32_t prefix = 0; // the identifier's and the length's bytes
};

// The element header at P, with Available bytes there, read as the demuxer reads one.
Flow ReadHeader(const std::uint8_t* P, std::uint64_t Available, Header& H) {
    if (Available < 2)
        return Flow::Eos;
    std::uint32_t idBytes = 1;
    for (unsigned mask = 0x80; idBytes <= 4 && (P[0] & mask) == 0; mask >>= 1)
        ++idBytes;
    if (idBytes > 4)
        return Flow::Error;
    if (Available < idBytes + 1)
        return Flow::Eos;
    std::uint32_t id = 0;
    for (std::uint32_t i = 0; i < idBytes; ++i)
        id = (id << 8) | P[i];
    const std::uint8_t first = P[idBytes];
    std::uint32_t sizeBytes = 1;
    unsigned mask = 0x80;
    for (; sizeBytes <= 8 && (first & mask) == 0; mask >>= 1)
        ++sizeBytes;
    if (sizeBytes > 8)
        return Flow::Error;
    if (Available < idBytes + sizeBytes)
        return Flow::Eos;
    std::uint64_t length = first & (mask - 1);
    std::uint32_t ones = length == mask - 1 ? 1 : 0;
    for (std::uint32_t i = 1; i < sizeBytes; ++i) {
        const std::uint8_t b = P[idBytes + i];
        ones += b == 0xFF ? 1 : 0;
        length = (length << 8) | b;
    }
    H = {id, ones == sizeBytes ? UnknownLength : length, idBytes + sizeBytes};
    return Flow::Ok;
}

// The bytes the demuxer's reader keeps for an element, and the skips it makes: they count in 32 bits.
std::uint32_t Truncated(std::uint64_t Count) {
    return static_cast<std::uint32_t>(Count);
}

// The demuxer's reader over one element it has read whole: a stack of nested elements, each read from its
// start to its end. An element whose parse fails half-way stays on the stack, as it does in the demuxer.
class ElementReader {
public:
    ElementReader(const std::uint8_t* Data, std::size_t Size) : data_(Data) { levels_.push_back({0, Size}); }

    Flow Peek(Header& H) const { return ReadHeader(data_ + Top().pos, Top().end - Top().pos, H); }

    // Whether the innermost element has a byte left; when it has none it is left (but never the outermost).
    bool HasRemaining() {
        if (Top().end > Top().pos)
            return true;
        if (levels_.size() > 1)
            levels_.pop_back();
        return false;
    }

    Flow EnterMaster() {
        Header h;
        if (const Flow flow = Peek(h); flow != Flow::Ok)
            return flow;
        Top().pos += h.prefix;
        const std::uint64_t length = Truncated(h.length);
        if (length > Top().end - Top().pos)
            return Flow::Parse;
        const std::uint64_t start = Top().pos;
        Top().pos += length;
        levels_.push_back({start, start + length});
        return Flow::Ok;
    }

    Flow Skip() {
        Header h;
        if (const Flow flow = Peek(h); flow != Flow::Ok)
            return flow;
        const std::uint64_t count = Truncated(h.length + h.prefix);
        if (count > Top().end - Top().pos)
            return Flow::Parse;
        Top().pos += count;
        return Flow::Ok;
    }

    Flow ReadUnsigned(std::uint64_t& Value) {
        Header h;
        if (const Flow flow = Peek(h); flow != Flow::Ok)
            return flow;
        Top().pos += h.prefix;
        if (h.length == UnknownLength || h.length == EbmlUnknownLength || h.length >= 0xFFFFFFFF)
            return Flow::Error;
        if (h.length > Top().end - Top().pos)
            return Flow::Parse;
        const std::uint8_t* bytes = data_ + Top().pos;
        Top().pos += h.length;
        if (h.length > 8)
            return Flow::Error;
        Value = 0;
        for (std::uint64_t i = 0; i < h.length; ++i)
            Value = (Value << 8) | bytes[i];
        return Flow::Ok;
    }

private:
    struct Level {
        std::uint64_t pos, end;
    };
    Level& Top() { return levels_.back(); }
    const Level& Top() const { return levels_.back(); }

    const std::uint8_t* data_;
    std::vector<Level> levels_;
};

// An element a seek head sends the demuxer to: its identifier and its place from the segment's start.
struct Link {
    std::uint32_t id;
    std::uint64_t position;
};

bool Followed(std::uint32_t Id) {
    return Id == SeekHeadId || Id == ChaptersId || Id == TagsId;
}

// One entry of a seek head, read as the demuxer reads it; the reader stands on it.
void ReadSeekEntry(ElementReader& Reader, std::vector<Link>& Links) {
    if (Reader.EnterMaster() != Flow::Ok)
        return;
    std::uint32_t id = 0;
    std::uint64_t position = UnknownLength;
    Flow flow = Flow::Ok;
    while (flow == Flow::Ok && Reader.HasRemaining()) {
        Header h;
        if ((flow = Reader.Peek(h)) != Flow::Ok)
            break;
        std::uint64_t value = 0;
        if (h.id == SeekIdId) {
            if ((flow = Reader.ReadUnsigned(value)) == Flow::Ok)
                id = static_cast<std::uint32_t>(value); // kept in 32 bits
        } else if (h.id == SeekPositionId) {
            if ((flow = Reader.ReadUnsigned(value)) == Flow::Ok &&
                value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                position = value;
        } else {
            flow = Reader.Skip();
        }
    }
    if ((flow == Flow::Ok || flow == Flow::Eos) && id != 0 && position != UnknownLength && Followed(id))
        Links.push_back({id, position});
}

// The entries of the seek head in Element (read whole) that send the demuxer to an element it recurses on;
// none when there are more than a file has any use for.
std::optional<std::vector<Link>> SeekHeadLinks(const std::vector<std::uint8_t>& Element) {
    std::vector<Link> links;
    ElementReader reader(Element.data(), Element.size());
    if (reader.EnterMaster() != Flow::Ok)
        return links;
    Flow flow = Flow::Ok;
    while (flow == Flow::Ok && reader.HasRemaining()) {
        Header h;
        if ((flow = reader.Peek(h)) != Flow::Ok)
            break;
        if (h.id == SeekEntryId)
            ReadSeekEntry(reader, links); // a failed entry is passed over
        else
            flow = reader.Skip();
        if (links.size() > MostLinkedElements)
            return std::nullopt;
    }
    return links;
}

// How deep Nested elements lie in one another in Element (read whole): chapter atoms in the editions of
// chapters, simple tags in the tags' tags. Only the elements the demuxer enters are entered, and it stops
// where it fails to read one; any other child is passed over.
int NestingDepth(const std::vector<std::uint8_t>& Element, std::uint32_t Level, std::uint32_t Nested) {
    struct Open {
        std::uint64_t end;
        std::uint32_t id;
    };
    std::vector<Open> open;
    Header h;
    if (ReadHeader(Element.data(), Element.size(), h) != Flow::Ok ||
        Truncated(h.length) > Element.size() - h.prefix)
        return 0;
    open.push_back({h.prefix + std::uint64_t{Truncated(h.length)}, h.id});
    std::uint64_t pos = h.prefix;
    int depth = 0, deepest = 0;
    while (!open.empty()) {
        const Open top = open.back();
        if (pos >= top.end) {
            depth -= top.id == Nested ? 1 : 0;
            open.pop_back();
            continue;
        }
        if (ReadHeader(Element.data() + pos, top.end - pos, h) != Flow::Ok)
            break;
        const bool entered = (h.id == Level && open.size() == 1) || (h.id == Nested && open.size() > 1);
        if (entered) {
            if (Truncated(h.length) > top.end - pos - h.prefix)
                break;
            pos += h.prefix;
            open.push_back({pos + Truncated(h.length), h.id});
            if (h.id == Nested)
                deepest = std::max(deepest, ++depth);
            if (deepest > DeepestNesting)
                break;
        } else {
            const std::uint64_t count = Truncated(h.length + h.prefix);
            if (count > top.end - pos)
                break;
            pos += count;
        }
    }
    return deepest;
}

// Reads through a small window, so that a walk over element headers reads the file a page at a time.
class Bytes {
public:
    Bytes(const ByteSource& Read, std::uint64_t Base, std::uint64_t Size)
        : read_(Read), base_(Base), size_(Size) {}

    std::uint64_t Size() const { return size_; }

    // Up to Length (at most a window) bytes at At; fewer at the end.
    std::pair<const std::uint8_t*, std::size_t> Peek(std::uint64_t At, std::size_t Length) {
        if (At >= size_)
            return {nullptr, 0};
        if (At < windowAt_ || At + Length > windowAt_ + window_.size()) {
            window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(WindowBytes, size_ - At)));
            window_.resize(read_(base_ + At, window_.data(), window_.size()));
            windowAt_ = At;
        }
        const std::uint64_t offset = At - windowAt_;
        return {window_.data() + offset,
                static_cast<std::size_t>(std::min<std::uint64_t>(Length, window_.size() - offset))};
    }

    Flow HeaderAt(std::uint64_t At, Header& H) {
        const auto [bytes, count] = Peek(At, 12);
        return bytes == nullptr ? Flow::Eos : ReadHeader(bytes, count, H);
    }

    bool Read(std::uint64_t At, std::uint64_t Length, std::vector<std::uint8_t>& To) {
        if (At > size_ || Length > size_ - At)
            return false;
        To.resize(static_cast<std::size_t>(Length));
        return read_(base_ + At, To.data(), To.size()) == To.size();
    }

private:
    static constexpr std::size_t WindowBytes = 4096;
    const ByteSource& read_;
    const std::uint64_t base_, size_;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowAt_ = 0;
};

// What the demuxer does with the seek heads, chapters and tags it reads.
class Check {
public:
    explicit Check(Bytes& File) : file_(File) {}

    // A seek head at At, in the segment that starts at SegmentStart, that the demuxer meets among the
    // segment's elements.
    bool SeekHeadRead(std::uint64_t At, std::uint64_t Length, std::uint64_t SegmentStart) {
        return Visit({SegmentStart, At}, Length, 1) != nullptr;
    }

    bool NestingRead(std::uint64_t At, std::uint64_t Length, std::uint32_t Id) {
        if (!nestingsRead_.insert(At).second)
            return true;
        if (nestingsRead_.size() > MostLinkedElements)
            return Fail(ManyElements);
        std::vector<std::uint8_t> element;
        if (!file_.Read(At, Length, element))
            return true;
        const bool chapters = Id == ChaptersId;
        if (NestingDepth(element, chapters ? EditionEntryId : TagId, chapters ? ChapterAtomId : SimpleTagId) >
            DeepestNesting)
            return Fail(chapters ? "chapters nest deeper than any film has them"
                                 : "tags nest deeper than any file has them");
        return true;
    }

    const std::string& Reason() const { return reason_; }

private:
    // A seek head, by its segment's start and its place: what parsing it costs the demuxer, all it names
    // parsed in turn.
    struct Node {
        bool open = true; // being parsed: met again, it is a loop
        int chain = 1;    // seek heads parsed one inside the other, this one the first
        std::uint64_t reads = 1, bytes = 0;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    static constexpr const char* LongChain =
        "seek heads name one another in a chain longer than any file has";
    static constexpr const char* ManyElements = "the seek heads name more elements than any file has";

    bool Fail(const char* What) {
        if (reason_.empty())
            reason_ = What;
        return false;
    }

    // The element Link sends the demuxer to, when it parses it there: its place and its length.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Target(const Link& L, std::uint64_t SegmentStart) {
        if (L.position + SegmentStart + 12 >= file_.Size())
            return std::nullopt;
        const std::uint64_t at = L.position + SegmentStart;
        Header h;
        if (file_.HeaderAt(at, h) != Flow::Ok || h.id != L.id || h.length == UnknownLength ||
            h.length + h.prefix > LargestParsed || h.length + h.prefix > file_.Size() - at)
            return std::nullopt;
        return std::pair{at, h.length + h.prefix};
    }

    // Parses the seek head as the demuxer does, Chain deep; null when something it leads to is refused.
    const Node* Visit(const Key& At, std::uint64_t Length, int Chain) {
        if (Chain > LongestSeekHeadChain) {
            Fail(LongChain);
            return nullptr;
        }
        if (const auto known = nodes_.find(At); known != nodes_.end()) {
            if (!known->second.open)
                return &known->second;
            Fail("a seek head names itself, or one that leads back to it");
            return nullptr;
        }
        if (nodes_.size() > MostLinkedElements) {
            Fail(ManyElements);
            return nullptr;
        }
        nodes_.emplace(At, Node{});
        std::optional<std::vector<Link>> links;
        {
            std::vector<std::uint8_t> element;
            links = file_.Read(At.second, Length, element) ? SeekHeadLinks(element) : std::vector<Link>{};
        }
        if (!links) {
            Fail(ManyElements);
            return nullptr;
        }
        Node result;
        result.bytes = Length;
        for (const Link& link : *links) {
            const auto target = Target(link, At.first);
            if (!target)
                continue;
            if (link.id != SeekHeadId) {
                if (!NestingRead(target->first, target->second, link.id))
                    return nullptr;
                continue;
            }
            const Node* named = Visit({At.first, target->first}, target->second, Chain + 1);
            if (named == nullptr)
                return nullptr;
            result.chain = std::max(result.chain, named->chain + 1);
            result.reads = std::min(result.reads + named->reads, MostSeekHeadReads + 1);
            result.bytes = std::min(result.bytes + named->bytes, MostSeekHeadBytes + 1);
        }
        if (result.chain > LongestSeekHeadChain) {
            Fail(LongChain);
            return nullptr;
        }
        if (result.reads > MostSeekHeadReads || result.bytes > MostSeekHeadBytes) {
            Fail("the seek heads have the demuxer read them over and over");
            return nullptr;
        }
        result.open = false;
        return &(nodes_[At] = result);
    }

    Bytes& file_;
    std::map<Key, Node> nodes_;
    std::set<std::uint64_t> nestingsRead_;
    std::string reason_;
};

// Where the data a demuxer of Matroska would get starts: after any ID3v2 or APE tags in front, which their
// own demuxers take away first.
std::uint64_t AfterLeadingTags(const ByteSource& Read, std::uint64_t Size) {
    std::uint64_t at = 0;
    for (;;) {
        std::uint8_t head[32] = {};
        const std::size_t got = Read(at, head, std::min<std::uint64_t>(sizeof head, Size - at));
        if (got >= 10 && head[0] == 'I' && head[1] == 'D' && head[2] == '3' && head[3] != 0xFF &&
            head[4] != 0xFF && ((head[6] | head[7] | head[8] | head[9]) & 0x80) == 0) {
            const std::uint64_t body =
                (std::uint64_t{head[6]} << 21) | (head[7] << 14) | (head[8] << 7) | head[9];
            at += 10 + body + ((head[5] & 0x10) != 0 ? 10 : 0);
        } else if (got == 32 && std::equal(head, head + 8, "APETAGEX")) {
            const std::uint64_t body =
                head[12] | (head[13] << 8) | (head[14] << 16) | (std::uint64_t{head[15]} << 24);
            at += 32 + body;
        } else {
            return at;
        }
        if (at >= Size)
            return Size;
    }
}

} // namespace

bool MatroskaLinksEnd(const ByteSource& Read, std::uint64_t Size, std::string* Reason) {
    const std::uint64_t base = AfterLeadingTags(Read, Size);
    Bytes file(Read, base, Size - base);
    Check check(file);
    auto refused = [&] {
        if (Reason != nullptr)
            *Reason = check.Reason();
        return false;
    };
    // The demuxer's way through the file: the EBML header first, then elements until a segment, whose
    // elements follow one another (a cluster's are passed over here), until another EBML header starts the
    // next segment.
    enum class Expect { Header, Segment, Elements } expect = Expect::Header;
    std::uint64_t at = 0, segmentStart = 0;
    for (std::uint64_t elements = 0; at < file.Size() && elements < MostTopLevelElements; ++elements) {
        Header h;
        if (file.HeaderAt(at, h) != Flow::Ok)
            break; // the demuxer looks for a cluster from here on: nothing this walk follows
        const std::uint64_t read = h.length == UnknownLength ? UnknownLength : h.length + h.prefix;
        const bool parsed = read <= LargestParsed && read <= file.Size() - at;
        std::uint64_t next = at + Truncated(read);
        switch (expect) {
        case Expect::Header:
            if (h.id != EbmlHeaderId)
                return true; // not Matroska, or not a file the demuxer reads at all
            if (parsed)
                expect = Expect::Segment;
            break;
        case Expect::Segment:
            if (h.id == SegmentId) {
                next = at + h.prefix;
                segmentStart = next;
                expect = Expect::Elements;
            }
            break;
        case Expect::Elements:
            if (h.id == EbmlHeaderId) {
                expect = Expect::Segment;
            } else if (h.id == ClusterId) {
                // The demuxer reads on through the cluster's blocks; one of unknown length ends where the
                // file ends, as far as anything here is concerned.
                if (h.length == UnknownLength)
                    return true;
                next = at + h.prefix + h.length;
            } else if (parsed && h.id == SeekHeadId) {
                if (!check.SeekHeadRead(at, read, segmentStart))
                    return refused();
            } else if (parsed && (h.id == ChaptersId || h.id == TagsId)) {
                if (!check.NestingRead(at, read, h.id))
                    return refused();
            }
            break;
        }
        if (next <= at)
            break; // the demuxer stands still there
        at = next;
    }
    return true;
}

bool MatroskaFileLinksEnd(const std::string& Path, std::string* Reason) {
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const ByteSource read = [fd](std::uint64_t At, std::uint8_t* To, std::size_t Length) {
        std::size_t got = 0;
        while (got < Length) {
            const ssize_t n = ::pread(fd, To + got, Length - got, static_cast<off_t>(At + got));
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    const bool ends = size <= 0 || MatroskaLinksEnd(read, static_cast<std::uint64_t>(size), Reason);
    ::close(fd);
    return ends;
}

} // namespace gst
