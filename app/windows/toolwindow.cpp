/*
 * Shows a tool window and handles the keys such windows share. The first open() that is given a
 * main window sizes this window to its content and hands over to placeFirst(), which subclasses
 * may override; m_placed makes later calls skip that step.
 */
#include "app/windows/toolwindow.h"

#include "app/dialogs/screenplacement.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>

namespace nettarin::app {

ToolWindow::ToolWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

void ToolWindow::open(QWidget *mainWindow, const QWidget *chart)
{
    // Without a main window the flag stays false, so a later call can still place the window.
    if (!m_placed && mainWindow) {
        m_placed = true;
        // Polishing applies style and fonts first, so adjustSize() measures the final content
        // before a position is computed from it.
        ensurePolished();
        adjustSize();
        const QRect screen = mainWindow->screen() ? mainWindow->screen()->availableGeometry() : QRect();
        if (screen.isValid())
            placeFirst(mainWindow, chart, screen);
    }
    show();
    // show() does nothing to a window already visible, so these calls bring forward one that is
    // covered.
    raise();
    activateWindow();
}

void ToolWindow::placeFirst(QWidget *mainWindow, const QWidget *chart, const QRect &screen)
{
    // Never larger than the screen: a window of fixed size keeps its own.
    resize(size().boundedTo(screen.size() - QSize(2 * WindowGap, 2 * WindowGap)));
    const QSize outer = frameGeometry().size().expandedTo(size());
    const QRect chartArea = chart ? QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size())
                                  : mainWindow->frameGeometry();
    move(besideWindowPosition(mainWindow->frameGeometry(), chartArea, outer, screen, WindowGap));
}

QSize ToolWindow::outerSize(const QWidget *mainWindow, QSize client) const
{
    // Before any frame is known, room for a title bar and borders.
    constexpr QSize FrameAllowance(16, 40);
    // Zero until a window manager has framed the window. With neither frame known, a client of
    // 400x300 gives 416x340.
    const QSize ownFrame = frameGeometry().size() - size();
    const QSize mainFrame = mainWindow->frameGeometry().size() - mainWindow->size();
    if (!ownFrame.isEmpty())
        return client + ownFrame;
    return client + (mainFrame.isEmpty() ? FrameAllowance : mainFrame);
}

void ToolWindow::copyTextAndHtml(const QString &text, const QString &html)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // Both formats travel in one object because each setMimeData() replaces the previous content;
    // the clipboard takes ownership.
    auto *data = new QMimeData;
    data->setText(text);
    data->setHtml(html);
    clipboard->setMimeData(data);
}

void ToolWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
        event->accept();
        return;
    }
    // The keypad flag is masked out; Escape with Shift, Ctrl or Alt goes to the base class.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace nettarin::app
