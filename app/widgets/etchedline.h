#pragma once

#include <QColor>
#include <QWidget>

namespace nettarin::app {

// A lowered, etched horizontal line along the top edge of the widget: one
// shadow row with one highlight row under it, as long as the widget is wide.
class EtchedLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EtchedLine)
public:
    EtchedLine(const QColor &highlight, const QColor &shadow, QWidget *parent = nullptr);

private:
    void paintEvent(QPaintEvent *event) override;

    QColor m_highlight;
    QColor m_shadow;
};

} // namespace nettarin::app
