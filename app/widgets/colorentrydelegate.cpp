#include "app/widgets/colorentrydelegate.h"

#include "chart/colorresolve.h"

#include <QFontMetrics>
#include <QPainter>

namespace nettarin::app {

namespace {

constexpr int SwatchInset = 2;
constexpr int SwatchRight = 24;
constexpr int NameLeft = 28;
constexpr int MinimumEntryHeight = 9;

} // namespace

int ColorEntryDelegate::entryHeight(const QFont &font)
{
    return qMax(MinimumEntryHeight, QFontMetrics(font).height() + 1);
}

void ColorEntryDelegate::paintEntry(QPainter *painter, const QRect &rect, CardColor color, const QString &name,
                                    bool highlighted, const QPalette &palette, const QFont &font)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(rect, palette.color(highlighted ? QPalette::Highlight : QPalette::Base));

    // The swatch: a 1-pixel frame in the window-text color, the color inside.
    const QRect swatch(QPoint(rect.left() + SwatchInset, rect.top() + SwatchInset),
                       QPoint(rect.left() + SwatchRight - 1, rect.bottom() - SwatchInset));
    if (swatch.width() > 0 && swatch.height() > 0) {
        painter->fillRect(swatch, palette.color(QPalette::WindowText));
        painter->fillRect(swatch.adjusted(1, 1, -1, -1), chart::resolveColor(color));
    }

    painter->setFont(font);
    painter->setPen(palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect(rect.left() + NameLeft, rect.top(), qMax(0, rect.width() - NameLeft), rect.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter->restore();
}

void ColorEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const CardColor color = static_cast<CardColor>(index.data(ColorRole).toInt());
    const bool highlighted = option.state & QStyle::State_Selected;
    paintEntry(painter, option.rect, color, index.data(Qt::DisplayRole).toString(), highlighted, option.palette,
               option.font);
}

QSize ColorEntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), entryHeight(option.font));
}

} // namespace nettarin::app
