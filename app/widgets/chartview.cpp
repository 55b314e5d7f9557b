#include "app/widgets/chartview.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

namespace nettarin::app {

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    resize(chart::ChartSize, chart::ChartSize);
}

ChartView::~ChartView() = default;

chart::ChartCanvas &ChartView::canvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<chart::ChartCanvas>(devicePixelRatioF());
    return *m_canvas;
}

QString ChartView::description() const
{
    return m_descriptionSource ? m_descriptionSource() : QString();
}

void ChartView::descriptionChanged()
{
    // The text is made only when a screen reader asks for it.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void ChartView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_canvas) {
        painter.fillRect(event->rect(), Qt::white);
    } else {
        const QImage &image = m_canvas->image();
        painter.drawImage(QRectF(0, 0, chart::ChartSize, chart::ChartSize), image);
    }
    emit painted();
}

} // namespace nettarin::app
