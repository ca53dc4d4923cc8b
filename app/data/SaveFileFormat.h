#pragma once
// The save file's byte stream: a stream header, one text record holding the record's JSON
// text, an end tag. Integers are little-endian; the text's byte count is a 7-bit varint.
//
//   00 | 01 00 00 00 | FF FF FF FF | 01 00 00 00 | 00 00 00 00     header: root 1, no header
//                                                                   object, version 1.0
//   06 | 01 00 00 00 | count (1..5 bytes) | text (UTF-8)          text record of object 1
//   0B                                                              end of stream
#include <stdexcept>
#include <string>
#include <string_view>

namespace Telvo::Utils {

/// A byte stream that is not a save file of this form; the message says what and where.
class SaveFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The whole file for `text` (23 + count bytes + text bytes).
std::string EncodeSaveFile(std::string_view text);

/// The text of a save file. Checks every tag and header value, bounds the count by the
/// bytes left, requires the end tag as the last byte and valid UTF-8; throws SaveFileError.
std::string DecodeSaveFile(std::string_view bytes);

}  // namespace Telvo::Utils
