/*
 * Runs one collection behind the CollectionWork interface: open makes the session and then the
 * server on top of it, the teacher's commands change the session, and CollectionEvents hears of
 * the results. A change passes through the server's changed signal to scheduleState, which limits
 * how often a full CollectionState is built and sent. Stopping goes through the server too, and
 * finish then sends a state still waiting, drops both objects and quits the thread. addressHost
 * picks the host that the shown addresses carry.
 */
#include "collect/server/collectionworker.h"

#include "collect/server/collectserver.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QThread>
#include <QTimer>

#include <memory>

namespace nettarin::collect {

namespace {

// The changes of one burst (the class sending at once) make one state a
// period at most; the first change after a quiet period goes at once.
constexpr int StateDelayMilliseconds = 50;

QString withFolder(const QString &folder, const QString &file)
{
    return folder + QLatin1Char('/') + file;
}

// The collection's side, living in its thread: it owns the session and the
// server, made, used and deleted there, and tells the runner what changed
// through its events.
class Worker final : public CollectionWork
{
public:
    explicit Worker(CollectionEvents &events)
        : m_events(events)
        , m_stateTimer(new QTimer(this))
    {
        m_stateTimer->setSingleShot(true);
        connect(m_stateTimer, &QTimer::timeout, this, &Worker::sendState);
    }
    // Members are destroyed before QObject deletes its children, so leaving the server to its
    // parent would free the session it refers to first.
    ~Worker() override { dropSession(); }
    Q_DISABLE_COPY_MOVE(Worker)

    Result<CollectionState> open(const CollectionStart &start) override
    {
        SessionProblem problem;
        m_session = CollectSession::open(start.session, problem);
        if (!m_session)
            return Error{problem.shown.isEmpty() ? problem.message : problem.shown};
        const QHostAddress bind = start.bind.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(start.bind);
        m_server = new CollectServer(*m_session, {}, this);
        // A failed start drops the session again, so that the commands that change it find none
        // and do nothing.
        if (const Result<void> listening = m_server->start(bind, start.port); !listening) {
            dropSession();
            return Error{listening.error().shownMessage()};
        }
        // Must come before makeState below, which reads the addresses built on this host.
        m_server->setHost(addressHost(bind));
        connect(m_server, &CollectServer::changed, this, &Worker::scheduleState);
        connect(m_server, &CollectServer::cardSaved, this,
                [this](const QString &card, bool replaced, int) { m_events.cardArrived(card, replaced); });
        connect(m_server, &CollectServer::warning, this, &Worker::sendWarning);
        connect(m_server, &CollectServer::stopped, this, [this] {
            // Not within the server's own signal: it is deleted.
            QMetaObject::invokeMethod(this, &Worker::finish, Qt::QueuedConnection);
        });
        // Warnings from opening the session were gathered before the signals were connected, so
        // they are sent from here.
        sendWarnings();
        return makeState();
    }

    void reveal() override
    {
        if (!m_session)
            return;
        if (!m_session->hasReference()) {
            refuse(QStringLiteral("Non c'è una scheda di riferimento da rivelare: sceglila prima con «Riferimento…»."));
            return;
        }
        changeSession(m_session->reveal());
    }

    void close() override
    {
        if (!m_session)
            return;
        m_session->close();
        changeSession({});
    }

    void setReference(const QString &path) override
    {
        if (m_session)
            changeSession(m_session->setReference(path));
    }

    void setContext(const TastingContext &context) override
    {
        if (!m_session)
            return;
        m_session->setContext(context);
        changeSession({});
    }

    void stop() override
    {
        // Without a server no stopped signal will come, so the thread is ended from here.
        if (!m_server) {
            finish();
            return;
        }
        m_server->stop();
    }

private:
    void refuse(const QString &message) { m_events.refused(message); }

    void sendWarning(const QString &message) { m_events.warning(message); }

    void sendWarnings()
    {
        if (!m_session)
            return;
        for (const QString &message : m_session->takeWarnings())
            sendWarning(message);
    }

    // Callers have checked m_session, and once open has succeeded the server lives as long as it.
    // A success reaches scheduleState through noteChange, which also outdates the server's cached
    // chart; warnings follow either way, since a change can succeed while its saving fails.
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
        // A change 20 ms after the last state waits 30 ms; further ones meanwhile find the timer
        // active and are covered by the same state, which is built when it is sent. Before any
        // state was sent the period counts as over.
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
        m_events.stateChanged(makeState());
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
        // The session gives bare file names; the receiver of a state gets them with the folder in
        // front.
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
        // The server can report its stop more than once, from its last connection and from its
        // grace timer; finished must go out once.
        if (m_finished)
            return;
        m_finished = true;
        // A waiting state has to be built now, while the session still exists.
        if (m_stateTimer->isActive()) {
            m_stateTimer->stop();
            sendState();
        }
        sendWarnings();
        dropSession();
        m_events.finished();
        thread()->quit();
    }

    void dropSession()
    {
        delete m_server; // it uses the session
        m_server = nullptr;
        m_session.reset();
    }

    CollectionEvents &m_events;
    QTimer *const m_stateTimer;
    QElapsedTimer m_lastState; // when the last state was sent
    std::unique_ptr<CollectSession> m_session;
    CollectServer *m_server = nullptr;
    bool m_finished = false;
};

} // namespace

CollectionWork *makeCollectionWork(CollectionEvents &events)
{
    // Made without a parent: whoever calls this owns it, and the events must outlive it.
    return new Worker(events);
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
            // Entries can also be IPv6; those are passed over.
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    // Reached when no running interface has such an address: the links then work on this computer
    // alone.
    return QStringLiteral("127.0.0.1");
}

} // namespace nettarin::collect
