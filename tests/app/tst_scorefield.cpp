// The score field on screen: typing filter, pasting, stepping by keys and by
// the diagonal spin button, leaving and entering the field, notifications.

#include "app/widgets/diagonalspinbutton.h"
#include "app/widgets/scorefield.h"
#include "tests/app/support/windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <type_traits>
#include <utility>

using nettarin::app::DiagonalSpinButton;
using nettarin::app::ScoreField;

namespace {

// Runs the event loop until a timer started now for `ms` milliseconds has
// fired. Timers fire in the order they fall due, so by then every timer due
// earlier, such as the spin button's repetition had it kept running, has
// fired too, however slow the machine. False when even that one never fires.
bool runTimersDueWithin(int ms)
{
    QTimer sentinel;
    sentinel.setSingleShot(true);
    QSignalSpy fired(&sentinel, &QTimer::timeout);
    sentinel.start(ms);
    return fired.wait(ms + 30000);
}

// Three fields in a row in one window, so the focus can come and go.
struct Host {
    QWidget window;
    ScoreField *previous;
    ScoreField *field;
    ScoreField *next;

    explicit Host(QChar separator = u'.')
    {
        auto *layout = new QVBoxLayout(&window);
        previous = new ScoreField(&window);
        field = new ScoreField(&window);
        next = new ScoreField(&window);
        for (ScoreField *f : {previous, field, next}) {
            f->setFixedSize(53, 22);
            f->setDecimalSeparator(separator);
            layout->addWidget(f);
        }
        previous->setObjectName(QStringLiteral("previous"));
        field->setObjectName(QStringLiteral("field"));
        next->setObjectName(QStringLiteral("next"));
    }
};

enum class Caret { SelectAll, AtEnd };

// The field adds no text() or setText() of its own: one called through a
// QLineEdit pointer is the one called through the field.
static_assert(std::is_same_v<decltype(&ScoreField::setText), void (QLineEdit::*)(const QString &)>);
static_assert(std::is_same_v<decltype(&ScoreField::text), QString (QLineEdit::*)() const>);

// The ways a whole text comes into a field.
enum class SetBy { LineEdit, Field, Paste };

void placeCaret(ScoreField *field, Caret caret)
{
    if (caret == Caret::SelectAll)
        field->selectAll();
    else
        field->end(false);
}

QPoint upperLeftHalf(const QWidget *)
{
    return QPoint(2, 2);
}

QPoint lowerRightHalf(const QWidget *button)
{
    return QPoint(button->width() - 3, button->height() - 3);
}

} // namespace

Q_DECLARE_METATYPE(Caret)
Q_DECLARE_METATYPE(SetBy)

class TestScoreField : public QObject
{
    Q_OBJECT

private slots:
    void startsAtZero();

    void typing_data();
    void typing();

    void enterAndEscapeLeaveTheText_data();
    void enterAndEscapeLeaveTheText();

    void pasting_data();
    void pasting();

    void stepping_data();
    void stepping();

    void spinButtonRepeatsWhileHeld();
    void spinButtonStopsOverTheOtherHalf();

    void leaving_data();
    void leaving();

    void entering_data();
    void entering();

    void setTextNotifiesOnlyOnChange_data();
    void setTextNotifiesOnlyOnChange();
    void scoreTextLeavesTheSameTextAlone_data();
    void scoreTextLeavesTheSameTextAlone();
    void scoreTextKeepsTheCursorOfTheSameText();
    void everyWayOfSettingTheTextAgrees_data();
    void everyWayOfSettingTheTextAgrees();

    void setValueBoundsAndFormats_data();
    void setValueBoundsAndFormats();
};

void TestScoreField::startsAtZero()
{
    ScoreField field;
    QCOMPARE(field.text(), QStringLiteral("0"));
    QCOMPARE(field.integerValue(), 0);
    QCOMPARE(field.spinButton()->focusPolicy(), Qt::NoFocus);
}

// clang-format off
void TestScoreField::typing_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("start");
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("integer");

    QTest::newRow("digits replace the selected text, each one plotted")
        << QChar(u'.') << "0" << Caret::SelectAll << "12" << "12" << 2 << 0 << 12;
    QTest::newRow("the same digit over the same selected digit changes nothing")
        << QChar(u'.') << "0" << Caret::SelectAll << "0" << "0" << 0 << 0 << 0;
    QTest::newRow("the lowest and the highest digit")
        << QChar(u'.') << "1" << Caret::SelectAll << "09" << "09" << 2 << 0 << 9;
    QTest::newRow("the characters either side of the digits are refused")
        << QChar(u'.') << "1" << Caret::AtEnd << "/:" << "1" << 0 << 2 << 1;
    QTest::newRow("a digit behind a zero")
        << QChar(u'.') << "0" << Caret::AtEnd << "1" << "01" << 1 << 0 << 1;
    QTest::newRow("minus and a digit")
        << QChar(u'.') << "0" << Caret::SelectAll << "-3" << "-3" << 2 << 0 << -3;
    QTest::newRow("signs anywhere and more than once")
        << QChar(u'.') << "5" << Caret::AtEnd << "+-+" << "5+-+" << 3 << 0 << 0;
    QTest::newRow("a letter is refused")
        << QChar(u'.') << "7" << Caret::AtEnd << "a" << "7" << 0 << 1 << 7;
    QTest::newRow("a space is refused")
        << QChar(u'.') << "7" << Caret::AtEnd << " " << "7" << 0 << 1 << 7;
    QTest::newRow("refused characters are dropped between accepted ones")
        << QChar(u'.') << "0" << Caret::SelectAll << "1x2" << "12" << 2 << 1 << 12;
    QTest::newRow("one separator is accepted")
        << QChar(u'.') << "7" << Caret::AtEnd << ".5" << "7.5" << 2 << 0 << 7;
    QTest::newRow("a second separator is refused even over a selection")
        << QChar(u'.') << "7.5" << Caret::SelectAll << "." << "7.5" << 0 << 1 << 7;
    QTest::newRow("the comma is the separator of an Italian system")
        << QChar(u',') << "7" << Caret::AtEnd << ",5" << "7,5" << 2 << 0 << 7;
    QTest::newRow("a full stop is refused where the comma separates")
        << QChar(u',') << "7" << Caret::AtEnd << "." << "7" << 0 << 1 << 7;
    QTest::newRow("an exponent")
        << QChar(u'.') << "5" << Caret::AtEnd << "E1" << "5E1" << 2 << 0 << 50;
    QTest::newRow("a second exponent letter is refused even over a selection")
        << QChar(u'.') << "5E" << Caret::SelectAll << "e" << "5E" << 0 << 1 << 5;
}
// clang-format on

void TestScoreField::typing()
{
    QFETCH(QChar, separator);
    QFETCH(QString, start);
    QFETCH(Caret, caret);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, changes);
    QFETCH(int, refused);
    QFETCH(int, integer);

    ScoreField field;
    field.setDecimalSeparator(separator);
    field.setText(start);
    placeCaret(&field, caret);
    QSignalSpy changed(&field, &ScoreField::changed);
    QSignalSpy refusedSpy(&field, &ScoreField::characterRefused);

    QTest::keyClicks(&field, typed);

    QCOMPARE(field.text(), expected);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(refusedSpy.count(), refused);
    QCOMPARE(field.integerValue(), integer);
}

// clang-format off
void TestScoreField::enterAndEscapeLeaveTheText_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Escape") << Qt::Key_Escape;
}
// clang-format on

void TestScoreField::enterAndEscapeLeaveTheText()
{
    QFETCH(Qt::Key, key);
    ScoreField field;
    field.setText(QStringLiteral("4"));
    QSignalSpy changed(&field, &ScoreField::changed);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r"));
    QApplication::sendEvent(&field, &press);

    QCOMPARE(field.text(), QStringLiteral("4"));
    QCOMPARE(changed.count(), 0);
    // Not taken by the field: the window gets to handle it.
    QCOMPARE(press.isAccepted(), false);
}

// clang-format off
void TestScoreField::pasting_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("integer");

    QTest::newRow("letters are pasted unfiltered") << "0" << Caret::SelectAll << "abc" << "abc" << 0;
    QTest::newRow("spaces around a number are kept") << "0" << Caret::SelectAll << " 12 " << " 12 " << 12;
    QTest::newRow("a second exponent after the text") << "5E" << Caret::AtEnd << "E1" << "5EE1" << 0;
    QTest::newRow("an exponent pasted behind a number") << "5" << Caret::AtEnd << "E1" << "5E1" << 50;
}
// clang-format on

void TestScoreField::pasting()
{
    QFETCH(QString, start);
    QFETCH(Caret, caret);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(int, integer);

    ScoreField field;
    field.setText(start);
    placeCaret(&field, caret);
    QApplication::clipboard()->setText(clipboard);
    QSignalSpy changed(&field, &ScoreField::changed);
    QSignalSpy refused(&field, &ScoreField::characterRefused);

    QTest::keySequence(&field, QKeySequence::Paste);

    QCOMPARE(field.text(), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(refused.count(), 0);
    QCOMPARE(field.integerValue(), integer);
}

// clang-format off
void TestScoreField::stepping_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");

    const QChar dot(u'.');
    QTest::newRow("Up from 0") << dot << "0" << "Up" << "1" << 1;
    QTest::newRow("Down from 4") << dot << "4" << "Down" << "3" << 1;
    QTest::newRow("Up with Shift held") << dot << "4" << "Shift+Up" << "5" << 1;
    QTest::newRow("Down with Ctrl held") << dot << "4" << "Ctrl+Down" << "3" << 1;
    QTest::newRow("Up at 10 changes nothing") << dot << "10" << "Up" << "10" << 0;
    QTest::newRow("Down at 0 changes nothing") << dot << "0" << "Down" << "0" << 0;
    QTest::newRow("a decimal steps up from its value and rounds") << QChar(u',') << "7,5" << "Up" << "9" << 1;
    QTest::newRow("a decimal steps down from its value and rounds") << QChar(u',') << "7,5" << "Down" << "7"
                                                                      << 1;
    QTest::newRow("no number steps from 0") << dot << "abc" << "Up" << "1" << 1;
    QTest::newRow("an empty field steps from 0") << dot << "" << "Up" << "1" << 1;
    QTest::newRow("above the range steps down to the bound") << dot << "12" << "Down" << "10" << 1;
    QTest::newRow("below the range steps up to the bound") << dot << "-3" << "Up" << "0" << 1;
    QTest::newRow("spin button, upper-left half") << dot << "4" << "spin upper-left" << "5" << 1;
    QTest::newRow("spin button, lower-right half") << dot << "4" << "spin lower-right" << "3" << 1;
    QTest::newRow("spin button near the lower-left corner, above the diagonal")
        << dot << "4" << "spin (1, h-3)" << "5" << 1;
    QTest::newRow("spin button near the upper-right corner, below the diagonal")
        << dot << "4" << "spin (w-2, 2)" << "3" << 1;
    QTest::newRow("spin button up at 10 changes nothing") << dot << "10" << "spin upper-left" << "10" << 0;
}
// clang-format on

void TestScoreField::stepping()
{
    QFETCH(QChar, separator);
    QFETCH(QString, start);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QFETCH(int, changes);

    Host host(separator);
    QVERIFY(nettarin::testing::showActive(&host.window));
    ScoreField *field = host.field;
    field->setText(start);
    field->setFocus(Qt::OtherFocusReason);
    QSignalSpy changed(field, &ScoreField::changed);

    DiagonalSpinButton *button = field->spinButton();
    const int w = button->width();
    const int h = button->height();
    if (how == u"Up")
        QTest::keyClick(field, Qt::Key_Up);
    else if (how == u"Down")
        QTest::keyClick(field, Qt::Key_Down);
    else if (how == u"Shift+Up")
        QTest::keyClick(field, Qt::Key_Up, Qt::ShiftModifier);
    else if (how == u"Ctrl+Down")
        QTest::keyClick(field, Qt::Key_Down, Qt::ControlModifier);
    else if (how == u"spin upper-left")
        QTest::mouseClick(button, Qt::LeftButton, {}, upperLeftHalf(button));
    else if (how == u"spin lower-right")
        QTest::mouseClick(button, Qt::LeftButton, {}, lowerRightHalf(button));
    else if (how == u"spin (1, h-3)")
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, h - 3));
    else if (how == u"spin (w-2, 2)")
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(w - 2, 2));
    else
        QFAIL("unknown way of stepping");

    QCOMPARE(field->text(), expected);
    QCOMPARE(changed.count(), changes);
}

void TestScoreField::spinButtonRepeatsWhileHeld()
{
    Host host;
    QVERIFY(nettarin::testing::showActive(&host.window));
    ScoreField *field = host.field;
    DiagonalSpinButton *button = field->spinButton();

    QTest::mousePress(button, Qt::LeftButton, {}, upperLeftHalf(button));
    // One step at once, before any repetition.
    QCOMPARE(field->text(), QStringLiteral("1"));
    QTRY_COMPARE_GE(field->integerValue(), 3);
    QTest::mouseRelease(button, Qt::LeftButton, {}, upperLeftHalf(button));

    const QString released = field->text();
    QVERIFY(runTimersDueWithin(3 * DiagonalSpinButton::RepeatIntervalMs));
    QCOMPARE(field->text(), released);
}

void TestScoreField::spinButtonStopsOverTheOtherHalf()
{
    Host host;
    QVERIFY(nettarin::testing::showActive(&host.window));
    ScoreField *field = host.field;
    field->setText(QStringLiteral("5"));
    DiagonalSpinButton *button = field->spinButton();

    QTest::mousePress(button, Qt::LeftButton, {}, upperLeftHalf(button));
    QCOMPARE(field->text(), QStringLiteral("6"));
    QTest::mouseMove(button, lowerRightHalf(button));
    QCOMPARE(button->heldDirection(), +1);
    QVERIFY(runTimersDueWithin(DiagonalSpinButton::FirstRepeatDelayMs + 3 * DiagonalSpinButton::RepeatIntervalMs));
    // Neither another step up nor a step down while over the other half.
    QCOMPARE(field->text(), QStringLiteral("6"));
    // The repetition was running all along: back over the held half, it
    // steps up again.
    QTest::mouseMove(button, upperLeftHalf(button));
    QTRY_COMPARE(field->text(), QStringLiteral("7"));
    QTest::mouseRelease(button, Qt::LeftButton, {}, upperLeftHalf(button));
    QCOMPARE(button->heldDirection(), 0);
}

// clang-format off
void TestScoreField::leaving_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");

    const QChar dot(u'.');
    QTest::newRow("above the range becomes 10") << dot << "12" << "Tab" << "10" << 1;
    QTest::newRow("below the range becomes 0") << dot << "-3" << "Tab" << "0" << 1;
    QTest::newRow("an exponent beyond the range") << dot << "5E1" << "Tab" << "10" << 1;
    QTest::newRow("a number far beyond 32 bits") << dot << "1E19" << "Tab" << "10" << 1;
    QTest::newRow("just above the range") << dot << "10.5" << "Tab" << "10" << 1;
    QTest::newRow("an exponent without digits stays") << dot << "5E" << "Tab" << "5E" << 0;
    QTest::newRow("an empty field stays empty") << dot << "" << "Tab" << "" << 0;
    QTest::newRow("letters stay") << dot << "abc" << "Tab" << "abc" << 0;
    QTest::newRow("a decimal within the range stays") << QChar(u',') << "7,5" << "Tab" << "7,5" << 0;
    QTest::newRow("a leading zero stays") << dot << "01" << "Tab" << "01" << 0;
    QTest::newRow("leaving backwards bounds too") << dot << "12" << "Shift+Tab" << "10" << 1;
    QTest::newRow("a click elsewhere bounds too") << dot << "12" << "click" << "10" << 1;
    QTest::newRow("another window taking over is not leaving") << dot << "12" << "other window" << "12" << 0;
}
// clang-format on

void TestScoreField::leaving()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QFETCH(int, changes);

    Host host(separator);
    QVERIFY(nettarin::testing::showActive(&host.window));
    ScoreField *field = host.field;
    field->setFocus(Qt::OtherFocusReason);
    field->setText(text);
    QSignalSpy changed(field, &ScoreField::changed);

    QWidget other;
    if (how == u"Tab") {
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(nettarin::testing::focusName(), QStringLiteral("next"));
    } else if (how == u"Shift+Tab") {
        QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(nettarin::testing::focusName(), QStringLiteral("previous"));
    } else if (how == u"click") {
        QTest::mouseClick(host.next, Qt::LeftButton);
        QCOMPARE(nettarin::testing::focusName(), QStringLiteral("next"));
    } else if (how == u"other window") {
        other.setWindowTitle(QStringLiteral("other"));
        QVERIFY(nettarin::testing::showActive(&other));
        QCOMPARE(field->hasFocus(), false);
    } else {
        QFAIL("unknown way of leaving");
    }

    QCOMPARE(field->text(), expected);
    QCOMPARE(changed.count(), changes);
}

// clang-format off
void TestScoreField::entering_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedSelection");

    QTest::newRow("Tab selects the whole text") << "Tab" << "4.5" << "4.5";
    QTest::newRow("Shift+Tab selects the whole text") << "Shift+Tab" << "4.5" << "4.5";
    QTest::newRow("the spin button focuses, steps and selects") << "spin button" << "6" << "6";
    QTest::newRow("a click into the text selects nothing") << "click" << "4.5" << "";
}
// clang-format on

void TestScoreField::entering()
{
    QFETCH(QString, how);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedSelection);

    Host host;
    QVERIFY(nettarin::testing::showActive(&host.window));
    host.field->setText(QStringLiteral("4.5"));
    if (how == u"Tab") {
        host.previous->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(host.previous, Qt::Key_Tab);
    } else if (how == u"Shift+Tab") {
        host.next->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(host.next, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (how == u"spin button") {
        host.previous->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(host.field->spinButton(), Qt::LeftButton, {}, upperLeftHalf(host.field->spinButton()));
    } else if (how == u"click") {
        host.previous->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(host.field, Qt::LeftButton, {}, QPoint(4, host.field->height() / 2));
    } else {
        QFAIL("unknown way of entering");
    }

    QCOMPARE(nettarin::testing::focusName(), QStringLiteral("field"));
    QCOMPARE(host.field->text(), expectedText);
    QCOMPARE(host.field->selectedText(), expectedSelection);
}

// clang-format off
void TestScoreField::setTextNotifiesOnlyOnChange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("changes");

    QTest::newRow("the same text") << "0" << "0" << 0;
    QTest::newRow("a leading zero makes another text") << "0" << "00" << 1;
    QTest::newRow("any text is taken as given") << "0" << "abc" << 1;
    QTest::newRow("outside the range is not bounded") << "0" << "25" << 1;
}
// clang-format on

void TestScoreField::setTextNotifiesOnlyOnChange()
{
    QFETCH(QString, start);
    QFETCH(QString, next);
    QFETCH(int, changes);

    ScoreField field;
    field.setText(start);
    QSignalSpy changed(&field, &ScoreField::changed);
    field.setText(next);
    QCOMPARE(field.text(), next);
    QCOMPARE(changed.count(), changes);
}

// clang-format off
void TestScoreField::scoreTextLeavesTheSameTextAlone_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedSelection");
    QTest::addColumn<int>("changes");

    QTest::newRow("the same text stays selected") << "5" << Caret::SelectAll << "5" << "5" << "5" << 0;
    QTest::newRow("the same first line stays selected") << "5" << Caret::SelectAll << "5\r\n6" << "5" << "5" << 0;
    QTest::newRow("another text replaces the selected one") << "5" << Caret::SelectAll << "7" << "7" << "" << 1;
    QTest::newRow("a block of lines keeps its first line") << "0" << Caret::SelectAll << "7\n8" << "7" << "" << 1;
    QTest::newRow("a lone line break empties the field") << "5" << Caret::AtEnd << "\n" << "" << "" << 1;
}
// clang-format on

void TestScoreField::scoreTextLeavesTheSameTextAlone()
{
    QFETCH(QString, start);
    QFETCH(Caret, caret);
    QFETCH(QString, given);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedSelection);
    QFETCH(int, changes);

    ScoreField field;
    field.setText(start);
    placeCaret(&field, caret);
    QSignalSpy changed(&field, &ScoreField::changed);
    field.setScoreText(given);
    QCOMPARE(field.text(), expectedText);
    QCOMPARE(field.selectedText(), expectedSelection);
    QCOMPARE(changed.count(), changes);
}

void TestScoreField::scoreTextKeepsTheCursorOfTheSameText()
{
    ScoreField field;
    field.setText(QStringLiteral("57"));
    field.setCursorPosition(1);
    field.setScoreText(QStringLiteral("57"));
    QCOMPARE(field.cursorPosition(), 1);
}

// clang-format off
void TestScoreField::everyWayOfSettingTheTextAgrees_data()
{
    QTest::addColumn<SetBy>("way");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("changes");

    struct Case {
        const char *name;
        const char *start;
        const char *given;
        const char *expectedText;
        int changes;
    };
    static constexpr Case cases[] = {
        {"a score", "0", "7", "7", 1},
        {"the text already there", "5", "5", "5", 0},
        {"a block of lines keeps its first line", "0", "7\n8", "7", 1},
        {"a carriage return and line feed end the line", "0", "3\r\n4", "3", 1},
        {"a lone line break empties the field", "5", "\n", "", 1},
        {"a line break first empties the field", "5", "\n5", "", 1},
        {"a column of scores keeps its first", "0", "6\r\n7\r\n8\r\n", "6", 1},
        {"a block whose first line is the text already there", "3", "3\n4", "3", 0},
    };
    static constexpr std::pair<SetBy, const char *> ways[] = {
        {SetBy::LineEdit, "set through a QLineEdit pointer"},
        {SetBy::Field, "set through the field"},
        {SetBy::Paste, "pasted over the whole text"},
    };
    for (const Case &c : cases) {
        for (const auto &[way, wayName] : ways) {
            QTest::addRow("%s, %s", c.name, wayName)
                << way << QString::fromLatin1(c.start) << QString::fromLatin1(c.given)
                << QString::fromLatin1(c.expectedText) << c.changes;
        }
    }
}
// clang-format on

void TestScoreField::everyWayOfSettingTheTextAgrees()
{
    QFETCH(SetBy, way);
    QFETCH(QString, start);
    QFETCH(QString, given);
    QFETCH(QString, expectedText);
    QFETCH(int, changes);

    ScoreField field;
    field.setText(start);
    // Entered by the keyboard, the field has its whole text selected.
    field.selectAll();
    QSignalSpy changed(&field, &ScoreField::changed);
    switch (way) {
    case SetBy::LineEdit:
        static_cast<QLineEdit *>(&field)->setText(given);
        break;
    case SetBy::Field:
        field.setText(given);
        break;
    case SetBy::Paste:
        QApplication::clipboard()->setText(given);
        QTest::keySequence(&field, QKeySequence::Paste);
        break;
    }
    QCOMPARE(field.text(), expectedText);
    QCOMPARE(changed.count(), changes);
    // Whatever the way, the new text is not selected and the cursor ends it.
    QCOMPARE(field.selectedText(), QString());
    QCOMPARE(field.cursorPosition(), int(expectedText.size()));
}

// clang-format off
void TestScoreField::setValueBoundsAndFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");

    QTest::newRow("above the range") << 12.7 << "10" << 1;
    QTest::newRow("a half rounds away from zero") << 8.5 << "9" << 1;
    QTest::newRow("slightly below zero") << -0.4 << "0" << 0;
    QTest::newRow("zero on a field showing 0") << 0.0 << "0" << 0;
}
// clang-format on

void TestScoreField::setValueBoundsAndFormats()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QFETCH(int, changes);

    ScoreField field;
    QSignalSpy changed(&field, &ScoreField::changed);
    field.setValue(value);
    QCOMPARE(field.text(), expected);
    QCOMPARE(changed.count(), changes);
}

QTEST_MAIN(TestScoreField)
#include "tst_scorefield.moc"
