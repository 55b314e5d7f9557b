/*
 * Describes the program's own widgets to assistive technology such as screen readers.
 * installAccessibleWidgets registers one factory with Qt; Qt calls it with a class name and an
 * object, and it answers with a matching wrapper, or with null to leave the object to Qt's other
 * factories. The wrappers keep no copy of a widget's state but read it on every request, so there
 * is nothing to refresh. The table and cell wrappers depend on each other's numbering:
 * LabelTable::find reports a heading as row -1, and the cells count from row 0.
 */
#include "app/widgets/accessiblewidgets.h"

#include "app/widgets/chartview.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/diagonalspinbutton.h"
#include "app/widgets/labeltable.h"
#include "app/widgets/linklabel.h"
#include "app/widgets/qrcodeview.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace nettarin::app {

namespace {

// A label's text, or the accessible name of any other widget.
QString textOf(const QWidget *widget)
{
    // A null widget passes the cast as null and ends as an empty string, so the callers below can
    // hand over a missing heading or cell unchecked.
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    return widget ? widget->accessibleName() : QString();
}

// A link label: a link whose press action does what a click does.
class LinkLabelAccessible final : public QAccessibleWidget
{
public:
    explicit LinkLabelAccessible(LinkLabel *label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    // A name supplied through the base class wins; the visible text is only the fallback.
    QString text(QAccessible::Text type) const override
    {
        QString given = QAccessibleWidget::text(type);
        if (type == QAccessible::Name && given.isEmpty())
            return label()->text();
        return given;
    }

    // The linked state and the press action both depend on the jump mode, so a label with mode
    // None offers neither.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = label()->jumpMode() != LinkLabel::JumpMode::None;
        return state;
    }

    QStringList actionNames() const override
    {
        if (label()->jumpMode() == LinkLabel::JumpMode::None)
            return {};
        return {pressAction()};
    }

    // Other action names are ignored. The press calls jump() directly, with no mouse event
    // involved.
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            label()->jump();
    }

private:
    // The constructor accepts only a LinkLabel, so the cast holds; the other wrappers rely on the
    // same rule.
    LinkLabel *label() const { return static_cast<LinkLabel *>(widget()); }
};

// The chart view: a chart whose description says what it shows.
class ChartViewAccessible final : public QAccessibleWidget
{
public:
    explicit ChartViewAccessible(ChartView *view)
        : QAccessibleWidget(view, QAccessible::Chart)
    {
    }

    // The description is asked of the view each time, so it follows what the view currently
    // reports.
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Description)
            return static_cast<const ChartView *>(widget())->description();
        return QAccessibleWidget::text(type);
    }
};

// A score field's spin button: a spin button with the actions to step up
// and down.
class SpinButtonAccessible final : public QAccessibleWidget
{
public:
    explicit SpinButtonAccessible(DiagonalSpinButton *button)
        : QAccessibleWidget(button, QAccessible::SpinBox)
    {
    }

    // The names are Qt's standard action identifiers, which doAction compares against; the Italian
    // wording for the user comes from the two functions below.
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }

    QString localizedActionName(const QString &actionName) const override
    {
        if (actionName == increaseAction())
            return QStringLiteral("Aumenta");
        if (actionName == decreaseAction())
            return QStringLiteral("Diminuisci");
        return QAccessibleWidget::localizedActionName(actionName);
    }

    QString localizedActionDescription(const QString &actionName) const override
    {
        if (actionName == increaseAction())
            return QStringLiteral("Aumenta di 1 il punteggio");
        if (actionName == decreaseAction())
            return QStringLiteral("Diminuisci di 1 il punteggio");
        return QAccessibleWidget::localizedActionDescription(actionName);
    }

    // Each action is a single step of +1 or -1. No limit is checked here; that is left to the
    // button and whatever listens to it.
    void doAction(const QString &actionName) override
    {
        auto *button = static_cast<DiagonalSpinButton *>(widget());
        if (actionName == increaseAction())
            button->stepOnce(1);
        else if (actionName == decreaseAction())
            button->stepOnce(-1);
    }
};

// A color combo: a combo box read by its own name, its color's name as its
// value, with the list of entries as its child.
class ColorComboAccessible final : public QAccessibleWidget
{
public:
    explicit ColorComboAccessible(ColorCombo *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    // The list view is the only child reported, so the entries are reached through the view's own
    // interface.
    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }

    // Compares the underlying objects, not the interface pointers. The condition covers both
    // tests, so a null child gives -1 as well.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override { return {showMenuAction()}; }

    // Opens the list only; choosing an entry is left to the list's interface.
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction())
            combo()->showPopup();
    }

private:
    ColorCombo *combo() const { return static_cast<ColorCombo *>(widget()); }
};

// A label table: a table of its headings and cells.
class LabelTableAccessible final
    : public QAccessibleWidget
    , public QAccessibleTableInterface
{
public:
    explicit LabelTableAccessible(LabelTable *table)
        : QAccessibleWidget(table, QAccessible::Table)
    {
    }

    // The caller gets an untyped pointer and treats it as the table interface. The static_cast
    // moves it to that second base class; returning plain this would give the wrong address.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The headings, then the cells row by row.
    int childCount() const override { return table()->columnCount() * (table()->rowCount() + 1); }

    // Headings take the first indexes. With 3 columns, index 1 is heading 1, and index 7 is row 7
    // / 3 - 1 = 1, column 7 % 3 = 1. The test for zero columns also keeps the division from
    // failing.
    QAccessibleInterface *child(int index) const override
    {
        const int columns = table()->columnCount();
        if (columns == 0 || index < 0)
            return nullptr;
        QWidget *widget = index < columns ? table()->heading(index)
                                          : table()->cell(index / columns - 1, index % columns);
        return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    }

    // The inverse of child(): with 3 columns, row 1 and column 1 give (1 + 1) * 3 + 1 = 7, while a
    // heading, found as row -1, gives its column alone.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        int row = 0;
        int column = 0;
        if (!child || !table()->find(qobject_cast<const QWidget *>(child->object()), row, column))
            return -1;
        return (row + 1) * table()->columnCount() + column;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    int columnCount() const override { return table()->columnCount(); }
    // Leaves out the heading row, which childCount does include.
    int rowCount() const override { return table()->rowCount(); }
    // Row 0 is the first row below the headings; the headings themselves are reached through
    // child() or a cell's columnHeaderCells().
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        QWidget *cell = table()->cell(row, column);
        return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    }
    // A column is described by its heading, and a row by the text of its first cell.
    QString columnDescription(int column) const override { return textOf(table()->heading(column)); }
    QString rowDescription(int row) const override { return textOf(table()->cell(row, 0)); }

    // Nothing in it is ever selected.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing is cached here, so a changed table needs no action.
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

private:
    LabelTable *table() const { return static_cast<LabelTable *>(widget()); }
};

// A heading or a cell of a label table, read by its text; a cell's note is
// its description.
class LabelTableCellAccessible final
    : public QAccessibleWidget
    , public QAccessibleTableCellInterface
{
public:
    // The role is fixed at creation; labelTableCell decides it from the row found.
    LabelTableCellAccessible(QWidget *cell, bool heading)
        : QAccessibleWidget(cell, heading ? QAccessible::ColumnHeader : QAccessible::Cell)
    {
    }

    // As in the table's wrapper, the cast makes the untyped pointer point at the cell interface.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return textOf(widget());
        if (type == QAccessible::Description) {
            int row = 0;
            int column = 0;
            // Headings have row -1 and carry no note, so they fall through to the base class's
            // description.
            if (labelTable()->find(widget(), row, column) && row >= 0)
                return labelTable()->note(row, column);
        }
        return QAccessibleWidget::text(type);
    }

    bool isSelected() const override { return false; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QWidget *heading = labelTable()->heading(columnIndex());
        // A heading does not name itself as its own header.
        if (!heading || heading == widget())
            return {};
        return {QAccessible::queryAccessibleInterface(heading)};
    }
    // Gives -1 when the table does not know the widget.
    int columnIndex() const override
    {
        int row = 0;
        int column = 0;
        return labelTable()->find(widget(), row, column) ? column : -1;
    }
    // Here -1 has two meanings: a heading, or a widget the table does not know.
    int rowIndex() const override
    {
        int row = 0;
        int column = 0;
        return labelTable()->find(widget(), row, column) ? row : -1;
    }
    // Asks Qt for the table's interface instead of creating a second wrapper for the same widget.
    QAccessibleInterface *table() const override { return QAccessible::queryAccessibleInterface(labelTable()); }

private:
    // Relies on the parent being a LabelTable, which labelTableCell checks before it creates this
    // wrapper. Moving the cell to another parent later would break the cast.
    LabelTable *labelTable() const { return static_cast<LabelTable *>(widget()->parentWidget()); }
};

// A heading or cell of a label table, or null for any other widget.
QAccessibleInterface *labelTableCell(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    auto *table = widget ? qobject_cast<LabelTable *>(widget->parentWidget()) : nullptr;
    int row = 0;
    int column = 0;
    // Being a child of the table is not enough: find must also recognise the widget as a heading
    // or cell.
    if (!table || !table->find(widget, row, column))
        return nullptr;
    // Qt takes over the returned interface and deletes it, as it does with the others this factory
    // creates.
    return new LabelTableCellAccessible(widget, row < 0);
}

// Qt asks first with the object's own class name and then with those of its base classes, so
// className may name a base class. An exact match therefore means the object is of that class or
// derived from it, which is what the static casts need.
QAccessibleInterface *accessibleWidget(const QString &className, QObject *object)
{
    // Taking the name from the meta-object includes the namespace, so the comparison follows if
    // the class is moved or renamed.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkLabelAccessible(static_cast<LinkLabel *>(object));
    if (className == QLatin1String(ChartView::staticMetaObject.className()))
        return new ChartViewAccessible(static_cast<ChartView *>(object));
    // A QR code is a picture; its description is the text it holds.
    if (className == QLatin1String(QrCodeView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (className == QLatin1String(DiagonalSpinButton::staticMetaObject.className()))
        return new SpinButtonAccessible(static_cast<DiagonalSpinButton *>(object));
    if (className == QLatin1String(ColorCombo::staticMetaObject.className()))
        return new ColorComboAccessible(static_cast<ColorCombo *>(object));
    if (className == QLatin1String(LabelTable::staticMetaObject.className()))
        return new LabelTableAccessible(static_cast<LabelTable *>(object));
    // A label outside a label table gets null from labelTableCell and is left to Qt's own
    // handling.
    if (className == QLatin1String("QLabel"))
        return labelTableCell(object);
    // A window of our own made from a plain widget is read as a window.
    if (className == QLatin1String("QWidget") && static_cast<QWidget *>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

// Later calls do nothing, so the factory is registered once. Call it before accessibility is first
// queried, because Qt keeps the interfaces it has already made.
void installAccessibleWidgets()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleWidget);
}

} // namespace nettarin::app
