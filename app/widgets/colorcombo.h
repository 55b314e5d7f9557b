#pragma once

#include "model/cardcolor.h"

#include <QComboBox>

namespace nettarin::app {

// The color combo of a profile: a drop-down list of the sixteen basic
// colors, each drawn as a swatch and its name, in the list and in the
// closed box. The color in force can be any color; one outside the sixteen leaves
// the box empty and stays in force. changed() is sent when the color in
// force changes, and once when the combo is first shown. The color changes
// only on a pick: the mouse wheel leaves it alone.
class ColorCombo final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorCombo)
public:
    explicit ColorCombo(CardColor initialColor, QWidget *parent = nullptr);

    CardColor color() const { return m_color; }
    // Makes the color the one in force and selects its first entry, or none.
    // Notifies unless that color was already in force and selected.
    void setColor(CardColor color);

    // The color of entry `index` (0 to 15).
    CardColor colorAt(int index) const;
    // The first entry with this color, or -1.
    int indexOfColor(CardColor color) const;

    void showPopup() override;

signals:
    void changed();

private:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    void picked(int index);

    CardColor m_color;
    bool m_shownBefore = false;
};

} // namespace nettarin::app
