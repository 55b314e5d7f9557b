// Cards dragged from a file manager come as file:// addresses whose names
// are percent-escaped bytes: every byte reaches the card's open, UTF-8 or
// not.

#include "app/dialogs/cardfiles.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "model/localtext.h"
#include "tests/app/support/scripteddialogs.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

using nettarin::fromLocalBytes;
using nettarin::localBytes;

namespace {

QList<QByteArray> bytesOf(const QStringList &paths)
{
    QList<QByteArray> bytes;
    for (const QString &path : paths)
        bytes.append(localBytes(path));
    return bytes;
}

} // namespace

class TestDroppedCardNames : public QObject
{
    Q_OBJECT
private slots:
    void droppedCards_data();
    void droppedCards();
    void dropOpensACardWhoseNameIsNotUtf8();
};

// clang-format off
void TestDroppedCardNames::droppedCards_data()
{
    QTest::addColumn<QList<QByteArray>>("addresses");
    QTest::addColumn<QList<QByteArray>>("cards");

    QTest::newRow("a name that is not UTF-8")
        << QList<QByteArray>{"file:///vini/lat%E9.vvv"} << QList<QByteArray>{"/vini/lat\xe9.vvv"};
    QTest::newRow("a folder that is not UTF-8")
        << QList<QByteArray>{"file:///cantina%E9%FF/rosso.aaa"} << QList<QByteArray>{"/cantina\xe9\xff/rosso.aaa"};
    QTest::newRow("a UTF-8 name")
        << QList<QByteArray>{"file:///vini/ros%C3%A9.vvv"} << QList<QByteArray>{"/vini/ros\xc3\xa9.vvv"};
    QTest::newRow("a space, a percent sign and a plus")
        << QList<QByteArray>{"file:///vini/a%20b%25+c.VVV"} << QList<QByteArray>{"/vini/a b%+c.VVV"};
    QTest::newRow("a host names a network share")
        << QList<QByteArray>{"file://cantina/vini/lat%E9.vvv"} << QList<QByteArray>{"//cantina/vini/lat\xe9.vvv"};
    QTest::newRow("a wine and a dish")
        << QList<QByteArray>{"file:///a%E9.vvv", "file:///b.aaa"} << QList<QByteArray>{"/a\xe9.vvv", "/b.aaa"};
    QTest::newRow("a file that is not a card")
        << QList<QByteArray>{"file:///vini/lat%E9.vvv", "file:///vini/lat%E9.txt"} << QList<QByteArray>{};
    QTest::newRow("an address that is not a file")
        << QList<QByteArray>{"https://example.org/lat%E9.vvv"} << QList<QByteArray>{};
}
// clang-format on

void TestDroppedCardNames::droppedCards()
{
    QFETCH(QList<QByteArray>, addresses);
    QFETCH(QList<QByteArray>, cards);
    QList<QUrl> urls;
    for (const QByteArray &address : addresses)
        urls.append(QUrl::fromEncoded(address, QUrl::StrictMode));
    QMimeData data;
    data.setUrls(urls);
    QCOMPARE(bytesOf(nettarin::app::droppedCards(&data)), cards);
}

void TestDroppedCardNames::dropOpensACardWhoseNameIsNotUtf8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + "/lat\xe9.vvv";
    const QByteArray card("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nclMaroon\r\n");
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QCOMPARE_GE(fd, 0);
    QCOMPARE(::write(fd, card.constData(), size_t(card.size())), ssize_t(card.size()));
    QCOMPARE(::close(fd), 0);

    ScriptedDialogs dialogs;
    nettarin::app::MainWindow window(dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMimeData data;
    data.setUrls({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode)});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Without a drag under way the application delivers no drop: the event
    // goes straight to the window's handler.
    static_cast<QObject &>(window).event(&drop);
    QCOMPARE(::unlink(path.constData()), 0);

    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(window.winePanel()->profile().texts, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

QTEST_MAIN(TestDroppedCardNames)
#include "tst_droppedcardnames.moc"
