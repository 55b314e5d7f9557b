/*
 * Shows a class's cards in two sortable tables, one of fields and one of students, and sends the
 * result out as clipboard text, CSV or workbook. The kind, the students read, the reference and
 * the context are the inputs; summarize() forms the class from them, refills the tables and labels
 * and tells the chart. Sorting moves a row away from its card's place, so rows are mapped back
 * through the index stored in their first cell. While a collection is shown, a newly chosen
 * reference or an edited context is also sent to it by signal.
 */
#include "app/windows/classwindow.h"

#include "app/dialogs/cardfiles.h"
#include "app/dialogs/framecentring.h"
#include "app/dialogs/handlererrors.h"
#include "app/dialogs/screenplacement.h"
#include "app/dialogs/userdialogs.h"
#include "app/look/arialfont.h"
#include "app/windows/classcontextbar.h"
#include "chart/classdrawing.h"
#include "chartexport/classworkbook.h"
#include "collect/collectsession.h"
#include "model/card.h"
#include "model/cardnames.h"
#include "model/errors.h"
#include "model/formanswers.h"
#include "model/localtext.h"
#include "model/pairing.h"
#include "model/safefile.h"

#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace nettarin::app {

namespace {

constexpr auto Title = "Classe";
// Above and below a table row's text.
constexpr int RowPadding = 6;
// The lines of unreadable cards shown before the list scrolls.
constexpr int UnreadableLines = 6;
// Each cell's row in the order the class gives, and what it sorts by: a
// number, a text, or nothing ("–", after the rest).
constexpr int GivenRowRole = Qt::UserRole;
constexpr int SortKeyRole = Qt::UserRole + 1;
// The widest a column of texts other than the first grows: a longer text
// is cut short, whole in its tooltip.
constexpr int WidestTextColumn = 220;
// The rows of students, and of fields, the window keeps in view at least.
constexpr int LeastStudentRows = 10;
constexpr int LeastFieldRows = 4;

// The article is part of the text, because it completes sentences such as "non è una scheda vino
// (.vvv)".
QString extensionText(ProfileKind kind)
{
    return kind == ProfileKind::Wine ? QStringLiteral("una scheda vino (.vvv)")
                                     : QStringLiteral("una scheda alimenti (.aaa)");
}

// Declared ahead, because the header's connection in makeTable() calls it.
void sortRows(QTableWidget *table);

QTableWidget *makeTable(QWidget *parent, const QString &name)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setHighlightSections(false);
    // A click on a header sorts by its column, a second the other way, a
    // third gives back the order given.
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setSortIndicatorClearable(true);
    // Section -1 means no sort column, which sortRows() reads as the order given. It is set before
    // the connection below, so no sort runs yet.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    QObject::connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, table,
                     [table] { sortRows(table); });
    // Rows stay one line high, which fitToContent() counts on when it multiplies the number of
    // rows by the default height.
    table->setWordWrap(false);
    // The window opens showing every row and column the screen has room
    // for; it scrolls the rest.
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    return table;
}

// Sizes a table to what it holds: each column as wide as its header and
// cells, with room for the vertical scroll bar, so that no column is cut;
// at least `leastRows` rows high, all of them when there is room, and
// `capped`, no higher than its rows.
void fitToContent(QTableWidget *table, int leastRows, bool capped)
{
    // A stretched last column would keep its width.
    table->horizontalHeader()->setStretchLastSection(false);
    table->resizeColumnsToContents();
    const int frame = 2 * table->frameWidth();
    int width = frame + table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *first = table->item(0, column);
        // A column counts as text when its cell in the first row is not aligned right, as setRow()
        // leaves it. The first column is never capped, and neither is a column of a table without
        // rows.
        const bool text = column > 0 && first && !(first->textAlignment() & Qt::AlignRight);
        const int header = table->horizontalHeader()->sectionSizeHint(column);
        // The cast is needed to call this from outside: QTableView makes the function protected,
        // while its base class has it public.
        const int wanted = std::max(static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(column), header);
        // A text column is capped at 220 pixels but never below its header: a text 400 wide under
        // a header 90 wide gets 220, and under a header 250 wide gets 250.
        const int shown = text ? std::min(wanted, std::max(WidestTextColumn, header)) : wanted;
        table->setColumnWidth(column, shown);
        width += shown;
    }
    const int top = frame + table->horizontalHeader()->sizeHint().height();
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    const int rows = table->rowCount();
    // With a least of 10 rows, a table of 3 asks for the height of 3 and a table of 30 for the
    // height of 10, scrolling the rest when there is no more room.
    table->setMinimumSize(width, top + std::min(rows, leastRows) * rowHeight);
    if (capped)
        table->setMaximumHeight(top + rows * rowHeight);
    // Turned on again only after the measuring, so that the last column fills what width is left
    // over.
    table->horizontalHeader()->setStretchLastSection(true);
}

// What a cell sorts by: a number column's number (a mark "7,5/10" by its
// 7.5, "3/5" by its 3), a text column's text; nothing for "–".
QVariant sortKey(const QString &text, bool number)
{
    if (!number)
        return text == QStringLiteral("–") ? QVariant() : QVariant(text);
    bool read = false;
    const double value =
        text.section(QLatin1Char('/'), 0, 0).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&read);
    return read ? QVariant(value) : QVariant();
}

// The row's place in the order the class gives; -1 for no row.
int givenRow(const QTableWidget *table, int row)
{
    // A row of -1, which currentRow() gives when no cell is current, is accepted and comes back as
    // -1.
    const QTableWidgetItem *item = row >= 0 ? table->item(row, 0) : nullptr;
    return item ? item->data(GivenRowRole).toInt() : -1;
}

// The inverse of givenRow(): looks through the rows for the one holding this place in the class's
// order, and gives -1 when no row has it, for instance after the table was filled with fewer rows.
int rowOfGiven(const QTableWidget *table, int given)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (givenRow(table, row) == given)
            return row;
    }
    return -1;
}

// How two sort keys compare: below 0 when `a` goes first. Numbers as
// numbers, texts as the program's language (Italian) sorts them.
int compareKeys(const QVariant &a, const QVariant &b, const QCollator &collator)
{
    // Equal numbers give 0, which lets the stable sort keep their given order. Keys that are not
    // both numbers are compared as texts.
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return a.toDouble() < b.toDouble() ? -1 : (b.toDouble() < a.toDouble() ? 1 : 0);
    return collator.compare(a.toString(), b.toString());
}

// Puts the rows in the order the header's sort indicator says: by the
// column's keys (compareKeys()), the cells without a key last; with no
// indicator, in the order given. Ties keep the order given. The row chosen
// stays chosen.
void sortRows(QTableWidget *table)
{
    const int column = table->horizontalHeader()->sortIndicatorSection();
    const bool descending = table->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    // Noted by its given place before the cells are taken out, since the row's number means
    // something else after the sort.
    const int chosen = givenRow(table, table->currentRow());
    QList<QList<QTableWidgetItem *>> taken(rows);
    for (int row = 0; row < rows; ++row) {
        // takeItem() hands the cell over without deleting it. This is needed to move it: setItem()
        // refuses an item that still belongs to a table.
        for (int c = 0; c < columns; ++c)
            taken[row].append(table->takeItem(row, c));
    }
    QCollator collator(QLocale(QLocale::Italian, QLocale::Italy));
    // Digits inside a text compare by value, so "Scheda 2" goes before "Scheda 10".
    collator.setNumericMode(true);
    const bool byColumn = column >= 0 && column < columns;
    std::stable_sort(taken.begin(), taken.end(),
                     [&](const QList<QTableWidgetItem *> &a, const QList<QTableWidgetItem *> &b) {
                         // The column is -1 when the third click has cleared the indicator; the
                         // index stored by setRow() then brings back the class's order.
                         if (!byColumn)
                             return a.front()->data(GivenRowRole).toInt() < b.front()->data(GivenRowRole).toInt();
                         const QVariant keyA = a[column]->data(SortKeyRole);
                         const QVariant keyB = b[column]->data(SortKeyRole);
                         // Decided before the direction is looked at, so the cells without a key
                         // stay last both ways: 7, "–", 9 sorted descending gives 9, 7, "–". Two
                         // cells without a key count as equal.
                         if (!keyA.isValid() || !keyB.isValid())
                             return keyA.isValid() && !keyB.isValid();
                         const int order = compareKeys(keyA, keyB, collator);
                         // For a descending sort the comparison is turned round, not the finished
                         // list: two students with the same mark keep their given order in both
                         // directions.
                         return descending ? order > 0 : order < 0;
                     });
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c)
            table->setItem(row, c, taken[row][c]);
    }
    if (const int row = rowOfGiven(table, chosen); row >= 0)
        table->selectRow(row);
}

void setColumns(QTableWidget *table, const classroom::TableColumns &columns)
{
    // Other columns: the order given again.
    QStringList before;
    for (int column = 0; column < table->columnCount(); ++column)
        before.append(table->horizontalHeaderItem(column) ? table->horizontalHeaderItem(column)->text() : QString());
    if (before != columns.headers) {
        // Without this the reset would set off sortRows() at once. The callers have just cleared
        // the table, so its cells are null there, and the comparison reads them without a check.
        const QSignalBlocker quiet(table->horizontalHeader());
        table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    table->setColumnCount(int(columns.headers.size()));
    table->setHorizontalHeaderLabels(columns.headers);
    // The header items exist because the labels were set just above; there must be no more tips
    // than headers.
    for (int column = 0; column < columns.tips.size(); ++column)
        table->horizontalHeaderItem(column)->setToolTip(columns.tips[column]);
}

// Fills a row with the cells, numbers to the right; the columns named in
// `alerts` in red.
void setRow(QTableWidget *table, int row, const classroom::TableColumns &columns, const QStringList &cells,
            const QList<qsizetype> &alerts)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells[column]);
        // The table must be filled in the class's order, before sortRows(): the row's number at
        // this moment is what every later mapping back to a card relies on.
        item->setData(GivenRowRole, row);
        // The tooltip goes only to texts wider than the cap fitToContent() puts on such columns.
        // Numbers and the first column are never cut, so they need none.
        if (column > 0 && !columns.numbers.value(column)
            && table->fontMetrics().horizontalAdvance(cells[column]) > WidestTextColumn)
            item->setToolTip(cells[column]);
        item->setData(SortKeyRole, sortKey(cells[column], columns.numbers.value(column)));
        item->setTextAlignment((columns.numbers.value(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (alerts.contains(column))
            item->setForeground(QColor(chart::AlertColor));
        table->setItem(row, column, item);
    }
}

} // namespace

// The buttons and tables are made in the initializer list with this window as parent, which works
// because the ToolWindow base is complete by then. The closing summarize() sends the still empty
// class through the same path as a full one, so headings, tables and buttons agree before any card
// is shown.
ClassWindow::ClassWindow(UserDialogs &dialogs, QChar decimalSeparator, QWidget *parent)
    : ToolWindow(parent, Qt::Tool)
    , m_dialogs(dialogs)
    , m_decimalSeparator(decimalSeparator)
    , m_heading(new QLabel(this))
    , m_contextBar(new ClassContextBar(this))
    , m_reference(new QLabel(this))
    , m_chooseReferenceButton(addButton(QStringLiteral("Riferimento…"), QStringLiteral("chooseReferenceButton")))
    , m_dropReferenceButton(addButton(QStringLiteral("Togli riferimento"), QStringLiteral("dropReferenceButton")))
    , m_yardstickNote(
          new QLabel(QStringLiteral("Senza riferimento, gli scarti sono misurati dalla mediana della classe."), this))
    , m_fieldsTable(makeTable(this, QStringLiteral("fieldsTable")))
    , m_studentsTable(makeTable(this, QStringLiteral("studentsTable")))
    , m_meanMark(new QLabel(this))
    , m_unreadableList(new QLabel(this))
    , m_unreadableArea(new QScrollArea(this))
    , m_chartBox(new QCheckBox(QStringLiteral("Mostra la classe sul grafico"), this))
    , m_copyButton(addButton(QStringLiteral("Copia"), QStringLiteral("copyButton")))
    , m_saveCsvButton(addButton(QStringLiteral("Salva CSV…"), QStringLiteral("saveCsvButton")))
    , m_saveWorkbookButton(addButton(QStringLiteral("Salva foglio di calcolo…"), QStringLiteral("saveWorkbookButton")))
    , m_collectButton(addButton(QStringLiteral("Raccogli dalla classe…"), QStringLiteral("collectButton")))
    , m_importButton(addButton(QStringLiteral("Importa risposte…"), QStringLiteral("importButton")))
    , m_closeButton(addButton(QStringLiteral("Chiudi"), QStringLiteral("closeButton")))
{
    setObjectName(QStringLiteral("classWindow"));
    setWindowTitle(QString::fromUtf8(Title));
    setFont(arialFont(12, false));
    m_heading->setFont(arialFont(14, true));
    // Done after the window's setFont(), whose font the tables inherit: the row height is measured
    // from that font.
    for (QTableWidget *table : {m_fieldsTable, m_studentsTable})
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + RowPadding);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_reference->setObjectName(QStringLiteral("referenceName"));
    m_yardstickNote->setObjectName(QStringLiteral("yardstickNote"));
    m_meanMark->setObjectName(QStringLiteral("meanMark"));
    m_unreadableList->setObjectName(QStringLiteral("unreadableList"));
    // File names and messages show as written, and the line breaks fillUnreadable() puts between
    // them are kept.
    m_unreadableList->setTextFormat(Qt::PlainText);
    m_unreadableList->setWordWrap(true);
    m_chartBox->setObjectName(QStringLiteral("chartBox"));
    m_chartBox->setChecked(true);

    auto *referenceRow = new QHBoxLayout;
    referenceRow->addWidget(m_reference, 1);
    referenceRow->addWidget(m_chooseReferenceButton);
    referenceRow->addWidget(m_dropReferenceButton);

    // Two rows, so that the window stays narrow: what goes out of the
    // class, then what comes into it and the close.
    auto *outButtons = new QHBoxLayout;
    outButtons->addWidget(m_chartBox);
    outButtons->addStretch(1);
    outButtons->addWidget(m_copyButton);
    outButtons->addWidget(m_saveCsvButton);
    outButtons->addWidget(m_saveWorkbookButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_collectButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_contextBar);
    layout->addLayout(referenceRow);
    layout->addWidget(m_yardstickNote);
    layout->addWidget(m_fieldsTable);
    // The students' table takes the spare height; the one above is capped at its own rows.
    layout->addWidget(m_studentsTable, 1);
    layout->addWidget(m_meanMark);
    m_unreadableArea->setObjectName(QStringLiteral("unreadableArea"));
    m_unreadableArea->setWidget(m_unreadableList);
    // The label follows the area's width and wraps in it, so the list needs to scroll only up and
    // down.
    m_unreadableArea->setWidgetResizable(true);
    m_unreadableArea->setFrameShape(QFrame::NoFrame);
    m_unreadableArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_unreadableArea->setMaximumHeight(m_unreadableList->fontMetrics().lineSpacing() * UnreadableLines
                                       + m_unreadableList->fontMetrics().descent());
    layout->addWidget(m_unreadableArea);
    layout->addLayout(outButtons);
    layout->addLayout(buttons);

    connect(m_chooseReferenceButton, &QPushButton::clicked, this, &ClassWindow::chooseReference);
    connect(m_dropReferenceButton, &QPushButton::clicked, this, &ClassWindow::dropReference);
    connect(m_copyButton, &QPushButton::clicked, this, &ClassWindow::copyToClipboard);
    connect(m_saveCsvButton, &QPushButton::clicked, this, &ClassWindow::saveCsv);
    connect(m_saveWorkbookButton, &QPushButton::clicked, this, &ClassWindow::saveWorkbook);
    connect(m_collectButton, &QPushButton::clicked, this, &ClassWindow::collectRequested);
    connect(m_importButton, &QPushButton::clicked, this, &ClassWindow::importAnswers);
    connect(m_contextBar, &ClassContextBar::editRequested, this, &ClassWindow::editContext);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_chartBox, &QCheckBox::toggled, this, &ClassWindow::chartClassChanged);
    // Clicks and activation, such as Enter on a row, choose a student. Selecting a row in code
    // sets off neither signal, so refilling or sorting the table chooses nobody.
    connect(m_studentsTable, &QTableWidget::cellClicked, this, [this](int row, int) { chooseStudent(row); });
    connect(m_studentsTable, &QTableWidget::itemActivated, this,
            [this](const QTableWidgetItem *item) { chooseStudent(item->row()); });
    // The tables would copy the current cell; Ctrl+C copies the whole class.
    m_fieldsTable->installEventFilter(this);
    m_studentsTable->installEventFilter(this);
    summarize();
}

bool ClassWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Applies to both tables; returning true keeps the key from the table.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copyToClipboard();
        return true;
    }
    // Only the students' table has keys of its own. When moveToStudent() gives false the key goes
    // on to the table as usual.
    if (event->type() == QEvent::KeyPress && watched == m_studentsTable
        && moveToStudent(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ClassWindow::chooseStudent(int row)
{
    // The table's rows may be sorted: the row is mapped back to its card.
    const int given = givenRow(m_studentsTable, row);
    // With no row, or a place outside the cards now held, the earlier choice stays and no signal
    // goes out.
    if (given < 0 || given >= m_students.cards.size())
        return;
    m_chosenStudent = m_students.cards[given];
    emit studentChosen(m_chosenStudent);
}

// Handles the keys that move between students and chooses the student reached. Gives true when the
// key was dealt with, which tells eventFilter() not to pass it on a second time.
bool ClassWindow::moveToStudent(QKeyEvent *event)
{
    // The arrows and Home on the numeric keypad carry this modifier; without it they count as the
    // plain keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const int before = m_studentsTable->currentRow();
    if ((key == Qt::Key_Home || key == Qt::Key_End)
        && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
        // The first or the last student, where a table's Home and End would
        // only go to the row's first or last column.
        const int last = m_studentsTable->rowCount() - 1;
        // The current column is kept, so the view does not jump sideways; when no cell is current
        // the column is -1 and the first one is used.
        if (last >= 0)
            m_studentsTable->setCurrentCell(key == Qt::Key_Home ? 0 : last,
                                            std::max(0, m_studentsTable->currentColumn()));
    } else if (modifiers == Qt::NoModifier
               && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        // The table moves its current row as it always does.
        static_cast<QObject *>(m_studentsTable)->event(event);
    } else {
        return false;
    }
    // The card follows only a row the keys reached, never a table filled
    // again.
    if (const int reached = m_studentsTable->currentRow(); reached != before)
        chooseStudent(reached);
    // True even when the row stayed the same, as for Up on the first row: the key was handled, and
    // no student is chosen again.
    return true;
}

QPushButton *ClassWindow::addButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The kind is captured by value, so a reader already handed out keeps its kind when the window
// turns to another class. The file name is checked first: a card of the other kind is refused with
// a clear reason and is not loaded.
classroom::CardReader ClassWindow::cardReader() const
{
    return [kind = m_kind](const QString &path) -> Result<Profile> {
        if (card::kindForFileName(path) != kind)
            return Error(QStringLiteral("non è ") + extensionText(kind));
        return card::load(path, kind);
    };
}

void ClassWindow::showClass(ProfileKind kind, const QStringList &cards, const QString &reference)
{
    // Another class: no student of it is chosen yet.
    m_chosenStudent.clear();
    // Without this fillStudentsTable() would take the row current in the old class and select the
    // student at the same place in the new one.
    m_studentsTable->setCurrentCell(-1, -1);
    // Unties the window from a collection: ClassCollection compares this folder with its own, so
    // further states of a running collection no longer replace the class shown here.
    m_collectionFolder.clear();
    m_context.reset();
    m_kind = kind;
    m_students = classroom::readStudentCards(cards, m_decimalSeparator, cardReader());
    // The context comes from the session stored beside the first card. Where the folder has none
    // it stays unset, which is kept apart from a context with empty texts.
    if (const QString folder = contextFolder(); !folder.isEmpty()) {
        if (const std::optional<collect::SessionPreview> session = collect::previewSession(folder))
            m_context = session->context;
    }
    m_referencePath.clear();
    m_referenceValues.reset();
    if (!reference.isEmpty()) {
        setReference(reference);
        return;
    }
    summarize();
}

// An empty path drops the reference. For another path the old reference and its values stay until
// the new card has been read: a card of the wrong kind or an unreadable one gives the error box
// and changes neither.
void ClassWindow::setReference(const QString &reference)
{
    if (reference.isEmpty()) {
        m_referencePath.clear();
        m_referenceValues.reset();
        summarize();
        return;
    }
    // The reader would refuse the wrong kind as well; checking here gives the box a sentence that
    // names the kind expected.
    if (card::kindForFileName(reference) != m_kind) {
        m_dialogs.showError(
            this,
            messageForErrorBox(
                QStringLiteral("Il riferimento \"%1\" non è %2").arg(shownName(reference), extensionText(m_kind))));
        return;
    }
    const Result<classroom::CardValues> read = classroom::readValues(reference, m_decimalSeparator, cardReader());
    if (!read) {
        m_dialogs.showError(this,
                            messageForErrorBox(QStringLiteral("Il riferimento \"%1\" non si può leggere: %2")
                                                   .arg(shownName(reference), read.error().shownMessage())));
        return;
    }
    m_referencePath = reference;
    m_referenceValues = read->values;
    summarize();
}

void ClassWindow::showCollection(const collect::CollectionState &state)
{
    // New cards may arrive before the student chosen: the row follows the
    // card, not its place.
    const int row = givenRow(m_studentsTable, m_studentsTable->currentRow());
    // The card's path has to be looked up before the students are replaced below, because the
    // row's index belongs to the old list.
    const QString chosen = row >= 0 && row < m_students.cards.size() ? m_students.cards[row] : QString();
    m_collectionFolder = state.folder;
    m_context = state.context;
    m_kind = state.kind;
    m_students = state.students;
    m_referencePath = state.referencePath;
    m_referenceValues = state.reference;
    // The card chosen for the chart is forgotten only when the new state no longer holds it.
    if (!m_students.cards.contains(m_chosenStudent))
        m_chosenStudent.clear();
    summarize();
    // summarize() has selected the old index again, which may now be another student's. With the
    // chosen card at place 2 and a new one arriving before it, the card is now at 3: that place is
    // looked up and mapped to its row in the sorted table.
    if (const qsizetype now = chosen.isEmpty() ? -1 : m_students.cards.indexOf(chosen); now >= 0)
        m_studentsTable->selectRow(rowOfGiven(m_studentsTable, int(now)));
    else
        m_studentsTable->clearSelection();
}

// Only the tie to the collection ends: cards, reference and context stay on show. The button is
// set here because summarize() keeps it disabled during a collection, and nothing else on show
// depends on the folder.
void ClassWindow::endCollection()
{
    m_collectionFolder.clear();
    m_dropReferenceButton->setEnabled(m_referenceValues.has_value());
}

// Takes effect at the next card read; the values already read are not read again.
void ClassWindow::setDecimalSeparator(QChar separator)
{
    m_decimalSeparator = separator;
}

void ClassWindow::summarize()
{
    // Cleared first, so that a class that cannot be formed leaves no earlier result behind for the
    // tables, the copy or the saves.
    m_class.reset();
    m_refusal.clear();
    Result<classroom::NamedClass> formed = classroom::namedClass(m_kind, m_students, m_referencePath,
                                                                 m_referenceValues);
    if (formed) {
        m_class = *std::move(formed);
        // The class needs a context in any case, so an unset one becomes an empty one here, while
        // m_context itself stays unset.
        m_class->context = m_context.value_or(TastingContext());
    } else {
        // fillHeading() puts this reason after the number of cards; the tables then show their
        // headers only.
        m_refusal = messageForErrorBox(formed.error().message);
    }
    m_contextBar->setContext(m_context.value_or(TastingContext()));
    fillHeading();
    fillFieldsTable();
    fillStudentsTable();
    fillUnreadable();
    m_copyButton->setEnabled(m_class.has_value());
    m_saveCsvButton->setEnabled(m_class.has_value());
    m_saveWorkbookButton->setEnabled(m_class.has_value());
    // During a collection the reference can be replaced, through the signal in chooseReference(),
    // but not dropped.
    m_dropReferenceButton->setEnabled(m_referenceValues.has_value() && m_collectionFolder.isEmpty());
    // Sent last, when the class and the widgets agree, because a receiver may ask at once what to
    // draw.
    emit chartClassChanged();
}

void ClassWindow::fillHeading()
{
    QString heading = classroom::cardCountText(int(m_students.cards.size()), m_kind);
    if (!m_refusal.isEmpty())
        heading += QStringLiteral(" — ") + m_refusal;
    m_heading->setText(heading);
    // Whether there is a reference is told by its values, not by its path.
    m_reference->setText(QStringLiteral("Riferimento: ")
                         + (m_referenceValues ? classroom::cardName(m_referencePath) : QStringLiteral("nessuno")));
    m_meanMark->setText(m_class && m_class->summary.meanMark ? QStringLiteral("Voto medio della classe: ")
                                + classroom::markText(m_class->summary.meanMark)
                                                             : QString());
    // Hidden both without a class and when the class has no mean mark, so no empty line is left in
    // the layout.
    m_meanMark->setVisible(m_class && m_class->summary.meanMark);
    // The note explains the median as the yardstick, so it shows only for a class formed without a
    // reference.
    m_yardstickNote->setVisible(m_class && !m_class->summary.hasReference());
}

void ClassWindow::fillFieldsTable()
{
    m_fieldsTable->clear();
    // Without a class the headers stay, over no row.
    const classroom::ClassSummary noClass;
    const classroom::ClassSummary &summary = m_class ? m_class->summary : noClass;
    const classroom::TableColumns columns = classroom::fieldColumns(summary);
    setColumns(m_fieldsTable, columns);
    const int rows = int(summary.fields.size());
    m_fieldsTable->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        // The last column says "Disaccordo", or nothing.
        setRow(m_fieldsTable, i, columns, classroom::fieldRow(summary, i), {columns.headers.size() - 1});
    }
    sortRows(m_fieldsTable);
    // Capped at its own rows, this table leaves the rest of the window's height to the students.
    fitToContent(m_fieldsTable, LeastFieldRows, true);
}

void ClassWindow::fillStudentsTable()
{
    // Read before clear(), which drops the current cell along with the items and the headers.
    const int selected = givenRow(m_studentsTable, m_studentsTable->currentRow());
    m_studentsTable->clear();
    // Without a class the headers stay, over no row.
    const classroom::ClassSummary noClass;
    const classroom::ClassSummary &summary = m_class ? m_class->summary : noClass;
    const classroom::TableColumns columns = classroom::studentColumns(summary);
    setColumns(m_studentsTable, columns);
    const int rows = int(summary.students.size());
    m_studentsTable->setRowCount(rows);
    // Without a class there are no rows, so the loop does not run and the empty m_class is never
    // read.
    for (int s = 0; s < rows; ++s)
        setRow(m_studentsTable, s, columns, classroom::studentRow(*m_class, s),
               classroom::studentAlertColumns(summary, s));
    fitToContent(m_studentsTable, LeastStudentRows, false);
    // A new reference marks the same students again: the row stays selected.
    sortRows(m_studentsTable);
    // The stored place is mapped to its row only now, after the sort. A place beyond the new
    // number of rows selects nothing.
    if (selected >= 0 && selected < rows)
        m_studentsTable->selectRow(rowOfGiven(m_studentsTable, selected));
}

void ClassWindow::fillUnreadable()
{
    // As the error box lists them: the first ones, then how many more; the
    // list scrolls rather than growing the window past the screen.
    const QList<classroom::UnreadableCard> &unreadable = m_students.unreadable;
    // With a limit of 3 and 5 unreadable cards, 3 are listed and the line below speaks of the
    // other 2.
    const qsizetype listed = qMin<qsizetype>(unreadable.size(), MaxListedCardFailures);
    QStringList lines;
    for (qsizetype i = 0; i < listed; ++i) {
        lines.append(classroom::cardName(unreadable[i].card) + QStringLiteral(": ")
                     + messageForErrorBox(unreadable[i].message));
    }
    if (const QString more = moreCardsLine(unreadable.size() - listed); !more.isEmpty())
        lines.append(more);
    m_unreadableList->setText(lines.isEmpty() ? QString()
                                              : QStringLiteral("Schede non lette:\n") + lines.join(QLatin1Char('\n')));
    // The label and its scroll area are hidden together, so a class without unreadable cards
    // leaves no gap.
    m_unreadableList->setVisible(!lines.isEmpty());
    m_unreadableArea->setVisible(!lines.isEmpty());
}

// Gives an empty text when no class could be formed; reportCsv() does the same.
QString ClassWindow::reportText() const
{
    return m_class ? classroom::reportText(*m_class) : QString();
}

QString ClassWindow::reportCsv() const
{
    return m_class ? classroom::reportCsv(*m_class) : QString();
}

void ClassWindow::copyToClipboard()
{
    // Checked here although the button is disabled without a class, because Ctrl+C arrives through
    // eventFilter() whatever the button's state.
    if (m_class)
        copyTextAndHtml(reportText(), classroom::reportHtml(*m_class));
}

// Where the next file dialog opens: the folder last used in this window, else the collection's,
// else that of the first student's card. It is empty when there is none of these.
QString ClassWindow::dialogFolder() const
{
    if (!m_lastFolder.isEmpty())
        return m_lastFolder;
    if (!m_collectionFolder.isEmpty())
        return m_collectionFolder;
    return m_students.cards.isEmpty() ? QString() : QFileInfo(m_students.cards.front()).absolutePath();
}

void ClassWindow::chooseReference()
{
    FileDialogSettings settings;
    settings.initialFolder = dialogFolder();
    settings.setFilter(cardFilter(m_kind));
    if (!m_dialogs.executeOpen(this, settings))
        return;
    m_lastFolder = QFileInfo(settings.fileName).absolutePath();
    // During a collection the card is not applied here but sent to the collection, whose state
    // brings its reference back through showCollection(). Set here, it would be overwritten by the
    // next state.
    if (!m_collectionFolder.isEmpty())
        emit referenceForCollection(settings.fileName);
    else
        setReference(settings.fileName);
}

void ClassWindow::dropReference()
{
    setReference(QString());
}

// The path shared by the CSV and workbook saves: ask for the path, ask before replacing a file,
// encode, write. The encoder `bytes` runs only once the user has agreed, so a cancelled save costs
// nothing. `failure` must hold %1 for the file's name and %2 for the reason.
void ClassWindow::saveClassFile(const QString &filterName, const QString &suffix,
                                const std::function<Result<QByteArray>()> &bytes, const QString &failure)
{
    if (!m_class)
        return;
    FileDialogSettings settings;
    settings.initialFolder = dialogFolder();
    settings.filterName = filterName;
    settings.filterPattern = QStringLiteral("*.") + suffix;
    settings.defaultSuffix = suffix;
    if (!m_dialogs.executeSave(this, settings))
        return;
    const QString path = settings.fileName;
    // Remembered even when the user then declines to replace the file, so the next dialog opens in
    // the same folder.
    m_lastFolder = QFileInfo(path).absolutePath();
    if (card::fileExists(path) && !m_dialogs.confirmOverwrite(this))
        return;
    const Result<QByteArray> made = bytes();
    // A failed encoding skips the write, and its error takes the same way to the error box as a
    // failed write.
    const Result<void> written = made ? safefile::writeFile(path, *made) : Result<void>(made.error());
    // Both texts go into one arg() call, which replaces them in a single pass: a "%2" in the
    // file's name stays as it is.
    if (!written)
        m_dialogs.showError(this, messageForErrorBox(failure.arg(shownName(path), written.error().shownMessage())));
}

void ClassWindow::saveCsv()
{
    saveClassFile(
        QStringLiteral("Tabella CSV"), QStringLiteral("csv"),
        [this]() -> Result<QByteArray> { return reportCsv().toUtf8(); },
        QStringLiteral("La tabella non è stata salvata in \"%1\": %2"));
}

void ClassWindow::saveWorkbook()
{
    saveClassFile(
        QStringLiteral("Foglio di calcolo"), QStringLiteral("xlsx"),
        [this]() -> Result<QByteArray> {
            // m_context is handed over beside the class because it can be unset, while the context
            // inside m_class is then merely empty.
            return m_class ? chartexport::classWorkbook(*m_class, m_context) : Result<QByteArray>(QByteArray());
        },
        QStringLiteral("Il foglio di calcolo non è stato salvato in \"%1\": %2"));
}

QString ClassWindow::contextFolder() const
{
    // Cards from several folders: the first student card's is the class's.
    return m_students.cards.isEmpty() ? QString() : QFileInfo(m_students.cards.front()).absolutePath();
}

// Takes the edited texts into the window first, then passes them to the place that keeps them: a
// running collection by signal, else the session file beside the cards when there is one.
// Cancelling the dialog changes nothing.
void ClassWindow::editContext()
{
    const std::optional<TastingContext> edited = m_dialogs.editContext(this, m_context.value_or(TastingContext()));
    if (!edited)
        return;
    m_context = *edited;
    summarize();
    // The running collection has its own copy of the context, so it is told instead of the file
    // being written from here.
    if (!m_collectionFolder.isEmpty()) {
        emit contextForCollection(*edited);
        return;
    }
    // A folder without a collection's file gets none: the texts stay the
    // window's.
    if (const QString folder = contextFolder(); !folder.isEmpty() && collect::previewSession(folder)) {
        // A failed write is reported, but the window keeps the edited texts.
        if (const Result<void> written = collect::writeSessionContext(folder, *edited); !written)
            m_dialogs.showError(this, messageForErrorBox(written.error().message));
    }
}

// Makes cards from a form's CSV file in two questions, the file and then the class's folder, and
// opens that folder as the class. Cancelling either one writes nothing.
void ClassWindow::importAnswers()
{
    FileDialogSettings settings;
    settings.initialFolder = dialogFolder();
    settings.filterName = QStringLiteral("Risposte del modulo (CSV)");
    settings.filterPattern = QStringLiteral("*.csv");
    settings.defaultSuffix = QStringLiteral("csv");
    if (!m_dialogs.executeOpen(this, settings))
        return;
    const QString csv = settings.fileName;
    // Set before the second question, so that the folder dialog opens where the CSV file was
    // found.
    m_lastFolder = QFileInfo(csv).absolutePath();
    const QString folder = m_dialogs.chooseFolder(this, QStringLiteral("Cartella della classe"), dialogFolder());
    if (folder.isEmpty())
        return;
    m_lastFolder = folder;

    const Result<formanswers::SavedCards> saved = formanswers::saveCards(csv, QFileInfo(csv).fileName(), folder,
                                                                         m_kind);
    if (!saved) {
        m_dialogs.showError(
            this,
            messageForErrorBox(
                QStringLiteral("Le risposte non sono state importate: %1").arg(saved.error().shownMessage())));
        return;
    }
    // The folder goes in last, so a percent sign in its name is not taken for another place to
    // fill.
    QString summary = saved->cards.size() == 1
        ? QStringLiteral("1 scheda creata nella cartella \"%1\".").arg(folder)
        : QStringLiteral("%1 schede create nella cartella \"%2\".").arg(saved->cards.size()).arg(folder);
    if (!saved->refused.isEmpty())
        summary += QStringLiteral("\n\nRighe senza scheda:\n") + saved->refused.join(QLatin1Char('\n'));
    // The box is used for the result as well, successful or not: the number of cards made, then
    // the rows that gave none.
    m_dialogs.showError(this, summary);

    // Without a new card there is nothing to open, and during a collection the window goes on
    // showing the collection's students.
    if (saved->cards.isEmpty() || !m_collectionFolder.isEmpty())
        return;
    const QDir classFolder(folder);
    const QString pattern = QLatin1Char('*') + cardExtension(m_kind);
    QStringList cards;
    // Every card of this kind in the folder joins the class, including those that were there
    // before the import, in order of file name.
    for (const QString &name : classFolder.entryList({pattern}, QDir::Files, QDir::Name))
        cards.append(classFolder.filePath(name));
    // A copy: showClass() clears the reference before it reads it again.
    const QString reference = m_referencePath;
    showClass(m_kind, cards, reference);
}

// All three conditions can change on their own, so summarize(), the check box, showEvent() and
// hideEvent() each send chartClassChanged() to have this asked again.
bool ClassWindow::drawsClassOnChart() const
{
    return m_class.has_value() && isVisible() && m_chartBox->isChecked();
}

// Finds a place beside the chart for the window's first opening, making the main window smaller
// when besideChart() says so. Without a chart the base class places it. The rectangles are
// measured in screen coordinates with frames included, except the chart's, which has none.
void ClassWindow::placeFirst(QWidget *mainWindow, const QWidget *chart, const QRect &screen)
{
    if (!chart) {
        ToolWindow::placeFirst(mainWindow, chart, screen);
        return;
    }
    ChartWindows windows;
    windows.screen = screen;
    windows.mainFrame = mainWindow->frameGeometry();
    windows.chart = QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size());
    // The main window's least size is its least chart beside its panels.
    windows.leastChart = mainWindow->minimumHeight();
    // With a least size of 900 by 600 and a right border of 8, the least chart is 600 wide and the
    // panels take 900 - 600 + 8 = 308.
    windows.panelsWidth = mainWindow->minimumWidth() - windows.leastChart
        + (windows.mainFrame.right() - mainWindow->geometry().right());
    windows.toolWanted = outerSize(mainWindow, sizeHint());
    windows.toolLeast = outerSize(mainWindow, minimumSizeHint());
    windows.gap = WindowGap;
    const auto [main, tool] = besideChart(windows);
    if (main != windows.mainFrame) {
        stopCentring(mainWindow);
        // resize() sets the size without the frame, so only the difference is applied: a frame
        // going from 1200 to 1000 wide takes 200 off the inside. move() counts the frame and takes
        // its corner directly.
        mainWindow->resize(mainWindow->size() - (windows.mainFrame.size() - main.size()));
        mainWindow->move(main.topLeft());
    }
    // The outer size of nothing is the frame alone. Taking it off turns the outer size into the
    // one resize() expects: with a frame of 16 by 39, 516 by 639 becomes 500 by 600.
    resize(tool.size() - outerSize(mainWindow, QSize(0, 0)));
    move(tool.topLeft());
}

void ClassWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // drawsClassOnChart() depends on the window being visible, so opening it has to bring the
    // class onto the chart.
    emit chartClassChanged();
}

void ClassWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closed, the window no longer marks a student on the chart, even when
    // it opens again on the card still shown.
    if (!event->spontaneous()) {
        // A spontaneous hide comes from the window system, for instance when the window is
        // minimized, and keeps the student. Otherwise the choice and the current row go together,
        // before the signal below makes the chart look again.
        m_chosenStudent.clear();
        m_studentsTable->setCurrentCell(-1, -1);
    }
    emit chartClassChanged();
}

} // namespace nettarin::app
