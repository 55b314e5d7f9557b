#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace nettarin::app {

// Centres a top-level window on `area` by its frame, title bar included; a
// left or top edge that would come out negative is set to 0. The main
// window, the information dialog and the message boxes are placed this way;
// the evaluation window opens beside the main window and the file and print
// dialogs where Qt puts them.
//
// Until a window has been shown under a window manager its frame is not
// known and it is centred by its client size. The window is watched until it
// shows with a frame of its own: it is then centred again by the frame, once.
// It is not placed again after that, nor after it has been hidden, so a
// window the user has moved stays where it was put.
void centreByFrame(QWidget *window, const QRect &area);

// Drops a centring of the window still waiting for its frame: the window
// is being placed otherwise.
void stopCentring(QWidget *window);

// Watches one window for centreByFrame until its frame is known.
class FrameCentring final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameCentring)
public:
    FrameCentring(QWidget *window, const QRect &area);

    // Places the window by the frame size known now.
    void place();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void finish();

    QWidget *m_window;
    QRect m_area;
    QSize m_placedBy; // the outer size of the last placement
};

} // namespace nettarin::app
