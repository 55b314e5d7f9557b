#pragma once

#include "app/windows/toolwindow.h"
#include "model/pairing.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace nettarin::app {

// The evaluation window: the pairing verdict of the wine and the dish on the
// main window, in words. It shows the level (large) and the score ("–" when
// the profiles are incomplete), the six rows with a colored mark each (green
// balanced, amber one point beyond the band, red further, grey not scored)
// and, under the verdict of each failing row, its advice (under a sweetness
// row balanced by the dish's salt or bitterness, the note that says so); a
// legend of the marks; each row's tooltip names its fields and principle.
// Then the warnings and a line saying whose the thresholds are. Not modal
// and one instance: the main window fills it on every redraw of the chart
// while it is open.
//
// "Mostra il vino ideale" asks the main window to draw the dish's ideal wine
// on the chart while this window is open, and lists its values here under
// the box. Ctrl+C and "Copia" put the verdict
// on the clipboard as the same plain text nettarin-pair prints, and as HTML
// with the rows in a table. It closes with
// its title bar, Escape or "Chiudi"; closing only hides it. It is a tool
// window of the main window (its parent), so it stays above it.
class EvaluationWindow final : public ToolWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvaluationWindow)
public:
    explicit EvaluationWindow(QWidget *parent = nullptr);

    // Shows the verdict of the wine and the dish going by these names.
    void showVerdict(const pairing::Verdict &verdict, const QString &wineName, const QString &foodName);
    // The verdict shown now as plain text, as nettarin-pair prints it.
    QString reportText() const;
    void copyToClipboard() override;

    // Opens it and brings it to the front: the first time clear of `chart`
    // (the main window's chart, where the ideal wine is drawn), beside
    // `mainWindow` where the screen has room for it, else where it covers
    // the least of the chart (clearOfChartPosition()); after that where the
    // user left it. Its long texts wrap, so that it stays narrow; when it
    // grows it stays whole on its screen, and ticking "Mostra il vino
    // ideale" moves it clear of the chart again when it covers it.
    void openClearOf(const QWidget *mainWindow, const QWidget *chart);

    // Whether the chart should show the ideal wine: the box is ticked and
    // the window is open.
    bool showsIdealWine() const;
    QCheckBox *idealWineBox() const { return m_idealWineBox; }

signals:
    // What showsIdealWine() answers may have changed.
    void idealWineChanged();

private:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The frame's rectangle on the screen (the window's own rectangle until
    // the window manager has framed it).
    QRect outerGeometry() const;
    // The available area of the main window's screen (or of the window's).
    QRect availableArea() const;
    // Moves the window clear of the chart, as on its first opening.
    void placeClearOfChart();
    // Moves it back whole onto its screen, when it is not.
    void keepOnScreen();

    struct RowWidgets {
        QLabel *food;
        QLabel *wine;
        QFrame *mark;
        QLabel *verdict;
        QLabel *advice;
    };

    QLabel *m_level;
    QLabel *m_score;
    std::array<RowWidgets, pairing::RowCount> m_rows;
    QLabel *m_warnings;
    QCheckBox *m_idealWineBox;
    QLabel *m_idealWine;
    QPushButton *m_copyButton;
    QPushButton *m_closeButton;

    QPointer<const QWidget> m_mainWindow;
    QPointer<const QWidget> m_chart;
    bool m_placed = false;

    pairing::Verdict m_verdict;
    QString m_wineName;
    QString m_foodName;
};

} // namespace nettarin::app
