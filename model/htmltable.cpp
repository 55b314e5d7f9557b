#include "model/htmltable.h"

namespace nettarin {

QString htmlPageStart()
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
}

QString htmlPageEnd()
{
    return QStringLiteral("</body></html>\n");
}

QString htmlTableStart()
{
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n");
}

QString htmlTableRow(const QStringList &cells, bool header, const QList<bool> &rightAligned)
{
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString line = QStringLiteral("<tr>");
    for (qsizetype column = 0; column < cells.size(); ++column) {
        line += QLatin1Char('<') + tag
            + (rightAligned.value(column) ? QStringLiteral(" align=\"right\">") : QStringLiteral(">"))
            + cells[column].toHtmlEscaped() + QStringLiteral("</") + tag + QLatin1Char('>');
    }
    return line + QStringLiteral("</tr>\n");
}

} // namespace nettarin
