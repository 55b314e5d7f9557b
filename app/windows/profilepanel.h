#pragma once

#include "model/characteristics.h"
#include "model/profile.h"

#include <QChar>
#include <QList>
#include <QWidget>

#include <span>

namespace nettarin::app {

class ClearButton;
class ColorCombo;
class GroupBox;
class PictureButton;
class ScoreField;

// One profile on the main window, the wine's or the food's: a group box with
// a score field and its caption per row, the color combo, the clear button
// and the load and save card buttons. The panel's height follows from its
// row count. Its focus chain is the fields in row order, the clear button,
// the color combo; the arrow keys move round it.
class ProfilePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfilePanel)
public:
    static constexpr int PanelWidth = 197;

    ProfilePanel(ProfileKind kind, QChar decimalSeparator, QWidget *parent = nullptr);

    // The height of a panel with this many rows.
    static int heightFor(int rowCount);

    ProfileKind kind() const { return m_kind; }
    int rowCount() const { return int(m_fields.size()); }
    // The score field of a row, from 1.
    ScoreField *field(int row) const;
    ColorCombo *colorCombo() const { return m_colorCombo; }
    ClearButton *clearButton() const { return m_clearButton; }
    PictureButton *loadButton() const { return m_loadButton; }
    PictureButton *saveButton() const { return m_saveButton; }

    // How setProfile() reports what it changes.
    enum class ChangeReports {
        // One changed() at the end, when anything changed: an undo or a redo.
        Once,
        // A changed() for each field whose text changes, in row order, then
        // one for the color if it changes, as if each were entered in turn:
        // a card load.
        EachPart,
    };

    // The profile as the panel shows it now.
    Profile profile() const;
    // Shows `profile`: every field's text as given, in row order, then the
    // color.
    void setProfile(const Profile &profile, ChangeReports reports = ChangeReports::Once);
    // The controls the Tab key visits, in order.
    QList<QWidget *> focusChain() const;

    void setDecimalSeparator(QChar separator);

    // Sets every field to 0, in row order; the color stays. The clear
    // button leaves it to the window, which makes the clear one undo step.
    void clear();
    // Moves the focus from a control of the chain to the next (or previous)
    // one that takes it, wrapping round; false when the focus is not in the
    // chain.
    bool moveFocus(QWidget *from, bool forward);

signals:
    // A score or the color has changed.
    void changed();
    void loadRequested();
    void saveRequested();

private:
    void partChanged();
    // The names and descriptions a screen reader reads.
    void describeControls(std::span<const Characteristic> rows);

    ProfileKind m_kind;
    GroupBox *m_group;
    QList<ScoreField *> m_fields;
    PictureButton *m_loadButton;
    PictureButton *m_saveButton;
    ClearButton *m_clearButton;
    ColorCombo *m_colorCombo;
    // Inside setProfile, reporting once: the fields' and the combo's reports
    // wait for its one changed().
    bool m_settingProfile = false;
};

} // namespace nettarin::app
