#pragma once

#include "app/commandline.h"
#include "collect/collectionrunner.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace nettarin::app {

class ClassWindow;
class CollectWindow;
class UserDialogs;

// The main window's collection of a class's cards from the students'
// phones: the dialog that starts it, the "Raccolta" window for the
// projector, and the class window following every card that arrives. The
// collection itself runs in a thread of its own (CollectionRunner): nothing
// here waits on the network or the disk.
class ClassCollection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassCollection)
public:
    // The class window, made when needed.
    using ClassWindowSource = std::function<ClassWindow *()>;

    // The dialogs and error boxes go through `dialogs`, which must outlive
    // the collection; `window` is the main window.
    ClassCollection(QWidget *window, UserDialogs &dialogs, ClassWindowSource classWindow);
    // Stops a collection still running, after the answers in flight.
    ~ClassCollection() override;

    // Asks for the folder, the kind, the reference and the tasting's
    // context ("Raccogli dalla classe…"), then starts; while a collection
    // runs, shows its window.
    void choose();
    // Starts a collection as the command line or a later launch asks: the
    // folder, the options and the reference (empty: none). A port that was
    // not given is 8080, or any free one when 8080 is taken. What fails is
    // said in the error box.
    void start(const CollectCommand &command, const QString &reference);
    // Starts with these settings; without `portGiven` a port that is taken
    // gives way to any free one. False, with the error box, when it did not
    // start.
    bool start(const collect::CollectionStart &settings, bool portGiven);

    bool isRunning() const;
    collect::CollectionRunner &runner() { return m_runner; }
    // The "Raccolta" window; null before the first collection.
    CollectWindow *collectWindow() const { return m_collectWindow; }

    // "Rivela il riferimento", "Chiudi la raccolta" (after the window's
    // question) and the end of the collection, as the window's buttons ask.
    void reveal();
    void closeCollection();
    void stop();

signals:
    // A collection started, shown in the class window: the main window
    // opens it.
    void started();

private:
    void showState(const collect::CollectionState &state);
    void showCollectWindow();

    QWidget *m_window;
    UserDialogs &m_dialogs;
    ClassWindowSource m_classWindow;
    collect::CollectionRunner m_runner;
    CollectWindow *m_collectWindow = nullptr;
    bool m_followsClassWindow = false;
};

} // namespace nettarin::app
