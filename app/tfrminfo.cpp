#include "tfrminfo.h"

#include "autosizelabel.h"
#include "bevelpanel.h"
#include "colorresolve.h"
#include "etchedline.h"
#include "glyphbutton.h"
#include "okbuttonpicture.h"
#include "programicon.h"
#include "framecentring.h"
#include "tcolor.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScreen>

namespace nettarin::app {

namespace {

// The classic desktop colours, fixed so that the dialog looks the same under
// every theme, as the main window does.
constexpr TColor clBtnShadow = systemColor(16);
constexpr TColor clBtnHighlight = systemColor(20);
constexpr TColor cl3DDkShadow = systemColor(21);
const QColor kButtonFace = chart::resolveColor(clBtnFace);
const QColor kButtonHighlight = chart::resolveColor(clBtnHighlight);
const QColor kButtonShadow = chart::resolveColor(clBtnShadow);
const QColor kDarkShadow = chart::resolveColor(cl3DDkShadow);
const QColor kWindowText = chart::resolveColor(clWindowText);
const QColor kNavy = chart::resolveColor(clNavy);

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 288;

const QString kSansSerif = QStringLiteral("MS Sans Serif");

// "MS Sans Serif" is a Windows bitmap face; where it is missing, Liberation
// Sans (installed with the program's dependencies) stands in for it.
void substituteDialogFace()
{
    if (!QFont::substitutes(kSansSerif).contains(QStringLiteral("Liberation Sans")))
        QFont::insertSubstitution(kSansSerif, QStringLiteral("Liberation Sans"));
}

QFont dialogFont(int pixelHeight, bool bold)
{
    QFont font(kSansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QPalette classicPalette()
{
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, kButtonFace);
        palette.setColor(group, QPalette::Button, kButtonFace);
        palette.setColor(group, QPalette::Midlight, kButtonFace);
        palette.setColor(group, QPalette::Light, kButtonHighlight);
        palette.setColor(group, QPalette::Mid, kButtonShadow);
        palette.setColor(group, QPalette::Dark, kButtonShadow);
        palette.setColor(group, QPalette::Shadow, kDarkShadow);
        palette.setColor(group, QPalette::WindowText, kWindowText);
        palette.setColor(group, QPalette::ButtonText, kWindowText);
        palette.setColor(group, QPalette::Text, kWindowText);
    }
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kButtonShadow);
    return palette;
}

const QString kProductName = QStringLiteral("Ombrelux - Nettarin");
const QString kCredits = QStringLiteral("Visualizzatore abbinamento vino-cibo\n"
                                        "basato sul metodo AIS\n"
                                        "realizzato per il sommelier Nome Cognome");
const QString kTerms = QStringLiteral(
    "Il programma \"NETTARIN\" è stato realizzato da Ombrelux in collaborazione con il "
    "sommelier Nome Cognome ed è distribuito senza scopo di lucro.\n"
    "Come ringraziamento per l'uso gratuito di \"NETTARIN\", Vi chiediamo di fare una "
    "donazione, dell'importo che riterrete più opportuno, a un'istituzione o a "
    "un'attività benefica di Vostra scelta.");
const QString kAddress = QStringLiteral("Ombrelux - Via dell'Esempio 1 - 00000 Paese (XX)");
const QString kPhone = QStringLiteral("Tel. 000 0000000 - Fax 000 0000001");
const QString kWebAndMail = QStringLiteral("www.example.com - info@example.com");

} // namespace

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    substituteDialogFace();
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Informazioni"));
    setPalette(classicPalette());
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);
    // The design font; every control that shows text has a font of its own.
    QFont systemFont(QStringLiteral("System"));
    systemFont.setPixelSize(13);
    setFont(systemFont);

    // Created in stacking order: later controls lie in front of earlier ones.
    Panel1 = new BevelPanel(kButtonHighlight, kButtonShadow, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 8, 353, 237);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(programIconPixmap());
    ProgramIcon->setGeometry(QRect(QPoint(8, 8), ProgramIcon->pixmap().deviceIndependentSize().toSize()));

    ProductName = new AutoSizeLabel(AutoSizeLabel::Sizing::KeepRightEdge, Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setFont(dialogFont(19, true));
    setTextColor(ProductName, kWindowText);
    ProductName->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ProductName->place(QRect(129, 8, 216, 24), kProductName);

    Copyright = new QLabel(Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setTextFormat(Qt::PlainText);
    Copyright->setFont(dialogFont(11, true));
    setTextColor(Copyright, kNavy);
    Copyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Copyright->setGeometry(4, 44, 345, 45);
    Copyright->setText(kCredits);

    Label4 = new AutoSizeLabel(AutoSizeLabel::Sizing::WrapKeepWidth, Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(dialogFont(11, false));
    setTextColor(Label4, kWindowText);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->place(QRect(4, 88, 331, 78), kTerms);

    Bevel1 = new EtchedLine(kButtonHighlight, kButtonShadow, Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(4, 176, 341, 9);

    Label2 = new AutoSizeLabel(AutoSizeLabel::Sizing::KeepLeftEdge, Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(dialogFont(11, true));
    setTextColor(Label2, kWindowText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->place(QRect(4, 184, 262, 13), kAddress);

    Label3 = new AutoSizeLabel(AutoSizeLabel::Sizing::KeepLeftEdge, Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(dialogFont(11, true));
    setTextColor(Label3, kWindowText);
    // Label3 and Label1 centre their text in a width that follows the text,
    // so it starts at the left edge; aligning left says the same without a
    // sub-pixel shift when the text width is rounded up to whole pixels.
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->place(QRect(4, 200, 192, 13), kPhone);

    Label1 = new AutoSizeLabel(AutoSizeLabel::Sizing::KeepLeftEdge, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(dialogFont(11, true));
    setTextColor(Label1, kWindowText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->place(QRect(4, 216, 265, 13), kWebAndMail);

    OKButton = new GlyphButton(QStringLiteral("OK"), okButtonPicture(), 2, this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setFont(dialogFont(11, true));
    OKButton->setGeometry(142, 252, 77, 27);
    OKButton->setDefault(true);
    OKButton->setFocusPolicy(Qt::StrongFocus);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Only the OK button takes the focus.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(OKButton);
}

int TfrmInfo::showModal()
{
    if (!m_shownBefore) {
        placeOnFirstOpening();
        m_shownBefore = true;
    }
    OKButton->setFocus(Qt::OtherFocusReason);

    // The window that was active (or else the window that owns the dialog)
    // gets the activation back when the dialog closes, with its focus where it
    // was. A window manager usually sees to that, but not every desktop has one.
    QPointer<QWidget> returnTo = QApplication::activeWindow();
    if (!returnTo && parentWidget())
        returnTo = parentWidget()->window();
    const int result = exec();
    if (returnTo && returnTo != this && returnTo->isVisible() && !returnTo->isActiveWindow())
        returnTo->activateWindow();
    return result;
}

void TfrmInfo::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape leaves the dialog open. (The stock dialog would
    // close it.)
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInfo::placeOnFirstOpening()
{
    const QScreen *target = screen() ? screen() : QApplication::primaryScreen();
    if (!target)
        return;
    centreByFrame(this, target->geometry());
}

} // namespace nettarin::app
