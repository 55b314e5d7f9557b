#pragma once

#include "chart/chartcanvas.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace nettarin::app {

// The chart view: shows the chart's drawing surface, which it owns. The
// surface comes into being at its first use, at the device pixel ratio of
// the screen, so the chart stays sharp on a high-density screen while every
// chart coordinate keeps its logical value.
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

signals:
    // The chart has been painted on screen.
    void painted();

private:
    void paintEvent(QPaintEvent *event) override;

    std::unique_ptr<chart::ChartCanvas> m_canvas;
    std::function<QString()> m_descriptionSource;
};

} // namespace nettarin::app
