// KEEP-OLD-NAMES: this table holds the old spellings on purpose; tree-wide renames skip it.
#include "platform/assets/RenamedFields.h"

#include <algorithm>
#include <array>

namespace engine::assets {
namespace {

constexpr std::array kRenamed{
    RenamedField{"referenceResolution", "designSize"},
    RenamedField{"matchWidthOrHeight", "heightWeight"},
    RenamedField{"nearClipPlane", "nearClip"},
    RenamedField{"farClipPlane", "farClip"},
};

}  // namespace

std::span<const RenamedField> RenamedFields() {
    return kRenamed;
}

const RenamedField* FindRenamedField(std::string_view was) {
    // std::find_if, not std::ranges: the browser build's standard library lacks the latter.
    const auto* it = std::find_if(kRenamed.begin(), kRenamed.end(),
                                  [was](const RenamedField& f) { return f.was == was; });
    return it == kRenamed.end() ? nullptr : it;
}

}  // namespace engine::assets
