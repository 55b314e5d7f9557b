// The link labels: a click is a release over the label it was pressed on;
// the web label opens its own address, and a failed open makes it grey and
// inert for good.

#include "app/widgets/linklabel.h"
#include "tests/app/support/windowtesting.h"

#include <QSignalSpy>
#include <QTest>

using nettarin::app::LinkLabel;

namespace {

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
        label->setOpener([this, openSucceeds](const QUrl &url) {
            opened << url;
            return openSucceeds;
        });
    }
};

} // namespace

class TestLinkLabel : public QObject
{
    Q_OBJECT

private slots:
    void addressFor_data();
    void addressFor();

    void clickNeedsPressAndReleaseOverTheLabel_data();
    void clickNeedsPressAndReleaseOverTheLabel();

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

    const QPoint inside = label->rect().center();
    const QPoint outside(label->width() + 30, label->height() + 30);
    QTest::mousePress(label, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(label, Qt::LeftButton, {}, releaseOutside ? outside : inside);

    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QCOMPARE(label->autoFillBackground(), false);
}

void TestLinkLabel::failedOpenLeavesTheLabelGreyAndInert()
{
    WebLabel web(false);
    web.window.show();
    QTest::mouseClick(web.label, Qt::LeftButton);
    QCOMPARE(web.opened, QList<QUrl>({QUrl("http://www.example.com")}));
    QCOMPARE(web.label->isEnabled(), false);
    QCOMPARE(web.label->jumpMode(), LinkLabel::JumpMode::None);
    QCOMPARE(web.label->cursor().shape(), Qt::ArrowCursor);

    web.label->setEnabled(true); // even enabled again, it is no link any more
    QTest::mouseClick(web.label, Qt::LeftButton);
    QCOMPARE(web.opened.size(), 1);
}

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

QTEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
