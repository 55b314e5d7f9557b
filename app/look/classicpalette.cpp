#include "app/look/classicpalette.h"

#include "chart/colorresolve.h"
#include "model/tcolor.h"

namespace nettarin::app {

QPalette classicPalette()
{
    const QColor face = chart::resolveColor(clBtnFace);
    const QColor text = chart::resolveColor(clWindowText);
    const QColor grey = chart::resolveColor(clGrayText);
    QPalette palette(face, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::white);
    palette.setColor(QPalette::Light, chart::resolveColor(systemColor(20)));
    palette.setColor(QPalette::Midlight, chart::resolveColor(systemColor(22)));
    palette.setColor(QPalette::Mid, chart::resolveColor(systemColor(16)));
    palette.setColor(QPalette::Dark, chart::resolveColor(systemColor(16)));
    palette.setColor(QPalette::Shadow, chart::resolveColor(systemColor(21)));
    palette.setColor(QPalette::Highlight, chart::resolveColor(clHighlight));
    palette.setColor(QPalette::HighlightedText, chart::resolveColor(clHighlightText));
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, grey);
    return palette;
}

} // namespace nettarin::app
