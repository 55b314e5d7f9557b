#pragma once

#include "collect/collectionstate.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace nettarin::app {

class QrCodeView;
class UserDialogs;

// The tasting room's window ("Raccolta"), made for a projector: the address
// the students' phones open, as a QR code as tall as the window and in
// letters, the class's code, the tasting's title, the count of cards
// received, large, the names as they arrive (the newest first) and a line
// saying whether the collection is open, closed or its reference revealed.
// "Rivela il riferimento" and "Chiudi la raccolta" (after a question) ask
// the main window, which runs the collection; "Copia indirizzo" and Ctrl+C
// copy the students' address. F11 shows it full screen and back, Escape
// leaves the full screen. It knows nothing of the collection but the states
// it is shown; closing it with its title bar tells the main window, which
// stops the collection.
class CollectWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectWindow)
public:
    // The close question goes through `dialogs`, which must outlive the
    // window.
    explicit CollectWindow(UserDialogs &dialogs, QWidget *parent = nullptr);

    // Shows the collection as it is now: cheap enough to call after each
    // card of a class of 500; the QR code is made again only for a new
    // address, and the names list keeps its place when it grows.
    void showState(const collect::CollectionState &state);

    // Opens the window and brings it to the front: the first time over most
    // of a screen other than the one `near` is on (a projector) when there
    // is one, else of that screen (the primary screen without `near`),
    // centred there; after that where the user left it.
    void open(const QWidget *near);

    // Puts the students' address on the clipboard, as Ctrl+C does.
    void copyAddress();
    // "Pagina del docente": the teacher's page, which acts on the same
    // collection, in the browser. Its address holds the teacher's key: the
    // window never shows it in letters.
    void openTeacherPage();
    // F11: full screen, or back to the window it was.
    void toggleFullScreen();
    // Escape: back from full screen; nothing otherwise.
    void leaveFullScreen();

    QrCodeView *codeView() const { return m_codeView; }

signals:
    // "Rivela il riferimento" was pressed.
    void revealRequested();
    // "Chiudi la raccolta" was pressed and the question answered yes.
    void closeCollectionRequested();
    // The window was closed: by the user (its title bar, the system's keys)
    // or by close(). Hiding it says nothing.
    void windowClosed();

private:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QPushButton *addButton(const QString &text, const QString &name);
    void askToCloseCollection();
    void fillArrivals(const QStringList &newestFirst);
    void fillStatus(const collect::CollectionState &state);
    // The address in letters as large as the room beside the code allows.
    void fitAddress();

    UserDialogs &m_dialogs;
    QrCodeView *m_codeView;
    QLabel *m_title;
    QLabel *m_address;
    QLabel *m_classCode;
    QLabel *m_count;
    QListWidget *m_arrivals;
    QLabel *m_status;
    QPushButton *m_copyButton;
    QPushButton *m_teacherPageButton;
    QPushButton *m_revealButton;
    QPushButton *m_closeButton;

    QString m_shownAddress;
    QString m_teacherAddress;
    QStringList m_shownNames;
    bool m_placed = false;
};

} // namespace nettarin::app
