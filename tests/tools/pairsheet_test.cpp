// The A4 pairing sheet: its texts, page size and chart read back from the
// PDF with poppler's tools, one sheet per wine in rank order through
// nettarin-pair --pdf, and the output file's safety.

#include "chart/chartcanvas.h"
#include "chartexport/chartencoding.h"
#include "chartexport/pairingsheet.h"
#include "chartexport/sheetlayout.h"
#include "model/pairing.h"
#include "tests/support/testfiles.h"
#include "tests/tools/pdfpages.h"
#include "tests/tools/toolfolder.h"
#include "tools/pairtool.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace nettarin;
using namespace nettarin::tools;
using nettarin::testing::errorOf;
using nettarin::testing::NoError;
using namespace tooltest;

namespace {

// The decimal separator handed to the sheets and to the chart, fixed here so that the expected
// texts do not depend on the locale of the machine that runs the tests.
const QChar Dot(u'.');

// Where the layout puts the chart, in the pixels of a page drawn at `dpi`.
QRect chartAreaAt(int dpi)
{
    // The layout gives the chart's place in points, 72 to the inch, so pagePixels needs the
    // resolution the page was drawn at: at 144 dpi a point is two pixels.
    return pagePixels(chartexport::sheetChartRect(), dpi);
}

using SheetFolder = tooltest::PairFolder;

// ---------------------------------------------------------------- the sheet's texts

pairing::WineValues RedWine{6, 7, 5, 3, 4, 8, 2, 6, 9};
// These scores and the wine's above are read back in order by the score table test and give the
// 73/100 of the first two text cases, so changing one value means working out those expectations
// again.
pairing::FoodValues Braise{3, 6, 2, 0, 5, 1, 0, 4, 10, 7, 0};

// Takes both kinds of values, nine for a wine and eleven for a dish, and keeps their order,
// because the profile's texts are told apart by position alone.
Profile profileOf(ProfileKind kind, const auto &values, CardColor color)
{
    Profile profile{kind, {}, color};
    for (const int v : values)
        profile.texts.append(QString::number(v));
    return profile;
}

// The verdict is evaluated from the same numbers that fill the two profiles, so the scores listed
// beside the chart and the judgement on the page cannot drift apart in these tests.
chartexport::SheetEntry sheetEntry(const pairing::WineValues &wine, const pairing::FoodValues &food)
{
    return {profileOf(ProfileKind::Wine, wine, CardColor::maroon), profileOf(ProfileKind::Food, food, CardColor::navy),
            QStringLiteral("Rosso di prova"), QStringLiteral("Brasato al vino"), pairing::evaluate(wine, food)};
}

// One sheet and the texts that must or must not be read back from it. A row of the verdict reads
// name, dish's score, wine's score, judgement: "Freschezza 4 7 Prevale il vino" is a dish of 4
// against a wine of 7.
struct SheetTextCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits and must
    // differ from the other cases' names.
    const char *name;
    pairing::WineValues wine;
    pairing::FoodValues food;
    // Asks for the line "Vino ideale per il piatto"; the first two cases differ only in this, and
    // the first expects that no such line is printed.
    bool ideal;
    QStringList shown;    // each once on the page
    QStringList notShown; // none of these
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure,
// not a dump of the struct's bytes.
void PrintTo(const SheetTextCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds GetParam to a fixture that is already a test of its own, so the plain
// TEST_F tests can go on using SheetFolder without a parameter.
class SheetTexts
    : public SheetFolder
    , public ::testing::WithParamInterface<SheetTextCase>
{ };

TEST_P(SheetTexts, ThePageSaysWhatTheVerdictSays)
{
    const SheetTextCase &c = GetParam();
    // A single entry gives a single page, which is what lets the counts below, taken over the
    // whole document, stand for "once on the page".
    const Result<QByteArray> pdf = chartexport::pairingSheetsPdf({sheetEntry(c.wine, c.food)},
                                                                 {QDate(2025, 2, 3), Dot, c.ideal});
    // Has to stop the test on an error, since the next line reads the bytes out of the result.
    ASSERT_EQ(errorOf(pdf), NoError);
    ASSERT_EQ(nettarin::testing::writeFile(path("scheda.pdf"), *pdf), true);

    const QString text = pdfText(path("scheda.pdf"));
    // Texts that every sheet carries whatever its scores. Day and month differ in the chosen date,
    // so 3 February must read 03/02/2025 and a swapped order would show.
    const QStringList common{QStringLiteral("Scheda di abbinamento"), QStringLiteral("Data: 03/02/2025"),
                             QStringLiteral("Studente: ____"),        QStringLiteral("Vino: Rosso di prova"),
                             QStringLiteral("Cibo: Brasato al vino"), chartexport::sheetTastingNote()};
    // Counting, not just searching, also catches a text that is drawn twice.
    expectEachTimes(text, common + c.shown, 1);
    expectEachTimes(text, c.notShown, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sheet, SheetTexts,
    ::testing::Values(
        SheetTextCase{"TheWorkedExampleWithItsScoreAndEveryAdvice", RedWine, Braise, false,
                      {"Esito: Poco armonico", "Punteggio: 73/100", "Avvertenze: nessuna",
                       "Freschezza 4 7 Prevale il vino",
                       "Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido.",
                       "Struttura 10 8 Prevale il cibo",
                       "Serve più struttura: più tannino o più alcol.",
                       "Persistenza 0 9 Prevale il vino",
                       "Il vino è più persistente del piatto: ne copre il ricordo.",
                       "Morbidezza 5 6 Equilibrio"},
                      {"Vino ideale"}},
        SheetTextCase{"TheIdealWineWhenAsked", RedWine, Braise, true,
                      {"Vino ideale per il piatto: Intens. olfattiva e P.A.I. 6, Acidità 4, Effervescenza e "
                       "Sapidità 4, Tannicità 10, Alcolicità 10, Dolcezza e Morbidezza 5."},
                      {}},
        SheetTextCase{"ADryWhiteOnACakeCappedAtFifty", {7, 8, 0, 5, 0, 6, 1, 3, 6},
                      {6, 0, 0, 0, 2, 9, 3, 8, 0, 0, 6}, false,
                      {"Punteggio: 50/100", "Dolcezza 9 1 Vino meno dolce del cibo",
                       "Il vino deve essere dolce almeno quanto il piatto.",
                       "Il vino è troppo strutturato per il piatto: meno tannino o alcol."},
                      {}},
        // Two points sweeter than a dish of sapidità 6: in balance, with the
        // note in the advice's place.
        SheetTextCase{"ASweetWineOnASaltyDishWithTheNote", {6, 7, 5, 3, 4, 8, 4, 6, 9},
                      {3, 6, 6, 0, 5, 2, 0, 4, 10, 7, 0}, false,
                      {"Dolcezza 2 4 Equilibrio",
                       "La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto."},
                      {"Il vino è troppo dolce per il piatto."}},
        SheetTextCase{"AWineShortOfTheDishsAroma", {3, 7, 5, 3, 4, 8, 2, 6, 9}, Braise, false,
                      {"Aromaticità 6 3", "Serve un vino dai profumi più intensi."},
                      {}},
        SheetTextCase{"IncompleteProfilesWithoutAScore", {9, 0, 0, 0, 0, 0, 0, 0, 0}, Braise, false,
                      {"Esito: Profili incompleti", "Punteggio: –"},
                      {"/100"}},
        SheetTextCase{"BothWarnings", {5, 7, 0, 0, 6, 5, 0, 5, 5}, {0, 0, 0, 6, 7, 0, 0, 0, 0, 0, 5}, false,
                      {"Avvertenze:", "Tannino e tendenza amarognola: il finale può risultare amaro.",
                       "Acidità del vino e tendenza acida del cibo si sommano."},
                      {"nessuna"}}),
    [](const ::testing::TestParamInfo<SheetTextCase> &info) { return std::string(info.param.name); });
// clang-format on

// Beside the chart, each score table lists its own profile's scores, read
// back from where the words sit on the page: the wine's under "Vino", the
// dish's under "Cibo", never one profile's in the other's table.
TEST_F(SheetFolder, EachScoreTableListsItsOwnProfilesScores)
{
    using namespace chartexport::sheet;
    // Built straight from the library with known scores, so that the list expected at the end can
    // be written out in full.
    const Result<QByteArray> pdf = chartexport::pairingSheetsPdf({sheetEntry(RedWine, Braise)},
                                                                 {QDate(2025, 2, 3), Dot, false});
    ASSERT_EQ(errorOf(pdf), NoError);
    ASSERT_EQ(nettarin::testing::writeFile(path("scheda.pdf"), *pdf), true);

    // The column right of the chart: the tables' captions at its left edge,
    // the scores at its right edge.
    QList<PdfWord> column;
    for (const PdfWord &word : pdfWords(path("scheda.pdf"), 1)) {
        // The text must match and the word must start within a point of the column's left edge, so
        // the same word elsewhere on the page is not taken for a caption.
        const bool caption = qAbs(word.box.left() - ColumnLeft) < 1
            && (word.text == QLatin1String("Vino") || word.text == QLatin1String("Cibo"));
        // Scores are known by their place, the last 30 points of the column. The names of the
        // scores start further left and drop out here.
        const bool score = word.box.left() > ColumnLeft + ColumnWidth - 30;
        // The vertical limits keep to the height of the chart, so words above or below it that
        // happen to stand in the same column are left out.
        if (word.box.top() >= ChartTop && word.box.bottom() <= ChartTop + ChartSide && (caption || score))
            column.append(word);
    }
    // Puts the words in reading order from the top down, whatever order the PDF holds them in. A
    // caption stands above its scores and so comes before them.
    std::stable_sort(column.begin(), column.end(),
                     [](const PdfWord &a, const PdfWord &b) { return a.box.top() < b.box.top(); });
    QStringList read;
    for (const PdfWord &word : column)
        read.append(word.text);
    // One comparison of the joined words covers it all: a score that is missing, added, out of
    // order or under the other caption changes the string.
    EXPECT_EQ(read.join(QLatin1Char(' ')).toStdString(), "Vino 6 7 5 3 4 8 2 6 9 Cibo 3 6 2 0 5 1 0 4 10 7 0");
}

TEST(Sheet, NoEntryIsAnErrorWithoutBytes)
{
    // An empty list is refused with a message and does not come back as a PDF without pages.
    // Nothing is written, so this test needs no folder.
    const Result<QByteArray> pdf = chartexport::pairingSheetsPdf({}, {QDate(2025, 2, 3), Dot, false});
    EXPECT_EQ(errorOf(pdf), QStringLiteral("no sheet to write"));
}

// ---------------------------------------------------------------- nettarin-pair --pdf

TEST_F(SheetFolder, OneA4PagePerWineInRankOrder)
{
    // A first run as text gives the order that the sheets must follow, so this test does not
    // depend on the scores of the cards. A leading "@" puts the name in the test's own folder.
    const ToolResult text = run({"--food", "@brasato.aaa", "@rosso.vvv", "@bianco.vvv", "@armonico-punto.vvv"});
    QStringList rankedNames;
    for (const QString &line : text.standardOutput.split(QLatin1Char('\n'))) {
        // Each wine's report opens with this line. Its mark is six characters long, hence mid(6),
        // and the folder is cut off because only the file names are compared.
        if (line.startsWith(QStringLiteral("Vino: ")))
            rankedNames.append(QFileInfo(line.mid(6)).fileName());
    }
    // The loop over the pages indexes this list, so a wrong size must end the test here.
    ASSERT_EQ(rankedNames.size(), 3);

    const ToolResult result = run(
        {"--food", "@brasato.aaa", "@rosso.vvv", "@bianco.vvv", "@armonico-punto.vvv", "--pdf", "@schede.pdf"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // With --pdf the report goes to the file alone and nothing is printed.
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    const QString pdf = path("schede.pdf");
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")).toStdString(), "3");
    // A4 is 210 x 297 mm, or 595.3 x 841.9 points, given here in whole points.
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Page size")).toStdString(), "595 x 842 pts (A4)");
    // The pages count from 1 and the list of names from 0.
    for (int page = 1; page <= 3; ++page) {
        const QString sheet = pdfText(pdf, page);
        // The part before the last slash takes in the folder and the group keeps the file name.
        // Neither may hold a blank, so a folder with a blank in its path would leave the capture
        // empty.
        const QRegularExpression wine(QStringLiteral("Vino: \\S*/([^/ ]+\\.vvv)"));
        EXPECT_EQ(wine.match(sheet).captured(1).toStdString(), rankedNames[page - 1].toStdString()) << page;
        // The tool has no option for the date: it puts the current day on each sheet, day first.
        EXPECT_EQ(sheet.count(QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
                  1);
        EXPECT_EQ(sheet.count(QStringLiteral("Scheda di abbinamento")), 1);
    }
}

TEST_F(SheetFolder, TheChartIsDrawnInItsPlace)
{
    const ToolResult result = run({"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@scheda.pdf"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    constexpr int Dpi = 144;
    const QImage page = pageImage(path("scheda.pdf"), folder(), Dpi);
    // 595 x 842 points at two pixels each make 1190 x 1684. The size is checked first because the
    // chart's area is worked out on the same scale.
    ASSERT_EQ(page.size(), QSize(595 * Dpi / 72, 842 * Dpi / 72));
    const QRect area = chartAreaAt(Dpi);
    // The wine's maroon and the dish's navy, only there: the page's text is
    // black.
    for (const QRgb color : {qRgb(128, 0, 0), qRgb(0, 0, 128)}) {
        const ColorCount count = countColor(page, color, area);
        EXPECT_GE(count.inside, 100) << std::hex << color;
        // A single pixel of either colour outside the chart's area fails, so a card's colour used
        // for a text or a line elsewhere on the page would show here.
        EXPECT_EQ(count.outside, 0) << std::hex << color;
    }
}

// The sheet's chart is the window's chart scaled onto the layout's place
// (12 cm): its ink lies where the window's chart has it, scaled, to within
// the edges' smoothing.
TEST_F(SheetFolder, TheChartFillsItsPlace)
{
    // The same entry feeds the sheet and the canvas below; with different scores the two inks
    // would not cover the same box.
    const chartexport::SheetEntry entry = sheetEntry(RedWine, Braise);
    const Result<QByteArray> pdf = chartexport::pairingSheetsPdf({entry}, {QDate(2025, 2, 3), Dot, false});
    ASSERT_EQ(errorOf(pdf), NoError);
    ASSERT_EQ(nettarin::testing::writeFile(path("scheda.pdf"), *pdf), true);

    chart::ChartCanvas canvas;
    chartexport::ChartContent content;
    content.wines = {entry.wine};
    content.food = entry.food;
    content.decimalSeparator = Dot;
    ASSERT_EQ(chartexport::drawChart(canvas, content, false), true);
    const QRect chartInk = inkBox(canvas.image(), QRect(0, 0, chart::ChartSize, chart::ChartSize));
    // An empty box would leave nothing to scale and make the expected place meaningless.
    ASSERT_EQ(chartInk.isEmpty(), false);

    constexpr int Dpi = 144;
    const QRectF place = chartexport::sheetChartRect();
    // Points per chart pixel, then turned into page pixels. A place 12 cm wide is about 340.2
    // points, or 680.3 pixels at 144 dpi, shared out among the chart's ChartSize pixels.
    const qreal pixelsPerChartPixel = place.width() / chart::ChartSize * Dpi / 72;
    const QPointF origin = place.topLeft() * Dpi / 72;
    // The ink does not start at the chart's corner, so its offset is scaled as well and added to
    // the corner of the place on the page.
    const QRectF expected(origin + QPointF(chartInk.topLeft()) * pixelsPerChartPixel,
                          QSizeF(chartInk.size()) * pixelsPerChartPixel);
    // A chart drawn past its place would show in the margin around it.
    const QRect found = inkBox(pageImage(path("scheda.pdf"), folder(), Dpi), chartAreaAt(Dpi).adjusted(-8, -8, 8, 8));
    // Two pixels at 144 dpi are one point on the paper.
    EXPECT_NEAR(found.left(), expected.left(), 2);
    EXPECT_NEAR(found.top(), expected.top(), 2);
    EXPECT_NEAR(found.width(), expected.width(), 2);
    EXPECT_NEAR(found.height(), expected.height(), 2);
}

TEST_F(SheetFolder, TextAndChartStayVectorWithTheFontsEmbedded)
{
    // Drawn with --ideal so that the additional outline is held to the same rule as the rest of
    // the chart.
    const ToolResult result = run({"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@scheda.pdf", "--ideal"});
    ASSERT_EQ(result.exitStatus, 0) << result.standardError.toStdString();
    const QString pdf = path("scheda.pdf");
    // pdfimages lists a row for each bitmap in the file; no row means that the chart was not put
    // in as a picture.
    EXPECT_EQ(reportRows(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).join(u'\n').toStdString(), "");
    const QStringList fonts = reportRows(QStringLiteral("pdffonts"), {pdf});
    // Without this a sheet with no font at all, its text turned into shapes, would pass, since the
    // loop below would have nothing to check.
    EXPECT_GE(fonts.size(), 1);
    // name, type..., encoding, emb, sub, uni, object, generation: "emb" is
    // the fifth field from the end.
    for (const QString &font : fonts) {
        // Counted from the end because a font's type can be several words, while the fields after
        // the encoding are five: emb, sub, uni and the two numbers of the object.
        const QStringList fields = font.simplified().split(u' ');
        EXPECT_EQ(fields.value(fields.size() - 5).toStdString(), "yes") << font.toStdString();
    }
}

TEST_F(SheetFolder, IdealAddsTheGreyOutlineToTheChart)
{
    constexpr int Dpi = 144;
    const QRect area = chartAreaAt(Dpi);
    // Indexed by the flag itself: 0 without --ideal, 1 with it.
    int grey[2] = {0, 0};
    for (const bool ideal : {false, true}) {
        // Both runs write the same file, so the pixels of the first must be counted before the
        // second replaces it.
        QStringList args{"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@scheda.pdf"};
        if (ideal)
            args.append(QStringLiteral("--ideal"));
        ASSERT_EQ(run(args).exitStatus, 0);
        grey[ideal] = countColor(pageImage(path("scheda.pdf"), folder(), Dpi), qRgb(128, 128, 128), area).inside;
    }
    // The difference is tested and not the second count alone, because the chart may hold grey of
    // its own without the outline.
    EXPECT_GE(grey[1] - grey[0], 100) << grey[0] << " grey pixels without --ideal, " << grey[1] << " with it";
}

TEST_F(SheetFolder, TheProgramWritesTheSheetWithoutADisplay)
{
    // The program itself is started here, because the platform is chosen from the environment when
    // a process starts and the tests' own process already has one.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A platform set for the test run would be inherited and hide whether the program manages by
    // itself.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(NETTARIN_PAIR_PROGRAM),
                  arguments({"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@scheda.pdf"}).mid(1));
    // Waits up to a minute; the exit code and the output are only complete once the process has
    // ended.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(pdfInfo(path("scheda.pdf"), QStringLiteral("Pages")).toStdString(), "1");
}

TEST_F(SheetFolder, ACardNamedAsTheOutputIsAUsageErrorAndKeptWhole)
{
    // Read before the run, to compare with what is left of the file afterwards.
    const QByteArray card = contentOf("carta.pdf");
    // The name does not end in .vvv either, yet exit status 2 is expected and not the 1 of a bad
    // card: the clash with the output is found before the cards are judged.
    const ToolResult result = run({"--food", "@brasato.aaa", "@carta.pdf", "--pdf", "@carta.pdf"});
    EXPECT_EQ(result.exitStatus, 2);
    // Only the first line is compared, since a usage error prints more after its message.
    EXPECT_EQ(result.standardError.section(QLatin1Char('\n'), 0, 0).toStdString(),
              QString("nettarin-pair: '" + path("carta.pdf") + "' is both a card and the output").toStdString());
    EXPECT_EQ(contentOf("carta.pdf").toStdString(), card.toStdString());
}

TEST_F(SheetFolder, ABadCardKeepsAnOldSheetWhole)
{
    writeLines("vecchia.pdf", {"old"});
    // The missing card comes last, after two good ones, so the output must not be opened until
    // every card has been read.
    const ToolResult result = run({"--food", "@brasato.aaa", "@rosso.vvv", "@nessuno.vvv", "--pdf", "@vecchia.pdf"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-pair: " + path("nessuno.vvv") + ": File not found.\n").toStdString());
    // writeLines ends its lines with CR LF, so these are the bytes the file held before the run.
    EXPECT_EQ(contentOf("vecchia.pdf").toStdString(), "old\r\n");
}

TEST_F(SheetFolder, AnOutputThatCannotBeWrittenIsNamed)
{
    const ToolResult result = run({"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@nessuna/scheda.pdf"});
    EXPECT_EQ(result.exitStatus, 1);
    // Compares up to and including ".pdf: ", six characters from where it is found; the reason
    // that follows is left open. Were the mark not there, the cut would fall after five characters
    // and the comparison would fail.
    EXPECT_EQ(result.standardError.left(result.standardError.indexOf(QStringLiteral(".pdf: ")) + 6).toStdString(),
              QString("nettarin-pair: " + path("nessuna/scheda.pdf") + ": ").toStdString());
    // The tool must not create the folder it was asked to write into.
    EXPECT_EQ(QFileInfo::exists(path("nessuna")), false);
}

} // namespace
