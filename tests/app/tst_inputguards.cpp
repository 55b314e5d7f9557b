// What the window does with input from outside: pasted line breaks, keys
// with any modifiers and characters the typing filter does not know, the
// mouse wheel over a color combo, markup in the error box, a field set to
// the text it already has, and the window centred by its frame.

#include "app/dialogs/qtuserdialogs.h"
#include "app/widgets/clearbutton.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/picturebutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "model/card.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using nettarin::CardColor;
using nettarin::Profile;
using nettarin::ProfileKind;
using nettarin::app::ColorCombo;
using nettarin::app::MainWindow;
using nettarin::app::ScoreField;
using nettarin::testing::focusName;
using nettarin::testing::turnWheel;
using nettarin::testing::whenMessageBoxOpens;

namespace {

constexpr int SelectAll = -1;

bool hasLineBreak(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

// Counts the wheel events a widget itself receives.
class WheelCounter final : public QObject
{
public:
    explicit WheelCounter(QWidget *watched)
        : m_watched(watched)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

private:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_watched && event->type() == QEvent::Wheel)
            ++count;
        return false;
    }
    QWidget *m_watched;
};

} // namespace

class TestInputGuards : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pastedLineBreaks_data();
    void pastedLineBreaks();
    void lineBreaksFromOtherPaths_data();
    void lineBreaksFromOtherPaths();

    void keysGoThroughTheFilter_data();
    void keysGoThroughTheFilter();
    void shortcutsKeepTheirMeaning();

    void wheelOverAColorCombo_data();
    void wheelOverAColorCombo();

    void errorBoxShowsPlainText_data();
    void errorBoxShowsPlainText();

    void settingTheSameTextKeepsTheSelection_data();
    void settingTheSameTextKeepsTheSelection();

    void mainWindowCentredByItsFrame();

private:
    Profile saveAndLoadWine();

    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestInputGuards::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<MainWindow>(*m_dialogs);
    m_form->setDecimalSeparator(u'.');
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestInputGuards::cleanup()
{
    m_form.reset();
    m_dialogs.reset();
    m_dir.reset();
}

// Saves the wine card, clears the wine, loads the card back: what the
// window then shows.
Profile TestInputGuards::saveAndLoadWine()
{
    const QString path = m_dir->filePath(QStringLiteral("round.vvv"));
    QFile::remove(path);
    m_dialogs->nextFileName = path;
    m_form->winePanel()->saveButton()->click();
    m_form->winePanel()->clearButton()->click();
    m_dialogs->nextFileName = path;
    m_form->winePanel()->loadButton()->click();
    return m_form->winePanel()->profile();
}

// clang-format off
void TestInputGuards::pastedLineBreaks_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor"); // or SelectAll
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");

    QTest::newRow("CR LF") << "0" << SelectAll << "7\r\n8" << "7";
    QTest::newRow("LF, one spreadsheet cell") << "0" << SelectAll << "7\n" << "7";
    QTest::newRow("CR") << "0" << SelectAll << "7\r8" << "7";
    QTest::newRow("line separator") << "0" << SelectAll << QStringLiteral("7\u20288") << "7";
    QTest::newRow("paragraph separator") << "0" << SelectAll << QStringLiteral("7\u20298") << "7";
    QTest::newRow("next line") << "0" << SelectAll << QStringLiteral("7\u00858") << "7";
    QTest::newRow("vertical tab") << "0" << SelectAll << "7\v8" << "7";
    QTest::newRow("form feed") << "0" << SelectAll << "7\f8" << "7";
    QTest::newRow("several lines") << "0" << SelectAll << "6\r\n7\r\n8\r\n" << "6";
    QTest::newRow("the text after the cursor stays") << "58" << 1 << "7\n9" << "578";
    QTest::newRow("behind the text") << "5" << 1 << ".5\r\n" << "5.5";
    QTest::newRow("break first, over a selection") << "3" << SelectAll << "\n8" << "";
    QTest::newRow("break first, at the cursor") << "3" << 1 << "\r\n8" << "3";
    QTest::newRow("a pasted tail equal to the old text") << "8" << SelectAll << "\n8" << "";
}
// clang-format on

void TestInputGuards::pastedLineBreaks()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);

    QVERIFY(nettarin::testing::showActive(m_form.get()));
    ScoreField *field = m_form->wineField(1);
    field->setText(start);
    field->setFocus();
    if (cursor == SelectAll)
        field->selectAll();
    else
        field->setCursorPosition(cursor);
    QApplication::clipboard()->setText(clipboard);

    QTest::keySequence(field, QKeySequence::Paste);

    QCOMPARE(field->text(), expected);
    QCOMPARE(hasLineBreak(field->text()), false);
    // The chart reads what the field shows.
    QCOMPARE(double(field->value()), double(nettarin::score::value(expected, u'.')));

    const Profile shown = m_form->winePanel()->profile();
    const Profile loaded = saveAndLoadWine();
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(loaded, shown);
}

// clang-format off
void TestInputGuards::lineBreaksFromOtherPaths_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    QTest::newRow("setText") << "setText" << "7\n8" << "7";
    QTest::newRow("insert") << "insert" << "7\u20298" << "07";
    // Typed one by one: the line breaks are keys that insert nothing.
    QTest::newRow("input method commit") << "input method" << "7\r\n8" << "078";
    QTest::newRow("a card line with a lone LF") << "card" << "7\n8" << "7";
}
// clang-format on

void TestInputGuards::lineBreaksFromOtherPaths()
{
    QFETCH(QString, how);
    QFETCH(QString, given);
    QFETCH(QString, expected);

    ScoreField *field = m_form->wineField(1);
    field->end(false);
    if (how == QLatin1String("setText")) {
        field->setText(given);
    } else if (how == QLatin1String("insert")) {
        field->insert(given);
    } else if (how == QLatin1String("input method")) {
        QInputMethodEvent event;
        event.setCommitString(given);
        QApplication::sendEvent(field, &event);
    } else {
        const QString path = m_dir->filePath(QStringLiteral("lf.vvv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(given.toLatin1() + "\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nclRed\r\n");
        file.close();
        m_dialogs->nextFileName = path;
        m_form->winePanel()->loadButton()->click();
        QCOMPARE(m_form->wineField(2)->text(), QStringLiteral("1"));
    }
    QCOMPARE(field->text(), expected);
    QCOMPARE(saveAndLoadWine(), m_form->winePanel()->profile());
    QCOMPARE(m_dialogs->errors, QStringList());
}

// clang-format off
void TestInputGuards::keysGoThroughTheFilter_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refused");

    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QTest::newRow("Ctrl+Alt+. as a second separator") << "5." << int(Qt::Key_Period) << ctrlAlt << "." << "5." << 1;
    QTest::newRow("Ctrl+Alt+, where the point separates") << "5" << int(Qt::Key_Comma) << ctrlAlt << "," << "5" << 1;
    QTest::newRow("Ctrl+Alt+. as the first separator") << "5" << int(Qt::Key_Period) << ctrlAlt << "." << "5." << 0;
    QTest::newRow("AltGr letter") << "5" << int(Qt::Key_E) << ctrlAlt << QStringLiteral("€") << "5" << 1;
    QTest::newRow("Ctrl+Alt+digit types the digit") << "5" << int(Qt::Key_6) << ctrlAlt << "6" << "56" << 0;
    QTest::newRow("Meta+letter") << "5" << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::MetaModifier) << "x" << "5" << 1;
    QTest::newRow("Ctrl+Meta+letter") << "5" << int(Qt::Key_F)
                                      << (Qt::ControlModifier | Qt::MetaModifier) << "f" << "5" << 1;
    QTest::newRow("Alt+letter") << "5" << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << "q" << "5" << 1;
    QTest::newRow("keypad digit") << "5" << int(Qt::Key_3) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "3" << "53" << 0;
    QTest::newRow("a wine glass, outside the BMP, refused once")
        << "5" << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << QString::fromUcs4(U"\U0001F377") << "5" << 1;
    QTest::newRow("a mathematical digit, outside the BMP")
        << "5" << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << QString::fromUcs4(U"\U0001D7D5") << "5" << 1;
    QTest::newRow("soft hyphen") << "5" << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << "\u00AD" << "5" << 1;
    QTest::newRow("left-to-right mark") << "5" << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << "\u200E" << "5" << 1;
    QTest::newRow("left-to-right mark with Ctrl+Shift")
        << "5" << int(Qt::Key_unknown) << (Qt::ControlModifier | Qt::ShiftModifier) << "\u200E" << "5" << 1;
    QTest::newRow("private use") << "5" << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << "\uE000" << "5" << 1;
    QTest::newRow("a digit and a format character in one key")
        << "5" << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << "7\u200B" << "57" << 1;
    QTest::newRow("Ctrl+digit inserts nothing") << "5" << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                << "7" << "5" << 0;
    QTest::newRow("a plain digit") << "5" << int(Qt::Key_7) << Qt::KeyboardModifiers() << "7" << "57" << 0;
}
// clang-format on

void TestInputGuards::keysGoThroughTheFilter()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, expected);
    QFETCH(int, refused);

    ScoreField field;
    field.setDecimalSeparator(u'.');
    field.setText(start);
    field.end(false);
    QSignalSpy refusals(&field, &ScoreField::characterRefused);

    QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText);
    QApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, keyText);
    QApplication::sendEvent(&field, &release);

    QCOMPARE(field.text(), expected);
    QCOMPARE(refusals.count(), refused);
}

void TestInputGuards::shortcutsKeepTheirMeaning()
{
    ScoreField field;
    field.setDecimalSeparator(u'.');
    field.setText(QStringLiteral("57"));
    QSignalSpy refusals(&field, &ScoreField::characterRefused);
    QApplication::clipboard()->clear();

    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field.selectedText(), QStringLiteral("57"));
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("57"));
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field.text(), QString());
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("5757"));
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("57"));
    // The shortcuts as an X11 keyboard sends them, with control characters.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QApplication::sendEvent(&field, &selectAll);
    QCOMPARE(field.selectedText(), QStringLiteral("57"));
    QCOMPARE(refusals.count(), 0);
}

// clang-format off
void TestInputGuards::wheelOverAColorCombo_data()
{
    QTest::addColumn<bool>("wine");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("notches");

    QTest::newRow("unfocused food combo, two notches down") << false << false << -2;
    QTest::newRow("unfocused wine combo, one notch up") << true << false << 1;
    QTest::newRow("focused food combo, two notches down") << false << true << -2;
    QTest::newRow("focused wine combo, three notches up") << true << true << 3;
}
// clang-format on

void TestInputGuards::wheelOverAColorCombo()
{
    QFETCH(bool, wine);
    QFETCH(bool, focused);
    QFETCH(int, notches);

    QVERIFY(nettarin::testing::showActive(m_form.get()));
    ColorCombo *combo = wine ? m_form->winePanel()->colorCombo() : m_form->foodPanel()->colorCombo();
    if (focused)
        combo->setFocus(Qt::TabFocusReason);
    const QString focusBefore = focusName();
    QCOMPARE(focusBefore, focused ? combo->objectName() : QStringLiteral("V1"));
    const CardColor colorBefore = combo->color();
    const int indexBefore = combo->currentIndex();
    const int redrawsBefore = m_form->redrawCount();
    WheelCounter window(m_form.get());

    for (int i = 0; i < qAbs(notches); ++i)
        turnWheel(combo, notches > 0 ? 1 : -1);
    QCoreApplication::processEvents();

    QCOMPARE(combo->color(), colorBefore);
    QCOMPARE(combo->currentIndex(), indexBefore);
    QCOMPARE(focusName(), focusBefore);
    QCOMPARE(m_form->redrawCount(), redrawsBefore);
    // Not taken by the combo: the window gets it.
    QCOMPARE(window.count, qAbs(notches));

    // The keys still work on a focused combo.
    if (focused) {
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), indexBefore + 1);
        QCOMPARE(m_form->redrawCount(), redrawsBefore + 1);
    }
}

// clang-format off
void TestInputGuards::errorBoxShowsPlainText_data()
{
    QTest::addColumn<QString>("message");

    QTest::newRow("bold tags") << "'<b>clRed</b>' is not a valid integer value.";
    QTest::newRow("entities") << "'&lt;x&gt;' is not a valid integer value.";
    QTest::newRow("runs of blanks") << "'cl   Red  ' is not a valid integer value.";
    QTest::newRow("a whole document") << "<html><body><h1>x</h1></body></html>";
    QTest::newRow("a link") << "<a href=\"file:///\">clRed</a>";
}
// clang-format on

void TestInputGuards::errorBoxShowsPlainText()
{
    QFETCH(QString, message);

    nettarin::app::QtUserDialogs real;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    whenMessageBoxOpens([&](QMessageBox *box) {
        shown = box->text();
        format = box->textFormat();
        if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            labelFormat = label->textFormat();
            shown = label->text();
        }
        box->button(QMessageBox::Ok)->click();
    });
    real.showError(m_form.get(), message);

    QCOMPARE(shown, message);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(labelFormat, Qt::PlainText);
}

// clang-format off
void TestInputGuards::settingTheSameTextKeepsTheSelection_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Escape with nothing to clear") << "escape";
    QTest::newRow("loading a card equal to the window") << "load";
    QTest::newRow("both") << "both";
}
// clang-format on

void TestInputGuards::settingTheSameTextKeepsTheSelection()
{
    QFETCH(QString, how);

    QVERIFY(nettarin::testing::showActive(m_form.get()));
    ScoreField *v1 = m_form->wineField(1);
    QCOMPARE(focusName(), QStringLiteral("V1"));
    QCOMPARE(v1->selectedText(), QStringLiteral("0"));
    const int redrawsBefore = m_form->redrawCount();

    if (how != QLatin1String("escape")) {
        const QString path = m_dir->filePath(QStringLiteral("same.vvv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(nettarin::card::toBytes(nettarin::WineProfile()).value());
        file.close();
        m_dialogs->nextFileName = path;
        m_form->winePanel()->loadButton()->click();
        QCOMPARE(m_dialogs->errors, QStringList());
    }
    if (how != QLatin1String("load"))
        nettarin::testing::pressKey(Qt::Key_Escape);

    QCOMPARE(v1->text(), QStringLiteral("0"));
    QCOMPARE(v1->selectedText(), QStringLiteral("0"));
    QCOMPARE(m_form->redrawCount(), redrawsBefore);
    nettarin::testing::pressKey(Qt::Key_7);
    QCOMPARE(v1->text(), QStringLiteral("7"));
}

void TestInputGuards::mainWindowCentredByItsFrame()
{
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    const QRect screen = m_form->screen()->geometry();
    const QRect frame = m_form->frameGeometry();
    // This platform draws a frame too: the client area lies inside it.
    QCOMPARE_GT(frame.width(), m_form->width());
    // Centred by the frame; on a screen smaller than the window (as this
    // platform's) the edges that would come out negative are at 0.
    const QPoint expected(qMax(0, screen.x() + (screen.width() - frame.width()) / 2),
                          qMax(0, screen.y() + (screen.height() - frame.height()) / 2));
    QCOMPARE(frame.topLeft(), expected);
}

QTEST_MAIN(TestInputGuards)
#include "tst_inputguards.moc"
