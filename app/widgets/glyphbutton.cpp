#include "app/widgets/glyphbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace nettarin::app {

GlyphButton::GlyphButton(const QString &caption, const QPixmap &picture, int margin, QWidget *parent)
    : QPushButton(caption, parent)
    , m_picture(picture)
    , m_margin(margin)
{
}

QRect GlyphButton::pictureRect() const
{
    const QSize size = m_picture.deviceIndependentSize().toSize();
    return QRect(QPoint(m_margin, (height() - size.height()) / 2), size);
}

QRect GlyphButton::captionRect() const
{
    const int left = m_margin + pictureRect().width();
    return QRect(left, 0, width() - left, height());
}

void GlyphButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // A pressed button shows its contents shifted as the style says.
    QPoint shift;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }

    painter.drawPixmap(pictureRect().topLeft() + shift, m_picture);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(captionRect().translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        focus.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace nettarin::app
