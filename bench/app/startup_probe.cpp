// The program's start-up as main.cpp runs it, reporting when the chart is
// first painted and, on a second line, when each step of the start-up ended
// (milliseconds since main). With --keys it then presses Up and Down in V1
// and reports the time from each key press to the repainted chart. With
// --cards CARD... it opens the cards as the program does with cards named on
// its command line, and the first paint reported is the first one showing
// them. With
// --part NAME it times one piece of the window's construction on its own,
// right after the toolkit and its fonts are up, and exits. With --memory
// FILE it writes its memory map (/proc/self/smaps) to FILE as it ends, when
// its resident memory is at its peak.

#include "app/dialogs/qtuserdialogs.h"
#include "app/look/pictures.h"
#include "app/look/programicon.h"
#include "app/widgets/chartview.h"
#include "app/widgets/scorefield.h"
#include "app/windows/infodialog.h"
#include "app/windows/mainwindow.h"
#include "bench/support/memorymap.h"
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"
#include "model/profile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// One piece of the window's construction, timed cold in a fresh process
// after the font database is loaded (which "fonts" times on its own).
int timePart(const char *name)
{
    using namespace nettarin;
    QElapsedTimer timer;
    timer.start();
    const auto loadFonts = [] {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        return QFontMetrics(font).height() + int(QFontDatabase::families().size());
    };
    const std::string part(name);
    if (part != "fonts") {
        loadFonts();
        timer.restart();
    }
    if (part == "fonts") {
        loadFonts();
    } else if (part == "pictures") {
        app::programIcon();
        app::logoPicture();
        app::openFolderPicture();
        app::diskettePicture();
        app::redCrossPicture();
    } else if (part == "chart") {
        // The canvas made, the frame drawn at creation and the two redraws
        // before the first paint.
        chart::ChartCanvas canvas;
        chart::drawInitialFrame(canvas);
        chart::drawPairingChart(canvas, startupProfile(ProfileKind::Wine), startupProfile(ProfileKind::Food), u',');
        chart::drawPairingChart(canvas, startupProfile(ProfileKind::Wine), startupProfile(ProfileKind::Food), u',');
    } else if (part == "information") {
        app::InfoDialog dialog;
        dialog.hide();
    } else if (part == "window") {
        app::QtUserDialogs dialogs;
        app::MainWindow window(dialogs);
    } else {
        std::fprintf(stderr, "unknown part %s\n", name);
        return 2;
    }
    std::printf("part-ms %s %.3f\n", name, double(timer.nsecsElapsed()) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool measureKeys = argc > 1 && std::strcmp(argv[1], "--keys") == 0;
    const char *memoryMapFile = argc > 2 && std::strcmp(argv[1], "--memory") == 0 ? argv[2] : nullptr;
    QStringList cards;
    if (argc > 1 && std::strcmp(argv[1], "--cards") == 0) {
        for (int i = 2; i < argc; ++i)
            cards.append(QString::fromLocal8Bit(argv[i]));
    }
    bool cardsOpened = cards.isEmpty();
    constexpr int KeyPresses = 200;

    std::vector<std::pair<const char *, double>> steps;
    const auto step = [&](const char *name) { steps.emplace_back(name, double(sinceMain.nsecsElapsed()) / 1e6); };

    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    step("toolkit");
    if (argc > 2 && std::strcmp(argv[1], "--part") == 0)
        return timePart(argv[2]);
    QApplication::setApplicationName(QStringLiteral("Nettarin"));
    QApplication::setWindowIcon(nettarin::app::programIcon());
    step("icon");
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);
    step("translations");
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow window(dialogs);
    step("window");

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
        if (!cardsOpened)
            return;
        if (!firstPaintSeen) {
            firstPaintSeen = true;
            step("first-paint");
            std::printf("first-paint-ms %.2f\n", steps.back().second);
            std::printf("steps-ms");
            for (const auto &[name, ms] : steps)
                std::printf(" %s=%.2f", name, ms);
            std::printf("\n");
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
    step("shown");
    if (!cards.isEmpty()) {
        QTimer::singleShot(0, &window, [&] {
            window.openCards(cards);
            cardsOpened = true;
            step("cards");
        });
    }
    QApplication::exec();
    // What the window does right after its first paint (it builds the
    // information dialog) runs before the quit queued at the first paint.
    if (firstPaintSeen && !measureKeys)
        std::printf("after-first-paint-ms %.2f\n", double(sinceMain.nsecsElapsed()) / 1e6 - steps.back().second);
    if (memoryMapFile)
        return bench::copyMemoryMap(memoryMapFile);
    return 0;
}
