#pragma once
// One entry point per fuzz target. The libFuzzer drivers and the regression test (which
// replays fuzz/regressions/<target>/ in the normal build) call the same functions, so a
// crashing input found once stays fixed.
//
// An entry returns normally for every input: the reader under test either accepts it or
// rejects it with its own error type. Anything else (another exception, a broken
// invariant, a sanitizer report) is a finding.
#include <stdexcept>
#include <string_view>

namespace fuzz {

/// A property the code under test must keep for every input, found broken.
class Broken : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

/// Save-file bytes: the stream reader and, on the same bytes as JSON text, the record
/// reader. Whatever is accepted must write back to the same bytes / an equal record.
void SaveFileInput(std::string_view bytes);

/// Settings-store file content: loaded as the store would at start-up. Whatever loads
/// undamaged must be written back readable and equal.
void SettingsInput(std::string_view bytes);

/// A scene or resource file: read and built with every registered engine and game type.
/// Only AssetError may reject it; every object it builds must be copyable.
void SceneInput(std::string_view bytes);

}  // namespace fuzz
