#pragma once

#include <array>

namespace nettarin {

enum class ProfileKind { Wine, Food };

struct Characteristic {
    const char *field;   // "V1" .. "V9", "A1" .. "A11"
    const char *caption; // UTF-8, as on the window
};

// Rows in screen order, which is also the tab order, the card's line order
// and the order in which a clear sets the fields.
// clang-format off
inline constexpr std::array<Characteristic, 9> WineCharacteristics{{
    {"V1", "Intens. olfattiva"},
    {"V2", "Acidità"},
    {"V3", "Effervescenza"},
    {"V4", "Sapidità"},
    {"V5", "Tannicità"},
    {"V6", "Alcolicità"},
    {"V7", "Dolcezza"},
    {"V8", "Morbidezza"},
    {"V9", "P.A.I."},
}};
// clang-format on

// clang-format off
inline constexpr std::array<Characteristic, 11> FoodCharacteristics{{
    {"A1", "Aromaticità"},
    {"A2", "Speziatura"},
    {"A3", "Sapidita"},
    {"A4", "Tend. amarognola"},
    {"A5", "Tendenza acida"},
    {"A6", "Dolcezza"},
    {"A7", "Grassezza"},
    {"A8", "Tendenza dolce"},
    {"A9", "Succulenza"},
    {"A10", "Untuosità"},
    {"A11", "Pers. gusto/olfattiva"},
}};
// clang-format on

inline constexpr int fieldCount(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? int(WineCharacteristics.size()) : int(FoodCharacteristics.size());
}

} // namespace nettarin
