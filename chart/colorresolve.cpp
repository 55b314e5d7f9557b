#include "chart/colorresolve.h"

#include <array>

namespace nettarin::chart {

namespace {

// The classic desktop's colors for the system color indexes 0 to 24.
constexpr std::array<QRgb, 25> ClassicSystemColors{
    qRgb(212, 208, 200), // scroll bar
    qRgb(58, 110, 165),  // desktop background
    qRgb(10, 36, 106),   // active caption
    qRgb(128, 128, 128), // inactive caption
    qRgb(212, 208, 200), // menu
    qRgb(255, 255, 255), // window
    qRgb(0, 0, 0),       // window frame
    qRgb(0, 0, 0),       // menu text
    qRgb(0, 0, 0),       // window text
    qRgb(255, 255, 255), // caption text
    qRgb(212, 208, 200), // active border
    qRgb(212, 208, 200), // inactive border
    qRgb(128, 128, 128), // application workspace
    qRgb(10, 36, 106),   // highlight
    qRgb(255, 255, 255), // highlight text
    qRgb(212, 208, 200), // button face
    qRgb(128, 128, 128), // button shadow
    qRgb(128, 128, 128), // grey text
    qRgb(0, 0, 0),       // button text
    qRgb(212, 208, 200), // inactive caption text
    qRgb(255, 255, 255), // button highlight
    qRgb(64, 64, 64),    // 3D dark shadow
    qRgb(212, 208, 200), // 3D light
    qRgb(0, 0, 0),       // tooltip text
    qRgb(255, 255, 225), // tooltip background
};

} // namespace

QColor resolveColor(CardColor color)
{
    if (color.isSystem()) {
        const std::size_t index = std::size_t(color.systemIndex());
        if (index < ClassicSystemColors.size())
            return QColor(ClassicSystemColors[index]);
        return QColor(Qt::black);
    }
    return QColor(color.redPart(), color.greenPart(), color.bluePart());
}

} // namespace nettarin::chart
