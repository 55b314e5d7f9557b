#include "app/widgets/bevelpanel.h"

#include "app/look/bevelpainting.h"

#include <QPainter>

namespace nettarin::app {

BevelPanel::BevelPanel(const QColor &highlight, const QColor &shadow, QWidget *parent)
    : QWidget(parent)
    , m_highlight(highlight)
    , m_shadow(shadow)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect frame = rect();
    // Lowered outside: dark above and left, light below and right.
    drawBevelFrame(painter, frame, m_shadow, m_highlight);
    // Raised inside: the other way round.
    drawBevelFrame(painter, frame.adjusted(1, 1, -1, -1), m_highlight, m_shadow);
}

} // namespace nettarin::app
