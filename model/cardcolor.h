#pragma once

#include "model/result.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace nettarin {

// A color as the cards store it: 0x00BBGGRR for an RGB color (red in the
// lowest byte), 0x80000000 + index for a system color, 0x1FFFFFFF for none.
// Any 32-bit value is a color a card may hold; it is kept as it was read.
class CardColor
{
public:
    // Black, as a zero read from a card.
    constexpr CardColor() = default;
    explicit constexpr CardColor(qint32 value)
        : m_value(value)
    {
    }

    // The system color with this index (the desktop's window text, button
    // face and so on).
    static constexpr CardColor system(int index) { return CardColor(qint32(0x80000000u | quint32(index))); }

    // The value as a card stores it.
    constexpr qint32 value() const { return m_value; }

    // A system color has the top bit set; its index is the low byte.
    constexpr bool isSystem() const { return (quint32(m_value) & 0x80000000u) != 0; }
    constexpr int systemIndex() const { return int(quint32(m_value) & 0xFFu); }

    // The RGB parts of any other color, from its three low bytes.
    constexpr int redPart() const { return int(quint32(m_value) & 0xFFu); }
    constexpr int greenPart() const { return int((quint32(m_value) >> 8) & 0xFFu); }
    constexpr int bluePart() const { return int((quint32(m_value) >> 16) & 0xFFu); }

    // The text form a card holds: the color's identifier, or "$" and eight
    // upper-case hexadecimal digits. Never fails.
    QString toText() const;

    // The color a text stands for; for any other text the error "'<text>' is
    // not a valid integer value", shown with the text readable on one line.
    static Result<CardColor> fromText(QStringView text);

    // As fromText, without the message.
    static std::optional<CardColor> tryFromText(QStringView text);

    friend constexpr bool operator==(CardColor, CardColor) = default;

    // The named colors.
    static const CardColor black;
    static const CardColor maroon;
    static const CardColor green;
    static const CardColor olive;
    static const CardColor navy;
    static const CardColor purple;
    static const CardColor teal;
    static const CardColor gray;
    static const CardColor silver;
    static const CardColor red;
    static const CardColor lime;
    static const CardColor yellow;
    static const CardColor blue;
    static const CardColor fuchsia;
    static const CardColor aqua;
    static const CardColor white;
    static const CardColor none;
    static const CardColor windowText;
    static const CardColor buttonFace;
    static const CardColor highlight;
    static const CardColor highlightText;
    static const CardColor grayText;

private:
    qint32 m_value = 0;
};

inline constexpr CardColor CardColor::black{0x00000000};
inline constexpr CardColor CardColor::maroon{0x00000080};
inline constexpr CardColor CardColor::green{0x00008000};
inline constexpr CardColor CardColor::olive{0x00008080};
inline constexpr CardColor CardColor::navy{0x00800000};
inline constexpr CardColor CardColor::purple{0x00800080};
inline constexpr CardColor CardColor::teal{0x00808000};
inline constexpr CardColor CardColor::gray{0x00808080};
inline constexpr CardColor CardColor::silver{0x00C0C0C0};
inline constexpr CardColor CardColor::red{0x000000FF};
inline constexpr CardColor CardColor::lime{0x0000FF00};
inline constexpr CardColor CardColor::yellow{0x0000FFFF};
inline constexpr CardColor CardColor::blue{0x00FF0000};
inline constexpr CardColor CardColor::fuchsia{0x00FF00FF};
inline constexpr CardColor CardColor::aqua{0x00FFFF00};
inline constexpr CardColor CardColor::white{0x00FFFFFF};
inline constexpr CardColor CardColor::none{0x1FFFFFFF};
inline constexpr CardColor CardColor::windowText = CardColor::system(8);
inline constexpr CardColor CardColor::buttonFace = CardColor::system(15);
inline constexpr CardColor CardColor::highlight = CardColor::system(13);
inline constexpr CardColor CardColor::highlightText = CardColor::system(14);
inline constexpr CardColor CardColor::grayText = CardColor::system(17);

} // namespace nettarin
