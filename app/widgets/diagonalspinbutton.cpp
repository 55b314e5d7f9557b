#include "app/widgets/diagonalspinbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace nettarin::app {

DiagonalSpinButton::DiagonalSpinButton(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_repeat.setSingleShot(false);
    connect(&m_repeat, &QTimer::timeout, this, &DiagonalSpinButton::repeatStep);
}

int DiagonalSpinButton::directionAt(QPoint pos) const
{
    // The diagonal is the line x / w + y / h = 1; above it lies the up half.
    const qint64 w = qMax(1, width());
    const qint64 h = qMax(1, height());
    return qint64(pos.x()) * h + qint64(pos.y()) * w < w * h ? +1 : -1;
}

void DiagonalSpinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_held != 0) {
        event->ignore();
        return;
    }
    m_held = directionAt(event->position().toPoint());
    m_overHeldHalf = true;
    update();
    emit pressed();
    emit stepRequested(m_held);
    m_repeat.start(FirstRepeatDelayMs);
}

void DiagonalSpinButton::stepOnce(int direction)
{
    if (m_held != 0 || (direction != 1 && direction != -1))
        return;
    emit pressed();
    emit stepRequested(direction);
}

void DiagonalSpinButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_held == 0)
        return;
    const QPoint pos = event->position().toPoint();
    const bool over = rect().contains(pos) && directionAt(pos) == m_held;
    if (over != m_overHeldHalf) {
        m_overHeldHalf = over;
        update();
    }
}

void DiagonalSpinButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        release();
}

void DiagonalSpinButton::release()
{
    m_repeat.stop();
    m_held = 0;
    m_overHeldHalf = false;
    update();
}

void DiagonalSpinButton::repeatStep()
{
    if (m_repeat.interval() != RepeatIntervalMs)
        m_repeat.setInterval(RepeatIntervalMs);
    if (m_held != 0 && m_overHeldHalf)
        emit stepRequested(m_held);
}

void DiagonalSpinButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const QPalette &pal = palette();
    const QColor face = pal.color(QPalette::Button);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);
    const QColor dark = pal.color(QPalette::Shadow);

    p.fillRect(rect(), face);

    // The half held down is drawn sunken.
    const bool upSunken = m_held > 0 && m_overHeldHalf;
    const bool downSunken = m_held < 0 && m_overHeldHalf;
    const QPolygon upHalf({QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1)});
    const QPolygon downHalf({QPoint(w - 1, 0), QPoint(w - 1, h - 1), QPoint(0, h - 1)});
    if (upSunken || downSunken) {
        p.setPen(Qt::NoPen);
        p.setBrush(face.darker(112));
        p.drawPolygon(upSunken ? upHalf : downHalf);
    }

    // Raised outer bevel.
    p.setPen(light);
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(dark);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(shadow);
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);

    // The split: a shadow line with a highlight just below it.
    p.setPen(shadow);
    p.drawLine(QPoint(1, h - 2), QPoint(w - 2, 1));
    p.setPen(light);
    p.drawLine(QPoint(2, h - 2), QPoint(w - 2, 2));

    // One small arrow in each half.
    const int a = qMax(2, qMin(w, h) / 6);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const QPoint upCentre(w * 3 / 10 + (upSunken ? 1 : 0), h * 3 / 10 + (upSunken ? 1 : 0));
    p.drawPolygon(
        QPolygon({QPoint(upCentre.x() - a, upCentre.y() + a / 2), QPoint(upCentre.x() + a, upCentre.y() + a / 2),
                  QPoint(upCentre.x(), upCentre.y() - a / 2 - 1)}));
    const QPoint downCentre(w * 7 / 10 + (downSunken ? 1 : 0), h * 7 / 10 - 1 + (downSunken ? 1 : 0));
    p.drawPolygon(QPolygon({QPoint(downCentre.x() - a, downCentre.y() - a / 2),
                            QPoint(downCentre.x() + a, downCentre.y() - a / 2),
                            QPoint(downCentre.x(), downCentre.y() + a / 2 + 1)}));
}

} // namespace nettarin::app
