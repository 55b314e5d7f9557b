// The main window at its default size, pixel for pixel: every pixel of the
// grabbed window is compared with the picture kept under tests/app/data,
// which was grabbed from the window as it has always been laid out.
// NETTARIN_WRITE_WINDOW_PICTURES=1 writes the pictures anew instead.

#include "app/widgets/colorcombo.h"
#include "app/widgets/scorefield.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using nettarin::CardColor;
using nettarin::app::MainWindow;

namespace {

// How the window is set before it is grabbed.
enum class WindowState { AsOpened, BothSidesScored };

void prepare(MainWindow &window, WindowState state)
{
    if (state != WindowState::BothSidesScored)
        return;
    const QStringList wine{"7", "8", "2", "6", "0", "5", "1", "4", "7"};
    const QStringList food{"6", "7", "5", "4", "3", "2", "1", "0", "1", "2", "3"};
    for (int row = 1; row <= 9; ++row)
        window.wineField(row)->setText(wine[row - 1]);
    for (int row = 1; row <= 11; ++row)
        window.foodField(row)->setText(food[row - 1]);
    window.winePanel()->colorCombo()->setColor(CardColor::teal);
    window.foodPanel()->colorCombo()->setColor(CardColor::blue);
}

QString picturePath(const QString &name)
{
    return QStringLiteral(NETTARIN_WINDOW_PICTURES "/") + name + QStringLiteral(".png");
}

// The first pixel that differs, as "x,y", or "" when the images are alike.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("%1,%2").arg(x).arg(y);
        }
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(WindowState)

class TestWindowPixels : public QObject
{
    Q_OBJECT

private slots:
    void defaultSizeKeepsEveryPixel_data();
    void defaultSizeKeepsEveryPixel();
};

void TestWindowPixels::defaultSizeKeepsEveryPixel_data()
{
    QTest::addColumn<WindowState>("state");
    QTest::addColumn<QString>("picture");

    QTest::newRow("the window as it opens") << WindowState::AsOpened << "window-opened";
    QTest::newRow("the window with both sides scored and colored") << WindowState::BothSidesScored << "window-scored";
}

void TestWindowPixels::defaultSizeKeepsEveryPixel()
{
    QFETCH(WindowState, state);
    QFETCH(QString, picture);

    ScriptedDialogs dialogs;
    MainWindow window(dialogs);
    QVERIFY(nettarin::testing::showActive(&window));
    prepare(window, state);
    QCOMPARE(window.size(), QSize(870, 660));
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    if (qEnvironmentVariableIntValue("NETTARIN_WRITE_WINDOW_PICTURES") == 1) {
        QCOMPARE(shot.save(picturePath(picture)), true);
        return;
    }
    QImage expected(picturePath(picture));
    QCOMPARE(expected.isNull(), false);
    expected = expected.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(firstDifference(shot, expected), QString());
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The field's text cursor stays on rather than blinking.
    QApplication::setCursorFlashTime(0);
    TestWindowPixels test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowpixels.moc"
