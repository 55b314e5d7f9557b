// The class's pages: the summary and each student's correction, read back
// from the PDF with poppler's tools, written by nettarin-class --pdf, and the
// output file's safety.

#include "chartexport/classsheet.h"
#include "chartexport/pairingsheet.h"
#include "chartexport/sheetlayout.h"
#include "model/classreport.h"
#include "model/classsummary.h"
#include "tests/support/testfiles.h"
#include "tests/tools/pdfpages.h"
#include "tests/tools/toolfolder.h"
#include "tools/classtool.h"

#include <QDate>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

using namespace nettarin;
using namespace nettarin::tools;
using namespace tooltest;
using nettarin::testing::errorOf;
using nettarin::testing::NoError;

namespace {

// The RGB value of CardColor::purple, which the sheets below are given as the class's color.
constexpr QRgb Purple = qRgb(128, 0, 128);
// The student's color over a purple class. It differs from AlertRed, so looking for one in a page
// image does not count the other.
constexpr QRgb Red = qRgb(255, 0, 0);
// The tables' alerts.
constexpr QRgb AlertRed = qRgb(210, 0, 0);

using namespace tooltest::workedclass;

// Adds to the worked class's folder a way to make its pages directly through the library; the
// tests of the tool call run() instead.
class ClassPages : public ClassFolder
{
protected:
    // The worked example's pages, written into the folder's "classe.pdf".
    QString workedExamplePdf(bool withReference) const
    {
        // Values and card names are matched by index, so the student on page 2 is Anna with
        // anna.vvv. Without a reference the pages measure from the class's median.
        const classroom::NamedClass named = namedClass(
            {Anna, Bruno, Carla, Dario}, {"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv"},
            withReference ? std::optional<classroom::Values>(Reference) : std::nullopt);
        // A fixed date makes the printed line the same on any day: 3 February 2025 appears as
        // "Stampato il 03/02/2025".
        const Result<QByteArray> pdf = chartexport::classSheetsPdf(named, {QDate(2025, 2, 3), CardColor::purple});
        // GoogleTest's ASSERT macros return without a value and so cannot be used in a function
        // that returns a QString; the failure is recorded and the function goes on.
        EXPECT_EQ(errorOf(pdf), NoError);
        // The result is read only when it holds bytes. After an error an empty file is written,
        // and the callers' page checks fail as well.
        EXPECT_EQ(nettarin::testing::writeFile(path("classe.pdf"), pdf ? *pdf : QByteArray()), true);
        return path("classe.pdf");
    }
};

// ---------------------------------------------------------------- what the pages say

struct PageCase {
    const char *name;
    // Decides the yardstick of the page: the reference's scores, or the class's median, for which
    // no marks are given.
    bool withReference;
    int page;             // 1: the summary, then one page per student
    // Whole rows as they read across the page. In "5,3 2,5 5,5 2 8 6 2/4" the scores 6, 8, 5 and 2
    // have the mean 5.25 and the median 5.5, and two of the four lie within 1 of the reference's
    // 6.
    QStringList shown;    // each once on the page
    QStringList notShown; // none of these
};

void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

class PageTexts
    : public ClassPages
    , public ::testing::WithParamInterface<PageCase>
{ };

// The class's mark is the mean of the students': (10 + 6 + 9.5 + 4.5) / 4 = 7.5. Without a
// reference bruno.vvv's 8 is measured from the median 5.5, which gives the gap 2,5 and the verdict
// "Vicino".
TEST_P(PageTexts, SayWhatTheSummarySays)
{
    const PageCase &c = GetParam();
    const QString pdf = workedExamplePdf(c.withReference);
    // One summary and four corrections.
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")).toStdString(), "5");
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Page size")).toStdString(), "595 x 842 pts (A4)");
    // Layout order puts the cells of a table row on one line of text, which the expected rows rely
    // on.
    const QString text = pdfText(pdf, c.page, TextOrder::Layout);
    // These stand on the summary and on the corrections alike, so each case checks them together
    // with its own texts.
    const QStringList common{QStringLiteral("Stampato il 03/02/2025"), QStringLiteral("Classe: 4 schede di vino"),
                             classroom::thresholdsNote()};
    expectEachTimes(text, common + c.shown, 1);
    // The closing note names the verdicts: it is no row.
    expectEachTimes(QString(text).remove(classroom::thresholdsNote()), c.notShown, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, PageTexts,
    ::testing::Values(
        PageCase{"TheSummaryHasTheChartsNamesAndBothTables", true, 1,
                 {"Scheda della classe", "Riferimento: docente.vvv", "Voto medio della classe", "7,5/10",
                  "Classe (4 schede)", "Per caratteristica",
                  "Caratteristica Media Dev. std. Mediana Min Max Rif. Corretti",
                  "Intens. olfattiva 5,3 2,5 5,5 2 8 6 2/4 Disaccordo", "Dolcezza 2,5 1 2 2 4 2 3/4",
                  "Per studente", "Scheda Voto Scarto medio Lontani Segnalazioni",
                  "anna.vvv 10/10 -0,1 – –", "bruno.vvv 6/10 1,7 – Punteggi alti",
                  "carla.vvv 9,5/10 -0,8 – –", "Fuori dal coro, Punteggi bassi"},
                 {"Correzione", "Studente:"}},
        PageCase{"ACorrectionHasTheStudentsRowsAndMark", true, 5,
                 {"Correzione della scheda", "Studente: ____", "Scheda: dario.vvv", "4,5/10",
                  "Scarto medio: -1,6", "Segnalazioni: Fuori dal coro,",
                  "Caratteristica Scheda Rif. Media classe Scarto Esito",
                  "Intens. olfattiva 2 6 5,3 -4 Lontano", "Acidità 7 7 7,3 0 Corretto",
                  "Tannicità 9 4 6 5 Lontano", "Classe (4 schede)"},
                 {"anna.vvv", "Per studente"}},
        PageCase{"AFullMarkHasNoFarField", true, 2,
                 {"Scheda: anna.vvv", "10/10", "Campi lontani: –", "Effervescenza 4 5 4 -1 Corretto",
                  "Tannicità 5 4 6 1 Corretto"},
                 {"Lontano", "Vicino"}},
        PageCase{"WithoutReferenceTheMedianIsTheYardstickAndThereIsNoMark", false, 1,
                 {"Riferimento: nessuno", "Caratteristica Media Dev. std. Mediana Min Max",
                  "Scheda Scarto medio Lontani Segnalazioni"},
                 {"Voto", "Rif.", "Corretti", "docente.vvv"}},
        PageCase{"ACorrectionWithoutReferenceMeasuresFromTheMedian", false, 3,
                 {"Scheda: bruno.vvv", "Senza riferimento non c'è voto.",
                  "Caratteristica Scheda Mediana Media classe Scarto Esito",
                  "Intens. olfattiva 8 5,5 5,3 2,5 Vicino", "Tannicità 6 5,5 6 0,5 Corretto"},
                 {"/10", "Rif."}}),
    [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ClassPages, AMissingFieldIsMancanteOnTheCorrectionAndCountedOnTheSummary)
{
    // elena.vvv left V3 (Effervescenza) and V9 empty: no value, no gap; the
    // class's mean of V3 is over the four who gave it.
    writeLines("elena.vvv", {"6", "7", "", "3", "4", "8", "2", "6", "", "clRed"});
    // The five students come after the options in the order of their pages, so elena.vvv, the
    // last, has page 6.
    const ToolResult result = run({"--pdf", path("classe.pdf"), "--reference", "@docente.vvv", "@anna.vvv",
                                   "@bruno.vvv", "@carla.vvv", "@dario.vvv", "@elena.vvv"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    const QString correction = pdfText(path("classe.pdf"), 6, TextOrder::Layout);
    // Only the given scores count. V3 has the mean (4 + 7 + 5 + 0) / 4 = 4 and not 16 / 5 = 3.2,
    // while Acidità has five answers: (7 + 9 + 6 + 7 + 7) / 5 = 7.2. Elena's seven given scores
    // all equal the reference, hence the mean gap 0.
    expectEachTimes(correction,
                    {"Scheda: elena.vvv", "8/10", "Scarto medio: 0", "Segnalazioni: Scheda incompleta",
                     QString::fromUtf8("Effervescenza – 5 4 – Mancante"), "Acidità 7 7 7,2 0 Corretto"},
                    1);
    const QString summary = pdfText(path("classe.pdf"), 1, TextOrder::Layout);
    // The "Risposte" column, the number who answered, is there because a field was left empty; the
    // same table for the complete class has no such column.
    expectEachTimes(summary,
                    {"Caratteristica Media Dev. std. Mediana Min Max Risposte Rif. Corretti",
                     "elena.vvv 8/10 0 – Scheda incompleta"},
                    1);
}

// A name that turns the text around or breaks its line is shown escaped on
// the summary and on the student's correction.
TEST_F(ClassPages, ANameThatTurnsOrBreaksTheLineIsShownEscaped)
{
    // U+202E makes the text after it run from right to left. The card is a copy of anna.vvv, so it
    // must still earn her 10/10.
    ASSERT_EQ(QFile::copy(path("anna.vvv"), path(QStringLiteral("x\u202Eanna.vvv"))), true);
    // U+2028 is a line separator, which would split the name over two lines in the table.
    ASSERT_EQ(QFile::copy(path("bruno.vvv"), path(QStringLiteral("b\u2028c.vvv"))), true);
    const ToolResult result = run({"--pdf", path("classe.pdf"), "--reference", "@docente.vvv",
                                   QStringLiteral("@x\u202Eanna.vvv"), QStringLiteral("@b\u2028c.vvv")});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    expectEachTimes(pdfText(path("classe.pdf"), 1, TextOrder::Layout), {"x\\u202Eanna.vvv 10/10", "b\\u2028c.vvv 6/10"},
                    1);
    expectEachTimes(pdfText(path("classe.pdf"), 2, TextOrder::Layout), {"Scheda: x\\u202Eanna.vvv"}, 1);
    expectEachTimes(pdfText(path("classe.pdf"), 3, TextOrder::Layout), {"Scheda: b\\u2028c.vvv"}, 1);
}

// A class longer than a page: the table by student goes on over further
// pages under its header, every student once, and the corrections follow in
// the class's order.
TEST_F(ClassPages, ALongClassGoesOnOverMorePages)
{
    // Enough rows to fill the summary's first page and go on to a third.
    constexpr int Students = 70;
    QList<classroom::Values> values;
    QStringList cards;
    for (int s = 0; s < Students; ++s) {
        // The first score runs from 0 to 10 and the last from 10 to 0, so the rows differ while
        // each score stays in range: student 12 has 1 and 9.
        values.append({s % 11, 7, 5, 3, 4, 8, 2, 6, 10 - s % 11});
        // Two digits with a leading zero give all the names the same length, and no name is
        // contained in another, so counting one cannot also count a second.
        cards.append(path(QStringLiteral("studente%1.vvv").arg(s, 2, 10, QLatin1Char('0'))));
    }
    const Result<classroom::ClassSummary> summary = classroom::summarize(ProfileKind::Wine, values, Reference);
    ASSERT_EQ(errorOf(summary), NoError);
    // The class takes the cards' full paths; the pages are expected to show the file name alone.
    const Result<QByteArray> pdf = chartexport::classSheetsPdf({*summary, cards, path("docente.vvv")},
                                                               {QDate(2025, 2, 3), CardColor::purple});
    ASSERT_EQ(errorOf(pdf), NoError);
    ASSERT_EQ(nettarin::testing::writeFile(path("classe.pdf"), *pdf), true);

    const int pages = pdfInfo(path("classe.pdf"), QStringLiteral("Pages")).toInt();
    // Each student has exactly one correction page, so whatever is left over belongs to the
    // summary.
    const int summaryPages = pages - Students;
    EXPECT_EQ(summaryPages, 3);
    QString summaryText;
    // Heading, table header and closing note are repeated on each summary page; only the
    // "(continua)" title is kept for the second page onwards.
    for (int page = 1; page <= summaryPages; ++page) {
        const QString text = pdfText(path("classe.pdf"), page, TextOrder::Layout);
        EXPECT_EQ(text.count(QStringLiteral("Scheda della classe")), 1) << page;
        EXPECT_EQ(text.count(QStringLiteral("Scheda Voto Scarto medio Lontani Segnalazioni")), 1) << page;
        EXPECT_EQ(text.count(QStringLiteral("Per studente (continua)")), page > 1 ? 1 : 0) << page;
        EXPECT_EQ(text.count(classroom::thresholdsNote()), 1) << page;
        // The pages are joined because a student's row may be on any of them; what matters is that
        // it occurs once in the whole summary.
        summaryText += text;
    }
    for (int s = 0; s < Students; ++s) {
        const QString card = QStringLiteral("studente%1.vvv").arg(s, 2, 10, QLatin1Char('0'));
        // The space after the name ties the match to a table row, where further cells follow the
        // card.
        EXPECT_EQ(summaryText.count(card + QLatin1Char(' ')), 1) << card.toStdString();
        // With three summary pages student 0 is on page 4 and student 69 on page 73.
        EXPECT_EQ(pdfText(path("classe.pdf"), summaryPages + 1 + s).count(QStringLiteral("Scheda: ") + card), 1)
            << card.toStdString();
    }
}

// Each summary page of a long class: the student's rows end above the
// rule over the closing note, which is never written over.
TEST_F(ClassPages, ALongClassKeepsEveryRowAboveTheFootNote)
{
    // The same class as in the test before, so that its three summary pages are known to be well
    // filled.
    constexpr int Students = 70;
    QList<classroom::Values> values;
    QStringList cards;
    for (int s = 0; s < Students; ++s) {
        values.append({s % 11, 7, 5, 3, 4, 8, 2, 6, 10 - s % 11});
        cards.append(path(QStringLiteral("studente%1.vvv").arg(s, 2, 10, QLatin1Char('0'))));
    }
    const Result<classroom::ClassSummary> summary = classroom::summarize(ProfileKind::Wine, values, Reference);
    ASSERT_EQ(errorOf(summary), NoError);
    const Result<QByteArray> pdf = chartexport::classSheetsPdf({*summary, cards, path("docente.vvv")},
                                                               {QDate(2025, 2, 3), CardColor::purple});
    ASSERT_EQ(errorOf(pdf), NoError);
    ASSERT_EQ(nettarin::testing::writeFile(path("classe.pdf"), *pdf), true);

    const int summaryPages = pdfInfo(path("classe.pdf"), QStringLiteral("Pages")).toInt() - Students;
    ASSERT_EQ(summaryPages, 3);
    // The words of a page are read one at a time, so the note is found by its first word.
    const QString noteStart = classroom::thresholdsNote().section(QLatin1Char(' '), 0, 0);
    int rows = 0;
    for (int page = 1; page <= summaryPages; ++page) {
        const QList<PdfWord> words = pdfWords(path("classe.pdf"), page);
        // The note's first word, at the foot of the page; its rule is drawn
        // 4 points above the line it stands on.
        qreal noteTop = 0;
        // That word may occur elsewhere on the page. Only matches at the left margin count, and
        // the lowest of them is the note, because tops grow down the page.
        for (const PdfWord &word : words) {
            if (word.text == noteStart && qAbs(word.box.left() - chartexport::sheet::Margin) < 1)
                noteTop = std::max(noteTop, word.box.top());
        }
        // If the note were not found noteTop would still be 0; stopping here tells that apart from
        // a row printed too low.
        ASSERT_GT(noteTop, chartexport::sheet::PageHeight / 2) << page;
        const qreal rule = noteTop - 4;
        for (const PdfWord &word : words) {
            // A card's name marks its row, and other words are passed over.
            if (!word.text.startsWith(QLatin1String("studente")) || !word.text.endsWith(QLatin1String(".vvv")))
                continue;
            ++rows;
            EXPECT_LT(word.box.bottom(), rule) << word.text.toStdString() << " on page " << page;
        }
    }
    // Without this count the loop would also pass if no row had been recognised, or if some had
    // been left off the pages.
    EXPECT_EQ(rows, Students);
}

// On a correction page the verdict of a far field is written in the
// tables' red; a field within the yardstick stays black.
TEST_F(ClassPages, AFarFieldsVerdictIsRedOnTheCorrection)
{
    // Two pixels to the point, so that the small letters of a verdict have enough pixels of their
    // full color to count.
    constexpr int Dpi = 144;
    const QString pdf = workedExamplePdf(true);
    // dario.vvv: five far fields, four right.
    const QImage page = pageImage(pdf, folder(), Dpi, 5);
    ASSERT_EQ(page.isNull(), false);
    QStringList verdicts;
    for (const PdfWord &word : pdfWords(pdf, 5)) {
        // Words above the chart's lower edge are skipped; the verdicts being checked stand in the
        // table under it.
        if (word.box.top() < chartexport::sheet::ChartTop + chartexport::sheet::ChartSide)
            continue;
        if (word.text != QLatin1String("Lontano") && word.text != QLatin1String("Corretto"))
            continue;
        // The word's box, in points, is converted to the image's pixels, and only the red inside
        // it is counted.
        const int red = countColor(page, AlertRed, pagePixels(word.box, Dpi)).inside;
        // More than 10 pixels are asked for, so that a stray one from a neighbouring mark does not
        // make a black word red.
        verdicts.append(word.text + (red > 10 ? QStringLiteral(" red") : QStringLiteral(" black")));
    }
    // The nine fields from top to bottom: Dario's gaps from the reference are -4, 0, -5, 0, 5, -4,
    // 0, 0 and -6, so the ones that are not 0 are the far ones.
    EXPECT_EQ(verdicts.join(QStringLiteral(", ")).toStdString(),
              "Lontano red, Corretto black, Lontano red, Corretto black, Lontano red, Lontano red, Corretto black, "
              "Corretto black, Lontano red");
}

// A class with no students gives an error and no PDF, so a caller must check the result before
// writing a file.
TEST(ClassPagesWithoutStudents, AreAnErrorWithoutBytes)
{
    const Result<QByteArray> pdf = chartexport::classSheetsPdf({}, {QDate(2025, 2, 3), CardColor::purple});
    EXPECT_EQ(errorOf(pdf), QStringLiteral("no sheet to write"));
}

// ---------------------------------------------------------------- the charts

// The summary's chart shows the class in its color, only in the chart's
// place; a correction's chart draws the student's profile over it in red.
TEST_F(ClassPages, TheChartsAreDrawnInTheirPlace)
{
    constexpr int Dpi = 144;
    const QString pdf = workedExamplePdf(true);
    // The chart's place is given in points, and the images are in pixels at this resolution, so it
    // is converted once for all the counts.
    const QRect area = pagePixels(chartexport::sheetChartRect(), Dpi);
    // The legend strip is under the chart: the class's name is written
    // there in its color.
    const QRect withLegend = area.adjusted(0, 0, 0, 40 * Dpi / 72);
    const QImage summary = pageImage(pdf, folder(), Dpi, 1);
    // A4 at two pixels to the point: 1190 x 1684. Another size would shift the areas and make the
    // color counts meaningless.
    ASSERT_EQ(summary.size(), QSize(595 * Dpi / 72, 842 * Dpi / 72));
    const ColorCount classColor = countColor(summary, Purple, withLegend);
    EXPECT_GE(classColor.inside, 100);
    // No purple outside the chart and its legend: the class's color is not used in the headings or
    // the tables.
    EXPECT_EQ(classColor.outside, 0);
    // The summary has no student's profile, so the student's color must be absent from its chart.
    EXPECT_EQ(countColor(summary, Red, area).inside, 0);

    // Page 5 is dario.vvv, the fourth student, whose profile is red over the purple class.
    const QImage correction = pageImage(pdf, folder(), Dpi, 5);
    EXPECT_GE(countColor(correction, Red, area).inside, 100);
    EXPECT_GE(countColor(correction, Purple, area).inside, 100);
    EXPECT_EQ(countColor(correction, Purple, withLegend).outside, 0);
}

TEST(StudentColor, StandsOutFromTheClass)
{
    // Red is the usual choice. Over a red class it would not be seen, so the student becomes blue
    // instead.
    EXPECT_EQ(chartexport::studentColorOver(CardColor::purple).value(), CardColor::red.value());
    EXPECT_EQ(chartexport::studentColorOver(CardColor::red).value(), CardColor::blue.value());
}

// ---------------------------------------------------------------- nettarin-class --pdf

TEST_F(ClassPages, TheToolWritesTheSummaryThenEachStudent)
{
    // The output option comes after the cards here and before them in other tests: its place on
    // the command line does not matter.
    const ToolResult result = run(
        {"--reference", "@docente.vvv", "@anna.vvv", "@bruno.vvv", "@carla.vvv", "@dario.vvv", "--pdf", "@classe.pdf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // The pages replace the text report, so standard output stays empty.
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    const QString pdf = path("classe.pdf");
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")).toStdString(), "5");
    // Without --date the sheets carry the day of printing, here read from the clock in the form
    // day/month/year.
    const QString today = QStringLiteral("Stampato il ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(pdfText(pdf, 1).count(today), 1);
    EXPECT_EQ(pdfText(pdf, 1).count(QStringLiteral("7,5/10")), 1);
    const QStringList students{"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv"};
    // The corrections start on page 2 and keep the order of the command line.
    for (int s = 0; s < students.size(); ++s)
        EXPECT_EQ(pdfText(pdf, 2 + s).count(QStringLiteral("Scheda: ") + students[s]), 1) << s;
    // The class takes its first card's color: purple.
    constexpr int Dpi = 72;
    // At 72 dots per inch a pixel is a whole point and lines cover far fewer pixels than at 144,
    // so a lower count is asked for than in the test of the charts.
    EXPECT_GE(
        countColor(pageImage(pdf, folder(), Dpi, 1), Purple, pagePixels(chartexport::sheetChartRect(), Dpi)).inside,
        50);
}

// ---------------------------------------------------------------- the tasting and long texts

struct HeadCase {
    const char *name;
    // Added after a command line that is the same for all the cases.
    QStringList options;
    // "TODAY" in these texts is replaced by the current date when the test runs.
    QStringList shown; // on every page, once
    QString notShown;  // on no page
};

void PrintTo(const HeadCase &c, std::ostream *os)
{
    *os << c.name;
}

class PageHeads
    : public ClassPages
    , public ::testing::WithParamInterface<HeadCase>
{ };

// Every page, the summary's and each correction's, carries what is known
// of the tasting and its date, or the day of printing.
TEST_P(PageHeads, CarryTheTastingOnEveryPage)
{
    const HeadCase &c = GetParam();
    const ToolResult result = run(QStringList{"--reference", "@docente.vvv", "@anna.vvv", "@bruno.vvv", "@carla.vvv",
                                              "@dario.vvv", "--pdf", "@classe.pdf"}
                                  + c.options);
    ASSERT_EQ(result.exitStatus, 0);
    const QString pdf = path("classe.pdf");
    // A longer head may send the table by student over to a second page.
    const int pages = pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    // One summary page and four corrections are the least there can be; the loop then covers
    // however many there are.
    ASSERT_GE(pages, 5);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(pdf, page, TextOrder::Layout);
        // replace() changes the string it is called on, so it works on a copy and leaves the
        // case's own text as it is.
        for (const QString &shown : c.shown)
            EXPECT_EQ(text.count(QString(shown).replace(QStringLiteral("TODAY"), today)), 1)
                << page << " " << shown.toStdString() << "\nin: " << text.toStdString();
        // A tasting date takes the place of the printing date, so the two must not appear together
        // on a page.
        EXPECT_EQ(text.count(c.notShown), 0) << page;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, PageHeads,
    ::testing::Values(
        HeadCase{"WithoutTheTastingsDateTheDayOfPrinting", {"--wine", "Barolo 2019"},
                 {"Stampato il TODAY", "Vino: Barolo 2019"}, "Data della degustazione"},
        HeadCase{"TheTastingsDateInPlaceOfTheDayOfPrinting",
                 {"--date", "12/03/2026", "--title", "Lezione 5", "--dish", "Brasato", "--course", "Primo livello",
                  "--teacher", "Marco"},
                 {"Data della degustazione: 12/03/2026",
                  "Titolo: Lezione 5 · Abbinato a: Brasato · Corso: Primo livello · Docente: Marco"},
                 "Stampato il"},
        HeadCase{"ADateTooLongForTheHeadingGoesUnderIt",
                 {"--date", "giovedì 12 marzo 2026, la sera, nella sala grande della sede di Ombrelux", "--title",
                  "Lezione 5"},
                 {"Data della degustazione: giovedì 12 marzo 2026, la sera, nella sala grande della sede di "
                  "Ombrelux · Titolo: Lezione 5"},
                 "Stampato il"}),
    [](const ::testing::TestParamInfo<HeadCase> &info) { return std::string(info.param.name); });
// clang-format on

// A student far from the reference in every field, under a name too long
// for its column: both are printed whole over several lines, and a class
// of such rows still goes on over whole rows above the foot line.
TEST_F(ClassPages, LongFarFieldsAndNamesArePrintedWhole)
{
    constexpr int Students = 70;
    // The %1 is filled with the student's two-digit number, both for the file and for the argument
    // that names it.
    const QString name = QStringLiteral("studente dal nome davvero molto lungo numero %1.vvv");
    QStringList arguments{"--reference", "@docente.vvv"};
    for (int s = 0; s < Students; ++s) {
        // Each score is at least 5 from the reference, such as 0 against 6 and 10 against 5, so
        // all nine fields are listed as far.
        writeLines(name.arg(s, 2, 10, QLatin1Char('0')), {"0", "0", "10", "10", "10", "0", "10", "0", "0", "clPurple"});
        arguments.append(QLatin1Char('@') + name.arg(s, 2, 10, QLatin1Char('0')));
    }
    const ToolResult result = run(arguments + QStringList{"--pdf", "@classe.pdf"});
    ASSERT_EQ(result.exitStatus, 0);
    const QString pdf = path("classe.pdf");
    const int pages = pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    const int summaryPages = pages - Students;
    ASSERT_GE(summaryPages, 2);
    // The longest entry the column of far fields can hold: the names of all nine wine fields,
    // joined by commas.
    const QString far = QStringLiteral("Intens. olfattiva, Acidità, Effervescenza, Sapidità, Tannicità, Alcolicità, "
                                       "Dolcezza, Morbidezza, P.A.I.");
    QString summary;
    for (int page = 1; page <= summaryPages; ++page) {
        // Stream order follows the drawing, so a cell that wraps stays in one piece. Layout order
        // would mix the lines of neighbouring cells and break the long names apart.
        const QString drawn = pdfText(pdf, page, TextOrder::Stream);
        // An ellipsis would mean that a text had been cut to fit its column.
        EXPECT_EQ(drawn.count(QStringLiteral("…")), 0) << page;
        // Every page ends with the note, under the rows.
        EXPECT_EQ(drawn.endsWith(classroom::thresholdsNote()), true) << page;
        // The space keeps the last word of one page from running into the first word of the next.
        summary += drawn + QLatin1Char(' ');
    }
    EXPECT_EQ(summary.count(far), Students);
    for (int s = 0; s < Students; ++s)
        EXPECT_EQ(summary.count(name.arg(s, 2, 10, QLatin1Char('0'))), 1) << s;
    // The corrections name the card whole too.
    EXPECT_EQ(pdfText(pdf, summaryPages + 1, TextOrder::Stream)
                  .count(QStringLiteral("Scheda: ") + name.arg(0, 2, 10, QLatin1Char('0'))),
              1);
}

TEST_F(ClassPages, ADishClassHasItsOwnPages)
{
    // Two dishes without a reference: a summary and two corrections make the 3 pages expected
    // below.
    const ToolResult result = run({"@brasato.aaa", "@tonno.aaa", "--pdf", "@piatti.pdf"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    EXPECT_EQ(pdfInfo(path("piatti.pdf"), QStringLiteral("Pages")).toStdString(), "3");
    EXPECT_EQ(pdfText(path("piatti.pdf"), 1).count(QStringLiteral("Classe: 2 schede di cibo")), 1);
    EXPECT_EQ(pdfText(path("piatti.pdf"), 3).count(QStringLiteral("Scheda: tonno.aaa")), 1);
}

struct PdfUsageCase {
    const char *name;
    QStringList args;
    const char *why;
};

void PrintTo(const PdfUsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class PdfUsageErrors
    : public ClassPages
    , public ::testing::WithParamInterface<PdfUsageCase>
{ };

TEST_P(PdfUsageErrors, ExitTwoAndWriteNothing)
{
    const PdfUsageCase &c = GetParam();
    // Read before the run and compared afterwards, so a mistaken command line is shown to leave
    // the cards as they were.
    const QByteArray card = contentOf("anna.vvv");
    const ToolResult result = run(c.args);
    EXPECT_EQ(result.exitStatus, 2);
    // Only the first line is compared, which gives the reason; the text after it is not checked
    // here.
    EXPECT_EQ(result.standardError.section(QLatin1Char('\n'), 0, 0).toStdString(),
              QString("nettarin-class: " + QString(c.why).replace("@", folder() + "/")).toStdString());
    EXPECT_EQ(contentOf("classe.pdf").toStdString(), "(missing)");
    EXPECT_EQ(contentOf("anna.vvv").toStdString(), card.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, PdfUsageErrors,
    ::testing::Values(
        PdfUsageCase{"PdfWithoutName", {"@anna.vvv", "@bruno.vvv", "--pdf"}, "--pdf needs a file name"},
        PdfUsageCase{"PdfGivenTwice", {"@anna.vvv", "@bruno.vvv", "--pdf", "@classe.pdf", "--pdf", "@altra.pdf"},
                     "--pdf given twice"},
        PdfUsageCase{"PdfNotEndingInPdf", {"@anna.vvv", "@bruno.vvv", "--pdf", "@classe.txt"},
                     "the --pdf file must end in .pdf"},
        PdfUsageCase{"PdfWithJson", {"@anna.vvv", "@bruno.vvv", "--json", "--pdf", "@classe.pdf"},
                     "--json and --pdf exclude each other"},
        PdfUsageCase{"PdfWithCsv", {"@anna.vvv", "@bruno.vvv", "--pdf", "@classe.pdf", "--csv"},
                     "--csv and --pdf exclude each other"}),
    [](const ::testing::TestParamInfo<PdfUsageCase> &info) { return std::string(info.param.name); });
// clang-format on

// An output that is a link to one of the cards, a student's or the
// reference, is refused before anything is written: the card stays whole.
struct OutputLinkCase {
    const char *name;
    // The tool's message must name this card, although the output is given under the link's name.
    const char *card; // the card the output links to
    // The output is the link uscita.pdf, whose name ends in .pdf as the tool demands, so the run
    // gets as far as comparing the files.
    QStringList args;
};

void PrintTo(const OutputLinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class OutputLinks
    : public ClassPages
    , public ::testing::WithParamInterface<OutputLinkCase>
{ };

TEST_P(OutputLinks, AreAUsageErrorAndTheCardIsKeptWhole)
{
    const OutputLinkCase &c = GetParam();
    // The first argument is the existing card and the second the new link; writing through the
    // link would overwrite the card.
    ASSERT_EQ(QFile::link(path(c.card), path("uscita.pdf")), true);
    const QByteArray card = contentOf(c.card);
    const ToolResult result = run(c.args);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.standardError.section(QLatin1Char('\n'), 0, 0).toStdString(),
              QString("nettarin-class: '" + path(c.card) + "' is both a card and the output").toStdString());
    // Read through the card's own name, so a change made by way of the link would show.
    EXPECT_EQ(contentOf(c.card).toStdString(), card.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, OutputLinks,
    ::testing::Values(
        OutputLinkCase{"AStudentsCard", "anna.vvv", {"@anna.vvv", "@bruno.vvv", "--pdf", "@uscita.pdf"}},
        OutputLinkCase{"TheReferenceCard", "docente.vvv",
                       {"--reference", "@docente.vvv", "@anna.vvv", "@bruno.vvv", "--pdf", "@uscita.pdf"}}),
    [](const ::testing::TestParamInfo<OutputLinkCase> &info) { return std::string(info.param.name); });
// clang-format on

// The suffix is read whatever its case: "CLASSE.PDF" is a PDF file.
TEST_F(ClassPages, AnUpperCaseSuffixIsAPdfToo)
{
    const ToolResult result = run({"@anna.vvv", "@bruno.vvv", "--pdf", "@CLASSE.PDF"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // Checked with pdfinfo under the upper-case name: a real PDF with one summary and two
    // corrections.
    EXPECT_EQ(pdfInfo(path("CLASSE.PDF"), QStringLiteral("Pages")).toStdString(), "3");
}

// A student's card that cannot be read is named and left out, as in the
// text; the pages of the rest are written.
TEST_F(ClassPages, AnUnreadableStudentIsLeftOut)
{
    const ToolResult result = run(
        {"--reference", "@docente.vvv", "@anna.vvv", "@nessuno.vvv", "@bruno.vvv", "--pdf", "@classe.pdf"});
    // The status is 1 although the pages were written, so a caller learns that a card is missing
    // from them.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-class: " + path("nessuno.vvv") + ": File not found.\n").toStdString());
    // One summary and the two students who could be read; the missing card has no page and is not
    // counted in the class.
    EXPECT_EQ(pdfInfo(path("classe.pdf"), QStringLiteral("Pages")).toStdString(), "3");
    EXPECT_EQ(pdfText(path("classe.pdf"), 1).count(QStringLiteral("Classe: 2 schede di vino")), 1);
}

TEST_F(ClassPages, AnUnreadableReferenceKeepsAnOldFileWhole)
{
    // writeLines() ends each line with a carriage return and a line feed, hence the "old\r\n"
    // expected at the end.
    writeLines("classe.pdf", {"old"});
    // A missing reference stops the run, unlike a missing student: no page could be measured
    // without it, so the old file is not touched.
    const ToolResult result = run({"--reference", "@nessuno.vvv", "@anna.vvv", "@bruno.vvv", "--pdf", "@classe.pdf"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-class: " + path("nessuno.vvv") + ": File not found.\n").toStdString());
    EXPECT_EQ(contentOf("classe.pdf").toStdString(), "old\r\n");
}

TEST_F(ClassPages, AnOutputThatCannotBeWrittenIsNamed)
{
    // The folder "nessuna" does not exist, so the file cannot be created there.
    const ToolResult result = run({"@anna.vvv", "@bruno.vvv", "--pdf", "@nessuna/classe.pdf"});
    EXPECT_EQ(result.exitStatus, 1);
    // The comparison stops after ".pdf: ", which is six characters long, because the reason after
    // it may vary with the system.
    EXPECT_EQ(result.standardError.left(result.standardError.indexOf(QStringLiteral(".pdf: ")) + 6).toStdString(),
              QString("nettarin-class: " + path("nessuna/classe.pdf") + ": ").toStdString());
    // The tool must not create the missing folder to make room for its output.
    EXPECT_EQ(QFileInfo::exists(path("nessuna")), false);
}

// Runs the real program in a process of its own, since inside the test process the Qt application
// already exists.
TEST_F(ClassPages, TheProgramWritesThePagesWithoutADisplay)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept. Removing this variable as well as the displays means
    // that the program has to choose by itself a platform that needs no screen.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    // QProcess takes the program separately from its arguments, so the name that arguments() puts
    // first is removed.
    process.start(QStringLiteral(NETTARIN_CLASS_PROGRAM),
                  arguments({"@anna.vvv", "@bruno.vvv", "--pdf", "@classe.pdf"}).mid(1));
    // Waits for up to 60 seconds and stops the test if the program is still running, because the
    // exit code means nothing before it has ended.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(pdfInfo(path("classe.pdf"), QStringLiteral("Pages")).toStdString(), "3");
}

} // namespace
