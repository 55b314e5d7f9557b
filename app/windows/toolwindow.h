#pragma once

#include <QWidget>

class QKeyEvent;

namespace nettarin::app {

// What the main window's tool windows (the evaluation window and the class
// window) do alike: Ctrl+C copies what the window shows, Escape closes it,
// and the first opening places it beside the main window. Closing only
// hides it.
class ToolWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolWindow)
public:
    ~ToolWindow() override = default;

    // Puts what the window shows on the clipboard, as Ctrl+C does.
    virtual void copyToClipboard() = 0;

    // Opens the window and brings it to the front: the first time beside
    // `mainWindow` or, where the screen has no room for it there, over the
    // top-left corner of `chart`, whose side the polygons cover least, and
    // never larger than the screen; after that where the user left it.
    void open(QWidget *mainWindow, const QWidget *chart);

protected:
    // Space between the main window and a tool window on the first opening.
    static constexpr int WindowGap = 8;

    ToolWindow(QWidget *parent, Qt::WindowFlags flags);

    // Puts plain text for an editor and an HTML page for a word processor
    // on the clipboard, as one copy.
    static void copyTextAndHtml(const QString &text, const QString &html);

    // Places the window on its first opening, sized to what it holds, on
    // `screen` (the main window's available area), as open() says.
    virtual void placeFirst(QWidget *mainWindow, const QWidget *chart, const QRect &screen);
    // The window's frame when its size is `client`: its own frame once it
    // has been shown under a window manager, else the main window's, else
    // room for a title bar and borders.
    QSize outerSize(const QWidget *mainWindow, QSize client) const;

private:
    void keyPressEvent(QKeyEvent *event) override;

    bool m_placed = false;
};

} // namespace nettarin::app
