#pragma once
// One entry point per fuzz target. The libFuzzer drivers and the regression test (which
// replays fuzz/regressions/<target>/ in the normal build) call the same functions, so a
// crashing input found once stays fixed.
//
// An entry returns normally for every input: the reader under test either accepts it or
// rejects it with its own error type. Anything else (another exception, a broken
// invariant, a sanitizer report) is a finding. What the reader made of the input comes
// back as one line, its verdict: the regression replay holds it against the verdict
// written down beside each saved input, so a wrong reading fails as surely as a crash.
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

/// A property the code under test must keep for every input, found broken.
class Broken : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

/// Save-file bytes: the stream reader and, on the same bytes as JSON text, the record
/// reader. Whatever is accepted must write back to the same bytes / an equal record.
/// Verdict: "save file: V; record text: V", each V "accepted" or "rejected: <why>".
std::string SaveFileInput(std::string_view bytes);

/// Settings-store file content: loaded as the store would at start-up. Whatever loads
/// undamaged must be written back readable and equal.
/// Verdict: "accepted" or "moved aside as damaged".
std::string SettingsInput(std::string_view bytes);

/// A scene or resource file: read and built with every engine and game component type and
/// a probe type with a field of every codec kind. Only AssetError may reject it; every
/// object it builds must be copyable.
/// Verdict: "accepted: N roots" or "rejected: <the AssetError's one line>".
std::string SceneInput(std::string_view bytes);

}  // namespace fuzz
