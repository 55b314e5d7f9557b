#pragma once

#include "model/cardcolor.h"
#include "model/characteristics.h"

#include <QStringList>

namespace nettarin {

// A profile is the texts of its score fields plus its color.
struct Profile {
    ProfileKind kind;
    QStringList texts; // one per field, in row order
    CardColor color;

    bool operator==(const Profile &) const = default;
};

// The wine profile as the window starts: nine "0", purple.
struct WineProfile : Profile {
    WineProfile();
};

// The food profile as the window starts: eleven "0", olive.
struct FoodProfile : Profile {
    FoodProfile();
};

Profile startupProfile(ProfileKind kind);

} // namespace nettarin
