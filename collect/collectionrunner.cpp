#include "collect/collectionrunner.h"

#include "model/localtext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLibrary>
#include <QThread>

#include <optional>
#include <utility>

namespace nettarin::collect {

namespace {

// How long the runner's end waits for the answers in flight before it ends
// the collection's thread anyway.
constexpr int EndGraceMilliseconds = 3000;

} // namespace

// The runner's end of a collection's events: called in the collection's
// thread, each hops to the runner's, unless a later collection started
// meanwhile.
class CollectionRunner::Events final : public CollectionEvents
{
public:
    Events(CollectionRunner *runner, quint64 generation)
        : m_runner(runner)
        , m_generation(generation)
    {
    }
    ~Events() = default;
    Q_DISABLE_COPY_MOVE(Events)

    void stateChanged(const CollectionState &state) override
    {
        toRunner([state](CollectionRunner *runner) {
            runner->m_state = state;
            emit runner->stateChanged(runner->m_state);
        });
    }
    void cardArrived(const QString &card, bool replaced) override
    {
        toRunner([card, replaced](CollectionRunner *runner) { emit runner->cardArrived(card, replaced); });
    }
    void warning(const QString &message) override
    {
        toRunner([message](CollectionRunner *runner) { emit runner->warning(message); });
    }
    void refused(const QString &message) override
    {
        toRunner([message](CollectionRunner *runner) { emit runner->refused(message); });
    }
    void finished() override
    {
        toRunner([generation = m_generation](CollectionRunner *runner) { runner->onWorkerFinished(generation); });
    }

private:
    template<typename Call>
    void toRunner(Call call)
    {
        QMetaObject::invokeMethod(
            m_runner,
            [runner = m_runner, generation = m_generation, call = std::move(call)] {
                if (runner->m_generation == generation)
                    call(runner);
            },
            Qt::QueuedConnection);
    }

    CollectionRunner *const m_runner;
    const quint64 m_generation;
};

CollectionRunner::CollectionRunner(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<nettarin::collect::CollectionState>();
}

CollectionRunner::~CollectionRunner()
{
    if (!m_thread)
        return;
    // Whoever listened may be going too: nothing is told any more.
    blockSignals(true);
    stop();
    join(EndGraceMilliseconds);
}

Result<CollectionState> CollectionRunner::start(const CollectionStart &start)
{
    if (m_thread)
        return Error{QStringLiteral("È già in corso una raccolta: fermala prima di cominciarne un'altra.")};
    const Result<CollectionWorkMaker> maker = collectionWorkMaker();
    if (!maker)
        return maker.error();
    ++m_generation;
    m_stopping = false;
    m_events = std::make_unique<Events>(this, m_generation);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("collection"));
    m_worker = (*maker)(*m_events);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();

    std::optional<Result<CollectionState>> opened;
    CollectionWork *const worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, &start, &opened] { opened = worker->open(start); }, Qt::BlockingQueuedConnection);
    if (!*opened) {
        m_thread->quit();
        join(-1);
        return opened->error();
    }
    m_state = **opened;
    return m_state;
}

bool CollectionRunner::isRunning() const
{
    return m_thread != nullptr;
}

const CollectionState &CollectionRunner::state() const
{
    return m_state;
}

// Nothing goes to the worker once it is told to stop: it ends, and is
// deleted in its thread, on its own.

void CollectionRunner::reveal()
{
    if (m_worker && !m_stopping)
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->reveal(); }, Qt::QueuedConnection);
}

void CollectionRunner::closeCollection()
{
    if (m_worker && !m_stopping)
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->close(); }, Qt::QueuedConnection);
}

void CollectionRunner::setContext(const TastingContext &context)
{
    if (m_worker && !m_stopping) {
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, context] { worker->setContext(context); }, Qt::QueuedConnection);
    }
}

void CollectionRunner::setReference(const QString &absolutePath)
{
    if (m_worker && !m_stopping) {
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, absolutePath] { worker->setReference(absolutePath); }, Qt::QueuedConnection);
    }
}

void CollectionRunner::stop()
{
    if (!m_worker || m_stopping)
        return;
    m_stopping = true;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->stop(); }, Qt::QueuedConnection);
}

void CollectionRunner::stopAndWait(int milliseconds)
{
    if (!m_thread)
        return;
    stop();
    join(milliseconds);
    emit stopped();
}

void CollectionRunner::join(int milliseconds)
{
    // The worker ends its thread once the server has stopped; past the
    // wait, the thread is ended at once and the worker, deleted as it ends,
    // drops the server and its connections.
    if (milliseconds < 0 || !m_thread->wait(QDeadlineTimer(milliseconds))) {
        m_thread->quit();
        m_thread->wait();
    }
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;
    // The worker went with its thread: nothing calls the events any more.
    m_events.reset();
    m_stopping = false;
}

void CollectionRunner::onWorkerFinished(quint64 generation)
{
    // stopAndWait() may have ended it already.
    if (!m_thread || generation != m_generation)
        return;
    join(-1);
    emit stopped();
}

namespace {

CollectionWorkMaker &linkedMaker()
{
    static CollectionWorkMaker maker = nullptr;
    return maker;
}

} // namespace

void useCollectionWork(CollectionWorkMaker maker)
{
    linkedMaker() = maker;
}

Result<CollectionWorkMaker> collectionWorkMaker()
{
    if (linkedMaker())
        return linkedMaker();
    // Beside the program, where it is installed and where it is built.
    static const Result<CollectionWorkMaker> loaded = []() -> Result<CollectionWorkMaker> {
        const QString path = QCoreApplication::applicationDirPath()
            + QStringLiteral("/" NETTARIN_TASTING_ROOM_FOLDER "/" NETTARIN_TASTING_ROOM_FILE);
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto maker = reinterpret_cast<CollectionWorkMaker>(library.resolve(CollectionWorkMakerName)))
            return maker;
        return Error{QStringLiteral("Manca la parte di Nettarin che serve le pagine agli studenti (%1): installa di "
                                    "nuovo il programma.")
                         .arg(shownName(QDir::cleanPath(path)))};
    }();
    return loaded;
}

} // namespace nettarin::collect
