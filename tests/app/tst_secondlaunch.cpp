// The program as real processes: the window already running takes the cards
// of a later `nettarin CARD ...`, card names keep their bytes from the
// command line to the window, and without a display the program says so.
//
// The running window is nettarin_window_probe (the same program from the
// same library, printing what its panels hold after each opening); the later
// launches are the real `nettarin`. Each test has its own XDG_RUNTIME_DIR,
// so the user's own window is never met.

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Upper bound for one blocking wait on a child process. It limits each wait, not a whole test: a
// test that waits for several lines can take several times as long before it fails.
constexpr int ProcessMilliseconds = 30000;

// A wine card holds nine numbers and a colour name, each ended by CR LF. The two wine cards differ
// in every position, so the printed numbers tell which one was opened.
const QByteArray WineCard("7\r\n8\r\n2\r\n6\r\n0\r\n5\r\n1\r\n4\r\n7\r\nclTeal\r\n");
const QByteArray OtherWineCard("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nclMaroon\r\n");
// A dish card has eleven numbers before its colour, against nine for a wine.
const QByteArray DishCard("6\r\n7\r\n5\r\n4\r\n3\r\n2\r\n1\r\n0\r\n1\r\n2\r\n3\r\nclBlue\r\n");

// What the panels hold before any card is loaded: nine zeros for the wine, eleven for the food.
// The numbers below repeat those of the cards above, joined by spaces, so a card and its expected
// text must change together.
const QByteArray StartWine("0 0 0 0 0 0 0 0 0");
const QByteArray StartFood("0 0 0 0 0 0 0 0 0 0 0");
const QByteArray Wine("7 8 2 6 0 5 1 4 7");
const QByteArray OtherWine("1 2 3 4 5 6 7 8 9");
const QByteArray Dish("6 7 5 4 3 2 1 0 1 2 3");

// The probe prints both panels on one line, so a test that opens only a wine also checks that the
// food side kept its zeros.
QByteArray panels(const QByteArray &wine, const QByteArray &food)
{
    return "wine " + wine + " food " + food;
}

// A shell command that goes into `folder` (when given) and runs `$0` with
// these arguments, every byte written as an octal escape: QProcess would
// pass only names that are UTF-8.
QString shellCommand(const QByteArray &folder, const QList<QByteArray> &arguments)
{
    // Each argument becomes a quoted command substitution, so spaces in it do not split it. For
    // example `lat\xe9` is written `\154\141\164\351`. The shell drops newlines at the end of a
    // substitution, so an argument must not end in one.
    const auto printed = [](const QByteArray &bytes) -> QByteArray {
        QByteArray escaped;
        // Without the cast to unsigned, 0xe9 could be the negative number -23 and come out as
        // `-27` instead of `351`.
        for (const char c : bytes)
            escaped += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        return "\"$(printf '" + escaped + "')\"";
    };
    // `exec` replaces the shell with the program, so the process id that QProcess knows is the
    // program's own. The tests that stop a window or count its open files depend on that.
    QByteArray command = "exec \"$0\"";
    for (const QByteArray &argument : arguments)
        command += ' ' + printed(argument);
    // With `&&`, a folder that cannot be entered ends the shell with a failure, and the program
    // never runs in the wrong place.
    if (!folder.isEmpty())
        command = "cd " + printed(folder) + " && " + command;
    // The folder and arguments are pure ASCII by now, so going through QString and back changes no
    // byte.
    return QString::fromLatin1(command);
}

// Plain system calls take the path as bytes, which a QString could not carry for names that are
// not UTF-8. A short write counts as failure, and the descriptor is closed whether or not the
// write succeeded.
bool writeBytes(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

} // namespace

// The cards are written once and shared by all tests, which only read them. The runtime folder,
// the working folder and the windows are made anew for each test and each data row, because Qt
// Test calls init() and cleanup() around every row.
class TestSecondLaunch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void startUpCards_data();
    void startUpCards();
    void laterLaunchHandsItsCardsOver_data();
    void laterLaunchHandsItsCardsOver();
    void socketLeftByACrashIsTakenOver();
    void floodOfConnectionsLeavesTheWindowListening();
    void twoLaunchesAtOnceOpenOneWindow();
    void windowStartedWithTooManyCardsListens();
    void windowThatDoesNotAnswerIsLeftAlone();
    void withoutDisplay_data();
    void withoutDisplay();

private:
    // Kept as bytes so that file names that are not UTF-8 can be appended to it.
    QByteArray cardsFolder() const { return QFile::encodeName(m_cards.path()); }
    QProcessEnvironment environment() const;
    // Starts the probe window in an empty folder of its own.
    // The window, started through the shell, after `shellFirst` (a
    // `ulimit`).
    QProcess &startWindow(const QList<QByteArray> &arguments, const QByteArray &shellFirst = {});
    // The window started directly: for argument lists too long for the shell
    // command.
    QProcess &startWindowDirectly(const QStringList &arguments);
    // The running window's socket, once it listens.
    QString socketName() const;
    // The next line the probe prints, or "<no line>".
    QByteArray nextLine(QProcess &window);
    // Runs the real program to its end; "exit N", "crash" or "still running".
    QString runProgram(const QByteArray &folder, const QList<QByteArray> &arguments,
                       const QProcessEnvironment &environment, QByteArray *output = nullptr,
                       QByteArray *errors = nullptr);

    QTemporaryDir m_cards;
    // Held by pointer so that init() can replace both folders. The old ones are removed at that
    // moment, after cleanup() has ended the windows that used them.
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    // Each process has its own allocation, so the references returned by startWindow() stay valid
    // when the vector grows, as when a test starts a second window while still holding the first.
    std::vector<std::unique_ptr<QProcess>> m_windows;
};

void TestSecondLaunch::initTestCase()
{
    QVERIFY(m_cards.isValid());
    const QByteArray folder = cardsFolder();
    // A lone 0xe9 byte followed by `/` or `.` is not valid UTF-8. The folder must exist before the
    // card inside it is written.
    QCOMPARE(::mkdir(QByteArray(folder + "/cantina\xe9").constData(), 0755), 0);
    QVERIFY(writeBytes(folder + "/bianco.vvv", WineCard));
    QVERIFY(writeBytes(folder + "/rosso.vvv", OtherWineCard));
    QVERIFY(writeBytes(folder + "/brasato.aaa", DishCard));
    QVERIFY(writeBytes(folder + "/ros\xc3\xa9.vvv", OtherWineCard));
    QVERIFY(writeBytes(folder + "/lat\xe9.vvv", WineCard));
    // Same file name as the card one folder up but with other numbers, so losing the folder part
    // of the path would show up as the wrong wine.
    QVERIFY(writeBytes(folder + "/cantina\xe9/lat\xe9.vvv", OtherWineCard));
    // The same content as `lat\xe9.vvv`, which does open: only the ending of the name differs, so
    // a refusal can come only from the name.
    QVERIFY(writeBytes(folder + "/lat\xe9.txt", WineCard));
}

void TestSecondLaunch::cleanupTestCase()
{
    // The temporary folder cannot remove names that are not UTF-8.
    const QByteArray folder = cardsFolder();
    // The files go first because rmdir() removes only an empty folder.
    for (const char *name : {"/lat\xe9.vvv", "/lat\xe9.txt", "/cantina\xe9/lat\xe9.vvv"})
        QCOMPARE(::unlink(QByteArray(folder + name).constData()), 0);
    QCOMPARE(::rmdir(QByteArray(folder + "/cantina\xe9").constData()), 0);
}

void TestSecondLaunch::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(m_elsewhere->isValid());
    // A runtime folder is expected to be accessible to its owner alone, mode 0700.
    QVERIFY(QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestSecondLaunch::cleanup()
{
    for (const std::unique_ptr<QProcess> &window : m_windows) {
        ::kill(pid_t(window->processId()), SIGCONT);
        window->kill();
        // The process is waited for before its QProcess is destroyed, so no window from this test
        // is still alive when the next one starts.
        window->waitForFinished(ProcessMilliseconds);
    }
    m_windows.clear();
}

// Windows are drawn by the offscreen platform and the display variables are removed, so the tests
// neither need nor touch the user's screen. Everything else is inherited from the test's own
// environment.
QProcessEnvironment TestSecondLaunch::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

QProcess &TestSecondLaunch::startWindow(const QList<QByteArray> &arguments, const QByteArray &shellFirst)
{
    // The process joins m_windows before it starts, so cleanup() ends it even when a check fails
    // halfway through the test.
    QProcess &window = *m_windows.emplace_back(std::make_unique<QProcess>());
    window.setProcessEnvironment(environment());
    // Errors go straight to the test's own error output, which leaves only the probe's printed
    // lines for nextLine() to read.
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The window's folder is empty, so a relative card name resolved against it, rather than
    // against the later launch's folder, finds nothing.
    window.setWorkingDirectory(m_elsewhere->path());
    window.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QString::fromLatin1(shellFirst) + shellCommand({}, arguments),
                  QStringLiteral(NETTARIN_WINDOW_PROBE)});
    return window;
}

// In a shell command each of the 10001 names used below would take at least 63 characters, over
// 600 KB in one argument, while Linux allows 128 KiB. Here they are separate arguments, passed as
// QString, which is enough for ASCII names.
QProcess &TestSecondLaunch::startWindowDirectly(const QStringList &arguments)
{
    QProcess &window = *m_windows.emplace_back(std::make_unique<QProcess>());
    window.setProcessEnvironment(environment());
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    window.setWorkingDirectory(m_elsewhere->path());
    window.start(QStringLiteral(NETTARIN_WINDOW_PROBE), arguments);
    return window;
}

QString TestSecondLaunch::socketName() const
{
    // The System filter is what makes QDir list sockets. None or more than one gives an empty
    // name. Nothing here waits, so read a line from the window first to know that it is up.
    const QStringList sockets = QDir(m_runtime->path()).entryList(QDir::System);
    return sockets.size() == 1 ? QDir(m_runtime->path()).filePath(sockets.front()) : QString();
}

QByteArray TestSecondLaunch::nextLine(QProcess &window)
{
    // Data may arrive in pieces, so waiting repeats until a whole line is buffered. Lines that
    // came together are handed out one per call without waiting. A timeout or the end of the
    // process gives `<no line>`, which fails the comparison instead of hanging the test.
    while (!window.canReadLine()) {
        if (!window.waitForReadyRead(ProcessMilliseconds))
            return "<no line>";
    }
    // canReadLine() has promised a newline, and this removes it.
    return window.readLine().chopped(1);
}

QString TestSecondLaunch::runProgram(const QByteArray &folder, const QList<QByteArray> &arguments,
                                     const QProcessEnvironment &environment, QByteArray *output, QByteArray *errors)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), shellCommand(folder, arguments), QStringLiteral(NETTARIN_PROGRAM)});
    // On a timeout the program is killed and reaped, and `output` and `errors` are left as the
    // caller set them.
    if (!program.waitForFinished(ProcessMilliseconds)) {
        program.kill();
        program.waitForFinished();
        return QStringLiteral("still running");
    }
    if (output)
        *output = program.readAllStandardOutput();
    if (errors)
        *errors = program.readAllStandardError();
    // The exit code means something only after a normal exit, so a crash is sorted out first.
    if (program.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crash");
    return QStringLiteral("exit %1").arg(program.exitCode());
}

// clang-format off
void TestSecondLaunch::startUpCards_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QList<QByteArray>>("lines");

    const QByteArray folder = cardsFolder();
    QTest::newRow("a card whose name is UTF-8 opens")
        << QList<QByteArray>{folder + "/ros\xc3\xa9.vvv"} << QList<QByteArray>{panels(OtherWine, StartFood)};
    QTest::newRow("a card whose name is not UTF-8 opens")
        << QList<QByteArray>{folder + "/lat\xe9.vvv"} << QList<QByteArray>{panels(Wine, StartFood)};
    QTest::newRow("a card in a folder whose name is not UTF-8 opens")
        << QList<QByteArray>{folder + "/cantina\xe9/lat\xe9.vvv"} << QList<QByteArray>{panels(OtherWine, StartFood)};
    // The `5` belongs to the folder name, whose space also checks that the name arrives as a
    // single argument. A collection prints three lines: its own, the class, then the panels.
    QTest::newRow("a collection starts with the window")
        << QList<QByteArray>{"--collect", folder + "/ros\xc3\xa9 5", "--bind", "127.0.0.1", "--port", "0"}
        << QList<QByteArray>{"collect ros\xc3\xa9 5 wine 0 reference -", "class 0 reference -",
                             panels(StartWine, StartFood)};
    // The message shows the byte 0xe9 as the four characters `\xe9`, while its own accented letter
    // is ordinary UTF-8.
    QTest::newRow("a file that is not a card is named as people can read it")
        << QList<QByteArray>{folder + "/lat\xe9.txt"}
        << QList<QByteArray>{"error Il file \"" + folder + "/lat\\xe9.txt\" non \xc3\xa8 una scheda: si aprono "
                             "solo le schede vino (.vvv) e le schede alimenti (.aaa)",
                             panels(StartWine, StartFood)};
}
// clang-format on

void TestSecondLaunch::startUpCards()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QList<QByteArray>, lines);
    QProcess &window = startWindow(arguments);
    QList<QByteArray> printed;
    // Reads exactly as many lines as the row expects. A missing line is stored as `<no line>`, so
    // the loop still ends and the comparison shows where the output stopped.
    while (printed.size() < lines.size())
        printed.append(nextLine(window));
    QCOMPARE(printed, lines);
}

// clang-format off
void TestSecondLaunch::laterLaunchHandsItsCardsOver_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QList<QByteArray>>("lines");

    const QByteArray folder = cardsFolder();
    QTest::newRow("an absolute name opens in the running window")
        << QByteArray() << QList<QByteArray>{folder + "/bianco.vvv"} << QList<QByteArray>{panels(Wine, StartFood)};
    QTest::newRow("a relative name is taken from the later launch's folder")
        << folder << QList<QByteArray>{"bianco.vvv"} << QList<QByteArray>{panels(Wine, StartFood)};
    QTest::newRow("names that are not UTF-8 keep their bytes, folder and file")
        << folder + "/cantina\xe9" << QList<QByteArray>{"lat\xe9.vvv"}
        << QList<QByteArray>{panels(OtherWine, StartFood)};
    // With two wines the wine panel keeps its zeros and the class counts 2. The dish, given
    // between them, still fills the food panel.
    QTest::newRow("two wines open as a class in the running window, the dish loads")
        << folder << QList<QByteArray>{"bianco.vvv", "brasato.aaa", "rosso.vvv"}
        << QList<QByteArray>{"class 2 reference -", panels(StartWine, Dish)};
    // The reference is not counted: two names are given, yet the class holds 1.
    QTest::newRow("a reference goes to the running window with its card")
        << folder << QList<QByteArray>{"--reference", "bianco.vvv", "rosso.vvv"}
        << QList<QByteArray>{"class 1 reference bianco.vvv", panels(StartWine, StartFood)};
    QTest::newRow("a missing card gets the running window's error box")
        << folder << QList<QByteArray>{"assente.vvv"}
        << QList<QByteArray>{"error File not found.", panels(StartWine, StartFood)};
    QTest::newRow("without cards the running window only comes forward")
        << folder << QList<QByteArray>{} << QList<QByteArray>{panels(StartWine, StartFood)};
    QTest::newRow("a collection starts in the running window, its folder taken from the later launch's")
        << folder << QList<QByteArray>{"--collect", "lezione", "--reference", "bianco.vvv", "--bind", "127.0.0.1",
                                       "--port", "0"}
        << QList<QByteArray>{"collect lezione wine 0 reference bianco.vvv", "class 0 reference -",
                             panels(StartWine, StartFood)};
    // `bianco.vvv` is a file, so it cannot serve as the collection's folder. The relative name
    // comes back in the message as a full path under the later launch's folder.
    QTest::newRow("a collection that cannot start gets the running window's error box")
        << folder << QList<QByteArray>{"--collect", "bianco.vvv", "--bind", "127.0.0.1", "--port", "0"}
        << QList<QByteArray>{"error La raccolta non è partita: «" + folder + "/bianco.vvv» non è una cartella.",
                             panels(StartWine, StartFood)};
}
// clang-format on

void TestSecondLaunch::laterLaunchHandsItsCardsOver()
{
    QFETCH(QByteArray, folder);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QList<QByteArray>, lines);
    QProcess &window = startWindow({});
    // Reading the first line shows that the window is up before the launch starts, and keeps that
    // line out of the ones compared below.
    QCOMPARE(nextLine(window), panels(StartWine, StartFood));

    // `exit 0` is the sign of a hand-over: a launch that opened a window of its own would stay
    // open and be reported as `still running`.
    QCOMPARE(runProgram(folder, arguments, environment()), QStringLiteral("exit 0"));
    QList<QByteArray> printed;
    while (printed.size() < lines.size())
        printed.append(nextLine(window));
    QCOMPARE(printed, lines);
    QCOMPARE(window.state(), QProcess::Running);
}

void TestSecondLaunch::socketLeftByACrashIsTakenOver()
{
    QProcess &crashed = startWindow({});
    QCOMPARE(nextLine(crashed), panels(StartWine, StartFood));
    // kill() sends SIGKILL, which gives the window no chance to remove its socket.
    crashed.kill();
    QVERIFY(crashed.waitForFinished(ProcessMilliseconds));
    // Makes sure that the socket really was left behind, otherwise the second window would have
    // nothing to take over.
    const QStringList left = QDir(m_runtime->path()).entryList(QDir::System);
    QCOMPARE(left.size(), 1);

    QProcess &window = startWindow({});
    QCOMPARE(nextLine(window), panels(StartWine, StartFood));
    QCOMPARE(runProgram(cardsFolder(), {"brasato.aaa"}, environment()), QStringLiteral("exit 0"));
    QCOMPARE(nextLine(window), panels(StartWine, Dish));
}

void TestSecondLaunch::floodOfConnectionsLeavesTheWindowListening()
{
    // Hundreds of connections that say nothing: the window serves a few,
    // closes the rest at once, and keeps its name for the next launch.
    QProcess &window = startWindow({});
    QCOMPARE(nextLine(window), panels(StartWine, StartFood));
    const QString name = socketName();
    QCOMPARE(name.isEmpty(), false);
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < 300; ++i) {
        flood.push_back(std::make_unique<QLocalSocket>());
        flood.back()->connectToServer(name);
        // The result is ignored on purpose, since the window may refuse or close any of these. The
        // sockets stay in `flood`, so all that it accepts are held open together from this side.
        flood.back()->waitForConnected(1000);
    }
    QTest::qWait(500);
    // The window holds no more of them than it serves (its own files aside).
    const qsizetype held = QDir(QStringLiteral("/proc/%1/fd").arg(window.processId()))
                               .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                               .size();
    QCOMPARE_LT(held, 100);
    flood.clear();
    QCOMPARE(runProgram(cardsFolder(), {"bianco.vvv"}, environment()), QStringLiteral("exit 0"));
    QCOMPARE(nextLine(window), panels(Wine, StartFood));
    // The same name shows that the window still listens where it did before the flood.
    QCOMPARE(socketName(), name);
}

void TestSecondLaunch::twoLaunchesAtOnceOpenOneWindow()
{
    const QByteArray folder = cardsFolder();
    QProcess &first = startWindow({folder + "/bianco.vvv"});
    QProcess &second = startWindow({folder + "/rosso.vvv"});
    // One takes the name; the other hands its card over and ends.
    QProcess *ended = nullptr;
    QDeadlineTimer deadline(ProcessMilliseconds);
    while (!ended && !deadline.hasExpired()) {
        // Which launch wins is not known, so both are polled in turn, 50 ms each. Should both end,
        // `second` is recorded and the check that `first` still runs fails.
        for (QProcess *launch : {&first, &second}) {
            if (launch->waitForFinished(50))
                ended = launch;
        }
    }
    QVERIFY(ended);
    QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended->exitCode(), 0);
    QProcess &window = ended == &first ? second : first;
    QCOMPARE(window.state(), QProcess::Running);
    // The window's own card and the one handed over may open in either order, so the lines are
    // sorted: `wine 1 ...` comes before `wine 7 ...`.
    QList<QByteArray> printed{nextLine(window), nextLine(window)};
    std::sort(printed.begin(), printed.end());
    QCOMPARE(printed, (QList<QByteArray>{panels(OtherWine, StartFood), panels(Wine, StartFood)}));
}

void TestSecondLaunch::windowStartedWithTooManyCardsListens()
{
    // More names than one hand-over holds: the window opens them itself and
    // still takes the next launch's cards.
    QStringList many;
    // The bound is inclusive, giving 10001 names. None of them exists in the window's empty
    // folder.
    for (int i = 0; i <= 10000; ++i)
        many.append(QStringLiteral("assente%1.vvv").arg(i));
    QProcess &window = startWindowDirectly(many);
    QByteArray line;
    // Skips whatever is printed before the panels line, and stops at `<no line>` so that a silent
    // window cannot keep the loop going.
    while (!line.startsWith("wine ") && line != "<no line>")
        line = nextLine(window);
    QCOMPARE(line, panels(StartWine, StartFood));
    QCOMPARE(runProgram(cardsFolder(), {"bianco.vvv"}, environment()), QStringLiteral("exit 0"));
    // Still holding the earlier panels line, `line` would end the next loop before it read
    // anything.
    line.clear();
    while (!line.startsWith("wine ") && line != "<no line>")
        line = nextLine(window);
    QCOMPARE(line, panels(Wine, StartFood));
}

void TestSecondLaunch::windowThatDoesNotAnswerIsLeftAlone()
{
    QProcess &stopped = startWindow({});
    QCOMPARE(nextLine(stopped), panels(StartWine, StartFood));
    // A stopped process keeps its socket, so a later launch still finds the name in use but gets
    // no reply.
    QCOMPARE(::kill(pid_t(stopped.processId()), SIGSTOP), 0);

    // With no answer the later launch opens its own window with its card.
    QProcess &own = startWindow({cardsFolder() + "/bianco.vvv"});
    QCOMPARE(nextLine(own), panels(Wine, StartFood));

    // Woken, the first window never opens the card it took too long to
    // take: the next launch finds it as it was.
    QCOMPARE(::kill(pid_t(stopped.processId()), SIGCONT), 0);
    QCOMPARE(runProgram(cardsFolder(), {}, environment()), QStringLiteral("exit 0"));
    // This is the first line since the window was stopped. Had it opened the card after waking, a
    // line with that wine's numbers would come here instead.
    QCOMPARE(nextLine(stopped), panels(StartWine, StartFood));
}

// clang-format off
void TestSecondLaunch::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors");

    // The advice that closes every complaint about a missing display.
    const QByteArray headless = "; to run without a screen: xvfb-run nettarin\n";
    QTest::newRow("no display named")
        << QStringList{} << QList<QByteArray>{} << "exit 1" << QByteArray()
        << "nettarin: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" + headless;
    QTest::newRow("no display named, with a card")
        << QStringList{} << QList<QByteArray>{"bianco.vvv"} << "exit 1" << QByteArray()
        << "nettarin: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" + headless;
    QTest::newRow("a display with no server")
        << QStringList{"DISPLAY=:99999"} << QList<QByteArray>{} << "exit 1" << QByteArray()
        << "nettarin: cannot connect to the display :99999" + headless;
    // Naming the platform must not change the outcome: the same message is expected as when the
    // program chooses for itself.
    QTest::newRow("a display with no server, X11 asked for by name")
        << QStringList{"DISPLAY=:99999", "QT_QPA_PLATFORM=xcb"} << QList<QByteArray>{} << "exit 1" << QByteArray()
        << "nettarin: cannot connect to the display :99999" + headless;
    QTest::newRow("the version needs no display")
        << QStringList{} << QList<QByteArray>{"--version"} << "exit 0"
        << QByteArray("nettarin " NETTARIN_VERSION "\n") << QByteArray();
    QTest::newRow("the help needs no display")
        << QStringList{} << QList<QByteArray>{"--help"} << "exit 0"
        << QByteArray("usage: nettarin [--reference REF] [CARD ...]\n") << QByteArray();
}
// clang-format on

void TestSecondLaunch::withoutDisplay()
{
    QFETCH(QStringList, variables);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    // Starts from the usual test environment to keep the private runtime folder, then drops all
    // that could decide the platform, including the offscreen setting. The row's own variables go
    // in last.
    QProcessEnvironment environment = this->environment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    // Split at the first `=`: `DISPLAY=:99999` gives the name `DISPLAY` and the value `:99999`.
    // Any further `=` stays in the value.
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QByteArray printed;
    QByteArray complaint;
    QCOMPARE(runProgram(cardsFolder(), arguments, environment, &printed, &complaint), outcome);
    // The help is checked by its first line.
    QCOMPARE(printed.left(output.size()), output);
    // The error text is compared whole, so an extra warning from Qt or the shell also fails the
    // row.
    QCOMPARE(complaint, errors);
}

// The test itself runs on a QCoreApplication and needs no display, only its child processes open
// windows.
QTEST_GUILESS_MAIN(TestSecondLaunch)
#include "tst_secondlaunch.moc"
