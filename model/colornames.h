#pragma once

#include "model/tcolor.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace nettarin {

struct ColorIdentifier {
    const char *name; // exactly as written in a card, e.g. "clPurple"
    TColor value;
};

// The 42 named colours, in their fixed order. The first sixteen are the
// colours the profile combos offer.
extern const std::array<ColorIdentifier, 42> ColorIdentifiers;
inline constexpr int BasicColorCount = 16;

// The text form of a colour: its identifier, or "$" and eight upper-case
// hexadecimal digits. Never fails.
QString ColorToText(TColor color);

// The colour a text stands for; throws ConvertError with the message
// "'<text>' is not a valid integer value" for any other text.
TColor TextToColor(QStringView text);

// As TextToColor, without the exception.
std::optional<TColor> tryTextToColor(QStringView text);

// The message TextToColor raises for a text it refuses.
QString invalidIntegerMessage(QStringView text);

} // namespace nettarin
