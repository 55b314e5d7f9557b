#pragma once

#include "model/cardcolor.h"

#include <QStyledItemDelegate>

namespace nettarin::app {

// Draws one entry of a color list: the background (the selection color
// when highlighted), a swatch framed in the window-text color from 2 pixels
// inside the left, top and bottom edges to 24 pixels right of the left edge,
// and the name, vertically centred, 28 pixels right of the left edge.
class ColorEntryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorEntryDelegate)
public:
    // The item data role that holds an entry's CardColor.
    static constexpr int ColorRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    // One entry, as the open list and the closed box both draw it.
    static void paintEntry(QPainter *painter, const QRect &rect, CardColor color, const QString &name, bool highlighted,
                           const QPalette &palette, const QFont &font);
    // The text height of the font plus 1, at least 9.
    static int entryHeight(const QFont &font);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace nettarin::app
