#include "app/windows/toolwindow.h"

#include "app/dialogs/screenplacement.h"

#include <QKeyEvent>
#include <QScreen>

namespace nettarin::app {

namespace {

// Space between the main window and a tool window on the first opening.
constexpr int WindowGap = 8;

} // namespace

ToolWindow::ToolWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

void ToolWindow::open(const QWidget *mainWindow, const QWidget *chart)
{
    if (!m_placed && mainWindow) {
        m_placed = true;
        ensurePolished();
        adjustSize();
        const QRect screen = mainWindow->screen() ? mainWindow->screen()->availableGeometry() : QRect();
        if (screen.isValid()) {
            // Never larger than the screen: the class window's tables scroll;
            // a window of fixed size keeps its own.
            resize(size().boundedTo(screen.size() - QSize(2 * WindowGap, 2 * WindowGap)));
            const QSize outer = frameGeometry().size().expandedTo(size());
            const QRect chartArea = chart ? QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size())
                                          : mainWindow->frameGeometry();
            move(besideWindowPosition(mainWindow->frameGeometry(), chartArea, outer, screen, WindowGap));
        }
    }
    show();
    raise();
    activateWindow();
}

void ToolWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace nettarin::app
