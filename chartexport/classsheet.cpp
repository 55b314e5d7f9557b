#include "chartexport/classsheet.h"

#include "chart/chartlegend.h"
#include "chart/classdrawing.h"
#include "chartexport/sheetlayout.h"
#include "model/localtext.h"
#include "model/profile.h"
#include "model/tastingcontext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace nettarin::chartexport {

namespace {

constexpr QStringView NoValue(u"–");

// A number as the class's texts write it, or "–" when there is none.
QString optionalText(const std::optional<double> &value)
{
    return value ? classroom::numberText(*value) : NoValue.toString();
}

using namespace sheet;

constexpr qreal RowHeight = 12;      // a table's row of one line
constexpr qreal TableLinePitch = 10; // each further line of a row
constexpr qreal CellPadding = 8;
constexpr qreal TableFontSize = 8.5;
constexpr qreal CaptionHeight = 16;
constexpr qreal SectionGap = 10;
constexpr qreal HeadLineBox = 14; // a line of the head's text
// The most lines the tasting's texts take at the head of a page, so that
// the chart keeps its place on it; past them the last line ends in an
// ellipsis.
constexpr int MostContextLines = 6;
// Above the foot line, under the last row of a table.
constexpr qreal FootGap = 8;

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

// The date the class's pages print: the tasting's when known, else the day
// they are printed.
QString dateLine(const TastingContext &context, const QDate &printed)
{
    return context.date.isEmpty() ? QStringLiteral("Stampato il ") + printed.toString(QStringLiteral("dd/MM/yyyy"))
                                  : QStringLiteral("Data della degustazione: ") + shownName(context.date);
}

// The text from `top` within the width, a line every `pitch` points, at
// most `most` lines (the last then ends in an ellipsis); returns the y
// under it.
qreal drawWrapped(QPainter &painter, QRectF box, const QString &text, qreal pitch, int most = -1,
                  Qt::Alignment align = Qt::AlignLeft)
{
    QStringList lines = wrappedLines(painter, text, box.width());
    if (most > 0 && lines.size() > most) {
        lines.resize(most);
        lines.back() = QFontMetricsF(painter.font(), painter.device())
                           .elidedText(lines.back() + QStringLiteral(" …"), Qt::ElideRight, box.width());
    }
    for (const QString &line : std::as_const(lines)) {
        painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, line);
        box.translate(0, pitch);
    }
    return box.top();
}

// The head of every class page: the title with the date's line, then what
// is known of the tasting, the texts one after the other; returns the y
// under it.
qreal drawClassHead(QPainter &painter, const QString &title, const classroom::NamedClass &named,
                    const ClassSheetOptions &options)
{
    const QString date = dateLine(named.context, options.date);
    QStringList parts;
    if (!drawHeading(painter, title, date))
        parts.append(date);
    TastingContext rest = named.context;
    rest.date.clear();
    for (const ContextLine &line : contextLines(rest))
        parts.append(line.caption + QStringLiteral(": ") + shownName(line.text));
    if (parts.isEmpty())
        return UnderHeading;
    setFont(painter, 10);
    return drawWrapped(painter, QRectF(Margin, UnderHeading, ContentWidth, HeadLineBox),
                       parts.join(QStringLiteral(" · ")), HeadLineBox, MostContextLines)
        + 4;
}

// A table across the page: its columns as wide as their widest cell at the
// table's font, fitted to the page's width (see fitWidths); numbers to the
// right, cells in red where asked. A text wider than its column goes on
// over as many lines as it takes, and its row grows to hold them.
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

    // A row's cells cut into their lines, and the row's height.
    struct LaidRow {
        QList<QStringList> cells;
        qreal height = RowHeight;
    };

    LaidRow layRow(QPainter &painter, const QStringList &cells, bool bold) const
    {
        setFont(painter, TableFontSize, bold);
        LaidRow laid;
        qsizetype lines = 1;
        for (qsizetype c = 0; c < cells.size() && c < m_widths.size(); ++c) {
            laid.cells.append(wrappedLines(painter, cells[c], m_widths[c] - CellPadding));
            lines = std::max(lines, laid.cells.back().size());
        }
        laid.height = RowHeight + qreal(lines - 1) * TableLinePitch;
        return laid;
    }

    // Each draws the row at `top` and returns its height.
    qreal drawHeader(QPainter &painter, qreal top, const QStringList &headers) const
    {
        const LaidRow laid = layRow(painter, headers, true);
        drawCells(painter, top, laid, {});
        painter.drawLine(QPointF(Margin, top + laid.height), QPointF(PageWidth - Margin, top + laid.height));
        return laid.height;
    }

    qreal drawRow(QPainter &painter, qreal top, const LaidRow &laid, const QList<qsizetype> &alerts) const
    {
        setFont(painter, TableFontSize);
        drawCells(painter, top, laid, alerts);
        painter.setPen(QPen(Qt::lightGray, 0.5));
        painter.drawLine(QPointF(Margin, top + laid.height), QPointF(PageWidth - Margin, top + laid.height));
        painter.setPen(Qt::black);
        return laid.height;
    }

private:
    // Numbers keep their width. When the text columns hold more than the
    // page has room for, the widest are narrowed to one width (so a short
    // name stays on one line and a long list of fields takes more); else
    // the last column takes the room to spare.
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

    void drawCells(QPainter &painter, qreal top, const LaidRow &laid, const QList<qsizetype> &alerts) const
    {
        qreal left = Margin;
        for (qsizetype c = 0; c < laid.cells.size() && c < m_widths.size(); ++c) {
            painter.setPen(alerts.contains(c) ? QColor(chart::AlertColor) : QColor(Qt::black));
            const Qt::Alignment align = m_numbers.value(c) ? Qt::AlignRight : Qt::AlignLeft;
            QRectF box(left, top, m_widths[c] - CellPadding, RowHeight);
            for (const QString &line : laid.cells[c]) {
                painter.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, line);
                box.translate(0, TableLinePitch);
            }
            left += m_widths[c];
        }
        painter.setPen(Qt::black);
    }

    QList<bool> m_numbers;
    QList<qreal> m_widths;
};

// A table's rows from `y` down the page, each whole: a row that would run
// into the foot line goes to a new page (`turnPage` starts it and gives the
// y there), under the table's header again. The cells in red of each row
// come from `alerts`. Returns the y under the last row.
qreal drawRows(QPainter &painter, const SheetTable &table, const QStringList &headers, const QList<QStringList> &rows,
               const std::function<QList<qsizetype>(qsizetype)> &alerts, qreal y, qreal bottom,
               const std::function<qreal()> &turnPage)
{
    y += table.drawHeader(painter, y, headers);
    bool pageStart = true;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const SheetTable::LaidRow laid = table.layRow(painter, rows[r], false);
        // A row taller than a whole page is drawn where it starts.
        if (y + laid.height > bottom && !pageStart) {
            y = turnPage();
            y += table.drawHeader(painter, y, headers);
        }
        y += table.drawRow(painter, y, laid, alerts(r));
        pageStart = false;
    }
    return y;
}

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

// The chart of the class at `top`, with a student's profile over it when
// one is given, its legend strip under it; returns the y under the strip.
qreal drawClassChart(QPainter &painter, const classroom::NamedClass &named, const ClassSheetOptions &options,
                     const std::optional<qsizetype> &student, qreal top)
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
    return drawChartAt(painter, QPointF(Margin, top), ChartSide, content, true);
}

// The summary: the chart, what its parts are, the table by field, then the
// table by student, over as many pages as it takes.
void drawSummary(QPainter &painter, const classroom::NamedClass &named, const ClassSheetOptions &options,
                 const std::function<void()> &nextPage)
{
    const QString title = QStringLiteral("Scheda della classe");
    const classroom::ClassSummary &summary = named.summary;
    qreal y = drawClassHead(painter, title, named, options) + 8;
    setFont(painter, 10);
    y = drawWrapped(painter, QRectF(Margin, y, ContentWidth, HeadLineBox), classLine(named), 16);
    y = drawWrapped(painter, QRectF(Margin, y, ContentWidth, HeadLineBox), referenceLine(named), 16);
    const qreal chartTop = std::max(ChartTop, y + 20);
    const qreal underChart = drawClassChart(painter, named, options, std::nullopt, chartTop);

    y = chartTop;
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

    const qreal bottom = footerTop(painter, classroom::thresholdsNote()) - FootGap;
    // Each page the tables go on over starts with the same head, then the
    // table's caption.
    const auto turnPage = [&](const QString &caption) {
        drawFooter(painter, classroom::thresholdsNote());
        nextPage();
        qreal top = drawClassHead(painter, title, named, options) + 6;
        drawCaption(painter, top, caption);
        return top + CaptionHeight;
    };

    y = underChart + SectionGap;
    drawCaption(painter, y, QStringLiteral("Per caratteristica"));
    y += CaptionHeight;
    const classroom::TableColumns fieldColumns = classroom::fieldColumns(summary);
    QList<QStringList> fieldRows;
    for (int i = 0; i < summary.fields.size(); ++i)
        fieldRows.append(classroom::fieldRow(summary, i));
    const SheetTable fields(painter, fieldColumns, fieldRows);
    const qsizetype disagreement = fieldColumns.headers.size() - 1;
    y = drawRows(
        painter, fields, fieldColumns.headers, fieldRows, [disagreement](qsizetype) { return QList{disagreement}; }, y,
        bottom, [&] { return turnPage(QStringLiteral("Per caratteristica (continua)")); });

    y += SectionGap;
    const classroom::TableColumns studentColumns = classroom::studentColumns(summary);
    QList<QStringList> studentRows;
    for (qsizetype s = 0; s < summary.students.size(); ++s)
        studentRows.append(classroom::studentRow(named, s));
    const SheetTable students(painter, studentColumns, studentRows);
    // The caption is never left alone at the foot of a page: the header and
    // the first row go with it.
    const qreal firstRows = students.layRow(painter, studentColumns.headers, true).height
        + (studentRows.isEmpty() ? 0 : students.layRow(painter, studentRows.front(), false).height);
    if (y + CaptionHeight + firstRows > bottom) {
        y = turnPage(QStringLiteral("Per studente"));
    } else {
        drawCaption(painter, y, QStringLiteral("Per studente"));
        y += CaptionHeight;
    }
    drawRows(
        painter, students, studentColumns.headers, studentRows,
        [&summary](qsizetype s) { return classroom::studentAlertColumns(summary, s); }, y, bottom,
        [&] { return turnPage(QStringLiteral("Per studente (continua)")); });
    drawFooter(painter, classroom::thresholdsNote());
}

// One student's correction: the profile over the class, the mark, and each
// field against the yardstick.
void drawCorrection(QPainter &painter, const classroom::NamedClass &named, const ClassSheetOptions &options,
                    qsizetype s, const std::function<void()> &nextPage)
{
    const QString title = QStringLiteral("Correzione della scheda");
    const classroom::ClassSummary &summary = named.summary;
    const classroom::StudentSummary &student = summary.students[s];
    qreal y = drawClassHead(painter, title, named, options);
    setFont(painter, 11);
    drawLine(painter, QRectF(Margin, y, ContentWidth, 16),
             QStringLiteral("Studente: ________________________________________________"));
    y += 18;
    setFont(painter, 10, true);
    y = drawWrapped(painter, QRectF(Margin, y, ContentWidth, HeadLineBox),
                    QStringLiteral("Scheda: ") + classroom::cardName(named.cards.value(s)), 16);
    setFont(painter, 10);
    y = drawWrapped(painter, QRectF(Margin, y, ContentWidth, HeadLineBox),
                    classLine(named) + QStringLiteral(" · ") + referenceLine(named), HeadLineBox);
    const qreal chartTop = std::max(ChartTop, y + 12);
    const qreal underChart = drawClassChart(painter, named, options, s, chartTop);

    y = drawColumnText(painter, chartTop, QStringLiteral("Voto"), 10, true);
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
    const qsizetype verdict = columns.headers.size() - 1;
    drawRows(
        painter, table, columns.headers, rows,
        [&summary, s, verdict](qsizetype i) {
            return summary.verdict(s, int(i)) == classroom::FieldVerdict::Far ? QList{verdict} : QList<qsizetype>{};
        },
        y, footerTop(painter, classroom::thresholdsNote()) - FootGap,
        [&] {
            drawFooter(painter, classroom::thresholdsNote());
            nextPage();
            const qreal top = drawClassHead(painter, title, named, options) + 6;
            drawCaption(painter, top, QStringLiteral("Campo per campo (continua)"));
            return top + CaptionHeight;
        });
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
                              drawCorrection(painter, named, options, s, nextPage);
                          }
                      });
}

} // namespace nettarin::chartexport
