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
    void open(const QWidget *mainWindow, const QWidget *chart);

protected:
    ToolWindow(QWidget *parent, Qt::WindowFlags flags);

private:
    void keyPressEvent(QKeyEvent *event) override;

    bool m_placed = false;
};

} // namespace nettarin::app
