#pragma once

#include <QColor>
#include <QWidget>

namespace nettarin::app {

// A lowered, etched horizontal line along the top edge of the widget: one
// shadow row with one highlight row under it, as long as the widget is wide.
class EtchedLine : public QWidget
{
    Q_OBJECT
public:
    EtchedLine(const QColor &highlight, const QColor &shadow, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_highlight;
    QColor m_shadow;
};

} // namespace nettarin::app
