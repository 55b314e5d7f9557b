#pragma once

#include "chart/chartcanvas.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace nettarin::app {

// The chart view: shows the chart's drawing surface, which it owns. The
// surface comes into being at its first use, with as many pixels as the view
// shows on its screen (660 logical pixels square at the screen's device pixel
// ratio, more or fewer when the view is larger or smaller), so the chart
// stays sharp at any size and density while every chart coordinate keeps its
// logical value. The view is meant to be square.
class ChartView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartView)
public:
    explicit ChartView(QWidget *parent = nullptr);
    ~ChartView() override;

    chart::ChartCanvas &canvas();
    bool hasCanvas() const { return m_canvas != nullptr; }

    // What the chart shows, in words, for a screen reader: made by `source`
    // only when asked.
    void setDescriptionSource(std::function<QString()> source) { m_descriptionSource = std::move(source); }
    QString description() const;
    // Tells a screen reader, when one listens, that the description has
    // changed.
    void descriptionChanged();
    // What the chart shows, drawn again on a new surface whenever the view's
    // size or its screen's density changes; without it the old surface is
    // stretched to the view.
    using Drawing = std::function<void(chart::ChartCanvas &)>;
    void setDrawing(Drawing drawing) { m_drawing = std::move(drawing); }
    // Runs the drawing on the surface and shows it.
    void redraw();

signals:
    // The chart has been painted on screen.
    void painted();

private:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Device pixels per chart pixel for the view's size and screen.
    qreal surfaceRatio() const;
    // Makes a new surface and draws on it when the one there no longer
    // matches the view.
    void renewSurface();

    std::unique_ptr<chart::ChartCanvas> m_canvas;
    std::function<QString()> m_descriptionSource;
    Drawing m_drawing;
};

} // namespace nettarin::app
