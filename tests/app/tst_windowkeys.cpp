// Every action of the main window from the keyboard: the keys, what each one
// asks or opens wherever the focus is, the card Ctrl+O opens going to the
// side its extension names, the tooltips naming the keys, and no key taken
// twice.

#include "app/dialogs/cardfiles.h"
#include "app/widgets/chartview.h"
#include "app/widgets/linklabel.h"
#include "app/widgets/picturebutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/chartactions.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/infodialog.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "app/windows/windowkeys.h"
#include "tests/app/support/samplecards.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using nettarin::ProfileKind;
using nettarin::app::MainWindow;
using nettarin::app::WindowAction;
using nettarin::app::WindowKey;
using nettarin::testing::firstScores;

// Drives a shown main window with simulated key presses and compares what came of them as text.
// Each test row gets a fresh window from init, built on a scripted dialogs object that records
// each request instead of asking a user. A test sets the focus or the next file name, sends a key,
// then reads the outcome: whatHappened joins the recorded requests, the visible evaluation window,
// the modal dialog and the clipboard signals into one line. The later tests press no key and check
// the window's own tables: tooltips, shortcuts and the key list.
class TestWindowKeys : public QObject
{
    Q_OBJECT
private slots:
    // QtTest knows these three slots by name: this one runs once before all tests, while init and
    // cleanup run around each data row, so no row sees what another one left in the window.
    void initTestCase();
    void init();
    void cleanup();
    // A slot ending in _data fills the rows for the test of the same name, which QtTest then runs
    // once per row.
    void keyDoesItsAction_data();
    void keyDoesItsAction();
    void evaluationKeyWorksFromEveryControl_data();
    void evaluationKeyWorksFromEveryControl();
    void openedCardGoesToItsSide_data();
    void openedCardGoesToItsSide();
    void tooltipNamesTheKey_data();
    void tooltipNamesTheKey();
    void everyKeyIsOnItsAction();
    void noTwoActionsShareAKey();
    void informationDialogListsEveryKey();

private:
    // What the window asked or opened since the test began, in a line.
    QString whatHappened() const;

    // Shared by the whole run: its cards are written once and the tests only read them.
    QTemporaryDir m_dir;
    // Declared before m_window because the window works on this very object: members are destroyed
    // in reverse order, so the window goes first.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    // The object name of the modal dialog that the timer in keyDoesItsAction found and closed;
    // empty when there was none.
    QString m_modalDialog;
    int m_clipboardChanges = 0;
};

void TestWindowKeys::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(nettarin::testing::writeFiles(
        m_dir.path(),
        {{"a.vvv", nettarin::testing::WineA}, {"dish.aaa", nettarin::testing::Dish}, {"notes.txt", "hello\r\n"}}));
    // Connected here and not in init: the clipboard outlives each window, and one more connection
    // per row would count each change several times.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++m_clipboardChanges; });
}

void TestWindowKeys::init()
{
    // Assigned in place, so the requests, errors and next file name of the row before are dropped.
    // This is done while no window exists, since cleanup has destroyed the last one.
    m_dialogs = ScriptedDialogs();
    m_modalDialog.clear();
    m_window = std::make_unique<MainWindow>(m_dialogs);
    // Window shortcuts fire only in the active window, so without this the key presses of a test
    // could go nowhere.
    QVERIFY(nettarin::testing::showActive(m_window.get()));
    // Reset last, so that a change signalled while the window was built and shown is not taken for
    // the work of a key.
    m_clipboardChanges = 0;
}

void TestWindowKeys::cleanup()
{
    // Destroyed here and not left to the next init, which overwrites m_dialogs before it builds a
    // new window.
    m_window.reset();
}

// The parts come in a fixed order, whatever the order of events, and an empty text means nothing
// happened. As tests compare the whole line, a side effect fails too: a copy that also asked for a
// file would read "save *.png, clipboard".
QString TestWindowKeys::whatHappened() const
{
    QStringList seen;
    for (const auto &request : m_dialogs.openRequests)
        seen.append(QStringLiteral("open %1").arg(request.filterPattern));
    for (const auto &request : m_dialogs.saveRequests)
        seen.append(QStringLiteral("save %1").arg(request.filterPattern));
    // The count is part of the text: a key that printed twice gives "print 2" and fails against
    // "print 1".
    if (m_dialogs.printRequests > 0)
        seen.append(QStringLiteral("print %1").arg(m_dialogs.printRequests));
    // The window can be absent, or exist but be hidden; only a visible one counts as opened.
    if (m_window->evaluationWindow() && m_window->evaluationWindow()->isVisible())
        seen.append(QStringLiteral("evaluation window"));
    if (!m_modalDialog.isEmpty())
        seen.append(QStringLiteral("modal %1").arg(m_modalDialog));
    // Only whether the clipboard changed is told, as one copy may signal more than once.
    if (m_clipboardChanges > 0)
        seen.append(QStringLiteral("clipboard"));
    return seen.join(QStringLiteral(", "));
}

// clang-format off
void TestWindowKeys::keyDoesItsAction_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("key");
    // The exact line whatHappened must return, with nothing before or after it.
    QTest::addColumn<QString>("happened");

    QTest::newRow("Ctrl+O in a wine field asks for a card of either kind") << "V1" << "Ctrl+O" << "open *.vvv *.aaa";
    QTest::newRow("Ctrl+O on the food color asks for a card of either kind") << "ColorComboBox2" << "Ctrl+O" << "open *.vvv *.aaa";
    QTest::newRow("Ctrl+S in a food field asks where to save the wine") << "A4" << "Ctrl+S" << "save *.vvv";
    QTest::newRow("Ctrl+Alt+S in a wine field asks where to save the food") << "V1" << "Ctrl+Alt+S" << "save *.aaa";
    QTest::newRow("Ctrl+Alt+S on the wine clear button asks where to save the food") << "BitBtn1" << "Ctrl+Alt+S" << "save *.aaa";
    QTest::newRow("Ctrl+E in a field opens the evaluation window") << "V1" << "Ctrl+E" << "evaluation window";
    QTest::newRow("F1 in a field opens the information dialog") << "A11" << "F1" << "modal frmInfo";
    QTest::newRow("F1 on the wine color opens the information dialog") << "ColorComboBox1" << "F1" << "modal frmInfo";
    QTest::newRow("Ctrl+Shift+C in a field copies the chart") << "V3" << "Ctrl+Shift+C" << "clipboard";
    QTest::newRow("Ctrl+Shift+S in a field asks where to save the chart") << "V3" << "Ctrl+Shift+S" << "save *.png";
    QTest::newRow("Ctrl+P in a field asks to print the chart") << "V3" << "Ctrl+P" << "print 1";
    QTest::newRow("Ctrl+Shift+E in a field asks where to save the sheet") << "A1" << "Ctrl+Shift+E" << "save *.pdf";
    QTest::newRow("Ctrl+Shift+P in a field asks to print the sheet") << "A1" << "Ctrl+Shift+P" << "print 1";
    QTest::newRow("Ctrl+Shift+O in a field asks for a class's cards") << "V2" << "Ctrl+Shift+O" << "open *.vvv *.aaa";
}
// clang-format on

void TestWindowKeys::keyDoesItsAction()
{
    QFETCH(QString, focus);
    QFETCH(QString, key);
    QFETCH(QString, happened);
    auto *target = m_window->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus(Qt::OtherFocusReason);
    // Proves the control took the focus; otherwise the key would be tried from some other place
    // and the row would prove nothing.
    QCOMPARE(nettarin::testing::focusName(), focus);
    // A modal dialog runs its own loop: note it and close it from there.
    QTimer::singleShot(0, this, [this] {
        // Queued before the key is pressed, because the press does not return until a modal dialog
        // closes. For a key that opens none, the pointer is null and m_modalDialog stays empty.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            m_modalDialog = modal->objectName();
            modal->close();
        }
    });
    const QKeySequence sequence(key);
    // A key sequence can hold several strokes one after the other. With exactly one, the first
    // element is the whole key: "Ctrl+Shift+C" gives Key_C with the Control and Shift modifiers.
    QCOMPARE(sequence.count(), 1);
    const QKeyCombination pressed = sequence[0];
    nettarin::testing::pressKey(pressed.key(), pressed.keyboardModifiers());
    // Runs the event loop so that the zero timer fires even when no dialog ran a loop of its own,
    // and is not left pending for the next row.
    QTest::qWait(1);
    QCOMPARE(whatHappened(), happened);
    // The key is the window's: a field keeps its text.
    const QString fieldText = focus.startsWith(u'V') || focus.startsWith(u'A')
        ? m_window->findChild<QLineEdit *>(focus)->text()
        : "0";
    // Only the V and A names are line edits. For a button or a color box there is no text to read,
    // so the value is set to "0" beforehand and this holds by itself.
    QCOMPARE(fieldText, QStringLiteral("0"));
}

// clang-format off
void TestWindowKeys::evaluationKeyWorksFromEveryControl_data()
{
    // A control by its object name; "chart": a click on the chart first,
    // which takes no focus; empty: the focus as the window opens.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("focus"); // where the key goes

    // An empty control name skips both branches of the test, so the focus stays where showing the
    // window put it.
    QTest::newRow("from the first wine field, where the window opens") << "" << "V1";
    QTest::newRow("from a wine field") << "V5" << "V5";
    QTest::newRow("from the last food field") << "A11" << "A11";
    QTest::newRow("from the wine color") << "ColorComboBox1" << "ColorComboBox1";
    QTest::newRow("from the food color") << "ColorComboBox2" << "ColorComboBox2";
    QTest::newRow("from the wine clear button") << "BitBtn1" << "BitBtn1";
    QTest::newRow("after a click on the chart") << "chart" << "V1";
}
// clang-format on

void TestWindowKeys::evaluationKeyWorksFromEveryControl()
{
    QFETCH(QString, control);
    QFETCH(QString, focus);
    if (control == QStringLiteral("chart")) {
        // The middle of the chart at its default side of 660 pixels.
        QTest::mouseClick(m_window->chartView(), Qt::LeftButton, Qt::NoModifier, QPoint(330, 330));
    } else if (!control.isEmpty()) {
        auto *target = m_window->findChild<QWidget *>(control);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(nettarin::testing::focusName(), focus);
    // Under desktops whose line edits take Ctrl+E (to the end of the line)
    // the control would keep it: the window says no first.
    QKeyEvent asked(QEvent::ShortcutOverride, Qt::Key_E, Qt::ControlModifier, QStringLiteral("\x05"));
    // A new event starts out accepted, so the flag is cleared first; it can then be true
    // afterwards only if a receiver claimed the key.
    asked.setAccepted(false);
    QApplication::sendEvent(nettarin::testing::keyTarget(), &asked);
    // Qt sends this event to the focused control before it looks for a shortcut. Accepting it
    // would turn the key into plain input for the control, and the evaluation window would not
    // open.
    QCOMPARE(asked.isAccepted(), false);

    nettarin::testing::pressKey(Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(whatHappened(), QStringLiteral("evaluation window"));
    const QString fieldText = focus.startsWith(u'V') || focus.startsWith(u'A')
        ? m_window->findChild<QLineEdit *>(focus)->text()
        : QStringLiteral("0");
    QCOMPARE(fieldText, QStringLiteral("0"));
}

// clang-format off
void TestWindowKeys::openedCardGoesToItsSide_data()
{
    QTest::addColumn<QString>("name");
    // The first scores of each side as text. Both sides are checked in each row, so a card that
    // also touched the other side would fail.
    QTest::addColumn<QString>("wine");
    QTest::addColumn<QString>("food");
    // Bare file names; the test turns each into the full message with its path in the temporary
    // directory.
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("a wine card loads into the wine side") << "a.vvv" << "7 8 2" << "0 0 0" << QStringList{};
    QTest::newRow("a dish card loads into the food side") << "dish.aaa" << "0 0 0" << "6 7 5" << QStringList{};
    QTest::newRow("a file of neither kind is refused with the usual message")
        << "notes.txt" << "0 0 0" << "0 0 0" << QStringList{"notes.txt"};
    QTest::newRow("a cancelled dialog changes nothing") << "" << "0 0 0" << "0 0 0" << QStringList{};
}
// clang-format on

void TestWindowKeys::openedCardGoesToItsSide()
{
    QFETCH(QString, name);
    QFETCH(QString, wine);
    QFETCH(QString, food);
    QFETCH(QStringList, errors);
    // An empty name has to become an empty answer, which stands for a cancelled dialog. Passed
    // through filePath it would give the directory itself.
    m_dialogs.nextFileName = name.isEmpty() ? QString() : m_dir.filePath(name);
    nettarin::testing::pressKey(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(firstScores(m_window->winePanel()->profile()), wine);
    QCOMPARE(firstScores(m_window->foodPanel()->profile()), food);
    QStringList expectedErrors;
    for (const QString &file : errors)
        expectedErrors.append(nettarin::app::notACardMessage(m_dir.filePath(file)));
    // The whole list is compared, so a good card or a cancelled dialog must also leave no message.
    QCOMPARE(m_dialogs.errors, expectedErrors);
    // One dialog serves both kinds of card: it is asked for once, and offers two more filters
    // beside the combined one.
    QCOMPARE(m_dialogs.openRequests.size(), 1);
    QCOMPARE(m_dialogs.openRequests.constFirst().otherFilters.size(), 2);
}

// clang-format off
void TestWindowKeys::tooltipNamesTheKey_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tooltip");

    // Both load buttons name the same key, since the side is chosen by the card's extension and
    // not by the key. The save buttons need a key each.
    QTest::newRow("the wine load button names Ctrl+O") << "SpeedButton1" << "Carica scheda vino (Ctrl+O)";
    QTest::newRow("the wine save button names Ctrl+S") << "SpeedButton2" << "Salva scheda vino (Ctrl+S)";
    QTest::newRow("the food load button names Ctrl+O") << "SpeedButton3" << "Carica scheda cibo (Ctrl+O)";
    QTest::newRow("the food save button names Ctrl+Alt+S") << "SpeedButton4" << "Salva scheda cibo (Ctrl+Alt+S)";
    QTest::newRow("the evaluation link names Ctrl+E") << "evaluationLink" << "Valutazione dell'abbinamento (Ctrl+E)";
    QTest::newRow("the information link names F1") << "LMDSimpleLabel2" << "Informazioni (F1)";
    QTest::newRow("the chart's copy names Ctrl+Shift+C") << "copyChart" << "Copia grafico (Ctrl+Shift+C)";
    QTest::newRow("the chart's save names Ctrl+Shift+S") << "saveChart" << "Salva grafico… (Ctrl+Shift+S)";
    QTest::newRow("the chart's print names Ctrl+P") << "printChart" << "Stampa… (Ctrl+P)";
    QTest::newRow("the sheet's save names Ctrl+Shift+E") << "saveSheet" << "Salva scheda PDF… (Ctrl+Shift+E)";
    QTest::newRow("the sheet's print names Ctrl+Shift+P") << "printSheet" << "Stampa scheda… (Ctrl+Shift+P)";
    QTest::newRow("the class's opening names Ctrl+Shift+O") << "openClass" << "Apri classe… (Ctrl+Shift+O)";
    QTest::newRow("the class's collection names Ctrl+Shift+R") << "collect"
                                                               << "Raccogli dalla classe… (Ctrl+Shift+R)";
    QTest::newRow("the presentation names F11") << "present" << "Presentazione (F11)";
}
// clang-format on

void TestWindowKeys::tooltipNamesTheKey()
{
    QFETCH(QString, control);
    QFETCH(QString, tooltip);
    // Buttons and links are found as widgets; names that belong to no widget are looked up among
    // the actions. A name found in neither fails the row instead of passing unnoticed.
    if (auto *widget = m_window->findChild<QWidget *>(control))
        QCOMPARE(widget->toolTip(), tooltip);
    else if (auto *action = m_window->findChild<QAction *>(control))
        QCOMPARE(action->toolTip(), tooltip);
    else
        QFAIL(qPrintable(QStringLiteral("no control named %1").arg(control)));
}

// Goes through the key table itself, so an entry added there is checked with no change here,
// provided its action's object name equals the entry's name.
void TestWindowKeys::everyKeyIsOnItsAction()
{
    for (const WindowKey &key : nettarin::app::windowKeys()) {
        const QString name = QString::fromLatin1(key.name);
        auto *action = m_window->findChild<QAction *>(name);
        // Stops the test with the missing name before the pointer is used.
        QVERIFY2(action, qPrintable(name));
        QCOMPARE(action->shortcuts(), nettarin::app::keysOf(key.action));
        // With this context a shortcut works whichever control of the window has the focus.
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        // Two empty lists would pass the comparison with keysOf, so an action without a key is
        // caught here.
        QCOMPARE(action->shortcuts().isEmpty(), false);
    }
}

// Turns the actions round into a map from key text to the names of its owners; a key with two
// names is a clash. Actions at any depth under the window are searched, not just those of the key
// table.
void TestWindowKeys::noTwoActionsShareAKey()
{
    QMap<QString, QStringList> owners;
    for (const QAction *action : m_window->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts())
            owners[key.toString()].append(action->objectName());
    }
    QStringList shared;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        // Clashes are gathered as text such as "Ctrl+O: first, second", so that a failure shows
        // every clash at once.
        if (it.value().size() > 1)
            shared.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", ")));
    }
    QCOMPARE(shared, QStringList{});
    // Every key of the table is on the window.
    QCOMPARE(owners.size(), 16);
}

void TestWindowKeys::informationDialogListsEveryKey()
{
    // The list is read from the dialog without opening it, on a fresh window, which is why undo
    // and redo are expected as not available.
    const auto *list = m_window->infoDialog()->findChild<QLabel *>(QStringLiteral("keyList"));
    QVERIFY(list);
    // Compared line by line, heading and order included, so a new or moved key needs its line here
    // too.
    QCOMPARE(list->text().split(u'\n'),
             (QStringList{
                 "Tasti della finestra principale:",
                 "Ctrl+O: apre una scheda vino (.vvv) o alimenti (.aaa)",
                 "Ctrl+S: salva la scheda vino",
                 "Ctrl+Alt+S: salva la scheda cibo",
                 "Ctrl+E: apre la valutazione dell'abbinamento",
                 "F1: mostra le informazioni",
                 "Ctrl+Shift+C: copia il grafico",
                 "Ctrl+Shift+S: salva il grafico",
                 "Ctrl+P: stampa il grafico",
                 "Ctrl+Shift+E: salva la scheda di abbinamento in PDF",
                 "Ctrl+Shift+P: stampa la scheda di abbinamento",
                 "Ctrl+Shift+O: apre le schede di una classe",
                 "Ctrl+Shift+R: raccoglie le schede dai telefoni",
                 "F11: mostra il grafico a tutto schermo",
                 // Nothing is done yet: there is nothing to undo or redo.
                 "Ctrl+Z: annulla l'ultima modifica (ora non disponibile)",
                 "Ctrl+Shift+Z, Ctrl+Y: ripete la modifica annullata (ora non disponibile)",
             }));
    // The whole list is shown.
    QCOMPARE(list->height(), list->heightForWidth(list->width()));
}

QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"
