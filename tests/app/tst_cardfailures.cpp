// Cards that fail to open together (named on the command line or dropped)
// are reported in one error box.

#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "model/localtext.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using nettarin::app::MainWindow;

namespace {

// `count` names of files that are not cards: notes0.txt, notes1.txt...
// (Several cards of one kind would open as a class, whose window lists the
// cards it cannot read.)
QStringList notCards(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("notes%1.txt").arg(i));
    return names;
}

// The lines for the first `count` of those files, in the folder `{dir}`.
QStringList notCardLines(int count)
{
    QStringList lines;
    for (const QString &name : notCards(count))
        lines.append(QStringLiteral("{dir}/") + name
                     + QStringLiteral(": non è una scheda vino (.vvv) né alimenti (.aaa)."));
    return lines;
}

} // namespace

class TestCardFailures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failuresShowOneBox_data();
    void failuresShowOneBox();

private:
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void TestCardFailures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(
        nettarin::testing::writeFiles(m_dir.path(), {{"a.vvv", nettarin::testing::WineA}, {"notes.txt", "hello\r\n"}}));
}

void TestCardFailures::init()
{
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
}

void TestCardFailures::cleanup()
{
    m_window.reset();
}

// clang-format off
void TestCardFailures::failuresShowOneBox_data()
{
    QTest::addColumn<QStringList>("names");
    // The box's message, line by line, with {dir} for the cards' folder;
    // empty for no box.
    QTest::addColumn<QStringList>("message");
    QTest::addColumn<QString>("firstWineScores");

    QTest::newRow("a good card opens without a box")
        << QStringList{"a.vvv"} << QStringList{} << "7 8 2";
    QTest::newRow("one missing card keeps the message it always had")
        << QStringList{"missing0.vvv"} << QStringList{"File not found."} << "0 0 0";
    QTest::newRow("one file that is not a card keeps the message it always had")
        << QStringList{"notes.txt"}
        << QStringList{"Il file \"{dir}/notes.txt\" non è una scheda: si aprono solo le schede vino (.vvv) e le "
                       "schede alimenti (.aaa)"}
        << "0 0 0";
    QTest::newRow("two failures around a good card: one box naming both, and the good card loads")
        << QStringList{"missing0.aaa", "a.vvv", "notes.txt"}
        << QStringList{"2 schede non sono state aperte:",
                       "{dir}/missing0.aaa: File not found.",
                       "{dir}/notes.txt: non è una scheda vino (.vvv) né alimenti (.aaa)."}
        << "7 8 2";
    QTest::newRow("a name that is not UTF-8 is listed as people see it")
        << QStringList{nettarin::fromLocalBytes("lat\xe9.vvv"), "missing0.aaa"}
        << QStringList{"2 schede non sono state aperte:",
                       "{dir}/lat\\xe9.vvv: File not found.",
                       "{dir}/missing0.aaa: File not found."}
        << "0 0 0";
    QTest::newRow("twenty failures are all listed")
        << notCards(20) << QStringList{"20 schede non sono state aperte:"} + notCardLines(20) << "0 0 0";
    QTest::newRow("twenty-one failures: twenty listed and one more counted")
        << notCards(21)
        << QStringList{"21 schede non sono state aperte:"} + notCardLines(20) + QStringList{"… e un'altra scheda."}
        << "0 0 0";
    QTest::newRow("a hundred failures: twenty listed and eighty more counted")
        << notCards(100)
        << QStringList{"100 schede non sono state aperte:"} + notCardLines(20) + QStringList{"… e altre 80 schede."}
        << "0 0 0";
    QTest::newRow("two thousand failures: twenty listed and the rest counted")
        << notCards(2000)
        << QStringList{"2000 schede non sono state aperte:"} + notCardLines(20)
               + QStringList{"… e altre 1980 schede."}
        << "0 0 0";
    QTest::newRow("a name that would start a line of its own is shown on its line")
        << QStringList{"a\nb.txt", "c\u202Ed.vvv"}
        << QStringList{"2 schede non sono state aperte:",
                       "{dir}/a\\x0ab.txt: non è una scheda vino (.vvv) né alimenti (.aaa).",
                       "{dir}/c\\u202Ed.vvv: File not found."}
        << "0 0 0";
}
// clang-format on

void TestCardFailures::failuresShowOneBox()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, message);
    QFETCH(QString, firstWineScores);
    QStringList paths;
    for (const QString &name : names)
        paths.append(m_dir.filePath(name));

    m_window->openCards(paths);

    const QStringList expected = message.isEmpty()
        ? QStringList{}
        : QStringList{message.join(QLatin1Char('\n')).replace(QStringLiteral("{dir}"), m_dir.path())};
    QCOMPARE(m_dialogs.errors, expected);
    QCOMPARE(m_window->winePanel()->profile().texts.mid(0, 3).join(QLatin1Char(' ')), firstWineScores);
}

QTEST_MAIN(TestCardFailures)
#include "tst_cardfailures.moc"
