#pragma once

#include <QWidget>

class QGridLayout;

namespace nettarin::app {

// A transparent box that lays out labels in a grid, the first grid row its
// headings, and that a screen reader reads as a table. The table's rows are
// the grid rows with a widget in the first column; a widget in a grid row
// with nothing in the first column goes on with the cell above it (its note:
// an advice under a verdict). A column with an empty heading is only drawn,
// never read.
class LabelTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelTable)
public:
    explicit LabelTable(QWidget *parent = nullptr);

    // The grid the labels go in, with no margins.
    QGridLayout *grid() const { return m_grid; }

    // The table as read: rows and columns counted from 0, headings apart.
    int rowCount() const;
    int columnCount() const;
    QWidget *heading(int column) const;
    QWidget *cell(int row, int column) const;
    // The texts of the visible labels that go on with the cell, one a line.
    QString note(int row, int column) const;
    // Where a heading (row -1) or a cell is in the table; false for any
    // other widget.
    bool find(const QWidget *widget, int &row, int &column) const;

private:
    // The grid rows of the table's rows, and the grid columns read.
    QList<int> tableRows() const;
    QList<int> tableColumns() const;
    QWidget *at(int gridRow, int gridColumn) const;

    QGridLayout *m_grid;
};

} // namespace nettarin::app
