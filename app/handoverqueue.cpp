#include "app/handoverqueue.h"

#include "app/dialogs/userdialogs.h"
#include "app/windows/classcollection.h"
#include "app/windows/mainwindow.h"

#include <QApplication>

#include <utility>

namespace nettarin::app {

namespace {

// Brings the window to the front, out of the taskbar if need be.
void bringForward(MainWindow &window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

HandOverQueue::HandOverQueue(MainWindow &window, UserDialogs &dialogs, std::function<void()> applied)
    : m_window(window)
    , m_dialogs(dialogs)
    , m_applied(std::move(applied))
{
    m_dialogCheck.setInterval(DialogCheckMilliseconds);
    connect(&m_dialogCheck, &QTimer::timeout, this, &HandOverQueue::applyHeld);
}

void HandOverQueue::takeCards(const QStringList &cards, const QString &reference)
{
    take({cards, reference, std::nullopt});
}

void HandOverQueue::takeCollect(const CollectCommand &command, const QString &reference)
{
    take({{}, reference, command});
}

bool HandOverQueue::dialogOpen() const
{
    // The dialogs' own, and any other modal window (the collection's start).
    return m_dialogs.isDialogOpen() || QApplication::activeModalWidget() != nullptr;
}

void HandOverQueue::take(HandOver handOver)
{
    // Nothing goes ahead of what is held already.
    if (m_held.isEmpty() && !dialogOpen()) {
        if (const QList<CardFailure> failures = apply(handOver); !failures.isEmpty())
            m_dialogs.showError(&m_window, failedCardsMessage(failures));
        if (m_applied)
            m_applied();
        return;
    }
    m_held.append(std::move(handOver));
    m_dialogCheck.start();
}

void HandOverQueue::applyHeld()
{
    if (dialogOpen())
        return;
    m_dialogCheck.stop();
    const QList<HandOver> held = std::exchange(m_held, {});
    QList<CardFailure> failures;
    for (qsizetype i = 0; i < held.size(); ++i) {
        failures += apply(held[i]);
        if (i + 1 == held.size() && !failures.isEmpty())
            m_dialogs.showError(&m_window, failedCardsMessage(failures));
        if (m_applied)
            m_applied();
    }
}

QList<CardFailure> HandOverQueue::apply(const HandOver &handOver)
{
    bringForward(m_window);
    if (handOver.collect) {
        m_window.collection()->start(*handOver.collect, handOver.reference);
        return {};
    }
    if (handOver.cards.isEmpty() && handOver.reference.isEmpty())
        return {};
    return m_window.openCardsQuietly(handOver.cards, handOver.reference);
}

} // namespace nettarin::app
