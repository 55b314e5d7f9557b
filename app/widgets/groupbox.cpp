#include "app/widgets/groupbox.h"

#include <QFontMetrics>
#include <QPainter>

namespace nettarin::app {

namespace {

constexpr int CaptionLeft = 8;

} // namespace

GroupBox::GroupBox(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    const int w = width();
    const int h = height();

    // Etched frame: a shadow line with a highlight line inside and below it.
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(QRect(0, top, w - 2, h - top - 2));
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(1, top + 1, w - 3, top + 1);
    p.drawLine(1, top + 1, 1, h - 3);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, top, w - 1, h - 1);

    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect captionRect(CaptionLeft, 0, metrics.horizontalAdvance(caption), metrics.height());
    p.fillRect(captionRect, palette().color(QPalette::Window));
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

} // namespace nettarin::app
