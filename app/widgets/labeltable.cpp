#include "app/widgets/labeltable.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>

namespace nettarin::app {

LabelTable::LabelTable(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
}

QWidget *LabelTable::at(int gridRow, int gridColumn) const
{
    const QLayoutItem *item = m_grid->itemAtPosition(gridRow, gridColumn);
    return item ? item->widget() : nullptr;
}

QList<int> LabelTable::tableRows() const
{
    QList<int> rows;
    for (int gridRow = 1; gridRow < m_grid->rowCount(); ++gridRow) {
        if (at(gridRow, 0))
            rows.append(gridRow);
    }
    return rows;
}

QList<int> LabelTable::tableColumns() const
{
    QList<int> columns;
    for (int gridColumn = 0; gridColumn < m_grid->columnCount(); ++gridColumn) {
        const auto *label = qobject_cast<const QLabel *>(at(0, gridColumn));
        if (label && !label->text().isEmpty())
            columns.append(gridColumn);
    }
    return columns;
}

int LabelTable::rowCount() const
{
    return int(tableRows().size());
}

int LabelTable::columnCount() const
{
    return int(tableColumns().size());
}

QWidget *LabelTable::heading(int column) const
{
    const QList<int> columns = tableColumns();
    return column >= 0 && column < columns.size() ? at(0, columns[column]) : nullptr;
}

QWidget *LabelTable::cell(int row, int column) const
{
    const QList<int> rows = tableRows();
    const QList<int> columns = tableColumns();
    if (row < 0 || row >= rows.size() || column < 0 || column >= columns.size())
        return nullptr;
    return at(rows[row], columns[column]);
}

QString LabelTable::note(int row, int column) const
{
    const QList<int> rows = tableRows();
    const QList<int> columns = tableColumns();
    if (row < 0 || row >= rows.size() || column < 0 || column >= columns.size())
        return {};
    QStringList lines;
    for (int gridRow = rows[row] + 1; gridRow < m_grid->rowCount() && !at(gridRow, 0); ++gridRow) {
        const auto *label = qobject_cast<const QLabel *>(at(gridRow, columns[column]));
        if (label && label->isVisibleTo(this) && !label->text().isEmpty())
            lines.append(label->text());
    }
    return lines.join(QLatin1Char('\n'));
}

bool LabelTable::find(const QWidget *widget, int &row, int &column) const
{
    const int index = m_grid->indexOf(widget);
    if (index < 0)
        return false;
    int gridRow = 0;
    int gridColumn = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    m_grid->getItemPosition(index, &gridRow, &gridColumn, &rowSpan, &columnSpan);
    column = int(tableColumns().indexOf(gridColumn));
    row = gridRow == 0 ? -1 : int(tableRows().indexOf(gridRow));
    return column >= 0 && (gridRow == 0 || row >= 0);
}

} // namespace nettarin::app
