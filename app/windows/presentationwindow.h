#pragma once

#include "chart/chartlegend.h"
#include "chartexport/chartencoding.h"

#include <QList>
#include <QRect>
#include <QWidget>

class QScreen;

namespace nettarin::app {

class ChartView;

// The chart alone on a whole screen, for a projector: as large as the screen
// holds it with the names of the wine and the dish under it (the legend of
// the printed chart), drawn at that size rather than enlarged. Escape and F11
// close it. Every other key goes on to the window it was opened from, as if
// typed there: a shortcut of that window does its work, any other key goes
// to the control with the focus there, so that the scores can be changed
// while the chart is shown.
class PresentationWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PresentationWindow)
public:
    // `keyWindow` takes the keys and owns the presentation.
    explicit PresentationWindow(QWidget *keyWindow);
    ~PresentationWindow() override;

    // Shows it full screen on `screen`, in front.
    void present(QScreen *screen);
    // What it shows; the chart is drawn again when what it draws changes,
    // the names when they do.
    void setContent(const chartexport::ChartContent &content);

    ChartView *chartView() const { return m_chartView; }
    // The names under the chart, each in its polygon's color.
    const QList<chart::LegendEntry> &names() const { return m_content.legend; }
    // Where the names lie, under the chart; empty when there are none.
    QRect namesArea() const;
    // How many times the chart has been drawn.
    int redrawCount() const { return m_redrawCount; }

signals:
    // It has been closed (or hidden).
    void closed();

private:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The keys go on as they are; none moves a focus here.
    bool focusNextPrevChild(bool next) override;

    // True for the keys that close it.
    static bool closesPresentation(const QKeyEvent *event);
    void forwardKey(const QKeyEvent *event);
    // Places the chart for the window's size and the names' height.
    void placeChart();
    chart::IdealWineOutline idealWine() const;

    QWidget *m_keyWindow;
    ChartView *m_chartView;
    chartexport::ChartContent m_content;
    bool m_hasContent = false;
    int m_redrawCount = 0;
};

} // namespace nettarin::app
