#pragma once

#include "collect/collectionstate.h"
#include "collect/collectsession.h"
#include "model/result.h"
#include "model/tastingcontext.h"

#include <QObject>
#include <QString>

namespace nettarin::collect {

// What a collection is started with: the session's options, and where the
// server listens: an IP address, or empty for every IPv4 address.
struct CollectionStart {
    SessionOptions session;
    QString bind;
    quint16 port = 8080;
};

// The tasting room's server side of a collection, as the window's runner
// (CollectionRunner) drives it. The server and everything on the network
// live in a library of their own that the window loads only when a
// collection starts, so that a window that never collects never maps the
// network libraries; the two sides meet through these two classes alone,
// which carry only plain values.
//
// What the collection tells its runner, called in the collection's thread.
class CollectionEvents
{
public:
    // After each change: a card new or replaced, the reveal, the close.
    virtual void stateChanged(const CollectionState &state) = 0;
    // A card was saved: its file name, and whether it replaced the same
    // student's earlier card.
    virtual void cardArrived(const QString &card, bool replaced) = 0;
    // Something went wrong that does not stop the collection.
    virtual void warning(const QString &message) = 0;
    // The reveal or the reference was refused: why, in Italian.
    virtual void refused(const QString &message) = 0;
    // The server has stopped and the session is closed: the collection's
    // thread may end.
    virtual void finished() = 0;

protected:
    CollectionEvents() = default;
    ~CollectionEvents() = default;
    Q_DISABLE_COPY_MOVE(CollectionEvents)
};

// The collection itself, made in the collection's thread and living there:
// the runner calls it only from that thread, and deletes it there.
class CollectionWork : public QObject
{
public:
    CollectionWork() = default;
    ~CollectionWork() override = default;
    Q_DISABLE_COPY_MOVE(CollectionWork)

    // Opens the session and starts its server: the first state, or why not
    // in Italian (the session cannot be opened, the server cannot listen).
    virtual Result<CollectionState> open(const CollectionStart &start) = 0;
    virtual void reveal() = 0;
    virtual void close() = 0;
    virtual void setReference(const QString &absolutePath) = 0;
    virtual void setContext(const TastingContext &context) = 0;
    // Stops the server once the answers in flight are sent; finished()
    // then.
    virtual void stop() = 0;
};

// Makes a collection that tells `events` what happens to it.
using CollectionWorkMaker = CollectionWork *(*)(CollectionEvents &events);

// The name of the maker in the tasting room's library.
inline constexpr char CollectionWorkMakerName[] = "nettarin_make_collection_work";

} // namespace nettarin::collect
