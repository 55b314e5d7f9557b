// The program's start-up as main.cpp runs it, reporting when the chart is
// first painted; with --keys it then presses Up and Down in V1 and reports
// the time from each key press to the repainted chart.

#include "app/widgets/chartview.h"
#include "app/look/programicon.h"
#include "app/widgets/scorefield.h"
#include "app/dialogs/qtuserdialogs.h"
#include "app/windows/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool measureKeys = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
    constexpr int KeyPresses = 200;

    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Nettarin"));
    QApplication::setWindowIcon(nettarin::app::programIcon());
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow window(dialogs);

    bool firstPaintSeen = false;
    QElapsedTimer sinceKey;
    std::vector<double> keyToPaint;
    auto pressKey = [&] {
        const bool up = keyToPaint.size() % 2 == 0;
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        sinceKey.start();
        QApplication::sendEvent(window.wineField(1), &press);
    };
    QObject::connect(window.chartView(), &nettarin::app::ChartView::painted, &application, [&] {
        if (!firstPaintSeen) {
            firstPaintSeen = true;
            std::printf("first-paint-ms %.2f\n", double(sinceMain.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            if (measureKeys)
                QTimer::singleShot(50, &application, pressKey);
            else
                QTimer::singleShot(0, &application, &QApplication::quit);
            return;
        }
        if (!sinceKey.isValid())
            return;
        keyToPaint.push_back(double(sinceKey.nsecsElapsed()) / 1e6);
        sinceKey.invalidate();
        if (int(keyToPaint.size()) < KeyPresses) {
            QTimer::singleShot(5, &application, pressKey);
            return;
        }
        std::sort(keyToPaint.begin(), keyToPaint.end());
        std::printf("key-to-paint-ms median %.3f p90 %.3f max %.3f (n=%d)\n", keyToPaint[keyToPaint.size() / 2],
                    keyToPaint[keyToPaint.size() * 9 / 10], keyToPaint.back(), int(keyToPaint.size()));
        std::fflush(stdout);
        QTimer::singleShot(0, &application, &QApplication::quit);
    });

    window.show();
    QApplication::exec();
    return 0;
}
