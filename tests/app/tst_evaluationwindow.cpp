// The evaluation window: opened from the "valutazione" link, one instance,
// filled on every redraw, the ideal wine on the chart, the verdict on the
// clipboard as nettarin-pair prints it, and the ways it closes.

#include "app/dialogs/clearofchart.h"
#include "app/dialogs/screenplacement.h"
#include "app/widgets/chartview.h"
#include "app/widgets/clearbutton.h"
#include "app/widgets/linklabel.h"
#include "app/widgets/scorefield.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chart/idealwine.h"
#include "chart/pairingchart.h"
#include "chartexport/chartencoding.h"
#include "model/card.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"
#include "tests/support/testfiles.h"
#include "tests/support/workedpairingtexts.h"
#include "tools/pairtool.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

using nettarin::app::EvaluationWindow;
using nettarin::app::MainWindow;
using nettarin::testing::errorOf;
using nettarin::testing::NoError;

namespace {

// The worked example of the pairing rules: "Poco armonico", score 73.
const QStringList ExampleWine{"6", "7", "5", "3", "4", "8", "2", "6", "9"};
const QStringList ExampleFood{"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"};
// The example's verdict as nettarin-pair prints it, the sides named by the
// startup colors.
const QString ExampleReport = QStringLiteral("Vino: Purple\nCibo: Olive\n")
    + QString::fromUtf8(nettarin::testing::WorkedPairingVerdictText);

int greyPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(128, 128, 128) ? 1 : 0;
    return count;
}

} // namespace

class TestEvaluationWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkSitsAtTheChartCornerStyledAsInformation();
    void linkOpensOneWindowAndBringsItBack();
    void windowKeepsWhereItWasLeft();
    void staysAboveTheMainWindowAsItsToolWindow();
    void opensBesideTheMainWindowOnTheScreen_data();
    void opensBesideTheMainWindowOnTheScreen();
    void opensClearOfTheChart_data();
    void opensClearOfTheChart();
    void idealWineKeepsItWholeAndClearOfTheOutline();
    void updatesAfterTypingInAField();
    void updatesAfterACardLoad();
    void idealWineBoxDrawsAndRemovesTheOutline();
    void rowsNameTheirFieldsInATooltip_data();
    void legendExplainsEachMark_data();
    void legendExplainsEachMark();
    void rowsNameTheirFieldsInATooltip();
    void copyGivesTheCommandLineText_data();
    void copyGivesTheCommandLineText();
    void copyGivesATableForAWordProcessor_data();
    void copyGivesATableForAWordProcessor();
    void copyNamesTheSidesAsTheChartLegend_data();
    void copyNamesTheSidesAsTheChartLegend();
    void closing_data();
    void closing();
    void escapeInTheMainWindowStillClearsTheWine();
    void mainWindowTabChainLeavesTheWindowOut();

private:
    void typeExample();
    EvaluationWindow *openFromLink();
    QString labelText(const char *name) const;
    bool labelShown(const char *name) const;

    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_form;
};

void TestEvaluationWindow::init()
{
    m_dialogs = ScriptedDialogs();
    m_form = std::make_unique<MainWindow>(m_dialogs);
    QVERIFY(nettarin::testing::showActive(m_form.get()));
}

void TestEvaluationWindow::cleanup()
{
    m_form.reset();
}

void TestEvaluationWindow::typeExample()
{
    for (int row = 1; row <= 9; ++row)
        m_form->wineField(row)->setText(ExampleWine[row - 1]);
    for (int row = 1; row <= 11; ++row)
        m_form->foodField(row)->setText(ExampleFood[row - 1]);
}

EvaluationWindow *TestEvaluationWindow::openFromLink()
{
    QTest::mouseClick(m_form->evaluationLink(), Qt::LeftButton);
    return m_form->evaluationWindow();
}

QString TestEvaluationWindow::labelText(const char *name) const
{
    const auto *label = m_form->evaluationWindow()->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no label %1)").arg(QString::fromLatin1(name));
}

bool TestEvaluationWindow::labelShown(const char *name) const
{
    const auto *label = m_form->evaluationWindow()->findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->isVisibleTo(m_form->evaluationWindow());
}

void TestEvaluationWindow::linkSitsAtTheChartCornerStyledAsInformation()
{
    const nettarin::app::LinkLabel *link = m_form->evaluationLink();
    const auto *information = m_form->findChild<nettarin::app::LinkLabel *>("LMDSimpleLabel2");
    QVERIFY(information);
    QCOMPARE(link->text(), QStringLiteral("valutazione"));
    QCOMPARE(link->pos(), QPoint(0, 0));
    QCOMPARE(link->font(), information->font());
    QCOMPARE(link->palette().color(QPalette::WindowText), information->palette().color(QPalette::WindowText));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->focusPolicy(), Qt::NoFocus);
    // Nothing is made before the first click.
    QCOMPARE(m_form->evaluationWindow(), nullptr);
}

void TestEvaluationWindow::linkOpensOneWindowAndBringsItBack()
{
    // A press alone does nothing; the release opens it.
    QTest::mousePress(m_form->evaluationLink(), Qt::LeftButton);
    QCOMPARE(m_form->evaluationWindow(), nullptr);
    QTest::mouseRelease(m_form->evaluationLink(), Qt::LeftButton);
    EvaluationWindow *window = m_form->evaluationWindow();
    QVERIFY(window);
    QCOMPARE(window->isVisible(), true);
    QCOMPARE(window->windowTitle(), QStringLiteral("Valutazione dell'abbinamento"));
    QCOMPARE(window->isModal(), false);
    QCOMPARE(window->isWindow(), true);
    QCOMPARE(window->idealWineBox()->isChecked(), false);
    QCOMPARE(labelText("level"), QStringLiteral("Profili incompleti"));
    QCOMPARE(labelText("score"), QStringLiteral("Punteggio: –"));

    window->close();
    QCOMPARE(window->isVisible(), false);
    QCOMPARE(openFromLink(), window);
    QCOMPARE(window->isVisible(), true);
    QCOMPARE(openFromLink(), window);
    QCOMPARE(m_form->findChildren<EvaluationWindow *>().size(), 1);
}

void TestEvaluationWindow::windowKeepsWhereItWasLeft()
{
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    const QPoint left(40, 50);
    window->move(left);
    window->close();
    openFromLink();
    QCOMPARE(window->pos(), left);
}

void TestEvaluationWindow::staysAboveTheMainWindowAsItsToolWindow()
{
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    QCOMPARE(window->windowType(), Qt::Tool);
    QCOMPARE(window->parentWidget(), m_form.get());
}

// clang-format off
void TestEvaluationWindow::opensBesideTheMainWindowOnTheScreen_data()
{
    // A main window of 1000 x 700 at (100, 50) whose chart is its client
    // area's top-left 660 x 660, under a title bar of 30; a window of
    // 400 x 500; 8 pixels apart.
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("room on the right: beside it, tops aligned")
        << QRect(0, 0, 1920, 1080) << QRect(100, 50, 1000, 700) << QSize(400, 500) << QPoint(1108, 50);
    QTest::newRow("room on the left only: on its left")
        << QRect(0, 0, 1600, 900) << QRect(500, 50, 1000, 700) << QSize(400, 500) << QPoint(92, 50);
    QTest::newRow("no room on either side: over the chart's top-left corner")
        << QRect(0, 0, 1366, 768) << QRect(100, 50, 1000, 700) << QSize(400, 500) << QPoint(100, 80);
    QTest::newRow("a low main window: beside it, pushed up from the screen's bottom")
        << QRect(0, 0, 1920, 1080) << QRect(100, 700, 1000, 700) << QSize(400, 500) << QPoint(1108, 580);
    QTest::newRow("a screen that does not start at 0: the chart's corner inside it")
        << QRect(1920, 0, 1280, 800) << QRect(1900, 50, 1000, 700) << QSize(400, 500) << QPoint(1920, 80);
    QTest::newRow("a screen smaller than the window: clamped to its top-left corner")
        << QRect(0, 0, 800, 400) << QRect(0, 0, 1000, 700) << QSize(900, 500) << QPoint(0, 0);
    // The chart's corner on screens of common sizes, with the main window
    // centred, where it can be moved off the screen, and under a top panel.
    QTest::newRow("1024 x 768, centred: the chart's corner")
        << QRect(0, 0, 1024, 768) << QRect(12, 34, 1000, 700) << QSize(400, 500) << QPoint(12, 64);
    QTest::newRow("1280 x 720, a main window taller than the screen: pushed up to keep the bottom on it")
        << QRect(0, 0, 1280, 720) << QRect(140, 10, 1000, 700) << QSize(400, 720) << QPoint(140, 0);
    QTest::newRow("1024 x 768, the main window partly off the left edge: the left edge")
        << QRect(0, 0, 1024, 768) << QRect(-100, 40, 1000, 700) << QSize(400, 500) << QPoint(0, 70);
    QTest::newRow("1440 x 900, the main window off the top edge: the top edge")
        << QRect(0, 0, 1440, 900) << QRect(220, -100, 1000, 700) << QSize(400, 500) << QPoint(220, 0);
    QTest::newRow("1600 x 900 under a 32-pixel panel: the chart's corner")
        << QRect(0, 32, 1600, 868) << QRect(300, 60, 1000, 700) << QSize(400, 500) << QPoint(300, 90);
    QTest::newRow("a screen right of another, the main window across both: the screen's left edge")
        << QRect(1366, 0, 1366, 768) << QRect(1300, 40, 1000, 700) << QSize(500, 500) << QPoint(1366, 70);
}
// clang-format on

void TestEvaluationWindow::opensBesideTheMainWindowOnTheScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, mainFrame);
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);
    const QRect chart(mainFrame.left(), mainFrame.top() + 30, 660, 660);
    QCOMPARE(nettarin::app::besideWindowPosition(mainFrame, chart, outer, screen, 8), expected);
}

// clang-format off
void TestEvaluationWindow::opensClearOfTheChart_data()
{
    // The main window's frame, its chart 660 x 660 (or what the screen
    // leaves of it) under a title bar of 31, a window of 480 x 620, 8 pixels
    // apart. The available areas: 1920 x 1080, 1366 x 768, and 1280 x 800 at
    // a scale of 1.25 (1024 x 640).
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<int>("chartSide");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<int>("covered"); // pixels of the chart under the window

    QTest::newRow("1920 x 1080, the main window centred: on its right, tops aligned")
        << QRect(0, 0, 1920, 1080) << QRect(517, 190, 886, 700) << 660 << QSize(480, 620) << QPoint(1411, 190) << 0;
    QTest::newRow("1600 x 900, room on the left only: on its left")
        << QRect(0, 0, 1600, 900) << QRect(700, 100, 886, 700) << 660 << QSize(480, 620) << QPoint(212, 100) << 0;
    QTest::newRow("1920 x 1080, a main window low on the screen: beside it, pushed up")
        << QRect(0, 0, 1920, 1080) << QRect(517, 600, 886, 700) << 660 << QSize(480, 620) << QPoint(1411, 460) << 0;
    // No room beside: over the panels at the screen's right edge, up at its
    // top, where the least of the chart is under it.
    QTest::newRow("1366 x 768, the main window centred: the right edge, the top")
        << QRect(0, 0, 1366, 768) << QRect(240, 34, 886, 700) << 660 << QSize(480, 620) << QPoint(886, 0) << 15 * 555;
    QTest::newRow("1366 x 768 right of another screen: the same on that screen")
        << QRect(1920, 0, 1366, 768) << QRect(2160, 34, 886, 700) << 660 << QSize(480, 620) << QPoint(2806, 0) << 15 * 555;
    QTest::newRow("1280 x 800 at 1.25, the main window filling it: the right edge, the top")
        << QRect(0, 0, 1024, 640) << QRect(0, 0, 1024, 640) << 608 << QSize(480, 620) << QPoint(544, 0) << 65 * 589;
    QTest::newRow("1280 x 800 at 1.25 under a 32-pixel panel: the right edge under the panel")
        << QRect(0, 32, 1024, 608) << QRect(0, 32, 1024, 608) << 576 << QSize(480, 560) << QPoint(544, 32) << 33 * 529;
    QTest::newRow("a window taller than the screen: its top-left corner on it")
        << QRect(0, 0, 1024, 640) << QRect(0, 0, 1024, 640) << 608 << QSize(480, 700) << QPoint(544, 0) << 65 * 608;
    QTest::newRow("a wide main window whose panels leave room over them: the right edge, level with it")
        << QRect(0, 0, 1366, 768) << QRect(0, 34, 1366, 700) << 660 << QSize(480, 620) << QPoint(886, 34) << 0;
}
// clang-format on

void TestEvaluationWindow::opensClearOfTheChart()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, mainFrame);
    QFETCH(int, chartSide);
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);
    QFETCH(int, covered);
    const QRect chart(mainFrame.left() + 1, mainFrame.top() + 31, chartSide, chartSide);
    const QPoint position = nettarin::app::clearOfChartPosition(mainFrame, chart, outer, screen, 8);
    QCOMPARE(position, expected);
    const QRect under = QRect(position, outer).intersected(chart);
    QCOMPARE(under.isEmpty() ? 0 : under.width() * under.height(), covered);
}

// On the screen the test runs on (ctest runs it on 1920 x 1080, 1366 x 768
// and 1280 x 800 at a scale of 1.25 too), as the program opens: the window
// fitted to the screen, the worked example typed, the evaluation opened and
// the ideal wine ticked.
void TestEvaluationWindow::idealWineKeepsItWholeAndClearOfTheOutline()
{
    m_form->fitToScreen();
    typeExample();
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize before = window->size();
    window->idealWineBox()->setChecked(true);
    QCOMPARE(labelShown("idealWine"), true);
    // The long line wraps: the window grows down, not across.
    QCOMPARE(window->width(), before.width());

    const QRect available = m_form->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QCOMPARE(frame.intersected(available), frame);
    // Every text shows whole inside it: the ideal wine's line, the advice,
    // the buttons.
    for (const char *name : {"idealWine", "caveat", "warnings", "structureAdvice", "persistenceAdvice"}) {
        const auto *label = window->findChild<QLabel *>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        const QRect inside(label->mapTo(window, QPoint(0, 0)), label->size());
        QCOMPARE(window->rect().intersected(inside), inside);
        QCOMPARE_GE(label->height(), label->heightForWidth(label->width()));
    }
    for (const char *name : {"copyButton", "closeButton"}) {
        const auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        const QRect inside(button->mapTo(window, QPoint(0, 0)), button->size());
        QCOMPARE(window->rect().intersected(inside), inside);
    }

    // Where the screen has room beside the main window (or over its panels),
    // none of the outline's corners is under the window.
    if (available.width() < 1000)
        return;
    const nettarin::chart::VertexValues ideal = nettarin::chart::idealWineValues(m_form->foodPanel()->profile(),
                                                                                 m_form->decimalSeparator());
    const QWidget *chart = m_form->chartView();
    const qreal scale = qreal(chart->width()) / nettarin::chart::ChartSize;
    QStringList covered;
    for (const QPoint &corner : nettarin::chart::profilePoints(ideal, nettarin::chart::WineVertexBases)) {
        const QPoint onScreen = chart->mapToGlobal((QPointF(corner) * scale).toPoint());
        if (frame.contains(onScreen))
            covered.append(QStringLiteral("(%1, %2)").arg(onScreen.x()).arg(onScreen.y()));
    }
    QCOMPARE(covered, QStringList());
    QCOMPARE(nettarin::chart::profilePoints(ideal, nettarin::chart::WineVertexBases).size(), 6);
}

void TestEvaluationWindow::updatesAfterTypingInAField()
{
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    typeExample();
    QCOMPARE(labelText("level"), QStringLiteral("Poco armonico"));
    QCOMPARE(labelText("score"), QStringLiteral("Punteggio: 73/100"));
    QCOMPARE(labelText("persistenceVerdict"), QStringLiteral("Prevale il vino"));
    QCOMPARE(labelText("structureVerdict"), QStringLiteral("Prevale il cibo"));
    // Each failing row's advice under its verdict; none for a balanced row.
    QCOMPARE(labelText("structureAdvice"), QStringLiteral("Serve più struttura: più tannino o più alcol."));
    QCOMPARE(labelShown("structureAdvice"), true);
    QCOMPARE(labelText("persistenceAdvice"),
             QStringLiteral("Il vino è più persistente del piatto: ne copre il ricordo."));
    QCOMPARE(labelShown("persistenceAdvice"), true);
    QCOMPARE(labelText("softnessAdvice"), QString());
    QCOMPARE(labelShown("softnessAdvice"), false);

    // Typed by keys: A11 from 0 to 9 balances the persistence row.
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    nettarin::app::ScoreField *a11 = m_form->foodField(11);
    a11->setFocus(Qt::OtherFocusReason);
    a11->selectAll();
    QTest::keyClick(a11, Qt::Key_9);
    QCOMPARE(a11->text(), QStringLiteral("9"));
    QCOMPARE(labelText("persistenceVerdict"), QStringLiteral("Equilibrio"));
    QCOMPARE(labelShown("persistenceAdvice"), false);
    // Gaps 3 + 2 + 1 + 1 + 0 + 0 = 7 over six rows: 88; two failures.
    QCOMPARE(labelText("score"), QStringLiteral("Punteggio: 88/100"));
    QCOMPARE(labelText("level"), QStringLiteral("Abbastanza armonico"));
    const auto *mark = window->findChild<QFrame *>("persistenceMark");
    QVERIFY(mark);
    QCOMPARE(mark->palette().color(QPalette::Window), QColor(0, 160, 0));
}

void TestEvaluationWindow::updatesAfterACardLoad()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    nettarin::Profile wine = nettarin::startupProfile(nettarin::ProfileKind::Wine);
    wine.texts = ExampleWine;
    const QString path = folder.filePath(QStringLiteral("esempio.vvv"));
    QCOMPARE(errorOf(nettarin::card::save(path, wine)), QString(NoError));

    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    for (int row = 1; row <= 11; ++row)
        m_form->foodField(row)->setText(ExampleFood[row - 1]);
    // An empty wine: the profiles are incomplete, with no score.
    QCOMPARE(labelText("level"), QStringLiteral("Profili incompleti"));
    QCOMPARE(labelText("score"), QStringLiteral("Punteggio: –"));

    m_dialogs.nextFileName = path;
    m_form->loadCard(nettarin::ProfileKind::Wine);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(labelText("level"), QStringLiteral("Poco armonico"));
    QCOMPARE(labelText("score"), QStringLiteral("Punteggio: 73/100"));
}

void TestEvaluationWindow::idealWineBoxDrawsAndRemovesTheOutline()
{
    typeExample();
    const QImage before = m_form->chartView()->canvas().image().copy();
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    QCOMPARE(m_form->chartView()->canvas().image(), before);

    QCOMPARE(labelShown("idealWine"), false);

    window->idealWineBox()->setChecked(true);
    const QImage shown = m_form->chartView()->canvas().image().copy();
    QCOMPARE_GT(greyPixels(shown), greyPixels(before));
    // Listed in the window too: the worked example's 6, 4, 4, 10, 10, 5.
    QCOMPARE(labelShown("idealWine"), true);
    QCOMPARE(labelText("idealWine"),
             QStringLiteral("Vino ideale: Intens. olfattiva/P.A.I. 6, Acidità 4, Effervescenza/Sapidità 4, "
                            "Tannicità 10, Alcolicità 10, Dolcezza/Morbidezza 5"));

    window->idealWineBox()->setChecked(false);
    QCOMPARE(m_form->chartView()->canvas().image(), before);
    QCOMPARE(labelShown("idealWine"), false);

    // Ticked and closed: the outline goes with the window and comes back
    // with it.
    window->idealWineBox()->setChecked(true);
    window->close();
    QCOMPARE(m_form->chartView()->canvas().image(), before);
    openFromLink();
    QCOMPARE(m_form->chartView()->canvas().image(), shown);
}

// clang-format off
void TestEvaluationWindow::rowsNameTheirFieldsInATooltip_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("tip");
    QTest::newRow("freshness names three wine fields and two of the dish")
        << "freshness"
        << "Acidità, Effervescenza, Sapidità del vino contro Tendenza dolce, Grassezza del cibo: contrapposizione";
    QTest::newRow("softness names the dish's Sapidita as its label spells it")
        << "softness"
        << "Morbidezza del vino contro Sapidita, Tend. amarognola, Tendenza acida del cibo: contrapposizione";
    QTest::newRow("persistence is concordanza")
        << "persistence" << "P.A.I. del vino contro Pers. gusto/olfattiva del cibo: concordanza";
}
// clang-format on

void TestEvaluationWindow::rowsNameTheirFieldsInATooltip()
{
    QFETCH(QString, row);
    QFETCH(QString, tip);
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    for (const QString &part : {QStringLiteral("Caption"), QStringLiteral("Verdict"), QStringLiteral("Mark")}) {
        const auto *widget = window->findChild<QWidget *>(row + part);
        QVERIFY2(widget, qPrintable(row + part));
        QCOMPARE(widget->toolTip(), tip);
    }
}

// clang-format off
void TestEvaluationWindow::legendExplainsEachMark_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("rowLikeIt");
    QTest::newRow("green is a balanced row") << "balanced" << QColor(0, 160, 0) << "in equilibrio" << "softness";
    QTest::newRow("amber is one point beyond the band")
        << "near" << QColor(230, 160, 0) << "fuori di un punto" << "freshness";
    QTest::newRow("red is further") << "far" << QColor(210, 0, 0) << "fuori di più punti" << "persistence";
    QTest::newRow("grey is not scored") << "notScored" << QColor(160, 160, 160) << "non valutato" << "";
}
// clang-format on

// The legend's marks wear the colors of the rows they explain: in the
// worked example freshness is 3 over the dish (one beyond its band of 2),
// persistence 9 over.
void TestEvaluationWindow::legendExplainsEachMark()
{
    QFETCH(QString, key);
    QFETCH(QColor, color);
    QFETCH(QString, caption);
    QFETCH(QString, rowLikeIt);
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    const auto *mark = window->findChild<QFrame *>(key + QStringLiteral("LegendMark"));
    QVERIFY(mark);
    QCOMPARE(mark->isVisibleTo(window), true);
    QCOMPARE(mark->palette().color(QPalette::Window), color);
    QCOMPARE(labelText(qPrintable(key + QStringLiteral("LegendText"))), caption);
    // Before any value every row is unscored: grey, as the legend's last mark.
    const auto *persistence = window->findChild<QFrame *>("persistenceMark");
    QVERIFY(persistence);
    QCOMPARE(persistence->palette().color(QPalette::Window), QColor(160, 160, 160));
    if (!rowLikeIt.isEmpty()) {
        typeExample();
        const auto *row = window->findChild<QFrame *>(rowLikeIt + QStringLiteral("Mark"));
        QVERIFY(row);
        QCOMPARE(row->palette().color(QPalette::Window), color);
    }
}

// clang-format off
void TestEvaluationWindow::copyGivesTheCommandLineText_data()
{
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("Ctrl+C") << true;
    QTest::newRow("Copia") << false;
}
// clang-format on

void TestEvaluationWindow::copyGivesTheCommandLineText()
{
    QFETCH(bool, byKeys);
    typeExample();
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    QApplication::clipboard()->clear();
    if (byKeys) {
        // As Escape in closing(): the key straight to the window's control.
        QTest::keyClick(window->idealWineBox(), Qt::Key_C, Qt::ControlModifier);
    } else {
        QTest::mouseClick(window->findChild<QPushButton *>("copyButton"), Qt::LeftButton);
    }
    const QString copied = QApplication::clipboard()->text();

    // The command line on the window's profiles, saved under the colors'
    // names as the combos show them.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QCOMPARE(errorOf(nettarin::card::save(folder.filePath("Purple"), m_form->winePanel()->profile())),
             QString(NoError));
    QCOMPARE(errorOf(nettarin::card::save(folder.filePath("Olive"), m_form->foodPanel()->profile())), QString(NoError));
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const nettarin::tools::ToolResult result = nettarin::tools::runPairTool(
        {"nettarin-pair", "--food", "Olive", "Purple"}, m_form->decimalSeparator());
    QVERIFY(QDir::setCurrent(here));
    QCOMPARE(result.exitStatus, 0);
    QCOMPARE(nettarin::tools::wholeOutput(result), ExampleReport);
    QCOMPARE(copied, ExampleReport);
}

void TestEvaluationWindow::copyGivesATableForAWordProcessor_data()
{
    copyGivesTheCommandLineText_data();
}

// Beside the plain text, HTML that a word processor reads as a table: a
// header and the six rows, each with its values, verdict and advice.
void TestEvaluationWindow::copyGivesATableForAWordProcessor()
{
    QFETCH(bool, byKeys);
    typeExample();
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    QApplication::clipboard()->clear();
    if (byKeys)
        QTest::keyClick(window->idealWineBox(), Qt::Key_C, Qt::ControlModifier);
    else
        QTest::mouseClick(window->findChild<QPushButton *>("copyButton"), Qt::LeftButton);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->hasHtml(), true);
    QCOMPARE(data->text(), ExampleReport);

    QTextDocument document;
    document.setHtml(data->html());
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    QCOMPARE(frames.size(), 1);
    const auto *table = qobject_cast<QTextTable *>(frames.first());
    QVERIFY(table);
    QCOMPARE(table->rows(), 7);
    QCOMPARE(table->columns(), 5);
    const auto cell = [&](int row, int column) {
        QTextCursor first = table->cellAt(row, column).firstCursorPosition();
        first.setPosition(table->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return first.selectedText();
    };
    QCOMPARE(QStringList({cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4)}),
             QStringList({"Sensazione", "Cibo", "Vino", "Giudizio", "Consiglio"}));
    // Structure, the second row: 10 asked, 8 brought.
    QCOMPARE(QStringList({cell(2, 0), cell(2, 1), cell(2, 2), cell(2, 3), cell(2, 4)}),
             QStringList({"Struttura", "10", "8", "Prevale il cibo", "Serve più struttura: più tannino o più alcol."}));
    QCOMPARE(cell(3, 4), QString());
    const QString heading = QStringLiteral("Vino: Purple\nCibo: Olive\nLivello: Poco armonico\nPunteggio: 73/100");
    QCOMPARE(document.toPlainText().left(heading.size()), heading);
}

// clang-format off
void TestEvaluationWindow::copyNamesTheSidesAsTheChartLegend_data()
{
    // The cards loaded, then what is done, step by step, then the names the
    // copy gives the wine and the dish. Both cards hold the scores typed
    // and the sides' first colors, so that steps which change only a side's
    // card change no panel.
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("wineName");
    QTest::addColumn<QString>("foodName");

    QTest::newRow("with no card both sides go by their colors")
        << QStringList() << "" << "Purple" << "Olive";
    QTest::newRow("a loaded wine card names the wine, the dish keeps its color")
        << QStringList{"esempio.vvv"} << "" << "esempio.vvv" << "Olive";
    QTest::newRow("loaded cards name both sides")
        << QStringList{"esempio.vvv", "piatto.aaa"} << "" << "esempio.vvv" << "piatto.aaa";
    QTest::newRow("a food card alone names the dish")
        << QStringList{"piatto.aaa"} << "" << "Purple" << "piatto.aaa";
    QTest::newRow("Escape clears the wine card, the wine goes by its color again")
        << QStringList{"esempio.vvv", "piatto.aaa"} << "Escape" << "Purple" << "piatto.aaa";
    QTest::newRow("the wine clear button gives the color's name back")
        << QStringList{"esempio.vvv", "piatto.aaa"} << "clear" << "Purple" << "piatto.aaa";
    QTest::newRow("undoing the clear gives the card's name back")
        << QStringList{"esempio.vvv", "piatto.aaa"} << "clear, undo" << "esempio.vvv" << "piatto.aaa";
    // The dish's card holds what was typed: the undo gives back only the card.
    QTest::newRow("undoing a card load that changed no score gives the color's name back")
        << QStringList{"esempio.vvv", "piatto.aaa"} << "undo" << "esempio.vvv" << "Olive";
    QTest::newRow("redoing that load names the dish after its card again")
        << QStringList{"esempio.vvv", "piatto.aaa"} << "undo, redo" << "esempio.vvv" << "piatto.aaa";
    QTest::newRow("saving the wine under a new name names it after the new file")
        << QStringList{"esempio.vvv", "piatto.aaa"} << "save nuovo.vvv" << "nuovo.vvv" << "piatto.aaa";
    QTest::newRow("a card saved from a side without one names it")
        << QStringList() << "save nuovo.vvv" << "nuovo.vvv" << "Olive";
    QTest::newRow("a card opened by name, as one dropped, names its side")
        << QStringList() << "open piatto.aaa" << "Purple" << "piatto.aaa";
}
// clang-format on

// The copy names each side as the printed chart's legend does: the file name
// of the card it shows, the color's name without one.
void TestEvaluationWindow::copyNamesTheSidesAsTheChartLegend()
{
    QFETCH(QStringList, cards);
    QFETCH(QString, then);
    QFETCH(QString, wineName);
    QFETCH(QString, foodName);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    nettarin::Profile wine = nettarin::startupProfile(nettarin::ProfileKind::Wine);
    wine.texts = ExampleWine;
    nettarin::Profile food = nettarin::startupProfile(nettarin::ProfileKind::Food);
    food.texts = ExampleFood;
    QCOMPARE(errorOf(nettarin::card::save(folder.filePath("esempio.vvv"), wine)), QString(NoError));
    QCOMPARE(errorOf(nettarin::card::save(folder.filePath("piatto.aaa"), food)), QString(NoError));

    typeExample();
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    for (const QString &card : std::as_const(cards)) {
        m_dialogs.nextFileName = folder.filePath(card);
        m_form->loadCard(card.endsWith(".vvv") ? nettarin::ProfileKind::Wine : nettarin::ProfileKind::Food);
    }
    for (const QString &step : then.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QString card = folder.filePath(step.section(u' ', 1));
        if (step == "clear") {
            QTest::mouseClick(m_form->winePanel()->clearButton(), Qt::LeftButton);
        } else if (step.startsWith("save ")) {
            m_dialogs.nextFileName = card;
            m_form->saveCard(nettarin::ProfileKind::Wine);
        } else if (step.startsWith("open ")) {
            m_form->openCards({card});
        } else {
            QVERIFY(nettarin::testing::showActive(m_form.get()));
            m_form->foodField(3)->setFocus(Qt::OtherFocusReason);
            const QKeyCombination key = step == "Escape" ? QKeyCombination(Qt::Key_Escape)
                : step == "undo"                         ? Qt::ControlModifier | Qt::Key_Z
                                                         : Qt::ControlModifier | Qt::Key_Y;
            nettarin::testing::pressKey(key.key(), key.keyboardModifiers());
        }
    }
    QCOMPARE(m_dialogs.errors, QStringList());

    QApplication::clipboard()->clear();
    QTest::keyClick(window->idealWineBox(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QString names = QStringLiteral("Vino: %1\nCibo: %2\n").arg(wineName, foodName);
    QCOMPARE(data->text().left(names.size()), names);
    QTextDocument document;
    document.setHtml(data->html());
    QCOMPARE(document.toPlainText().left(names.size()), names);
    // The same names as the legend of the chart printed or saved.
    const nettarin::chartexport::ChartContent content = m_form->chartContent();
    QCOMPARE(content.legend.size(), 2);
    QCOMPARE(QStringList({content.legend[0].name, content.legend[1].name}), QStringList({wineName, foodName}));
}

// clang-format off
void TestEvaluationWindow::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("title bar") << "title bar";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("keypad Escape") << "keypad Escape";
    QTest::newRow("Chiudi") << "Chiudi";
}
// clang-format on

void TestEvaluationWindow::closing()
{
    QFETCH(QString, how);
    typeExample();
    const QStringList wineBefore = m_form->winePanel()->profile().texts;
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    // The offscreen platform does not hand the focus to a second window:
    // the keys go to the window's check box, as they would with the focus.
    QCheckBox *box = window->idealWineBox();
    if (how == "title bar")
        window->close();
    else if (how == "Escape")
        QTest::keyClick(box, Qt::Key_Escape);
    else if (how == "keypad Escape")
        QTest::keyClick(box, Qt::Key_Escape, Qt::KeypadModifier);
    else
        QTest::mouseClick(window->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
    QCOMPARE(window->isVisible(), false);
    // Escape there is the window's own: the wine stays.
    QCOMPARE(m_form->winePanel()->profile().texts, wineBefore);
}

void TestEvaluationWindow::escapeInTheMainWindowStillClearsTheWine()
{
    typeExample();
    EvaluationWindow *window = openFromLink();
    QVERIFY(window);
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    m_form->foodField(3)->setFocus(Qt::OtherFocusReason);
    nettarin::testing::pressKey(Qt::Key_Escape);
    QCOMPARE(m_form->winePanel()->profile().texts, QStringList(9, QStringLiteral("0")));
    QCOMPARE(window->isVisible(), true);
    // Against an empty wine five rows fail, but the profiles are incomplete;
    // persistence is not scored.
    QCOMPARE(labelText("level"), QStringLiteral("Profili incompleti"));
    QCOMPARE(labelText("sweetnessVerdict"), QStringLiteral("Vino meno dolce del cibo"));
    QCOMPARE(labelText("persistenceVerdict"), QStringLiteral("Non valutato"));
}

void TestEvaluationWindow::mainWindowTabChainLeavesTheWindowOut()
{
    openFromLink();
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    m_form->wineField(1)->setFocus(Qt::OtherFocusReason);
    // Twenty fields, two clear buttons and two color combos, then round.
    QStringList visited;
    for (int i = 0; i < 24; ++i) {
        nettarin::testing::pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->window(), m_form.get());
        visited.append(nettarin::testing::focusName());
    }
    QCOMPARE(visited.last(), QStringLiteral("V1"));
}

QTEST_MAIN(TestEvaluationWindow)
#include "tst_evaluationwindow.moc"
