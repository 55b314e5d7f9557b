/*
 * Turns changes of the wine and food panels into steps on a QUndoStack. The last known state of
 * each side is kept in m_states; a panel's report or a recorded action ends in commit, which
 * compares it with the state now and pushes a step holding both. Undo and redo go through restore,
 * which writes a state back to the cards and the panel. While an action or a restore runs, m_busy
 * mutes the panels' reports, and m_typingOpen tells whether the next field edit may merge into the
 * last step.
 */
#include "app/windows/profilehistory.h"

#include "app/windows/cardoperations.h"
#include "app/windows/profilepanel.h"
#include "model/characteristics.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>

#include <span>

namespace nettarin::app {

namespace {

// The id that lets typing steps merge.
constexpr int TypingStepId = 1;

// The field that alone differs between two states of a side, from 1; 0 when
// the color differs or more than one field does.
int onlyChangedRow(const Profile &before, const Profile &after)
{
    if (before.color != after.color || before.texts.size() != after.texts.size())
        return 0;
    int row = 0;
    for (qsizetype i = 0; i < before.texts.size(); ++i) {
        if (before.texts[i] == after.texts[i])
            continue;
        // A second differing field ends the search. From {"5", "3"} to {"5", "4"} the result is 2,
        // to {"6", "4"} it is 0, and two equal states give 0 as well.
        if (row != 0)
            return 0;
        row = int(i) + 1;
    }
    return row;
}

QString sideWord(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("vino") : QStringLiteral("cibo");
}

// A recorded step's text: "cancellazione vino", "caricamento scheda
// alimenti".
QString recordedText(ProfileKind kind, ProfileHistory::Recorded what)
{
    if (what == ProfileHistory::Recorded::Clear)
        return QStringLiteral("cancellazione ") + sideWord(kind);
    return kind == ProfileKind::Wine ? QStringLiteral("caricamento scheda vino")
                                     : QStringLiteral("caricamento scheda alimenti");
}

// The text of a change made in the panel itself: the typing in one field
// ("modifica Acidità vino"), a color pick ("colore vino"), or else a change
// of the side ("modifica vino").
QString panelChangeText(ProfileKind kind, int row, const Profile &before, const Profile &after)
{
    const std::span<const Characteristic> rows = kind == ProfileKind::Wine
        ? std::span<const Characteristic>(WineCharacteristics)
        : std::span<const Characteristic>(FoodCharacteristics);
    // Rows count from 1, hence the - 1 below. Row 0, or one past the table, falls through to the
    // general texts.
    if (row > 0 && std::size_t(row) <= rows.size())
        return QStringLiteral("modifica %1 %2")
            .arg(QString::fromUtf8(rows[std::size_t(row) - 1].caption), sideWord(kind));
    if (before.color != after.color)
        return QStringLiteral("colore ") + sideWord(kind);
    return QStringLiteral("modifica ") + sideWord(kind);
}

// Marks the history busy for its lifetime.
class BusyScope
{
    Q_DISABLE_COPY_MOVE(BusyScope)
public:
    explicit BusyScope(int &busy)
        : m_busy(busy)
    {
        // A count rather than a flag: a scope that ends inside another leaves the history busy
        // until the outer one ends too.
        ++m_busy;
    }
    ~BusyScope() { --m_busy; }

private:
    int &m_busy;
};

} // namespace

// One step: a side before and after one user action. Pushed once the action
// is done, so its first redo has nothing to do.
class ProfileHistory::Step final : public QUndoCommand
{
public:
    Step(ProfileHistory &history, ProfileKind kind, SideState before, SideState after, int row, bool joinsTyping,
         const QString &text)
        : QUndoCommand(text)
        , m_history(history)
        , m_kind(kind)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_row(row)
        , m_joinsTyping(joinsTyping)
    {
    }

    void undo() override { m_history.restore(m_kind, m_before); }

    void redo() override
    {
        // QUndoStack::push calls redo at once, when the panel already shows the new state. That
        // first call just clears the flag; later ones restore.
        if (m_done) {
            m_done = false;
            return;
        }
        m_history.restore(m_kind, m_after);
    }

    // The id -1 keeps a step from merging, so clears, card loads and color picks stand alone.
    int id() const override { return m_row > 0 ? TypingStepId : -1; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const Step *>(other);
        // The newer step is folded into this one if it continued open typing in the same field of
        // the same side. This step keeps its own m_before and takes the newer m_after: "" to "7"
        // and "7" to "7,5" become one step from "" to "7,5".
        if (!next->m_joinsTyping || next->m_kind != m_kind || next->m_row != m_row)
            return false;
        m_after = next->m_after;
        return true;
    }

private:
    ProfileHistory &m_history;
    ProfileKind m_kind;
    SideState m_before;
    SideState m_after;
    int m_row;
    bool m_joinsTyping;
    bool m_done = true;
};

// Members are initialized in the order the class declares them. The panels and the cards must stay
// declared before m_states, because currentState reads them to fill it.
ProfileHistory::ProfileHistory(ProfilePanel *winePanel, ProfilePanel *foodPanel, CardOperations &cards, QObject *parent)
    : QObject(parent)
    , m_winePanel(winePanel)
    , m_foodPanel(foodPanel)
    , m_cards(cards)
    , m_stack(new QUndoStack(this))
    , m_states{currentState(ProfileKind::Wine), currentState(ProfileKind::Food)}
{
    for (ProfilePanel *panel : {m_winePanel, m_foodPanel}) {
        const ProfileKind kind = panel->kind();
        connect(panel, &ProfilePanel::changed, this, [this, kind] { panelChanged(kind); });
    }
}

ProfileHistory::~ProfileHistory() = default;

ProfilePanel *ProfileHistory::panelOf(ProfileKind kind) const
{
    return kind == ProfileKind::Wine ? m_winePanel : m_foodPanel;
}

ProfileHistory::SideState &ProfileHistory::stateOf(ProfileKind kind)
{
    return m_states[kind == ProfileKind::Wine ? 0 : 1];
}

ProfileHistory::SideState ProfileHistory::currentState(ProfileKind kind) const
{
    return SideState{panelOf(kind)->profile(), m_cards.cardFile(kind)};
}

void ProfileHistory::record(ProfileKind kind, Recorded what, const std::function<void()> &action)
{
    // An action recorded inside another becomes part of the outer step, and its own text is not
    // used.
    if (m_busy > 0) {
        action();
        return;
    }
    {
        // The panel's reports are ignored while the action runs. The one commit afterwards
        // compares the states, so clearing several fields makes a single step and an action that
        // changes nothing makes none.
        const BusyScope busy(m_busy);
        action();
    }
    commit(kind, 0, recordedText(kind, what));
}

void ProfileHistory::adoptCardFile(ProfileKind kind)
{
    // Without this the next edit's step would start from the old card file, and undoing that edit
    // would bring the old file back.
    stateOf(kind).cardFile = m_cards.cardFile(kind);
}

void ProfileHistory::endTyping()
{
    m_typingOpen = false;
}

void ProfileHistory::panelChanged(ProfileKind kind)
{
    if (m_busy > 0)
        return;
    const Profile &before = stateOf(kind).profile;
    const Profile after = panelOf(kind)->profile();
    const int row = onlyChangedRow(before, after);
    commit(kind, row, panelChangeText(kind, row, before, after));
}

void ProfileHistory::commit(ProfileKind kind, int row, const QString &text)
{
    SideState now = currentState(kind);
    SideState &last = stateOf(kind);
    if (now == last)
        return;
    // Read before m_typingOpen is set anew below. It says only that typing was open; mergeWith
    // still checks the side and the field, so going from row 3 to row 4 starts a new step.
    const bool joinsTyping = row > 0 && m_typingOpen;
    auto *step = new Step(*this, kind, last, now, row, joinsTyping, text);
    last = std::move(now);
    // The stack owns the step from here and deletes it if it merges, so it must not be used after
    // this line.
    m_stack->push(step);
    m_typingOpen = row > 0;
}

void ProfileHistory::restore(ProfileKind kind, const SideState &state)
{
    {
        // Without the busy scope, the reports setProfile causes would push new steps in the middle
        // of an undo or redo.
        const BusyScope busy(m_busy);
        m_cards.setCardFile(kind, state.cardFile);
        panelOf(kind)->setProfile(state.profile);
    }
    // The state is read back rather than copied from `state`, so the next comparison starts from
    // what the panel really holds.
    stateOf(kind) = currentState(kind);
    // An edit after an undo or redo must start its own step instead of merging into the step now
    // on top.
    m_typingOpen = false;
}

QAction *ProfileHistory::createUndoAction(QObject *parent) const
{
    return m_stack->createUndoAction(parent, QStringLiteral("Annulla"));
}

QAction *ProfileHistory::createRedoAction(QObject *parent) const
{
    return m_stack->createRedoAction(parent, QStringLiteral("Ripeti"));
}

} // namespace nettarin::app
