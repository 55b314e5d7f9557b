#pragma once

#include <QtGlobal>

namespace nettarin {

// A colour as the cards store it: 0x00BBGGRR for an RGB colour (red in the
// lowest byte), 0x80000000 + index for a system colour, 0x1FFFFFFF for none.
using TColor = qint32;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clMaroon = 0x00000080;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clOlive = 0x00008080;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clPurple = 0x00800080;
inline constexpr TColor clTeal = 0x00808000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clSilver = 0x00C0C0C0;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clFuchsia = 0x00FF00FF;
inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor systemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<quint32>(index));
}

inline constexpr TColor clWindowText = systemColor(8);
inline constexpr TColor clBtnFace = systemColor(15);
inline constexpr TColor clHighlight = systemColor(13);
inline constexpr TColor clHighlightText = systemColor(14);
inline constexpr TColor clGrayText = systemColor(17);

inline constexpr bool isSystemColor(TColor c)
{
    return (static_cast<quint32>(c) & 0x80000000u) != 0;
}

} // namespace nettarin
