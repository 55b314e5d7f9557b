// The color combo: its sixteen entries, the color in force, when it
// notifies, the keyboard, and what the closed box shows.

#include "app/widgets/colorcombo.h"
#include "app/widgets/colorentrydelegate.h"
#include "tests/app/support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTest>

using nettarin::CardColor;
using nettarin::app::ColorCombo;
using nettarin::app::ColorEntryDelegate;

namespace {

constexpr CardColor OutsideTheList(0x00123456); // RGB (0x56, 0x34, 0x12)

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
    void offersTheSixteenColorsInOrder();
    void notifiesOnceWhenFirstShown();

    void picking_data();
    void picking();

    void keyboard_data();
    void keyboard();

    void setColor_data();
    void setColor();

    void closedBoxShowsTheColor_data();
    void closedBoxShowsTheColor();

    void entryHeightFollowsTheFont_data();
    void entryHeightFollowsTheFont();
};

void TestColorCombo::offersTheSixteenColorsInOrder()
{
    ColorCombo combo(nettarin::CardColor::purple);
    QStringList names;
    QList<qint32> colors;
    for (int i = 0; i < combo.count(); ++i) {
        names << combo.itemText(i);
        colors << combo.colorAt(i).value();
    }
    QCOMPARE(names,
             QStringList({"Black", "Maroon", "Green", "Olive", "Navy", "Purple", "Teal", "Gray", "Silver", "Red",
                          "Lime", "Yellow", "Blue", "Fuchsia", "Aqua", "White"}));
    QCOMPARE(colors,
             QList<qint32>({0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0,
                            0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF}));
    QCOMPARE(combo.isEditable(), false);
}

void TestColorCombo::notifiesOnceWhenFirstShown()
{
    QWidget window;
    auto *combo = new ColorCombo(nettarin::CardColor::olive, &window);
    QSignalSpy changed(combo, &ColorCombo::changed);
    QCOMPARE(combo->color(), nettarin::CardColor::olive);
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
    QTest::addColumn<CardColor>("start");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("changes");
    QTest::addColumn<CardColor>("expected");

    QTest::newRow("the colour already selected") << nettarin::CardColor::purple << 5 << 0 << nettarin::CardColor::purple;
    QTest::newRow("another colour") << nettarin::CardColor::purple << 9 << 1 << nettarin::CardColor::red;
    QTest::newRow("the first entry") << nettarin::CardColor::purple << 0 << 1 << nettarin::CardColor::black;
    QTest::newRow("an entry while a colour outside the list is in force") << OutsideTheList << 5 << 1
                                                                           << nettarin::CardColor::purple;
}
// clang-format on

void TestColorCombo::picking()
{
    QFETCH(CardColor, start);
    QFETCH(int, picked);
    QFETCH(int, changes);
    QFETCH(CardColor, expected);

    QWidget window;
    auto *combo = new ColorCombo(nettarin::CardColor::purple, &window);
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
    QTest::addColumn<CardColor>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<CardColor>("expected");
    QTest::addColumn<int>("changes");

    QTest::newRow("Down moves to the next colour") << nettarin::CardColor::purple << Qt::Key_Down << nettarin::CardColor::teal << 1;
    QTest::newRow("Up moves to the previous colour") << nettarin::CardColor::purple << Qt::Key_Up << nettarin::CardColor::navy << 1;
    QTest::newRow("Right acts as Down") << nettarin::CardColor::purple << Qt::Key_Right << nettarin::CardColor::teal << 1;
    QTest::newRow("Left acts as Up") << nettarin::CardColor::purple << Qt::Key_Left << nettarin::CardColor::navy << 1;
    QTest::newRow("Up on the first entry stays") << nettarin::CardColor::black << Qt::Key_Up << nettarin::CardColor::black << 0;
    QTest::newRow("Down on the last entry stays") << nettarin::CardColor::white << Qt::Key_Down << nettarin::CardColor::white << 0;
    QTest::newRow("Down from a colour outside the list") << OutsideTheList << Qt::Key_Down << nettarin::CardColor::black
                                                          << 1;
}
// clang-format on

void TestColorCombo::keyboard()
{
    QFETCH(CardColor, start);
    QFETCH(Qt::Key, key);
    QFETCH(CardColor, expected);
    QFETCH(int, changes);

    QWidget window;
    auto *combo = new ColorCombo(nettarin::CardColor::purple, &window);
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
    QTest::addColumn<CardColor>("before");
    QTest::addColumn<CardColor>("next");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("the colour in force and selected") << nettarin::CardColor::purple << nettarin::CardColor::purple << 0 << "Purple";
    QTest::newRow("another colour of the list") << nettarin::CardColor::purple << nettarin::CardColor::lime << 1 << "Lime";
    QTest::newRow("a colour outside the list empties the box") << nettarin::CardColor::purple << OutsideTheList << 1 << "";
    QTest::newRow("the same outside colour again still notifies") << OutsideTheList << OutsideTheList << 1 << "";
    QTest::newRow("back from outside the list") << OutsideTheList << nettarin::CardColor::purple << 1 << "Purple";
}
// clang-format on

void TestColorCombo::setColor()
{
    QFETCH(CardColor, before);
    QFETCH(CardColor, next);
    QFETCH(int, changes);
    QFETCH(QString, shown);

    QWidget window;
    auto *combo = new ColorCombo(nettarin::CardColor::purple, &window);
    window.show();
    combo->setColor(before);
    QSignalSpy changed(combo, &ColorCombo::changed);

    combo->setColor(next);

    QCOMPARE(combo->color(), next);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(combo->currentText(), shown);
}

// clang-format off
void TestColorCombo::closedBoxShowsTheColor_data()
{
    QTest::addColumn<CardColor>("color");
    QTest::addColumn<QColor>("swatch");
    QTest::addColumn<QColor>("frame");

    QTest::newRow("purple") << nettarin::CardColor::purple << QColor(128, 0, 128) << QColor(Qt::black);
    QTest::newRow("yellow") << nettarin::CardColor::yellow << QColor(255, 255, 0) << QColor(Qt::black);
    QTest::newRow("outside the list: an empty box") << OutsideTheList << QColor(Qt::white) << QColor(Qt::white);
}
// clang-format on

void TestColorCombo::closedBoxShowsTheColor()
{
    QFETCH(CardColor, color);
    QFETCH(QColor, swatch);
    QFETCH(QColor, frame);

    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    window.setPalette(palette);
    auto *combo = new ColorCombo(nettarin::CardColor::purple, &window);
    combo->setGeometry(10, 10, 169, 22);
    window.show();
    combo->setColor(color);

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
    ColorCombo combo(nettarin::CardColor::purple);
    combo.setFont(font);
    QStyleOptionViewItem option;
    option.font = font;
    option.rect = QRect(0, 0, 169, 40);
    QCOMPARE(combo.itemDelegate()->sizeHint(option, combo.model()->index(0, 0)).height(), height);
}

QTEST_MAIN(TestColorCombo)
#include "tst_colorcombo.moc"
