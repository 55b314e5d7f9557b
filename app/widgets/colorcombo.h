#pragma once

#include "model/tcolor.h"

#include <QComboBox>

namespace nettarin::app {

// The colour combo of a profile: a drop-down list of the sixteen basic
// colours, each drawn as a swatch and its name, in the list and in the
// closed box. The colour in force can be any colour; one outside the sixteen leaves
// the box empty and stays in force. changed() is sent when the colour in
// force changes, and once when the combo is first shown. The colour changes
// only on a pick: the mouse wheel leaves it alone.
class ColorCombo final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorCombo)
public:
    explicit ColorCombo(TColor initialColor, QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    // Makes the colour the one in force and selects its first entry, or none.
    // Notifies unless that colour was already in force and selected.
    void setColor(TColor color);

    // The colour of entry `index` (0 to 15).
    TColor colorAt(int index) const;
    // The first entry with this colour, or -1.
    int indexOfColor(TColor color) const;

    void showPopup() override;

signals:
    void changed();

private:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    void picked(int index);

    TColor m_color;
    bool m_shownBefore = false;
};

} // namespace nettarin::app
