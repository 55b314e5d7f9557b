// A collection of 200 cards run from the window: from the answer a phone
// gets for its card to the class window and the chart repainted with it (the
// collection's thread saves the card and sends its state, the window
// summarises the class, fills both tables and redraws the chart). The phone
// is a plain socket in a thread of its own, as a real one is another machine.

#include "app/dialogs/qtuserdialogs.h"
#include "app/widgets/chartview.h"
#include "app/widgets/scorefield.h"
#include "app/windows/classcollection.h"
#include "app/windows/classwindow.h"
#include "app/windows/mainwindow.h"
#include "bench/support/benchmain.h"
#include "collect/collectionrunner.h"
#include "collect/server/collectionworker.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int ClassSize = 200;

using Clock = std::chrono::steady_clock;

bool writeCard(const QString &path, quint32 &seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    static constexpr int Centre[] = {6, 7, 5, 3, 4, 8, 2, 6, 9};
    QByteArray bytes;
    for (int value : Centre) {
        seed = seed * 1664525u + 1013904223u;
        bytes += QByteArray::number(std::clamp(value + int(seed >> 29) - 3, 0, 10)) + "\r\n";
    }
    bytes += "clTeal\r\n";
    return file.write(bytes) == bytes.size();
}

// One HTTP request over loopback, its whole answer read (by its
// Content-Length); the answer's body, or nothing.
std::optional<QByteArray> exchange(quint16 port, const QByteArray &request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    std::optional<QByteArray> body;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
        && ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[4096];
        for (ssize_t got; !body && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
            answer.append(buffer, qsizetype(got));
            const qsizetype head = answer.indexOf("\r\n\r\n");
            const qsizetype length = answer.indexOf("Content-Length: ");
            if (head < 0 || length < 0 || length > head)
                continue;
            const qsizetype size = answer.mid(length + 16, answer.indexOf("\r\n", length) - length - 16).toLongLong();
            if (answer.size() >= head + 4 + size)
                body = answer.mid(head + 4, size);
        }
    }
    ::close(fd);
    if (!answer.startsWith("HTTP/1.1 20"))
        return std::nullopt;
    return body;
}

QByteArray cardPost(const QString &code, const QString &name, const QString &key, int value)
{
    QJsonObject card{{QStringLiteral("name"), name},
                     {QStringLiteral("values"), QJsonArray{value, 7, 5, 3, 4, 8, 2, 6, 9}}};
    if (!key.isEmpty())
        card.insert(QStringLiteral("key"), key);
    const QByteArray body = QJsonDocument(card).toJson(QJsonDocument::Compact);
    return "POST /" + code.toLatin1()
        + "/schede HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
          "Connection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Writes `cards` cards into the folder and starts the window's collection
// there on loopback; false, with the benchmark's error, when it cannot.
bool startCollection(benchmark::State &state, const QTemporaryDir &folder, int cards, nettarin::app::MainWindow &form)
{
    quint32 seed = 4321;
    for (int i = 0; i < cards; ++i) {
        if (!writeCard(folder.filePath(QStringLiteral("studente%1.vvv").arg(i)), seed)) {
            state.SkipWithError("the cards could not be written");
            return false;
        }
    }
    form.show();
    nettarin::collect::CollectionStart start;
    start.session.folder = folder.path();
    start.session.kind = nettarin::ProfileKind::Wine;
    start.bind = QStringLiteral("127.0.0.1");
    start.port = 0;
    if (!form.collection()->start(start, true)) {
        state.SkipWithError("the collection did not start");
        return false;
    }
    return true;
}

void BM_CardAnswerToRepaintedWindows(benchmark::State &state)
{
    QTemporaryDir folder;
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow form(dialogs);
    if (!startCollection(state, folder, ClassSize - 1, form))
        return;
    nettarin::collect::CollectionRunner &runner = form.collection()->runner();
    const QString code = runner.state().code;
    const quint16 port = quint16(QUrl(runner.state().studentAddress).port());
    nettarin::app::ClassWindow *window = form.classWindow();

    // Each card shown is repainted at once, and the moment noted.
    std::atomic<Clock::time_point::rep> painted{0};
    QObject::connect(
        &runner, &nettarin::collect::CollectionRunner::stateChanged, window,
        [&] {
            window->repaint();
            form.chartView()->repaint();
            painted = Clock::now().time_since_epoch().count();
        },
        Qt::QueuedConnection);

    const auto post = [&](const QString &key, int value, Clock::time_point &answered) {
        std::optional<QByteArray> answer;
        std::atomic<bool> done{false};
        const auto before = painted.load();
        std::thread phone([&] {
            answer = exchange(port, cardPost(code, QStringLiteral("Zeta"), key, value));
            answered = Clock::now();
            done = true;
        });
        // The window's event loop runs while the phone waits.
        const QDeadlineTimer deadline(10000);
        while ((painted.load() == before || !done) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        phone.join();
        return answer;
    };
    Clock::time_point answered;
    const std::optional<QByteArray> first = post(QString(), 0, answered);
    const QString key = first ? QJsonDocument::fromJson(*first).object().value(QStringLiteral("key")).toString()
                              : QString();
    if (key.isEmpty() || window->shownClass()->summary.cardCount() != ClassSize) {
        state.SkipWithError("the first card did not arrive");
        return;
    }
    int value = 1;
    for (auto _ : state) {
        // A card after a quiet moment, as in class: the window is not
        // sparing its states then.
        const QDeadlineTimer quiet(80);
        while (!quiet.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!post(key, value, answered)) {
            state.SkipWithError("a card was refused");
            return;
        }
        const Clock::time_point shown{Clock::duration(painted.load())};
        state.SetIterationTime(std::chrono::duration<double>(std::max(shown - answered, Clock::duration())).count());
        value = value % 10 + 1;
    }
    runner.stopAndWait(5000);
}
BENCHMARK(BM_CardAnswerToRepaintedWindows)->UseManualTime()->Unit(benchmark::kMillisecond);

// While 40 phones send and correct their cards without a pause, a key press
// in a score field waits its turn in the window's event queue behind the
// class's states: the time from the key posted to the chart redrawn.
void BM_KeyPressWhileFortyPhonesPost(benchmark::State &state)
{
    QTemporaryDir folder;
    nettarin::app::QtUserDialogs dialogs;
    nettarin::app::MainWindow form(dialogs);
    if (!startCollection(state, folder, ClassSize - 40, form))
        return;
    nettarin::collect::CollectionRunner &runner = form.collection()->runner();
    const QString code = runner.state().code;
    const quint16 port = quint16(QUrl(runner.state().studentAddress).port());

    std::atomic<bool> sending{true};
    std::atomic<int> posts{0};
    std::vector<std::thread> phones;
    for (int phone = 0; phone < 40; ++phone) {
        phones.emplace_back([&, phone] {
            QString key;
            for (int value = 0; sending; value = (value + 1) % 11) {
                const QByteArray request = cardPost(code, QStringLiteral("Telefono %1").arg(phone), key, value);
                if (const std::optional<QByteArray> answer = exchange(port, request)) {
                    if (key.isEmpty())
                        key = QJsonDocument::fromJson(*answer).object().value(QStringLiteral("key")).toString();
                    ++posts;
                }
            }
        });
    }
    bool up = true;
    qint64 worst = 0;
    for (auto _ : state) {
        const int before = form.redrawCount();
        QElapsedTimer waited;
        waited.start();
        QCoreApplication::postEvent(form.wineField(1),
                                    new QKeyEvent(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier));
        while (form.redrawCount() == before && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        form.chartView()->repaint();
        state.SetIterationTime(double(waited.nsecsElapsed()) / 1e9);
        worst = std::max(worst, waited.nsecsElapsed());
        up = !up;
    }
    sending = false;
    for (std::thread &phone : phones)
        phone.join();
    state.counters["posts"] = posts.load();
    state.counters["worst_ms"] = double(worst) / 1e6;
    runner.stopAndWait(5000);
}
BENCHMARK(BM_KeyPressWhileFortyPhonesPost)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    nettarin::collect::useCollectionWork(&nettarin::collect::makeCollectionWork);
    return nettarin::bench::runBenchmarks<QApplication>(argc, argv);
}
