/*
 * Runs the main window: a square chart at the left, the wine and food panels in a column beside
 * it, and the windows opened from here. An edit in either panel leads to redraw(), which draws
 * both profiles and passes the new state on to the evaluation and the presentation while they are
 * open. Card loads and clearings run inside m_history->record() as undo steps, and files picked or
 * dropped together are first routed into single cards and a class. The evaluation, presentation,
 * class and information windows are made on first use, so code that reads them tests their
 * pointers first.
 */
#include "app/windows/mainwindow.h"

#include "app/dialogs/cardfiles.h"
#include "app/dialogs/framecentring.h"
#include "app/dialogs/handlererrors.h"
#include "app/dialogs/userdialogs.h"
#include "app/look/arialfont.h"
#include "app/look/classicpalette.h"
#include "app/look/pictures.h"
#include "app/widgets/accessiblewidgets.h"
#include "app/widgets/chartview.h"
#include "app/widgets/clearbutton.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/linklabel.h"
#include "app/widgets/picturebutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/cardoperations.h"
#include "app/windows/cardrouting.h"
#include "app/windows/chartactions.h"
#include "app/windows/classcollection.h"
#include "app/windows/classwindow.h"
#include "app/windows/evaluationwindow.h"
#include "app/windows/infodialog.h"
#include "app/windows/presentationwindow.h"
#include "app/windows/profilehistory.h"
#include "app/windows/profilepanel.h"
#include "app/windows/windowkeys.h"
#include "chart/chartcanvas.h"
#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"
#include "chartexport/chartencoding.h"
#include "model/card.h"
#include "model/localtext.h"
#include "model/pairing.h"
#include "model/scorerules.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

#include <array>
#include <span>
#include <utility>

namespace nettarin::app {

namespace {

constexpr auto Caption = "Grafico abbinamento vino-cibo - ver. 1.03";
// The maker's web address (a placeholder under a reserved domain).
constexpr auto WebAddress = "www.example.com";

// The panels, one under the other right of the chart.
constexpr int PanelLeft = 668;
constexpr int FirstPanelTop = 4;
constexpr int PanelGap = 7;
// From the chart's left edge to the window's right one: the panels and the
// margins around them.
constexpr int PanelColumnWidth = MainWindow::ClientWidth - chart::ChartSize;
// The panels with their margins, from the window's top.
constexpr int PanelsHeight = MainWindow::ClientHeight;
// The labels over the chart's corners, from the bottom and right edges of a
// 660-pixel chart.
constexpr int LogoTop = 632;
// On a 660-pixel chart the web link's top left corner lies at (544, 644); the distances stay the
// same when the chart shrinks, as placeControls() measures from the chart's current side.
constexpr QPoint WebLinkFromCorner(116, 16);
constexpr int InformationFromRight = 72;
// Room kept above and below a control scrolled into view: the group's
// caption over the first field shows with it.
constexpr int ScrollMargin = 20;
// A window frame, title bar included, before the window manager tells.
constexpr QSize FrameAllowance(16, 40);

// A profile's name when no card names it: its color's, as its combo shows
// it, or `fallback` for a color the list does not hold.
QString colorNameOf(const ProfilePanel *panel, const QString &fallback)
{
    // A current index of -1 means that no entry of the combo is selected, and then the fallback is
    // the name.
    const ColorCombo *combo = panel->colorCombo();
    return combo->currentIndex() >= 0 ? combo->currentText() : fallback;
}

// A side's name in the chart's legend and the evaluation: the file name of
// the card it shows, or its color's name when it shows none.
QString sideNameOf(const ProfilePanel *panel, const CardOperations &cards)
{
    const QString card = cards.cardFile(panel->kind());
    if (!card.isEmpty())
        return shownName(QFileInfo(card).fileName());
    // The fallback shows only when the side has neither a card file nor a color from the list.
    return colorNameOf(panel, panel->kind() == ProfileKind::Wine ? QStringLiteral("vino") : QStringLiteral("cibo"));
}

} // namespace

// The order of the steps counts. The panels come first, then the card operations, then the
// history, which is constructed with all three, then the actions that the history creates. A
// redraw() this early touches neither m_cards nor the other windows, since those are reached only
// through window pointers that nothing has set yet.
MainWindow::MainWindow(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_decimalSeparator(score::systemDecimalSeparator())
    , m_startFolder(QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator())
{
    // Before any control exists: a screen reader may ask for one as soon as
    // it is made.
    installAccessibleWidgets();
    buildWindow();
    // Each handler holds its own copy of `kind`, so one loop wires both sides. The handlers look
    // up m_cards and m_history when they run, which is why they can be connected before either
    // exists.
    for (ProfilePanel *panel : {m_winePanel, m_foodPanel}) {
        const ProfileKind kind = panel->kind();
        connect(panel, &ProfilePanel::changed, this, &MainWindow::redraw);
        connect(panel, &ProfilePanel::loadRequested, this, [this, kind] { loadCard(kind); });
        connect(panel, &ProfilePanel::saveRequested, this, [this, kind] { saveCard(kind); });
        connect(panel->clearButton(), &QPushButton::clicked, this, [this, kind] { clearSide(kind); });
    }
    connect(m_informationLink, &LinkLabel::clicked, this, &MainWindow::showInformation);
    connect(m_evaluationLink, &LinkLabel::clicked, this, &MainWindow::showEvaluation);
    arrangeTabOrder();
    drawInitialChart();
    // Must precede the history, and also describeControls(): the chart's description dereferences
    // m_cards for the names of the sides.
    m_cards = std::make_unique<CardOperations>(this, m_dialogs, m_startFolder);
    // The evaluation names the sides after their cards, whatever action
    // changes one: a card alone changes no panel. Over a class, a student's
    // card is drawn apart from the class while its side shows it.
    connect(m_cards.get(), &CardOperations::cardFileChanged, this, [this] {
        // redraw() ends in updateEvaluation(), so both branches refresh the evaluation and the
        // presentation; the first draws the chart again as well.
        if (classDrawing())
            redraw();
        else
            updateEvaluation();
    });
    m_history = new ProfileHistory(m_winePanel, m_foodPanel, *m_cards, this);
    addUndoActions();
    // The chart's actions get a function rather than a finished content, so what they ask for is
    // the chart as it is at that moment.
    m_chartActions = new ChartActions(this, m_chartView, m_dialogs, m_startFolder, [this] { return chartContent(); });
    connect(m_chartActions->openClassAction(), &QAction::triggered, this, &MainWindow::chooseClass);
    // Made before the first call of madeClassWindow(), which connects the class window to
    // m_collection. The class window itself is passed as a function, so it is not built until
    // somebody needs it.
    m_collection = new ClassCollection(this, m_dialogs, [this] { return madeClassWindow(); });
    connect(m_chartActions->collectAction(), &QAction::triggered, m_collection, &ClassCollection::choose);
    connect(m_collection, &ClassCollection::started, this, [this] { m_classWindow->open(this, m_chartView); });
    addKeyActions();
    describeControls();
    connect(m_chartActions->presentAction(), &QAction::triggered, this, &MainWindow::togglePresentation);
    // The first paint does not need the information dialog: it is built
    // hidden just after it.
    connect(m_chartView, &ChartView::painted, this, &MainWindow::infoDialog,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    setAcceptDrops(true);
    // A line edit handles keys and drops itself before the window sees them, hence the filter. The
    // search covers the edits that exist now, those of the two panels included; an edit added to
    // the window later needs the filter installed as well.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        centreByFrame(this, screen->geometry());
}

MainWindow::~MainWindow()
{
    // A collection still running answers what is in flight and ends; the
    // dialogs were created after the window's controls and go first.
    delete m_collection;
    // Each pointer is cleared as soon as its object is gone: redraw(), classDrawing() and
    // updatePresentation() test these pointers, and a signal from a window deleted further down
    // could still lead there.
    m_collection = nullptr;
    // Deleting a null pointer does nothing, so a window that was not opened in this session needs
    // no test.
    delete m_classWindow;
    m_classWindow = nullptr;
    delete m_presentation;
    m_presentation = nullptr;
    delete m_evaluationWindow;
    m_evaluationWindow = nullptr;
    delete m_infoDialog;
    m_infoDialog = nullptr;
}

// Reached in two ways: queued after the chart's first paint, and from showInformation() if the
// user asks sooner. Whichever comes first builds the dialog and the other finds it made. The undo
// and redo actions must exist by then, since the dialog's key list follows them.
InfoDialog *MainWindow::infoDialog()
{
    if (!m_infoDialog) {
        m_infoDialog = new InfoDialog(this);
        m_infoDialog->followKeyActions({{WindowAction::Undo, m_undoAction}, {WindowAction::Redo, m_redoAction}});
        m_infoDialog->hide();
    }
    return m_infoDialog;
}

void MainWindow::buildWindow()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(Caption));
    resize(ClientWidth, ClientHeight);
    setPalette(classicPalette());
    setAutoFillBackground(true);
    setFont(arialFont(11, false));

    // Stacked in creation order: the logo and the link labels lie over the
    // chart.
    m_chartView = new ChartView(this);
    m_chartView->setObjectName(QStringLiteral("Grafico"));
    m_chartView->setGeometry(0, 0, chart::ChartSize, chart::ChartSize);
    // The view gets the same picture that was drawn last: the initial frame while m_redrawCount is
    // 0, and the chart of the current profiles once redraw() has run.
    m_chartView->setDrawing([this](chart::ChartCanvas &canvas) {
        if (m_redrawCount == 0)
            chart::drawInitialFrame(canvas);
        else
            drawChart(canvas);
    });

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setScaledContents(true);
    m_logo->setPixmap(logoPicture());
    m_logo->setGeometry(0, LogoTop, 129, 29);

    m_webLink = new LinkLabel(QString::fromLatin1(WebAddress), LinkLabel::JumpMode::Internet, this);
    m_webLink->setObjectName(QStringLiteral("LMDSimpleLabel1"));
    m_webLink->setFont(arialFont(12, true, true));
    {
        QPalette blue = m_webLink->palette();
        // Set for the inactive group too, so that the link stays blue while another window is
        // active.
        blue.setColor(QPalette::Active, QPalette::WindowText, chart::resolveColor(CardColor::blue));
        blue.setColor(QPalette::Inactive, QPalette::WindowText, chart::resolveColor(CardColor::blue));
        m_webLink->setPalette(blue);
    }
    m_webLink->move(QPoint(chart::ChartSize, chart::ChartSize) - WebLinkFromCorner);
    m_webLink->adjustSize();

    m_informationLink = new LinkLabel(QStringLiteral("informazioni"), LinkLabel::JumpMode::Custom, this);
    m_informationLink->setObjectName(QStringLiteral("LMDSimpleLabel2"));
    m_informationLink->setFont(arialFont(11, true));
    m_informationLink->move(chart::ChartSize - InformationFromRight, 0);
    m_informationLink->adjustSize();

    // Styled as "informazioni", at the chart's other top corner.
    m_evaluationLink = new LinkLabel(QStringLiteral("valutazione"), LinkLabel::JumpMode::Custom, this);
    m_evaluationLink->setObjectName(QStringLiteral("evaluationLink"));
    m_evaluationLink->setFont(arialFont(11, true));
    m_evaluationLink->move(0, 0);
    m_evaluationLink->adjustSize();

    m_winePanel = new ProfilePanel(ProfileKind::Wine, m_decimalSeparator, this);
    m_winePanel->move(PanelLeft, FirstPanelTop);
    m_foodPanel = new ProfilePanel(ProfileKind::Food, m_decimalSeparator, this);
    // QRect::bottom() is the last row inside the rectangle, hence the 1. A wine panel 300 pixels
    // high, for example, would end at row 303, and the food panel would start at 303 + 1 + 7 =
    // 311.
    m_foodPanel->move(PanelLeft, m_winePanel->geometry().bottom() + 1 + PanelGap);

    m_panelScroll = new QScrollBar(Qt::Vertical, this);
    m_panelScroll->setObjectName(QStringLiteral("panelScroll"));
    // Without focus the scroll bar stays out of the tab order, and the arrow keys remain for
    // moving between the fields.
    m_panelScroll->setFocusPolicy(Qt::NoFocus);
    m_panelScroll->hide();
    // The panels sit directly on the window and not in a scroll area, so scrolling means placing
    // them again.
    connect(m_panelScroll, &QScrollBar::valueChanged, this, &MainWindow::placeControls);
    // A control entered from the keyboard shows whole.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The signal covers the whole application. `now` is null when the focus leaves it, and
        // controls of the other windows are no descendants within this window, so both cases are
        // passed over.
        if (now && isAncestorOf(now))
            scrollPanelsTo(now);
    });
    const int scrollBarWidth = m_panelScroll->sizeHint().width();
    // The width includes the scroll bar because a window lower than PanelsHeight shows it;
    // otherwise the chart, kept at its minimum side, would push the panels under the bar.
    setMinimumSize(MinimumChartSide + PanelColumnWidth + scrollBarWidth, MinimumChartSide);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

// Lays out the whole window from its current size and the scroll bar's value. It runs on each
// resize, on each scroll step and from fitInto(), so it must give the same result when it is
// repeated.
void MainWindow::placeControls()
{
    // The rows of the panel column that do not fit, which is also how far the panels can scroll; 0
    // when the window is high enough.
    const int overflow = std::max(0, PanelsHeight - height());
    const int scrollBarWidth = overflow > 0 ? m_panelScroll->sizeHint().width() : 0;
    // The chart stays square: it takes the smaller of the width left beside the panels and the
    // window's height, but not less than the minimum. At the full client width, without a scroll
    // bar, the width leaves exactly chart::ChartSize.
    const int side = std::max(MinimumChartSide, std::min(width() - PanelColumnWidth - scrollBarWidth, height()));
    m_chartView->setGeometry(0, 0, side, side);
    // Keeps the logo's top 660 - 632 = 28 pixels above the chart's lower edge; with a side of 500
    // it lies at 472.
    m_logo->move(0, side - (chart::ChartSize - LogoTop));
    m_webLink->move(QPoint(side, side) - WebLinkFromCorner);
    m_informationLink->move(side - InformationFromRight, 0);

    // A smaller range can pull the value down, which emits valueChanged and runs this method again
    // from within. The panels are placed further down from the value read after that, so the inner
    // and the outer run agree.
    m_panelScroll->setRange(0, overflow);
    m_panelScroll->setPageStep(height());
    // One step scrolls by the height of a score field.
    m_panelScroll->setSingleStep(m_winePanel->field(1)->height());
    m_panelScroll->setGeometry(width() - scrollBarWidth, 0, scrollBarWidth, height());
    m_panelScroll->setVisible(overflow > 0);
    // Keeps the 668 - 660 = 8 pixels between chart and panels; with a side of 500 the panels start
    // at 508.
    const int left = side + (PanelLeft - chart::ChartSize);
    // The scroll value shifts the column upwards: scrolled by 100, the wine panel starts at 4 -
    // 100 = -96. The food panel is placed from the wine panel's new position, so the wine panel
    // has to move first.
    m_winePanel->move(left, FirstPanelTop - m_panelScroll->value());
    m_foodPanel->move(left, m_winePanel->geometry().bottom() + 1 + PanelGap);
}

void MainWindow::scrollPanelsTo(const QWidget *control)
{
    // A hidden scroll bar means that the whole column fits. The chart, the links and the logo do
    // not scroll, so focus on anything outside the panels changes nothing.
    if (!m_panelScroll->isVisible() || !(m_winePanel->isAncestorOf(control) || m_foodPanel->isAncestorOf(control)))
        return;
    // The position is in window coordinates with the present scrolling already in it, so the
    // corrections below are added to the current value.
    const QRect shown(control->mapTo(this, QPoint(0, 0)), control->size());
    // A control whose top is at -30 lowers the value by 50 and ends with its top at 20. In a
    // window 400 high, a control whose bottom is at 389 raises the value by 389 + 1 - 400 + 20 =
    // 10 and ends at 379, with 20 rows free below it. The scroll bar keeps the value within its
    // range, so near the ends the margin can be smaller.
    if (shown.top() < ScrollMargin)
        m_panelScroll->setValue(m_panelScroll->value() + shown.top() - ScrollMargin);
    else if (shown.bottom() >= height() - ScrollMargin)
        m_panelScroll->setValue(m_panelScroll->value() + shown.bottom() + 1 - height() + ScrollMargin);
}

void MainWindow::fitToScreen()
{
    if (const QScreen *target = screen())
        fitInto(target->availableGeometry());
}

// Brings the window to its design size, or to what the available area holds when that is less, and
// centres it there. When the size already fits, it leaves the window where it is.
void MainWindow::fitInto(const QRect &available)
{
    QSize frame = frameGeometry().size() - size();
    // Before the window is framed, both sizes are equal and the difference is 0 by 0.
    // QSize::isEmpty() is also true when just one side is 0, so a frame without side borders gets
    // the allowance too.
    if (frame.isEmpty())
        frame = FrameAllowance;
    const QSize room = available.size() - frame;
    // Each direction is limited separately. With the allowance, an available height of 600 leaves
    // at most 600 - 40 = 560 rows for the contents.
    const QSize fitted(std::min(ClientWidth, room.width()), std::min(ClientHeight, room.height()));
    if (fitted == size())
        return;
    // The minimum size wins over the screen: on a smaller one the window reaches beyond the
    // available area.
    resize(fitted.expandedTo(minimumSize()));
    // A hidden window learns its new size only when shown.
    placeControls();
    centreByFrame(this, available);
}

void MainWindow::arrangeTabOrder()
{
    // The wine panel's chain, then the food panel's; then round to the first
    // wine field.
    const QList<QWidget *> order = m_winePanel->focusChain() + m_foodPanel->focusChain();
    // Each call places the second control directly after the first, so the pairs must be set from
    // the front of the chain to its end.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // front() needs a list that is not empty, so the wine panel's chain, or else the food panel's,
    // must hold a control.
    order.front()->setFocus(Qt::OtherFocusReason);
}

// Draws the frame without going through redraw(), so m_redrawCount stays 0 and the view's drawing
// function keeps to the initial frame until a profile changes.
void MainWindow::drawInitialChart()
{
    chart::drawInitialFrame(m_chartView->canvas());
    m_chartView->update();
}

void MainWindow::addUndoActions()
{
    // Shortcuts only: the window shows no menu. Their texts name the step
    // ("Annulla cancellazione vino"), and so do their tooltips, with the key.
    m_undoAction = m_history->createUndoAction(this);
    m_redoAction = m_history->createRedoAction(this);
    const std::array<std::pair<QAction *, WindowAction>, 2> actions{
        {{m_undoAction, WindowAction::Undo}, {m_redoAction, WindowAction::Redo}}};
    for (const auto &[action, key] : actions) {
        action->setObjectName(QString::fromLatin1(windowKey(key).name));
        action->setShortcuts(keysOf(key));
        action->setShortcutContext(Qt::WindowShortcut);
        // The action and the key are captured as copies because the function outlives the loop: it
        // runs again on later changes of the action.
        const auto nameKey = [action = action, key = key] { action->setToolTip(withKey(action->text(), key)); };
        nameKey();
        // Setting the tooltip emits changed() once more and calls the function again. The text is
        // then the same, which QAction ignores, so it ends there.
        connect(action, &QAction::changed, this, nameKey);
        // A shortcut works only for an action that belongs to a widget; as there is no menu, the
        // window itself holds it.
        addAction(action);
    }
    // Typing in a field is one step until the focus moves on.
    connect(qApp, &QApplication::focusChanged, m_history, [history = m_history](QWidget *old, QWidget *now) {
        // Both must be set. When the user switches to another application `now` is null, and on
        // the return `old` is, so coming back to the same field continues the typing step.
        if (old && now && old != now)
            history->endTyping();
    });
}

void MainWindow::addKeyActions()
{
    // Shortcuts only, as the undo's.
    const std::array<std::pair<WindowAction, std::function<void()>>, 5> handlers{{
        {WindowAction::OpenCard, [this] { openCard(); }},
        {WindowAction::SaveWineCard, [this] { saveCard(ProfileKind::Wine); }},
        {WindowAction::SaveFoodCard, [this] { saveCard(ProfileKind::Food); }},
        {WindowAction::ShowEvaluation, [this] { showEvaluation(); }},
        {WindowAction::ShowInformation, [this] { showInformation(); }},
    }};
    for (const auto &[key, handler] : handlers) {
        auto *action = new QAction(QString::fromUtf8(windowKey(key).description), this);
        // The name from the key table is what keyAction() searches by, so it has to be unique
        // among these actions.
        action->setObjectName(QString::fromLatin1(windowKey(key).name));
        action->setShortcuts(keysOf(key));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        m_keyActions.append(action);
    }
}

// Finds an action made by addKeyActions() through its object name. Undo and redo are kept in
// members of their own and are not in this list, so for them, as for other keys without a handler
// there, the answer is null.
QAction *MainWindow::keyAction(WindowAction action) const
{
    const QString name = QString::fromLatin1(windowKey(action).name);
    for (QAction *candidate : m_keyActions) {
        if (candidate->objectName() == name)
            return candidate;
    }
    return nullptr;
}

void MainWindow::describeControls()
{
    for (ProfilePanel *panel : {m_winePanel, m_foodPanel}) {
        const bool wine = panel->kind() == ProfileKind::Wine;
        // Both load buttons name the same key, since opening a card by key serves either kind;
        // saving has a key for each side.
        panel->loadButton()->setToolTip(withKey(panel->loadButton()->accessibleName(), WindowAction::OpenCard));
        panel->saveButton()->setToolTip(withKey(panel->saveButton()->accessibleName(),
                                                wine ? WindowAction::SaveWineCard : WindowAction::SaveFoodCard));
    }
    m_evaluationLink->setAccessibleName(QStringLiteral("valutazione"));
    m_evaluationLink->setAccessibleDescription(QStringLiteral("Apre la valutazione dell'abbinamento"));
    m_evaluationLink->setToolTip(withKey(QStringLiteral("Valutazione dell'abbinamento"), WindowAction::ShowEvaluation));
    m_informationLink->setAccessibleName(QStringLiteral("informazioni"));
    m_informationLink->setAccessibleDescription(QStringLiteral("Mostra le informazioni sul programma"));
    m_informationLink->setToolTip(withKey(QStringLiteral("Informazioni"), WindowAction::ShowInformation));
    m_webLink->setAccessibleName(m_webLink->text());
    m_webLink->setAccessibleDescription(QStringLiteral("Apre il sito nel browser"));
    m_logo->setAccessibleName(QStringLiteral("Ombrelux"));
    m_chartView->setAccessibleName(QStringLiteral("Grafico di abbinamento"));
    // The description is built when it is asked for, from the panels and windows as they are then.
    // redraw() and showEvaluation() tell the view when it may have changed.
    m_chartView->setDescriptionSource([this] { return chartDescription(); });
}

// Puts the chart into words for a screen reader: one sentence for each side, with its name and
// then each caption followed by its value, and the pairing's level at the end while the evaluation
// is open.
QString MainWindow::chartDescription() const
{
    QStringList parts;
    for (const ProfilePanel *panel : {m_winePanel, m_foodPanel}) {
        const Profile profile = panel->profile();
        const bool wine = panel->kind() == ProfileKind::Wine;
        // Spans give the two tables one type, so a single loop reads either of them whatever its
        // length.
        const std::span<const Characteristic> rows = wine ? std::span<const Characteristic>(WineCharacteristics)
                                                          : std::span<const Characteristic>(FoodCharacteristics);
        QStringList values;
        // value() answers an empty text for a row the profile has none for, so an incomplete
        // profile still names all its captions.
        for (std::size_t i = 0; i < rows.size(); ++i)
            values.append(
                QStringLiteral("%1 %2").arg(QString::fromUtf8(rows[i].caption), profile.texts.value(qsizetype(i))));
        // The three texts go into one arg() call, which replaces the markers together. With
        // chained calls, a card whose file name contains "%3" would have that part replaced as
        // well.
        parts.append(QStringLiteral("%1 %2: %3.")
                         .arg(wine ? QStringLiteral("Vino") : QStringLiteral("Cibo"), sideNameOf(panel, *m_cards),
                              values.join(QStringLiteral(", "))));
    }
    if (m_evaluationWindow && m_evaluationWindow->isVisible()) {
        // Evaluated afresh from the panels, with the same arguments that updateEvaluation()
        // passes, so the spoken level agrees with the one on the window.
        const pairing::Verdict verdict = pairing::evaluate(m_winePanel->profile(), m_foodPanel->profile(),
                                                           m_decimalSeparator);
        parts.append(QStringLiteral("Abbinamento: %1.").arg(pairing::textOf(verdict.level)));
    }
    return parts.join(QLatin1Char(' '));
}

bool MainWindow::isUndoKey(const QKeyEvent *event) const
{
    // Key and modifiers together form the sequence, and it is looked up among all shortcuts of
    // each action, as one action can have several.
    const QKeySequence pressed(event->keyCombination());
    return m_undoAction->shortcuts().contains(pressed) || m_redoAction->shortcuts().contains(pressed);
}

bool MainWindow::isWindowKey(const QKeyEvent *event)
{
    const QKeySequence pressed(event->keyCombination());
    const std::span<const WindowKey> keys = windowKeys();
    // Goes through the whole key table, undo and redo included, whether or not the action is
    // enabled at the moment.
    return std::any_of(keys.begin(), keys.end(),
                       [&pressed](const WindowKey &key) { return keysOf(key.action).contains(pressed); });
}

ProfilePanel *MainWindow::panelOf(ProfileKind kind) const
{
    return kind == ProfileKind::Wine ? m_winePanel : m_foodPanel;
}

void MainWindow::clearSide(ProfileKind kind)
{
    // The panel and its card file are both changed inside one record() call, so they belong to a
    // single step of the history.
    m_history->record(kind, ProfileHistory::Recorded::Clear, [this, kind] {
        panelOf(kind)->clear();
        // A cleared side no longer shows its card.
        m_cards->forgetCardFile(kind);
    });
}

// What to draw of the class, or nothing when no class window exists or its class is not to be
// drawn. shownClass() is dereferenced without a test, so drawsClassOnChart() may be true only
// while a class is shown.
std::optional<chart::ClassDrawing> MainWindow::classDrawing() const
{
    if (!m_classWindow || !m_classWindow->drawsClassOnChart())
        return std::nullopt;
    chart::ClassDrawing drawing = chart::classDrawingOf(m_classWindow->shownClass()->summary,
                                                        m_classWindow->classColor());
    drawing.studentShown = !shownStudent().isEmpty();
    return drawing;
}

// The card of the student chosen in the class window, but only while the class's side still shows
// that very file. Once another card is loaded there, or the side is cleared, the answer is empty
// and the profile is no longer drawn as a student's.
QString MainWindow::shownStudent() const
{
    if (!m_classWindow)
        return QString();
    const QString &chosen = m_classWindow->chosenStudent();
    return !chosen.isEmpty() && m_cards->cardFile(m_classWindow->kind()) == chosen ? chosen : QString();
}

// Draws the current state on the canvas it is given, so redraw() and the view's own drawing
// function produce the same chart. The drawing takes a list of wines; here it holds the panel's
// single one.
void MainWindow::drawChart(chart::ChartCanvas &canvas) const
{
    const bool showIdealWine = m_evaluationWindow && m_evaluationWindow->showsIdealWine();
    chart::drawPairingChart(canvas, QList<Profile>{m_winePanel->profile()}, m_foodPanel->profile(), m_decimalSeparator,
                            showIdealWine ? chart::IdealWineOutline::Shown : chart::IdealWineOutline::Hidden,
                            classDrawing());
}

void MainWindow::redraw()
{
    drawChart(m_chartView->canvas());
    m_chartView->update();
    m_chartView->descriptionChanged();
    // From the first redraw on, the view's drawing function draws the chart instead of the initial
    // frame.
    ++m_redrawCount;
    updateEvaluation();
}

void MainWindow::showEvaluation()
{
    if (!m_evaluationWindow) {
        m_evaluationWindow = new EvaluationWindow(this);
        // Ticking the box, or showing or hiding the window, can add or remove the ideal wine's
        // outline, which is part of the chart.
        connect(m_evaluationWindow, &EvaluationWindow::idealWineChanged, this, &MainWindow::redraw);
    }
    m_evaluationWindow->openClearOf(this, m_chartView);
    // Has to follow the opening: updateEvaluation() leaves a window that is not visible unfilled.
    updateEvaluation();
    // The chart's description now tells the pairing's level too.
    m_chartView->descriptionChanged();
}

void MainWindow::togglePresentation()
{
    // The one action works as a switch: with the presentation on the screen it closes it and does
    // nothing more.
    if (m_presentation && m_presentation->isVisible()) {
        m_presentation->close();
        return;
    }
    if (!m_presentation) {
        m_presentation = new PresentationWindow(this);
        // Back to the fields, where the keys went all along.
        connect(m_presentation, &PresentationWindow::closed, this, [this] { activateWindow(); });
    }
    m_presentation->present(screen());
    // Gives the content on opening; later changes reach the open presentation through
    // updatePresentation().
    m_presentation->setContent(chartContent());
}

void MainWindow::updatePresentation()
{
    if (m_presentation && m_presentation->isVisible())
        m_presentation->setContent(chartContent());
}

void MainWindow::updateEvaluation()
{
    // Whatever the evaluation follows, the presentation follows too.
    updatePresentation();
    // The presentation has been updated above this test, so it follows the panels with the
    // evaluation closed too.
    if (!m_evaluationWindow || !m_evaluationWindow->isVisible())
        return;
    // The profiles go by the names the chart's legend gives them.
    m_evaluationWindow->showVerdict(
        pairing::evaluate(m_winePanel->profile(), m_foodPanel->profile(), m_decimalSeparator),
        sideNameOf(m_winePanel, *m_cards), sideNameOf(m_foodPanel, *m_cards));
}

// Collects what a copy of the chart needs beyond the drawing itself: the profiles, the separator,
// the ideal wine, the class and the legend. The presentation and the chart's actions both use it,
// so they show what the window shows.
chartexport::ChartContent MainWindow::chartContent() const
{
    chartexport::ChartContent content;
    content.wines = {m_winePanel->profile()};
    content.food = m_foodPanel->profile();
    content.decimalSeparator = m_decimalSeparator;
    content.showIdealWine = m_evaluationWindow && m_evaluationWindow->showsIdealWine();
    // A class shown on the chart goes into every copy of it, named first in
    // the legend, its reference after it.
    content.classDrawing = classDrawing();
    if (content.classDrawing) {
        const classroom::NamedClass &shown = *m_classWindow->shownClass();
        content.legend.append(
            chart::classLegendEntries(shown.summary.cardCount(), content.classDrawing->color, shown.reference));
    }
    content.legend.append({sideNameOf(m_winePanel, *m_cards), content.wines.constFirst().color});
    content.legend.append({sideNameOf(m_foodPanel, *m_cards), content.food.color});
    // A student's card over its class goes by the student's name, in the
    // color it is drawn in.
    if (content.classDrawing && content.classDrawing->studentShown) {
        // The sides are the last two entries, wine before food, so counting from the end finds
        // them however many entries the class has put in front. With four entries in all, the
        // wine's is at index 2 and the food's at 3. Another entry appended after them would shift
        // this.
        content.legend[content.legend.size() - (m_classWindow->kind() == ProfileKind::Wine ? 2 : 1)] =
            chart::studentLegendEntry(shownStudent(), content.classDrawing->color);
    }
    return content;
}

void MainWindow::showInformation()
{
    // Returns only when the dialog has been closed, as showModal() runs it modally.
    infoDialog()->showModal();
}

void MainWindow::runCardOperation(const std::function<Result<void>()> &operation)
{
    runHandler(this, m_dialogs, operation);
}

void MainWindow::loadCard(ProfileKind kind)
{
    m_history->record(kind, ProfileHistory::Recorded::CardLoad,
                      [this, kind] { runCardOperation([this, kind] { return m_cards->load(*panelOf(kind)); }); });
}

void MainWindow::openCard()
{
    const QString path = m_cards->askCardToOpen();
    // No path means that no card was chosen. The path goes through the same routing as dropped
    // files, which is why no side is named here.
    if (!path.isEmpty())
        openCards({path});
}

void MainWindow::saveCard(ProfileKind kind)
{
    runCardOperation([this, kind] { return m_cards->save(*panelOf(kind)); });
    // The side now shows the saved card; saving is no step of its own.
    m_history->adoptCardFile(kind);
}

// Loads the card as one history step and returns the error's text, empty on success, so that a
// caller with several files can gather the failures. `path` and `error` are captured by reference,
// which requires record() to run the function before it returns.
QString MainWindow::loadCardFile(ProfileKind kind, const QString &path)
{
    QString error;
    m_history->record(kind, ProfileHistory::Recorded::CardLoad, [this, kind, &path, &error] {
        if (const Result<void> loaded = runHandlerQuietly(
                [this, kind, &path] { return m_cards->loadFile(*panelOf(kind), path); });
            !loaded)
            error = loaded.error().message;
    });
    return error;
}

// The form with a message: whatever fails is reported in one dialog after all the files have been
// tried, while openCardsQuietly() hands the failures to its caller.
void MainWindow::openCards(const QStringList &paths, const QString &reference)
{
    if (const QList<CardFailure> failures = openCardsQuietly(paths, reference); !failures.isEmpty())
        m_dialogs.showError(this, failedCardsMessage(failures));
}

QList<CardFailure> MainWindow::openCardsQuietly(const QStringList &paths, const QString &reference)
{
    return openRouted(routeCards(paths, reference), paths, reference);
}

QList<CardFailure> MainWindow::openRouted(CardRouting routing, const QStringList &paths, const QString &reference)
{
    // The reader passed here loads a card only to learn whether it can be read, and drops the
    // profile. A file name that tells no kind is read as a wine card. `routing` is taken by value
    // because this step may change it.
    keepClassOfReadableCards(routing, reference, [](const QString &path) {
        return runHandlerQuietly([&path]() -> Result<void> {
            const std::optional<ProfileKind> kind = card::kindForFileName(path);
            const Result<Profile> read = card::load(path, kind.value_or(ProfileKind::Wine));
            if (!read)
                return read.error();
            return {};
        });
    });
    QList<CardFailure> failures = routing.failures;
    // Each single card is a step of its own. A failure is added to the list and the loop goes on,
    // so one unreadable file does not hold back the others.
    for (const auto &[kind, path] : routing.loads) {
        if (const QString error = loadCardFile(kind, path); !error.isEmpty())
            failures.append({path, error, error});
    }
    if (routing.classKind)
        openClass(*routing.classKind, routing.classCards, reference);
    // Failures come from the routing and from the loads in turn; sorting puts them by the order of
    // the given paths.
    sortFailures(failures, paths);
    return failures;
}

ClassWindow *MainWindow::madeClassWindow()
{
    if (!m_classWindow) {
        m_classWindow = new ClassWindow(m_dialogs, m_decimalSeparator, this);
        connect(m_classWindow, &ClassWindow::studentChosen, this, [this](const QString &path) {
            // The student's file name decides the side. A path that tells no kind is passed over
            // without a message.
            const std::optional<ProfileKind> kind = card::kindForFileName(path);
            if (!kind)
                return;
            if (const QString error = loadCardFile(*kind, path); !error.isEmpty())
                m_dialogs.showError(this, error);
        });
        connect(m_classWindow, &ClassWindow::chartClassChanged, this, &MainWindow::redraw);
        connect(m_classWindow, &ClassWindow::collectRequested, m_collection, &ClassCollection::choose);
    }
    // Set on each call and not just at creation: setDecimalSeparator() passes a new separator to
    // the panels alone, and the class window picks it up here before it is next used.
    m_classWindow->setDecimalSeparator(m_decimalSeparator);
    return m_classWindow;
}

void MainWindow::openClass(ProfileKind kind, const QStringList &cards, const QString &reference)
{
    madeClassWindow()->showClass(kind, cards, reference);
    m_classWindow->open(this, m_chartView);
}

void MainWindow::chooseClass()
{
    FileDialogSettings settings;
    settings.initialFolder = m_startFolder;
    settings.setFilter(cardFilter(BothKinds::ClassOfOneKind));
    QStringList cards;
    // A cancelled dialog and an empty choice end the same way, with nothing changed.
    if (!m_dialogs.executeOpenSeveral(this, settings, cards) || cards.isEmpty())
        return;
    // The chosen files need one kind in common to form a class; an error ends the method before
    // any card is opened.
    const Result<ProfileKind> kind = chosenClassKind(cards);
    if (!kind) {
        m_dialogs.showError(this, kind.error().message);
        return;
    }
    // Filled by hand instead of by routeCards(): the user has asked for a class, so the files
    // become one. Loads and failures start out empty, and no reference is passed.
    CardRouting routing;
    routing.classKind = *kind;
    routing.classCards = cards;
    if (const QList<CardFailure> failures = openRouted(routing, cards, QString()); !failures.isEmpty())
        m_dialogs.showError(this, failedCardsMessage(failures));
}

// Serves the window's own three drag handlers and the filter on the fields. True means that the
// event carried cards and has been dealt with; false leaves the decision to the caller.
bool MainWindow::handleCardDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so the one cast fits both types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (droppedCards(drag->mimeData()).isEmpty()) {
            drag->ignore();
            return false;
        }
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList cards = droppedCards(drop->mimeData());
        if (cards.isEmpty()) {
            drop->ignore();
            return false;
        }
        // Accepted before the cards are opened, because openCards() can stop at an error dialog
        // and would keep the drag unanswered until it is closed.
        drop->acceptProposedAction();
        // The drag usually began in another application's window, which is still the active one.
        activateWindow();
        openCards(cards);
        return true;
    }
    default:
        return false;
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    handleCardDrag(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    handleCardDrag(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    handleCardDrag(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A score field would take the undo keys for its own undo, and some
    // desktops' editing keys (Ctrl+E, to the end of the line): every key of
    // the window's table is the window's, whatever control has the focus.
    if (type == QEvent::ShortcutOverride && isWindowKey(static_cast<QKeyEvent *>(event))) {
        // Left unaccepted, the override lets Qt go on to the shortcut; returning true keeps the
        // field from seeing the event and claiming the key.
        event->ignore();
        return true;
    }
    // With nothing to undo or redo the actions are disabled and the key comes
    // to the field: it is still not the field's.
    if (type == QEvent::KeyPress && isUndoKey(static_cast<QKeyEvent *>(event)))
        return true;
    // QDropEvent is the base of the other two event classes, which allows the cast below for all
    // three types. Dragged text without file addresses passes both tests and reaches the field as
    // usual.
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        if (handleCardDrag(event))
            return true;
        // Files that are not cards are refused here too, not typed in as
        // their names.
        if (static_cast<QDropEvent *>(event)->mimeData()->hasUrls()) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ScoreField *MainWindow::wineField(int row) const
{
    return m_winePanel->field(row);
}

ScoreField *MainWindow::foodField(int row) const
{
    return m_foodPanel->field(row);
}

void MainWindow::setDecimalSeparator(QChar separator)
{
    // Stored before the panels are told, so a redraw that their changes may cause already reads
    // the texts with the new separator.
    m_decimalSeparator = separator;
    m_winePanel->setDecimalSeparator(separator);
    m_foodPanel->setDecimalSeparator(separator);
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The first time the window becomes active, the first wine field is
    // entered.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activatedBefore) {
        // Later activations leave the focus where the user had it.
        m_activatedBefore = true;
        wineField(1)->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Combinations with Alt are left to the default handling, so Alt with an arrow or Escape
    // neither moves the focus nor clears a side.
    if (modifiers & Qt::AltModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        // Both clear buttons cancel; the wine one is asked first and always
        // takes the key.
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
            // Clicking the button takes the same path as the mouse, through clearSide(), so
            // clearing with Escape can be undone too. With Shift or Ctrl held the key goes to the
            // default handling instead.
            m_winePanel->clearButton()->click();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Right and Down both go forward, Left and Up back. The window gets these keys only when
        // the focused control has not used them itself.
        moveFocusInPanel(true);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveFocusInPanel(false);
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::moveFocusInPanel(bool forward)
{
    QWidget *focused = focusWidget();
    if (!focused)
        return;
    for (ProfilePanel *panel : {m_winePanel, m_foodPanel}) {
        // The wine panel is asked first, and the search stops at the panel that takes the move; if
        // neither does, the focus stays where it is.
        if (panel->moveFocus(focused, forward))
            return;
    }
}

} // namespace nettarin::app
