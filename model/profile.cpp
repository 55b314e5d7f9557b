#include "model/profile.h"

namespace nettarin {

Profile startupProfile(ProfileKind kind)
{
    QStringList texts;
    for (int i = 0; i < fieldCount(kind); ++i)
        texts.append(QStringLiteral("0"));
    return Profile{kind, texts, kind == ProfileKind::Wine ? CardColor::purple : CardColor::olive};
}

WineProfile::WineProfile()
    : Profile(startupProfile(ProfileKind::Wine))
{
}

FoodProfile::FoodProfile()
    : Profile(startupProfile(ProfileKind::Food))
{
}

} // namespace nettarin
