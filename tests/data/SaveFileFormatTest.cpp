/*
 * Checks the byte layout of the save file and the refusal of damaged input. A file is a 22-byte
 * header, a text length of one to five bytes, the UTF-8 text, and an end tag. Good files are
 * encoded, compared byte by byte and decoded again. Damaged ones are built by hand or by changing
 * one byte of a good file, and decoding them must throw SaveFileError.
 */
#include "app/data/SaveFileFormat.h"

#include <gtest/gtest.h>

#include "tests/data/DataFixture.h"

namespace Telvo::Utils {
namespace {

using data_test::kNewPlayerText;

// Bytes are appended one by one because the data contains zeros, which would end a string built
// from a plain literal.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Numbers take four bytes with the lowest first, so 1 is written as 1, 0, 0, 0. The damage tests
// below change this header by position, so its order and length must not shift.
const std::string kHeader =
    Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x06, 1, 0, 0, 0});

TEST(SaveFileFormat, NewPlayerFileHasTheExactLayout) {
    const std::string file = EncodeSaveFile(kNewPlayerText);
    ASSERT_EQ(kNewPlayerText.size(), 119u);
    ASSERT_EQ(file.size(), 143u);
    // A length of 119 is below 128 and fits in one byte, 0x77. The whole file is then 22 + 1 + 119
    // + 1 = 143 bytes.
    EXPECT_EQ(file.substr(0, 23), kHeader + Bytes({0x77}));
    EXPECT_EQ(file.substr(23, 119), kNewPlayerText);
    EXPECT_EQ(file.back(), '\x0B');
    EXPECT_EQ(DecodeSaveFile(file), kNewPlayerText);
}

TEST(SaveFileFormat, CountIsASevenBitVarintAndRoundTrips) {
    // Each count byte holds seven bits, lowest first, and its top bit says that more follow. 300
    // is 2 * 128 + 44, so it becomes 44 + 128 = 0xAC and then 0x02. The rows sit on both sides of
    // the steps to two and three bytes.
    const struct {
        std::size_t length;
        std::string count;
    } cases[] = {
        {0, Bytes({0x00})},
        {1, Bytes({0x01})},
        {127, Bytes({0x7F})},
        {128, Bytes({0x80, 0x01})},
        {300, Bytes({0xAC, 0x02})},
        {16383, Bytes({0xFF, 0x7F})},
        {16384, Bytes({0x80, 0x80, 0x01})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'a');
        const std::string file = EncodeSaveFile(text);
        // 23 stands for the 22 header bytes and the end tag; just the count and the text vary.
        EXPECT_EQ(file.size(), 23 + c.count.size() + c.length);
        EXPECT_EQ(file.substr(22, c.count.size()), c.count);
        EXPECT_EQ(file.substr(22 + c.count.size(), c.length), text);
        EXPECT_EQ(DecodeSaveFile(file), text);
    }
}

TEST(SaveFileFormat, EveryCutOfAGoodFileIsRejected) {
    // With a two-byte count, one of the cuts falls between the count bytes. The loop stops before
    // the full length, which would be valid.
    const std::string file = EncodeSaveFile(std::string(200, 'x'));  // two-byte count
    for (std::size_t n = 0; n < file.size(); ++n)
        EXPECT_THROW(DecodeSaveFile(file.substr(0, n)), SaveFileError) << "cut at " << n;
}

// One damaged input a row; each must fail with SaveFileError and never read past the end.
TEST(SaveFileFormat, DamagedStreamsAreRejected) {
    const std::string good = EncodeSaveFile("{}");  // header, 02, {}, 0B
    // Changing a copy of a good file keeps the rest valid, so the changed byte is the sole reason
    // for the refusal.
    auto with = [&](std::size_t at, int byte) {
        std::string s = good;
        s[at] = static_cast<char>(byte);
        return s;
    };
    // The count rows test separate limits. FF FF FF FF 07 is 2147483647, a permitted number but
    // longer than the file; ending in 0F it is 4294967295 and beyond 31 bits. A count of 3 before
    // "{}" and the end tag takes the tag as text and leaves none. The last rows have a correct
    // wrapper around text that is not valid UTF-8.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"stream header tag", with(0, 0x01)},
        {"root id", with(1, 2)},
        {"header object id", with(5, 0x00)},
        {"major version", with(9, 2)},
        {"minor version", with(13, 1)},
        {"root is not a text record", with(17, 0x09)},
        {"root is the end tag",
         Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x0B})},
        {"text record of another object", with(18, 2)},
        {"count longer than 5 bytes",
         kHeader + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}) + "{}\x0B"},
        {"count beyond 31 bits", kHeader + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + "{}\x0B"},
        {"count longer than the file", kHeader + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "{}\x0B"},
        {"count one past the text", kHeader + Bytes({0x03}) + "{}\x0B"},
        {"count that eats the end tag", kHeader + Bytes({0x03}) + "{}}"},
        {"wrong end tag", with(good.size() - 1, 0x0C)},
        {"bytes after the end tag", good + "\x0B"},
        {"lone continuation byte", kHeader + Bytes({0x01, 0x80, 0x0B})},
        {"invalid lead byte", kHeader + Bytes({0x01, 0xFF, 0x0B})},
        {"overlong slash", kHeader + Bytes({0x02, 0xC0, 0xAF, 0x0B})},
        {"surrogate", kHeader + Bytes({0x03, 0xED, 0xA0, 0x80, 0x0B})},
        {"beyond U+10FFFF", kHeader + Bytes({0x04, 0xF4, 0x90, 0x80, 0x80, 0x0B})},
        {"sequence cut by the count", kHeader + Bytes({0x02, 'a', 0xC3, 0x0B})},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(DecodeSaveFile(c.bytes), SaveFileError) << c.name;
    }
}

TEST(SaveFileFormat, ErrorSaysWhatAndWhere) {
    std::string bad = EncodeSaveFile("{}");
    bad[17] = 0x09;
    // The message is needed, so the exception is caught by hand. FAIL covers the case where
    // nothing is thrown.
    try {
        DecodeSaveFile(bad);
        FAIL() << "accepted a stream whose root is not a text record";
    } catch (const SaveFileError& e) {
        // The position counts from zero, and the message gives both the value found and the one
        // expected.
        EXPECT_STREQ(e.what(),
                     "save file: root record tag (text record) at byte 17 is 9, expected 6");
    }
}

TEST(SaveFileFormat, ValidMultiByteUtf8PassesUnchanged) {
    // The text holds sequences of two, three and four bytes, so the UTF-8 check must accept each
    // of these lengths.
    const std::string text = "{\"userName\":\"Zo\xC3\xAB \xE6\x97\xA5 \xF0\x9F\x92\xA7\"}";
    EXPECT_EQ(DecodeSaveFile(EncodeSaveFile(text)), text);
}

}  // namespace
}  // namespace Telvo::Utils
