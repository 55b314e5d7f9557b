// The yardstick: a bare Qt Widgets program that shows one empty window and
// reports when it is first painted.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class EmptyWindow : public QWidget
{
public:
    explicit EmptyWindow(const QElapsedTimer &sinceMain)
        : m_sinceMain(sinceMain)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        std::printf("first-paint-ms %.2f\n", double(m_sinceMain.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    const QElapsedTimer &m_sinceMain;
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication application(argc, argv);
    EmptyWindow window(sinceMain);
    window.resize(870, 660);
    window.show();
    QApplication::exec();
    return 0;
}
