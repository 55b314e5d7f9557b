#include "app/windowprogram.h"

#include "app/cardreceiver.h"
#include "app/commandline.h"
#include "app/handoverqueue.h"
#include "app/look/programicon.h"
#include "app/runninginstance.h"
#include "app/windows/classcollection.h"
#include "app/windows/mainwindow.h"
#include "model/localtext.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include <unistd.h>

namespace nettarin::app {

namespace {

void writeError(const QString &text)
{
    std::fputs(localBytes(text).constData(), stderr);
    std::fflush(stderr);
}

QString noDisplayMessage(const QString &why)
{
    return QStringLiteral("nettarin: ") + why + QStringLiteral("; to run without a screen: xvfb-run nettarin\n");
}

// The platforms that need a display named in the environment: the default
// one and X11.
bool platformNeedsDisplayVariable()
{
    const QStringList platforms = qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &platform : platforms) {
        if (platform.section(QLatin1Char(':'), 0, 0) != QLatin1String("xcb"))
            return false;
    }
    return true;
}

// What the toolkit says while it connects to the display is held back: when
// the connection fails, the toolkit's fatal message would end the program
// with an abort; in its place the user reads one line of ours.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

struct StartupMessages {
    QList<HeldMessage> held;
    std::optional<QString> unreachableDisplay;
};

StartupMessages *startupMessages = nullptr;

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    StartupMessages &messages = *startupMessages;
    const QByteArray category(context.category ? context.category : "");
    if (type == QtFatalMsg) {
        if (messages.unreachableDisplay) {
            writeError(
                noDisplayMessage(QStringLiteral("cannot connect to the display ") + *messages.unreachableDisplay));
        } else {
            for (const HeldMessage &message : messages.held) {
                const QMessageLogContext heldContext(nullptr, 0, nullptr, message.category.constData());
                writeError(qFormatLogMessage(message.type, heldContext, message.text) + QLatin1Char('\n'));
            }
            writeError(qFormatLogMessage(type, context, text) + QLatin1Char('\n'));
        }
        std::_Exit(1);
    }
    if (category == "qt.qpa.xcb" && text.contains(QLatin1String("could not connect to display")))
        messages.unreachableDisplay = qEnvironmentVariable("DISPLAY");
    else if (category == "qt.qpa.wayland" && text.contains(QLatin1String("Failed to create wl_display")))
        messages.unreachableDisplay = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    else
        messages.held.append({type, category, text});
}

// Builds the application; when no display can be reached, says so in one
// line and returns nothing or ends the program.
std::unique_ptr<QApplication> connectToDisplay(int &argc, char *argv[])
{
    if (platformNeedsDisplayVariable() && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        writeError(noDisplayMessage(
            QStringLiteral("no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)")));
        return nullptr;
    }
    StartupMessages messages;
    startupMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    startupMessages = nullptr;
    for (const HeldMessage &message : messages.held)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                          message.text);
    return application;
}

} // namespace

int runWindowProgram(int argc, char *argv[], UserDialogs &dialogs, const CardsOpened &cardsOpened)
{
    // The command line is the program's own: only the program's name is
    // handed on to the toolkit. Card names are file names, kept byte for
    // byte.
    const CommandLine command = parseCommandLine(argumentsFromLocalBytes(argc, argv));
    switch (command.action) {
    case CommandLine::Action::PrintHelp:
        std::fputs(localBytes(helpText()).constData(), stdout);
        return 0;
    case CommandLine::Action::PrintVersion:
        std::fputs(localBytes(versionText()).constData(), stdout);
        return 0;
    case CommandLine::Action::UsageError:
        writeError(QStringLiteral("nettarin: ") + command.usageError
                   + QStringLiteral("\nusage: nettarin [CARD ...]\n"));
        return 2;
    case CommandLine::Action::OpenWindow:
        break;
    }

    int toolkitArgc = argc > 0 ? 1 : 0;
    const std::unique_ptr<QApplication> application = connectToDisplay(toolkitArgc, argv);
    if (!application)
        return 1;

    // One window per user and display: a window already running takes the
    // cards and comes to the front.
    CardReceiver receiver;
    const std::optional<QStringList> absoluteCards = absoluteCardPaths(command.cards);
    const std::optional<QStringList> absoluteReference = command.reference.isEmpty()
        ? std::optional<QStringList>(QStringList{})
        : absoluteCardPaths({command.reference});
    // A collection's folder goes over as an absolute path too.
    std::optional<CollectCommand> collect = command.collect;
    if (collect) {
        const std::optional<QStringList> folder = absoluteCardPaths({collect->folder});
        if (folder)
            collect->folder = folder->front();
        else
            collect.reset();
    }
    const bool named = absoluteCards && absoluteReference && collect.has_value() == command.collect.has_value();
    const std::optional<QByteArray> message = named ? cardMessage(*absoluteCards, absoluteReference->value(0), collect)
                                                    : std::nullopt;
    // Cards too many for one message open in a window of their own, which
    // still listens when no other window holds the name.
    const QString socketName = instanceSocketName(QProcessEnvironment::systemEnvironment(), uint(::getuid()));
    if (handOverOrListen(receiver, socketName, message) == StartRole::HandedOver)
        return 0;

    QApplication::setApplicationName(QStringLiteral("Nettarin"));
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("nettarin"));

    // The toolkit's own dialogs (the file dialogs) in the user's language.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    MainWindow window(dialogs);
    const auto openCards = [&window, &cardsOpened](const QStringList &cards, const QString &reference) {
        if (!cards.isEmpty() || !reference.isEmpty())
            window.openCards(cards, reference);
        if (cardsOpened)
            cardsOpened(window);
    };
    // A later launch's cards wait while a dialog is open.
    HandOverQueue handOvers(window, dialogs, [&window, &cardsOpened] {
        if (cardsOpened)
            cardsOpened(window);
    });
    QObject::connect(&receiver, &CardReceiver::cardsArrived, &handOvers, &HandOverQueue::takeCards);
    QObject::connect(&receiver, &CardReceiver::collectArrived, &handOvers, &HandOverQueue::takeCollect);
    window.fitToScreen();
    window.show();
    // The cards load once the window is up and its start-up events are done.
    QTimer::singleShot(0, &window, [&window, &command, &cardsOpened, openCards] {
        if (!command.collect) {
            openCards(command.cards, command.reference);
            return;
        }
        window.collection()->start(*command.collect, command.reference);
        if (cardsOpened)
            cardsOpened(window);
    });
    QApplication::exec();
    return 0;
}

} // namespace nettarin::app
