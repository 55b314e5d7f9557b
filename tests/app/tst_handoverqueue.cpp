// What later launches hand the running window while a dialog is open: held
// until the dialog closes, then applied in the order they came, the cards
// that failed named in one error box.

#include "app/handoverqueue.h"
#include "app/windows/classwindow.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using nettarin::app::HandOverQueue;
using nettarin::app::MainWindow;
using nettarin::testing::Dish;
using nettarin::testing::firstScores;
using nettarin::testing::WineA;
using nettarin::testing::WineB;

namespace {

// Long enough for the queue to look at the dialog a few times.
constexpr int SeveralChecks = 3 * HandOverQueue::DialogCheckMilliseconds;

// The first cell of each row of a CSV file, its header's too.
QStringList firstCells(const QString &csvPath)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<not read>")};
    QStringList cells;
    for (const QString &row : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        cells.append(row.section(QLatin1Char(','), 0, 0));
    return cells;
}

} // namespace

class TestHandOverQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutADialogAHandOverActsAtOnce();
    void aHandOverWaitsForTheOpenDialogThenAllApplyInOrder();
    void failuresHeldUnderADialogShareOneBox();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<HandOverQueue> m_queue;
    int m_applied = 0;
};

void TestHandOverQueue::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(nettarin::testing::writeFiles(m_dir.path(),
                                          {{"anna.vvv", WineA},
                                           {"bruno.vvv", WineB},
                                           {"carla.vvv", WineA},
                                           {"dario.vvv", WineB},
                                           {"docente.vvv", WineA},
                                           {"rosso.vvv", WineB},
                                           {"brasato.aaa", Dish}}));
}

void TestHandOverQueue::init()
{
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    m_applied = 0;
    m_queue = std::make_unique<HandOverQueue>(*m_window, m_dialogs, [this] { ++m_applied; });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestHandOverQueue::cleanup()
{
    m_queue.reset();
    m_window.reset();
}

void TestHandOverQueue::withoutADialogAHandOverActsAtOnce()
{
    m_queue->takeCards({path("rosso.vvv"), path("brasato.aaa")}, QString());
    QCOMPARE(m_queue->held(), 0);
    QCOMPARE(m_applied, 1);
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("1 2 3"));
    QCOMPARE(firstScores(m_window->foodPanel()->profile()), QStringLiteral("6 7 5"));
}

// "Salva CSV…" is open when a later launch hands over another class and
// two cards: the CSV holds the class the dialog was opened for, and only
// then does the rest follow, in the order it came.
void TestHandOverQueue::aHandOverWaitsForTheOpenDialogThenAllApplyInOrder()
{
    m_window->openCards({path("anna.vvv"), path("bruno.vvv")});
    nettarin::app::ClassWindow *classWindow = m_window->classWindow();
    QVERIFY(classWindow);
    QCOMPARE(classWindow->shownClass()->cards, QStringList({path("anna.vvv"), path("bruno.vvv")}));

    qsizetype heldMeanwhile = -1;
    QStringList classMeanwhile;
    QString wineMeanwhile;
    m_dialogs.nextFileName = path("classe.csv");
    m_dialogs.whileFileDialogOpen = [&] {
        m_queue->takeCards({path("carla.vvv"), path("dario.vvv")}, path("docente.vvv"));
        m_queue->takeCards({path("anna.vvv")}, QString());
        m_queue->takeCards({path("rosso.vvv")}, QString());
        QTest::qWait(SeveralChecks);
        heldMeanwhile = m_queue->held();
        classMeanwhile = classWindow->shownClass()->cards;
        wineMeanwhile = firstScores(m_window->winePanel()->profile());
    };
    QPushButton *saveCsv = classWindow->findChild<QPushButton *>(QStringLiteral("saveCsvButton"));
    QVERIFY(saveCsv);
    saveCsv->click();

    QCOMPARE(heldMeanwhile, 3);
    QCOMPARE(classMeanwhile, QStringList({path("anna.vvv"), path("bruno.vvv")}));
    QCOMPARE(wineMeanwhile, QStringLiteral("0 0 0"));
    QCOMPARE(firstCells(path("classe.csv")), QStringList({"Scheda", path("anna.vvv"), path("bruno.vvv")}));

    QTRY_COMPARE(m_queue->held(), 0);
    QCOMPARE(m_applied, 3);
    QCOMPARE(classWindow->shownClass()->cards, QStringList({path("carla.vvv"), path("dario.vvv")}));
    QCOMPARE(classWindow->shownClass()->reference, std::optional<QString>(path("docente.vvv")));
    // anna.vvv, then rosso.vvv: the last one stands.
    QCOMPARE(firstScores(m_window->winePanel()->profile()), QStringLiteral("1 2 3"));
    QCOMPARE(m_dialogs.errors, QStringList());
}

// Five launches naming files that are no card while a dialog is open: one
// error box, after the dialog, naming the five in the order they came.
void TestHandOverQueue::failuresHeldUnderADialogShareOneBox()
{
    ++m_dialogs.openDialogs;
    QStringList expected{QStringLiteral("5 schede non sono state aperte:")};
    for (int i = 1; i <= 5; ++i) {
        const QString name = path(QStringLiteral("note%1.txt").arg(i));
        m_queue->takeCards({name}, QString());
        expected.append(name + QStringLiteral(": non è una scheda vino (.vvv) né alimenti (.aaa)."));
    }
    QTest::qWait(SeveralChecks);
    QCOMPARE(m_queue->held(), 5);
    QCOMPARE(m_dialogs.errors, QStringList());

    --m_dialogs.openDialogs;
    QTRY_COMPARE(m_queue->held(), 0);
    QCOMPARE(m_dialogs.errors, QStringList({expected.join(QLatin1Char('\n'))}));
    QCOMPARE(m_applied, 5);
}

QTEST_MAIN(TestHandOverQueue)
#include "tst_handoverqueue.moc"
