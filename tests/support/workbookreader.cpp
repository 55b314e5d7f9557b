#include "tests/support/workbookreader.h"

#include <QXmlStreamReader>

#include <zlib.h>

namespace nettarin::testing {

namespace {

// A little-endian number of `width` bytes at `offset`; 0 past the end (a
// broken archive then fails its checks).
quint32 littleEndianAt(const QByteArray &bytes, qsizetype offset, int width)
{
    if (offset < 0 || offset + width > bytes.size())
        return 0;
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

quint32 at32(const QByteArray &bytes, qsizetype offset)
{
    return littleEndianAt(bytes, offset, 4);
}

quint16 at16(const QByteArray &bytes, qsizetype offset)
{
    return quint16(littleEndianAt(bytes, offset, 2));
}

Result<QByteArray> inflated(const QByteArray &deflated, qsizetype size)
{
    QByteArray out(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return Error{QStringLiteral("inflateInit2 failed")};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return Error{QStringLiteral("a part does not inflate (%1)").arg(status)};
    return out;
}

// The zip's entries by name.
Result<QMap<QString, QByteArray>> unzipped(const QByteArray &zip)
{
    qsizetype end = zip.size() - 22;
    while (end >= 0 && at32(zip, end) != 0x06054b50)
        --end;
    if (end < 0)
        return Error{QStringLiteral("no zip directory")};
    const int entries = at16(zip, end + 10);
    qsizetype entry = at32(zip, end + 16);
    QMap<QString, QByteArray> parts;
    for (int i = 0; i < entries; ++i) {
        if (entry + 46 > zip.size() || at32(zip, entry) != 0x02014b50)
            return Error{QStringLiteral("a broken zip directory")};
        const int method = at16(zip, entry + 10);
        const qsizetype compressed = at32(zip, entry + 20);
        const qsizetype size = at32(zip, entry + 24);
        const int nameLength = at16(zip, entry + 28);
        const qsizetype local = at32(zip, entry + 42);
        const QString name = QString::fromUtf8(zip.mid(entry + 46, nameLength));
        const qsizetype data = local + 30 + at16(zip, local + 26) + at16(zip, local + 28);
        const QByteArray stored = zip.mid(data, compressed);
        if (method == 0) {
            parts.insert(name, stored);
        } else {
            Result<QByteArray> part = inflated(stored, size);
            if (!part)
                return Error{name + QStringLiteral(": ") + part.error().message};
            parts.insert(name, *part);
        }
        entry += 46 + nameLength + at16(zip, entry + 30) + at16(zip, entry + 32);
    }
    return parts;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("si"))
            strings.append(QString());
        else if (reader.name() == QLatin1String("t") && !strings.isEmpty())
            strings.last() += reader.readElementText();
    }
    return strings;
}

void readSheet(const QByteArray &xml, const QStringList &strings, WorkbookSheet &sheet)
{
    QXmlStreamReader reader(xml);
    QString reference;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("pane")) {
            sheet.frozenState = attributes.value(QLatin1String("state")).toString();
            sheet.topLeftCell = attributes.value(QLatin1String("topLeftCell")).toString();
        } else if (reader.name() == QLatin1String("col")) {
            const int first = attributes.value(QLatin1String("min")).toInt();
            const int last = attributes.value(QLatin1String("max")).toInt();
            for (int column = first; column <= last; ++column)
                sheet.widths.insert(column, attributes.value(QLatin1String("width")).toDouble());
        } else if (reader.name() == QLatin1String("c")) {
            reference = attributes.value(QLatin1String("r")).toString();
            sheet.cells.insert(reference, {attributes.value(QLatin1String("t")).toString(), QString(), QString()});
        } else if (reader.name() == QLatin1String("v") && sheet.cells.contains(reference)) {
            WorkbookCell &cell = sheet.cells[reference];
            cell.value = reader.readElementText();
            cell.text = cell.type == QLatin1String("s") ? strings.value(cell.value.toInt()) : cell.value;
        }
    }
}

} // namespace

Result<QList<WorkbookSheet>> readWorkbook(const QByteArray &xlsx)
{
    Result<QMap<QString, QByteArray>> parts = unzipped(xlsx);
    if (!parts)
        return parts.error();
    const QStringList strings = sharedStrings(parts->value(QStringLiteral("xl/sharedStrings.xml")));

    // The relations name each sheet's part.
    QMap<QString, QString> targets;
    QXmlStreamReader relations(parts->value(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!relations.atEnd()) {
        if (relations.readNext() == QXmlStreamReader::StartElement
            && relations.name() == QLatin1String("Relationship")) {
            targets.insert(relations.attributes().value(QLatin1String("Id")).toString(),
                           relations.attributes().value(QLatin1String("Target")).toString());
        }
    }
    QList<WorkbookSheet> sheets;
    QXmlStreamReader workbook(parts->value(QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd()) {
        if (workbook.readNext() != QXmlStreamReader::StartElement || workbook.name() != QLatin1String("sheet"))
            continue;
        WorkbookSheet sheet;
        sheet.name = workbook.attributes().value(QLatin1String("name")).toString();
        QString id;
        for (const QXmlStreamAttribute &attribute : workbook.attributes()) {
            if (attribute.name() == QLatin1String("id"))
                id = attribute.value().toString();
        }
        const QString part = QStringLiteral("xl/") + targets.value(id);
        if (!parts->contains(part))
            return Error{QStringLiteral("no part %1 for the sheet %2").arg(part, sheet.name)};
        readSheet(parts->value(part), strings, sheet);
        sheets.append(sheet);
    }
    if (workbook.hasError())
        return Error{workbook.errorString()};
    return sheets;
}

QString cellText(const WorkbookSheet &sheet, const QString &reference)
{
    return sheet.cells.contains(reference) ? sheet.cells[reference].text : QStringLiteral("<none>");
}

} // namespace nettarin::testing
