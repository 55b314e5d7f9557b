#include "model/colornames.h"

namespace nettarin {

// clang-format off
const std::array<ColorIdentifier, 42> ColorIdentifiers{{
    {"clBlack", CardColor::black},
    {"clMaroon", CardColor::maroon},
    {"clGreen", CardColor::green},
    {"clOlive", CardColor::olive},
    {"clNavy", CardColor::navy},
    {"clPurple", CardColor::purple},
    {"clTeal", CardColor::teal},
    {"clGray", CardColor::gray},
    {"clSilver", CardColor::silver},
    {"clRed", CardColor::red},
    {"clLime", CardColor::lime},
    {"clYellow", CardColor::yellow},
    {"clBlue", CardColor::blue},
    {"clFuchsia", CardColor::fuchsia},
    {"clAqua", CardColor::aqua},
    {"clWhite", CardColor::white},
    {"clScrollBar", CardColor::system(0)},
    {"clBackground", CardColor::system(1)},
    {"clActiveCaption", CardColor::system(2)},
    {"clInactiveCaption", CardColor::system(3)},
    {"clMenu", CardColor::system(4)},
    {"clWindow", CardColor::system(5)},
    {"clWindowFrame", CardColor::system(6)},
    {"clMenuText", CardColor::system(7)},
    {"clWindowText", CardColor::system(8)},
    {"clCaptionText", CardColor::system(9)},
    {"clActiveBorder", CardColor::system(10)},
    {"clInactiveBorder", CardColor::system(11)},
    {"clAppWorkSpace", CardColor::system(12)},
    {"clHighlight", CardColor::system(13)},
    {"clHighlightText", CardColor::system(14)},
    {"clBtnFace", CardColor::system(15)},
    {"clBtnShadow", CardColor::system(16)},
    {"clGrayText", CardColor::system(17)},
    {"clBtnText", CardColor::system(18)},
    {"clInactiveCaptionText", CardColor::system(19)},
    {"clBtnHighlight", CardColor::system(20)},
    {"cl3DDkShadow", CardColor::system(21)},
    {"cl3DLight", CardColor::system(22)},
    {"clInfoText", CardColor::system(23)},
    {"clInfoBk", CardColor::system(24)},
    {"clNone", CardColor::none},
}};
// clang-format on

namespace {

// Same length and characters, ASCII letters matching their other case.
bool equalsIgnoringAsciiCase(QStringView text, const char *identifier)
{
    const qsizetype length = qsizetype(qstrlen(identifier));
    if (text.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t a = text[i].unicode();
        const char16_t b = char16_t(identifier[i]);
        if (a == b)
            continue;
        const auto lower = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b) || lower(a) < u'a' || lower(a) > u'z')
            return false;
    }
    return true;
}

} // namespace

const char *identifierOfColor(CardColor color)
{
    for (const ColorIdentifier &entry : ColorIdentifiers) {
        if (entry.value == color)
            return entry.name;
    }
    return nullptr;
}

std::optional<CardColor> colorOfIdentifier(QStringView text)
{
    for (const ColorIdentifier &entry : ColorIdentifiers) {
        if (equalsIgnoringAsciiCase(text, entry.name))
            return entry.value;
    }
    return std::nullopt;
}

QString invalidIntegerMessage(QStringView text)
{
    return QLatin1Char('\'') + text.toString() + QStringLiteral("' is not a valid integer value");
}

} // namespace nettarin
