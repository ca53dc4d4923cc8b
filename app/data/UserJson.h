#pragma once
// The record's JSON text: properties in declaration order, compact, UTF-8 as is, absent
// values as null. Reading ignores unknown properties, gives missing ones the new-object
// value and rejects wrong types.
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/data/User.h"

namespace Dto {

/// A text that is not JSON or does not have the record's shape.
class UserJsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The exact text stored in the save file.
std::string ToJsonText(const User& user);
/// Reads a record back; throws UserJsonError on anything it cannot use.
User UserFromJsonText(std::string_view text);

}  // namespace Dto
