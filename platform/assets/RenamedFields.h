#pragma once
// Component fields that scene and template files once spelled differently. A file that
// still uses an old spelling fails to load with a line naming the field's new name, rather
// than a bare "unknown field".
#include <span>
#include <string_view>

namespace engine::assets {

struct RenamedField {
    std::string_view was;
    std::string_view now;
};

/// Every renamed field, old spelling first.
std::span<const RenamedField> RenamedFields();
/// The entry for an old spelling; null for any other name.
const RenamedField* FindRenamedField(std::string_view was);

}  // namespace engine::assets
