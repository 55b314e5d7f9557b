// nettarin-pair: usage errors, bad cards, the worked example as text and
// JSON, and the ranking of several wines.

#include "model/localtext.h"
#include "model/scorerules.h"
#include "tests/support/workedpairingtexts.h"
#include "tests/tools/toolfolder.h"
#include "tools/pairtool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace nettarin::tools;

namespace {

// The decimal separator for the tests that call runPairTool directly, so that their output does
// not follow the machine's locale.
const QChar Dot(u'.');
// A string of one NUL character. Written inside a plain literal the NUL would end the text there,
// so the usage cases join this string in between.
const QString Nul(QChar(0));

using tooltest::PairFolder;

// ---------------------------------------------------------------- usage

using tooltest::UsageCase;
using UsageErrors = tooltest::UsageErrorsIn<PairFolder>;

TEST_P(UsageErrors, ExitTwoWithTheUsageLine)
{
    const UsageCase &c = GetParam();
    // Each case checks its own message together with the one usage line they all share, so a
    // change to the options has to be made in this text as well.
    expectUsageError(run(c.arguments), c.why,
                     "usage: nettarin-pair --food DISH.aaa WINE.vvv [WINE.vvv ...] [--json | --pdf F.pdf [--ideal]]");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pair, UsageErrors,
    ::testing::Values(UsageCase{"NoArguments", {}, "no dish (--food DISH.aaa)"},
                      UsageCase{"WineOnly", {"@rosso.vvv"}, "no dish (--food DISH.aaa)"},
                      UsageCase{"JsonOnly", {"--json"}, "no dish (--food DISH.aaa)"},
                      UsageCase{"NoWine", {"--food", "@brasato.aaa", "--json"}, "no wine card"},
                      UsageCase{"FoodWithoutName", {"@rosso.vvv", "--food"}, "--food needs a file name"},
                      UsageCase{"FoodWithEmptyName", {"--food", "", "@rosso.vvv"}, "--food needs a file name"},
                      UsageCase{"FoodTwice", {"--food", "@brasato.aaa", "--food", "@brasato.aaa", "@rosso.vvv"},
                                "--food given twice"},
                      UsageCase{"UnknownLongOption", {"--food", "@brasato.aaa", "@rosso.vvv", "--jsn"},
                                "unknown argument '--jsn'"},
                      UsageCase{"UnknownShortOption", {"-x", "--food", "@brasato.aaa", "@rosso.vvv"},
                                "unknown argument '-x'"},
                      UsageCase{"OptionWithValueGlued", {"--food=@brasato.aaa", "@rosso.vvv"},
                                "unknown argument '--food=@brasato.aaa'"},
                      UsageCase{"EmptyWineName", {"--food", "@brasato.aaa", ""}, "an empty wine card name"},
                      // A bad card after a usage error is never read.
                      UsageCase{"UsageBeforeCards", {"--food", "@nessuno.aaa", "@nessuno.vvv", "--bad"},
                                "unknown argument '--bad'"},
                      // The system would stop at the NUL and read rosso.vvv.
                      UsageCase{"NulInAWineName", {"--food", "@brasato.aaa", "@rosso.vvv" + Nul + "x"},
                                "a file name holds a NUL byte"},
                      UsageCase{"NulInTheDishName", {"--food", "@brasato.aaa" + Nul + ".vvv", "@rosso.vvv"},
                                "a file name holds a NUL byte"},
                      UsageCase{"PdfWithoutName", {"--food", "@brasato.aaa", "@rosso.vvv", "--pdf"},
                                "--pdf needs a file name"},
                      UsageCase{"PdfTwice", {"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@a.pdf", "--pdf", "@b.pdf"},
                                "--pdf given twice"},
                      UsageCase{"PdfNotEndingInPdf", {"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@scheda.png"},
                                "the --pdf file must end in .pdf"},
                      UsageCase{"NulInThePdfName", {"--food", "@brasato.aaa", "@rosso.vvv", "--pdf", "@s" + Nul + ".pdf"},
                                "a file name holds a NUL byte"},
                      UsageCase{"IdealWithoutPdf", {"--food", "@brasato.aaa", "@rosso.vvv", "--ideal"},
                                "--ideal applies to --pdf only"},
                      UsageCase{"JsonAndPdf", {"--food", "@brasato.aaa", "@rosso.vvv", "--json", "--pdf", "@s.pdf"},
                                "--json and --pdf exclude each other"}),
    tooltest::usageCaseName);
// clang-format on

TEST_F(PairFolder, VersionPrintsTheProgramsNameAndVersion)
{
    // The dish does not exist and no wine is given, yet the run succeeds: --version is answered
    // before the command line is found incomplete and before a card is opened.
    const ToolResult result = run({"--food", "@nessuno.aaa", "--version"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.standardOutput.toStdString(), "nettarin-pair " NETTARIN_VERSION "\n");
    EXPECT_EQ(result.standardOutputName.toStdString(), "version");
    // The help ends with a line break, so its last section is empty and the one before it, -2, is
    // the last line of text.
    EXPECT_EQ(pairHelpText().section(QLatin1Char('\n'), -2, -2).toStdString(),
              "  --version        the program's version");
}

TEST_F(PairFolder, HelpPrintsUsageAndExitsZero)
{
    // The third list names a missing dish and has an unknown argument after --help; neither may
    // turn the help into an error.
    for (const QStringList &args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--food", "@nessuno.aaa", "--help", "--bad"}}) {
        const ToolResult result = run(args);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardError.toStdString(), "");
        // The help opens with the very line that usage errors print, followed by an empty line, so
        // the two cannot come to disagree.
        EXPECT_TRUE(result.standardOutput.startsWith(pairUsageLine() + "\n\n")) << result.standardOutput.toStdString();
        EXPECT_NE(result.standardOutput.indexOf("--json"), -1);
    }
}

// ---------------------------------------------------------------- bad cards

struct CardCase {
    const char *name;
    QStringList arguments;
    // The file's name inside the test's folder; the test puts the folder in front, because the
    // message gives the full path.
    QString culprit;
    QString message;
};

void PrintTo(const CardCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadCards
    : public PairFolder
    , public ::testing::WithParamInterface<CardCase>
{ };

// Cards are judged in the order they were typed, with no precedence for the dish: viola.vvv before
// "--food nessuno.aaa" is the one reported, while corto.aaa after --food is reported before
// viola.vvv. Of two bad wines the first is named.
TEST_P(BadCards, FirstBadCardInCommandLineOrder)
{
    const CardCase &c = GetParam();
    const ToolResult result = run(c.arguments);
    // Status 1 is for cards and files, 2 for a wrong command line.
    EXPECT_EQ(result.exitStatus, 1);
    // The whole error output is compared, so a second bad card or a usage line after the message
    // would fail the test.
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-pair: " + path(c.culprit) + ": " + c.message + "\n").toStdString());
    // In some cases good cards come before the bad one; even so no part of a report may be
    // printed.
    EXPECT_EQ(result.standardOutput.toStdString(), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pair, BadCards,
    ::testing::Values(
        CardCase{"MissingWine", {"--food", "@brasato.aaa", "@rosso.vvv", "@nessuno.vvv"}, "nessuno.vvv",
                 "File not found."},
        CardCase{"MissingDish", {"--food", "@nessuno.aaa", "@rosso.vvv"}, "nessuno.aaa", "File not found."},
        CardCase{"WineBeforeBadDish", {"@viola.vvv", "--food", "@nessuno.aaa"}, "viola.vvv",
                 "'viola' is not a valid integer value."},
        CardCase{"DishBeforeBadWine", {"--food", "@corto.aaa", "@viola.vvv"}, "corto.aaa",
                 "'' is not a valid integer value."},
        CardCase{"SecondOfTwoBadWines", {"--food", "@brasato.aaa", "@rosso.vvv", "@cartella.vvv", "@viola.vvv"},
                 "cartella.vvv", "File access denied."},
        CardCase{"WineInAMissingFolder", {"--food", "@brasato.aaa", "@manca/rosso.vvv"}, "manca/rosso.vvv",
                 "Invalid filename."},
        CardCase{"DishGivenAsAWine", {"--food", "@brasato.aaa", "@rosso.vvv", "@brasato.aaa"}, "brasato.aaa",
                 "not a wine card (.vvv)."},
        CardCase{"WineGivenAsTheDish", {"--food", "@rosso.vvv", "@rosso.vvv"}, "rosso.vvv",
                 "not a food card (.aaa)."},
        CardCase{"ExtensionInCapitalsNotRead", {"--food", "@brasato.aaa", "@NESSUNO.AaA"}, "NESSUNO.AaA",
                 "not a wine card (.vvv)."}),
    [](const ::testing::TestParamInfo<CardCase> &info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- the worked examples

struct ExampleCase {
    // Used as the test's name, so letters and digits only.
    const char *name;
    const char *food;
    const char *wine;
    QString text; // after the "Vino:" and "Cibo:" lines
    QString json; // after the "card" line
};

void PrintTo(const ExampleCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each example runs twice, as text and as JSON, so one case holds both expectations for the same
// pair of cards.
class WorkedExamples
    : public PairFolder
    , public ::testing::WithParamInterface<ExampleCase>
{ };

TEST_P(WorkedExamples, AsText)
{
    const ExampleCase &c = GetParam();
    // The "@" is put in front here because the case keeps the bare names, which the JSON test
    // needs without a folder.
    const ToolResult result = run({"--food", QStringLiteral("@") + c.food, QStringLiteral("@") + c.wine});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // The two head lines hold the paths of this run's folder and cannot be part of the case. With
    // a single wine the level follows at once, without the "Posizione" line that several wines
    // get.
    EXPECT_EQ(result.standardOutput.toStdString(),
              QString("Vino: " + path(c.wine) + "\nCibo: " + path(c.food) + "\n" + c.text).toStdString());
}

TEST_P(WorkedExamples, AsJson)
{
    // Options and cards in any order; the paths come back as given.
    const ExampleCase &c = GetParam();
    // The names below carry no folder, so the tool must find the cards in the current one.
    QDir::setCurrent(folder());
    // Called directly and not through run, so that the names reach the tool just as they are
    // written here. The first argument is the program's name, as in a real command line.
    const ToolResult result = runPairTool({"nettarin-pair", c.wine, "--json", "--food", c.food}, Dot);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // Compared as one string, so the order of the keys and the spacing are fixed too. In the dry
    // white's case the score is 50 while score_before_cap keeps 73: the cap lowers the first and
    // leaves the second as it was.
    EXPECT_EQ(wholeOutput(result).toStdString(),
              QString(QStringLiteral("{\n  \"food\": \"%1\",\n  \"wines\": [\n    {\n      \"card\": \"%2\",\n")
                          .arg(c.food, c.wine)
                      + c.json)
                  .toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pair, WorkedExamples,
    ::testing::Values(
        ExampleCase{"RedOnABraise", "brasato.aaa", "rosso.vvv",
                    QString::fromUtf8(nettarin::testing::WorkedPairingVerdictText),
                    R"(      "rank": 1,
      "level": "not_harmonious",
      "score": 73,
      "score_before_cap": 73,
      "rows": [
        {"key": "freshness", "principle": "contrapposizione", "food": 4, "wine": 7, "verdict": "wine_dominates", "advice": "Freschezza eccessiva per il piatto: meglio un vino meno acido o sapido."},
        {"key": "structure", "principle": "contrapposizione", "food": 10, "wine": 8, "verdict": "food_dominates", "advice": "Serve più struttura: più tannino o più alcol."},
        {"key": "softness", "principle": "contrapposizione", "food": 5, "wine": 6, "verdict": "balanced", "advice": null},
        {"key": "sweetness", "principle": "concordanza", "food": 1, "wine": 2, "verdict": "balanced", "advice": null},
        {"key": "aroma", "principle": "concordanza", "food": 6, "wine": 6, "verdict": "balanced", "advice": null},
        {"key": "persistence", "principle": "concordanza", "food": 0, "wine": 9, "verdict": "wine_dominates", "advice": "Il vino è più persistente del piatto: ne copre il ricordo."}
      ],
      "warnings": [],
      "ideal": [6, 4, 4, 10, 10, 5]
    }
  ]
}
)"},
        ExampleCase{"DryWhiteOnACake", "torta.aaa", "secco.vvv",
                    "Livello: Poco armonico\n"
                    "Punteggio: 50/100\n"
                    "\n"
                    "Sensazione     Cibo  Vino  Giudizio\n"
                    "Freschezza        8     8  Equilibrio\n"
                    "Struttura         0     6  Prevale il vino\n"
                    "  Il vino è troppo strutturato per il piatto: meno tannino o alcol.\n"
                    "Morbidezza        2     3  Equilibrio\n"
                    "Dolcezza          9     1  Vino meno dolce del cibo\n"
                    "  Il vino deve essere dolce almeno quanto il piatto.\n"
                    "Aromaticità       6     7  Equilibrio\n"
                    "Persistenza       6     6  Equilibrio\n"
                    "\n"
                    "Avvertenze: nessuna\n",
                    R"(      "rank": 1,
      "level": "not_harmonious",
      "score": 50,
      "score_before_cap": 73,
      "rows": [
        {"key": "freshness", "principle": "contrapposizione", "food": 8, "wine": 8, "verdict": "balanced", "advice": null},
        {"key": "structure", "principle": "contrapposizione", "food": 0, "wine": 6, "verdict": "wine_dominates", "advice": "Il vino è troppo strutturato per il piatto: meno tannino o alcol."},
        {"key": "softness", "principle": "contrapposizione", "food": 2, "wine": 3, "verdict": "balanced", "advice": null},
        {"key": "sweetness", "principle": "concordanza", "food": 9, "wine": 1, "verdict": "wine_less_sweet", "advice": "Il vino deve essere dolce almeno quanto il piatto."},
        {"key": "aroma", "principle": "concordanza", "food": 6, "wine": 7, "verdict": "balanced", "advice": null},
        {"key": "persistence", "principle": "concordanza", "food": 6, "wine": 6, "verdict": "balanced", "advice": null}
      ],
      "warnings": [],
      "ideal": [6, 8, 8, 0, 0, 9]
    }
  ]
}
)"}),
    [](const ::testing::TestParamInfo<ExampleCase> &info) { return std::string(info.param.name); });
// clang-format on

// A card's name that is not UTF-8 is given in JSON, which must be UTF-8,
// with U+FFFD for each byte that is not, and its bytes in base64.
struct JsonNameCase {
    const char *name;
    // Raw bytes, as the file system holds them, since a name like "pi\xf9.aaa" has no valid
    // reading as UTF-8.
    QByteArray dish;
    QByteArray wine;
    QString head; // the JSON up to "rank"
};

void PrintTo(const JsonNameCase &c, std::ostream *os)
{
    *os << c.name;
}

// These tests rename the fixture's cards, which they may do because every test works in a folder
// of its own.
class JsonNames
    : public PairFolder
    , public ::testing::WithParamInterface<JsonNameCase>
{ };

// A name that is good UTF-8 is printed as it is, with no additional key. In "pi\xf9.aaa" the byte
// F9 is not: "food" shows U+FFFD in its place and "food_bytes" follows with all seven bytes in
// base64, from which the real name can be recovered.
TEST_P(JsonNames, AreUtf8WithTheBytesBeside)
{
    const JsonNameCase &c = GetParam();
    // The names travel through the tool as strings but must come out as the same bytes, so both
    // ways go through the project's own conversion, with localBytes as the way back.
    const QString dish = nettarin::fromLocalBytes(c.dish);
    const QString wine = nettarin::fromLocalBytes(c.wine);
    // Without the renamed file the tool would only report a missing card, so a failure here ends
    // the test.
    ASSERT_EQ(tooltest::renameByBytes(path("brasato.aaa"), path(dish)), true);
    ASSERT_EQ(tooltest::renameByBytes(path("rosso.vvv"), path(wine)), true);
    // The tool prints names as given; with the bare names the expected head can be written out
    // without the folder.
    QDir::setCurrent(folder());

    const ToolResult result = runPairTool({"nettarin-pair", "--json", "--food", dish, wine}, Dot);
    // The check is made on the bytes and not on the string, because it is the bytes that must be
    // UTF-8.
    const QByteArray bytes = nettarin::localBytes(wholeOutput(result));
    // This decoder puts U+FFFD for bytes it cannot read, and that encodes to other bytes than it
    // replaced. A stray byte in the output therefore makes the round trip below differ.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    // Valid UTF-8 decodes and encodes back to the very same bytes.
    EXPECT_EQ(decoded.toUtf8().toStdString(), bytes.toStdString());
    EXPECT_EQ(result.exitStatus, 0);
    // The part from "rank" on belongs to the worked examples. The cut takes in "card_bytes", which
    // must come after "card" and before the rank.
    EXPECT_EQ(decoded.left(decoded.indexOf("      \"rank\"")).toStdString(), c.head.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pair, JsonNames,
    ::testing::Values(
        JsonNameCase{"Utf8NamesAsBefore", "pi\xc3\xb9.aaa", "ros\xc3\xa9.vvv",
                     QString::fromUtf8("{\n  \"food\": \"più.aaa\",\n  \"wines\": [\n    {\n"
                                       "      \"card\": \"rosé.vvv\",\n")},
        JsonNameCase{"Latin1Names", "pi\xf9.aaa", "ros\xe9.vvv",
                     QString::fromUtf8("{\n  \"food\": \"pi\xef\xbf\xbd.aaa\",\n  \"food_bytes\": \"cGn5LmFhYQ==\",\n"
                                       "  \"wines\": [\n    {\n"
                                       "      \"card\": \"ros\xef\xbf\xbd.vvv\",\n      \"card_bytes\": \"cm9z6S52dnY=\",\n")},
        JsonNameCase{"AByteThatLooksLikeAQuote", "\xa2\".aaa", "a\xc3.vvv",
                     QString::fromUtf8("{\n  \"food\": \"\xef\xbf\xbd\\\".aaa\",\n  \"food_bytes\": \"oiIuYWFh\",\n"
                                       "  \"wines\": [\n    {\n"
                                       "      \"card\": \"a\xef\xbf\xbd.vvv\",\n      \"card_bytes\": \"YcMudnZ2\",\n")}),
    [](const ::testing::TestParamInfo<JsonNameCase> &info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- ranking

// The wines' names in the order printed, with their rank and score.
QStringList textOrder(const QString &text)
{
    // Captures the file name, the rank, the number of wines and the score, or the dash of an
    // incomplete profile. It needs the "Posizione" line, so a report on a single wine gives an
    // empty list, and it needs a folder in front of the wine's name.
    static const QRegularExpression wine(QStringLiteral("^Vino: .*/([^/]+)$\\nCibo: .*\\nPosizione: (\\d+) di (\\d+)\\n"
                                                        "Livello: .*\\nPunteggio: (\\d+/100|–)$"),
                                         QRegularExpression::MultilineOption);
    QStringList order;
    // The matches come in the order of the text, which is the order being tested. An entry reads
    // like "rosso.vvv 2/6 73/100".
    for (const QRegularExpressionMatch &m : wine.globalMatch(text))
        order.append(m.captured(1) + ' ' + m.captured(2) + '/' + m.captured(3) + ' ' + m.captured(4));
    return order;
}

// The same from the JSON, with the score before the cap after a slash.
QStringList jsonOrder(const QString &json)
{
    // The five keys must follow each other directly. A "card_bytes" line would come in between, so
    // this reads only cards whose names are UTF-8. The folder is optional here, and both scores
    // may be null.
    static const QRegularExpression wine(
        QStringLiteral("\"card\": \"(?:.*/)?([^/\"]+)\",\\n *\"rank\": (\\d+),\\n *\"level\": \"(\\w+)\",\\n"
                       " *\"score\": (\\d+|null),\\n *\"score_before_cap\": (\\d+|null),\\n"));
    QStringList order;
    // An entry reads like "passito.vvv 1 not_harmonious 50/96": name, rank, level, then the score
    // and the score before the cap.
    for (const QRegularExpressionMatch &m : wine.globalMatch(json))
        order.append(m.captured(1) + ' ' + m.captured(2) + ' ' + m.captured(3) + ' ' + m.captured(4) + '/'
                     + m.captured(5));
    return order;
}

TEST_F(PairFolder, SeveralWinesRankedTiesInTheOrderGiven)
{
    // scarno.vvv has one field above 0: incomplete, with no score, last.
    const QStringList args{"--food",      "@brasato.aaa", "@scarno.vvv",   "@rosso.vvv",
                           "@bianco.vvv", "@gemello.vvv", "@armonico.vvv", "@rosso.vvv"};
    // Both runs use the comma as the decimal separator, where other tests in this file pass the
    // dot.
    const ToolResult text = run(args, u',');
    EXPECT_EQ(text.exitStatus, 0);
    // rosso.vvv is given twice and keeps both places. It ties with gemello.vvv at 73, so the three
    // stand as they were typed, rosso, gemello, rosso, and take ranks 2, 3 and 4: equal scores do
    // not share a rank.
    EXPECT_EQ(textOrder(text.standardOutput).join(" | ").toStdString(),
              "armonico.vvv 1/6 100/100 | rosso.vvv 2/6 73/100 | gemello.vvv 3/6 73/100 | rosso.vvv 4/6 73/100 | "
              "bianco.vvv 5/6 70/100 | scarno.vvv 6/6 –");

    // The same cards again, so the JSON must rank exactly as the text does. The incomplete wine
    // has null for both scores where the text has a dash.
    const ToolResult json = run(args + QStringList{"--json"}, u',');
    EXPECT_EQ(json.exitStatus, 0);
    EXPECT_EQ(jsonOrder(json.standardOutput).join(" | ").toStdString(),
              "armonico.vvv 1 harmonious 100/100 | rosso.vvv 2 not_harmonious 73/73 | "
              "gemello.vvv 3 not_harmonious 73/73 | rosso.vvv 4 not_harmonious 73/73 | "
              "bianco.vvv 5 not_harmonious 70/70 | scarno.vvv 6 incomplete null/null");
}

// Of two wines capped at 50 on the cake, the dry white of the worked example
// (73 before the cap) and a passito one point less sweet than the cake (96),
// the sweeter comes first whichever is given first.
TEST_F(PairFolder, OfTwoWinesCappedOnADessertTheSweeterFirst)
{
    // The lines are the nine scores of a wine card and then its colour. The seventh is the
    // sweetness, 8 against the cake's 9, so the wine is still less sweet than the dish and is
    // capped.
    writeLines("passito.vvv", {"6", "8", "0", "0", "0", "0", "8", "3", "6", "clOlive"});
    // Given in one order only, the right result could come from the order of the arguments; with
    // both orders one of them has to be turned round.
    for (const QStringList &wines : {QStringList{"@secco.vvv", "@passito.vvv"}, {"@passito.vvv", "@secco.vvv"}}) {
        // Names the order of the wines in a failure, since both rounds go through the same checks.
        SCOPED_TRACE(wines.join(' ').toStdString());
        const ToolResult text = run(QStringList{"--food", "@torta.aaa"} + wines);
        // The text shows 50/100 for both wines, so only their order tells that something other
        // than the printed score decided.
        EXPECT_EQ(textOrder(text.standardOutput).join(" | ").toStdString(),
                  "passito.vvv 1/2 50/100 | secco.vvv 2/2 50/100");
        // The JSON shows what the text does not: 96 and 73 before the cap, in the same order as
        // the ranks.
        const ToolResult json = run(QStringList{"--json", "--food", "@torta.aaa"} + wines);
        EXPECT_EQ(jsonOrder(json.standardOutput).join(" | ").toStdString(),
                  "passito.vvv 1 not_harmonious 50/96 | secco.vvv 2 not_harmonious 50/73");
    }
}

// Twenty wines alike, given out of their names' order, come out in the
// order given (an unstable sort reorders as many).
TEST_F(PairFolder, TwentyTiedWinesInTheOrderGiven)
{
    // The arguments and the expected lines are built side by side in one loop, so the position in
    // the command line is the expected rank.
    QStringList args{"--food", "@brasato.aaa"};
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        // 7 and 20 have no common factor, so i * 7 % 20 gives each number from 0 to 19 once: 00,
        // 07, 14, 01, 08 and so on. Sorting by name would thus give another order. The numbers are
        // padded to two digits.
        const QString name = QStringLiteral("pari-%1.vvv").arg(i * 7 % 20, 2, 10, QLatin1Char('0'));
        // The same scores on every card, so that nothing but the order given can decide.
        writeLines(name, {"6", "7", "5", "3", "4", "8", "2", "6", "9", "clMaroon"});
        args.append(QLatin1Char('@') + name);
        // The rank counts from 1 while i counts from 0; pari-07.vvv, the second one given, is
        // expected as "2/20".
        expected.append(QStringLiteral("%1 %2/20 73/100").arg(name).arg(i + 1));
    }
    const ToolResult text = run(args);
    EXPECT_EQ(textOrder(text.standardOutput).join(" | ").toStdString(), expected.join(" | ").toStdString());
}

// ---------------------------------------------------------------- the line under a row

struct LineUnderCase {
    const char *name;
    // The nine scores in the card's order, as text because they are written to the file line by
    // line. The colour that ends a card is added by the test.
    QStringList wine;
    // Eleven scores. In the sweetness cases the third and the fourth decide: the saltiness and the
    // bitterness of the dish.
    QStringList food;
    // Where no note may follow, the text runs on into the start of the next row,
    // "Equilibrio\nAromaticità", so that a line in between would break the match.
    QString text;    // the row's line, and the line under it when there is one
    QString jsonRow; // the row in the JSON
};

void PrintTo(const LineUnderCase &c, std::ostream *os)
{
    *os << c.name;
}

class LinesUnderRows
    : public PairFolder
    , public ::testing::WithParamInterface<LineUnderCase>
{ };

// Sweetness is the row with the narrowest choice. A wine of 4 on a dish of 2 is in balance, with
// the note, if the dish has saltiness 6 or bitterness 7, but dominates when both are 5. A wine of
// 3 on the salty dish is in balance too, but one point is not enough for the note.
TEST_P(LinesUnderRows, AsTextAndAsJson)
{
    const LineUnderCase &c = GetParam();
    // Both cards are written for each case and replace nothing the fixture provides under the
    // names used in these tests.
    writeLines("vino.vvv", c.wine + QStringList{"clMaroon"});
    writeLines("piatto.aaa", c.food + QStringList{"clNavy"});
    const ToolResult text = run({"--food", "@piatto.aaa", "@vino.vvv"});
    EXPECT_EQ(text.exitStatus, 0);
    // The match takes in the padding of the columns, so the alignment of the row is tested with
    // its words. On a failure the whole report is shown, as a bare count would not tell what was
    // printed.
    EXPECT_EQ(text.standardOutput.count(c.text), 1) << text.standardOutput.toStdString();
    const ToolResult json = run({"--food", "@piatto.aaa", "@vino.vvv", "--json"});
    EXPECT_EQ(json.exitStatus, 0);
    // The JSON puts the note in the row's "advice", or null where the text has no line under the
    // row.
    EXPECT_EQ(json.standardOutput.count(c.jsonRow), 1) << json.standardOutput.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pair, LinesUnderRows,
    ::testing::Values(
        LineUnderCase{"AWineShortOfTheDishsAroma", {"3", "7", "5", "3", "4", "8", "2", "6", "9"},
                      {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"},
                      "Aromaticità       6     3  Prevale il cibo\n"
                      "  Serve un vino dai profumi più intensi.\n",
                      R"({"key": "aroma", "principle": "concordanza", "food": 6, "wine": 3, "verdict": "food_dominates", "advice": "Serve un vino dai profumi più intensi."})"},
        LineUnderCase{"OnePointSweeterThanASaltyDishWithoutANote", {"6", "7", "5", "3", "4", "8", "3", "6", "9"},
                      {"3", "6", "6", "0", "5", "2", "0", "4", "10", "7", "0"},
                      "Dolcezza          2     3  Equilibrio\nAromaticità",
                      R"({"key": "sweetness", "principle": "concordanza", "food": 2, "wine": 3, "verdict": "balanced", "advice": null})"},
        LineUnderCase{"TwoPointsSweeterThanASaltyDishWithTheNote", {"6", "7", "5", "3", "4", "8", "4", "6", "9"},
                      {"3", "6", "6", "0", "5", "2", "0", "4", "10", "7", "0"},
                      "Dolcezza          2     4  Equilibrio\n"
                      "  La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto.\n",
                      R"({"key": "sweetness", "principle": "concordanza", "food": 2, "wine": 4, "verdict": "balanced", "advice": "La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto."})"},
        LineUnderCase{"TwoPointsSweeterThanABitterDishWithTheNote", {"6", "7", "5", "3", "4", "8", "4", "6", "9"},
                      {"3", "6", "2", "7", "5", "2", "0", "4", "10", "7", "0"},
                      "Dolcezza          2     4  Equilibrio\n"
                      "  La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto.\n",
                      R"({"key": "sweetness", "principle": "concordanza", "food": 2, "wine": 4, "verdict": "balanced", "advice": "La dolcezza del vino bilancia la sapidità o la tendenza amarognola del piatto."})"},
        LineUnderCase{"TwoPointsSweeterThanADishOfFiveAndFive", {"6", "7", "5", "3", "4", "8", "4", "6", "9"},
                      {"3", "6", "5", "5", "5", "2", "0", "4", "10", "7", "0"},
                      "Dolcezza          2     4  Prevale il vino\n"
                      "  Il vino è troppo dolce per il piatto.\n",
                      R"({"key": "sweetness", "principle": "concordanza", "food": 2, "wine": 4, "verdict": "wine_dominates", "advice": "Il vino è troppo dolce per il piatto."})"}),
    [](const ::testing::TestParamInfo<LineUnderCase> &info) { return std::string(info.param.name); });
// clang-format on

// The output is handed on a wine at a time, never held whole: how many
// wines each piece reports, as text and as JSON (its head and its end
// apart).
TEST_F(PairFolder, OutputIsWrittenAWineAtATime)
{
    const QStringList args{"--food", "@brasato.aaa", "@rosso.vvv", "@bianco.vvv", "@rosso.vvv"};
    // Collects how many wines are named in each piece, in the order the pieces are handed over: "1
    // 1 1" is three pieces with one wine each, while a report built in one go would read "3".
    const auto winesPerPiece = [](const ToolResult &result, const QString &mark) {
        QStringList counts;
        // A result may come without streamed output. The string is then empty and the comparison
        // fails, instead of an empty function being called.
        if (result.streamedOutput)
            result.streamedOutput([&](const QString &piece) { counts.append(QString::number(piece.count(mark))); });
        return counts.join(' ').toStdString();
    };
    // Taken from runPairTool directly, because the pieces have to be counted before they are
    // joined into one output.
    EXPECT_EQ(winesPerPiece(runPairTool(arguments(args), Dot), QStringLiteral("Vino: ")), "1 1 1");
    // The zeros at the ends are the JSON's head and its closing brackets, which hold no card.
    EXPECT_EQ(winesPerPiece(runPairTool(arguments(args + QStringList{"--json"}), Dot), QStringLiteral("\"card\": ")),
              "0 1 1 1 0");
}

// After "--" every argument is a card's name, even one that starts with a dash or is spelled like
// an option.
TEST_F(PairFolder, DoubleDashTakesCardsThatLookLikeOptions)
{
    // The names must begin with a dash to be mistaken for options. With a folder in front they
    // would not, so the cards are looked for in the current one.
    QDir::setCurrent(folder());
    // "--json" stands after the double dash and is looked for as a file. -strano.vvv comes before
    // it and would be reported first if it could not be read.
    const ToolResult result = runPairTool({"nettarin-pair", "--food", "brasato.aaa", "--", "-strano.vvv", "--json"},
                                          Dot);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(), "nettarin-pair: --json: File not found.\n");

    // The second run shows that the dashed name is also accepted and ranked, not just passed over
    // on the way to the error.
    const ToolResult good = runPairTool({"nettarin-pair", "--food", "brasato.aaa", "--", "-strano.vvv"}, Dot);
    EXPECT_EQ(good.exitStatus, 0);
    // The name is printed as given: the tool does not add a folder or keep the double dash.
    EXPECT_EQ(wholeOutput(good).section(QLatin1Char('\n'), 0, 0).toStdString(), "Vino: -strano.vvv");
}

// ---------------------------------------------------------------- the program

// Only the sheets need the toolkit's platform plugin: every other run
// prints with one that cannot be loaded what the tool prints in the tests'
// own process.
struct PlatformCase {
    // Letters and digits only, as it becomes the test's name.
    const char *name;
    QStringList arguments;
};

void PrintTo(const PlatformCase &c, std::ostream *os)
{
    *os << c.name;
}

class WithoutAPlatform
    : public PairFolder
    , public ::testing::WithParamInterface<PlatformCase>
{ };

// Covers reports, errors and the help. In the case with "--pdf" after the double dash that word is
// a card's name, so the program must not load the platform merely because it appears among the
// arguments.
TEST_P(WithoutAPlatform, TheProgramPrintsWhatTheToolPrints)
{
    const PlatformCase &c = GetParam();
    // A separate process, since the tests' own one cannot show what the program does as it starts.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No plugin has this name. A graphical application that asks for it stops with an error of
    // Qt's, which would change both the exit and the error output compared below.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nettarin-nessuna"));
    process.setProcessEnvironment(environment);
    // The list starts with the program's name, which QProcess adds by itself, so the first entry
    // is dropped.
    process.start(QStringLiteral(NETTARIN_PAIR_PROGRAM), arguments(c.arguments).mid(1));
    // Output and exit code are read only after the process has ended; a program that hangs fails
    // here after a minute.
    ASSERT_TRUE(process.waitForFinished(60000));
    // The expected output comes from the same arguments inside the tests' process. The separator
    // must be the system's, because the program takes that one and not the tests' dot.
    const ToolResult expected = run(c.arguments, nettarin::score::systemDecimalSeparator());
    // Checked beside the exit code, which has no meaning after a crash.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), expected.exitStatus);
    // The two outputs are compared separately, so a message printed to the wrong one is caught as
    // well.
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), expected.standardOutput.toStdString());
    EXPECT_EQ(process.readAllStandardError().toStdString(), expected.standardError.toStdString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Pair, WithoutAPlatform,
    ::testing::Values(
        PlatformCase{"TextOfSeveralWines", {"--food", "@brasato.aaa", "@rosso.vvv", "@bianco.vvv"}},
        PlatformCase{"Json", {"--json", "--food", "@torta.aaa", "@secco.vvv"}},
        PlatformCase{"ACardNamedPdfAfterTheDoubleDash", {"--food", "@brasato.aaa", "--", "--pdf"}},
        PlatformCase{"ABadCard", {"--food", "@brasato.aaa", "@viola.vvv"}},
        PlatformCase{"AUsageError", {"--food", "@brasato.aaa", "@rosso.vvv", "--ideal"}},
        PlatformCase{"TheHelp", {"--help"}}),
    [](const ::testing::TestParamInfo<PlatformCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
