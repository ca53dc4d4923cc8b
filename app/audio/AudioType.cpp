/*
 * Converts sound identifiers to and from text through one table, and reads and writes them as
 * JSON. The codec accepts a string, looked up by exact name, or an integer, checked against the
 * list's range. Writing prefers the name and falls back to the integer.
 */
#include "app/audio/AudioType.h"

#include <string>

namespace Game::Audio {
namespace {

// Indexed by the enum's value, so the order must match AudioType: Button = 3 is the fourth entry.
// A missing entry at the end would still compile and leave an empty name there.
constexpr std::array<std::string_view, kAudioTypeCount> kNames = {
    "None",        "GameMusic",    "CollectGold",   "Button",         "CashRegister",
    "EnemyPistol", "Revolver1",    "Revolver2",     "Taramalı",       "HearthBeat",
    "SkillOpen",   "Shield",       "Barrel",        "Launch40mm",     "Explode40mm",
    "ExplodeFuse", "ShotgunShoot", "ShotgunReload", "RevolverReload", "TaramalıReload",
    "Group",       "SniperShot",   "ArrowShoot",
};

}  // namespace

std::string_view AudioTypeName(AudioType type) {
    const auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i < kAudioTypeCount ? kNames[std::size_t(i)] : std::string_view();
}

std::optional<AudioType> AudioTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<AudioType>(i);
    }
    return std::nullopt;
}

}  // namespace Game::Audio

namespace engine::assets {

void FieldCodec<Game::Audio::AudioType>::Read(const nlohmann::json& j, Game::Audio::AudioType& v,
                                              ReadContext& ctx) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        const auto type = Game::Audio::AudioTypeFromName(name);
        if (!type) ctx.Fail("unknown AudioType '" + name + "'");
        v = *type;
        return;
    }
    int i = 0;
    FieldCodec<int>::Read(j, i, ctx);
    if (i < 0 || i >= Game::Audio::kAudioTypeCount) {
        ctx.Fail("AudioType " + std::to_string(i) + " is outside 0.." +
                 std::to_string(Game::Audio::kAudioTypeCount - 1));
    }
    v = static_cast<Game::Audio::AudioType>(i);
}

nlohmann::json FieldCodec<Game::Audio::AudioType>::Write(Game::Audio::AudioType v, WriteContext&) {
    const std::string_view name = Game::Audio::AudioTypeName(v);
    // An empty name means the value is outside the list. It goes out as its integer, say 23, which
    // Read reports as outside 0..22.
    if (name.empty()) return static_cast<std::int32_t>(v);
    return std::string(name);
}

}  // namespace engine::assets
