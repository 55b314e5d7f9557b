#include "app/widgets/colorcombo.h"

#include "app/widgets/colorentrydelegate.h"
#include "model/colornames.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace nettarin::app {

ColorCombo::ColorCombo(CardColor initialColor, QWidget *parent)
    : QComboBox(parent)
    , m_color(initialColor)
{
    setEditable(false);
    // The wheel neither gives the focus nor changes the color; a scroll
    // across the window must not pick a color by the way.
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new ColorEntryDelegate(this));
    for (int i = 0; i < BasicColorCount; ++i) {
        const ColorIdentifier &entry = ColorIdentifiers[std::size_t(i)];
        // The name without its "cl" prefix.
        addItem(QString::fromLatin1(entry.name).mid(2));
        setItemData(i, entry.value.value(), ColorEntryDelegate::ColorRole);
    }
    setMaxVisibleItems(BasicColorCount);
    setCurrentIndex(indexOfColor(m_color));
    // The user's pick; programmatic changes of the current index go through
    // setColor and notify there.
    connect(this, &QComboBox::activated, this, &ColorCombo::picked);
}

CardColor ColorCombo::colorAt(int index) const
{
    return static_cast<CardColor>(itemData(index, ColorEntryDelegate::ColorRole).toInt());
}

int ColorCombo::indexOfColor(CardColor color) const
{
    for (int i = 0; i < count(); ++i) {
        if (colorAt(i) == color)
            return i;
    }
    return -1;
}

void ColorCombo::setColor(CardColor color)
{
    const bool alreadySelected = color == m_color && currentIndex() >= 0 && colorAt(currentIndex()) == m_color;
    m_color = color;
    setCurrentIndex(indexOfColor(color));
    update();
    if (!alreadySelected)
        emit changed();
}

void ColorCombo::picked(int index)
{
    if (index < 0)
        return;
    const CardColor color = colorAt(index);
    if (color == m_color)
        return;
    m_color = color;
    emit changed();
}

void ColorCombo::showEvent(QShowEvent *event)
{
    QComboBox::showEvent(event);
    // The list is ready and its color selected when the combo is first
    // shown, which is announced once.
    if (!m_shownBefore) {
        m_shownBefore = true;
        setCurrentIndex(indexOfColor(m_color));
        emit changed();
    }
}

void ColorCombo::keyPressEvent(QKeyEvent *event)
{
    // Left and Right move through the list as Up and Down do.
    if (!(event->modifiers() & Qt::AltModifier) && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        QKeyEvent vertical(event->type(), event->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down, event->modifiers(),
                           event->text(), event->isAutoRepeat(), ushort(event->count()));
        QComboBox::keyPressEvent(&vertical);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
    // The arrow keys belong to the combo even where the list ends.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        event->accept();
}

void ColorCombo::wheelEvent(QWheelEvent *event)
{
    // Left to the window, focused or not; an open list scrolls itself.
    event->ignore();
}

void ColorCombo::showPopup()
{
    QComboBox::showPopup();
    // The list drops down below the box (above it when the screen ends
    // first), whatever the style would do.
    QWidget *popup = view()->window();
    if (!popup || popup == window())
        return;
    QPoint below = mapToGlobal(QPoint(0, height()));
    const QScreen *where = screen();
    if (where) {
        const QRect available = where->availableGeometry();
        if (below.y() + popup->height() > available.bottom() + 1)
            below.setY(mapToGlobal(QPoint(0, 0)).y() - popup->height());
    }
    popup->move(below);
}

void ColorCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    // Drawn as a white box with the arrow button beside it, as a list that
    // cannot be typed into looks on the classic desktop.
    option.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect box = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(box, palette().color(QPalette::Base));
    const int index = currentIndex();
    if (index < 0)
        return; // a color outside the list: the box stays empty
    const bool highlighted = hasFocus() && !view()->isVisible();
    ColorEntryDelegate::paintEntry(&painter, box, colorAt(index), itemText(index), highlighted, palette(), font());
}

} // namespace nettarin::app
