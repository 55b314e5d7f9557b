/*
 * Runs the collection of a class's cards: opens a session on a folder, serves it over the network
 * and prints a line for each card until a signal ends it. runCollectMain parses the options, opens
 * the session, starts the server on it, watches for the signals and only then prints the addresses
 * and enters the event loop. A stop signal travels as a byte through a socket pair to a notifier
 * in that loop, which stops the server; the server's stopped signal then prints the closing line
 * and ends the loop. Until the loop runs, problems are reported on standard error and returned as
 * the exit status.
 */
#include "tools/collecttool.h"

#include "collect/collectsession.h"
#include "collect/qrcode.h"
#include "collect/server/collectionworker.h"
#include "collect/server/collectserver.h"
#include "model/classreport.h"
#include "model/localtext.h"
#include "model/scorerules.h"
#include "tools/classtool.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace nettarin::tools {

namespace {

const char *const Program = "nettarin-class";

// The write end of the pair a signal wakes the event loop through.
int signalWriteEnd = -1;

// Runs as a signal handler, where few functions may be called; write() is one of them, while Qt's
// and the allocator's are not. The real work is therefore left to the event loop.
void onStopSignal(int)
{
    // write() may change errno, and the interrupted code may be just about to read it.
    const int saved = errno;
    const char byte = 1;
    // The result can be ignored: the socket does not block, and if its buffer is full there are
    // already bytes waiting that will wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = saved;
}

Result<void> checkCollectRequest(const QHash<QString, QString> &values, CollectRequest &request)
{
    request.folder = values.value(QStringLiteral("--collect"));
    // value() gives an empty string for a missing key, so this covers a missing folder as well as
    // an empty one.
    if (request.folder.isEmpty())
        return Error{QStringLiteral("--collect needs a folder")};
    // The test with contains() keeps "not given" apart from "given": the optional stays unset
    // unless the option was there. The address and the port keep their defaults in the same way.
    if (values.contains(QStringLiteral("--reference")))
        request.reference = values.value(QStringLiteral("--reference"));
    if (values.contains(QStringLiteral("--title")))
        request.title = values.value(QStringLiteral("--title"));
    const Result<std::optional<ProfileKind>> kind = kindOption(values);
    if (!kind)
        return kind.error();
    request.kind = *kind;
    if (values.contains(QStringLiteral("--bind"))) {
        const QString address = values.value(QStringLiteral("--bind"));
        // setAddress() only parses IP addresses and looks nothing up, so a host name such as
        // "localhost" is refused.
        if (!request.bind.setAddress(address))
            return Error{QStringLiteral("--bind needs an IP address, not '%1'").arg(address)};
    }
    if (values.contains(QStringLiteral("--port"))) {
        const QString port = values.value(QStringLiteral("--port"));
        bool number = false;
        const uint value = port.toUInt(&number);
        // The range is checked before the value is narrowed to 16 bits, where 65536 would become 0
        // and pass for "any free port". The first character must be a digit because toUInt() also
        // accepts "+80". An empty text fails the conversion first, so front() is never called on
        // it.
        if (!number || value > 65535 || !port.front().isDigit())
            return Error{QStringLiteral("--port needs a number from 0 to 65535, not '%1'").arg(port)};
        request.port = quint16(value);
    }
    return {};
}

void print(const QString &text)
{
    writeText(stdout, text);
}

void printError(const QString &line)
{
    writeText(stderr, QString::fromLatin1(Program) + QStringLiteral(": ") + line + QLatin1Char('\n'));
}

// SIGINT and SIGTERM reach the event loop as a byte on a socket pair.
bool watchStopSignals(QObject *context, const std::function<void()> &stop)
{
    int pair[2];
    // Non-blocking at both ends: the handler must never wait, and the reading loop below ends when
    // a read finds nothing left.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0)
        return false;
    // Must be set before the handlers are installed, or an early signal would write to descriptor
    // -1 and be lost.
    signalWriteEnd = pair[0];
    auto *notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, stop, readEnd = pair[1]] {
        char bytes[16];
        // Empties the socket, so that several signals arriving together count as one request to
        // stop.
        while (::read(readEnd, bytes, sizeof bytes) > 0) { }
        // Stops watching, so `stop` is called once at most; a further Ctrl+C only leaves a byte
        // that nobody reads.
        notifier->setEnabled(false);
        stop();
    });
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that can be restarted go on after the signal instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
}

QString kindText(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("vino") : QStringLiteral("cibo");
}

} // namespace

bool runCollects(const QStringList &arguments)
{
    return hasOption(arguments, QLatin1StringView("--collect"));
}

QString collectUsageLine()
{
    return QStringLiteral("usage: nettarin-class --collect FOLDER [--reference REF] [--kind wine|food] [--title TEXT] "
                          "[--bind ADDRESS] [--port N]");
}

ParsedCollectArguments parseCollectArguments(const QStringList &arguments)
{
    ParsedCollectArguments parsed;
    QHash<QString, QString> values;
    static const QStringList Options{QStringLiteral("--collect"), QStringLiteral("--reference"),
                                     QStringLiteral("--kind"),    QStringLiteral("--title"),
                                     QStringLiteral("--bind"),    QStringLiteral("--port")};
    const auto takeOption = [&arguments, &values](const QString &arg, qsizetype &i) -> Result<OptionStatus> {
        if (!Options.contains(arg))
            return OptionStatus::Unknown;
        // The value already held is passed in, so that a repeated option meets its earlier text
        // and not an empty one.
        QString value = values.value(arg);
        const Result<void> taken = takeOptionValue(arguments, i, arg, value);
        values.insert(arg, value);
        return optionTaken(taken);
    };
    // The folder is the value of --collect and not an argument of its own, so any loose argument
    // is an error.
    const auto takeFolder = [](const QString &arg) -> Result<void> {
        return Error{QStringLiteral("--collect takes one folder; '%1' is one more argument").arg(arg)};
    };
    if (readCardArguments(arguments, parsed, takeFolder, takeOption))
        parsed.usage = checkCollectRequest(values, parsed.request);
    return parsed;
}

int runCollectMain(int &argc, char *argv[])
{
    installToolMessages(Program);
    // The charts' texts are laid out with the system's fonts: a
    // QGuiApplication, on the offscreen platform.
    useOffscreenPlatform();
    QGuiApplication application(argc, argv);
    const ToolTexts tool{QString::fromLatin1(Program), collectUsageLine(), classHelpText()};
    // Read after the application is made, because QGuiApplication takes Qt's own options out of
    // argc and argv.
    const ParsedCollectArguments parsed = parseCollectArguments(argumentsFromLocalBytes(argc, argv));
    if (std::optional<ToolResult> early = commandLineResult(parsed, tool))
        return finishRun(tool.program, *early);
    const CollectRequest &request = parsed.request;

    collect::SessionOptions options;
    options.folder = request.folder;
    options.kind = request.kind;
    options.reference = request.reference;
    options.title = request.title;
    options.decimalSeparator = score::systemDecimalSeparator();
    collect::SessionProblem problem;
    const std::unique_ptr<collect::CollectSession> session = collect::CollectSession::open(options, problem);
    if (!session) {
        // A problem with what was asked for is answered as a usage error; any other failure to
        // open the folder gives status 1.
        if (problem.usage)
            return finishRun(tool.program, usageFailure(tool, problem.message));
        printError(problem.message);
        return 1;
    }
    for (const QString &message : session->takeWarnings())
        printError(message);

    // The server works on the session by reference. Declared after it, the server is destroyed
    // first.
    collect::CollectServer server(*session);
    if (const Result<void> listening = server.start(request.bind, request.port); !listening) {
        printError(QStringLiteral("cannot listen on %1 port %2: %3.")
                       .arg(request.bind.toString())
                       .arg(request.port)
                       .arg(listening.error().message));
        return 1;
    }
    server.setHost(collect::addressHost(request.bind));

    const ProfileKind kind = session->kind();
    QObject::connect(&server, &collect::CollectServer::cardSaved, &server,
                     [kind](const QString &card, bool replaced, int count) {
                         print(QStringLiteral("%1 %2 (%3)\n")
                                   .arg(card, replaced ? QStringLiteral("corretta") : QStringLiteral("ricevuta"),
                                        classroom::cardCountText(count, kind)));
                     });
    QObject::connect(&server, &collect::CollectServer::warning, &server, &printError);
    // Connected before the signals are watched, so a stop always finds this closing step in place.
    // The count is read at that moment and includes the cards that came in during the run.
    QObject::connect(&server, &collect::CollectServer::stopped, &application, [&session] {
        print(QStringLiteral("Raccolta terminata: %1 nella cartella %2\n")
                  .arg(classroom::cardCountText(session->cardCount(), session->kind()), session->folder()));
        QCoreApplication::exit(0);
    });
    // A signal that comes before exec() is not lost: its byte waits in the socket, and the
    // notifier fires once the loop runs.
    if (!watchStopSignals(&server, [&server] { server.stop(); })) {
        printError(QStringLiteral("cannot watch for SIGINT and SIGTERM."));
        return 1;
    }

    // The addresses are asked for only after start() and setHost(), and printed in the order the
    // help promises: the students', then the teacher's.
    print(server.studentAddress() + QLatin1Char('\n'));
    print(server.teacherAddress() + QLatin1Char('\n'));
    QString people = QStringLiteral("Codice della classe: %1\n").arg(session->code());
    // The QR code is an extra: if the address cannot be encoded, the code of the class and the
    // folder are still printed.
    if (const Result<collect::QrMatrix> qr = collect::encodeQr(server.studentAddress().toUtf8()))
        people += collect::qrTerminalText(*qr, ::isatty(STDOUT_FILENO) == 1);
    people += QStringLiteral("Schede di %1 nella cartella %2 (%3): Ctrl+C per terminare la raccolta.\n")
                  .arg(kindText(kind), session->folder(), classroom::cardCountText(session->cardCount(), kind));
    print(people);
    // Returns the value given to exit() by the stopped handler, which is 0.
    return QCoreApplication::exec();
}

} // namespace nettarin::tools
