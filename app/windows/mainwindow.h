#pragma once

#include "app/dialogs/handlererrors.h"
#include "model/characteristics.h"
#include "model/result.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QScrollBar;

// Named here only by reference or as a return type: the window's source and
// the callers of chartContent() and classDrawing() include their headers.
namespace nettarin::chart {
class ChartCanvas;
struct ClassDrawing;
} // namespace nettarin::chart
namespace nettarin::chartexport {
struct ChartContent;
} // namespace nettarin::chartexport

namespace nettarin::app {

class CardOperations;
struct CardRouting;
class ClassCollection;
class ChartActions;
class ClassWindow;
class ChartView;
class EvaluationWindow;
class InfoDialog;
class LinkLabel;
class PresentationWindow;
class ProfileHistory;
class ProfilePanel;
class ScoreField;
class UserDialogs;
enum class WindowAction;

// The main window: the chart on the left, the wine and food panels on the
// right, the logo and three link labels over the chart's corners. Every change
// of a score or a color redraws the whole chart at once.
//
// It opens 870 x 660 and may be resized: the chart stays square and fills
// the height (or the width the panels leave), drawn anew at its size; the
// panels keep theirs beside it, and scroll up and down when the window is
// lower than they are.
class MainWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    static constexpr int ClientWidth = 870;
    static constexpr int ClientHeight = 660;
    // The smallest chart the window shrinks to.
    static constexpr int MinimumChartSide = 300;

    // The card buttons and the error box ask through `dialogs`, which must
    // outlive the window.
    explicit MainWindow(UserDialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The score fields by row, from 1: wine 1 .. 9, food 1 .. 11.
    ScoreField *wineField(int row) const;
    ScoreField *foodField(int row) const;
    ProfilePanel *winePanel() const { return m_winePanel; }
    ProfilePanel *foodPanel() const { return m_foodPanel; }
    ChartView *chartView() const { return m_chartView; }
    // Copy, save and print of the chart.
    ChartActions *chartActions() const { return m_chartActions; }
    // What the chart shows now, for a copy, a file or a page: the two
    // profiles, and for the legend the names of the cards last loaded or
    // saved (the colors' names for a side without one).
    chartexport::ChartContent chartContent() const;
    // The one information dialog, built right after the first paint or on
    // the first call, whichever comes first.
    InfoDialog *infoDialog();
    LinkLabel *evaluationLink() const { return m_evaluationLink; }
    // The evaluation window, made at its first opening; null before.
    EvaluationWindow *evaluationWindow() const { return m_evaluationWindow; }

    // The working folder at start-up, followed by one path separator; the
    // card dialogs open there first.
    QString startFolder() const { return m_startFolder; }

    // The decimal separator used to read the scores (the user's regional
    // one); the fields follow it.
    QChar decimalSeparator() const { return m_decimalSeparator; }
    void setDecimalSeparator(QChar separator);

    // Opens cards named on the command line, dropped on the window or sent
    // by a second start, as routeCards() (cardrouting.h) sends them: the
    // class window for the class, a side's card into its side as the card
    // buttons load it; a class without a reference that has one card to read
    // loads it as a side's card. Any other name fails; the failures are
    // reported together in one error box, after the rest is opened.
    void openCards(const QStringList &paths, const QString &reference = QString());
    // Opens cards as openCards() does, but gives back the failures, in the
    // order their cards were named, instead of showing them.
    QList<CardFailure> openCardsQuietly(const QStringList &paths, const QString &reference = QString());
    // Opens the class window with these cards, all of the kind given,
    // marked against `reference` (empty: none).
    void openClass(ProfileKind kind, const QStringList &cards, const QString &reference = QString());
    // Asks for several cards of one kind and opens them as a class.
    void chooseClass();
    // The class window, made at its first opening; null before.
    ClassWindow *classWindow() const { return m_classWindow; }
    // The collection of a class's cards from the students' phones
    // ("Raccogli dalla classe…", `nettarin --collect`).
    ClassCollection *collection() const { return m_collection; }

    // Undo and redo of the window's steps: a clear, a card load, a color
    // pick, the typing in one field. Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y
    // redo, wherever the focus is in the window. Their texts name the step
    // ("Annulla cancellazione vino", "Ripeti colore cibo"), and each is
    // enabled while there is a step to undo or redo.
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }

    // Makes the window fit the available area of its screen, frame
    // included, when it is larger (a small screen, a large scale factor),
    // and centres it there; at the default size on a screen that holds it,
    // nothing changes.
    void fitToScreen();
    void fitInto(const QRect &available);
    // The scroll bar of the panels, shown when the window is lower than
    // they are.
    QScrollBar *panelScrollBar() const { return m_panelScroll; }

    // The chart alone on the whole screen, names under it; null until first
    // shown.
    PresentationWindow *presentation() const { return m_presentation; }

    // How many times the chart has been redrawn.
    int redrawCount() const { return m_redrawCount; }

    // What a side's clear, load and save buttons do. A clear is one step:
    // every field to 0, the color kept, and no card shown.
    void clearSide(ProfileKind kind);
    // Asks for a card of the side's kind and loads it as one step; a card
    // that fails is reported in the error box and changes nothing.
    void loadCard(ProfileKind kind);
    // Asks for a name and saves the side as a card, which the side then
    // shows; an error is reported in the error box.
    void saveCard(ProfileKind kind);
    // Asks for a card of either kind and opens it as openCards() does: into
    // the side its extension names.
    void openCard();

    // The window's own action for a key of the table in windowkeys.h that
    // the chart's actions do not hold.
    QAction *keyAction(WindowAction action) const;

public slots:
    void showInformation();
    // Opens the evaluation window, or brings it to the front.
    void showEvaluation();
    // Draws the chart again from the panels: frame, wine, food.
    void redraw();
    // Shows the chart full screen, or closes it when it is shown.
    void togglePresentation();

private:
    // Opens cards sent where `routing` says (openCards()), `paths` the cards
    // as named.
    QList<CardFailure> openRouted(CardRouting routing, const QStringList &paths, const QString &reference);
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The score fields would take a dragged card as text; the window takes
    // it from them.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // True when the event carried cards and was handled.
    bool handleCardDrag(QEvent *event);

    void buildWindow();
    void addUndoActions();
    // The actions that give the card buttons and the links their keys.
    void addKeyActions();
    // Tooltips naming the keys, and the names a screen reader reads.
    void describeControls();
    // The chart's description for a screen reader: the scores by axis, and
    // the level of the pairing while the evaluation window is open.
    QString chartDescription() const;
    // True for a key that the window's undo or redo takes.
    bool isUndoKey(const QKeyEvent *event) const;
    // True for a key of the window's table (windowkeys.h).
    static bool isWindowKey(const QKeyEvent *event);
    ProfilePanel *panelOf(ProfileKind kind) const;
    void arrangeTabOrder();
    void drawInitialChart();
    // The chart as the panels give it, on any surface.
    // The class the chart draws under the profiles: while the class window
    // is open with its box ticked.
    std::optional<chart::ClassDrawing> classDrawing() const;
    // The card of the student chosen in the class window while its side
    // shows it; empty otherwise.
    QString shownStudent() const;
    void drawChart(chart::ChartCanvas &canvas) const;
    // Lays out the chart, its labels and the panels for the window's size.
    void placeControls();
    // Scrolls the panels so that the control shows whole.
    void scrollPanelsTo(const QWidget *control);
    // Shows the window's chart and names in the presentation, when shown.
    void updatePresentation();
    // Runs a card operation and reports an error it raises in the error box.
    void runCardOperation(const std::function<Result<void>()> &operation);
    // Arrow keys move the focus within a panel, wrapping there.
    void moveFocusInPanel(bool forward);
    // Fills the evaluation window from the panels, when it is open.
    void updateEvaluation();
    // The class window, made the first time.
    ClassWindow *madeClassWindow();
    // Loads one card into the side its name says, as one step; the error,
    // if any, in the error box's words.
    QString loadCardFile(ProfileKind kind, const QString &path);

    UserDialogs &m_dialogs;
    QChar m_decimalSeparator;
    QString m_startFolder;
    ChartView *m_chartView = nullptr;
    QLabel *m_logo = nullptr;
    LinkLabel *m_webLink = nullptr;
    LinkLabel *m_informationLink = nullptr;
    ProfilePanel *m_winePanel = nullptr;
    ProfilePanel *m_foodPanel = nullptr;
    InfoDialog *m_infoDialog = nullptr;
    LinkLabel *m_evaluationLink = nullptr;
    EvaluationWindow *m_evaluationWindow = nullptr;
    ClassWindow *m_classWindow = nullptr;
    ClassCollection *m_collection = nullptr;
    std::unique_ptr<CardOperations> m_cards;
    ChartActions *m_chartActions = nullptr;
    ProfileHistory *m_history = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QList<QAction *> m_keyActions;
    QScrollBar *m_panelScroll = nullptr;
    PresentationWindow *m_presentation = nullptr;
    int m_redrawCount = 0;
    bool m_activatedBefore = false;
};

} // namespace nettarin::app
