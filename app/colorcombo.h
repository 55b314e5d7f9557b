#pragma once

#include "tcolor.h"

#include <QComboBox>

namespace nettarin::app {

// The colour combo of a profile: a drop-down list of the sixteen basic
// colours, each drawn as a swatch and its name, in the list and in the
// closed box. ColorValue can hold any colour; one outside the sixteen leaves
// the box empty and stays in force. OnChange is sent when the colour in
// force changes, and once when the combo is first shown. The colour changes
// only on a pick: the mouse wheel leaves it alone.
class ColorCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ColorCombo(TColor initialColor, QWidget *parent = nullptr);

    TColor ColorValue() const { return m_color; }
    // Makes the colour the one in force and selects its first entry, or none.
    // Notifies unless that colour was already in force and selected.
    void setColorValue(TColor color);

    // The colour of entry `index` (0 to 15).
    TColor colorAt(int index) const;
    // The first entry with this colour, or -1.
    int indexOfColor(TColor color) const;

    void showPopup() override;

signals:
    void OnChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void wheelEvent(QWheelEvent *event) override;
    void picked(int index);

    TColor m_color;
    bool m_shownBefore = false;
};

} // namespace nettarin::app
