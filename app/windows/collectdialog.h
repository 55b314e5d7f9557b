#pragma once

#include "collect/collectionrunner.h"
#include "collect/collectionstate.h"
#include "model/characteristics.h"
#include "model/tastingcontext.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nettarin::app {

class UserDialogs;

// What a folder's earlier collection says, or nothing when it has none.
using SessionPreviewer = std::function<std::optional<collect::SessionPreview>(const QString &folder)>;

// The dialog that starts a collection ("Raccogli dalla classe"): the class's
// folder, new or with cards already, the kind of cards, the reference
// (optional) and what the cards do not say of the tasting (title, wine,
// dish, date, course, teacher). A folder that holds an earlier collection
// resumes it: its kind is kept (the choice is locked), its reference and
// context are filled in, and a line says how many cards it has and whether
// it is closed. "Avvia la raccolta" asks for a folder, and for a reference
// of the cards' kind when there is one; a reference of the other kind is
// refused with a line saying so, and nothing typed is lost.
class CollectDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectDialog)
public:
    // The folder and file dialogs go through `dialogs`, which must outlive
    // the dialog; `previewer` reads a folder's earlier collection.
    CollectDialog(UserDialogs &dialogs, SessionPreviewer previewer, QWidget *parent = nullptr);

    // The class's folder, as typed or chosen; empty without one.
    QString folder() const;
    ProfileKind kind() const;
    // The reference card, when one is given.
    std::optional<QString> reference() const;
    // The tasting's context, each text trimmed.
    TastingContext context() const;
    // The collection these ask for, the title among its session's options;
    // the server's address and port as they come.
    collect::CollectionStart collectionStart() const;

    // Whether "Avvia la raccolta" can be pressed, and why not when it
    // cannot: the line shown under the reference (empty when it can, or when
    // only the folder is missing).
    bool canStart() const;
    QString problem() const;

    void chooseFolder();
    void chooseReference();

private:
    QLineEdit *addLineEdit(const QString &name, const QString &accessibleName);
    QPushButton *addBrowseButton(const QString &name, const QString &accessibleName);
    void folderChanged();
    // Shows the folder's earlier collection, or takes back what an earlier
    // preview had filled in when the folder has none.
    void applyPreview(const std::optional<collect::SessionPreview> &preview);
    void updateStart();
    void fitNotes();
    QString referenceProblem() const;

    UserDialogs &m_dialogs;
    SessionPreviewer m_previewer;
    std::optional<collect::SessionPreview> m_preview;

    QLineEdit *m_folderEdit;
    QPushButton *m_folderButton;
    QLabel *m_resumeNote;
    QComboBox *m_kindCombo;
    QLineEdit *m_referenceEdit;
    QPushButton *m_referenceButton;
    QLabel *m_problemNote;
    QLineEdit *m_titleEdit;
    QLineEdit *m_wineEdit;
    QLineEdit *m_dishEdit;
    QLineEdit *m_dateEdit;
    QLineEdit *m_courseEdit;
    QLineEdit *m_teacherEdit;
    QPushButton *m_startButton;
    QPushButton *m_cancelButton;
};

} // namespace nettarin::app
