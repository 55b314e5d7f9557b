// Cards from the window: the four card buttons, the dialogs they prepare,
// the overwrite question, the error box, and what a load or a save changes.

#include "app/dialogs/qtuserdialogs.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/picturebutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "model/card.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"
#include "tests/support/testfiles.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using nettarin::CardColor;
using nettarin::Profile;
using nettarin::ProfileKind;
using nettarin::app::FileDialogSettings;
using nettarin::app::MainWindow;

using nettarin::testing::cardLines;
using nettarin::testing::readAll;
using nettarin::testing::writeFile;

namespace {

// Everything the window shows of both profiles, to check that nothing moved.
struct WindowState {
    QStringList wine;
    QStringList food;
    CardColor wineColor;
    CardColor foodColor;
    int redraws;
    bool operator==(const WindowState &) const = default;
};

char *toString(const WindowState &s)
{
    return qstrdup(QStringLiteral("wine %1 %2 food %3 %4 redraws %5")
                       .arg(s.wine.join(u'|'))
                       .arg(s.wineColor.value())
                       .arg(s.food.join(u'|'))
                       .arg(s.foodColor.value())
                       .arg(s.redraws)
                       .toUtf8()
                       .constData());
}

enum class Button { LoadWine = 1, SaveWine, LoadFood, SaveFood };

} // namespace

class TestCards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void dialogsArePreparedForTheCardKind_data();
    void dialogsArePreparedForTheCardKind();
    void startupCardsHaveTheirKnownBytes_data();
    void startupCardsHaveTheirKnownBytes();
    void overwriteIsAskedOnlyForAnExistingFile();
    void oddTextsRoundTrip();
    void longLinesSurviveALoadAndASave();
    void loadSetsFieldsOneByOneThenTheColor();
    void cardEqualToTheWindowRedrawsNothing();
    void failingCardsChangeNothing_data();
    void failingCardsChangeNothing();
    void foodCardAsWineCardGivesAColorOutsideTheList();
    void failedSavesReportAndKeepTheWindow_data();
    void failedSavesReportAndKeepTheWindow();
    void cardThatFailedToLoadCanBeSavedAtOnce();

    void errorBoxIsTitledWithStopIconAndOk();
    void overwriteQuestionDefaultsToYesAndEscapeSaysNo_data();
    void overwriteQuestionDefaultsToYesAndEscapeSaysNo();

private:
    void click(Button button);
    WindowState state() const;
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_form;
};

void TestCards::init()
{
    m_dialogs = ScriptedDialogs();
    m_form = std::make_unique<MainWindow>(m_dialogs);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestCards::cleanup()
{
    m_form.reset();
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

void TestCards::click(Button button)
{
    switch (button) {
    case Button::LoadWine:
        m_form->winePanel()->loadButton()->click();
        break;
    case Button::SaveWine:
        m_form->winePanel()->saveButton()->click();
        break;
    case Button::LoadFood:
        m_form->foodPanel()->loadButton()->click();
        break;
    case Button::SaveFood:
        m_form->foodPanel()->saveButton()->click();
        break;
    }
}

WindowState TestCards::state() const
{
    return WindowState{m_form->winePanel()->profile().texts, m_form->foodPanel()->profile().texts,
                       m_form->winePanel()->colorCombo()->color(), m_form->foodPanel()->colorCombo()->color(),
                       m_form->redrawCount()};
}

// clang-format off
void TestCards::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<Button>("button");
    QTest::newRow("load wine") << Button::LoadWine;
    QTest::newRow("save wine") << Button::SaveWine;
    QTest::newRow("load food") << Button::LoadFood;
    QTest::newRow("save food") << Button::SaveFood;
}
// clang-format on

void TestCards::cancelledDialogsChangeNothing()
{
    QFETCH(Button, button);
    m_form->wineField(3)->setText(QStringLiteral("4"));
    const WindowState before = state();
    m_dialogs.nextFileName.clear(); // cancel
    click(button);
    QCOMPARE(state(), before);
    QCOMPARE(m_dialogs.openRequests.size() + m_dialogs.saveRequests.size(), 1);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// clang-format off
void TestCards::dialogsArePreparedForTheCardKind_data()
{
    QTest::addColumn<Button>("button");
    QTest::addColumn<QString>("filterName");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("extension");
    QTest::newRow("load wine") << Button::LoadWine << "Scheda VINO" << "*.vvv" << "vvv";
    QTest::newRow("save wine") << Button::SaveWine << "Scheda VINO" << "*.vvv" << "vvv";
    QTest::newRow("load food") << Button::LoadFood << "Scheda ALIMENTI" << "*.aaa" << "aaa";
    QTest::newRow("save food") << Button::SaveFood << "Scheda ALIMENTI" << "*.aaa" << "aaa";
}
// clang-format on

void TestCards::dialogsArePreparedForTheCardKind()
{
    QFETCH(Button, button);
    QFETCH(QString, filterName);
    QFETCH(QString, pattern);
    QFETCH(QString, extension);
    // A first use with a name chosen, then a second: the name box starts
    // empty again and the folder is still the start folder.
    m_dialogs.nextFileName = path("first.card");
    click(button);
    m_dialogs.nextFileName.clear();
    click(button);
    const QList<FileDialogSettings> &asked = m_dialogs.openRequests.isEmpty() ? m_dialogs.saveRequests
                                                                              : m_dialogs.openRequests;
    QCOMPARE(asked.size(), 2);
    for (const FileDialogSettings &settings : asked) {
        QCOMPARE(settings.initialFolder, m_form->startFolder());
        QCOMPARE(settings.fileName, QString());
        QCOMPARE(settings.filterName, filterName);
        QCOMPARE(settings.filterPattern, pattern);
        QCOMPARE(settings.defaultSuffix, extension);
    }
}

// clang-format off
void TestCards::startupCardsHaveTheirKnownBytes_data()
{
    QTest::addColumn<Button>("button");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("wine, 37 bytes") << Button::SaveWine
                                    << cardLines({"0", "0", "0", "0", "0", "0", "0", "0", "0", "clPurple"});
    QTest::newRow("food, 42 bytes") << Button::SaveFood
                                    << cardLines({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "clOlive"});
}
// clang-format on

void TestCards::startupCardsHaveTheirKnownBytes()
{
    QFETCH(Button, button);
    QFETCH(QByteArray, bytes);
    const WindowState before = state();
    m_dialogs.nextFileName = path("startup.card");
    click(button);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(readAll(path("startup.card")), bytes);
    QCOMPARE(state(), before);
}

void TestCards::overwriteIsAskedOnlyForAnExistingFile()
{
    m_dialogs.nextFileName = path("w.vvv");
    click(Button::SaveWine);
    QCOMPARE(m_dialogs.overwriteQuestions, 0);

    const QByteArray longer(300, 'x');
    QVERIFY(writeFile(path("w.vvv"), longer));
    m_form->wineField(1)->setText(QStringLiteral("8"));
    m_dialogs.overwriteAnswer = false;
    click(Button::SaveWine);
    QCOMPARE(m_dialogs.overwriteQuestions, 1);
    QCOMPARE(readAll(path("w.vvv")), longer);

    m_dialogs.overwriteAnswer = true;
    click(Button::SaveWine);
    QCOMPARE(m_dialogs.overwriteQuestions, 2);
    QCOMPARE(readAll(path("w.vvv")), cardLines({"8", "0", "0", "0", "0", "0", "0", "0", "0", "clPurple"}));
    QCOMPARE(m_dialogs.errors, QStringList());
}

void TestCards::oddTextsRoundTrip()
{
    const QStringList odd{QString(),
                          QStringLiteral("15"),
                          QStringLiteral("7,5"),
                          QStringLiteral("abc"),
                          QStringLiteral(" 3 "),
                          QStringLiteral("-2"),
                          QStringLiteral("5E"),
                          QStringLiteral("Sapidità"),
                          QStringLiteral("01")};
    for (int row = 1; row <= 9; ++row)
        m_form->wineField(row)->setText(odd[row - 1]);
    m_dialogs.nextFileName = path("odd.vvv");
    click(Button::SaveWine);
    m_form->clearSide(ProfileKind::Wine);
    m_form->winePanel()->colorCombo()->setColor(nettarin::CardColor::red);
    QCOMPARE(m_form->winePanel()->profile().texts, QStringList(9, QStringLiteral("0")));

    click(Button::LoadWine);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(m_form->winePanel()->profile().texts, odd);
    QCOMPARE(m_form->winePanel()->colorCombo()->color(), nettarin::CardColor::purple);
}

void TestCards::longLinesSurviveALoadAndASave()
{
    // Longer than a plain line edit keeps by default.
    const QByteArray longLine(40000, '7');
    const QByteArray content = longLine + "\r\n" + cardLines({"1", "2", "3", "4", "5", "6", "7", "8", "clLime"});
    QVERIFY(writeFile(path("long.vvv"), content));
    m_dialogs.nextFileName = path("long.vvv");
    click(Button::LoadWine);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(m_form->wineField(1)->text().size(), longLine.size());
    m_dialogs.overwriteAnswer = true;
    click(Button::SaveWine);
    QCOMPARE(readAll(path("long.vvv")), content);
}

void TestCards::loadSetsFieldsOneByOneThenTheColor()
{
    QVERIFY(writeFile(path("w.vvv"), cardLines({"1", "0", "3", "0", "5", "0", "0", "0", "9", "clTeal"})));
    // Record, at every redraw, what the window held.
    QList<QPair<QStringList, CardColor>> seen;
    const int before = m_form->redrawCount();
    auto record = [&] {
        seen.append({m_form->winePanel()->profile().texts, m_form->winePanel()->colorCombo()->color()});
    };
    for (int row = 1; row <= 9; ++row)
        QObject::connect(m_form->wineField(row), &nettarin::app::ScoreField::changed, this, record);
    QObject::connect(m_form->winePanel()->colorCombo(), &nettarin::app::ColorCombo::changed, this, record);

    m_dialogs.nextFileName = path("w.vvv");
    click(Button::LoadWine);
    QCOMPARE(m_dialogs.errors, QStringList());
    // Four fields change, then the color: five redraws, in row order.
    QCOMPARE(m_form->redrawCount() - before, 5);
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[0].first, QStringList({"1", "0", "0", "0", "0", "0", "0", "0", "0"}));
    QCOMPARE(seen[2].first, QStringList({"1", "0", "3", "0", "5", "0", "0", "0", "0"}));
    QCOMPARE(seen[3].second, nettarin::CardColor::purple);
    QCOMPARE(seen[4].first, QStringList({"1", "0", "3", "0", "5", "0", "0", "0", "9"}));
    QCOMPARE(seen[4].second, nettarin::CardColor::teal);
}

void TestCards::cardEqualToTheWindowRedrawsNothing()
{
    QVERIFY(writeFile(path("same.aaa"), cardLines({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "CLOLIVE"})));
    const WindowState before = state();
    m_dialogs.nextFileName = path("same.aaa");
    click(Button::LoadFood);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(state(), before);
}

// clang-format off
void TestCards::failingCardsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("'' is not a valid integer value.");
    QTest::newRow("five lines") << cardLines({"1", "2", "3", "4", "5"}) << empty;
    QTest::newRow("empty file") << QByteArray() << empty;
    QTest::newRow("line feeds only") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\nclRed\n") << empty;
    QTest::newRow("ctrl+z in the middle") << QByteArray("1\r\n2\r\n\x1A" "3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nclRed\r\n")
                                         << empty;
    QTest::newRow("colour name without prefix")
        << cardLines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "Red"}) << QStringLiteral("'Red' is not a valid integer value.");
}
// clang-format on

void TestCards::failingCardsChangeNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QVERIFY(writeFile(path("bad.vvv"), content));
    m_form->wineField(2)->setText(QStringLiteral("6"));
    const WindowState before = state();
    m_dialogs.nextFileName = path("bad.vvv");
    click(Button::LoadWine);
    QCOMPARE(m_dialogs.errors, QStringList{message});
    QCOMPARE(state(), before);
    QCOMPARE(readAll(path("bad.vvv")), content);
}

void TestCards::foodCardAsWineCardGivesAColorOutsideTheList()
{
    QVERIFY(writeFile(path("f.aaa"), cardLines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "5", "0", "clOlive"})));
    m_dialogs.nextFileName = path("f.aaa");
    click(Button::LoadWine);
    QCOMPARE(m_dialogs.errors, QStringList());
    QCOMPARE(m_form->winePanel()->profile().texts, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    QCOMPARE(m_form->winePanel()->colorCombo()->color(), CardColor(0x00000005));
    QCOMPARE(m_form->winePanel()->colorCombo()->currentIndex(), -1);

    // A save writes the color back as it is.
    m_dialogs.nextFileName = path("back.vvv");
    click(Button::SaveWine);
    QCOMPARE(readAll(path("back.vvv")), cardLines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "$00000005"}));
}

// clang-format off
void TestCards::failedSavesReportAndKeepTheWindow_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file on load") << "missing.vvv" << "File not found.";
    QTest::newRow("folder as the card") << "folder.vvv" << "File access denied.";
    QTest::newRow("missing folder") << "nowhere/w.vvv" << "Invalid filename.";
}
// clang-format on

void TestCards::failedSavesReportAndKeepTheWindow()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.vvv")));
    m_form->wineField(5)->setText(QStringLiteral("7"));
    const WindowState before = state();
    m_dialogs.nextFileName = m_dir.filePath(target);
    m_dialogs.overwriteAnswer = true;
    if (target.startsWith(u"missing"))
        click(Button::LoadWine);
    else
        click(Button::SaveWine);
    QCOMPARE(m_dialogs.errors, QStringList{message});
    QCOMPARE(state(), before);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"folder.vvv"});
}

void TestCards::cardThatFailedToLoadCanBeSavedAtOnce()
{
    QVERIFY(writeFile(path("short.vvv"), cardLines({"1", "2"})));
    m_dialogs.nextFileName = path("short.vvv");
    click(Button::LoadWine);
    QCOMPARE(m_dialogs.errors.size(), 1);
    m_dialogs.overwriteAnswer = true;
    click(Button::SaveWine);
    QCOMPARE(m_dialogs.errors.size(), 1);
    QCOMPARE(readAll(path("short.vvv")), cardLines({"0", "0", "0", "0", "0", "0", "0", "0", "0", "clPurple"}));
}

using nettarin::testing::whenMessageBoxOpens;

void TestCards::errorBoxIsTitledWithStopIconAndOk()
{
    nettarin::app::QtUserDialogs real;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    int buttons = 0;
    whenMessageBoxOpens([&](QMessageBox *box) {
        title = box->windowTitle();
        icon = box->icon();
        text = box->text();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    real.showError(m_form.get(), QStringLiteral("File not found."));
    QCOMPARE(title, QStringLiteral("Nettarin"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(buttons, 1);
}

// clang-format off
void TestCards::overwriteQuestionDefaultsToYesAndEscapeSaysNo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("answer");
    QTest::newRow("enter is yes") << int(Qt::Key_Return) << true;
    QTest::newRow("escape is no") << int(Qt::Key_Escape) << false;
}
// clang-format on

void TestCards::overwriteQuestionDefaultsToYesAndEscapeSaysNo()
{
    QFETCH(int, key);
    QFETCH(bool, answer);
    nettarin::app::QtUserDialogs real;
    QString title;
    QString text;
    QStringList buttonTexts;
    whenMessageBoxOpens([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *b : box->buttons())
            buttonTexts.append(b->text());
        buttonTexts.sort();
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(real.confirmOverwrite(m_form.get()), answer);
    QCOMPARE(title, QStringLiteral("Confirm"));
    QCOMPARE(text, QStringLiteral("File già memorizzato. Sovrascrivo?"));
    QCOMPARE(buttonTexts, QStringList({"&No", "&Yes"}));
}

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
