#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nettarin {

// The HTML the windows put on the clipboard beside their plain text, which a
// word processor pastes as tables.

// The start of a page, up to its body's first line, UTF-8 said.
QString htmlPageStart();
// The end of the page.
QString htmlPageEnd();
// One table row, each text HTML-escaped, in header cells (<th>) or data
// cells (<td>); the columns whose `rightAligned` is true are aligned right.
QString htmlTableRow(const QStringList &cells, bool header, const QList<bool> &rightAligned);
// The table's opening tag, with borders and padding.
QString htmlTableStart();

} // namespace nettarin
