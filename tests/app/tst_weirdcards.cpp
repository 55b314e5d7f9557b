// Files that are not cards, chosen in the window's load dialog: each ends in
// the error box with a clear message, or loads by the reading rules; either
// way nothing on the window is lost unless the card replaced it, and nothing
// on disk changes. Some of them change between the dialog and the read.

#include "app/widgets/colorcombo.h"
#include "app/widgets/picturebutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "model/card.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/stat.h>

using nettarin::CardColor;
using nettarin::ProfileKind;
using nettarin::app::FileDialogSettings;
using nettarin::app::MainWindow;

using nettarin::testing::bytes;
using nettarin::testing::cardLines;
using nettarin::testing::diskState;
using nettarin::testing::FourGigabytes;
using nettarin::testing::withNul;
using nettarin::testing::writeFile;
using nettarin::testing::writeSparseFile;

namespace {

const QStringList CardScores{"8", "6", "0", "5", "7", "6", "2", "7", "8"};
const QStringList WindowScores{"1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Makes the weird card in a folder and returns the path the dialog gives.
using Maker = std::function<QString(const QDir &)>;
// Runs after the dialog has answered, before the card is read.
using AfterDialog = std::function<void(const QString &)>;

// The dialogs of the window, answered from a script; after the open dialog
// has given its answer, something may happen to the file.
class DialogsWithATwist : public ScriptedDialogs
{
public:
    AfterDialog afterOpen;

    bool executeOpen(QWidget *parent, FileDialogSettings &settings) override
    {
        const bool chosen = ScriptedDialogs::executeOpen(parent, settings);
        if (chosen && afterOpen)
            afterOpen(nextFileName);
        return chosen;
    }
};

struct LoadResult {
    QStringList texts; // empty: the window's texts are kept
    CardColor color;
};

} // namespace

Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(AfterDialog)
Q_DECLARE_METATYPE(LoadResult)

class TestWeirdCards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadFromTheWindow_data();
    void loadFromTheWindow();
    void nulBytesGoBackToDiskUnchanged();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<DialogsWithATwist> m_dialogs;
};

void TestWeirdCards::init()
{
    m_dialogs = std::make_unique<DialogsWithATwist>();
    m_form = std::make_unique<MainWindow>(*m_dialogs);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestWeirdCards::cleanup()
{
    m_form.reset();
    m_dialogs.reset();
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

// clang-format off
void TestWeirdCards::loadFromTheWindow_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<AfterDialog>("afterDialog");
    QTest::addColumn<QString>("message"); // empty: no error
    QTest::addColumn<LoadResult>("loaded");

    const AfterDialog nothing;
    const LoadResult kept;
    const auto file = [](const char *name, QByteArray bytes) {
        return Maker([name, bytes](const QDir &dir) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            return writeFile(path, bytes) ? path : QString();
        });
    };

    QTest::newRow("four gigabytes of NUL bytes")
        << Maker([](const QDir &dir) {
               const QString path = dir.filePath(QStringLiteral("huge.vvv"));
               return writeSparseFile(path, {}, FourGigabytes) ? path : QString();
           })
        << nothing << QStringLiteral("File too large.") << kept;
    QTest::newRow("a card followed by four gigabytes")
        << Maker([](const QDir &dir) {
               const QString path = dir.filePath(QStringLiteral("tail.vvv"));
               return writeSparseFile(path, cardLines(CardScores + QStringList{"clTeal"}), FourGigabytes) ? path
                                                                                                   : QString();
           })
        << nothing << QString() << LoadResult{CardScores, nettarin::CardColor::teal};
    QTest::newRow("an endless device") << Maker([](const QDir &) { return QStringLiteral("/dev/zero"); }) << nothing
                                       << QStringLiteral("File too large.") << kept;
    QTest::newRow("a folder") << Maker([](const QDir &dir) {
        dir.mkdir(QStringLiteral("folder.vvv"));
        writeFile(dir.filePath(QStringLiteral("folder.vvv/inside.vvv")), cardLines(CardScores + QStringList{"clRed"}));
        return dir.filePath(QStringLiteral("folder.vvv"));
    }) << nothing << QStringLiteral("File access denied.")
                              << kept;
    QTest::newRow("a named pipe") << Maker([](const QDir &dir) {
        const QString path = dir.filePath(QStringLiteral("pipe.vvv"));
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    }) << nothing << QStringLiteral("File access denied.")
                                  << kept;
    QTest::newRow("deleted after the dialog")
        << file("gone.vvv", cardLines(CardScores + QStringList{"clRed"}))
        << AfterDialog([](const QString &path) { QFile::remove(path); }) << QStringLiteral("File not found.") << kept;
    QTest::newRow("replaced by a folder after the dialog")
        << file("swapped.vvv", cardLines(CardScores + QStringList{"clRed"})) << AfterDialog([](const QString &path) {
               QFile::remove(path);
               QDir().mkdir(path);
           })
        << QStringLiteral("File access denied.") << kept;
    QTest::newRow("its folder deleted after the dialog")
        << Maker([](const QDir &dir) {
               dir.mkdir(QStringLiteral("cards"));
               const QString path = dir.filePath(QStringLiteral("cards/w.vvv"));
               return writeFile(path, cardLines(CardScores + QStringList{"clRed"})) ? path : QString();
           })
        << AfterDialog([](const QString &path) { QFileInfo(path).dir().removeRecursively(); })
        << QStringLiteral("Invalid filename.") << kept;
    QTest::newRow("NUL bytes in the scores")
        << file("nul.vvv", bytes("\0" "8\r\n6\0\r\n\0\r\n5\r\n7\r\n6\r\n2\r\n7\r\n8\r\nclNavy\r\n")) << nothing
        << QString()
        << LoadResult{{withNul("", "8"), withNul("6"), withNul(""), "5", "7", "6", "2", "7", "8"}, nettarin::CardColor::navy};
    QTest::newRow("a NUL byte after the colour")
        << file("nulcolour.vvv", cardLines(CardScores + QStringList{withNul("clNavy")})) << nothing
        << QStringLiteral("'clNavy\\x00' is not a valid integer value.") << kept;
    const QString nonsense(100000, QLatin1Char('x'));
    QTest::newRow("a colour line of 100,000 letters")
        << file("long.vvv", cardLines(CardScores + QStringList{nonsense})) << nothing
        << QLatin1Char('\'') + nonsense.left(60) + QChar(0x2026) + QStringLiteral("' is not a valid integer value.")
        << kept;
    QTest::newRow("a colour line of 100,000 characters ending in a number")
        << file("spaces.vvv", cardLines(CardScores + QStringList{QString(99997, QLatin1Char(' ')) + QStringLiteral("255")}))
        << nothing << QString() << LoadResult{CardScores, nettarin::CardColor::red};
}
// clang-format on

void TestWeirdCards::loadFromTheWindow()
{
    QFETCH(Maker, make);
    QFETCH(AfterDialog, afterDialog);
    QFETCH(QString, message);
    QFETCH(LoadResult, loaded);

    const QString path = make(QDir(m_dir.path()));
    if (path.isEmpty())
        QSKIP("this file system cannot hold the file");
    for (int row = 1; row <= 9; ++row)
        m_form->wineField(row)->setText(WindowScores[row - 1]);
    const QStringList foodBefore = m_form->foodPanel()->profile().texts;
    const CardColor wineColorBefore = m_form->winePanel()->colorCombo()->color();
    const QStringList diskBefore = diskState(m_dir.path());

    m_dialogs->nextFileName = path;
    m_dialogs->afterOpen = afterDialog;
    m_form->winePanel()->loadButton()->click();

    QCOMPARE(m_dialogs->openRequests.size(), 1);
    QCOMPARE(m_dialogs->errors.size(), qsizetype(message.isEmpty() ? 0 : 1));
    if (!message.isEmpty()) {
        QCOMPARE(m_dialogs->errors.front().size(), message.size());
        QCOMPARE(m_dialogs->errors.front(), message);
    }
    QCOMPARE(m_form->winePanel()->profile().texts, loaded.texts.isEmpty() ? WindowScores : loaded.texts);
    QCOMPARE(m_form->winePanel()->colorCombo()->color(), loaded.texts.isEmpty() ? wineColorBefore : loaded.color);
    QCOMPARE(m_form->foodPanel()->profile().texts, foodBefore);
    if (!afterDialog)
        QCOMPARE(diskState(m_dir.path()), diskBefore);
    // The window is still there and still takes input.
    QCOMPARE(m_form->isVisible(), true);
    m_form->wineField(3)->setText(QStringLiteral("4"));
    QTest::keyClick(m_form->wineField(3), Qt::Key_Up);
    QCOMPARE(m_form->wineField(3)->text(), QStringLiteral("5"));
}

// A card whose scores hold NUL bytes is saved back byte for byte.
void TestWeirdCards::nulBytesGoBackToDiskUnchanged()
{
    const QByteArray card = bytes("\0"
                                  "8\r\n6\0\r\n\0\r\n5\r\n7\r\n6\r\n2\r\n7\r\n8\r\nclNavy\r\n");
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("in.vvv")), card));
    m_dialogs->nextFileName = m_dir.filePath(QStringLiteral("in.vvv"));
    m_form->winePanel()->loadButton()->click();
    m_dialogs->nextFileName = m_dir.filePath(QStringLiteral("out.vvv"));
    m_form->winePanel()->saveButton()->click();
    QCOMPARE(m_dialogs->errors, QStringList());
    QFile out(m_dir.filePath(QStringLiteral("out.vvv")));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), card);
}

QTEST_MAIN(TestWeirdCards)
#include "tst_weirdcards.moc"
