#include "app/widgets/etchedline.h"

#include <QPainter>

namespace nettarin::app {

EtchedLine::EtchedLine(const QColor &highlight, const QColor &shadow, QWidget *parent)
    : QWidget(parent)
    , m_highlight(highlight)
    , m_shadow(shadow)
{
    setFocusPolicy(Qt::NoFocus);
    // Only the two rows at the top are painted; the rest shows what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EtchedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), m_shadow);
    painter.fillRect(QRect(0, 1, width(), 1), m_highlight);
}

} // namespace nettarin::app
