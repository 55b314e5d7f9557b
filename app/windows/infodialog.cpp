#include "app/windows/infodialog.h"

#include "app/dialogs/framecentring.h"
#include "app/look/classicpalette.h"
#include "app/look/okbuttonpicture.h"
#include "app/look/programicon.h"
#include "app/widgets/autosizelabel.h"
#include "app/widgets/bevelpanel.h"
#include "app/widgets/etchedline.h"
#include "app/widgets/glyphbutton.h"
#include "app/windows/windowkeys.h"
#include "chart/colorresolve.h"
#include "model/cardcolor.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QScreen>

namespace nettarin::app {

namespace {

constexpr int ClientWidth = 360;
// The classic dialog's height; the list of the main window's keys goes
// below it, in a panel as wide as the first one.
constexpr int ClassicHeight = 288;
constexpr int KeysMargin = 6;

constexpr auto DialogFace = "MS Sans Serif";

// "MS Sans Serif" is a Windows bitmap face; where it is missing, Liberation
// Sans (installed with the program's dependencies) stands in for it.
void substituteDialogFace()
{
    const QString face = QString::fromLatin1(DialogFace);
    if (!QFont::substitutes(face).contains(QStringLiteral("Liberation Sans")))
        QFont::insertSubstitution(face, QStringLiteral("Liberation Sans"));
}

QFont dialogFont(int pixelHeight, bool bold)
{
    QFont font(QString::fromLatin1(DialogFace));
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

// One of the dialog's self-sizing texts, in the dialog's text color, its
// text against the edge that stays put.
AutoSizeLabel *createLabel(QWidget *panel, AutoSizeLabel::Sizing sizing, const char *objectName, const QFont &font,
                           const QColor &color, const QRect &designRect, const char *utf8Text)
{
    auto *label = new AutoSizeLabel(sizing, panel);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(font);
    setTextColor(label, color);
    const Qt::Alignment edge = sizing == AutoSizeLabel::Sizing::KeepRightEdge ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(edge | Qt::AlignTop);
    label->place(designRect, QString::fromUtf8(utf8Text));
    return label;
}

// The texts, in UTF-8.
constexpr auto ProductName = "Ombrelux - Nettarin";
constexpr auto Credits = "Visualizzatore abbinamento vino-cibo\n"
                         "basato sul metodo AIS\n"
                         "realizzato per il sommelier Nome Cognome";
constexpr auto Terms = "Il programma \"NETTARIN\" è stato realizzato da Ombrelux in collaborazione con il "
                       "sommelier Nome Cognome ed è distribuito senza scopo di lucro.\n"
                       "Come ringraziamento per l'uso gratuito di \"NETTARIN\", Vi chiediamo di fare una "
                       "donazione, dell'importo che riterrete più opportuno, a un'istituzione o a "
                       "un'attività benefica di Vostra scelta.";
constexpr auto Address = "Ombrelux - Via dell'Esempio 1 - 00000 Paese (XX)";
constexpr auto Phone = "Tel. 000 0000000 - Fax 000 0000001";
constexpr auto WebAndMail = "www.example.com - info@example.com";

} // namespace

InfoDialog::InfoDialog(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    substituteDialogFace();
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Informazioni"));
    // The classic colors, but the OK button, the default button, is
    // outlined in the desktop's own selection color.
    QPalette colors = classicPalette();
    const QPalette desktop = QGuiApplication::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colors.setColor(group, QPalette::Highlight, desktop.color(group, QPalette::Highlight));
    setPalette(colors);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Mid);
    const QColor windowText = palette().color(QPalette::WindowText);
    setAutoFillBackground(true);
    setFixedSize(ClientWidth, ClassicHeight);
    setSizeGripEnabled(false);
    // The design font; every control that shows text has a font of its own.
    QFont systemFont(QStringLiteral("System"));
    systemFont.setPixelSize(13);
    setFont(systemFont);

    // Created in stacking order: later controls lie in front of earlier ones.
    m_panel = new BevelPanel(highlight, shadow, this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(4, 8, 353, 237);

    m_programIcon = new QLabel(m_panel);
    m_programIcon->setObjectName(QStringLiteral("ProgramIcon"));
    m_programIcon->setPixmap(programIconPixmap());
    m_programIcon->setGeometry(QRect(QPoint(8, 8), m_programIcon->pixmap().deviceIndependentSize().toSize()));

    m_productName = createLabel(m_panel, AutoSizeLabel::Sizing::KeepRightEdge, "ProductName", dialogFont(19, true),
                                windowText, QRect(129, 8, 216, 24), ProductName);

    m_credits = new QLabel(m_panel);
    m_credits->setObjectName(QStringLiteral("Copyright"));
    m_credits->setTextFormat(Qt::PlainText);
    m_credits->setFont(dialogFont(11, true));
    setTextColor(m_credits, chart::resolveColor(CardColor::navy));
    m_credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_credits->setGeometry(4, 44, 345, 45);
    m_credits->setText(QString::fromUtf8(Credits));

    m_terms = createLabel(m_panel, AutoSizeLabel::Sizing::WrapKeepWidth, "Label4", dialogFont(11, false), windowText,
                          QRect(4, 88, 331, 78), Terms);

    m_separator = new EtchedLine(highlight, shadow, m_panel);
    m_separator->setObjectName(QStringLiteral("Bevel1"));
    m_separator->setGeometry(4, 176, 341, 9);

    m_address = createLabel(m_panel, AutoSizeLabel::Sizing::KeepLeftEdge, "Label2", dialogFont(11, true), windowText,
                            QRect(4, 184, 262, 13), Address);
    // The phone and web lines centre their text in a width that follows the text,
    // so it starts at the left edge; aligning left says the same without a
    // sub-pixel shift when the text width is rounded up to whole pixels.
    m_phone = createLabel(m_panel, AutoSizeLabel::Sizing::KeepLeftEdge, "Label3", dialogFont(11, true), windowText,
                          QRect(4, 200, 192, 13), Phone);
    m_webAndMail = createLabel(m_panel, AutoSizeLabel::Sizing::KeepLeftEdge, "Label1", dialogFont(11, true), windowText,
                               QRect(4, 216, 265, 13), WebAndMail);

    m_okButton = new GlyphButton(QStringLiteral("OK"), okButtonPicture(), 2, this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setFont(dialogFont(11, true));
    m_okButton->setGeometry(142, 252, 77, 27);
    m_okButton->setDefault(true);
    m_okButton->setFocusPolicy(Qt::StrongFocus);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    addKeyList(highlight, shadow);

    // Only the OK button takes the focus.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_okButton);
}

void InfoDialog::addKeyList(const QColor &highlight, const QColor &shadow)
{
    m_keysPanel = new BevelPanel(highlight, shadow, this);
    m_keysPanel->setObjectName(QStringLiteral("keysPanel"));
    m_keys = new QLabel(m_keysPanel);
    m_keys->setObjectName(QStringLiteral("keyList"));
    m_keys->setTextFormat(Qt::PlainText);
    m_keys->setWordWrap(true);
    m_keys->setFont(dialogFont(11, false));
    updateKeyList();
}

void InfoDialog::followKeyActions(const QList<std::pair<WindowAction, QAction *>> &actions)
{
    for (const auto &[key, action] : actions) {
        m_keyActions.append({key, action});
        connect(action, &QAction::changed, this, &InfoDialog::updateKeyList);
    }
    updateKeyList();
}

void InfoDialog::updateKeyList()
{
    QMap<WindowAction, QString> doingNow;
    for (const auto &[key, action] : std::as_const(m_keyActions)) {
        if (!action)
            continue;
        if (action->isEnabled()) {
            // "Annulla cancellazione vino", written as the list's lines are.
            const QString text = action->text();
            doingNow.insert(key, text.left(1).toLower() + text.mid(1));
        } else {
            doingNow.insert(key,
                            QString::fromUtf8(windowKey(key).description) + QStringLiteral(" (ora non disponibile)"));
        }
    }
    m_keys->setText(QStringLiteral("Tasti della finestra principale:\n") + keyListText(doingNow));
    const int textWidth = m_panel->width() - 2 * KeysMargin;
    const int textHeight = m_keys->heightForWidth(textWidth);
    m_keys->setGeometry(KeysMargin, KeysMargin, textWidth, textHeight);
    m_keysPanel->setGeometry(m_panel->x(), ClassicHeight, m_panel->width(), textHeight + 2 * KeysMargin);
    setFixedSize(ClientWidth, m_keysPanel->geometry().bottom() + 1 + m_panel->y());
}

int InfoDialog::showModal()
{
    if (!m_shownBefore) {
        placeOnFirstOpening();
        m_shownBefore = true;
    }
    m_okButton->setFocus(Qt::OtherFocusReason);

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

void InfoDialog::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape leaves the dialog open. (The stock dialog would
    // close it.)
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InfoDialog::placeOnFirstOpening()
{
    const QScreen *target = screen() ? screen() : QApplication::primaryScreen();
    if (!target)
        return;
    centreByFrame(this, target->geometry());
}

} // namespace nettarin::app
