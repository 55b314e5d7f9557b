#include "app/look/classicpalette.h"

#include "chart/colorresolve.h"
#include "model/cardcolor.h"

namespace nettarin::app {

QPalette classicPalette()
{
    const QColor face = chart::resolveColor(CardColor::buttonFace);
    const QColor text = chart::resolveColor(CardColor::windowText);
    const QColor grey = chart::resolveColor(CardColor::grayText);
    QPalette palette(face, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::white);
    palette.setColor(QPalette::Light, chart::resolveColor(CardColor::system(20)));
    palette.setColor(QPalette::Midlight, chart::resolveColor(CardColor::system(22)));
    palette.setColor(QPalette::Mid, chart::resolveColor(CardColor::system(16)));
    palette.setColor(QPalette::Dark, chart::resolveColor(CardColor::system(16)));
    palette.setColor(QPalette::Shadow, chart::resolveColor(CardColor::system(21)));
    palette.setColor(QPalette::Highlight, chart::resolveColor(CardColor::highlight));
    palette.setColor(QPalette::HighlightedText, chart::resolveColor(CardColor::highlightText));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, grey);
    return palette;
}

} // namespace nettarin::app
