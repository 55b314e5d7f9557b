// The yardstick: a bare Qt Widgets program that shows one empty window and
// reports when it is first painted. With --text the window shows one line of
// text in the default font, so the font lookup, shaping and glyph libraries
// are loaded as in any window with text. With --memory FILE it writes its
// memory map (/proc/self/smaps) to FILE as it ends, when its resident memory
// is at its peak.

#include "bench/support/memorymap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class EmptyWindow : public QWidget
{
public:
    EmptyWindow(const QElapsedTimer &sinceMain, bool withText)
        : m_sinceMain(sinceMain)
        , m_withText(withText)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_withText) {
            QPainter painter(this);
            painter.drawText(QPoint(20, 30), QStringLiteral("Grafico abbinamento vino-cibo"));
        }
        if (m_painted)
            return;
        m_painted = true;
        std::printf("first-paint-ms %.2f\n", double(m_sinceMain.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    const QElapsedTimer &m_sinceMain;
    const bool m_withText;
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    const int first = withText ? 2 : 1;
    const char *memoryMapFile = argc > first + 1 && std::strcmp(argv[first], "--memory") == 0 ? argv[first + 1]
                                                                                              : nullptr;
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    EmptyWindow window(sinceMain, withText);
    window.resize(870, 660);
    window.show();
    QApplication::exec();
    return memoryMapFile ? bench::copyMemoryMap(memoryMapFile) : 0;
}
