/*
 * Builds a modal form that gathers what a class collection needs: a folder, the kind of cards, an
 * optional reference card and six texts about the tasting. Each change of the folder runs the
 * previewer on it, and a session found there fills the other fields and locks the kind. Every
 * change of folder, kind or reference ends in updateStart(), which shows what is wrong with the
 * reference, enables the start button and fits the dialog's height. Nothing is started here: the
 * dialog only accepts or rejects, and its answers are read through folder(), kind(), reference(),
 * context() and collectionStart().
 */
#include "app/windows/collectdialog.h"

#include "app/dialogs/cardfiles.h"
#include "app/dialogs/userdialogs.h"
#include "app/widgets/singlelinevalidator.h"
#include "model/card.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace nettarin::app {

namespace {

constexpr auto Title = "Raccogli dalla classe";
constexpr auto FolderCaption = "Cartella della classe";
// A line saying what stops the start, in a dark red that reads on the
// dialog's grey.
constexpr QRgb ProblemColor = 0xB00000;
// The dialog's first width, in characters of its text.
constexpr int PathCharacters = 100;

QString kindText(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("vino (.vvv)") : QStringLiteral("alimenti (.aaa)");
}

// Italian needs the singular for one card alone: 1 gives "1 scheda", while 0 gives "0 schede".
QString cardsText(int cards)
{
    return cards == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(cards);
}

QString resumeText(const collect::SessionPreview &preview)
{
    QString text = QStringLiteral("Questa cartella ha già una raccolta (%1): riprende da dove era.")
                       .arg(cardsText(preview.cardCount));
    // Revealed is tested first because its sentence already says that the collection is closed;
    // with both flags set, only that sentence is added.
    if (preview.revealed) {
        text += QStringLiteral(" Il riferimento è già rivelato: la raccolta è chiusa, gli studenti vedono solo la "
                               "loro correzione.");
    } else if (preview.closed) {
        text += QStringLiteral(" La raccolta è chiusa: gli studenti non potranno inviare né correggere schede.");
    }
    return text;
}

// The text is plain because a note can carry a file name, which must not be read as markup. Word
// wrap makes the label's height depend on its width, which fitNotes() takes into account. The note
// starts hidden and is shown only once it has something to say.
QLabel *makeNote(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->hide();
    return label;
}

} // namespace

// Keeps a reference to `dialogs`, which must therefore outlive this dialog. `previewer` may be
// empty: then no folder is ever previewed.
CollectDialog::CollectDialog(UserDialogs &dialogs, SessionPreviewer previewer, QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_previewer(std::move(previewer))
    , m_folderEdit(addLineEdit(QStringLiteral("folderEdit"), QString::fromUtf8(FolderCaption)))
    , m_folderButton(addBrowseButton(QStringLiteral("folderButton"), QStringLiteral("Scegli la cartella della classe")))
    , m_resumeNote(makeNote(this, QStringLiteral("resumeNote")))
    , m_kindCombo(new QComboBox(this))
    , m_referenceEdit(addLineEdit(QStringLiteral("referenceEdit"), QStringLiteral("Riferimento (facoltativo)")))
    , m_referenceButton(
          addBrowseButton(QStringLiteral("referenceButton"), QStringLiteral("Scegli la scheda di riferimento")))
    , m_problemNote(makeNote(this, QStringLiteral("problemNote")))
    , m_titleEdit(addLineEdit(QStringLiteral("titleEdit"), QStringLiteral("Titolo")))
    , m_wineEdit(addLineEdit(QStringLiteral("wineEdit"), QStringLiteral("Vino")))
    , m_dishEdit(addLineEdit(QStringLiteral("dishEdit"), QStringLiteral("Abbinato a")))
    , m_dateEdit(addLineEdit(QStringLiteral("dateEdit"), QStringLiteral("Data della degustazione")))
    , m_courseEdit(addLineEdit(QStringLiteral("courseEdit"), QStringLiteral("Corso")))
    , m_teacherEdit(addLineEdit(QStringLiteral("teacherEdit"), QStringLiteral("Docente")))
    , m_startButton(new QPushButton(QStringLiteral("Avvia la raccolta"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Annulla"), this))
{
    setObjectName(QStringLiteral("collectDialog"));
    setWindowTitle(QString::fromUtf8(Title));
    setModal(true);

    m_kindCombo->setObjectName(QStringLiteral("kindCombo"));
    m_kindCombo->setAccessibleName(QStringLiteral("Schede"));
    // The kind travels as the item's int data: kind() casts it back and applyPreview() finds the
    // item by it, so both items must carry it in the same form. The first item added is the one
    // selected at the start.
    m_kindCombo->addItem(QStringLiteral("Vino (.vvv)"), int(ProfileKind::Wine));
    m_kindCombo->addItem(QStringLiteral("Alimenti (.aaa)"), int(ProfileKind::Food));
    m_resumeNote->setAccessibleName(QStringLiteral("Raccolta già avviata in questa cartella"));
    m_problemNote->setAccessibleName(QStringLiteral("Perché la raccolta non si avvia"));
    QPalette problemPalette = m_problemNote->palette();
    // ProblemColor has no alpha bits; fromRgb() ignores alpha, so the color is opaque all the
    // same.
    problemPalette.setColor(QPalette::WindowText, QColor::fromRgb(ProblemColor));
    m_problemNote->setPalette(problemPalette);
    m_titleEdit->setPlaceholderText(QStringLiteral("es. Barolo 2019 – lezione 5"));
    m_dateEdit->setPlaceholderText(QStringLiteral("es. ")
                                   + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_startButton->setObjectName(QStringLiteral("startButton"));
    // Enter starts the collection. The cancel and browse buttons have autoDefault switched off,
    // since a dialog's push button would otherwise take Enter while it has the focus.
    m_startButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);

    const auto withButton = [](QLineEdit *edit, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        return row;
    };
    auto *form = new QFormLayout;
    // The label is made by hand so that its buddy is the edit even when the field is a layout of
    // edit and button; without a buddy the caption's "&" shortcut would lead nowhere.
    const auto addRow = [form](const QString &caption, QWidget *buddy, QLayout *field) {
        auto *label = new QLabel(caption);
        label->setBuddy(buddy);
        if (field)
            form->addRow(label, field);
        else
            form->addRow(label, buddy);
    };
    // The "&" is added only here because the same caption serves as accessible name and as title
    // of the folder chooser.
    addRow(QStringLiteral("&") + QString::fromUtf8(FolderCaption), m_folderEdit,
           withButton(m_folderEdit, m_folderButton));
    form->addRow(m_resumeNote);
    addRow(QStringLiteral("&Schede"), m_kindCombo, nullptr);
    addRow(QStringLiteral("&Riferimento (facoltativo)"), m_referenceEdit,
           withButton(m_referenceEdit, m_referenceButton));
    form->addRow(m_problemNote);
    addRow(QStringLiteral("&Titolo"), m_titleEdit, nullptr);
    addRow(QStringLiteral("&Vino"), m_wineEdit, nullptr);
    addRow(QStringLiteral("&Abbinato a"), m_dishEdit, nullptr);
    addRow(QStringLiteral("&Data della degustazione"), m_dateEdit, nullptr);
    // The shortcut letters must differ between rows: C is taken by the folder's row and D by the
    // date's, hence the "o" here and the "e" in the next caption.
    addRow(QStringLiteral("C&orso"), m_courseEdit, nullptr);
    addRow(QStringLiteral("Doc&ente"), m_teacherEdit, nullptr);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The folder has its own slot because it can refill the other fields; the reference and the
    // kind only need the start checked again.
    connect(m_folderEdit, &QLineEdit::textChanged, this, &CollectDialog::folderChanged);
    connect(m_referenceEdit, &QLineEdit::textChanged, this, &CollectDialog::updateStart);
    connect(m_kindCombo, &QComboBox::currentIndexChanged, this, &CollectDialog::updateStart);
    connect(m_folderButton, &QPushButton::clicked, this, &CollectDialog::chooseFolder);
    connect(m_referenceButton, &QPushButton::clicked, this, &CollectDialog::chooseReference);
    connect(m_startButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Wide enough for a folder's whole path.
    resize(sizeHint().expandedTo(QSize(m_folderEdit->fontMetrics().averageCharWidth() * PathCharacters, 0)));
    // Runs after the resize, since fitNotes() computes the height for the current width. With the
    // folder still empty it leaves the start button disabled.
    updateStart();
}

void CollectDialog::fitNotes()
{
    // A note shown or hidden changes the height its lines need at this
    // width: the dialog grows to show it whole, and shrinks back after.
    layout()->activate();
    // The larger of two heights is taken: the one the wrapped lines need at this width, when the
    // layout has such a dependence, and the layout's plain size hint.
    const int needed = std::max(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : 0,
                                layout()->totalSizeHint().height());
    if (needed != height())
        resize(width(), needed);
}

QLineEdit *CollectDialog::addLineEdit(const QString &name, const QString &accessibleName)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    // A pasted line break would make a card's folder or a page's title
    // that no one typed.
    edit->setValidator(new SingleLineValidator(edit));
    return edit;
}

QPushButton *CollectDialog::addBrowseButton(const QString &name, const QString &accessibleName)
{
    auto *button = new QPushButton(QStringLiteral("Sfoglia…"), this);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setAutoDefault(false);
    return button;
}

// The folder as typed, without outer spaces and with its path tidied: " /corsi/a/../b/ " gives
// "/corsi/b". A relative path stays relative, and blank text gives an empty string, which
// canStart() refuses.
QString CollectDialog::folder() const
{
    const QString typed = m_folderEdit->text().trimmed();
    return typed.isEmpty() ? QString() : QDir::cleanPath(typed);
}

ProfileKind CollectDialog::kind() const
{
    return ProfileKind(m_kindCombo->currentData().toInt());
}

// Blank text means no reference, told apart from a path by nullopt. The path is trimmed but not
// checked here; referenceProblem() does that.
std::optional<QString> CollectDialog::reference() const
{
    const QString typed = m_referenceEdit->text().trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    return typed;
}

TastingContext CollectDialog::context() const
{
    TastingContext context;
    context.title = m_titleEdit->text().trimmed();
    context.wine = m_wineEdit->text().trimmed();
    context.dish = m_dishEdit->text().trimmed();
    context.date = m_dateEdit->text().trimmed();
    context.course = m_courseEdit->text().trimmed();
    context.teacher = m_teacherEdit->text().trimmed();
    return context;
}

// Of the tasting's texts only the title goes into the session, and only when it is not blank; the
// other five are had from context(). Nothing is validated here: canStart() is what guards the
// button.
collect::CollectionStart CollectDialog::collectionStart() const
{
    collect::CollectionStart start;
    start.session.folder = folder();
    start.session.kind = kind();
    start.session.reference = reference();
    const QString title = m_titleEdit->text().trimmed();
    if (!title.isEmpty())
        start.session.title = title;
    return start;
}

// Opens at the typed folder when it exists, else at its parent, else at home: with "/corsi/barolo"
// not yet made but "/corsi" there, it opens at "/corsi". Setting the edit's text runs
// folderChanged(), so the choice is previewed like typed text; an empty answer leaves the field
// alone.
void CollectDialog::chooseFolder()
{
    const QFileInfo typed(folder());
    QString initial = QDir::homePath();
    if (!folder().isEmpty() && typed.isDir())
        initial = typed.absoluteFilePath();
    else if (!folder().isEmpty() && typed.absoluteDir().exists())
        initial = typed.absolutePath();
    const QString chosen = m_dialogs.chooseFolder(this, QString::fromUtf8(FolderCaption), initial);
    if (!chosen.isEmpty())
        m_folderEdit->setText(chosen);
}

// Starts where the typed reference lies, else in the class's folder, else with no initial folder
// set. The filter follows the kind currently selected.
void CollectDialog::chooseReference()
{
    FileDialogSettings settings;
    if (const std::optional<QString> typed = reference())
        settings.initialFolder = QFileInfo(*typed).absolutePath();
    else if (!folder().isEmpty())
        settings.initialFolder = QFileInfo(folder()).absoluteFilePath();
    settings.setFilter(cardFilter(kind()));
    if (m_dialogs.executeOpen(this, settings))
        m_referenceEdit->setText(settings.fileName);
}

void CollectDialog::folderChanged()
{
    const QString typed = folder();
    // An empty std::function would throw if called, so it is tested first. No folder or no
    // previewer counts as no session, which also undoes what an earlier folder filled in.
    applyPreview(typed.isEmpty() || !m_previewer ? std::nullopt : m_previewer(typed));
    // Needed even when applyPreview() changed no field: the folder itself becoming empty or not
    // decides whether the start is allowed.
    updateStart();
}

// Moves the form from the previous folder's session to the new one: first empties what the old one
// filled, then stores the new preview, then fills from it. If a folder had set the title "Lezione
// 1" and it still reads so, it is cleared; "Lezione 2" typed over it stays, unless the new session
// has a title of its own, which replaces it.
void CollectDialog::applyPreview(const std::optional<collect::SessionPreview> &preview)
{
    // Pairs each edit with its member of TastingContext, so that emptying and filling go over the
    // same fields.
    const std::array<std::pair<QLineEdit *, QString TastingContext::*>, 6> fields{{
        {m_titleEdit, &TastingContext::title},
        {m_wineEdit, &TastingContext::wine},
        {m_dishEdit, &TastingContext::dish},
        {m_dateEdit, &TastingContext::date},
        {m_courseEdit, &TastingContext::course},
        {m_teacherEdit, &TastingContext::teacher},
    }};
    // What the folder left before fills in no longer: the fields still as
    // it filled them are emptied, those typed over since are kept.
    if (m_preview) {
        for (const auto &[edit, part] : fields) {
            if (edit->text() == (*m_preview).context.*part)
                edit->clear();
        }
        if (m_referenceEdit->text() == m_preview->referencePath)
            m_referenceEdit->clear();
    }
    // Must come after the clearing, which compares with the old preview, and before the fields are
    // set: their change signals run updateStart(), and referenceProblem() words its message by
    // m_preview.
    m_preview = preview;
    // An existing session fixes the kind. When the folder no longer has one the choice is freed,
    // but stays at the kind last selected.
    m_kindCombo->setEnabled(!preview);
    m_resumeNote->setVisible(preview.has_value());
    if (!preview) {
        m_kindCombo->setToolTip(QString());
        m_resumeNote->clear();
        return;
    }
    m_kindCombo->setCurrentIndex(m_kindCombo->findData(int(preview->kind)));
    m_kindCombo->setToolTip(QStringLiteral("La raccolta di questa cartella è di schede ") + kindText(preview->kind));
    for (const auto &[edit, part] : fields) {
        if (!(preview->context.*part).isEmpty())
            edit->setText(preview->context.*part);
    }
    if (!preview->referencePath.isEmpty())
        m_referenceEdit->setText(preview->referencePath);
    m_resumeNote->setText(resumeText(*preview));
}

// Judges the reference by its file name alone and returns the sentence to show, or an empty string
// when there is no reference or its kind matches.
QString CollectDialog::referenceProblem() const
{
    const std::optional<QString> typed = reference();
    if (!typed)
        return QString();
    const std::optional<ProfileKind> referenceKind = card::kindForFileName(*typed);
    // An unrecognised name gives nullopt, which equals no kind, so it goes on to the messages
    // below.
    if (referenceKind == kind())
        return QString();
    const QString name = QFileInfo(*typed).fileName();
    if (!referenceKind) {
        // The arg() taking several strings replaces all places in one pass, so a file name that
        // itself contains "%2" is shown as it is.
        return QStringLiteral("Il riferimento \"%1\" non è una scheda: scegli una scheda %2.")
            .arg(name, kindText(kind()));
    }
    // With a session in the folder the kind is locked, so this message offers only another
    // reference or none; the one below can also suggest changing the cards.
    if (m_preview) {
        return QStringLiteral("Il riferimento \"%1\" è una scheda %2, ma la raccolta di questa cartella è di schede "
                              "%3: scegli un altro riferimento o lascialo vuoto.")
            .arg(name, kindText(*referenceKind), kindText(kind()));
    }
    return QStringLiteral("Il riferimento \"%1\" è una scheda %2, ma si raccolgono schede %3: scegli un altro "
                          "riferimento o cambia le schede.")
        .arg(name, kindText(*referenceKind), kindText(kind()));
}

QString CollectDialog::problem() const
{
    return referenceProblem();
}

// An empty folder blocks the start without a note, since problem() speaks only of the reference.
bool CollectDialog::canStart() const
{
    return !folder().isEmpty() && problem().isEmpty();
}

// The note's text and visibility are settled before fitNotes() measures the layout; measuring
// earlier would fit the dialog to the previous note.
void CollectDialog::updateStart()
{
    const QString why = problem();
    m_problemNote->setText(why);
    m_problemNote->setVisible(!why.isEmpty());
    m_startButton->setEnabled(canStart());
    fitNotes();
}

} // namespace nettarin::app
