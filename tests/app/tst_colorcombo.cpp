// The colour combo: its sixteen entries, the colour in force, when it
// notifies, the keyboard, and what the closed box shows.

#include "app/widgets/colorcombo.h"
#include "app/widgets/colorentrydelegate.h"
#include "tests/app/support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>

using nettarin::TColor;
using nettarin::app::ColorCombo;
using nettarin::app::ColorEntryDelegate;

namespace {

constexpr TColor OutsideTheList = 0x00123456; // RGB (0x56, 0x34, 0x12)

// Picks entry `index` from the open list with the mouse, as a user does.
void pickWithMouse(ColorCombo *combo, int index)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect entry = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    QTRY_COMPARE(view->isVisible(), false);
}

// The swatch's inside and frame in the closed box, as painted.
struct ClosedBox {
    QColor swatch;
    QColor frame;
};

ClosedBox paintClosedBox(ColorCombo *combo)
{
    const QImage shot = combo->grab().toImage();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    const QRect box = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int middle = box.center().y();
    return {nettarin::testing::logicalPixel(shot, QPoint(box.left() + 12, middle)),
            nettarin::testing::logicalPixel(shot, QPoint(box.left() + 2, middle))};
}

} // namespace

class TestColorCombo : public QObject
{
    Q_OBJECT

private slots:
    void offersTheSixteenColoursInOrder();
    void notifiesOnceWhenFirstShown();

    void picking_data();
    void picking();

    void keyboard_data();
    void keyboard();

    void setColor_data();
    void setColor();

    void closedBoxShowsTheColour_data();
    void closedBoxShowsTheColour();

    void entryHeightFollowsTheFont_data();
    void entryHeightFollowsTheFont();
};

void TestColorCombo::offersTheSixteenColoursInOrder()
{
    ColorCombo combo(nettarin::clPurple);
    QStringList names;
    QList<TColor> colours;
    for (int i = 0; i < combo.count(); ++i) {
        names << combo.itemText(i);
        colours << combo.colorAt(i);
    }
    QCOMPARE(names,
             QStringList({"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red",
                          "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"}));
    QCOMPARE(colours,
             QList<TColor>({0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0,
                            0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF}));
    QCOMPARE(combo.isEditable(), false);
}

void TestColorCombo::notifiesOnceWhenFirstShown()
{
    QWidget window;
    auto *combo = new ColorCombo(nettarin::clOlive, &window);
    QSignalSpy changed(combo, &ColorCombo::changed);
    QCOMPARE(combo->color(), nettarin::clOlive);
    QCOMPARE(changed.count(), 0);

    window.show();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("Olive"));

    window.hide();
    window.show();
    QCOMPARE(changed.count(), 1);
}

// clang-format off
void TestColorCombo::picking_data()
{
    QTest::addColumn<TColor>("start");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("changes");
    QTest::addColumn<TColor>("expected");

    QTest::newRow("the colour already selected") << nettarin::clPurple << 5 << 0 << nettarin::clPurple;
    QTest::newRow("another colour") << nettarin::clPurple << 9 << 1 << nettarin::clRed;
    QTest::newRow("the first entry") << nettarin::clPurple << 0 << 1 << nettarin::clBlack;
    QTest::newRow("an entry while a colour outside the list is in force") << OutsideTheList << 5 << 1
                                                                           << nettarin::clPurple;
}
// clang-format on

void TestColorCombo::picking()
{
    QFETCH(TColor, start);
    QFETCH(int, picked);
    QFETCH(int, changes);
    QFETCH(TColor, expected);

    QWidget window;
    auto *combo = new ColorCombo(nettarin::clPurple, &window);
    combo->setGeometry(10, 10, 169, 22);
    QVERIFY(nettarin::testing::showActive(&window));
    combo->setColor(start);
    QSignalSpy changed(combo, &ColorCombo::changed);

    pickWithMouse(combo, picked);

    QCOMPARE(changed.count(), changes);
    QCOMPARE(combo->color(), expected);
    QCOMPARE(combo->currentIndex(), picked);
}

// clang-format off
void TestColorCombo::keyboard_data()
{
    QTest::addColumn<TColor>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<TColor>("expected");
    QTest::addColumn<int>("changes");

    QTest::newRow("Down moves to the next colour") << nettarin::clPurple << Qt::Key_Down << nettarin::clTeal << 1;
    QTest::newRow("Up moves to the previous colour") << nettarin::clPurple << Qt::Key_Up << nettarin::clNavy << 1;
    QTest::newRow("Right acts as Down") << nettarin::clPurple << Qt::Key_Right << nettarin::clTeal << 1;
    QTest::newRow("Left acts as Up") << nettarin::clPurple << Qt::Key_Left << nettarin::clNavy << 1;
    QTest::newRow("Up on the first entry stays") << nettarin::clBlack << Qt::Key_Up << nettarin::clBlack << 0;
    QTest::newRow("Down on the last entry stays") << nettarin::clWhite << Qt::Key_Down << nettarin::clWhite << 0;
    QTest::newRow("Down from a colour outside the list") << OutsideTheList << Qt::Key_Down << nettarin::clBlack
                                                          << 1;
}
// clang-format on

void TestColorCombo::keyboard()
{
    QFETCH(TColor, start);
    QFETCH(Qt::Key, key);
    QFETCH(TColor, expected);
    QFETCH(int, changes);

    QWidget window;
    auto *combo = new ColorCombo(nettarin::clPurple, &window);
    QVERIFY(nettarin::testing::showActive(&window));
    combo->setColor(start);
    combo->setFocus();
    QSignalSpy changed(combo, &ColorCombo::changed);

    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(combo, &press);

    QCOMPARE(combo->color(), expected);
    QCOMPARE(changed.count(), changes);
    // The combo keeps every arrow key, also where its list ends.
    QCOMPARE(press.isAccepted(), true);
}

// clang-format off
void TestColorCombo::setColor_data()
{
    QTest::addColumn<TColor>("before");
    QTest::addColumn<TColor>("next");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the colour in force and selected") << nettarin::clPurple << nettarin::clPurple << 0 << "Purple";
    QTest::newRow("another colour of the list") << nettarin::clPurple << nettarin::clLime << 1 << "Lime";
    QTest::newRow("a colour outside the list empties the box") << nettarin::clPurple << OutsideTheList << 1 << "";
    QTest::newRow("the same outside colour again still notifies") << OutsideTheList << OutsideTheList << 1 << "";
    QTest::newRow("back from outside the list") << OutsideTheList << nettarin::clPurple << 1 << "Purple";
}
// clang-format on

void TestColorCombo::setColor()
{
    QFETCH(TColor, before);
    QFETCH(TColor, next);
    QFETCH(int, changes);
    QFETCH(QString, shown);

    QWidget window;
    auto *combo = new ColorCombo(nettarin::clPurple, &window);
    window.show();
    combo->setColor(before);
    QSignalSpy changed(combo, &ColorCombo::changed);

    combo->setColor(next);

    QCOMPARE(combo->color(), next);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(combo->currentText(), shown);
}

// clang-format off
void TestColorCombo::closedBoxShowsTheColour_data()
{
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<QColor>("swatch");
    QTest::addColumn<QColor>("frame");

    QTest::newRow("purple") << nettarin::clPurple << QColor(128, 0, 128) << QColor(Qt::black);
    QTest::newRow("yellow") << nettarin::clYellow << QColor(255, 255, 0) << QColor(Qt::black);
    QTest::newRow("outside the list: an empty box") << OutsideTheList << QColor(Qt::white) << QColor(Qt::white);
}
// clang-format on

void TestColorCombo::closedBoxShowsTheColour()
{
    QFETCH(TColor, colour);
    QFETCH(QColor, swatch);
    QFETCH(QColor, frame);

    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    window.setPalette(palette);
    auto *combo = new ColorCombo(nettarin::clPurple, &window);
    combo->setGeometry(10, 10, 169, 22);
    window.show();
    combo->setColor(colour);

    const ClosedBox painted = paintClosedBox(combo);
    QCOMPARE(painted.swatch, swatch);
    QCOMPARE(painted.frame, frame);
}

// clang-format off
void TestColorCombo::entryHeightFollowsTheFont_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("height");

    // Arial's line is its ascent (0.905 em) plus its descent (0.212 em), each
    // rounded to whole pixels; Liberation Sans, which stands in for Arial
    // where it is missing, has the same metrics. An entry is one pixel taller
    // than the line, and never under 9 pixels.
    QTest::newRow("the window's bold 12-pixel font: 11 + 3 + 1") << 12 << 15;
    QTest::newRow("a 20-pixel font: 18 + 4 + 1") << 20 << 23;
    QTest::newRow("a tiny font still gets 9 pixels") << 3 << 9;
}
// clang-format on

void TestColorCombo::entryHeightFollowsTheFont()
{
    QFETCH(int, pixelSize);
    QFETCH(int, height);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    ColorCombo combo(nettarin::clPurple);
    combo.setFont(font);
    QStyleOptionViewItem option;
    option.font = font;
    option.rect = QRect(0, 0, 169, 40);
    QCOMPARE(combo.itemDelegate()->sizeHint(option, combo.model()->index(0, 0)).height(), height);
}

QTEST_MAIN(TestColorCombo)
#include "tst_colorcombo.moc"
