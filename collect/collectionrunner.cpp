#include "collect/collectionrunner.h"

#include "collect/collectserver.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QThread>
#include <QTimer>

#include <optional>
#include <utility>

namespace nettarin::collect {

namespace {

// The changes of one burst (the class sending at once) make one state a
// period at most; the first change after a quiet period goes at once.
constexpr int StateDelayMilliseconds = 50;
// How long the runner's end waits for the answers in flight before it ends
// the collection's thread anyway.
constexpr int EndGraceMilliseconds = 3000;

QString withFolder(const QString &folder, const QString &file)
{
    return folder + QLatin1Char('/') + file;
}

} // namespace

// The collection's side, living in its thread: it owns the session and the
// server, made, used and deleted there, and tells the runner what changed
// by calls queued to the runner's thread.
class CollectionRunner::Worker final : public QObject
{
public:
    Worker(CollectionRunner *runner, quint64 generation)
        : m_runner(runner)
        , m_generation(generation)
        , m_stateTimer(new QTimer(this))
    {
        m_stateTimer->setSingleShot(true);
        connect(m_stateTimer, &QTimer::timeout, this, &Worker::sendState);
    }
    ~Worker() override { dropSession(); }
    Q_DISABLE_COPY_MOVE(Worker)

    Result<CollectionState> open(const CollectionStart &start)
    {
        SessionProblem problem;
        m_session = CollectSession::open(start.session, problem);
        if (!m_session)
            return Error{problem.shown.isEmpty() ? problem.message : problem.shown};
        m_server = new CollectServer(*m_session, {}, this);
        if (const Result<void> listening = m_server->start(start.bind, start.port); !listening) {
            dropSession();
            return Error{listening.error().shownMessage()};
        }
        m_server->setHost(addressHost(start.bind));
        connect(m_server, &CollectServer::changed, this, &Worker::scheduleState);
        connect(m_server, &CollectServer::cardSaved, this, [this](const QString &card, bool replaced, int) {
            toRunner([card, replaced](CollectionRunner *runner) { emit runner->cardArrived(card, replaced); });
        });
        connect(m_server, &CollectServer::warning, this, &Worker::sendWarning);
        connect(m_server, &CollectServer::stopped, this, [this] {
            // Not within the server's own signal: it is deleted.
            QMetaObject::invokeMethod(this, &Worker::finish, Qt::QueuedConnection);
        });
        sendWarnings();
        return makeState();
    }

    void reveal()
    {
        if (!m_session)
            return;
        if (!m_session->hasReference()) {
            refuse(QStringLiteral("Non c'è una scheda di riferimento da rivelare: sceglila prima con «Riferimento…»."));
            return;
        }
        changeSession(m_session->reveal());
    }

    void close()
    {
        if (!m_session)
            return;
        m_session->close();
        changeSession({});
    }

    void setReference(const QString &path)
    {
        if (m_session)
            changeSession(m_session->setReference(path));
    }

    void setContext(const TastingContext &context)
    {
        if (!m_session)
            return;
        m_session->setContext(context);
        changeSession({});
    }

    void stop()
    {
        if (!m_server) {
            finish();
            return;
        }
        m_server->stop();
    }

private:
    // Runs `call` on the runner in its thread, unless a later collection
    // started meanwhile.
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

    void refuse(const QString &message)
    {
        toRunner([message](CollectionRunner *runner) { emit runner->refused(message); });
    }

    void sendWarning(const QString &message)
    {
        toRunner([message](CollectionRunner *runner) { emit runner->warning(message); });
    }

    void sendWarnings()
    {
        if (!m_session)
            return;
        for (const QString &message : m_session->takeWarnings())
            sendWarning(message);
    }

    void changeSession(const Result<void> &changed)
    {
        if (changed)
            m_server->noteChange();
        else
            refuse(changed.error().message);
        sendWarnings();
    }

    void scheduleState()
    {
        if (m_stateTimer->isActive())
            return;
        const qint64 since = m_lastState.isValid() ? m_lastState.elapsed() : StateDelayMilliseconds;
        if (since >= StateDelayMilliseconds)
            sendState();
        else
            m_stateTimer->start(int(StateDelayMilliseconds - since));
    }

    void sendState()
    {
        if (!m_session)
            return;
        m_lastState.start();
        toRunner([state = makeState()](CollectionRunner *runner) {
            runner->m_state = state;
            emit runner->stateChanged(runner->m_state);
        });
    }

    CollectionState makeState() const
    {
        CollectionState state;
        state.kind = m_session->kind();
        state.folder = m_session->folder();
        state.code = m_session->code();
        state.context = m_session->context();
        state.studentAddress = m_server->studentAddress();
        state.teacherAddress = m_server->teacherAddress();
        state.students = m_session->studentCards();
        for (QString &card : state.students.cards)
            card = withFolder(state.folder, card);
        state.newestFirst = m_session->cardNames();
        state.referencePath = m_session->referencePath();
        state.reference = m_session->reference();
        state.revealed = m_session->revealed();
        state.closed = m_session->closed();
        return state;
    }

    // The server has stopped: the last change's state, if still waiting,
    // then the session and the server go, and the thread ends.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        if (m_stateTimer->isActive()) {
            m_stateTimer->stop();
            sendState();
        }
        sendWarnings();
        dropSession();
        toRunner([generation = m_generation](CollectionRunner *runner) { runner->onWorkerFinished(generation); });
        thread()->quit();
    }

    void dropSession()
    {
        delete m_server; // it uses the session
        m_server = nullptr;
        m_session.reset();
    }

    CollectionRunner *const m_runner;
    const quint64 m_generation;
    QTimer *const m_stateTimer;
    QElapsedTimer m_lastState; // when the last state was sent
    std::unique_ptr<CollectSession> m_session;
    CollectServer *m_server = nullptr;
    bool m_finished = false;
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
    ++m_generation;
    m_stopping = false;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("collection"));
    m_worker = new Worker(this, m_generation);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();

    std::optional<Result<CollectionState>> opened;
    Worker *const worker = m_worker;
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

QString addressHost(const QHostAddress &bound)
{
    if (bound != QHostAddress(QHostAddress::AnyIPv4) && bound != QHostAddress(QHostAddress::Any)
        && bound != QHostAddress(QHostAddress::AnyIPv6))
        return bound.toString();
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

} // namespace nettarin::collect
