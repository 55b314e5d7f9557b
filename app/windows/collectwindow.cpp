#include "app/windows/collectwindow.h"

#include "app/dialogs/screenplacement.h"
#include "app/dialogs/userdialogs.h"
#include "app/look/arialfont.h"
#include "app/widgets/accessiblewidgets.h"
#include "app/widgets/qrcodeview.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace nettarin::app {

namespace {

constexpr auto Title = "Raccolta";
constexpr auto CloseQuestion =
    "Chiudere la raccolta? Gli studenti non potranno più inviare le schede né vedere la correzione.";

// Text sizes in thousandths of the window's height, for a projected window
// read from the back of a room: on a 1366 x 768 screen the count is some
// 55 pixels tall. The address is as large as the room beside the code
// allows, up to its own size; no text is smaller than the smallest.
constexpr int TitleSize = 44;
constexpr int AddressSize = 58;
constexpr int CodeSize = 44;
constexpr int CountSize = 80;
constexpr int NameSize = 36;
constexpr int StatusSize = 30;
constexpr int SmallestText = 12;
// The buttons' text, in pixels.
constexpr int ButtonSize = 18;

// The window's first size: this share of the screen's free area, each way.
constexpr int ScreenPercent = 90;
// The code takes this share of the width when the height leaves it room;
// the texts and the names the rest.
constexpr int CodeStretch = 3;
constexpr int TextStretch = 2;

QString countText(int cards)
{
    return cards == 1 ? QStringLiteral("1 scheda ricevuta") : QStringLiteral("%1 schede ricevute").arg(cards);
}

QLabel *makeLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Sets a control's text size, when it changes.
void setTextSize(QWidget *widget, int pixelSize, bool bold)
{
    if (widget->font().pixelSize() != pixelSize || widget->font().bold() != bold)
        widget->setFont(arialFont(pixelSize, bold));
}

} // namespace

CollectWindow::CollectWindow(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dialogs(dialogs)
    , m_codeView((installAccessibleWidgets(), new QrCodeView(this)))
    , m_title(makeLabel(this, QStringLiteral("collectTitle")))
    , m_address(makeLabel(this, QStringLiteral("studentAddress")))
    , m_classCode(makeLabel(this, QStringLiteral("classCode")))
    , m_count(makeLabel(this, QStringLiteral("cardCount")))
    , m_arrivals(new QListWidget(this))
    , m_status(makeLabel(this, QStringLiteral("collectStatus")))
    , m_copyButton(addButton(QStringLiteral("Copia indirizzo"), QStringLiteral("copyAddressButton")))
    , m_teacherPageButton(addButton(QStringLiteral("Pagina del docente"), QStringLiteral("teacherPageButton")))
    , m_revealButton(addButton(QStringLiteral("Rivela il riferimento"), QStringLiteral("revealButton")))
    , m_closeButton(addButton(QStringLiteral("Chiudi la raccolta"), QStringLiteral("closeCollectionButton")))
{
    setObjectName(QStringLiteral("collectWindow"));
    setWindowTitle(QString::fromUtf8(Title));
    setFont(arialFont(ButtonSize, false));

    m_codeView->setObjectName(QStringLiteral("qrCode"));
    m_codeView->setAccessibleName(QStringLiteral("Codice QR dell'indirizzo per gli studenti"));
    m_title->setWordWrap(true);
    // The address is never cut: its letters shrink to the room beside the
    // code.
    m_address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setWordWrap(true);
    m_arrivals->setObjectName(QStringLiteral("arrivals"));
    m_arrivals->setAccessibleName(QStringLiteral("Nomi degli studenti arrivati, il più recente per primo"));
    m_arrivals->setSelectionMode(QAbstractItemView::NoSelection);
    m_arrivals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_arrivals->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_arrivals->setUniformItemSizes(true);
    m_copyButton->setAccessibleName(QStringLiteral("Copia indirizzo per gli studenti"));
    m_teacherPageButton->setAccessibleName(QStringLiteral("Pagina del docente nel browser"));
    m_teacherPageButton->setToolTip(QStringLiteral("Apre nel browser la pagina del docente, che agisce sulla "
                                                   "stessa raccolta; il suo indirizzo non va mostrato alla classe"));
    m_revealButton->setAccessibleName(QStringLiteral("Rivela il riferimento agli studenti"));
    m_closeButton->setAccessibleName(QStringLiteral("Chiudi la raccolta delle schede"));

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_address);
    texts->addWidget(m_classCode);
    texts->addWidget(m_count);
    texts->addWidget(m_arrivals, 1);
    texts->addWidget(m_status);

    auto *top = new QHBoxLayout;
    top->addWidget(m_codeView, CodeStretch);
    top->addLayout(texts, TextStretch);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_teacherPageButton);
    buttons->addStretch(1);
    buttons->addWidget(m_revealButton);
    buttons->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // Keys of the whole window, whichever control has the focus.
    const auto addKey = [this](const QString &name, const QKeySequence &key, void (CollectWindow::*work)()) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, work);
        addAction(action);
    };
    addKey(QStringLiteral("copyAddress"), QKeySequence::Copy, &CollectWindow::copyAddress);
    addKey(QStringLiteral("toggleFullScreen"), QKeySequence(Qt::Key_F11), &CollectWindow::toggleFullScreen);
    addKey(QStringLiteral("leaveFullScreen"), QKeySequence(Qt::Key_Escape), &CollectWindow::leaveFullScreen);

    // The names list would show its first name as the current one; the
    // window opens with the focus on the copy.
    m_copyButton->setFocus();

    connect(m_copyButton, &QPushButton::clicked, this, &CollectWindow::copyAddress);
    connect(m_teacherPageButton, &QPushButton::clicked, this, &CollectWindow::openTeacherPage);
    connect(m_revealButton, &QPushButton::clicked, this, &CollectWindow::revealRequested);
    connect(m_closeButton, &QPushButton::clicked, this, &CollectWindow::askToCloseCollection);

    showState(collect::CollectionState());
}

QPushButton *CollectWindow::addButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void CollectWindow::showState(const collect::CollectionState &state)
{
    if (state.studentAddress != m_shownAddress) {
        m_shownAddress = state.studentAddress;
        m_codeView->setText(m_shownAddress);
        m_address->setText(m_shownAddress);
        m_address->setAccessibleName(QStringLiteral("Indirizzo per gli studenti: ") + m_shownAddress);
        fitAddress();
    }
    m_copyButton->setEnabled(!m_shownAddress.isEmpty());
    m_teacherAddress = state.teacherAddress;
    m_teacherPageButton->setEnabled(!m_teacherAddress.isEmpty());

    const QString title = state.context.title.trimmed();
    m_title->setText(title);
    m_title->setAccessibleName(QStringLiteral("Titolo: ") + title);
    m_title->setVisible(!title.isEmpty());

    m_classCode->setText(QStringLiteral("Codice della classe: ") + state.code);
    m_count->setText(countText(state.cardCount()));
    fillArrivals(state.newestFirst);
    fillStatus(state);

    // Closed or revealed, the server still answers the phones until the
    // collection ends: "Chiudi la raccolta" ends it.
    m_revealButton->setEnabled(state.reference.has_value() && !state.revealed);
}

void CollectWindow::fillStatus(const collect::CollectionState &state)
{
    QString status;
    if (state.revealed)
        status = QStringLiteral("Riferimento rivelato: ogni studente vede la sua correzione.");
    else if (state.closed)
        status = QStringLiteral("Raccolta chiusa: non si accettano altre schede.");
    else
        status = QStringLiteral("Raccolta aperta: gli studenti possono inviare le schede.");
    if (!state.reference)
        status += QStringLiteral(" Senza riferimento non c'è una correzione da rivelare.");
    m_status->setText(status);
}

void CollectWindow::fillArrivals(const QStringList &newestFirst)
{
    if (newestFirst == m_shownNames)
        return;
    // At the top the newest names stay in sight; scrolled down, the name at
    // the top stays there while new ones come in above it.
    QString topName;
    if (m_arrivals->verticalScrollBar()->value() > 0) {
        if (const QListWidgetItem *top = m_arrivals->itemAt(0, 0))
            topName = top->text();
    }
    const qsizetype added = newestFirst.size() - m_shownNames.size();
    if (added > 0 && newestFirst.sliced(added) == m_shownNames) {
        // Only new cards: they go in at the top, the rest stays.
        for (qsizetype i = added - 1; i >= 0; --i)
            m_arrivals->insertItem(0, newestFirst[i]);
    } else {
        m_arrivals->clear();
        m_arrivals->addItems(newestFirst);
    }
    m_shownNames = newestFirst;
    if (!topName.isEmpty()) {
        const QList<QListWidgetItem *> found = m_arrivals->findItems(topName, Qt::MatchExactly);
        if (!found.isEmpty())
            m_arrivals->scrollToItem(found.constFirst(), QAbstractItemView::PositionAtTop);
    } else {
        m_arrivals->scrollToTop();
    }
}

void CollectWindow::askToCloseCollection()
{
    if (m_dialogs.askYesNo(this, QString::fromUtf8(CloseQuestion)))
        emit closeCollectionRequested();
}

void CollectWindow::openTeacherPage()
{
    if (!m_teacherAddress.isEmpty() && !QDesktopServices::openUrl(QUrl(m_teacherAddress)))
        m_dialogs.showError(this, QStringLiteral("Nessun browser si è aperto sulla pagina del docente."));
}

void CollectWindow::copyAddress()
{
    if (!m_shownAddress.isEmpty())
        QGuiApplication::clipboard()->setText(m_shownAddress);
}

void CollectWindow::toggleFullScreen()
{
    if (isFullScreen())
        leaveFullScreen();
    else
        showFullScreen();
}

void CollectWindow::leaveFullScreen()
{
    if (isFullScreen())
        showNormal();
}

void CollectWindow::open(const QWidget *near)
{
    if (!m_placed) {
        m_placed = true;
        const QScreen *screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
        // With a projector beside the teacher's screen, the window goes to
        // the projector, and the chart stays in view on the teacher's.
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (const QScreen *other : screens) {
            if (other != screen) {
                screen = other;
                break;
            }
        }
        if (screen) {
            const QRect free = screen->availableGeometry();
            resize(free.size() * ScreenPercent / 100);
            move(free.topLeft() + centredWindowPosition(QRect(QPoint(0, 0), free.size()), size()));
        }
    }
    show();
    raise();
    activateWindow();
}

void CollectWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The texts grow with the window; then the code is made a square as
    // tall as the room above the buttons, and the texts take the width it
    // leaves.
    const auto sized = [this](int thousandths) { return std::max(SmallestText, height() * thousandths / 1000); };
    setTextSize(m_title, sized(TitleSize), true);
    setTextSize(m_classCode, sized(CodeSize), false);
    setTextSize(m_count, sized(CountSize), true);
    setTextSize(m_arrivals, sized(NameSize), false);
    setTextSize(m_status, sized(StatusSize), false);
    layout()->activate();
    const int codeHeight = m_codeView->height();
    if (m_codeView->maximumWidth() != codeHeight) {
        m_codeView->setMaximumWidth(codeHeight);
        layout()->activate();
    }
    fitAddress();
}

void CollectWindow::fitAddress()
{
    const int room = m_address->contentsRect().width();
    int size = std::max(SmallestText, height() * AddressSize / 1000);
    while (size > SmallestText && QFontMetrics(arialFont(size, true)).horizontalAdvance(m_shownAddress) > room)
        --size;
    setTextSize(m_address, size, true);
}

void CollectWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit windowClosed();
}

} // namespace nettarin::app
