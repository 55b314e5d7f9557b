#pragma once

#include <QTimer>
#include <QWidget>

namespace nettarin::app {

// The square spin button of a score field, split along the diagonal that
// runs from its lower-left to its upper-right corner: the upper-left half
// steps up, the lower-right half steps down. A press steps at once; held on
// the same half it steps again after a delay and then at a steady rate.
class DiagonalSpinButton final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiagonalSpinButton)
public:
    static constexpr int FirstRepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

    explicit DiagonalSpinButton(QWidget *parent = nullptr);

    // +1 for a point in the upper-left half, -1 for the lower-right half.
    int directionAt(QPoint pos) const;
    // The half held down (+1, -1), or 0.
    int heldDirection() const { return m_held; }

    // Steps once as a click on a half does (+1 the upper-left, -1 the
    // lower-right), for a screen reader's actions.
    void stepOnce(int direction);

signals:
    // The left button went down on the button, before the first step.
    void pressed();
    void stepRequested(int direction);

private:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    void repeatStep();
    void release();

    QTimer m_repeat;
    int m_held = 0;
    bool m_overHeldHalf = false;
};

} // namespace nettarin::app
