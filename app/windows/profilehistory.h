#pragma once

#include "model/profile.h"

#include <QObject>
#include <QString>

class QAction;

#include <array>
#include <functional>

class QUndoStack;

namespace nettarin::app {

class CardOperations;
class ProfilePanel;

// The window's undo history. Each step is one user action on one side: a
// clear, a card load, a color pick, or the typing in one score field (its
// keys, spin button and arrow keys, merged until another field or another
// action is used). Undoing a step gives the side back as it was before it:
// the field texts, the color and the card it shows as loaded. Each step has
// an Italian text that names it ("cancellazione vino", "colore cibo"...),
// which the undo and redo actions show after their own word.
class ProfileHistory final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileHistory)
public:
    // A side as the history restores it.
    struct SideState {
        Profile profile;
        QString cardFile;

        bool operator==(const SideState &) const = default;
    };

    // What a recorded step does to its side.
    enum class Recorded {
        Clear,
        CardLoad,
    };

    // Follows the panels' changes from now on; both panels and `cards` must
    // outlive the history.
    ProfileHistory(ProfilePanel *winePanel, ProfilePanel *foodPanel, CardOperations &cards, QObject *parent);
    ~ProfileHistory() override;

    // Runs `action` (which must not throw) as one step of the side, whatever
    // it changes and however often the panel reports it.
    void record(ProfileKind kind, Recorded what, const std::function<void()> &action);
    // Takes the card the side shows now as part of its state, without a step
    // (a card saved under a new name).
    void adoptCardFile(ProfileKind kind);
    // The typing in progress ends: the next edit of a field is a new step.
    void endTyping();

    // The actions that undo and redo the last step, their text "Annulla" or
    // "Ripeti" followed by the step's, enabled while there is a step to undo
    // or redo.
    QAction *createUndoAction(QObject *parent) const;
    QAction *createRedoAction(QObject *parent) const;

private:
    class Step;

    ProfilePanel *panelOf(ProfileKind kind) const;
    SideState &stateOf(ProfileKind kind);
    SideState currentState(ProfileKind kind) const;
    // A change the panel reported outside any recorded action: typing or a
    // color pick.
    void panelChanged(ProfileKind kind);
    // Pushes a step named `text` from the side's last state to its state
    // now, if they differ; `row` is the field typed in, or 0.
    void commit(ProfileKind kind, int row, const QString &text);
    void restore(ProfileKind kind, const SideState &state);

    ProfilePanel *m_winePanel;
    ProfilePanel *m_foodPanel;
    CardOperations &m_cards;
    QUndoStack *m_stack;
    // The wine's last state, then the food's.
    std::array<SideState, 2> m_states;
    // Inside a recorded action or a restore: the panel's reports are not steps.
    int m_busy = 0;
    // The last step is typing that the next edit of the same field joins.
    bool m_typingOpen = false;
};

} // namespace nettarin::app
