#include "chartexport/classsheet.h"

#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "chartexport/sheetlayout.h"
#include "model/profile.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace nettarin::chartexport {

namespace {

constexpr QStringView NoValue(u"–");

// A number as the class's texts write it, or "–" when there is none.
QString optionalText(const std::optional<double> &value)
{
    return value ? classroom::numberText(*value) : NoValue.toString();
}

using namespace sheet;

constexpr qreal RowHeight = 12;
constexpr qreal CellPadding = 8;
constexpr qreal TableFontSize = 8.5;
constexpr qreal CaptionHeight = 16;
constexpr qreal SectionGap = 10;
// Where the first line of a continuation page's table goes.
constexpr qreal ContinuationTop = 82;

QString classLine(const classroom::NamedClass &named)
{
    return QStringLiteral("Classe: ") + classroom::cardCountText(named.summary.cardCount(), named.summary.kind);
}

QString referenceLine(const classroom::NamedClass &named)
{
    return named.reference
        ? QStringLiteral("Riferimento: ") + classroom::cardName(*named.reference)
        : QStringLiteral("Riferimento: nessuno (gli scarti sono misurati dalla mediana della classe)");
}

// A table across the page: its columns as wide as their widest cell at the
// table's font, fitted to the page's width (see fitWidths); a row a line,
// numbers to the right, cells in red where asked.
class SheetTable
{
public:
    SheetTable(QPainter &painter, const classroom::TableColumns &columns, const QList<QStringList> &rows)
        : m_numbers(columns.numbers)
    {
        setFont(painter, TableFontSize, true);
        const QFontMetricsF bold(painter.font(), painter.device());
        setFont(painter, TableFontSize);
        const QFontMetricsF plain(painter.font(), painter.device());
        for (const QString &header : columns.headers)
            m_widths.append(bold.horizontalAdvance(header) + CellPadding);
        for (const QStringList &row : rows) {
            for (qsizetype c = 0; c < row.size() && c < m_widths.size(); ++c)
                m_widths[c] = std::max(m_widths[c], plain.horizontalAdvance(row[c]) + CellPadding);
        }
        fitWidths();
    }

    void drawHeader(QPainter &painter, qreal top, const QStringList &headers) const
    {
        setFont(painter, TableFontSize, true);
        drawCells(painter, top, headers, {});
        painter.drawLine(QPointF(Margin, top + RowHeight), QPointF(PageWidth - Margin, top + RowHeight));
    }

    void drawRow(QPainter &painter, qreal top, const QStringList &cells, const QList<qsizetype> &alerts) const
    {
        setFont(painter, TableFontSize);
        drawCells(painter, top, cells, alerts);
        painter.setPen(QPen(Qt::lightGray, 0.5));
        painter.drawLine(QPointF(Margin, top + RowHeight), QPointF(PageWidth - Margin, top + RowHeight));
        painter.setPen(Qt::black);
    }

private:
    // Numbers keep their width. When the text columns hold more than the
    // page has room for, the widest are cut to one width (so a short name
    // stays whole and a long list of fields is shortened); otherwise the
    // last column takes the room to spare.
    void fitWidths()
    {
        qreal room = ContentWidth;
        QList<qreal> texts;
        for (qsizetype c = 0; c < m_widths.size(); ++c) {
            if (m_numbers.value(c))
                room -= m_widths[c];
            else
                texts.append(m_widths[c]);
        }
        qreal total = 0;
        for (const qreal width : texts)
            total += width;
        if (total <= room) {
            if (!m_widths.isEmpty())
                m_widths.back() += room - total;
            return;
        }
        // The widest width the text columns may keep: with the columns from
        // the narrowest, each kept whole while the rest, cut to an equal
        // share of what is left, are no narrower than it.
        std::sort(texts.begin(), texts.end());
        qreal cap = 0;
        qreal left = room;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            cap = left / qreal(texts.size() - i);
            if (texts[i] > cap)
                break;
            left -= texts[i];
        }
        for (qsizetype c = 0; c < m_widths.size(); ++c) {
            if (!m_numbers.value(c))
                m_widths[c] = std::min(m_widths[c], cap);
        }
    }

    void drawCells(QPainter &painter, qreal top, const QStringList &cells, const QList<qsizetype> &alerts) const
    {
        qreal left = Margin;
        for (qsizetype c = 0; c < cells.size() && c < m_widths.size(); ++c) {
            const qreal width = std::min(m_widths[c], PageWidth - Margin - left);
            painter.setPen(alerts.contains(c) ? QColor(chart::AlertColor) : QColor(Qt::black));
            const QRectF box(left, top, width - CellPadding, RowHeight);
            drawLine(painter, box, cells[c], m_numbers.value(c) ? Qt::AlignRight : Qt::AlignLeft);
            left += width;
        }
        painter.setPen(Qt::black);
    }

    QList<bool> m_numbers;
    QList<qreal> m_widths;
};

void drawCaption(QPainter &painter, qreal top, const QString &caption)
{
    setFont(painter, 10, true);
    drawLine(painter, QRectF(Margin, top, ContentWidth, CaptionHeight), caption);
}

// The text beside the chart: a few lines in the column right of it, each
// wrapped; returns the y under them.
qreal drawColumnText(QPainter &painter, qreal top, const QString &text, qreal points, bool bold = false)
{
    setFont(painter, points, bold);
    const QRectF room(ColumnLeft, top, ColumnWidth, ChartSide);
    const QRectF used = painter.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return used.bottom();
}

// A student's values as a profile the chart draws, in the color given.
Profile profileOf(ProfileKind kind, const classroom::Values &values, CardColor color)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const int value : values)
        texts.append(QString::number(value));
    return Profile{kind, texts, color};
}

// The chart of the class, with a student's profile over it when one is
// given, its legend strip under it; returns the y under the strip.
qreal drawClassChart(QPainter &painter, const classroom::NamedClass &named, const ClassSheetOptions &options,
                     const std::optional<qsizetype> &student)
{
    const classroom::ClassSummary &summary = named.summary;
    ChartContent content;
    // The profiles' texts are whole numbers: no decimal separator is read.
    content.decimalSeparator = QLatin1Char(',');
    content.food = startupProfile(ProfileKind::Food);
    content.classDrawing = chart::classDrawingOf(summary, options.classColor);
    if (student) {
        const CardColor color = studentColorOver(options.classColor);
        const Profile profile = profileOf(summary.kind, summary.students[*student].values, color);
        if (summary.kind == ProfileKind::Wine)
            content.wines = {profile};
        else
            content.food = profile;
        content.legend.append({classroom::cardName(named.cards.value(*student)), color});
    }
    content.legend.append(chart::classLegendEntries(summary.cardCount(), options.classColor, named.reference));
    return drawChartAt(painter, QPointF(Margin, ChartTop), ChartSide, content, true);
}

// The class's and the reference's lines under the summary's title.
void drawClassLines(QPainter &painter, const classroom::NamedClass &named, qreal top)
{
    setFont(painter, 10);
    drawLine(painter, QRectF(Margin, top, ContentWidth, 14), classLine(named));
    drawLine(painter, QRectF(Margin, top + 16, ContentWidth, 14), referenceLine(named));
}

// The summary: the chart, what its parts are, the table by field, then the
// table by student, over as many pages as it takes.
void drawSummary(QPainter &painter, const classroom::NamedClass &named, const ClassSheetOptions &options,
                 const std::function<void()> &nextPage)
{
    const QString title = QStringLiteral("Scheda della classe");
    const classroom::ClassSummary &summary = named.summary;
    drawHeading(painter, title, options.date);
    drawClassLines(painter, named, 84);
    const qreal underChart = drawClassChart(painter, named, options, std::nullopt);

    qreal y = ChartTop;
    if (summary.meanMark) {
        y = drawColumnText(painter, y, QStringLiteral("Voto medio della classe"), 10, true);
        y = drawColumnText(painter, y + 2, classroom::markText(summary.meanMark), 20, true) + 10;
    }
    drawColumnText(
        painter, y,
        QStringLiteral("La fascia colorata va dalla media meno la deviazione standard alla media più la "
                       "deviazione standard: lì sta la maggior parte della classe. La linea piena è la "
                       "media della classe")
            + (named.reference ? QStringLiteral(", la linea punteggiata il riferimento.") : QStringLiteral(".")),
        9);

    y = underChart + SectionGap;
    drawCaption(painter, y, QStringLiteral("Per caratteristica"));
    y += CaptionHeight;
    const classroom::TableColumns fieldColumns = classroom::fieldColumns(summary);
    QList<QStringList> fieldRows;
    for (int i = 0; i < summary.fields.size(); ++i)
        fieldRows.append(classroom::fieldRow(summary, i));
    const SheetTable fields(painter, fieldColumns, fieldRows);
    fields.drawHeader(painter, y, fieldColumns.headers);
    y += RowHeight;
    const qsizetype disagreement = fieldColumns.headers.size() - 1;
    for (const QStringList &row : fieldRows) {
        fields.drawRow(painter, y, row, {disagreement});
        y += RowHeight;
    }

    y += SectionGap;
    const classroom::TableColumns studentColumns = classroom::studentColumns(summary);
    QList<QStringList> studentRows;
    for (qsizetype s = 0; s < summary.students.size(); ++s)
        studentRows.append(classroom::studentRow(named, s));
    const SheetTable students(painter, studentColumns, studentRows);
    const auto startStudents = [&](const QString &caption) {
        drawCaption(painter, y, caption);
        y += CaptionHeight;
        students.drawHeader(painter, y, studentColumns.headers);
        y += RowHeight;
    };
    const qreal lastRowTop = footerTop(painter, classroom::thresholdsNote()) - 8 - RowHeight;
    const auto turnPage = [&] {
        drawFooter(painter, classroom::thresholdsNote());
        nextPage();
        drawHeading(painter, title, options.date);
        y = ContinuationTop;
    };
    // The caption is never left alone at the foot of a page.
    if (y + CaptionHeight + RowHeight > lastRowTop)
        turnPage();
    startStudents(QStringLiteral("Per studente"));
    for (qsizetype s = 0; s < studentRows.size(); ++s) {
        if (y > lastRowTop) {
            turnPage();
            startStudents(QStringLiteral("Per studente (continua)"));
        }
        students.drawRow(painter, y, studentRows[s], classroom::studentAlertColumns(summary, s));
        y += RowHeight;
    }
    drawFooter(painter, classroom::thresholdsNote());
}

// One student's correction: the profile over the class, the mark, and each
// field against the yardstick.
void drawCorrection(QPainter &painter, const classroom::NamedClass &named, const ClassSheetOptions &options,
                    qsizetype s)
{
    const classroom::ClassSummary &summary = named.summary;
    const classroom::StudentSummary &student = summary.students[s];
    drawHeading(painter, QStringLiteral("Correzione della scheda"), options.date);
    setFont(painter, 11);
    drawLine(painter, QRectF(Margin, 76, ContentWidth, 16),
             QStringLiteral("Studente: ________________________________________________"));
    setFont(painter, 10, true);
    drawLine(painter, QRectF(Margin, 94, ContentWidth, 14),
             QStringLiteral("Scheda: ") + classroom::cardName(named.cards.value(s)));
    setFont(painter, 10);
    drawLine(painter, QRectF(Margin, 110, ContentWidth, 14),
             classLine(named) + QStringLiteral(" · ") + referenceLine(named));
    const qreal underChart = drawClassChart(painter, named, options, s);

    qreal y = drawColumnText(painter, ChartTop, QStringLiteral("Voto"), 10, true);
    y = drawColumnText(painter, y + 2, classroom::markText(student.mark), 24, true);
    if (!student.mark)
        y = drawColumnText(painter, y + 2, QStringLiteral("Senza riferimento non c'è voto."), 9);
    y = drawColumnText(painter, y + 12, QStringLiteral("Scarto medio: ") + optionalText(student.bias), 9);
    y = drawColumnText(painter, y + 4,
                       QStringLiteral("Campi lontani: ") + classroom::farFieldsText(summary.kind, student), 9);
    drawColumnText(painter, y + 4, QStringLiteral("Segnalazioni: ") + classroom::flagsText(student), 9);

    y = underChart + SectionGap;
    drawCaption(painter, y, QStringLiteral("Campo per campo"));
    y += CaptionHeight;
    const classroom::TableColumns columns{{QStringLiteral("Caratteristica"), QStringLiteral("Scheda"),
                                           summary.hasReference() ? QStringLiteral("Rif.") : QStringLiteral("Mediana"),
                                           QStringLiteral("Media classe"), QStringLiteral("Scarto"),
                                           QStringLiteral("Esito")},
                                          {false, true, true, true, true, false},
                                          {}};
    QList<QStringList> rows;
    for (int i = 0; i < summary.fields.size(); ++i) {
        const classroom::FieldSummary &field = summary.fields[i];
        const bool missing = student.isMissing(i);
        rows.append(
            {classroom::characteristicCaption(summary.kind, i),
             missing ? NoValue.toString() : QString::number(student.values[i]),
             field.reference || field.answers > 0 ? classroom::numberText(field.yardstick()) : NoValue.toString(),
             field.answers > 0 ? classroom::numberText(field.mean) : NoValue.toString(),
             optionalText(summary.gap(s, i)), classroom::textOf(summary.verdict(s, i))});
    }
    const SheetTable table(painter, columns, rows);
    table.drawHeader(painter, y, columns.headers);
    y += RowHeight;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool far = summary.verdict(s, int(i)) == classroom::FieldVerdict::Far;
        table.drawRow(painter, y, rows[i], far ? QList<qsizetype>{columns.headers.size() - 1} : QList<qsizetype>{});
        y += RowHeight;
    }
    drawFooter(painter, classroom::thresholdsNote());
}

} // namespace

CardColor studentColorOver(CardColor classColor)
{
    return classColor == CardColor::red ? CardColor::blue : CardColor::red;
}

Result<QByteArray> classSheetsPdf(const classroom::NamedClass &named, const ClassSheetOptions &options)
{
    if (named.summary.students.isEmpty())
        return Error{QStringLiteral("no sheet to write")};
    return pdfOfPages(QStringLiteral("Scheda della classe"),
                      [&](QPainter &painter, const std::function<void()> &nextPage) {
                          drawSummary(painter, named, options, nextPage);
                          for (qsizetype s = 0; s < named.summary.students.size(); ++s) {
                              nextPage();
                              drawCorrection(painter, named, options, s);
                          }
                      });
}

} // namespace nettarin::chartexport
