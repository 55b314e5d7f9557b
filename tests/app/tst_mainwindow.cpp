// The main window: start-up, layout, redraws, the clear buttons, the
// keyboard (Escape, Enter, Space, Tab, arrows) and the link labels.

#include "app/widgets/chartview.h"
#include "app/widgets/clearbutton.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/groupbox.h"
#include "app/widgets/linklabel.h"
#include "app/widgets/picturebutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/infodialog.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chart/chartcanvas.h"
#include "chart/pairingchart.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/textink.h"
#include "tests/app/support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>

using nettarin::CardColor;
using nettarin::app::ClearButton;
using nettarin::app::ColorCombo;
using nettarin::app::LinkLabel;
using nettarin::app::MainWindow;
using nettarin::app::ScoreField;
using nettarin::testing::boundingBoxOf;
using nettarin::testing::countOf;
using nettarin::testing::drawnText;
using nettarin::testing::focusName;
using nettarin::testing::pressKey;

namespace {

using FieldTexts = QList<QPair<QString, QString>>; // field name, text

// Keeps only the field texts of a profile, in row order, so that comparing two sides leaves the
// color out. Tests that care about the colors check them separately.
QStringList texts(const nettarin::Profile &profile)
{
    return profile.texts;
}

// The texts of a cleared side: nine for the wine, eleven for the food. They are compared as
// strings, so a field showing 00 would not match.
QStringList zeros(int count)
{
    return QStringList(count, QStringLiteral("0"));
}

} // namespace

// Drives a whole window through its widgets, found by object name, and judges the result by the
// panels' profiles, the focus and the redraw count. That count only grows as a test goes on, so
// tests note it just before the action and compare the difference.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test, and again for each data row, so a row
    // never sees the scores, colors or focus left by another.
    void init();
    void cleanup();

    void startsWithZeroScoresPurpleAndOlive();
    void redrawsTwiceBeforeTheFirstPaint();
    void firstActivationEntersV1();
    void windowIsResizableAndTitled();
    void cardDialogsStartInTheWorkingFolder();

    void layout_data();
    void layout();
    void captionsEndBesideTheirFields();
    void textsShowInTheirFonts_data();
    void textsShowInTheirFonts();

    void clearing_data();
    void clearing();

    void everyChangeRedraws_data();
    void everyChangeRedraws();
    void chartShowsTheFieldsAndColors();
    void chartLooksLikeTheChartDrawnDirectly_data();
    void chartLooksLikeTheChartDrawnDirectly();

    void escape_data();
    void escape();
    void escapeWithAColorListOpenOnlyClosesIt();

    void enterAndSpace_data();
    void enterAndSpace();

    void tabOrderAndWrap();
    void shiftTabFromV1WrapsBack();
    void arrowKeys_data();
    void arrowKeys();

    void informationLabelShowsTheOneDialog();
    void clicksOnPassiveControlsDoNothing();

private:
    // Finds a field by object name and type; the result is null if there is none. The object names
    // are therefore part of what these tests rely on.
    ScoreField *field(const QString &name) const { return m_form->findChild<ScoreField *>(name); }
    // Looks up a widget of whatever class by name, for tests whose rows mix fields, buttons, color
    // lists and labels.
    QWidget *control(const QString &name) const { return m_form->findChild<QWidget *>(name); }
    void setTexts(const FieldTexts &values);

    // Declared before the window that is handed it, so it is destroyed after that window. It is
    // not renewed between tests, so requests recorded in it would add up; the test that counts
    // requests uses a separate one.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainWindow> m_form;
};

void TestMainWindow::init()
{
    // The window is built but not shown. Tests that need the focus or a paint show it themselves,
    // and the others can look at the state before any showing.
    m_form = std::make_unique<MainWindow>(m_dialogs);
}

void TestMainWindow::cleanup()
{
    // Without this, init would build the next window before the assignment destroyed the old one,
    // and two main windows would exist for a moment.
    m_form.reset();
}

// Sets the texts from code, in list order. This also admits texts that typing would refuse, such
// as abc. A text that differs from the one shown causes a redraw, so callers note the redraw count
// after this call. An unknown name records a failure and ends this helper.
void TestMainWindow::setTexts(const FieldTexts &values)
{
    for (const auto &[name, text] : values) {
        ScoreField *target = field(name);
        QVERIFY2(target, qPrintable(name));
        target->setText(text);
    }
}

// Looks at the window as init leaves it, before it is shown. The information dialog already exists
// at this point but is hidden.
void TestMainWindow::startsWithZeroScoresPurpleAndOlive()
{
    QCOMPARE(texts(m_form->winePanel()->profile()), zeros(9));
    QCOMPARE(texts(m_form->foodPanel()->profile()), zeros(11));
    QCOMPARE(m_form->winePanel()->colorCombo()->color(), nettarin::CardColor::purple);
    QCOMPARE(m_form->foodPanel()->colorCombo()->color(), nettarin::CardColor::olive);
    QVERIFY(m_form->infoDialog());
    QCOMPARE(m_form->infoDialog()->isVisible(), false);
    // Building the window and drawing the frame redraws nothing.
    QCOMPARE(m_form->redrawCount(), 0);
    QCOMPARE(m_form->chartView()->hasCanvas(), true);
}

void TestMainWindow::cardDialogsStartInTheWorkingFolder()
{
    // The window started from a known folder offers that folder, with a
    // trailing slash, in the first open and save dialogs.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The current folder is reported with symbolic links resolved, while the temporary folder's
    // path may lead through one, so the expected path is resolved too.
    const QString expected = QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/");
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    // The working folder belongs to the whole process, so it is put back at once. The clicks below
    // thus happen in the old folder, which shows that the window took its starting folder while it
    // was being built.
    QVERIFY(QDir::setCurrent(here));

    // One load on the wine side and one save on the food side leave exactly one request in each
    // list. The click method works on buttons of a window that is not shown.
    window.winePanel()->loadButton()->click();
    window.foodPanel()->saveButton()->click();
    QCOMPARE(dialogs.openRequests.size(), 1);
    QCOMPARE(dialogs.openRequests.front().initialFolder, expected);
    QCOMPARE(dialogs.saveRequests.size(), 1);
    QCOMPARE(dialogs.saveRequests.front().initialFolder, expected);
}

// The count is 0 after building, so both redraws must fall between showing the window and its
// first paint. The chart's painted signal notes the count at that moment.
void TestMainWindow::redrawsTwiceBeforeTheFirstPaint()
{
    // -1 stands for no paint yet, since 0 is a count that a first paint could really find. Later
    // paints leave the noted value alone.
    int redrawsAtFirstPaint = -1;
    connect(m_form->chartView(), &nettarin::app::ChartView::painted, this, [&] {
        if (redrawsAtFirstPaint < 0)
            redrawsAtFirstPaint = m_form->redrawCount();
    });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The paint may come after the window is reported as exposed, so this runs the event loop
    // until the value is there. The line below then makes sure that painting itself added no
    // redraw.
    QTRY_COMPARE(redrawsAtFirstPaint, 2);
    QCOMPARE(m_form->redrawCount(), 2);
}

// Showing the window must put the focus into V1 with its whole text selected, so that a typed
// digit replaces the 0 instead of joining it.
void TestMainWindow::firstActivationEntersV1()
{
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    QCOMPARE(focusName(), QStringLiteral("V1"));
    QCOMPARE(m_form->wineField(1)->selectedText(), QStringLiteral("0"));
}

void TestMainWindow::windowIsResizableAndTitled()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Grafico abbinamento vino-cibo - ver. 1.03"));
    // The width takes in the chart's 660 pixels, a gap of 8, the group boxes' 197 and 5 more at
    // the right edge: 660 + 8 + 197 + 5 = 870.
    QCOMPARE(m_form->size(), QSize(870, 660));
    // The smallest chart, the panels beside it and their scroll bar.
    QCOMPARE(m_form->minimumSize(), QSize(300 + 210 + m_form->panelScrollBar()->sizeHint().width(), 300));
    // QWIDGETSIZE_MAX is the limit Qt gives a widget by default, so the window sets no upper size
    // of its own.
    QCOMPARE(m_form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), false);
    QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), true);
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), true);
}

// clang-format off
void TestMainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected"); // in the window's client coordinates

    QTest::newRow("chart image") << "Grafico" << QRect(0, 0, 660, 660);
    QTest::newRow("logo") << "Image1" << QRect(0, 632, 129, 29);
    QTest::newRow("wine group") << "GroupBox1" << QRect(668, 4, 197, 297);
    QTest::newRow("food group") << "GroupBox2" << QRect(668, 308, 197, 345);
    // The fields stand 24 pixels apart: V9 is eight rows below V1, at 20 + 8 * 24 = 212, and A11
    // ten rows below A1, at 324 + 10 * 24 = 564. The first field of either group starts 128 pixels
    // right of and 16 below the group's corner, as 668 + 128 = 796 and 4 + 16 = 20.
    QTest::newRow("first wine field") << "V1" << QRect(796, 20, 53, 22);
    QTest::newRow("last wine field") << "V9" << QRect(796, 212, 53, 22);
    QTest::newRow("first food field") << "A1" << QRect(796, 324, 53, 22);
    QTest::newRow("last food field") << "A11" << QRect(796, 564, 53, 22);
    QTest::newRow("wine colour") << "ColorComboBox1" << QRect(680, 240, 169, 22);
    QTest::newRow("wine clear button") << "BitBtn1" << QRect(680, 268, 169, 25);
    QTest::newRow("food colour") << "ColorComboBox2" << QRect(680, 592, 169, 22);
    QTest::newRow("food clear button") << "BitBtn2" << QRect(680, 620, 169, 25);
    QTest::newRow("load wine card") << "SpeedButton1" << QRect(672, 20, 23, 22);
    QTest::newRow("save wine card") << "SpeedButton2" << QRect(672, 44, 23, 22);
    QTest::newRow("load food card") << "SpeedButton3" << QRect(672, 324, 23, 22);
    QTest::newRow("save food card") << "SpeedButton4" << QRect(672, 348, 23, 22);
}
// clang-format on

void TestMainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    QWidget *widget = control(name);
    QVERIFY2(widget, qPrintable(name));
    // A widget's own position is relative to its parent, which for the fields and buttons is not
    // the window. Mapping its corner up to the window gives the coordinates of the table.
    QCOMPARE(QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size()), expected);
}

void TestMainWindow::captionsEndBesideTheirFields()
{
    // Each caption sits 4 pixels below its field's top and ends just short
    // of the field, which starts at 128 in its group.
    const QStringList names{"Label4",  "Label5",  "Label6",  "Label7",  "Label8",  "Label9",  "Label10",
                            "Label11", "Label12", "Label16", "Label17", "Label3",  "Label13", "Label14",
                            "Label15", "Label18", "Label19", "Label20", "Label21", "Label22"};
    // The two lists are paired by position, so they must stay equally long and in row order. The
    // label numbers do not follow the rows: the first food field, A1, goes with Label16, and the
    // third, A3, with Label3.
    const QStringList fields{"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9",  "A1",
                             "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto *label = m_form->findChild<QLabel *>(names[i]);
        QVERIFY2(label, qPrintable(names[i]));
        // The first nine entries take their caption from the wine table and the others from the
        // food table, counted anew from 0: entry 9, which is Label16, is compared with food
        // caption 0.
        QCOMPARE(label->text(),
                 QString::fromUtf8(i < 9 ? nettarin::WineCharacteristics[std::size_t(i)].caption
                                         : nettarin::FoodCharacteristics[std::size_t(i - 9)].caption));
        QCOMPARE(label->y(), field(fields[i])->y() + 4);
        // In Liberation Sans, which has Arial's widths, the captions end at
        // 118 to 121. Another build of Arial or of its stand-in hints some
        // letters a pixel wider or narrower, which moves the end of a caption
        // of a dozen letters by a few pixels: the bounds leave that room and
        // still tell a caption that runs into the field, or one misplaced.
        QCOMPARE_LE(label->geometry().right(), 127);
        // The right edge of a rectangle is the last column inside it, so the upper bound of 127 is
        // the column just before a field that starts at 128.
        QCOMPARE_GE(label->geometry().right(), 110);
    }
}

// clang-format off
void TestMainWindow::textsShowInTheirFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");

    QTest::newRow("wine caption") << "Label4" << 12 << true << false;
    QTest::newRow("food caption") << "Label22" << 12 << true << false;
    QTest::newRow("web link, underlined") << "LMDSimpleLabel1" << 12 << true << true;
    QTest::newRow("information link") << "LMDSimpleLabel2" << 11 << true << false;
    QTest::newRow("evaluation link") << "evaluationLink" << 11 << true << false;
}
// clang-format on

void TestMainWindow::textsShowInTheirFonts()
{
    // The label's ink covers exactly what its text covers when drawn in Arial
    // at the size, weight and underline the window is designed with: a label
    // in another size or weight, or without its underline, inks another box
    // or another number of pixels.
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    // The captions and the link labels are all found as QLabel, so one body serves every row.
    // Text, alignment and size come from the label itself; only the font comes from the row.
    auto *label = m_form->findChild<QLabel *>(name);
    QVERIFY2(label, qPrintable(name));
    QFont designed(QStringLiteral("Arial"));
    // A size in pixels does not depend on the screen's resolution, as one in points would.
    designed.setPixelSize(pixelSize);
    designed.setBold(bold);
    designed.setUnderline(underline);

    // Both colors are taken from the label's own palette and used for the expected picture as
    // well. The test thus judges the shape of the text and not the choice of its color.
    const QColor face = label->palette().color(QPalette::Window);
    const QColor pen = label->palette().color(QPalette::WindowText);
    // A pixel counts as ink as soon as it differs from the background at all, which takes in the
    // antialiased edges of the letters.
    const auto isInk = [face](QColor c) { return c != face; };
    const QImage picture = label->grab().toImage();
    const QImage expected = drawnText(label->size(), label->rect(), designed, int(label->alignment()), label->text(),
                                      pen, face);
    // A label that drew nothing must fail here, before its picture is compared with the expected
    // one.
    QCOMPARE_GT(countOf(picture, isInk), 0);
    QCOMPARE(boundingBoxOf(picture, picture.rect(), isInk), boundingBoxOf(expected, expected.rect(), isInk));
    // An underline inside the box of the letters still adds its ink.
    QCOMPARE(countOf(picture, isInk), countOf(expected, isInk));
}

// clang-format off
void TestMainWindow::clearing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<FieldTexts>("before");
    QTest::addColumn<int>("redraws");
    QTest::addColumn<QStringList>("wineAfter");
    QTest::addColumn<QStringList>("foodAfter");

    // The lists count from 0 and the fields from 1, so A2 is entry 1 and V6 below is entry 5.
    QStringList foodWithA2 = zeros(11);
    foodWithA2[1] = QStringLiteral("4");
    QStringList wineWithV6 = zeros(9);
    wineWithV6[5] = QStringLiteral("7");

    QTest::newRow("wine, every field showing 0: no redraw") << "BitBtn1" << FieldTexts{} << 0 << zeros(9)
                                                            << zeros(11);
    QTest::newRow("wine, only V4 at 6: one redraw") << "BitBtn1" << FieldTexts{{"V4", "6"}} << 1 << zeros(9)
                                                    << zeros(11);
    // 5, abc and 0.5 all differ from 0 as texts, so each of the three costs one redraw, whether or
    // not it is a number.
    QTest::newRow("wine, three fields of all kinds: three redraws")
        << "BitBtn1" << FieldTexts{{"V1", "5"}, {"V5", "abc"}, {"V9", "0.5"}} << 3 << zeros(9) << zeros(11);
    // What counts is the text: 00 has the value of 0 but is still replaced, which costs a redraw.
    QTest::newRow("wine, a field showing 00 is changed") << "BitBtn1" << FieldTexts{{"V2", "00"}} << 1 << zeros(9)
                                                         << zeros(11);
    // Only V3 changes in this clear, so one redraw is expected although two fields were set; A2
    // keeps its 4.
    QTest::newRow("wine clear leaves the food alone")
        << "BitBtn1" << FieldTexts{{"V3", "2"}, {"A2", "4"}} << 1 << zeros(9) << foodWithA2;
    QTest::newRow("food, only A11 set: one redraw") << "BitBtn2" << FieldTexts{{"A11", "7"}} << 1 << zeros(9)
                                                    << zeros(11);
    QTest::newRow("food, every field set: eleven redraws")
        << "BitBtn2"
        << FieldTexts{{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"A4", "4"},  {"A5", "5"},  {"A6", "6"},
                      {"A7", "7"}, {"A8", "8"}, {"A9", "9"}, {"A10", "10"}, {"A11", "-1"}}
        << 11 << zeros(9) << zeros(11);
    QTest::newRow("food clear leaves the wine alone")
        << "BitBtn2" << FieldTexts{{"V6", "7"}, {"A5", "1"}} << 1 << wineWithV6 << zeros(11);
}
// clang-format on

void TestMainWindow::clearing()
{
    QFETCH(QString, button);
    QFETCH(FieldTexts, before);
    QFETCH(int, redraws);
    QFETCH(QStringList, wineAfter);
    QFETCH(QStringList, foodAfter);

    m_form->show();
    // Red differs from the purple the window starts with, so a clear that put the starting color
    // back would be noticed.
    m_form->winePanel()->colorCombo()->setColor(nettarin::CardColor::red);
    setTexts(before);
    // Noted after the color and the texts are set, because those changes redraw the chart as well.
    const int redrawsBefore = m_form->redrawCount();

    QTest::mouseClick(control(button), Qt::LeftButton);

    QCOMPARE(m_form->redrawCount() - redrawsBefore, redraws);
    QCOMPARE(texts(m_form->winePanel()->profile()), wineAfter);
    QCOMPARE(texts(m_form->foodPanel()->profile()), foodAfter);
    // A clear never touches the colors.
    QCOMPARE(m_form->winePanel()->colorCombo()->color(), nettarin::CardColor::red);
    QCOMPARE(m_form->foodPanel()->colorCombo()->color(), nettarin::CardColor::olive);
    QCOMPARE(m_form->isVisible(), true);
}

// clang-format off
void TestMainWindow::everyChangeRedraws_data()
{
    // The text in this column selects the action in the test's chain of comparisons, so a new row
    // needs a branch there; one without it ends in the failure for an unknown change.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("redraws");

    QTest::newRow("typing into a wine field") << "type 7 into V3" << 1;
    QTest::newRow("typing into a food field") << "type 7 into A10" << 1;
    QTest::newRow("a refused character") << "type x into A10" << 0;
    QTest::newRow("stepping a field") << "Up in V1" << 1;
    // V1 starts at 0, and stepping down from there leaves the text as it is, so nothing is drawn.
    QTest::newRow("stepping at the bound") << "Down in V1" << 0;
    QTest::newRow("setting the same text") << "set V5 to 0" << 0;
    QTest::newRow("picking another wine colour") << "pick Teal for wine" << 1;
    // Olive is the food color a new window starts with, so this pick changes nothing.
    QTest::newRow("picking the food colour already selected") << "pick Olive for food" << 0;
}
// clang-format on

void TestMainWindow::everyChangeRedraws()
{
    QFETCH(QString, change);
    QFETCH(int, redraws);

    QVERIFY(nettarin::testing::showActive(m_form.get()));
    // Showing the window has already redrawn the chart, so the count is not 0 here and only the
    // difference says something.
    const int before = m_form->redrawCount();
    // Picks a color as a user does: it opens the list, finds the entry by its name and clicks the
    // middle of it. The click goes to the viewport, the part of an item view that receives the
    // mouse and in whose coordinates visualRect answers.
    auto pick = [](ColorCombo *combo, const QString &name) {
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        const QRect entry = view->visualRect(view->model()->index(combo->findText(name), 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    };
    if (change == u"type 7 into V3") {
        QTest::keyClick(field(QStringLiteral("V3")), Qt::Key_7);
    } else if (change == u"type 7 into A10") {
        QTest::keyClick(field(QStringLiteral("A10")), Qt::Key_7);
    } else if (change == u"type x into A10") {
        QTest::keyClick(field(QStringLiteral("A10")), Qt::Key_X);
    } else if (change == u"Up in V1") {
        QTest::keyClick(field(QStringLiteral("V1")), Qt::Key_Up);
    } else if (change == u"Down in V1") {
        QTest::keyClick(field(QStringLiteral("V1")), Qt::Key_Down);
    } else if (change == u"set V5 to 0") {
        // Sets the text from code, since typing a 0 could change it. The field already shows 0, so
        // this must not count as a change.
        field(QStringLiteral("V5"))->setText(QStringLiteral("0"));
    } else if (change == u"pick Teal for wine") {
        pick(m_form->winePanel()->colorCombo(), QStringLiteral("Teal"));
    } else if (change == u"pick Olive for food") {
        pick(m_form->foodPanel()->colorCombo(), QStringLiteral("Olive"));
    } else {
        QFAIL("unknown change");
    }
    QCOMPARE(m_form->redrawCount() - before, redraws);
}

void TestMainWindow::chartShowsTheFieldsAndColors()
{
    m_form->show();
    // Wine 6 7 5 3 4 8 2 6 9 and food 3 6 2 0 5 1 0 4 10 7 0.
    setTexts({{"V1", "6"}, {"V2", "7"}, {"V3", "5"}, {"V4", "3"},  {"V5", "4"},  {"V6", "8"}, {"V7", "2"},
              {"V8", "6"}, {"V9", "9"}, {"A1", "3"}, {"A2", "6"},  {"A3", "2"},  {"A4", "0"}, {"A5", "5"},
              {"A6", "1"}, {"A7", "0"}, {"A8", "4"}, {"A9", "10"}, {"A10", "7"}, {"A11", "0"}});
    // These points belong to the scores set just above and are in the chart's logical coordinates.
    // A change to a score or to the chart's geometry moves them.
    const QList<QPoint> wineVertices{{351, 62}, {518, 419}, {443, 427}, {243, 410}, {115, 435}, {308, 152}};
    const QList<QPoint> foodVertices{{358, 506}, {306, 475}, {244, 246}, {541, 119}, {527, 259}};
    // Fetches the canvas image anew for each point, so the same helper sees the chart after each
    // later change.
    auto colorAt = [this](QPoint p) {
        return nettarin::testing::logicalPixel(m_form->chartView()->canvas().image(), p);
    };
    // No color has been chosen yet, so the wine appears in its starting purple and the food in its
    // starting olive.
    for (const QPoint &p : wineVertices)
        QCOMPARE(colorAt(p), QColor(128, 0, 128));
    for (const QPoint &p : foodVertices)
        QCOMPARE(colorAt(p), QColor(128, 128, 0));

    m_form->foodPanel()->colorCombo()->setColor(nettarin::CardColor::blue);
    for (const QPoint &p : foodVertices)
        QCOMPARE(colorAt(p), QColor(0, 0, 255));

    // Clearing the wine must remove its vertices and leave those of the food where they were, in
    // the blue chosen above.
    m_form->clearSide(nettarin::ProfileKind::Wine);
    for (const QPoint &p : wineVertices)
        QCOMPARE_NE(colorAt(p), QColor(128, 0, 128));
    for (const QPoint &p : foodVertices)
        QCOMPARE(colorAt(p), QColor(0, 0, 255));
}

// clang-format off
void TestMainWindow::chartLooksLikeTheChartDrawnDirectly_data()
{
    QTest::addColumn<QStringList>("wine");
    QTest::addColumn<QStringList>("food");
    QTest::addColumn<CardColor>("wineColor");
    QTest::addColumn<CardColor>("foodColor");

    // Turns a row of scores into field texts. The wine needs nine and the food eleven, because the
    // test takes one for each field.
    const auto list = [](const char *spaced) { return QString::fromLatin1(spaced).split(QLatin1Char(' ')); };
    QTest::newRow("the worked example") << list("6 7 5 3 4 8 2 6 9") << list("3 6 2 0 5 1 0 4 10 7 0")
                                        << nettarin::CardColor::maroon << nettarin::CardColor::navy;
    QTest::newRow("every vertex at 1") << list("1 1 1 1 1 1 1 1 1") << list("1 1 1 1 1 1 1 1 1 1 1")
                                       << nettarin::CardColor::purple << nettarin::CardColor::olive;
    QTest::newRow("every vertex at 10") << list("10 10 10 10 10 10 10 10 10")
                                        << list("10 10 10 10 10 10 10 10 10 10 10") << nettarin::CardColor::red
                                        << nettarin::CardColor::blue;
    // Just one field on each side is not 0: V1 for the wine and, at the other end of its list, A11
    // for the food.
    QTest::newRow("a lone first vertex each")
        << list("5 0 0 0 0 0 0 0 0") << list("0 0 0 0 0 0 0 0 0 0 7") << nettarin::CardColor::green << nettarin::CardColor::fuchsia;
    QTest::newRow("a wine without its first vertex draws nothing")
        << list("0 4 4 4 4 4 4 4 0") << list("2 2 9 9 9 9 2 9 2 9 2") << nettarin::CardColor::teal << nettarin::CardColor::black;
}
// clang-format on

// The window keeps its frame and stamps its rings, line caps and numerals
// from kept images; the screen must still show the very pixels of the chart
// drawn straight onto an image, as a PNG is.
void TestMainWindow::chartLooksLikeTheChartDrawnDirectly()
{
    QFETCH(QStringList, wine);
    QFETCH(QStringList, food);
    QFETCH(CardColor, wineColor);
    QFETCH(CardColor, foodColor);

    m_form->show();
    // Each of these settings goes through the window's normal path of change and redraw, so the
    // image compared at the end is the result of a series of redraws, not of a single one.
    m_form->winePanel()->colorCombo()->setColor(wineColor);
    m_form->foodPanel()->colorCombo()->setColor(foodColor);
    // Rows count from 1 in the window and from 0 in the lists.
    for (int row = 1; row <= 9; ++row)
        m_form->wineField(row)->setText(wine[row - 1]);
    for (int row = 1; row <= 11; ++row)
        m_form->foodField(row)->setText(food[row - 1]);
    const QImage shown = m_form->chartView()->canvas().image();
    // The pixels are compared one to one with an image drawn without scaling, so a scaled canvas
    // must stop the test here.
    QCOMPARE(shown.devicePixelRatio(), 1.0);

    QImage direct(nettarin::chart::ChartSize, nettarin::chart::ChartSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background has to be laid before the chart is
    // drawn.
    direct.fill(Qt::white);
    {
        // The canvas lives in a block of its own, so it is gone before the image it draws on is
        // read.
        nettarin::chart::ChartCanvas canvas(&direct);
        canvas.setFontColor(nettarin::CardColor::black);
        // Takes the same texts and colors as the window, and the window's decimal separator, so
        // that both drawings read the scores alike.
        nettarin::chart::drawPairingChart(canvas, nettarin::Profile{nettarin::ProfileKind::Wine, wine, wineColor},
                                          nettarin::Profile{nettarin::ProfileKind::Food, food, foodColor},
                                          m_form->decimalSeparator());
    }
    QCOMPARE(shown.size(), direct.size());
    // Where a stamped line cap meets its line the antialiased edge pixels
    // are laid on twice, which darkens them by up to 39 levels; a ring or a
    // line out of place changes pixels by far more (up to 255).
    constexpr int EdgeTolerance = 48;
    int differing = 0;
    QString firstDifferences;
    for (int y = 0; y < direct.height(); ++y) {
        for (int x = 0; x < direct.width(); ++x) {
            // With the top byte set, both values print as ff followed by the color. The difference
            // below uses only the red, green and blue parts.
            const QRgb want = direct.pixel(x, y) | 0xFF000000u;
            const QRgb got = shown.pixel(x, y) | 0xFF000000u;
            // The largest difference of the three channels decides. Purple (128, 0, 128) against
            // white gives 127, 255 and 127, so 255; a sum or mean would blur the meaning of the
            // tolerance.
            const int difference = std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                                             std::abs(qBlue(got) - qBlue(want))});
            // The counter goes up only when the first condition holds, and it goes up for each
            // such pixel, while just the first five are described. A difference of 48 still passes
            // and 49 counts.
            if (difference > EdgeTolerance && differing++ < 5)
                firstDifferences += QStringLiteral(" (%1,%2) #%3 for #%4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(got, 8, 16, QLatin1Char('0'))
                                        .arg(want, 8, 16, QLatin1Char('0'));
        }
    }
    // Printed before the comparison, because a failing QCOMPARE leaves the function at once.
    if (differing > 0)
        qWarning().noquote() << "the first differing pixels, shown for drawn:" << firstDifferences;
    QCOMPARE(differing, 0);
}

// clang-format off
void TestMainWindow::escape_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("wineCleared");

    // Escape clears the wine side wherever the focus is, even in a food field or on the food's
    // clear button.
    QTest::newRow("in a wine field") << "V1" << Qt::KeyboardModifiers() << true;
    QTest::newRow("in a food field") << "A5" << Qt::KeyboardModifiers() << true;
    QTest::newRow("on the wine clear button") << "BitBtn1" << Qt::KeyboardModifiers() << true;
    QTest::newRow("on the food clear button") << "BitBtn2" << Qt::KeyboardModifiers() << true;
    QTest::newRow("on the wine colour, list closed") << "ColorComboBox1" << Qt::KeyboardModifiers() << true;
    QTest::newRow("on the food colour, list closed") << "ColorComboBox2" << Qt::KeyboardModifiers() << true;
    // The keypad modifier does not hold Escape back, unlike Shift and Ctrl in the rows below.
    QTest::newRow("keypad Escape") << "A1" << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("with Shift: nothing") << "V3" << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("with Ctrl: nothing") << "A2" << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("with Shift on a clear button: nothing") << "BitBtn2" << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                                           << false;
}
// clang-format on

void TestMainWindow::escape()
{
    QFETCH(QString, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, wineCleared);

    QVERIFY(nettarin::testing::showActive(m_form.get()));
    // Two fields on each side: the wine pair must go and the food pair must stay. V2 and V7 are
    // also the reason for the two redraws expected below.
    const FieldTexts scores{{"V2", "5"}, {"V7", "3"}, {"A1", "4"}, {"A9", "2"}};
    setTexts(scores);
    const QStringList wineBefore = texts(m_form->winePanel()->profile());
    const QStringList foodBefore = texts(m_form->foodPanel()->profile());
    control(focus)->setFocus(Qt::OtherFocusReason);
    // Makes sure the focus really arrived, so that a failure after the key cannot come from a key
    // pressed in the wrong place.
    QCOMPARE(focusName(), focus);
    const int redrawsBefore = m_form->redrawCount();

    pressKey(Qt::Key_Escape, modifiers);

    QCOMPARE(texts(m_form->winePanel()->profile()), wineCleared ? zeros(9) : wineBefore);
    QCOMPARE(texts(m_form->foodPanel()->profile()), foodBefore);
    QCOMPARE(m_form->redrawCount() - redrawsBefore, wineCleared ? 2 : 0);
    QCOMPARE(focusName(), focus);
    QCOMPARE(m_form->isVisible(), true);
}

// The first Escape belongs to the open list: it closes the list and leaves scores, color and
// redraw count alone. Only the second one, with the list closed, reaches the window and clears the
// wine.
void TestMainWindow::escapeWithAColorListOpenOnlyClosesIt()
{
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    setTexts({{"V4", "6"}});
    ColorCombo *combo = m_form->foodPanel()->colorCombo();
    combo->setFocus(Qt::OtherFocusReason);
    combo->showPopup();
    // The list opens in a window of its own, so it is that window, not the main one, that has to
    // be on screen before the key is pressed.
    QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
    const int redrawsBefore = m_form->redrawCount();

    pressKey(Qt::Key_Escape);
    QTRY_COMPARE(combo->view()->isVisible(), false);
    QCOMPARE(field(QStringLiteral("V4"))->text(), QStringLiteral("6"));
    QCOMPARE(m_form->redrawCount(), redrawsBefore);
    QCOMPARE(combo->color(), nettarin::CardColor::olive);

    pressKey(Qt::Key_Escape);
    QCOMPARE(field(QStringLiteral("V4"))->text(), QStringLiteral("0"));
    // V4 is the only wine field that was not 0, so the clear costs a single redraw.
    QCOMPARE(m_form->redrawCount(), redrawsBefore + 1);
}

// clang-format off
void TestMainWindow::enterAndSpace_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("wineCleared");
    QTest::addColumn<bool>("foodCleared");

    const Qt::KeyboardModifiers none;
    QTest::newRow("Return on the wine clear button") << "BitBtn1" << Qt::Key_Return << none << true << false;
    QTest::newRow("keypad Enter on the food clear button")
        << "BitBtn2" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << false << true;
    QTest::newRow("Space on the food clear button") << "BitBtn2" << Qt::Key_Space << none << false << true;
    QTest::newRow("Space on the wine clear button") << "BitBtn1" << Qt::Key_Space << none << true << false;
    // Shift stops Return on a clear button, just as it stops Escape.
    QTest::newRow("Shift+Return on a clear button") << "BitBtn1" << Qt::Key_Return
                                                    << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << false;
    // With the focus in a field or a color list, Return clears neither side: no clear button acts
    // as the window's default button.
    QTest::newRow("Return in a wine field") << "V2" << Qt::Key_Return << none << false << false;
    QTest::newRow("Return in a food field") << "A1" << Qt::Key_Return << none << false << false;
    QTest::newRow("Return on a colour combo") << "ColorComboBox1" << Qt::Key_Return << none << false << false;
}
// clang-format on

void TestMainWindow::enterAndSpace()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, wineCleared);
    QFETCH(bool, foodCleared);

    QVERIFY(nettarin::testing::showActive(m_form.get()));
    // Both sides get a score, so a key that cleared the wrong side, or both, would show.
    setTexts({{"V2", "5"}, {"A1", "4"}});
    const QStringList wineBefore = texts(m_form->winePanel()->profile());
    const QStringList foodBefore = texts(m_form->foodPanel()->profile());
    control(focus)->setFocus(Qt::OtherFocusReason);

    pressKey(key, modifiers);

    QCOMPARE(texts(m_form->winePanel()->profile()), wineCleared ? zeros(9) : wineBefore);
    QCOMPARE(texts(m_form->foodPanel()->profile()), foodCleared ? zeros(11) : foodBefore);
    QCOMPARE(focusName(), focus);
    QCOMPARE(m_form->isVisible(), true);
}

void TestMainWindow::tabOrderAndWrap()
{
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    QCOMPARE(focusName(), QStringLiteral("V1"));
    QStringList visited;
    // The ring has 24 stops: 9 wine fields, 11 food fields, 2 clear buttons and 2 color lists.
    // From V1 the 23rd Tab reaches ColorComboBox2 and the 24th is back at V1; the 25th shows that
    // the round goes on. The clear button comes before the color list, although it stands below it
    // in the window.
    for (int i = 0; i < 25; ++i) {
        pressKey(Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(
        visited,
        QStringList({"V2", "V3", "V4", "V5", "V6", "V7", "V8",  "V9",  "BitBtn1", "ColorComboBox1", "A1", "A2", "A3",
                     "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "BitBtn2", "ColorComboBox2", "V1", "V2"}));
}

void TestMainWindow::shiftTabFromV1WrapsBack()
{
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    QCOMPARE(focusName(), QStringLiteral("V1"));
    // Qt reports Shift+Tab as the key Backtab with the Shift modifier, not as Tab. The second step
    // shows that walking back goes on in reverse order after the wrap.
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("ColorComboBox2"));
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("BitBtn2"));
}

// clang-format off
void TestMainWindow::arrowKeys_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("to");

    // On a clear button the arrows walk the Tab order: Down and Right go to the next stop, Up and
    // Left to the one before.
    QTest::newRow("Down from the wine clear button") << "BitBtn1" << Qt::Key_Down << "ColorComboBox1";
    QTest::newRow("Right from the wine clear button") << "BitBtn1" << Qt::Key_Right << "ColorComboBox1";
    QTest::newRow("Up from the wine clear button") << "BitBtn1" << Qt::Key_Up << "V9";
    QTest::newRow("Left from the wine clear button") << "BitBtn1" << Qt::Key_Left << "V9";
    QTest::newRow("Down from the food clear button") << "BitBtn2" << Qt::Key_Down << "ColorComboBox2";
    QTest::newRow("Up from the food clear button") << "BitBtn2" << Qt::Key_Up << "A11";
    // Fields and color lists use the arrows themselves, for instance to step a score, so the focus
    // must not move.
    QTest::newRow("a field keeps the arrows") << "V5" << Qt::Key_Down << "V5";
    QTest::newRow("a combo keeps the arrows") << "ColorComboBox1" << Qt::Key_Right << "ColorComboBox1";
}
// clang-format on

void TestMainWindow::arrowKeys()
{
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, to);

    QVERIFY(nettarin::testing::showActive(m_form.get()));
    control(from)->setFocus(Qt::OtherFocusReason);
    pressKey(key);
    QCOMPARE(focusName(), to);
}

void TestMainWindow::informationLabelShowsTheOneDialog()
{
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    m_form->wineField(3)->setFocus(Qt::OtherFocusReason);
    QList<QWidget *> shown;
    // Waits until a modal dialog is up, notes which one it is and closes it. The pointers noted
    // are compared at the end of the test.
    auto closeWhenShown = [&shown] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        shown << QApplication::activeModalWidget();
        QApplication::activeModalWidget()->close();
    };
    // Two rounds, to see that the second click brings up the same dialog object again and not a
    // new one.
    for (int i = 0; i < 2; ++i) {
        // Set before the click, because the click does not return while the modal dialog is open.
        // The timer fires in the event loop that runs meanwhile, and its closing of the dialog
        // lets the test go on.
        QTimer::singleShot(0, this, closeWhenShown);
        QTest::mouseClick(control(QStringLiteral("LMDSimpleLabel2")), Qt::LeftButton);
        QCOMPARE(m_form->infoDialog()->isVisible(), false);
    }
    QCOMPARE(shown, QList<QWidget *>({m_form->infoDialog(), m_form->infoDialog()}));
    // The window's focus stays where it was.
    QVERIFY(m_form->focusWidget());
    // Asks the window for its own focus widget, which it remembers even if it is not yet active
    // again after the dialog has closed.
    QCOMPARE(m_form->focusWidget()->objectName(), QStringLiteral("V3"));
}

void TestMainWindow::clicksOnPassiveControlsDoNothing()
{
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    setTexts({{"V1", "5"}});
    // Noted after V1 is set, whose change redraws the chart. The 5 in V1 would also betray a click
    // that cleared the wine.
    const int redrawsBefore = m_form->redrawCount();
    // The chart, the logo, a caption label and a group box's free space; then
    // the keyboard cannot reach the picture buttons or the link labels.
    QTest::mouseClick(m_form->chartView(), Qt::LeftButton, {}, QPoint(330, 330));
    QTest::mouseClick(control(QStringLiteral("Image1")), Qt::LeftButton);
    QTest::mouseClick(control(QStringLiteral("Label7")), Qt::LeftButton);
    QTest::mouseClick(control(QStringLiteral("GroupBox2")), Qt::LeftButton, {}, QPoint(100, 330));
    QCOMPARE(m_form->redrawCount(), redrawsBefore);
    QCOMPARE(field(QStringLiteral("V1"))->text(), QStringLiteral("5"));
    // The casts give the list one element type, which the loop needs to deduce it. NoFocus rules
    // out both Tab and a click as ways to the focus.
    for (QWidget *w : {static_cast<QWidget *>(m_form->winePanel()->loadButton()),
                       static_cast<QWidget *>(m_form->foodPanel()->saveButton()),
                       static_cast<QWidget *>(control(QStringLiteral("LMDSimpleLabel1"))),
                       static_cast<QWidget *>(control(QStringLiteral("LMDSimpleLabel2"))),
                       static_cast<QWidget *>(m_form->chartView())})
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

// The widgets need the application object that this macro creates. The moc output follows because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
