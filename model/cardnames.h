#pragma once

#include "model/characteristics.h"

#include <QString>

namespace nettarin {

// The longest name a student may give, in characters, once trimmed.
inline constexpr int MaxNameLength = 60;

// The file name a student's name gives, before its extension: letters of
// any script, digits, spaces, ', - and . kept, anything else "_", no dot in
// front, at most 60 characters.
QString fileBaseOf(const QString &name);

// The extension of the kind's cards: ".vvv" or ".aaa".
QString cardExtension(ProfileKind kind);

// The n-th file name a class gives a student's card: "anna.vvv" for the
// first, then "anna (2).vvv", "anna (3).vvv"...
QString numberedCardName(const QString &base, int n, ProfileKind kind);

} // namespace nettarin
