#pragma once

#include "collect/collectionstate.h"
#include "collect/collectionwork.h"
#include "model/result.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace nettarin::collect {

// A collection run for the window: the session and its server live in a
// thread of their own, so that writing a card, drawing the teacher's chart
// or a client that stalls never holds up the window. The window only sees
// CollectionState copies, sent after every change, and asks for the reveal,
// the close and the stop, which the collection's thread carries out.
class CollectionRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionRunner)
public:
    explicit CollectionRunner(QObject *parent = nullptr);
    // Stops a collection still running, answering what is in flight, and
    // waits for its thread.
    ~CollectionRunner() override;

    // Opens the session and starts its server in the collection's thread,
    // waiting only for these two (never for a client); the first state, or
    // why not in Italian (the session cannot be opened, the server cannot
    // listen). One collection at a time: refused while one runs.
    Result<CollectionState> start(const CollectionStart &start);
    bool isRunning() const;
    // The state last received: the one start() gave, then each change's.
    const CollectionState &state() const;

    // Each is carried out in the collection's thread; its outcome comes back
    // as stateChanged(), or refused() with the Italian sentence saying why.
    // Once stop() is asked, they are ignored.
    void reveal();
    void closeCollection();
    // Takes the card at `absolutePath` as the reference, once the collection
    // runs (the teacher picks it later): read and checked against the
    // collection's kind, kept in the session file.
    void setReference(const QString &absolutePath);
    // Takes the tasting's context in place of the session's, kept in the
    // session file and shown on the students' pages.
    void setContext(const TastingContext &context);
    // Stops the server once the answers in flight are sent; stopped() then.
    void stop();
    // stop(), then waits up to `milliseconds` for the thread to end (the
    // program quitting); past them, the collection's thread ends without
    // waiting for the last answers. stopped() is emitted before it returns.
    void stopAndWait(int milliseconds);

signals:
    // After each change: a card new or replaced, the reveal, the close.
    void stateChanged(const nettarin::collect::CollectionState &state);
    // A card was saved: its file name, and whether it replaced the same
    // student's earlier card.
    void cardArrived(const QString &card, bool replaced);
    // Something went wrong that does not stop the collection.
    void warning(const QString &message);
    // The reveal or the reference was refused: why, in Italian.
    void refused(const QString &message);
    // The server has stopped and the thread ended.
    void stopped();

private:
    class Events;
    // Ends the thread (the worker already done, or told to end now), then
    // forgets it.
    void join(int milliseconds);
    void onWorkerFinished(quint64 generation);

    QThread *m_thread = nullptr;
    CollectionWork *m_worker = nullptr;
    std::unique_ptr<Events> m_events; // the worker's, while it lives
    CollectionState m_state;
    // Which collection the worker's news belong to: one started later
    // ignores what an earlier one still had on its way.
    quint64 m_generation = 0;
    bool m_stopping = false;
};

// Runners make their collections with `maker` from now on (the tests, which
// link the tasting room in), in place of the tasting room's library.
void useCollectionWork(CollectionWorkMaker maker);
// The maker runners use: the one given to useCollectionWork(), else the one
// of the tasting room's library beside the program, loaded the first time;
// why not in Italian when that library cannot be loaded.
Result<CollectionWorkMaker> collectionWorkMaker();

} // namespace nettarin::collect
