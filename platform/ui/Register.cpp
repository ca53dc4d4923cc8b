// Scene-file support: the UI components, their authored fields and enum names.
#include <array>
#include <string_view>

#include "platform/assets/Registry.h"
#include "platform/ui/Ui.h"

namespace engine::ui {

// Install calls this each time it runs, so registration may be repeated. The enum fields (icon,
// fillDirection, align, valign) rely on the FieldCodec specialisations declared in Ui.h and
// defined at the end of this file.
void RegisterUiTypes() {
    assets::Register<Canvas>("Canvas")
        .Field("designSize", &Canvas::designSize)
        .Field("heightWeight", &Canvas::heightWeight)
        .Field("widestAspect", &Canvas::widestAspect)
        .Field("sortOrder", &Canvas::sortOrder);
    assets::Register<UIRect>("UIRect")
        .Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
    assets::Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillDirection", &Image::fillDirection)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("outlineWidth", &Image::outlineWidth)
        .Field("outlineColor", &Image::outlineColor)
        .Field("icon", &Image::icon);
    // RectMask declares no fields of its own, so only its type name is registered.
    assets::Register<RectMask>("RectMask");
    assets::Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("align", &Text::align)
        .Field("valign", &Text::valign)
        .Field("bold", &Text::bold)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor);
}

}  // namespace engine::ui

namespace engine::assets {

namespace {
// Enum values by name (exact case); the index in the list is the value.
template <class E, std::size_t N>
void ReadNamed(const nlohmann::json& j, E& v, ReadContext& ctx,
               const std::array<std::string_view, N>& names) {
    // The list index is cast straight to the enum: "Center" is index 1 in kHAligns and becomes
    // HAlign::Center. This holds only while list and enum share one order, starting at 0 without
    // gaps.
    v = static_cast<E>(ReadEnumIndex(j, names, false, ctx));
}

template <class E, std::size_t N>
nlohmann::json WriteNamed(E v, const std::array<std::string_view, N>& names) {
    // The reverse of ReadNamed: the value is used as an index, so an enumerator added without a
    // name here has no entry to be written as.
    return WriteEnumName(static_cast<int>(v), names);
}

// Must follow the order of engine::IconKind, which is declared in DrawTerms.h. The array size has
// to grow with the list: too many names fail to compile, while too few leave empty names at the
// end.
constexpr std::array<std::string_view, 10> kIcons = {
    "None", "SpeakerOn", "SpeakerOff", "VibrationOn", "VibrationOff",
    "Gear", "Retry",     "Next",       "TapHand",     "Star"};
constexpr std::array<std::string_view, 1> kFills = {"LeftToRight"};
constexpr std::array<std::string_view, 3> kHAligns = {"Left", "Center", "Right"};
// Top is 0, Middle 1 and Bottom 2, as VAlign declares them; reordering either side alone would
// make existing scene files load a different alignment.
constexpr std::array<std::string_view, 3> kVAligns = {"Top", "Middle", "Bottom"};
}  // namespace

void FieldCodec<ui::IconKind>::Read(const nlohmann::json& j, ui::IconKind& v, ReadContext& ctx) {
    ReadNamed(j, v, ctx, kIcons);
}
// Uses the same list as Read, so a written name reads back as the same value. The context goes
// unused because the list alone decides the name.
nlohmann::json FieldCodec<ui::IconKind>::Write(ui::IconKind v, WriteContext&) {
    return WriteNamed(v, kIcons);
}
void FieldCodec<ui::FillDirection>::Read(const nlohmann::json& j, ui::FillDirection& v,
                                         ReadContext& ctx) {
    ReadNamed(j, v, ctx, kFills);
}
nlohmann::json FieldCodec<ui::FillDirection>::Write(ui::FillDirection v, WriteContext&) {
    return WriteNamed(v, kFills);
}
void FieldCodec<ui::HAlign>::Read(const nlohmann::json& j, ui::HAlign& v, ReadContext& ctx) {
    ReadNamed(j, v, ctx, kHAligns);
}
nlohmann::json FieldCodec<ui::HAlign>::Write(ui::HAlign v, WriteContext&) {
    return WriteNamed(v, kHAligns);
}
void FieldCodec<ui::VAlign>::Read(const nlohmann::json& j, ui::VAlign& v, ReadContext& ctx) {
    ReadNamed(j, v, ctx, kVAligns);
}
// As with the other pairs, VAlign::Bottom is written from index 2 as "Bottom", and Read finds that
// name at index 2 again.
nlohmann::json FieldCodec<ui::VAlign>::Write(ui::VAlign v, WriteContext&) {
    return WriteNamed(v, kVAligns);
}

}  // namespace engine::assets
