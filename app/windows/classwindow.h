#pragma once

#include "app/windows/toolwindow.h"
#include "collect/collectionstate.h"
#include "model/cardcolor.h"
#include "model/classformation.h"
#include "model/classreport.h"
#include "model/result.h"
#include "model/tastingcontext.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace nettarin::app {

class ClassContextBar;
class UserDialogs;

// The class window ("Classe"): every student's card of one wine or dish,
// summarised as nettarin-class prints it. It shows the kind and number of
// cards, the reference (with "Riferimento…" and "Togli riferimento"), a
// table by field and a table by student, the class's mean mark and the cards
// that could not be read. A click on a student asks the main window to load
// that card. "Mostra la classe sul grafico" asks the main window to draw the
// class under its own profiles while this window is open. Ctrl+C and "Copia"
// copy the text nettarin-class prints; "Salva CSV…" writes its CSV and
// "Salva foglio di calcolo…" the workbook of nettarin-class --xlsx;
// "Importa risposte…" makes the class's cards from a form's answers. Not
// modal and one instance, a tool window of the main window; it closes with
// its title bar, Escape or "Chiudi", and closing only hides it.
class ClassWindow final : public ToolWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClassWindow)
public:
    // The file dialogs and error boxes go through `dialogs`, which must
    // outlive the window; scores are read with `decimalSeparator`.
    ClassWindow(UserDialogs &dialogs, QChar decimalSeparator, QWidget *parent = nullptr);

    // Reads the cards of the kind given and the reference (empty: none),
    // and shows the class. A card that cannot be read, or of the other kind,
    // is listed with its message and left out; the rest is shown.
    void showClass(ProfileKind kind, const QStringList &cards, const QString &reference);
    // Marks the class against another reference (empty: none). A reference
    // that cannot be read, or of the other kind, is reported in the error
    // box and the class stays as it was.
    void setReference(const QString &reference);
    void setDecimalSeparator(QChar separator);
    // Shows a collection's class as it stands, in place of the cards shown:
    // each state that arrives shows the class again, the student chosen
    // kept. While the window shows a collection, "Riferimento…" gives the
    // card chosen to the collection (referenceForCollection()) and the
    // reference cannot be dropped; showClass() ends that.
    void showCollection(const collect::CollectionState &state);
    // The collection has ended: the class stays as its cards were, now as
    // cards opened.
    void endCollection();
    // The folder of the collection shown, absolute; empty for cards opened.
    const QString &collectionFolder() const { return m_collectionFolder; }

    // The class shown, when its cards make one.
    const std::optional<classroom::NamedClass> &shownClass() const { return m_class; }
    // The kind of the cards shown.
    ProfileKind kind() const { return m_kind; }
    // The class's color on the chart: the first card's.
    CardColor classColor() const { return m_students.color; }
    // The reference's values, when there is one.
    const std::optional<classroom::Values> &referenceValues() const { return m_referenceValues; }
    const QList<classroom::UnreadableCard> &unreadableCards() const { return m_students.unreadable; }

    // What nettarin-class prints for the same cards, as text and as CSV.
    QString reportText() const;
    QString reportCsv() const;
    void copyToClipboard() override;
    void chooseReference();
    void dropReference();
    void saveCsv();
    // "Salva foglio di calcolo…": the class as a workbook, with the tasting's
    // lines of the collection shown.
    void saveWorkbook();
    // "Contesto…": asks for the tasting's six texts and takes them into the
    // class's outputs (the copy, the workbook). A collection shown gets them
    // (contextForCollection()); else a folder of the cards' with a
    // collection's session file keeps them there. Cards opened from a folder
    // read its session file's context.
    void editContext();
    // What is known of the tasting; nothing when nothing ever was.
    const std::optional<TastingContext> &tastingContext() const { return m_context; }
    ClassContextBar *contextBar() const { return m_contextBar; }
    // "Importa risposte…": asks for a form's CSV export, then the class's
    // folder, writes a card of the window's kind there for each good row
    // (model/formanswers.h), and tells in one message box the cards made
    // and the rows refused. When cards were made (and no collection is
    // shown), the folder's cards of the kind open as the class, the
    // reference kept.
    void importAnswers();

    // Whether the chart should draw the class: a class is shown, the box is
    // ticked and the window is open.
    bool drawsClassOnChart() const;
    // The card of the student last chosen (by a click, Enter or the keys
    // that move the table's current row), until the window closes or shows
    // another class; empty when none.
    const QString &chosenStudent() const { return m_chosenStudent; }

    QTableWidget *fieldsTable() const { return m_fieldsTable; }
    QTableWidget *studentsTable() const { return m_studentsTable; }
    QCheckBox *chartBox() const { return m_chartBox; }

signals:
    // A student's row was clicked, or reached with the arrow keys (Up, Down,
    // Home, End, Page Up, Page Down): the main window loads this card.
    void studentChosen(const QString &card);
    // "Raccogli dalla classe…" was pressed.
    void collectRequested();
    // The teacher chose this reference card for the collection shown.
    void referenceForCollection(const QString &card);
    // The teacher edited the tasting's context of the collection shown.
    void contextForCollection(const nettarin::TastingContext &context);
    // What drawsClassOnChart() answers, or the class it draws, may have
    // changed.
    void chartClassChanged();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Beside the main window, which moves or narrows its chart to make room
    // (besideChart()), the chart left in view.
    void placeFirst(QWidget *mainWindow, const QWidget *chart, const QRect &screen) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    QPushButton *addButton(const QString &text, const QString &name);
    // The folder whose session file holds the tasting's context: the first
    // student card's; empty without cards.
    QString contextFolder() const;
    // The student of the table's row becomes the one chosen, and its card is
    // asked for.
    void chooseStudent(int row);
    // A key that moves the students table's current row goes to the table
    // here, and the card of the row reached is loaded; true when it was one.
    bool moveToStudent(QKeyEvent *event);
    // Where the file dialogs open: the folder last used, or the first card's.
    QString dialogFolder() const;
    // Reads a card of the class's kind, in the window's words.
    classroom::CardReader cardReader() const;
    void summarize();
    void fillHeading();
    void fillFieldsTable();
    void fillStudentsTable();
    void fillUnreadable();
    // Asks where to save the class (the file dialog with this filter, then
    // whether to replace an existing file) and writes the bytes made for
    // it; `failure` is the error box's text with %1 the path and %2 why.
    void saveClassFile(const QString &filterName, const QString &suffix,
                       const std::function<Result<QByteArray>()> &bytes, const QString &failure);

    UserDialogs &m_dialogs;
    QChar m_decimalSeparator;

    QLabel *m_heading;
    ClassContextBar *m_contextBar;
    QLabel *m_reference;
    QPushButton *m_chooseReferenceButton;
    QPushButton *m_dropReferenceButton;
    // Without a reference: what the gaps are measured from.
    QLabel *m_yardstickNote;
    QTableWidget *m_fieldsTable;
    QTableWidget *m_studentsTable;
    QLabel *m_meanMark;
    QLabel *m_unreadableList;
    QScrollArea *m_unreadableArea;
    QCheckBox *m_chartBox;
    QPushButton *m_copyButton;
    QPushButton *m_saveCsvButton;
    QPushButton *m_saveWorkbookButton;
    QPushButton *m_collectButton;
    QPushButton *m_importButton;
    QPushButton *m_closeButton;

    ProfileKind m_kind = ProfileKind::Wine;
    classroom::StudentCards m_students;
    QString m_referencePath;
    std::optional<classroom::Values> m_referenceValues;
    std::optional<classroom::NamedClass> m_class;
    QString m_refusal; // why the cards make no class, when they do not
    QString m_lastFolder;
    QString m_collectionFolder;
    QString m_chosenStudent;
    // What the collection shown (or last shown), the cards' folder's
    // session file or the teacher says of the tasting; nothing when none
    // does.
    std::optional<TastingContext> m_context;
};

} // namespace nettarin::app
