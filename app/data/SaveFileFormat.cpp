/*
 * Wraps a text in a small tagged binary record and unwraps it again. The layout is a header tag,
 * four 32-bit integers, a text tag, an object id, a 7-bit-group byte count, the text and an end
 * tag. Decoding walks the same sequence through a Reader that throws SaveFileError with the byte
 * offset at the first mismatch, so the encoder and decoder must change together.
 */
#include "app/data/SaveFileFormat.h"

#include <cstdint>
#include <limits>

namespace Telvo::Utils {
namespace {

constexpr std::uint8_t kHeaderTag = 0x00;
constexpr std::uint8_t kTextTag = 0x06;
constexpr std::uint8_t kEndTag = 0x0B;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kNoHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr int kMaxCountBytes = 5;  // a 32-bit count in 7-bit groups

// Least significant byte first, whatever the machine's own order: 1 becomes 01 00 00 00 and -1
// becomes FF FF FF FF. The unsigned copy keeps the shifts well defined for negative values.
void PutInt32(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Reads forward through the bytes; every read checks the bytes left first.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // Cannot wrap below zero, because pos_ moves only after Need has confirmed that the bytes
    // exist.
    std::size_t Left() const { return bytes_.size() - pos_; }

    std::uint8_t Byte(const char* what) {
        Need(1, what);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::int32_t Int32(const char* what) {
        Need(4, what);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(u);
    }
    void ExpectByte(std::uint8_t expected, const char* what) {
        // Taken before the read, so the error names where the field starts and not where it ends.
        const std::size_t at = pos_;
        const std::uint8_t got = Byte(what);
        if (got != expected)
            Fail(what, at, "is " + std::to_string(got) + ", expected " + std::to_string(expected));
    }
    void ExpectInt32(std::int32_t expected, const char* what) {
        const std::size_t at = pos_;
        const std::int32_t got = Int32(what);
        if (got != expected)
            Fail(what, at, "is " + std::to_string(got) + ", expected " + std::to_string(expected));
    }
    // The 7-bit count: at most 5 bytes, at most INT32_MAX.
    std::uint32_t Count(const char* what) {
        const std::size_t at = pos_;
        // Five groups of 7 bits can hold 35 bits, so the sum needs 64 bits for the range check
        // below to see an oversized count.
        std::uint64_t value = 0;
        for (int i = 0; i < kMaxCountBytes; ++i) {
            const std::uint8_t b = Byte(what);
            // The lowest group comes first and the high bit says that more follow: AC 02 gives 44
            // + (2 << 7) = 300.
            value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    Fail(what, at, "is larger than a 32-bit count");
                return static_cast<std::uint32_t>(value);
            }
        }
        Fail(what, at, "is longer than 5 bytes");
    }
    // Returns a view into the input without copying, valid only as long as the caller's bytes are.
    std::string_view Take(std::size_t n, const char* what) {
        Need(n, what);
        const std::string_view out = bytes_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    std::size_t Pos() const { return pos_; }

    // Being noreturn lets Count end in a call to it without a return value.
    [[noreturn]] static void Fail(const char* what, std::size_t at, const std::string& why) {
        throw SaveFileError(std::string("save file: ") + what + " at byte " + std::to_string(at) +
                            " " + why);
    }

  private:
    void Need(std::size_t n, const char* what) const {
        if (Left() < n)
            Fail(what, pos_,
                 "needs " + std::to_string(n) + " bytes, " + std::to_string(Left()) + " left");
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and values past
// U+10FFFF included), or npos.
std::size_t FirstBadUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len;
        // Only the second byte has a narrower range, depending on the lead byte. E0 needs at least
        // A0, or the value would fit in two bytes; ED stops at 9F, just before the surrogates; F4
        // stops at 8F, which ends at U+10FFFF.
        std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF)
            len = 2;
        else if (b == 0xE0)
            len = 3, lo = 0xA0;
        else if (b >= 0xE1 && b <= 0xEC)
            len = 3;
        else if (b == 0xED)
            len = 3, hi = 0x9F;
        else if (b >= 0xEE && b <= 0xEF)
            len = 3;
        else if (b == 0xF0)
            len = 4, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3)
            len = 4;
        else if (b == 0xF4)
            len = 4, hi = 0x8F;
        else
            return i;
        // A sequence cut off by the end of the text is reported at its lead byte, before any read
        // past the end.
        if (s.size() - i < static_cast<std::size_t>(len)) return i;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<std::uint8_t>(s[i + k]);
            if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return i;
        }
        i += static_cast<std::size_t>(len);
    }
    return std::string_view::npos;
}

}  // namespace

std::string EncodeSaveFile(std::string_view text) {
    // The same limit that Count enforces, so no file is written that the decoder would refuse for
    // its length.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw SaveFileError("save file: text of " + std::to_string(text.size()) +
                            " bytes is too long");
    std::string out;
    // 23 is the fixed part: three tag bytes and five 4-byte integers. The count takes one to five
    // bytes more.
    out.reserve(23 + kMaxCountBytes + text.size());
    out.push_back(static_cast<char>(kHeaderTag));
    PutInt32(out, kRootId);
    PutInt32(out, kNoHeaderId);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);
    out.push_back(static_cast<char>(kTextTag));
    PutInt32(out, kRootId);
    // The loop has no condition of its own, so an empty text still writes one 00 count byte. A
    // length of 300 writes AC, then 02.
    for (auto n = static_cast<std::uint32_t>(text.size());; n >>= 7) {
        if (n < 0x80) {
            out.push_back(static_cast<char>(n));
            break;
        }
        out.push_back(static_cast<char>((n & 0x7F) | 0x80));
    }
    out.append(text);
    out.push_back(static_cast<char>(kEndTag));
    return out;
}

std::string DecodeSaveFile(std::string_view bytes) {
    Reader in(bytes);
    in.ExpectByte(kHeaderTag, "stream header tag");
    in.ExpectInt32(kRootId, "root object id");
    in.ExpectInt32(kNoHeaderId, "header object id");
    in.ExpectInt32(kMajorVersion, "major version");
    in.ExpectInt32(kMinorVersion, "minor version");
    in.ExpectByte(kTextTag, "root record tag (text record)");
    in.ExpectInt32(kRootId, "text record object id");
    const std::size_t countAt = in.Pos();
    const std::uint32_t count = in.Count("text byte count");
    // The count is only believed when the text and the end tag fit in what is left.
    if (in.Left() < 1 || count > in.Left() - 1)
        Reader::Fail("text byte count", countAt,
                     "is " + std::to_string(count) + " but only " + std::to_string(in.Left()) +
                         " bytes are left");
    // Kept so that a bad byte found inside the text can be reported by its offset in the whole
    // file.
    const std::size_t textAt = in.Pos();
    const std::string_view text = in.Take(count, "text");
    in.ExpectByte(kEndTag, "end of stream tag");
    // The end tag must be the last byte; anything after it makes the whole file invalid.
    if (in.Left() != 0)
        Reader::Fail("end of stream", in.Pos(),
                     "is followed by " + std::to_string(in.Left()) + " more bytes");
    if (const std::size_t bad = FirstBadUtf8(text); bad != std::string_view::npos)
        Reader::Fail("text", textAt + bad, "is not valid UTF-8");
    // Copies the text, since the view still points into the caller's bytes.
    return std::string(text);
}

}  // namespace Telvo::Utils
