#pragma once

#include "model/cardcolor.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace nettarin {

struct ColorIdentifier {
    const char *name; // exactly as written in a card, e.g. "clPurple"
    CardColor value;
};

// The 42 named colors, in their fixed order. The first sixteen are the
// colors the profile combos offer.
extern const std::array<ColorIdentifier, 42> ColorIdentifiers;
inline constexpr int BasicColorCount = 16;

// The identifier a card writes for a color; null when it has none.
const char *identifierOfColor(CardColor color);

// The color an identifier names, its ASCII letters in any case; nullopt for
// any other text.
std::optional<CardColor> colorOfIdentifier(QStringView text);

// The message CardColor::fromText raises for a text it refuses.
QString invalidIntegerMessage(QStringView text);

} // namespace nettarin
