// The main window's undo and redo: each user action is one step, undone and
// redone with the keys wherever the focus is in the window, and named by the
// undo and redo actions, their tooltips and the information dialog's keys.

#include "app/widgets/scorefield.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/infodialog.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chartexport/chartencoding.h"
#include "model/colornames.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using nettarin::app::MainWindow;
using nettarin::app::ProfilePanel;
using nettarin::testing::Dish;
using nettarin::testing::focusName;
using nettarin::testing::pressKey;
using nettarin::testing::WineA;
using nettarin::testing::WineB;

namespace {

const char *const OtherDish = "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\nclRed\r\n";
// Five lines: read in full, then refused.
const char *const Broken = "1\r\n2\r\n3\r\n4\r\n5\r\n";

enum class Action {
    EscapeKey,
    WineClearButton,
    FoodClearButton,
    WineCardButton,
    FoodCardButton,
    TypeSevenThenFiveInV1,
    PickNextWineColor,
    PickNextFoodColor,
    ArrowUpTwiceInA2,
};

} // namespace

Q_DECLARE_METATYPE(Action)

class TestUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachActionIsOneStep_data();
    void eachActionIsOneStep();
    void typingSteps_data();
    void typingSteps();
    void undoWithNothingToUndoDoesNothing();
    void newActionAfterUndoDropsTheRedoSteps();
    void undoGivesBackTheCardLastSaved();
    void undoLeavesTheSelectionOfAnUnchangedField();
    void failedLoadChangesNothingAndIsNoStep_data();
    void failedLoadChangesNothingAndIsNoStep();
    void evaluationFollowsUndoAndRedo();
    void actionsNameTheStep_data();
    void actionsNameTheStep();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QWidget *control(const QString &name) const { return m_window->findChild<QWidget *>(name); }
    void focus(const QString &name);
    void perform(Action action);
    // The whole window as a user sees it: both profiles and the names the
    // printed legend gives them.
    QStringList state() const;
    // The undo and the redo action as a user sees them: "Annulla ... (on)"
    // or "(off)", each with its tooltip, then the information dialog's lines
    // for their keys.
    QStringList undoActions() const;

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void TestUndo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(nettarin::testing::writeFiles(m_dir.path(),
                                          {{"a.vvv", WineA},
                                           {"b.vvv", WineB},
                                           {"dish.aaa", Dish},
                                           {"other.aaa", OtherDish},
                                           {"broken.vvv", Broken},
                                           {"broken.aaa", Broken}}));
}

void TestUndo::init()
{
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    QVERIFY(nettarin::testing::showActive(m_window.get()));
}

void TestUndo::cleanup()
{
    m_window.reset();
}

void TestUndo::focus(const QString &name)
{
    QWidget *target = control(name);
    QVERIFY2(target, qPrintable(name));
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), name);
}

QStringList TestUndo::state() const
{
    QStringList lines;
    for (const ProfilePanel *panel : {m_window->winePanel(), m_window->foodPanel()}) {
        const nettarin::Profile profile = panel->profile();
        lines.append(profile.texts.join(QLatin1Char(' ')) + QStringLiteral(" / ") + profile.color.toText());
    }
    for (const auto &entry : m_window->chartContent().legend)
        lines.append(QStringLiteral("legend: ") + entry.name);
    return lines;
}

QStringList TestUndo::undoActions() const
{
    QStringList lines;
    for (const QAction *action : {m_window->undoAction(), m_window->redoAction()})
        lines.append(action->text() + (action->isEnabled() ? QStringLiteral(" (on), ") : QStringLiteral(" (off), "))
                     + action->toolTip());
    const auto *keys = m_window->infoDialog()->findChild<QLabel *>(QStringLiteral("keyList"));
    for (const QString &line : keys ? keys->text().split(u'\n') : QStringList{QStringLiteral("no key list")}) {
        if (line.startsWith(QLatin1String("Ctrl+Z")) || line.startsWith(QLatin1String("Ctrl+Shift+Z")))
            lines.append(line);
    }
    return lines;
}

void TestUndo::perform(Action action)
{
    switch (action) {
    case Action::EscapeKey:
        focus(QStringLiteral("V3"));
        pressKey(Qt::Key_Escape);
        break;
    case Action::WineClearButton:
        QTest::mouseClick(control(QStringLiteral("BitBtn1")), Qt::LeftButton);
        break;
    case Action::FoodClearButton:
        QTest::mouseClick(control(QStringLiteral("BitBtn2")), Qt::LeftButton);
        break;
    case Action::WineCardButton:
        m_dialogs.nextFileName = path(QStringLiteral("a.vvv"));
        QTest::mouseClick(control(QStringLiteral("SpeedButton1")), Qt::LeftButton);
        break;
    case Action::FoodCardButton:
        m_dialogs.nextFileName = path(QStringLiteral("other.aaa"));
        QTest::mouseClick(control(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        break;
    case Action::TypeSevenThenFiveInV1:
        focus(QStringLiteral("V1"));
        // The window entered V1 at start-up already; its card's 1 is typed over.
        m_window->wineField(1)->selectAll();
        pressKey(Qt::Key_7);
        pressKey(Qt::Key_5);
        QCOMPARE(m_window->wineField(1)->text(), QStringLiteral("75"));
        break;
    case Action::PickNextWineColor:
        focus(QStringLiteral("ColorComboBox1"));
        pressKey(Qt::Key_Down);
        break;
    case Action::PickNextFoodColor:
        focus(QStringLiteral("ColorComboBox2"));
        pressKey(Qt::Key_Down);
        break;
    case Action::ArrowUpTwiceInA2:
        focus(QStringLiteral("A2"));
        pressKey(Qt::Key_Up);
        pressKey(Qt::Key_Up);
        QCOMPARE(m_window->foodField(2)->text(), QStringLiteral("9"));
        break;
    }
}

// clang-format off
void TestUndo::eachActionIsOneStep_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("focusForKeys");

    QTest::newRow("Escape clears the wine side, undone from the score field")
        << Action::EscapeKey << "V3";
    QTest::newRow("the wine clear button, undone from the colour combo")
        << Action::WineClearButton << "ColorComboBox1";
    QTest::newRow("the food clear button, undone from a food field")
        << Action::FoodClearButton << "A4";
    QTest::newRow("a wine card loaded through its button, undone from the colour combo")
        << Action::WineCardButton << "ColorComboBox1";
    QTest::newRow("a food card loaded through its button, undone from the food colour combo")
        << Action::FoodCardButton << "ColorComboBox2";
    QTest::newRow("7 then 5 typed in V1 are one step, undone from V1 itself")
        << Action::TypeSevenThenFiveInV1 << "V1";
    QTest::newRow("a colour picked with the arrow key, undone from the combo")
        << Action::PickNextWineColor << "ColorComboBox1";
    QTest::newRow("two steps up by the arrow key in A2 are one step, undone from A2")
        << Action::ArrowUpTwiceInA2 << "A2";
}
// clang-format on

void TestUndo::eachActionIsOneStep()
{
    QFETCH(Action, action);
    QFETCH(QString, focusForKeys);

    const QStringList start = state();
    // Two cards loaded first: steps of their own, before the one undone.
    m_window->openCards({path(QStringLiteral("b.vvv")), path(QStringLiteral("dish.aaa"))});
    const QStringList before = state();
    QCOMPARE(before.value(0), QStringLiteral("1 2 3 4 5 6 7 8 9 / clMaroon"));
    QCOMPARE(before.value(2), QStringLiteral("legend: b.vvv"));
    QCOMPARE(before.value(3), QStringLiteral("legend: dish.aaa"));

    perform(action);
    focus(focusForKeys);
    const QStringList after = state();
    QCOMPARE_NE(after, before);

    const int redraws = m_window->redrawCount();
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), before);
    QCOMPARE(m_window->redrawCount(), redraws + 1);
    pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(state(), after);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), before);
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(state(), after);
    QCOMPARE(m_window->redrawCount(), redraws + 4);
    QCOMPARE(focusName(), focusForKeys);

    // Back past the action and both cards, one step each.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), start);
    QCOMPARE(m_dialogs.errors, QStringList());
}

// clang-format off
void TestUndo::typingSteps_data()
{
    // Keys pressed from V1 as the window starts ("Tab" and "Backtab" move the
    // focus), then the first three wine fields after each undo.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("afterEachUndo");

    QTest::newRow("7 then 5 in V1 are one step")
        << QStringList{"7", "5"} << QStringList{"0 0 0"};
    QTest::newRow("typing and the Up key in one field are one step")
        << QStringList{"7", "Up", "Up"} << QStringList{"0 0 0"};
    QTest::newRow("typing in V1 then in V2 is two steps")
        << QStringList{"7", "Tab", "3"} << QStringList{"7 0 0", "0 0 0"};
    QTest::newRow("typing in V1 again after leaving it is a new step")
        << QStringList{"7", "Tab", "Backtab", "4"} << QStringList{"7 0 0", "0 0 0"};
    QTest::newRow("V1, V2, then V1 again are three steps")
        << QStringList{"7", "Tab", "3", "Backtab", "4"} << QStringList{"7 3 0", "7 0 0", "0 0 0"};
}
// clang-format on

void TestUndo::typingSteps()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, afterEachUndo);
    const auto firstScores = [this] { return m_window->winePanel()->profile().texts.mid(0, 3).join(QLatin1Char(' ')); };

    QCOMPARE(focusName(), QStringLiteral("V1"));
    for (const QString &key : keys) {
        if (key == QLatin1String("Tab"))
            pressKey(Qt::Key_Tab);
        else if (key == QLatin1String("Backtab"))
            pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        else if (key == QLatin1String("Up"))
            pressKey(Qt::Key_Up);
        else
            pressKey(Qt::Key(Qt::Key_0 + key.toInt()));
    }
    for (const QString &expected : afterEachUndo) {
        pressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(firstScores(), expected);
    }
}

void TestUndo::undoWithNothingToUndoDoesNothing()
{
    const QStringList start = state();
    focus(QStringLiteral("V1"));
    m_window->openCards({path(QStringLiteral("a.vvv"))});
    const QStringList loaded = state();
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), start);

    const int redraws = m_window->redrawCount();
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), start);
    QCOMPARE(m_window->redrawCount(), redraws);

    // The one step is still there to redo.
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(state(), loaded);
}

void TestUndo::newActionAfterUndoDropsTheRedoSteps()
{
    m_window->openCards({path(QStringLiteral("a.vvv"))});
    const QStringList loaded = state();
    focus(QStringLiteral("V2"));
    pressKey(Qt::Key_5);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), loaded);

    pressKey(Qt::Key_Escape);
    const QStringList cleared = state();
    QCOMPARE(cleared.value(0), QStringLiteral("0 0 0 0 0 0 0 0 0 / clTeal"));
    // The typing undone is gone: redo has nothing left.
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(state(), cleared);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), loaded);
}

void TestUndo::undoGivesBackTheCardLastSaved()
{
    m_window->openCards({path(QStringLiteral("a.vvv"))});
    focus(QStringLiteral("V2"));
    pressKey(Qt::Key_5);
    m_dialogs.nextFileName = path(QStringLiteral("saved.vvv"));
    m_dialogs.overwriteAnswer = true;
    QTest::mouseClick(control(QStringLiteral("SpeedButton2")), Qt::LeftButton);
    const QStringList saved = state();
    QCOMPARE(saved.value(2), QStringLiteral("legend: saved.vvv"));

    pressKey(Qt::Key_Escape);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), saved);
    QCOMPARE(m_dialogs.errors, QStringList());
}

void TestUndo::undoLeavesTheSelectionOfAnUnchangedField()
{
    focus(QStringLiteral("V2"));
    pressKey(Qt::Key_5);
    focus(QStringLiteral("V1"));
    nettarin::app::ScoreField *v1 = m_window->wineField(1);
    QCOMPARE(v1->selectedText(), QStringLiteral("0"));

    // The whole side is given back, but V1 shows what it showed: a digit
    // typed next still replaces its text.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_window->wineField(2)->text(), QStringLiteral("0"));
    QCOMPARE(v1->selectedText(), QStringLiteral("0"));
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_window->wineField(2)->text(), QStringLiteral("5"));
    QCOMPARE(v1->selectedText(), QStringLiteral("0"));
    pressKey(Qt::Key_7);
    QCOMPARE(v1->text(), QStringLiteral("7"));
}

// clang-format off
void TestUndo::failedLoadChangesNothingAndIsNoStep_data()
{
    QTest::addColumn<QString>("card");
    // The card button of the card's side; empty to open the card by name.
    QTest::addColumn<QString>("button");

    QTest::newRow("a broken wine card picked with the wine card button") << "broken.vvv" << "SpeedButton1";
    QTest::newRow("a missing food card picked with the food card button") << "missing.aaa" << "SpeedButton3";
    QTest::newRow("a broken wine card opened by name") << "broken.vvv" << "";
    QTest::newRow("a broken food card opened by name") << "broken.aaa" << "";
}
// clang-format on

void TestUndo::failedLoadChangesNothingAndIsNoStep()
{
    QFETCH(QString, card);
    QFETCH(QString, button);
    m_window->openCards({path(QStringLiteral("b.vvv"))});
    const QStringList wineLoaded = state();
    m_window->openCards({path(QStringLiteral("dish.aaa"))});
    const QStringList loaded = state();
    const int redraws = m_window->redrawCount();

    if (button.isEmpty()) {
        m_window->openCards({path(card)});
    } else {
        m_dialogs.nextFileName = path(card);
        QTest::mouseClick(control(button), Qt::LeftButton);
    }
    QCOMPARE(m_dialogs.errors.size(), 1);
    // The fields, the colors and the cards the legend names stay.
    QCOMPARE(state(), loaded);
    QCOMPARE(m_window->redrawCount(), redraws);

    // The last step is still the dish's load.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), wineLoaded);
    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(state(), loaded);
}

void TestUndo::evaluationFollowsUndoAndRedo()
{
    m_window->openCards({path(QStringLiteral("a.vvv")), path(QStringLiteral("dish.aaa"))});
    m_window->showEvaluation();
    const QString before = m_window->evaluationWindow()->reportText();
    m_window->openCards({path(QStringLiteral("b.vvv"))});
    const QString after = m_window->evaluationWindow()->reportText();
    QCOMPARE_NE(after, before);

    m_window->undoAction()->trigger();
    QCOMPARE(m_window->evaluationWindow()->reportText(), before);
    m_window->redoAction()->trigger();
    QCOMPARE(m_window->evaluationWindow()->reportText(), after);
}

// clang-format off
void TestUndo::actionsNameTheStep_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("step");

    QTest::newRow("Escape is undone as the wine side's clearing")
        << Action::EscapeKey << "cancellazione vino";
    QTest::newRow("the wine clear button is undone as the wine side's clearing")
        << Action::WineClearButton << "cancellazione vino";
    QTest::newRow("the food clear button is undone as the food side's clearing")
        << Action::FoodClearButton << "cancellazione cibo";
    QTest::newRow("a wine card load is undone as the wine card's loading")
        << Action::WineCardButton << "caricamento scheda vino";
    QTest::newRow("a food card load is undone as the food card's loading")
        << Action::FoodCardButton << "caricamento scheda alimenti";
    QTest::newRow("a wine colour pick is undone as the wine's colour")
        << Action::PickNextWineColor << "colore vino";
    QTest::newRow("a food colour pick is undone as the food's colour")
        << Action::PickNextFoodColor << "colore cibo";
    QTest::newRow("typing in V1 is undone as a change of its characteristic")
        << Action::TypeSevenThenFiveInV1 << "modifica Intens. olfattiva vino";
    QTest::newRow("the arrow key in A2 is undone as a change of its characteristic")
        << Action::ArrowUpTwiceInA2 << "modifica Speziatura cibo";
}
// clang-format on

void TestUndo::actionsNameTheStep()
{
    QFETCH(Action, action);
    QFETCH(QString, step);
    const QString nothingToUndo = QStringLiteral("Ctrl+Z: annulla l'ultima modifica (ora non disponibile)");
    const QString nothingToRedo = QStringLiteral(
        "Ctrl+Shift+Z, Ctrl+Y: ripete la modifica annullata (ora non disponibile)");

    QCOMPARE(undoActions(),
             (QStringList{"Annulla (off), Annulla (Ctrl+Z)", "Ripeti (off), Ripeti (Ctrl+Shift+Z)", nothingToUndo,
                          nothingToRedo}));

    m_window->openCards({path(QStringLiteral("b.vvv")), path(QStringLiteral("dish.aaa"))});
    const QString load = QStringLiteral("caricamento scheda alimenti");
    QCOMPARE(undoActions(),
             (QStringList{"Annulla " + load + " (on), Annulla " + load + " (Ctrl+Z)",
                          "Ripeti (off), Ripeti (Ctrl+Shift+Z)", "Ctrl+Z: annulla " + load, nothingToRedo}));

    perform(action);
    const QStringList done{"Annulla " + step + " (on), Annulla " + step + " (Ctrl+Z)",
                           "Ripeti (off), Ripeti (Ctrl+Shift+Z)", "Ctrl+Z: annulla " + step, nothingToRedo};
    QCOMPARE(undoActions(), done);

    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undoActions(),
             (QStringList{"Annulla " + load + " (on), Annulla " + load + " (Ctrl+Z)",
                          "Ripeti " + step + " (on), Ripeti " + step + " (Ctrl+Shift+Z)", "Ctrl+Z: annulla " + load,
                          "Ctrl+Shift+Z, Ctrl+Y: ripeti " + step}));

    pressKey(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(undoActions(), done);

    // Back to the start: nothing left to undo.
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(undoActions().value(0), QStringLiteral("Annulla (off), Annulla (Ctrl+Z)"));
    QCOMPARE(undoActions().value(2), nothingToUndo);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
