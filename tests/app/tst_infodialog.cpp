// The information dialog: how it closes, where it reappears, that it blocks
// the window beneath it, and how its self-sizing labels keep their anchors.

#include "app/dialogs/screenplacement.h"
#include "app/widgets/autosizelabel.h"
#include "app/widgets/glyphbutton.h"
#include "app/windows/infodialog.h"
#include "tests/app/support/textink.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using nettarin::app::AutoSizeLabel;
using nettarin::app::GlyphButton;
using nettarin::app::InfoDialog;

using nettarin::testing::boundingBoxOf;
using nettarin::testing::expectedInk;

namespace {

// The result a test gives the dialog when it has to close it itself because
// the input under test left it open.
constexpr int kLeftOpen = 42;

// Shows `dialog` modally, runs `whileOpen` inside its event loop and returns
// the modal result. A dialog still open afterwards is closed with kLeftOpen,
// so a failing case never hangs the test.
int runModal(InfoDialog &dialog, const std::function<void()> &whileOpen)
{
    QTimer::singleShot(0, &dialog, [&] {
        whileOpen();
        if (dialog.isVisible())
            dialog.done(kLeftOpen);
    });
    return dialog.showModal();
}

bool activate(QWidget *window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QString focusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// A window standing in for the main window: a text field that has the focus
// and a button, to see whether input reaches it.
struct MainWindowStandIn {
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("prova"), &window);

    MainWindowStandIn()
    {
        window.resize(400, 300);
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(10, 10, 200, 24);
        button->setGeometry(10, 50, 100, 30);
    }
};

// The size a plain Qt label takes for a single line of text in the font,
// with no margin or indent: the size a self-sizing label must end at.
QSize naturalSize(const QFont &font, const QString &text)
{
    QLabel plain(text);
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(font);
    plain.setMargin(0);
    plain.setIndent(0);
    return plain.sizeHint();
}

bool isInk(QColor c)
{
    return c.lightness() < 100;
}

} // namespace

class TestInfoDialog : public QObject
{
    Q_OBJECT

private slots:
    void closingInputs_data();
    void closingInputs();
    void okButtonKeepsTheFocus_data();
    void okButtonKeepsTheFocus();
    void firstOpeningCentredLaterWhereLeft();
    void centredPosition_data();
    void centredPosition();
    void windowBeneathBlockedWhileOpen();
    void productNameKeepsRightEdge_data();
    void productNameKeepsRightEdge();
    void contactLinesKeepLeftEdge_data();
    void contactLinesKeepLeftEdge();
    void termsWrapWithinWidth_data();
    void termsWrapWithinWidth();
    void renderedFrame_data();
    void renderedFrame();
    void okButtonPictureAndCaption();
};

// clang-format off
void TestInfoDialog::closingInputs_data()
{
    QTest::addColumn<std::function<void(InfoDialog &)>>("input");
    QTest::addColumn<int>("expectedResult");

    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return std::function<void(InfoDialog &)>([k, mods](InfoDialog &dialog) {
            QTest::keyClick(dialog.windowHandle(), k, mods);
        });
    };

    QTest::newRow("Return") << key(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << key(Qt::Key_Enter, Qt::KeypadModifier) << int(QDialog::Accepted);
    QTest::newRow("Space on the OK button") << key(Qt::Key_Space) << int(QDialog::Accepted);
    QTest::newRow("Return with no control focused")
        << std::function<void(InfoDialog &)>([](InfoDialog &dialog) {
               dialog.findChild<QWidget *>(QStringLiteral("OKButton"))->clearFocus();
               QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
           })
        << int(QDialog::Accepted);
    QTest::newRow("click on the OK button")
        << std::function<void(InfoDialog &)>([](InfoDialog &dialog) {
               const auto *ok = dialog.findChild<QWidget *>(QStringLiteral("OKButton"));
               QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                 ok->mapTo(&dialog, ok->rect().center()));
           })
        << int(QDialog::Accepted);
    QTest::newRow("title bar close") << std::function<void(InfoDialog &)>([](InfoDialog &dialog) {
        dialog.windowHandle()->close();
    }) << int(QDialog::Rejected);
    QTest::newRow("Escape") << key(Qt::Key_Escape) << kLeftOpen;
    QTest::newRow("Escape with no control focused")
        << std::function<void(InfoDialog &)>([](InfoDialog &dialog) {
               dialog.findChild<QWidget *>(QStringLiteral("OKButton"))->clearFocus();
               QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
           })
        << kLeftOpen;
}
// clang-format on

void TestInfoDialog::closingInputs()
{
    QFETCH(std::function<void(InfoDialog &)>, input);
    QFETCH(int, expectedResult);

    InfoDialog dialog;
    bool wasVisible = false;
    const int result = runModal(dialog, [&] {
        wasVisible = dialog.isVisible();
        input(dialog);
    });
    QCOMPARE(wasVisible, true);
    QCOMPARE(result, expectedResult);
    QCOMPARE(dialog.isVisible(), false);
}

// clang-format off
void TestInfoDialog::okButtonKeepsTheFocus_data()
{
    QTest::addColumn<std::function<void(InfoDialog &)>>("input");

    QTest::newRow("on opening") << std::function<void(InfoDialog &)>([](InfoDialog &) {});
    QTest::newRow("after Tab") << std::function<void(InfoDialog &)>([](InfoDialog &dialog) {
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    });
    QTest::newRow("after Shift+Tab") << std::function<void(InfoDialog &)>([](InfoDialog &dialog) {
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    });
    QTest::newRow("after a click on the panel") << std::function<void(InfoDialog &)>([](InfoDialog &dialog) {
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
    });
}
// clang-format on

void TestInfoDialog::okButtonKeepsTheFocus()
{
    QFETCH(std::function<void(InfoDialog &)>, input);

    InfoDialog dialog;
    bool active = false;
    QString focused;
    const int result = runModal(dialog, [&] {
        active = activate(&dialog);
        input(dialog);
        focused = focusName();
    });
    QCOMPARE(active, true);
    QCOMPARE(focused, QStringLiteral("OKButton"));
    QCOMPARE(result, kLeftOpen);
}

void TestInfoDialog::firstOpeningCentredLaterWhereLeft()
{
    MainWindowStandIn main;
    main.window.move(5, 5);
    main.window.show();
    InfoDialog dialog(&main.window);

    const QRect screen = dialog.screen()->geometry();
    const QPoint movedTo(37, 51);
    QPoint firstShownAt;
    QPoint secondShownAt;
    QPoint thirdShownAt;
    QString firstProductName;
    QString secondProductName;

    QSize frame;
    runModal(dialog, [&] {
        firstShownAt = dialog.pos();
        frame = dialog.frameGeometry().size();
        firstProductName = dialog.findChild<QLabel *>(QStringLiteral("ProductName"))->text();
        dialog.move(movedTo); // the user drags it by its title bar
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    runModal(dialog, [&] {
        secondShownAt = dialog.pos();
        secondProductName = dialog.findChild<QLabel *>(QStringLiteral("ProductName"))->text();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    runModal(dialog, [&] {
        thirdShownAt = dialog.pos();
        dialog.windowHandle()->close();
    });

    QCOMPARE(dialog.size(), QSize(360, 516));
    // Centred by its frame, which this platform draws too.
    const QPoint centred(screen.x() + (screen.width() - frame.width()) / 2,
                         screen.y() + (screen.height() - frame.height()) / 2);
    QCOMPARE(firstShownAt, centred);
    QCOMPARE(secondShownAt, movedTo);
    QCOMPARE(thirdShownAt, movedTo);
    QCOMPARE(secondProductName, firstProductName);
}

// clang-format off
void TestInfoDialog::centredPosition_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("larger screen") << QRect(0, 0, 1024, 768) << QSize(366, 314) << QPoint(329, 227);
    QTest::newRow("odd remainder rounds toward the top left")
        << QRect(0, 0, 801, 601) << QSize(360, 288) << QPoint(220, 156);
    QTest::newRow("screen to the right of another") << QRect(1920, 0, 1280, 1024) << QSize(360, 288)
                                                    << QPoint(2380, 368);
    QTest::newRow("screen narrower than the window")
        << QRect(0, 0, 320, 480) << QSize(360, 288) << QPoint(0, 96);
    QTest::newRow("screen lower than the window")
        << QRect(0, 0, 640, 200) << QSize(360, 288) << QPoint(140, 0);
    QTest::newRow("screen to the left of the origin")
        << QRect(-1280, 0, 1280, 1024) << QSize(360, 288) << QPoint(0, 368);
}
// clang-format on

void TestInfoDialog::centredPosition()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, expected);

    QCOMPARE(nettarin::app::centredWindowPosition(screen, outer), expected);
}

void TestInfoDialog::windowBeneathBlockedWhileOpen()
{
    MainWindowStandIn main;
    main.window.show();
    QVERIFY(activate(&main.window));
    main.field->setFocus();
    QSignalSpy buttonClicks(main.button, &QPushButton::clicked);

    InfoDialog dialog(&main.window);
    QWidget *modalWhileOpen = nullptr;
    QString textWhileOpen;
    int clicksWhileOpen = -1;
    runModal(dialog, [&] {
        modalWhileOpen = QApplication::activeModalWidget();
        QTest::keyClick(main.window.windowHandle(), Qt::Key_X);
        QTest::mouseClick(main.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, main.button->geometry().center());
        textWhileOpen = main.field->text();
        clicksWhileOpen = int(buttonClicks.count());
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });

    QCOMPARE(modalWhileOpen, &dialog);
    QCOMPARE(textWhileOpen, QString());
    QCOMPARE(clicksWhileOpen, 0);

    // Afterwards the window beneath is active again, with the focus where it
    // was, and the same input reaches it.
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    QCOMPARE(focusName(), QStringLiteral("field"));
    QTest::keyClick(main.window.windowHandle(), Qt::Key_X);
    QTest::mouseClick(main.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, main.button->geometry().center());
    QCOMPARE(main.field->text(), QStringLiteral("x"));
    QCOMPARE(int(buttonClicks.count()), 1);
}

// clang-format off
void TestInfoDialog::productNameKeepsRightEdge_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("as shipped") << QStringLiteral("Ombrelux - Nettarin");
    QTest::newRow("longer than the design width") << QStringLiteral("Ombrelux - Nettarin per sommelier");
    QTest::newRow("shorter") << QStringLiteral("Nettarin");
}
// clang-format on

void TestInfoDialog::productNameKeepsRightEdge()
{
    QFETCH(QString, text);

    InfoDialog dialog;
    auto *productName = dialog.findChild<AutoSizeLabel *>(QStringLiteral("ProductName"));
    QVERIFY(productName);
    productName->setCaption(text);

    QCOMPARE(productName->x() + productName->width(), 345);
    QCOMPARE(productName->size(), naturalSize(productName->font(), text));
    QCOMPARE(productName->y(), 8);

    // Nothing of the text is cut off: it looks exactly like the text drawn
    // right-aligned in the label's rectangle.
    const QImage picture = productName->grab().toImage();
    QCOMPARE(boundingBoxOf(picture, picture.rect(), isInk),
             expectedInk(productName->size(), productName->rect(), productName->font(), Qt::AlignRight | Qt::AlignTop,
                         text, isInk));
}

// clang-format off
void TestInfoDialog::contactLinesKeepLeftEdge_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("text");

    const QString longer = QStringLiteral("Ombrelux - Via dell'Esempio 123 - 00000 Paese Lontano (XX) - Italia");
    const QString shorter = QStringLiteral("Ombrelux");
    QTest::newRow("address, longer") << QStringLiteral("Label2") << 184 << longer;
    QTest::newRow("address, shorter") << QStringLiteral("Label2") << 184 << shorter;
    QTest::newRow("telephone, longer") << QStringLiteral("Label3") << 200 << longer;
    QTest::newRow("telephone, shorter") << QStringLiteral("Label3") << 200 << shorter;
    QTest::newRow("web and mail, longer") << QStringLiteral("Label1") << 216 << longer;
    QTest::newRow("web and mail, shorter") << QStringLiteral("Label1") << 216 << shorter;
}
// clang-format on

void TestInfoDialog::contactLinesKeepLeftEdge()
{
    QFETCH(QString, label);
    QFETCH(int, top);
    QFETCH(QString, text);

    InfoDialog dialog;
    auto *line = dialog.findChild<AutoSizeLabel *>(label);
    QVERIFY(line);
    line->setCaption(text);

    QCOMPARE(line->x(), 4);
    QCOMPARE(line->y(), top);
    QCOMPARE(line->size(), naturalSize(line->font(), text));

    // The text starts at the left edge, whatever its alignment inside: it
    // looks exactly like the text drawn from the label's left edge.
    const QImage picture = line->grab().toImage();
    QCOMPARE(boundingBoxOf(picture, picture.rect(), isInk),
             expectedInk(line->size(), line->rect(), line->font(), Qt::AlignLeft | Qt::AlignTop, text, isInk));
}

// clang-format off
void TestInfoDialog::termsWrapWithinWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    // A word wider than half the label but narrower than all of it takes a
    // line of its own.
    const QFontMetrics metrics(InfoDialog().findChild<QLabel *>(QStringLiteral("Label4"))->font());
    QString halfWidthWord = QStringLiteral("m");
    while (metrics.horizontalAdvance(halfWidthWord) <= 331 / 2)
        halfWidthWord += QLatin1Char('m');

    QTest::newRow("one short line") << QStringLiteral("Grazie.") << 1;
    QTest::newRow("two short paragraphs") << QStringLiteral("Primo paragrafo.\nSecondo paragrafo.") << 2;
    QTest::newRow("four wide words wrap to four lines")
        << QStringList(4, halfWidthWord).join(QLatin1Char(' ')) << 4;
    QTest::newRow("wide words in two paragraphs")
        << (QStringList(2, halfWidthWord).join(QLatin1Char(' ')) + QLatin1Char('\n')
            + QStringList(3, halfWidthWord).join(QLatin1Char(' ')))
        << 5;
}
// clang-format on

void TestInfoDialog::termsWrapWithinWidth()
{
    QFETCH(QString, text);
    QFETCH(int, lines);

    InfoDialog dialog;
    auto *terms = dialog.findChild<AutoSizeLabel *>(QStringLiteral("Label4"));
    QVERIFY(terms);
    terms->setCaption(text);

    const QFontMetrics metrics(terms->font());
    QCOMPARE(terms->geometry().topLeft(), QPoint(4, 88));
    QCOMPARE(terms->width(), 331);
    const int oneLine =
        metrics.boundingRect(QRect(0, 0, 331, 0), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("Mg")).height();
    QCOMPARE(terms->height(), lines * oneLine);
}

// clang-format off
void TestInfoDialog::renderedFrame_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");

    const QColor face(212, 208, 200);
    const QColor shadow(128, 128, 128);
    const QColor highlight(255, 255, 255);

    // The panel covers 4..356 x 8..244 of the dialog.
    QTest::newRow("dialog face left of the panel") << QPoint(2, 100) << face;
    QTest::newRow("panel outer top-left corner") << QPoint(4, 8) << shadow;
    QTest::newRow("panel outer top edge") << QPoint(200, 8) << shadow;
    QTest::newRow("panel outer top-right corner") << QPoint(356, 8) << highlight;
    QTest::newRow("panel outer bottom edge") << QPoint(200, 244) << highlight;
    QTest::newRow("panel outer bottom-left corner") << QPoint(4, 244) << highlight;
    QTest::newRow("panel inner top-left corner") << QPoint(5, 9) << highlight;
    QTest::newRow("panel inner right edge") << QPoint(355, 100) << shadow;
    QTest::newRow("panel inner bottom edge") << QPoint(200, 243) << shadow;
    QTest::newRow("panel face") << QPoint(6, 100) << face;
    // The etched line lies at panel (4, 176), 341 long: dialog (8, 184).
    QTest::newRow("etched line, shadow row, first pixel") << QPoint(8, 184) << shadow;
    QTest::newRow("etched line, highlight row, last pixel") << QPoint(348, 185) << highlight;
    QTest::newRow("etched line ends") << QPoint(349, 184) << face;
    QTest::newRow("below the etched line") << QPoint(300, 186) << face;
    // The icon at panel (8, 8): its outermost corner is transparent, its rim black.
    QTest::newRow("icon corner shows the panel") << QPoint(12, 16) << face;
    QTest::newRow("icon rim") << QPoint(12 + 15, 16) << QColor(0, 0, 0);
    // The keys' panel, under the OK button, as wide as the first one.
    QTest::newRow("face between the OK button and the keys' panel") << QPoint(200, 286) << face;
    QTest::newRow("keys' panel outer top edge") << QPoint(200, 288) << shadow;
    QTest::newRow("keys' panel outer bottom edge") << QPoint(200, 507) << highlight;
    QTest::newRow("face under the keys' panel") << QPoint(200, 509) << face;
}
// clang-format on

void TestInfoDialog::renderedFrame()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);

    InfoDialog dialog;
    const QImage picture = dialog.grab().toImage();
    QCOMPARE(picture.size(), QSize(360, 516));
    QCOMPARE(picture.pixelColor(pixel), expected);
}

void TestInfoDialog::okButtonPictureAndCaption()
{
    InfoDialog dialog;
    auto *ok = dialog.findChild<GlyphButton *>(QStringLiteral("OKButton"));
    QVERIFY(ok);
    QCOMPARE(ok->geometry(), QRect(142, 252, 77, 27));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->isDefault(), true);

    const QImage button = ok->grab().toImage();
    const QImage tick = ok->picture().toImage();
    QCOMPARE(tick.size(), QSize(18, 18));

    // The tick is drawn 2 pixels from the left edge, centred vertically.
    const auto greenish = [](QColor c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; };
    const QRect tickInPicture = boundingBoxOf(tick, tick.rect(), greenish);
    const QRect tickOnButton = boundingBoxOf(button, button.rect(), greenish);
    QCOMPARE(tickOnButton, tickInPicture.translated(2, (27 - 18) / 2));

    // The caption is centred in the space right of the picture (x 20..76).
    const auto dark = [](QColor c) { return c.lightness() < 60; };
    const QRect captionArea(20, 0, 77 - 20, 27);
    const QRect inner = captionArea.adjusted(3, 3, -3, -3); // clear of the bevel
    const QRect expected = expectedInk(button.size(), captionArea, ok->font(), Qt::AlignCenter, QStringLiteral("OK"),
                                       dark);
    QCOMPARE(boundingBoxOf(button, inner, dark), expected);
}

QTEST_MAIN(TestInfoDialog)
#include "tst_infodialog.moc"
