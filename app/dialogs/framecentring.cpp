#include "app/dialogs/framecentring.h"

#include "app/dialogs/screenplacement.h"

#include <QEvent>
#include <QWidget>

namespace nettarin::app {

void centreByFrame(QWidget *window, const QRect &area)
{
    // A new placement replaces one still waiting for its frame.
    stopCentring(window);
    auto *centring = new FrameCentring(window, area);
    centring->place();
}

void stopCentring(QWidget *window)
{
    for (FrameCentring *waiting : window->findChildren<FrameCentring *>(Qt::FindDirectChildrenOnly))
        delete waiting;
}

FrameCentring::FrameCentring(QWidget *window, const QRect &area)
    : QObject(window)
    , m_window(window)
    , m_area(area)
{
    window->installEventFilter(this);
}

void FrameCentring::place()
{
    m_placedBy = m_window->frameGeometry().size();
    m_window->move(centredWindowPosition(m_area, m_placedBy));
    // A frame known now (the window was shown under a window manager
    // before): nothing more to wait for.
    if (m_placedBy != m_window->size())
        finish();
}

bool FrameCentring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager reparents a window into its frame as it maps
        // it, which moves the window: the frame size is known from then on.
        if (m_window->isVisible() && m_window->frameGeometry().size() != m_placedBy)
            place();
        break;
    case QEvent::Hide:
        finish();
        break;
    default:
        break;
    }
    return false;
}

void FrameCentring::finish()
{
    m_window->removeEventFilter(this);
    deleteLater();
}

} // namespace nettarin::app
