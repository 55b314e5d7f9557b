#pragma once

// The profiles the chart tests draw: a wine and a dish scored by hand, and
// the way to make others.

#include "model/profile.h"

#include <QChar>
#include <QStringList>

namespace nettarin::testing {

// The separator the fields are read with.
inline constexpr QChar Comma(u',');

inline Profile wine(const QStringList &texts, CardColor color = CardColor::maroon)
{
    return Profile{ProfileKind::Wine, texts, color};
}

inline Profile food(const QStringList &texts, CardColor color = CardColor::navy)
{
    return Profile{ProfileKind::Food, texts, color};
}

inline const Profile ExampleWine = wine({"6", "7", "5", "3", "4", "8", "2", "6", "9"});
// A1..A11 in row order.
inline const Profile ExampleFood = food({"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"});

} // namespace nettarin::testing
