#pragma once

#include "chartcanvas.h"

#include <QWidget>

#include <memory>

namespace nettarin::app {

// The chart image: shows the chart's drawing surface, which it owns. The
// surface comes into being at its first use, at the device pixel ratio of
// the screen, so the chart stays sharp on a high-density screen while every
// chart coordinate keeps its logical value.
class ChartImage : public QWidget
{
    Q_OBJECT
public:
    explicit ChartImage(QWidget *parent = nullptr);
    ~ChartImage() override;

    chart::ChartCanvas &canvas();
    bool hasCanvas() const { return m_canvas != nullptr; }

signals:
    // The image has been painted on screen.
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<chart::ChartCanvas> m_canvas;
};

} // namespace nettarin::app
