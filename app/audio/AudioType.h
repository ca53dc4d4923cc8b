#pragma once
// The sound identifier. Plain consecutive values, although PlayGetRandomFromFlags reads
// them as bit sets. Scene files name them ("Button") or give the integer.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/assets/Codecs.h"

namespace Game::Audio {

enum class AudioType : std::int32_t {
    None = 0,
    GameMusic = 1,
    CollectGold = 2,
    Button = 3,
    CashRegister = 4,
    EnemyPistol = 5,
    Revolver1 = 6,
    Revolver2 = 7,
    Taramalı = 8,
    HearthBeat = 9,
    SkillOpen = 10,
    Shield = 11,
    Barrel = 12,
    Launch40mm = 13,
    Explode40mm = 14,
    ExplodeFuse = 15,
    ShotgunShoot = 16,
    ShotgunReload = 17,
    RevolverReload = 18,
    TaramalıReload = 19,
    Group = 20,
    SniperShot = 21,
    ArrowShoot = 22,
};

/// Number of AudioType values (0 to kAudioTypeCount - 1).
inline constexpr int kAudioTypeCount = 23;

/// The value's name ("Taramalı" in UTF-8); empty for a value outside the list.
std::string_view AudioTypeName(AudioType type);
/// The value of that exact name, or none.
std::optional<AudioType> AudioTypeFromName(std::string_view name);

}  // namespace Game::Audio

/// An AudioType as its name ("CollectGold") or its integer; written as the name.
template <>
struct engine::assets::FieldCodec<Game::Audio::AudioType> {
    static void Read(const nlohmann::json& j, Game::Audio::AudioType& v, ReadContext& ctx);
    static nlohmann::json Write(Game::Audio::AudioType v, WriteContext&);
};
