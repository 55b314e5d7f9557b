// The tasting room's window: what it shows of a collection's state (the
// count, the names the newest first, the code, the address and the line
// saying where the collection stands), its buttons and keys, the QR code's
// modules against the address's, its size on a projector's screen and what
// a screen reader reads of it.

#include "app/widgets/qrcodeview.h"
#include "app/windows/collectwindow.h"
#include "collect/qrcode.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

using nettarin::app::CollectWindow;
using nettarin::app::QrCodeView;
using nettarin::collect::CollectionState;

namespace {

// Ends in a slash, so stateOf() can append the teacher's part directly. The tests compare the
// label, the clipboard and the QR code with this one value.
const QString Address = QStringLiteral("http://127.0.0.1:8080/ABC123/");

// The test's short form of the state's two flags: Open sets neither, Closed sets closed, and
// Revealed sets both closed and revealed.
enum class Stage { Open, Closed, Revealed };

// A collection of `cards` students, named "Studente 1" (the first to send)
// to "Studente N" (the last).
CollectionState stateOf(int cards, bool withReference = true, Stage stage = Stage::Open)
{
    CollectionState state;
    state.folder = QStringLiteral("/tmp/classe");
    state.code = QStringLiteral("ABC123");
    state.context.title = QStringLiteral("Barolo 2019 – lezione 5");
    state.studentAddress = Address;
    state.teacherAddress = Address + QStringLiteral("docente/chiave");
    // Every student gets the same values, and so does the reference: these tests look at names,
    // counts and stages, not at scores.
    const nettarin::classroom::Values values{6, 7, 5, 3, 4, 8, 2, 6, 9};
    for (int i = 1; i <= cards; ++i) {
        const QString name = QStringLiteral("Studente %1").arg(i);
        state.students.add(state.folder + QLatin1Char('/') + name + QStringLiteral(".vvv"), values,
                           nettarin::CardColor::purple);
        // i runs in the order of sending, so prepending turns it round: three cards give
        // \"Studente 3\", \"Studente 2\", \"Studente 1\".
        state.newestFirst.prepend(name);
    }
    // Without a reference both the path and the values stay unset, which is the case in which
    // nothing can be revealed.
    if (withReference) {
        state.referencePath = state.folder + QStringLiteral("/docente.vvv");
        state.reference = values;
    }
    state.closed = stage != Stage::Open;
    state.revealed = stage == Stage::Revealed;
    return state;
}

QStringList listTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Gives an empty string for a widget without an accessible interface, so callers treat it like one
// without a name.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

// Makes Stage usable as a column of test data. It stands after the unnamed namespace because the
// macro must be used at file scope, once the type is known.
Q_DECLARE_METATYPE(Stage)

class TestCollectWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheCollection_data();
    void showsTheCollection();
    void statusAndButtonsFollowTheStage_data();
    void statusAndButtonsFollowTheStage();
    void revealButtonAsksForTheReveal();
    void closeButtonAsksFirst_data();
    void closeButtonAsksFirst();
    void closingTheWindowIsReported();
    void addressIsCopied_data();
    void addressIsCopied();
    void fullScreenKeys();
    void teacherPageOpensInTheBrowserNeverOnTheScreen();
    void qrCodePaintsTheAddressModules();
    void qrCodeIsMadeOnlyForANewAddress();
    void opensOverMostOfTheScreenWithTheCodeFullHeight();
    void opensOnTheProjectorWhenThereIsOne();
    void namesListKeepsItsPlace();
    void everyControlIsNamed();

private:
    // Asking for QWidget finds a control of any class by its object name, which the tests of
    // copying and of accessible names rely on. A missing control ends the program, so the result
    // is not null.
    template<typename T>
    T *control(const QString &name) const
    {
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QString text(const QString &label) const { return control<QLabel>(label)->text(); }

    // Declared before m_window, so still alive when the window is destroyed; the window puts its
    // questions to this object.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<CollectWindow> m_window;
};

// Makes the window but does not show it. Each test sets a state first and then opens the window if
// it needs it on screen, so the window is tried with its content already known.
void TestCollectWindow::init()
{
    m_dialogs = ScriptedDialogs();
    m_window = std::make_unique<CollectWindow>(m_dialogs);
}

void TestCollectWindow::cleanup()
{
    m_window.reset();
}

void TestCollectWindow::showsTheCollection_data()
{
    // firstNames is only the beginning of the list expected; the full length is checked through
    // cards and the far end through the last name.
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("firstNames");

    QTest::newRow("before any card the count is zero and the list empty") << 0 << "0 schede ricevute" << QStringList{};
    QTest::newRow("one card is counted in the singular") << 1 << "1 scheda ricevuta" << QStringList{"Studente 1"};
    QTest::newRow("a class of 25 lists the newest first")
        << 25 << "25 schede ricevute" << QStringList{"Studente 25", "Studente 24", "Studente 23"};
}

void TestCollectWindow::showsTheCollection()
{
    QFETCH(int, cards);
    QFETCH(QString, count);
    QFETCH(QStringList, firstNames);

    // State first, then open: the window comes up with its names and code in place.
    m_window->showState(stateOf(cards));
    m_window->open(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QCOMPARE(m_window->windowTitle(), QStringLiteral("Raccolta"));
    QCOMPARE(text("cardCount"), count);
    const QStringList names = listTexts(control<QListWidget>("arrivals"));
    QCOMPARE(names.size(), cards);
    // first() needs a list at least that long. The size check above guarantees it, since a failed
    // QCOMPARE leaves the function at once.
    QCOMPARE(names.first(firstNames.size()), firstNames);
    // An empty list has no last element, so the row with zero cards has to skip this.
    if (cards > 0)
        QCOMPARE(names.last(), QStringLiteral("Studente 1"));
    QCOMPARE(text("classCode"), QStringLiteral("Codice della classe: ABC123"));
    QCOMPARE(text("studentAddress"), Address);
    QCOMPARE(text("collectTitle"), QStringLiteral("Barolo 2019 – lezione 5"));
    QCOMPARE(control<QLabel>("collectTitle")->isVisible(), true);

    // The same state without a title. The label must then be hidden, and as the window is open,
    // isVisible() tells the label's own state.
    CollectionState untitled = stateOf(cards);
    untitled.context.title.clear();
    m_window->showState(untitled);
    QCOMPARE(control<QLabel>("collectTitle")->isVisible(), false);
}

// The reveal button needs a reference that has not been revealed yet. The button that ends the
// collection stays enabled at every stage listed, as a closed or revealed one can still be ended.
void TestCollectWindow::statusAndButtonsFollowTheStage_data()
{
    QTest::addColumn<bool>("withReference");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("revealEnabled");
    QTest::addColumn<bool>("closeEnabled");

    const QString open = QStringLiteral("Raccolta aperta: gli studenti possono inviare le schede.");
    const QString closed = QStringLiteral("Raccolta chiusa: non si accettano altre schede.");
    // Starts with a blank because it is appended to the sentence on the stage: one without a
    // reference reads as that sentence followed by this one.
    const QString noReference = QStringLiteral(" Senza riferimento non c'è una correzione da rivelare.");
    QTest::newRow("open with a reference: it can be revealed") << true << Stage::Open << open << true << true;
    QTest::newRow("closed with a reference: it can still be revealed, and ended")
        << true << Stage::Closed << closed << true << true;
    QTest::newRow("revealed: nothing left to reveal, the phones answered until it ends")
        << true << Stage::Revealed << QStringLiteral("Riferimento rivelato: ogni studente vede la sua correzione.")
        << false << true;
    QTest::newRow("open without a reference: nothing to reveal")
        << false << Stage::Open << open + noReference << false << true;
    QTest::newRow("closed without a reference: nothing to reveal")
        << false << Stage::Closed << closed + noReference << false << true;
}

void TestCollectWindow::statusAndButtonsFollowTheStage()
{
    QFETCH(bool, withReference);
    QFETCH(Stage, stage);
    QFETCH(QString, status);
    QFETCH(bool, revealEnabled);
    QFETCH(bool, closeEnabled);

    // The window is not opened here: a label's text and a button's enabled state can be read while
    // it is hidden, unlike isVisible().
    m_window->showState(stateOf(3, withReference, stage));
    QCOMPARE(text("collectStatus"), status);
    QCOMPARE(control<QPushButton>("revealButton")->isEnabled(), revealEnabled);
    QCOMPARE(control<QPushButton>("closeCollectionButton")->isEnabled(), closeEnabled);
}

void TestCollectWindow::revealButtonAsksForTheReveal()
{
    m_window->showState(stateOf(3));
    m_window->open(nullptr);
    // The window only asks by a signal; no reveal happens in this test, so the count of signals is
    // all there is to check.
    QSignalSpy revealed(m_window.get(), &CollectWindow::revealRequested);
    QTest::mouseClick(control<QPushButton>("revealButton"), Qt::LeftButton);
    QCOMPARE(revealed.count(), 1);
}

void TestCollectWindow::closeButtonAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("requests");

    QTest::newRow("answered no, the collection stays open") << false << 0;
    QTest::newRow("answered yes, the main window is asked to close it") << true << 1;
}

void TestCollectWindow::closeButtonAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(int, requests);

    m_window->showState(stateOf(3));
    m_window->open(nullptr);
    // Set before the click, because the question is asked and answered while the click is being
    // handled.
    m_dialogs.yesNoAnswer = answer;
    QSignalSpy closing(m_window.get(), &CollectWindow::closeCollectionRequested);
    QTest::mouseClick(control<QPushButton>("closeCollectionButton"), Qt::LeftButton);
    // The list must hold exactly this one question in both rows. Only the signal counted below
    // depends on the answer: none for no, one for yes.
    QCOMPARE(m_dialogs.questions,
             QStringList{QStringLiteral("Chiudere la raccolta? Gli studenti non potranno più "
                                        "inviare le schede né vedere la correzione.")});
    QCOMPARE(closing.count(), requests);
}

void TestCollectWindow::closingTheWindowIsReported()
{
    m_window->showState(stateOf(3));
    m_window->open(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Watches from just before close(), so the single signal counted comes from closing and not
    // from opening the window.
    QSignalSpy closed(m_window.get(), &CollectWindow::windowClosed);
    m_window->close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(m_window->isVisible(), false);
}

void TestCollectWindow::addressIsCopied_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("the button copies the address") << "copyAddressButton";
    QTest::newRow("Ctrl+C on the names list copies the address, not a name") << "arrivals";
    QTest::newRow("Ctrl+C on a button copies the address") << "revealButton";
}

// Runs the ways of copying against the same expectation: a click on the button, or Ctrl+C with the
// focus on another control of the window.
void TestCollectWindow::addressIsCopied()
{
    QFETCH(QString, how);

    m_window->showState(stateOf(25));
    // Focus needs an active window, so this test uses showActive() in place of open().
    QVERIFY(nettarin::testing::showActive(m_window.get()));
    // The clipboard outlives the window, and the row before left the address on it. Without this
    // line a row in which nothing is copied would still pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("nothing yet"));
    auto *widget = control<QWidget>(how);
    if (how == QLatin1String("copyAddressButton")) {
        QTest::mouseClick(widget, Qt::LeftButton);
    } else {
        widget->setFocus();
        // Fails here if the focus did not land, so that a key sent to the wrong control is not
        // mistaken for a fault in copying.
        QCOMPARE(nettarin::testing::focusName(), how);
        // A list view copies its current item on Ctrl+C by itself. With row 2 current that would
        // be \"Studente 23\" of the 25, so the address on the clipboard proves that the window's
        // own shortcut won.
        if (auto *list = qobject_cast<QListWidget *>(widget))
            list->setCurrentRow(2);
        nettarin::testing::pressKey(Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), Address);
}

void TestCollectWindow::fullScreenKeys()
{
    m_window->showState(stateOf(25));
    m_window->open(nullptr);
    QVERIFY(nettarin::testing::showActive(m_window.get()));
    // With the focus in the list, the keys must work although a child control is the first to get
    // them.
    control<QListWidget>("arrivals")->setFocus();

    nettarin::testing::pressKey(Qt::Key_F11);
    QCOMPARE(m_window->isFullScreen(), true);
    nettarin::testing::pressKey(Qt::Key_F11);
    QCOMPARE(m_window->isFullScreen(), false);
    // Leaving full screen must give back a normal window, not hide it; the same is checked after
    // Escape.
    QCOMPARE(m_window->isVisible(), true);

    nettarin::testing::pressKey(Qt::Key_F11);
    QCOMPARE(m_window->isFullScreen(), true);
    nettarin::testing::pressKey(Qt::Key_Escape);
    QCOMPARE(m_window->isFullScreen(), false);
    QCOMPARE(m_window->isVisible(), true);

    // Out of full screen, Escape leaves the window open.
    nettarin::testing::pressKey(Qt::Key_Escape);
    QCOMPARE(m_window->isFullScreen(), false);
    QCOMPARE(m_window->isVisible(), true);
}

// Compares the drawing with the code twice: first the matrix the view holds, then each device
// pixel of a grabbed picture. A scaled or smoothed drawing would pass the first and fail the
// second.
void TestCollectWindow::qrCodePaintsTheAddressModules()
{
    m_window->showState(stateOf(25));
    m_window->open(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *view = control<QrCodeView>("qrCode");

    // The test encodes the address with the program's own encoder, so what is tried here is the
    // view's use of the matrix and its painting, not the encoding.
    const auto encoded = nettarin::collect::encodeQr(Address.toUtf8());
    QVERIFY(encoded.has_value());
    const nettarin::collect::QrMatrix &matrix = *encoded;
    QCOMPARE(view->matrix().size, matrix.size);
    QCOMPARE(view->matrix().dark, matrix.dark);

    // In this format pixel() returns opaque values, which can be compared directly with qRgb().
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // In device pixels, like the grabbed image, and including the quiet zone, as the sizes checked
    // below show.
    const QRect area = view->codeArea();
    const int module = view->modulePixels();
    // The quiet zone lies on both sides. With a matrix of 25 and a zone of 4, say, the side would
    // be 33 modules, and at 10 pixels a module the area 330 pixels wide.
    const int side = matrix.size + 2 * nettarin::collect::QrQuietZone;
    QCOMPARE(area.width(), module * side);
    QCOMPARE(area.height(), module * side);
    QVERIFY2(module >= 4, qPrintable(QStringLiteral("modules of %1 device pixels").arg(module)));
    // The loops below read every pixel of the area, so it must lie within the image.
    QVERIFY(image.rect().contains(area));

    // Every device pixel of the drawing is its module's color, black or
    // white, and the quiet zone is white: no blurred edge, no gray.
    int wrongPixels = 0;
    // Counted apart to tell two failures from each other: a wrong centre means a wrong or shifted
    // module, while wrong pixels with right centres mean blurred or uneven edges.
    int wrongModules = 0;
    for (int my = 0; my < side; ++my) {
        for (int mx = 0; mx < side; ++mx) {
            // mx and my count from the corner of the quiet zone, x and y from the corner of the
            // matrix; in the zone x or y is negative or at least matrix.size.
            const int x = mx - nettarin::collect::QrQuietZone;
            const int y = my - nettarin::collect::QrQuietZone;
            // The bounds come first, so isDark() is asked only about modules inside the matrix;
            // whatever lies outside is expected white.
            const bool dark = x >= 0 && y >= 0 && x < matrix.size && y < matrix.size && matrix.isDark(x, y);
            const QRgb expected = dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Whole-number division: a module 5 pixels wide is read at offset 2, one of 4 also at
            // 2.
            const QPoint centre = area.topLeft() + QPoint(mx * module + module / 2, my * module + module / 2);
            if (image.pixel(centre) != expected)
                ++wrongModules;
            for (int py = 0; py < module; ++py) {
                for (int px = 0; px < module; ++px) {
                    if (image.pixel(area.left() + mx * module + px, area.top() + my * module + py) != expected)
                        ++wrongPixels;
                }
            }
        }
    }
    QCOMPARE(wrongModules, 0);
    QCOMPARE(wrongPixels, 0);

    QCOMPARE(accessibleName(control<QWidget>("qrCode")), QStringLiteral("Codice QR dell'indirizzo per gli studenti"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control<QWidget>("qrCode"));
    // The picture says nothing to a screen reader, so the address it encodes must be readable as
    // the description.
    QCOMPARE(accessible->text(QAccessible::Description), Address);
    QCOMPARE(int(accessible->role()), int(QAccessible::Graphic));
}

void TestCollectWindow::qrCodeIsMadeOnlyForANewAddress()
{
    m_window->showState(stateOf(1));
    m_window->open(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *view = control<QrCodeView>("qrCode");
    // Grabbing paints the view, so the picture for the first address has been made before the
    // count is read.
    view->grab();
    const int pictures = view->pictureCount();
    const QList<bool> modules = view->matrix().dark;
    // 39 new states with more names each time but the same address. The grab that follows paints
    // again, so a picture made late would still be counted.
    for (int cards = 2; cards <= 40; ++cards)
        m_window->showState(stateOf(cards));
    view->grab();
    QCOMPARE(view->pictureCount(), pictures);

    // Only the port differs, 8081 for 8080, which is enough to need one new picture, other modules
    // and a new text in the label.
    CollectionState moved = stateOf(40);
    moved.studentAddress = QStringLiteral("http://127.0.0.1:8081/ABC123/");
    m_window->showState(moved);
    view->grab();
    QCOMPARE(view->pictureCount(), pictures + 1);
    QCOMPARE(view->text(), moved.studentAddress);
    QVERIFY(view->matrix().dark != modules);
    QCOMPARE(text("studentAddress"), moved.studentAddress);
}

// Run on one screen and on a laptop's beside a projector (CMakeLists.txt):
// the window opens on the screen the main window is not on when there is
// one.
void TestCollectWindow::opensOnTheProjectorWhenThereIsOne()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // Stands in for the main window. It is placed wholly by the first screen's own origin, 50
    // pixels in, so that it is clear which screen it occupies.
    QWidget teacher;
    teacher.setGeometry(QRect(screens.front()->availableGeometry().topLeft() + QPoint(50, 50), QSize(400, 300)));
    teacher.show();
    QVERIFY(QTest::qWaitForWindowExposed(&teacher));
    m_window->showState(stateOf(3));
    m_window->open(&teacher);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The teacher's widget is on the first screen, so with two the window belongs on the second.
    // With one screen there is no choice, and the same checks still hold.
    const QScreen *expected = screens.size() > 1 ? screens[1] : screens.front();
    QCOMPARE(m_window->screen()->name(), expected->name());
    QCOMPARE(expected->availableGeometry().contains(m_window->frameGeometry()), true);
}

void TestCollectWindow::opensOverMostOfTheScreenWithTheCodeFullHeight()
{
    m_window->showState(stateOf(25));
    m_window->open(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QRect screen = m_window->screen()->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    // The frame and not the client area, so the title bar and borders must be on the screen as
    // well; the message gives the numbers when they are not.
    QVERIFY2(screen.contains(frame),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on a screen of %5x%6")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    // At least 70 percent of the available area, in whole numbers: 1920 x 1050 is 2016000 pixels,
    // so the frame must cover 1411200 or more. The 64 bits leave room for the factors on large
    // screens.
    QCOMPARE_GE(qint64(frame.width()) * frame.height() * 10, qint64(screen.width()) * screen.height() * 7);

    // The code is a square as tall as the room above the buttons, on the
    // left of the texts and names.
    const auto *view = control<QrCodeView>("qrCode");
    // geometry() is relative to the parent widget, so the comparisons below hold only while the
    // code, the button, the list and the address label share one parent.
    const QRect code = view->geometry();
    const QRect buttons = control<QPushButton>("revealButton")->geometry();
    const QMargins margins = m_window->layout()->contentsMargins();
    QCOMPARE(code.top(), margins.top());
    // Allows a gap of up to two layout spacings above the buttons: with a spacing of 12 and
    // buttons at 700, the code must reach down to 676 at least.
    QCOMPARE_GE(code.bottom(), buttons.top() - 2 * m_window->layout()->spacing());
    QCOMPARE(code.width(), code.height());
    QCOMPARE_LE(code.right(), control<QListWidget>("arrivals")->geometry().left());
    QCOMPARE_LE(code.right(), control<QLabel>("studentAddress")->geometry().left());
    const qreal ratio = view->devicePixelRatioF();
    // A module takes a whole number of device pixels, so the drawing can be a little smaller than
    // the widget. Two modules and one pixel of rounding are allowed: a widget of 600 at ratio 1.25
    // has 750 device pixels, and with modules of 20 the area must be at least 709 wide.
    QCOMPARE_GE(view->codeArea().width() + view->modulePixels() * 2, int(code.width() * ratio) - 1);

    // Each text is whole and large on the screen: the address in letters
    // fits beside the code, the count is the largest text.
    const auto *address = control<QLabel>("studentAddress");
    QCOMPARE_LE(address->fontMetrics().horizontalAdvance(address->text()), address->contentsRect().width());
    // pixelSize() is in logical pixels, so 24 is enough at ratio 1.25. It is -1 for a font set in
    // points, which means the check also requires a size set in pixels.
    QCOMPARE_GE(address->font().pixelSize() * ratio, 30);
    const auto *count = control<QLabel>("cardCount");
    // The size hint is the width the text needs, so a narrower label would cut the count.
    QCOMPARE_LE(count->sizeHint().width(), count->width());
    QCOMPARE_GE(count->font().pixelSize() * ratio, 50);
}

void TestCollectWindow::namesListKeepsItsPlace()
{
    m_window->showState(stateOf(100));
    m_window->open(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *list = control<QListWidget>("arrivals");

    // At the top, the newest name stays in sight.
    m_window->showState(stateOf(101));
    // The point (2, 2) is in the list's viewport, so this reads the topmost name in sight,
    // wherever the list is scrolled.
    QCOMPARE(list->itemAt(2, 2)->text(), QStringLiteral("Studente 101"));

    // Scrolled down to read, the names read stay where they are.
    list->scrollToItem(list->item(50), QAbstractItemView::PositionAtTop);
    // With 101 names, row r holds \"Studente\" 101 - r, so row 50 is number 51.
    QCOMPARE(list->itemAt(2, 2)->text(), QStringLiteral("Studente 51"));
    // Three new names push number 51 from row 50 to row 53. It must stay on top of the view, so
    // the list has to scroll along by three rows.
    m_window->showState(stateOf(104));
    QCOMPARE(list->itemAt(2, 2)->text(), QStringLiteral("Studente 51"));
    QCOMPARE(list->count(), 104);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Studente 104"));

    // A student's corrected card comes back to the top: the list is made
    // again, and the place kept all the same.
    CollectionState corrected = stateOf(104);
    // Number 7 moves from row 97 to row 0, so number 51 slips down one more, to row 54, although
    // the count stays at 104.
    corrected.newestFirst.removeAll(QStringLiteral("Studente 7"));
    corrected.newestFirst.prepend(QStringLiteral("Studente 7"));
    m_window->showState(corrected);
    QCOMPARE(listTexts(list), corrected.newestFirst);
    QCOMPARE(list->itemAt(2, 2)->text(), QStringLiteral("Studente 51"));
}

void TestCollectWindow::everyControlIsNamed()
{
    m_window->showState(stateOf(25));
    m_window->open(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QStringList unnamed;
    const QList<QWidget *> widgets = m_window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
            continue;
        // The helper returns an empty string for a missing interface, so such a widget is listed
        // as well; blanks alone are no name either.
        if (accessibleName(widget).trimmed().isEmpty())
            unnamed.append(widget->objectName());
    }
    QCOMPARE(unnamed, QStringList{});

    // The controls the user acts on, by what they do.
    const std::vector<std::pair<QString, QString>> expected{
        {"copyAddressButton", "Copia indirizzo per gli studenti"},
        {"teacherPageButton", "Pagina del docente nel browser"},
        {"revealButton", "Rivela il riferimento agli studenti"},
        {"closeCollectionButton", "Chiudi la raccolta delle schede"},
        {"studentAddress", "Indirizzo per gli studenti: " + Address},
    };
    // Read in the order of the expected list, so a single comparison covers both the controls and
    // their words.
    std::vector<std::pair<QString, QString>> read;
    for (const auto &[name, words] : expected)
        read.emplace_back(name, accessibleName(control<QWidget>(name)));
    QCOMPARE(read, expected);
}

// Stands in for the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by its name, \"open\", through Qt's meta-object system; it therefore has to stay a
    // slot of a class with Q_OBJECT and keep its name and its QUrl parameter.
    void open(const QUrl &url) { opened.append(url); }
};

void TestCollectWindow::teacherPageOpensInTheBrowserNeverOnTheScreen()
{
    UrlCatcher browser;
    // From here on an http address opened through QDesktopServices goes to the catcher, and no
    // real browser starts during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    const CollectionState state = stateOf(3);
    m_window->showState(state);
    m_window->open(nullptr);
    QTest::mouseClick(control<QPushButton>("teacherPageButton"), Qt::LeftButton);
    // Removed before the first check: a failed QCOMPARE returns at once, and the handler would
    // then stay registered for an object that is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(state.teacherAddress)});
    // The key is for the teacher alone: no text of the window on the
    // projector holds it.
    QStringList shown;
    // \"docente/\" occurs in the teacher's address but not in the students', so a label found here
    // shows the teacher's link. Collecting the object names makes a failure say which label it is.
    for (const QLabel *label : m_window->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("docente/")))
            shown.append(label->objectName());
    }
    QCOMPARE(shown, QStringList{});
}

QTEST_MAIN(TestCollectWindow)
#include "tst_collectwindow.moc"
