#include "app/widgets/autosizelabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace nettarin::app {

AutoSizeLabel::AutoSizeLabel(Sizing sizing, QWidget *parent)
    : QLabel(parent)
    , m_sizing(sizing)
{
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    setWordWrap(sizing == Sizing::WrapKeepWidth);
    setFocusPolicy(Qt::NoFocus);
}

void AutoSizeLabel::place(const QRect &designRect, const QString &caption)
{
    setGeometry(designRect);
    m_placed = true;
    setCaption(caption);
}

void AutoSizeLabel::setCaption(const QString &caption)
{
    setText(caption);
    adjustToText();
}

void AutoSizeLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustToText();
}

void AutoSizeLabel::adjustToText()
{
    if (!m_placed)
        return;
    const QRect old = geometry();
    const QFontMetrics metrics(font());

    if (m_sizing == Sizing::WrapKeepWidth) {
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, old.width(), 0), Qt::AlignLeft | Qt::TextWordWrap,
                                                   text());
        setGeometry(old.x(), old.y(), old.width(), wrapped.height());
        return;
    }

    const QSize textSize = metrics.size(0, text());
    const int x = m_sizing == Sizing::KeepRightEdge ? old.x() + old.width() - textSize.width() : old.x();
    setGeometry(x, old.y(), textSize.width(), textSize.height());
}

} // namespace nettarin::app
