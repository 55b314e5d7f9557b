#pragma once

#include <QPixmap>
#include <QPushButton>

namespace nettarin::app {

// A push button with a picture at a fixed margin from its left edge, vertically
// centred, and its caption centred in the space between the picture and the
// right edge. The face is the style's push-button bevel.
class GlyphButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlyphButton)
public:
    GlyphButton(const QString &caption, const QPixmap &picture, int margin, QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }
    int margin() const { return m_margin; }

    // Where the picture and the caption go on a button of the current size.
    QRect pictureRect() const;
    QRect captionRect() const;

private:
    void paintEvent(QPaintEvent *event) override;

    QPixmap m_picture;
    int m_margin;
};

} // namespace nettarin::app
