#pragma once

#include "app/commandline.h"
#include "app/dialogs/handlererrors.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace nettarin::app {

class MainWindow;
class UserDialogs;

// What later launches hand the running window (see cardreceiver.h), applied
// in the order it arrives. While a modal dialog is open
// (UserDialogs::isDialogOpen(), or any other modal window) it is held, so
// that what the dialog acts on stays as it was when the dialog opened
// ("Salva CSV…" writes the class it was asked for); once the dialog closes,
// what was held is applied in order and its cards that failed are named
// together in one error box.
class HandOverQueue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HandOverQueue)
public:
    // How often, while something is held, the queue looks whether the
    // dialog has closed.
    static constexpr int DialogCheckMilliseconds = 100;

    // `applied` runs after each hand-over is applied.
    HandOverQueue(MainWindow &window, UserDialogs &dialogs, std::function<void()> applied = {});

    // Cards handed over (none: only show the window), with a reference
    // (empty: none).
    void takeCards(const QStringList &cards, const QString &reference);
    // A collection asked for, with a reference (empty: none).
    void takeCollect(const CollectCommand &command, const QString &reference);

    // How many hand-overs wait for a dialog to close.
    qsizetype held() const { return m_held.size(); }

private:
    struct HandOver {
        QStringList cards;
        QString reference;
        std::optional<CollectCommand> collect;
    };

    bool dialogOpen() const;
    void take(HandOver handOver);
    // Applies what is held, unless a dialog is still open.
    void applyHeld();
    // Brings the window forward and applies one hand-over; the cards that
    // failed.
    QList<CardFailure> apply(const HandOver &handOver);

    MainWindow &m_window;
    UserDialogs &m_dialogs;
    std::function<void()> m_applied;
    QList<HandOver> m_held;
    QTimer m_dialogCheck;
};

} // namespace nettarin::app
