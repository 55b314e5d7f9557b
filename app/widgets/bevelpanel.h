#pragma once

#include <QColor>
#include <QWidget>

namespace nettarin::app {

// A captionless panel framed by two 1-pixel bevels: a lowered outer one and a
// raised inner one, so its face looks set into the window. It never takes the
// focus; its children lie on its face.
class BevelPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BevelPanel)
public:
    BevelPanel(const QColor &highlight, const QColor &shadow, QWidget *parent = nullptr);

private:
    void paintEvent(QPaintEvent *event) override;

    QColor m_highlight;
    QColor m_shadow;
};

} // namespace nettarin::app
