// The link labels: a click is a release over the label it was pressed on;
// the web label opens its own address, and a failed open makes it grey and
// inert for good.

#include "app/widgets/linklabel.h"
#include "tests/app/support/windowtesting.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using nettarin::app::LinkLabel;

namespace {

// A web label in a window of its own, with the browser replaced by a recorder: opened collects the
// addresses the label asks for, and openSucceeds decides what the label hears back. The window is
// the label's parent and deletes it, so label needs no delete. The window stands first because
// members are built in order and the label takes its address.
struct WebLabel {
    QWidget window;
    LinkLabel *label;
    QList<QUrl> opened;

    explicit WebLabel(bool openSucceeds)
        : label(new LinkLabel(QStringLiteral("www.example.com"), LinkLabel::JumpMode::Internet, &window))
    {
        window.resize(300, 100);
        label->move(20, 20);
        label->adjustSize();
        // The opener captures this, so it writes into the opened list of this very object. The
        // outcome is captured by value, because the constructor's parameter is gone by the time of
        // a click.
        label->setOpener([this, openSucceeds](const QUrl &url) {
            opened << url;
            return openSucceeds;
        });
    }
};

} // namespace

// Qt Test runs each private slot as a test, once for each row when a slot of the same name ending
// in _data supplies rows. The tests build their own windows and share no state, so their order
// does not matter.
class TestLinkLabel : public QObject
{
    Q_OBJECT

private slots:
    void addressFor_data();
    void addressFor();

    void clickNeedsPressAndReleaseOverTheLabel_data();
    void clickNeedsPressAndReleaseOverTheLabel();
    void clickAndTabLeaveTheFocusAlone();
    void showsTheWindowBehindItsText();

    void failedOpenLeavesTheLabelGreyAndInert();
    void successfulOpenKeepsTheLink();
};

// clang-format off
void TestLinkLabel::addressFor_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QUrl>("expected");

    QTest::newRow("a host name becomes a web address") << "www.example.com" << QUrl("http://www.example.com");
    QTest::newRow("an address with its scheme is kept") << "https://www.example.com/a"
                                                        << QUrl("https://www.example.com/a");
    QTest::newRow("an at sign makes a mail address") << "info@example.com" << QUrl("mailto:info@example.com");
}
// clang-format on

void TestLinkLabel::addressFor()
{
    QFETCH(QString, caption);
    QFETCH(QUrl, expected);
    QCOMPARE(LinkLabel::addressFor(caption), expected);
}

// clang-format off
void TestLinkLabel::clickNeedsPressAndReleaseOverTheLabel_data()
{
    QTest::addColumn<bool>("releaseOutside");
    QTest::addColumn<int>("clicks");

    QTest::newRow("released over the label") << false << 1;
    QTest::newRow("released outside the label") << true << 0;
}
// clang-format on

void TestLinkLabel::clickNeedsPressAndReleaseOverTheLabel()
{
    QFETCH(bool, releaseOutside);
    QFETCH(int, clicks);

    QWidget window;
    window.resize(300, 100);
    auto *label = new LinkLabel(QStringLiteral("informazioni"), LinkLabel::JumpMode::Custom, &window);
    label->move(20, 20);
    label->adjustSize();
    window.show();
    QSignalSpy clicked(label, &LinkLabel::clicked);

    // Both points are in the label's own coordinates, and both events are sent to the label
    // itself, so only the position tells the two rows apart. The outside point lies 30 pixels
    // beyond the label's width and height.
    const QPoint inside = label->rect().center();
    const QPoint outside(label->width() + 30, label->height() + 30);
    QTest::mousePress(label, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(label, Qt::LeftButton, {}, releaseOutside ? outside : inside);

    QCOMPARE(clicked.count(), clicks);
}

// The label is created between the two line edits, and Qt builds the Tab chain in order of
// creation. A label that took the focus would therefore be the first stop after the first field.
void TestLinkLabel::clickAndTabLeaveTheFocusAlone()
{
    QWidget window;
    window.resize(300, 100);
    auto *first = new QLineEdit(&window);
    first->setObjectName(QStringLiteral("first"));
    first->setGeometry(10, 10, 100, 20);
    auto *label = new LinkLabel(QStringLiteral("informazioni"), LinkLabel::JumpMode::Custom, &window);
    label->move(10, 40);
    label->adjustSize();
    auto *second = new QLineEdit(&window);
    second->setObjectName(QStringLiteral("second"));
    second->setGeometry(10, 70, 100, 20);
    // A widget holds the application's focus only while its window is active, so the window must
    // be active before the focus is set and read.
    QVERIFY(nettarin::testing::showActive(&window));
    first->setFocus();
    QCOMPARE(nettarin::testing::focusName(), QStringLiteral("first"));

    QSignalSpy clicked(label, &LinkLabel::clicked);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(nettarin::testing::focusName(), QStringLiteral("first"));
    // Tab passes over the label, which lies between the two fields.
    nettarin::testing::pressKey(Qt::Key_Tab);
    QCOMPARE(nettarin::testing::focusName(), QStringLiteral("second"));
}

void TestLinkLabel::showsTheWindowBehindItsText()
{
    // The label paints only its text: around the letters the window's own
    // background shows, not the label's.
    QWidget window;
    window.resize(300, 100);
    QPalette yellow = window.palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    window.setPalette(yellow);
    window.setAutoFillBackground(true);
    auto *label = new LinkLabel(QStringLiteral("informazioni"), LinkLabel::JumpMode::Custom, &window);
    QPalette blue = label->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    label->setPalette(blue);
    label->move(20, 20);
    label->adjustSize();

    // Grabbing renders the window with its children, so it need not be shown. The label's position
    // in the window then serves directly as a position in the picture, at one image pixel for each
    // logical pixel.
    const QImage picture = window.grab().toImage();
    const QRect area(label->pos(), label->size());
    int yellowPixels = 0;
    int bluePixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Only the exact colors count. Antialiased pixels at the edge of a letter are blends
            // and fall into neither sum.
            yellowPixels += c == QColor(255, 255, 0) ? 1 : 0;
            bluePixels += c == QColor(0, 0, 255) ? 1 : 0;
        }
    }
    QCOMPARE(bluePixels, 0);
    // The letters and their edges may take less than half of the area: a label of 80 by 15 pixels
    // needs more than 600 yellow ones.
    QCOMPARE_GT(yellowPixels, area.width() * area.height() / 2);
}

void TestLinkLabel::failedOpenLeavesTheLabelGreyAndInert()
{
    WebLabel web(false);
    web.window.show();
    // Checked before the click, so that the arrow cursor below is known to be a change made by the
    // failed open.
    QCOMPARE(web.label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(web.label, Qt::LeftButton);
    QCOMPARE(web.opened, QList<QUrl>({QUrl("http://www.example.com")}));
    QCOMPARE(web.label->isEnabled(), false);
    QCOMPARE(web.label->jumpMode(), LinkLabel::JumpMode::None);
    QCOMPARE(web.label->cursor().shape(), Qt::ArrowCursor);

    // Qt drops mouse events for a disabled widget. Enabling the label lets the second click reach
    // it, so the count staying at 1 shows that the lost jump mode stops the open, not just the
    // disabled state.
    web.label->setEnabled(true); // even enabled again, it is no link any more
    QTest::mouseClick(web.label, Qt::LeftButton);
    QCOMPARE(web.opened.size(), 1);
}

// The counterpart of the failed open: two clicks must record two addresses, which shows that a
// first success does not use up the link.
void TestLinkLabel::successfulOpenKeepsTheLink()
{
    WebLabel web(true);
    web.window.show();
    QTest::mouseClick(web.label, Qt::LeftButton);
    QTest::mouseClick(web.label, Qt::LeftButton);
    QCOMPARE(web.opened.size(), 2);
    QCOMPARE(web.label->isEnabled(), true);
    QCOMPARE(web.label->jumpMode(), LinkLabel::JumpMode::Internet);
}

// Supplies a main function with the application object that widgets need. The moc file is included
// below it because the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
