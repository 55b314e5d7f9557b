// The dialog that starts a collection: a folder with an earlier collection
// resumes it (kind locked, context, reference and a note filled in), the
// start asks for a folder and a reference of the cards' kind, the folder and
// reference are chosen through the dialogs, every field stays on one line,
// and what was typed comes back whole.

#include "app/windows/collectdialog.h"
#include "collect/server/collectionworker.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using nettarin::ProfileKind;
using nettarin::TastingContext;
using nettarin::app::CollectDialog;
using nettarin::collect::SessionPreview;

namespace {

// The tests only type these two paths as text. What makes Resumed hold a collection is its entry
// in m_previews, so a test that wants one must insert it there first.
const QString Resumed = QStringLiteral("/tmp/corso/lezione5");
const QString Fresh = QStringLiteral("/tmp/corso/lezione6");

// Builds a preview that agrees with itself: the kind also picks the reference's extension. closed
// and revealed are set as given, so a caller that wants a revealed collection passes both as true.
SessionPreview previewOf(ProfileKind kind, int cards, bool closed = false, bool revealed = false)
{
    SessionPreview preview;
    preview.kind = kind;
    preview.code = QStringLiteral("ABC123");
    // The values go in by position: title, wine, dish, date, course, teacher. All six are strings,
    // so two swapped ones would still compile; shownContext() reads the fields in the same order.
    preview.context = {QStringLiteral("Barolo 2019 – lezione 5"),
                       QStringLiteral("Barolo 2019"),
                       QStringLiteral("Brasato"),
                       QStringLiteral("12/03/2026"),
                       QStringLiteral("Secondo livello"),
                       QStringLiteral("anna")};
    preview.referencePath = Resumed
        + (kind == ProfileKind::Wine ? QStringLiteral("/docente.vvv") : QStringLiteral("/docente.aaa"));
    preview.cardCount = cards;
    preview.closed = closed;
    preview.revealed = revealed;
    return preview;
}

// Plain ASCII and without blanks at the ends: type() sends each character as a key click, and
// answersAreWhatWasTyped() adds blanks of its own around the teacher.
TastingContext typedContext()
{
    return {QStringLiteral("Lezione 6"),  QStringLiteral("Verdicchio 2022"), QStringLiteral("Baccala mantecato"),
            QStringLiteral("19/03/2026"), QStringLiteral("Primo livello"),   QStringLiteral("marco")};
}

} // namespace

// Lets a SessionPreview travel through a QVariant, as a column of test data does. The macro has to
// stand outside every namespace.
Q_DECLARE_METATYPE(nettarin::collect::SessionPreview)

class TestCollectDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each data row, not just each function, so no
    // row sees a dialog that an earlier one typed into.
    void init();
    void cleanup();

    void folderWithACollectionIsResumed_data();
    void folderWithACollectionIsResumed();
    void leavingAResumedFolderFreesTheKindAndKeepsWhatWasTyped();
    void startNeedsAFolder_data();
    void startNeedsAFolder();
    void folderIsChosenThroughTheDialogs();
    void referenceIsChosenThroughTheDialogs();
    void referenceOfTheOtherKindIsRefused_data();
    void referenceOfTheOtherKindIsRefused();
    void pastedLineBreakDoesNotSurvive_data();
    void pastedLineBreakDoesNotSurvive();
    void answersAreWhatWasTyped();
    void everyControlIsNamed();

private:
    // Finds a child by type and object name together. A missing one ends the whole program through
    // qFatal, so callers use the pointer without a null check; renaming a control in the dialog
    // therefore stops the run here.
    template<typename T>
    T *control(const QString &name) const
    {
        T *found = m_dialog->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit *edit(const QString &name) const { return control<QLineEdit>(name); }
    bool startEnabled() const { return control<QPushButton>("startButton")->isEnabled(); }
    void type(const QString &field, const QString &text) const;
    TastingContext shownContext() const;

    // Declared before m_dialog, so destroyed after it: the dialog keeps working with this object,
    // as the requests recorded after a click show, and its preview function reads the two members
    // below.
    ScriptedDialogs m_dialogs;
    // What the preview function answers, by folder. A folder that is not a key here counts as one
    // without a collection.
    QMap<QString, SessionPreview> m_previews;
    // The folders the dialog asked about, in order. Typing a path can ask about its beginnings
    // too, so a test looks at the last entry and not at the number of them.
    QStringList m_previewed;
    std::unique_ptr<CollectDialog> m_dialog;
};

// Gives each row an empty script, no previews and a new dialog already on screen. A failed check
// here makes Qt Test skip the row's test function.
void TestCollectDialog::init()
{
    // The collection made here, not by the tasting room's library.
    nettarin::collect::useCollectionWork(&nettarin::collect::makeCollectionWork);
    m_dialogs = ScriptedDialogs();
    m_previews.clear();
    m_previewed.clear();
    // Replaces the look at the disk: the dialog gets the preview stored for exactly this folder
    // text, or nullopt. The lambda reads the members at each call, so a test may add previews
    // after the dialog is made.
    m_dialog = std::make_unique<CollectDialog>(m_dialogs, [this](const QString &folder) {
        m_previewed.append(folder);
        return m_previews.contains(folder) ? std::optional(m_previews.value(folder)) : std::nullopt;
    });
    // The dialog has to be shown, since isVisible() of a note is false in a hidden window whatever
    // the note's own state, and active, since the tests type into fields by focus.
    QVERIFY(nettarin::testing::showActive(m_dialog.get()));
}

void TestCollectDialog::cleanup()
{
    // Ends the dialog while the members it refers to are still as the test left them; the next
    // init() then resets them with no dialog alive.
    m_dialog.reset();
}

// Replaces a field's text key by key, as a user would, so the dialog reacts to every intermediate
// text. With an empty text no key is sent and the old content stays, merely selected.
void TestCollectDialog::type(const QString &field, const QString &text) const
{
    QLineEdit *line = edit(field);
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

// Reads the line edits themselves and not the dialog's context(), which strips blanks, so a test
// can tell what is on the screen from what is answered.
TastingContext TestCollectDialog::shownContext() const
{
    return {edit("titleEdit")->text(), edit("wineEdit")->text(),   edit("dishEdit")->text(),
            edit("dateEdit")->text(),  edit("courseEdit")->text(), edit("teacherEdit")->text()};
}

void TestCollectDialog::folderWithACollectionIsResumed_data()
{
    QTest::addColumn<SessionPreview>("preview");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("kindShown");

    // The count is put in already worded, \"3 schede\" or \"1 scheda\", so the rows also check the
    // singular.
    const QString resumes = QStringLiteral("Questa cartella ha già una raccolta (%1): riprende da dove era.");
    QTest::newRow("a wine collection of three cards")
        << previewOf(ProfileKind::Wine, 3) << resumes.arg("3 schede") << "Vino (.vvv)";
    QTest::newRow("a food collection of one card")
        << previewOf(ProfileKind::Food, 1) << resumes.arg("1 scheda") << "Alimenti (.aaa)";
    QTest::newRow("a closed collection says it is closed")
        << previewOf(ProfileKind::Wine, 25, true)
        << resumes.arg("25 schede") + " La raccolta è chiusa: gli studenti non potranno inviare né correggere schede."
        << "Vino (.vvv)";
    // Both flags are true here, yet the note expected carries the sentence on the reveal alone and
    // not the one on closing from the row above.
    QTest::newRow("a revealed collection says the reference is shown") << previewOf(ProfileKind::Food, 25, true, true)
                                                                       << resumes.arg("25 schede")
            + " Il riferimento è già rivelato: la raccolta è chiusa, gli studenti vedono solo la loro correzione."
                                                                       << "Alimenti (.aaa)";
}

void TestCollectDialog::folderWithACollectionIsResumed()
{
    QFETCH(SessionPreview, preview);
    QFETCH(QString, note);
    QFETCH(QString, kindShown);

    m_previews.insert(Resumed, preview);
    // The preview must be in the map before this line: the dialog looks the folder up while it is
    // being typed, and it is found when the last character completes the path.
    type("folderEdit", Resumed);

    QCOMPARE(m_previewed.constLast(), Resumed);
    auto *kind = control<QComboBox>("kindCombo");
    QCOMPARE(kind->currentText(), kindShown);
    QCOMPARE(kind->isEnabled(), false);
    // The locked combo box and the answer are checked apart: the box must show the collection's
    // kind, and kind() must return it.
    QCOMPARE(m_dialog->kind(), preview.kind);
    QCOMPARE(shownContext(), preview.context);
    QCOMPARE(edit("referenceEdit")->text(), preview.referencePath);
    QCOMPARE(control<QLabel>("resumeNote")->text(), note);
    QCOMPARE(control<QLabel>("resumeNote")->isVisible(), true);
    QCOMPARE(startEnabled(), true);
    // The dialog grows to show the note's lines whole.
    QTest::qWait(0);
    // heightForWidth() is the height the wrapped text needs at the label's present width, so a
    // smaller label would cut lines off. The wait above lets pending layout events run before the
    // measuring.
    const QLabel *shown = control<QLabel>("resumeNote");
    QCOMPARE_GE(shown->height(), shown->heightForWidth(shown->width()));
}

// Goes from a new folder to one with a collection and back. Resuming fills the fields in; leaving
// must take back what was filled in but keep what the user typed over it.
void TestCollectDialog::leavingAResumedFolderFreesTheKindAndKeepsWhatWasTyped()
{
    // Food and not Wine, so that choosing Wine at the end is a real change from what the
    // collection had set.
    m_previews.insert(Resumed, previewOf(ProfileKind::Food, 3));
    type("folderEdit", Fresh);
    QCOMPARE(control<QComboBox>("kindCombo")->isEnabled(), true);
    QCOMPARE(control<QLabel>("resumeNote")->isVisible(), false);

    type("folderEdit", Resumed);
    QCOMPARE(control<QComboBox>("kindCombo")->isEnabled(), false);
    // Typed over the \"anna\" that the preview filled in, which makes it the user's own text. The
    // other fields still hold the preview's values.
    type("teacherEdit", "marco");

    type("folderEdit", Fresh);
    auto *kind = control<QComboBox>("kindCombo");
    QCOMPARE(kind->isEnabled(), true);
    QCOMPARE(control<QLabel>("resumeNote")->isVisible(), false);
    // What must be left: \"marco\" in the teacher's field and empty strings elsewhere, as \"Barolo
    // 2019\" and the rest came from the collection just left.
    TastingContext left;
    left.teacher = QStringLiteral("marco");
    QCOMPARE(shownContext(), left);
    QCOMPARE(edit("referenceEdit")->text(), QString());
    // Index 0 is Wine and index 1 Food. Back on a new folder, kind() must follow the box again and
    // not the Food of the collection.
    kind->setCurrentIndex(0);
    QCOMPARE(m_dialog->kind(), ProfileKind::Wine);
}

void TestCollectDialog::startNeedsAFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("no folder, no start") << "" << false;
    QTest::newRow("blanks are no folder") << "   " << false;
    QTest::newRow("a new folder can start") << Fresh << true;
}

void TestCollectDialog::startNeedsAFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, enabled);

    // Checked before typing, so that the row with a usable folder proves a change from disabled to
    // enabled. The first row types nothing and stays in this state.
    QCOMPARE(startEnabled(), false);
    type("folderEdit", folder);
    QCOMPARE(startEnabled(), enabled);
    QCOMPARE(m_dialog->canStart(), enabled);
    // As the default button it is the one Enter presses, whether or not it is enabled at the
    // moment.
    QCOMPARE(control<QPushButton>("startButton")->isDefault(), true);
}

void TestCollectDialog::folderIsChosenThroughTheDialogs()
{
    // A real folder, because the last step types a child of it that does not exist and expects the
    // choice to open on this parent.
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    m_previews.insert(folder.path(), previewOf(ProfileKind::Food, 4));
    // The scripted dialogs hand this back as the user's choice; left empty, it stands for a
    // cancelled dialog.
    m_dialogs.nextFolder = folder.path();
    QTest::mouseClick(control<QPushButton>("folderButton"), Qt::LeftButton);
    QCOMPARE(edit("folderEdit")->text(), folder.path());
    QCOMPARE(m_dialog->folder(), folder.path());
    QCOMPARE(m_dialog->kind(), ProfileKind::Food);
    QCOMPARE(startEnabled(), true);

    // Cancelled, the folder stays. The dialog opened on the home folder
    // first, then on the folder chosen.
    m_dialogs.nextFolder.clear();
    QTest::mouseClick(control<QPushButton>("folderButton"), Qt::LeftButton);
    QCOMPARE(edit("folderEdit")->text(), folder.path());
    // Comparing the whole list also proves that each click opened one dialog. With no folder typed
    // yet the first began at home, the second at the folder chosen by the first.
    QCOMPARE(m_dialogs.folderRequests, (QStringList{QDir::homePath(), folder.path()}));

    // A new folder typed opens the dialog where it is to be made.
    type("folderEdit", folder.path() + QStringLiteral("/lezione6"));
    // nextFolder is still empty, so this dialog is cancelled too; what counts is the place where
    // it opened.
    QTest::mouseClick(control<QPushButton>("folderButton"), Qt::LeftButton);
    QCOMPARE(m_dialogs.folderRequests.constLast(), folder.path());
}

void TestCollectDialog::referenceIsChosenThroughTheDialogs()
{
    // The box is left at its first entry, Wine, which is why the first request below asks for
    // *.vvv.
    type("folderEdit", Fresh);
    m_dialogs.nextFileName = Fresh + QStringLiteral("/docente.vvv");
    QTest::mouseClick(control<QPushButton>("referenceButton"), Qt::LeftButton);
    QCOMPARE(edit("referenceEdit")->text(), m_dialogs.nextFileName);
    QCOMPARE(m_dialog->reference(), std::optional(m_dialogs.nextFileName));

    // Changing the kind must change the filter of the next request to *.aaa. The .vvv reference
    // chosen before no longer fits and is replaced by the next click.
    control<QComboBox>("kindCombo")->setCurrentIndex(1);
    m_dialogs.nextFileName = Fresh + QStringLiteral("/docente.aaa");
    QTest::mouseClick(control<QPushButton>("referenceButton"), Qt::LeftButton);
    QCOMPARE(edit("referenceEdit")->text(), m_dialogs.nextFileName);

    QCOMPARE(m_dialogs.openRequests.size(), 2);
    QCOMPARE(m_dialogs.openRequests[0].filterPattern, QStringLiteral("*.vvv"));
    QCOMPARE(m_dialogs.openRequests[1].filterPattern, QStringLiteral("*.aaa"));
    // Fresh is the folder typed and also the one that holds the first reference.
    QCOMPARE(m_dialogs.openRequests[1].initialFolder, Fresh);
    QCOMPARE(startEnabled(), true);
}

// The advice depends on what the user can still change. For a new folder the kind is free, so the
// text offers changing it; for a resumed one it is locked, so the text offers leaving the
// reference empty.
void TestCollectDialog::referenceOfTheOtherKindIsRefused_data()
{
    QTest::addColumn<bool>("resumed");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a dish's card for a wine collection")
        << false << "/tmp/piatto.aaa"
        << "Il riferimento \"piatto.aaa\" è una scheda alimenti (.aaa), ma si raccolgono schede vino (.vvv): scegli un "
           "altro riferimento o cambia le schede.";
    QTest::newRow("a file that is no card")
        << false << "/tmp/note.txt"
        << "Il riferimento \"note.txt\" non è una scheda: scegli una scheda vino (.vvv).";
    QTest::newRow("a wine's card for a resumed food collection")
        << true << "/tmp/vino.vvv"
        << "Il riferimento \"vino.vvv\" è una scheda vino (.vvv), ma la raccolta di questa cartella è di schede "
           "alimenti (.aaa): scegli un altro riferimento o lascialo vuoto.";
}

void TestCollectDialog::referenceOfTheOtherKindIsRefused()
{
    QFETCH(bool, resumed);
    QFETCH(QString, reference);
    QFETCH(QString, problem);

    // Inserted in every row, but it only has an effect in the one that types Resumed; the others
    // type Fresh and collect wine.
    m_previews.insert(Resumed, previewOf(ProfileKind::Food, 2));
    type("folderEdit", resumed ? Resumed : Fresh);
    type("titleEdit", "Lezione 6");
    // No test here makes this file, so the refusal has to come from the name. In the resumed row
    // it replaces the reference filled in from the preview.
    type("referenceEdit", reference);

    QCOMPARE(startEnabled(), false);
    QCOMPARE(control<QLabel>("problemNote")->text(), problem);
    QCOMPARE(control<QLabel>("problemNote")->isVisible(), true);
    QTest::qWait(0);
    // As with the resume note, the wait above lets the layout settle, and the wrapped text must
    // then fit in the label's height.
    const QLabel *shown = control<QLabel>("problemNote");
    QCOMPARE_GE(shown->height(), shown->heightForWidth(shown->width()));
    // Enter presses no disabled button: the dialog stays, nothing typed lost.
    QTest::keyClick(edit("referenceEdit"), Qt::Key_Return);
    QCOMPARE(m_dialog->isVisible(), true);
    QCOMPARE(edit("referenceEdit")->text(), reference);
    QCOMPARE(edit("titleEdit")->text(), QStringLiteral("Lezione 6"));

    // A reference of the right kind, .aaa for the resumed food collection and .vvv for the new
    // wine one, must clear the note and free the button without any other step.
    type("referenceEdit", resumed ? "/tmp/docente.aaa" : "/tmp/docente.vvv");
    QCOMPARE(startEnabled(), true);
    QCOMPARE(control<QLabel>("problemNote")->isVisible(), false);
}

// One row for each of the eight line edits, with the field's name as the row's name, so a failure
// says which one let the break through.
void TestCollectDialog::pastedLineBreakDoesNotSurvive_data()
{
    QTest::addColumn<QString>("field");

    const QStringList fields{"folderEdit", "referenceEdit", "titleEdit",  "wineEdit",
                             "dishEdit",   "dateEdit",      "courseEdit", "teacherEdit"};
    for (const QString &field : fields)
        QTest::newRow(qPrintable(field)) << field;
}

void TestCollectDialog::pastedLineBreakDoesNotSurvive()
{
    QFETCH(QString, field);

    // The field must keep \"Barolo\" alone: what follows the first break is dropped and not joined
    // on with a blank.
    QGuiApplication::clipboard()->setText(QStringLiteral("Barolo\r\nseconda riga"));
    QLineEdit *line = edit(field);
    line->setFocus();
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(line->text(), QStringLiteral("Barolo"));
}

void TestCollectDialog::answersAreWhatWasTyped()
{
    const TastingContext context = typedContext();
    type("folderEdit", Fresh);
    // Index 1 is Food, which the .aaa reference typed next needs; with Wine still chosen the start
    // button would stay disabled.
    control<QComboBox>("kindCombo")->setCurrentIndex(1);
    type("referenceEdit", "/tmp/docente.aaa");
    type("titleEdit", context.title);
    type("wineEdit", context.wine);
    type("dishEdit", context.dish);
    type("dateEdit", context.date);
    type("courseEdit", context.course);
    // Two blanks on each side, while the context expected below holds the bare name: context()
    // must strip them.
    type("teacherEdit", "  " + context.teacher + "  ");

    QCOMPARE(m_dialog->folder(), Fresh);
    QCOMPARE(m_dialog->kind(), ProfileKind::Food);
    QCOMPARE(m_dialog->reference(), std::optional(QStringLiteral("/tmp/docente.aaa")));
    QCOMPARE(m_dialog->context(), context);

    // The same answers once more, as the collection will receive them. Kind, reference and title
    // are optionals there, so the check also proves that they are set at all.
    const nettarin::collect::CollectionStart start = m_dialog->collectionStart();
    QCOMPARE(start.session.folder, Fresh);
    QCOMPARE(start.session.kind, std::optional(ProfileKind::Food));
    QCOMPARE(start.session.reference, std::optional(QStringLiteral("/tmp/docente.aaa")));
    QCOMPARE(start.session.title, std::optional(context.title));

    // The button is enabled as folder and reference are both good, so the click must end the
    // dialog as accepted.
    QTest::mouseClick(control<QPushButton>("startButton"), Qt::LeftButton);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
}

// Gathers the names of all failing controls before comparing with an empty list, so one run
// reports every one of them. Hidden widgets, those without an object name and Qt's own parts
// (\"qt_\") are passed over.
void TestCollectDialog::everyControlIsNamed()
{
    QStringList unnamed;
    const QList<QWidget *> widgets = m_dialog->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible() || widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // A widget for which Qt gives no accessible interface counts as unnamed too.
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(widget->objectName());
    }
    QCOMPARE(unnamed, QStringList{});
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Raccogli dalla classe"));
    QCOMPARE(control<QPushButton>("folderButton")->text(), QStringLiteral("Sfoglia…"));
}

// Makes the QApplication and runs the private slots. The .moc below must be included because the
// class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestCollectDialog)
#include "tst_collectdialog.moc"
