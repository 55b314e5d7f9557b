#include "app/look/arialfont.h"

namespace nettarin::app {

QFont arialFont(int pixelSize, bool bold, bool underline)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace nettarin::app
