/*
 * Runs a class's card collection for the main window. The dialog and the command line both end in
 * the same start(), which refuses a second collection in another folder, launches the runner and
 * shows its first state in the class window and the collection window. From then on the runner's
 * signals drive the windows: each new state goes to both, and the stop hides one and releases the
 * other. The class window is told only while its collection folder equals the state's, so a class
 * opened there in the meantime is left alone.
 */
#include "app/windows/classcollection.h"

#include "app/dialogs/userdialogs.h"
#include "app/windows/classwindow.h"
#include "app/windows/collectdialog.h"
#include "app/windows/collectwindow.h"
#include "model/card.h"
#include "model/scorerules.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace nettarin::app {

namespace {

// The port a collection listens on unless told otherwise: easy to type
// when the QR code cannot be read.
constexpr quint16 DefaultPort = 8080;
// How long quitting waits for the answers in flight.
constexpr int QuitMilliseconds = 5000;

// Makes folders comparable as text: a relative path is taken from the current directory and "."
// and ".." are folded, so in "/a" the folder "b/../c" gives "/a/c". Symbolic links are not
// resolved.
QString absoluteFolder(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

ClassCollection::ClassCollection(QWidget *window, UserDialogs &dialogs, ClassWindowSource classWindow)
    : QObject(window)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_classWindow(std::move(classWindow))
{
    connect(&m_runner, &collect::CollectionRunner::stateChanged, this, &ClassCollection::showState);
    connect(&m_runner, &collect::CollectionRunner::refused, this,
            [this](const QString &message) { m_dialogs.showError(m_collectWindow, message); });
    connect(&m_runner, &collect::CollectionRunner::stopped, this, [this] {
        if (m_collectWindow)
            m_collectWindow->hide();
        // Another class may have been opened in the class window since the start; its state is
        // touched only when it still holds this collection's folder.
        if (ClassWindow *classWindow = m_classWindow(); classWindow->collectionFolder() == m_runner.state().folder)
            classWindow->endCollection();
    });
}

ClassCollection::~ClassCollection()
{
    // The windows go with the main window: nothing is shown any more.
    m_runner.disconnect(this);
    // The signals are cut before this wait, since the handlers would otherwise ask m_classWindow()
    // for a window in the middle of the teardown.
    m_runner.stopAndWait(QuitMilliseconds);
}

bool ClassCollection::isRunning() const
{
    return m_runner.isRunning();
}

void ClassCollection::choose()
{
    if (isRunning()) {
        showCollectWindow();
        return;
    }
    CollectDialog dialog(m_dialogs, &collect::previewSession, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    collect::CollectionStart settings = dialog.collectionStart();
    settings.session.context = dialog.context();
    settings.session.decimalSeparator = score::systemDecimalSeparator();
    start(settings, false);
}

void ClassCollection::start(const CollectCommand &command, const QString &reference)
{
    collect::CollectionStart settings;
    settings.session.folder = command.folder;
    settings.session.kind = command.kind;
    // An empty reference leaves the session's own default in place instead of setting an empty
    // path.
    if (!reference.isEmpty())
        settings.session.reference = reference;
    settings.session.title = command.title;
    settings.session.decimalSeparator = score::systemDecimalSeparator();
    if (!command.bind.isEmpty())
        settings.bind = command.bind;
    settings.port = command.port.value_or(DefaultPort);
    // A port named in the command is kept or fails; only the default one may be exchanged for
    // another.
    start(settings, command.port.has_value());
}

bool ClassCollection::start(const collect::CollectionStart &settings, bool portGiven)
{
    if (isRunning()) {
        if (absoluteFolder(settings.session.folder) == m_runner.state().folder) {
            showCollectWindow();
            return true;
        }
        m_dialogs.showError(m_window,
                            QStringLiteral("È già in corso una raccolta nella cartella \"%1\": chiudila "
                                           "prima di avviarne un'altra.")
                                .arg(m_runner.state().folder));
        return false;
    }
    Result<collect::CollectionState> first = m_runner.start(settings);
    // Port 0 lets the system pick a free one. A start on 8080 that fails is thus tried once more,
    // and if that fails too, the second error is the one shown.
    if (!first && !portGiven && settings.port != 0) {
        collect::CollectionStart anyPort = settings;
        anyPort.port = 0;
        first = m_runner.start(anyPort);
    }
    if (!first) {
        m_dialogs.showError(m_window, QStringLiteral("La raccolta non è partita: %1").arg(first.error().message));
        return false;
    }
    ClassWindow *classWindow = m_classWindow();
    // Connected once, at the first collection that starts: connecting again at the next one would
    // hand each reference and context to the runner twice.
    if (!m_followsClassWindow) {
        connect(classWindow, &ClassWindow::referenceForCollection, this,
                [this](const QString &card) { m_runner.setReference(card); });
        connect(classWindow, &ClassWindow::contextForCollection, this,
                [this](const TastingContext &context) { m_runner.setContext(context); });
        m_followsClassWindow = true;
    }
    // This gives the class window its collection folder, which showState() compares before passing
    // on later states; it comes before started(), so the main window opens a window already
    // filled.
    classWindow->showCollection(*first);
    emit started();
    showCollectWindow();
    return true;
}

void ClassCollection::showState(const collect::CollectionState &state)
{
    ClassWindow *classWindow = m_classWindow();
    if (classWindow->collectionFolder() == state.folder)
        classWindow->showCollection(state);
    if (m_collectWindow)
        m_collectWindow->showState(state);
}

void ClassCollection::showCollectWindow()
{
    // Made at first use and kept for later collections, so that its buttons are connected once.
    if (!m_collectWindow) {
        m_collectWindow = new CollectWindow(m_dialogs, m_window);
        connect(m_collectWindow, &CollectWindow::revealRequested, this, &ClassCollection::reveal);
        connect(m_collectWindow, &CollectWindow::closeCollectionRequested, this, &ClassCollection::closeCollection);
        connect(m_collectWindow, &CollectWindow::windowClosed, this, &ClassCollection::stop);
    }
    m_collectWindow->showState(m_runner.state());
    m_collectWindow->open(m_window);
}

void ClassCollection::reveal()
{
    m_runner.reveal();
}

void ClassCollection::closeCollection()
{
    // The students can no longer send: the session says so, then the
    // server ends once it has answered.
    m_runner.closeCollection();
    m_runner.stop();
}

void ClassCollection::stop()
{
    m_runner.stop();
}

} // namespace nettarin::app
