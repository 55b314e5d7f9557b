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

qreal ChartView::surfaceRatio() const
{
    // At 660 pixels the ratio is the screen's own, exactly.
    const int side = width() > 0 ? width() : chart::ChartSize;
    return side == chart::ChartSize ? devicePixelRatioF() : devicePixelRatioF() * side / chart::ChartSize;
}

chart::ChartCanvas &ChartView::canvas()
{
    if (!m_canvas)
        m_canvas = std::make_unique<chart::ChartCanvas>(surfaceRatio());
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

void ChartView::redraw()
{
    if (m_drawing)
        m_drawing(canvas());
    update();
}

void ChartView::renewSurface()
{
    if (!m_canvas || !m_drawing || m_canvas->devicePixelRatio() == surfaceRatio())
        return;
    m_canvas.reset();
    m_drawing(canvas());
}

void ChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    renewSurface();
}

void ChartView::paintEvent(QPaintEvent *event)
{
    // The screen may have changed under the view.
    renewSurface();
    QPainter painter(this);
    if (!m_canvas) {
        painter.fillRect(event->rect(), Qt::white);
    } else {
        const QImage &image = m_canvas->image();
        painter.drawImage(QRectF(rect()), image);
    }
    emit painted();
}

} // namespace nettarin::app
