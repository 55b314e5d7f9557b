// nettarin-class: the worked example of a class as text, JSON and CSV, usage
// errors, cards that cannot be read, a dish class and how fields are read.

#include "model/classreport.h"
#include "model/classsummary.h"
#include "tests/support/workedclasstexts.h"
#include "tests/tools/toolfolder.h"
#include "tools/classtool.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace nettarin;
using namespace nettarin::tools;

namespace {

// The decimal separator for the direct call to runClassTool and for most of the field cases. It is
// passed in and not read from the system, so the expected figures do not depend on the machine's
// locale.
const QChar Dot(u'.');
// Built from a QChar because a literal "\0" would be read up to its first NUL and give an empty
// string. This one has length one, so it can be added to a file name to put a NUL inside it or at
// its end.
const QString Nul(QChar(0));

using tooltest::ClassFolder;
using namespace tooltest::workedclass;

// A parse error is a non-fatal failure here: the caller goes on with an empty object, and each
// later lookup in it then gives Undefined.
QJsonObject parsedJson(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Compares the error texts and not the codes, so that a failure prints what the parser
    // complained of. A default QJsonParseError stands for no error.
    EXPECT_EQ(error.errorString().toStdString(), QJsonParseError().errorString().toStdString());
    return document.object();
}

// A value in a JSON object by its path: "students/3/far/0".
QJsonValue valueAt(const QJsonObject &root, const QString &at)
{
    // Each step replaces the value by one of its children. A step that fits nothing, such as a
    // missing key or an index past the end, gives Undefined, and so do the steps after it.
    // Undefined is not equal to Null, so a key that is absent cannot pass where a test expects
    // null.
    QJsonValue value = root;
    for (const QString &step : at.split(QLatin1Char('/'))) {
        // A step that reads as a whole number is taken as an array index, any other as an object
        // key: "students/3/far/0" goes key, index 3, key, index 0. An object key made of digits
        // could therefore not be reached.
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(step);
    }
    return value;
}

// ---------------------------------------------------------------- the worked example

TEST_F(ClassFolder, TextGivesTheWorkedExamplesFigures)
{
    // Written a piece at a time as the tool writes it, never held whole.
    const ToolResult result = runClassTool(arguments(workedExample()), Dot);
    // Empty because this call goes to runClassTool itself, which hands the report over in pieces;
    // wholeOutput below puts them together. The tests that go through run() find the whole text in
    // standardOutput.
    EXPECT_EQ(result.standardOutput.toStdString(), "");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    // The name tells which output was chosen: "summary" for a report, "help" in the test of the
    // help.
    EXPECT_EQ(result.standardOutputName.toStdString(), "summary");
    EXPECT_EQ(wholeOutput(result).toStdString(), nettarin::testing::WorkedClassText);
}

TEST_F(ClassFolder, OptionsInAnyOrderGiveTheSameReport)
{
    // The argument order made by workedExample is the yardstick; the orders below must give the
    // same JSON byte for byte.
    const QString json = run(workedExample({"--json"})).standardOutput;
    // The options stand between the cards, before them and after them, and "--" comes either
    // before the last card or before all of them. The cards themselves stay in the order anna,
    // bruno, carla, dario, because the report lists the students in the order given and another
    // order would rightly change it.
    const QList<QStringList> orders{
        {"@anna.vvv", "@bruno.vvv", "--json", "@carla.vvv", "@dario.vvv", "--reference", "@docente.vvv"},
        {"@anna.vvv", "--reference", "@docente.vvv", "@bruno.vvv", "--json", "@carla.vvv", "--", "@dario.vvv"},
        {"--json", "--reference", "@docente.vvv", "--", "@anna.vvv", "@bruno.vvv", "@carla.vvv", "@dario.vvv"},
    };
    for (const QStringList &order : orders) {
        const ToolResult result = run(order);
        EXPECT_EQ(result.exitStatus, 0) << order.join(' ').toStdString();
        EXPECT_EQ(result.standardOutput.toStdString(), json.toStdString()) << order.join(' ').toStdString();
    }
}

TEST_F(ClassFolder, JsonHoldsTheUnroundedFigures)
{
    const ToolResult result = run(workedExample({"--json"}));
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    const QJsonObject json = parsedJson(result.standardOutput);
    // The V1 figures can be checked by hand. The four answers are 2, 5, 6 and 8: they sum to 21,
    // so the mean is 5.25, and the middle two give the median 5.5. The squared deviations sum to
    // 18.75; divided by three, not four, that is 6.25, whose root is the sd of 2.5. Against the
    // reference's 6, only 5 and 6 lie within one.
    const struct {
        const char *at;
        QJsonValue expected;
    } cases[] = {
        {"kind", "wine"},
        {"reference", path("docente.vvv")},
        {"cards", 4},
        {"characteristics/0/key", "V1"},
        {"characteristics/0/mean", 5.25},
        {"characteristics/0/sd", 2.5},
        {"characteristics/0/median", 5.5},
        {"characteristics/0/min", 2},
        {"characteristics/0/max", 8},
        {"characteristics/0/reference", 6},
        {"characteristics/0/within_one", 2},
        {"characteristics/0/disagreement", true},
        {"characteristics/6/mean", 2.5},
        {"characteristics/6/sd", 1.0},
        {"characteristics/6/disagreement", false},
        {"characteristics/8/median", 7.5},
        {"students/0/card", path("anna.vvv")},
        {"students/0/mark", 10},
        {"students/1/card", path("bruno.vvv")},
        {"students/1/mark", 6},
        {"students/1/flags/0", "scores_high"},
        {"students/2/mark", 9.5},
        {"students/3/card", path("dario.vvv")},
        {"students/3/values/2", 0},
        {"students/3/rows/8/gap", -6},
        {"students/3/rows/8/verdict", "far"},
        {"students/3/far/4", "V9"},
        {"students/3/flags/1", "scores_low"},
        {"students/3/mark", 4.5},
        {"mean_mark", 7.5},
    };
    // The path is streamed into the message, since the line number is the same for every case and
    // would not tell which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(valueAt(json, c.at), c.expected) << c.at;
    // Dario's bias is -14/9, which has no exact decimal form. Multiplied by the nine fields it can
    // be compared with the whole number -14.
    EXPECT_EQ(valueAt(json, "students/3/bias").toDouble() * 9, -14.0);
    EXPECT_EQ(valueAt(json, "students").toArray().size(), 4);
    // The key must be there with an empty array even when every card was read; a missing key would
    // give Undefined and fail.
    EXPECT_EQ(valueAt(json, "unreadable"), QJsonArray());
}

TEST_F(ClassFolder, CsvHasOneRowPerStudent)
{
    const ToolResult result = run(workedExample({"--csv"}));
    EXPECT_EQ(result.exitStatus, 0);
    const QStringList rows = result.standardOutput.split("\r\n");
    // The header, four students and the empty piece after the last line end make six. It is an
    // ASSERT because the rows are indexed below.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].toStdString(),
              "Scheda,Intens. olfattiva,Acidità,Effervescenza,Sapidità,Tannicità,Alcolicità,Dolcezza,Morbidezza,"
              "P.A.I.,Scarto medio,Campi lontani,Segnalazioni,Voto");
    // Bruno's answers sum to 65 and the reference's to 50, so his bias is 15/9. The CSV gives it
    // with all its digits and a point as decimal separator, which keeps the comma free to part the
    // cells.
    EXPECT_EQ(rows[2].toStdString(),
              QString(path("bruno.vvv") + ",8,9,7,5,6,9,4,8,9,1.6666666666666667,0,Punteggi alti,6").toStdString());
    // Dario's answers sum to 36, 14 below the reference's 50, hence -14/9. His two flags share one
    // cell, joined by "; ", so the number of columns stays the same however many flags a student
    // has.
    EXPECT_EQ(rows[4].toStdString(),
              QString(path("dario.vvv") + ",2,7,0,3,9,4,2,6,3,-1.5555555555555556,5,Fuori dal coro; Punteggi bassi,4.5")
                  .toStdString());
    // Empty because the last row ends with a line end too.
    EXPECT_EQ(rows[5].toStdString(), "");
}

TEST_F(ClassFolder, WithoutReferenceTheMedianIsTheYardstick)
{
    // No --reference here: the flags come from comparing each student with the class's median, and
    // a mark is not given at all.
    const ToolResult result = run({"@anna.vvv", "@bruno.vvv", "@carla.vvv", "@dario.vvv", "--json"});
    EXPECT_EQ(result.exitStatus, 0);
    const QJsonObject json = parsedJson(result.standardOutput);
    // The key stays in the object with null, so a reader of the JSON can tell "no reference"
    // without testing whether the key exists.
    EXPECT_EQ(valueAt(json, "reference"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(valueAt(json, "students/1/flags"), QJsonArray({"scores_high"}));
    // With the reference dario is also flagged scores_low; measured against the median only the
    // outlier flag is left.
    EXPECT_EQ(valueAt(json, "students/3/flags"), QJsonArray({"outlier"}));
    // A mark needs the reference's answers, so without them it is null and not 0, and the class's
    // mean mark is null as well.
    EXPECT_EQ(valueAt(json, "students/3/mark"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(valueAt(json, "mean_mark"), QJsonValue(QJsonValue::Null));
}

// The worked example with elena.vvv, who left V3 and V9 empty.
class ClassWithMissingFields : public ClassFolder
{
protected:
    // The base's SetUp must still run, since this override replaces it and the worked example's
    // cards are needed beside elena's.
    void SetUp() override
    {
        ClassFolder::SetUp();
        // One line for each field from V1 to V9, then the colour. The empty third and ninth lines
        // are the missing answers; they must be written as lines, or the fields after them would
        // move up.
        writeLines("elena.vvv", {"6", "7", "", "3", "4", "8", "2", "6", "", "clRed"});
    }
    // Elena is added after the worked example's arguments, so she is the fifth student: index 4 in
    // the JSON and the last row of the CSV.
    ToolResult runWithElena(const QStringList &first = {}) const { return run(workedExample(first) << "@elena.vvv"); }
};

// The cells of a text table's line, split where two blanks or more part them.
QStringList cellsOf(const QString &line)
{
    // A single blank does not part cells because captions and flags contain one, as in "Intens.
    // olfattiva" and "Scheda incompleta". An empty cell would vanish into the blanks around it and
    // shift the ones after it.
    return line.split(QRegularExpression(QStringLiteral(" {2,}")));
}

TEST_F(ClassWithMissingFields, TextSaysOverHowManyAnswersAndMarksTheCard)
{
    const ToolResult result = runWithElena();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    const QStringList lines = result.standardOutput.split('\n');
    ASSERT_GE(lines.size(), 20);
    const QStringList header = cellsOf(lines[3]);
    const qsizetype answers = header.indexOf("Risposte");
    const qsizetype within = header.indexOf("Corretti");
    // indexOf gives -1 for a caption that is not there. Pinning both columns with an ASSERT stops
    // the test before such an index is used on the rows.
    ASSERT_EQ((QList<qsizetype>{answers, within}), (QList<qsizetype>{6, 8}));
    const QStringList v1 = cellsOf(lines[4]);
    const QStringList v3 = cellsOf(lines[6]);
    const QStringList v9 = cellsOf(lines[12]);
    // Elena's 6 joins 2, 5, 6 and 8: the sum is 27 over five answers, so the mean is 5.4, written
    // with a comma. Three of the five lie within one of the reference's 6.
    EXPECT_EQ((QStringList{v1[0], v1[1], v1[answers], v1[within]}),
              (QStringList{"Intens. olfattiva", "5,4", "5", "3/5"}));
    // Only four students answered V3. The mean is taken over those four; counting elena's empty
    // field as 0 would give 3.2.
    EXPECT_EQ((QStringList{v3[1], v3[answers]}), (QStringList{"4", "4"}));
    // The four answers sum to 27, and 6.75 is shown as 6,8: the text rounds to one decimal where
    // the JSON keeps the full figure.
    EXPECT_EQ((QStringList{v9[1], v9[answers]}), (QStringList{"6,8", "4"}));
    // Searching a string list with a regular expression matches whole entries, hence the ".*" at
    // the end. The blank after the name keeps a longer file name from matching.
    const qsizetype elenaLine = lines.indexOf(QRegularExpression(QStringLiteral("^elena\\.vvv .*")));
    ASSERT_GE(elenaLine, 0) << result.standardOutput.toStdString();
    EXPECT_EQ(cellsOf(lines[elenaLine]), (QStringList{"elena.vvv", "8/10", "0", "–", "Scheda incompleta"}));
}

TEST_F(ClassWithMissingFields, JsonSaysNullAndMissingAndCsvLeavesTheCellEmpty)
{
    const QJsonObject json = parsedJson(runWithElena({"--json"}).standardOutput);
    const QJsonValue none(QJsonValue::Null);
    // The answers count is what each mean is divided by: five for V1 and V2, four for V3 and V9,
    // which elena left empty. In her own entry the missing fields are null and their verdict is
    // "missing", while the bias is taken over the fields she did fill in and the card still gets a
    // mark.
    const struct {
        const char *at;
        QJsonValue expected;
    } cases[] = {
        {"characteristics/0/answers", 5},
        {"characteristics/0/mean", 5.4},
        {"characteristics/0/within_one", 3},
        {"characteristics/2/answers", 4},
        {"characteristics/2/mean", 4},
        {"characteristics/8/answers", 4},
        {"characteristics/8/mean", 6.75},
        {"characteristics/1/answers", 5},
        {"students/4/values/2", none},
        {"students/4/values/8", none},
        {"students/4/values/0", 6},
        {"students/4/rows/2/value", none},
        {"students/4/rows/2/gap", none},
        {"students/4/rows/2/verdict", "missing"},
        {"students/4/rows/0/verdict", "correct"},
        {"students/4/bias", 0},
        {"students/4/mark", 8},
        {"students/4/flags", QJsonArray({"incomplete"})},
        {"students/0/flags", QJsonArray()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(valueAt(json, c.at), c.expected) << c.at;

    const QStringList rows = runWithElena({"--csv"}).standardOutput.split("\r\n");
    // One more than in the worked example: the header, five students and the empty end.
    ASSERT_EQ(rows.size(), 7);
    // A missing answer leaves its cell empty, seen as two commas in a row after the 7 and after
    // the 6. The cell is still there, so the later columns stay under their captions.
    EXPECT_EQ(rows[5].toStdString(),
              QString(path("elena.vvv") + ",6,7,,3,4,8,2,6,,0,0,Scheda incompleta,8").toStdString());
}

TEST_F(ClassFolder, OneCardWithAReferenceIsAClass)
{
    // A reference makes a single card enough; the same call without one is a usage error, as the
    // OneCardWithoutReference case shows.
    const ToolResult result = run({"--reference", "@docente.vvv", "@dario.vvv"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput.toStdString(), nettarin::testing::WorkedClassDarioText);
}

// ---------------------------------------------------------------- usage

using tooltest::UsageCase;
using UsageErrors = tooltest::UsageErrorsIn<ClassFolder>;

// Each case is a command line refused before any card is read. The kind of a card goes by its
// extension in any letter case, and the first card sets the kind of the class: a dish after a wine
// is refused, and so is a wine after a dish. A reference is compared with the class's kind and has
// a message of its own.
TEST_P(UsageErrors, ExitTwoWithTheUsageLine)
{
    const UsageCase &c = GetParam();
    // The messages name cards by their full path, so the "@" in the expected text is replaced
    // before the comparison.
    expectUsageError(run(c.arguments), QString(c.why).replace("@", folder() + "/"), classUsageLine());
}

// In `why`, "@" stands for the test's folder.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, UsageErrors,
    ::testing::Values(
        UsageCase{"NoArguments", {}, "no card"},
        UsageCase{"OnlyAnOption", {"--json"}, "no card"},
        UsageCase{"OnlyTheReference", {"--reference", "@docente.vvv"}, "no card"},
        UsageCase{"OneCardWithoutReference", {"@anna.vvv"}, "one card makes no class: give another or a --reference"},
        UsageCase{"JsonAndCsv", {"@anna.vvv", "@bruno.vvv", "--csv", "--json"}, "--json and --csv exclude each other"},
        UsageCase{"UnknownLongOption", {"@anna.vvv", "@bruno.vvv", "--jsn"}, "unknown argument '--jsn'"},
        UsageCase{"UnknownShortOption", {"-x", "@anna.vvv", "@bruno.vvv"}, "unknown argument '-x'"},
        UsageCase{"OptionWithValueGlued", {"--reference=docente.vvv", "@anna.vvv"},
                  "unknown argument '--reference=docente.vvv'"},
        UsageCase{"ReferenceWithoutName", {"@anna.vvv", "@bruno.vvv", "--reference"}, "--reference needs a file name"},
        UsageCase{"ReferenceWithEmptyName", {"--reference", "", "@anna.vvv"}, "--reference needs a file name"},
        UsageCase{"ReferenceTwice", {"--reference", "@docente.vvv", "--reference", "@docente.vvv", "@anna.vvv"},
                  "--reference given twice"},
        UsageCase{"EmptyCardName", {"@anna.vvv", ""}, "an empty card name"},
        UsageCase{"NulInACardName", {"@anna.vvv", "@bruno.vvv" + Nul + "x"}, "a file name holds a NUL byte"},
        UsageCase{"NulInTheReference", {"--reference", "@docente.vvv" + Nul, "@anna.vvv"}, "a file name holds a NUL byte"},
        UsageCase{"CardOfNeitherKind", {"@anna.vvv", "@bruno.txt"},
                  "'@bruno.txt' is neither a wine card (.vvv) nor a food card (.aaa)"},
        UsageCase{"CardWithoutExtension", {"@anna", "@bruno.vvv"},
                  "'@anna' is neither a wine card (.vvv) nor a food card (.aaa)"},
        UsageCase{"ReferenceOfNeitherKind", {"--reference", "@docente.vvx", "@anna.vvv"},
                  "'@docente.vvx' is neither a wine card (.vvv) nor a food card (.aaa)"},
        UsageCase{"DishAmongWines", {"@anna.vvv", "@brasato.aaa", "@bruno.vvv"},
                  "'@brasato.aaa' is one of the food cards (.aaa) among wine cards (.vvv)"},
        UsageCase{"WineAmongDishes", {"@brasato.aaa", "@anna.VVV"},
                  "'@anna.VVV' is one of the wine cards (.vvv) among food cards (.aaa)"},
        UsageCase{"ReferenceOfTheOtherKind", {"--reference", "@brasato.aaa", "@anna.vvv"},
                  "the reference '@brasato.aaa' is one of the food cards (.aaa), the class's are wine cards (.vvv)"},
        UsageCase{"TitleWithoutText", {"@anna.vvv", "@bruno.vvv", "--title"}, "--title needs a value"},
        UsageCase{"WineWithEmptyText", {"--wine", "", "@anna.vvv", "@bruno.vvv"}, "--wine needs a value"},
        UsageCase{"TeacherTwice", {"--teacher", "anna", "--teacher", "marco", "@anna.vvv", "@bruno.vvv"},
                  "--teacher given twice"},
        // A bad card after a usage error is never read.
        UsageCase{"UsageBeforeCards", {"@nessuno.vvv", "@viola.vvv", "--bad"}, "unknown argument '--bad'"}),
    tooltest::usageCaseName);
// clang-format on

TEST_F(ClassFolder, VersionPrintsTheProgramsNameAndVersion)
{
    // The card of neither kind and the unknown option would each be a usage error; --version wins
    // over both, wherever it stands.
    const ToolResult result = run({"@nessuno.txt", "--version", "--bad"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    EXPECT_EQ(result.standardOutput.toStdString(), "nettarin-class " NETTARIN_VERSION "\n");
    // The help ends with the options of both usages: the help and the version.
    EXPECT_EQ(classHelpText().trimmed().section(QLatin1Char('\n'), -1, -1).toStdString(),
              "  --version        the program's version");
}

TEST_F(ClassFolder, HelpPrintsUsageAndExitsZero)
{
    // The last case puts --help between a card and two options that exclude each other: the help
    // is given and the conflict is not reported.
    for (const QStringList &args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"@anna.vvv", "--help", "--json", "--csv"}}) {
        const ToolResult result = run(args);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardError.toStdString(), "");
        EXPECT_EQ(result.standardOutputName.toStdString(), "help");
        EXPECT_EQ(result.standardOutput.toStdString(), classHelpText().toStdString());
    }
    // The two added characters are the line's own end and the blank line after it. The help thus
    // opens with the very line that a usage error prints.
    EXPECT_EQ(classHelpText().left(classUsageLine().size() + 2).toStdString(), classUsageLine().toStdString() + "\n\n");
}

// ---------------------------------------------------------------- the tasting's context

// The session file a collection leaves in the class's folder, with these
// texts of the tasting.
QByteArray sessionFile(const QString &title, const QString &wine, const QString &date)
{
    // The dish, the course and the teacher are left empty, so a session file made here can add at
    // most the title, wine and date lines to the head. The cases' expected heads rely on that.
    return QJsonDocument(QJsonObject{{"format", 1},
                                     {"code", "ABCDEF"},
                                     {"kind", "wine"},
                                     {"title", title},
                                     {"wine", wine},
                                     {"dish", ""},
                                     {"date", date},
                                     {"course", ""},
                                     {"teacher", ""},
                                     {"cards", QJsonArray()}})
        .toJson();
}

// One source of context, or a mix of two, and the head it must give. An option replaces only the
// session file's text of the same name; the others still come from the file.
struct ContextCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases' names.
    const char *name;
    QByteArray session; // the folder's session file; none when empty
    QStringList options;
    const char *head; // the text's lines before "Classe:"
};

// GoogleTest finds this by the argument's type and uses it when it prints a parameter; without it
// the struct would be shown as raw bytes.
void PrintTo(const ContextCase &c, std::ostream *os)
{
    *os << c.name;
}

class TastingContexts
    : public ClassFolder
    , public ::testing::WithParamInterface<ContextCase>
{ };

TEST_P(TastingContexts, HeadTheTextAndFillTheJson)
{
    const ContextCase &c = GetParam();
    // The block matters: the file is closed and its content flushed when `file` goes out of scope,
    // which must happen before the tool reads it below.
    if (!c.session.isEmpty()) {
        QFile file(path(".nettarin-raccolta.json"));
        ASSERT_EQ(file.open(QIODevice::WriteOnly), true);
        // A partly written session would look to the tool like a file that is no session, and the
        // case would fail for the wrong reason.
        ASSERT_EQ(file.write(c.session), c.session.size());
    }
    const ToolResult text = run(workedExample(c.options));
    EXPECT_EQ(text.exitStatus, 0);
    EXPECT_EQ(text.standardError.toStdString(), "");
    // Under the head, the report as it is without a context.
    const QString withoutContext = classroom::reportText(
        namedClass({Anna, Bruno, Carla, Dario}, {"anna.vvv", "bruno.vvv", "carla.vvv", "dario.vvv"}, Reference));
    // Comparing with the head followed by the plain report shows that a context only adds lines on
    // top and changes nothing below them.
    EXPECT_EQ(text.standardOutput.toStdString(), c.head + withoutContext.toStdString());

    // The JSON has the six texts, each there when empty.
    const QJsonObject json = parsedJson(run(workedExample(c.options + QStringList{"--json"})).standardOutput);
    const QJsonObject context = json.value("context").toObject();
    // keys() gives the names in alphabetical order, not in the order in which the report prints
    // them.
    EXPECT_EQ(context.keys(), (QStringList{"course", "date", "dish", "teacher", "title", "wine"}));
    QString fromJson;
    // This is the order of the lines in the text's head, whatever the order of the options on the
    // command line.
    const std::pair<const char *, const char *> captions[] = {
        {"title", "Titolo"}, {"wine", "Vino"},      {"dish", "Abbinato a"}, {"date", "Data della degustazione"},
        {"course", "Corso"}, {"teacher", "Docente"}};
    // Builds the head again from the JSON, one captioned line for each text that is not empty. If
    // it equals the expected head, text and JSON hold the same context.
    for (const auto &[key, caption] : captions) {
        if (const QString value = context.value(key).toString(); !value.isEmpty())
            fromJson += QString::fromUtf8(caption) + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    // The blank line parts the head from the report, so it is there only when the head has at
    // least one line; with nothing known the text starts directly with the report.
    if (!fromJson.isEmpty())
        fromJson += QLatin1Char('\n');
    EXPECT_EQ(fromJson.toStdString(), c.head);
}

// A text that would break its line or turn its direction cannot forge a
// line of the report: it is shown escaped, on its own line.
TEST_F(ClassFolder, AContextTextIsShownOnItsOwnLine)
{
    // The title holds a newline followed by what would pass for a student's row, and the teacher
    // starts with U+202E, the character that turns the direction of the text after it.
    const ToolResult text = run(workedExample(
        {"--title", QStringLiteral("Lezione 5\nanna.vvv  10/10"), "--teacher", QStringLiteral("\u202Eanna")}));
    EXPECT_EQ(text.exitStatus, 0);
    const QStringList lines = text.standardOutput.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.mid(0, 4).join(QLatin1Char('|')).toStdString(),
              "Titolo: Lezione 5\\x0aanna.vvv  10/10|Docente: \\u202Eanna||Classe: 4 schede di vino");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, TastingContexts,
    ::testing::Values(
        ContextCase{"NothingKnownLeavesTheTextAsItWas", {}, {}, ""},
        ContextCase{"EveryOptionALineInItsOrder", {},
                    {"--teacher", "Anna", "--course", "Primo livello", "--date", "12/03/2026", "--dish", "Brasato",
                     "--wine", "Barolo 2019", "--title", "Lezione 5"},
                    "Titolo: Lezione 5\nVino: Barolo 2019\nAbbinato a: Brasato\nData della degustazione: 12/03/2026\n"
                    "Corso: Primo livello\nDocente: Anna\n\n"},
        ContextCase{"TheSessionFileOfTheCardsFolder", sessionFile("Lezione 4", "Barbaresco", "5 marzo"), {},
                    "Titolo: Lezione 4\nVino: Barbaresco\nData della degustazione: 5 marzo\n\n"},
        ContextCase{"AnOptionWinsOverTheSessionFileTextByText", sessionFile("Lezione 4", "Barbaresco", "5 marzo"),
                    {"--wine", "Barolo 2019", "--course", "Primo livello"},
                    "Titolo: Lezione 4\nVino: Barolo 2019\nData della degustazione: 5 marzo\nCorso: Primo livello\n\n"},
        ContextCase{"AFileThatIsNoSessionIsLeftAlone", "{\"title\": \"Lezione 4\"}", {"--dish", "Brasato"},
                    "Abbinato a: Brasato\n\n"}),
    [](const ::testing::TestParamInfo<ContextCase> &info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- cards that cannot be read

struct BadStudentCase {
    const char *name;
    // The name inside the test's folder, without the "@": the test adds that for the argument and
    // calls path() for the message.
    QString card;
    // Only the reason; the program's name, the card's path and the line end are added around it.
    QString message;
};

void PrintTo(const BadStudentCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadStudentCards
    : public ClassFolder
    , public ::testing::WithParamInterface<BadStudentCase>
{ };

TEST_P(BadStudentCards, AreLeftOutAndTheRestIsSummed)
{
    const BadStudentCase &c = GetParam();
    // The bad card stands in the middle, so the test also shows that the cards after it are still
    // read and that the order of the rest is kept.
    const QStringList students{"@anna.vvv", "@bruno.vvv", "@" + c.card, "@carla.vvv", "@dario.vvv"};
    const QString line = "nettarin-class: " + path(c.card) + ": " + c.message + "\n";

    const ToolResult text = run(QStringList{"--reference", "@docente.vvv"} + students);
    // Exit status 1 does not mean that there is no report: the summary of the readable cards is
    // printed all the same, and the status says that something was left out.
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.standardError.toStdString(), line.toStdString());
    // The whole text equals the one without the bad card, so standard output carries no trace of
    // it; only standard error names it.
    EXPECT_EQ(text.standardOutput.toStdString(), nettarin::testing::WorkedClassText);

    const ToolResult json = run(QStringList{"--json", "--reference", "@docente.vvv"} + students);
    EXPECT_EQ(json.exitStatus, 1);
    EXPECT_EQ(json.standardError.toStdString(), line.toStdString());
    EXPECT_EQ(valueAt(parsedJson(json.standardOutput), "unreadable"),
              QJsonArray({QJsonObject{{"card", path(c.card)}, {"message", c.message}}}));
    // Counts the cards that were read, four of the five given.
    EXPECT_EQ(valueAt(parsedJson(json.standardOutput), "cards"), 4);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, BadStudentCards,
    ::testing::Values(BadStudentCase{"Missing", "nessuno.vvv", "File not found."},
                      BadStudentCase{"BadColor", "viola.vvv", "'viola' is not a valid integer value."},
                      BadStudentCase{"AFolder", "cartella.vvv", "File access denied."},
                      BadStudentCase{"InAMissingFolder", "manca/anna.vvv", "Invalid filename."},
                      BadStudentCase{"NoColorLine", "corto.vvv", "'' is not a valid integer value."}),
    [](const ::testing::TestParamInfo<BadStudentCase> &info) { return std::string(info.param.name); });
// clang-format on

// A card's name is shown on one line: a newline in it cannot start a row of
// its own ("zz.vvv" with dario's mark), nor an escape or a carriage return
// reach the terminal.
TEST_F(ClassFolder, ANameThatWouldForgeARowIsShownOnItsOwnLine)
{
    // The slash in "10∕10" is U+2215, not the ordinary one, which would make the part before it a
    // folder's name.
    const QString forged = QString::fromUtf8("dario.vvv   10∕10\nzz.vvv");
    // A copy of dario's card, so the file is readable and its name reaches the table and not just
    // an error message.
    ASSERT_EQ(QFile::copy(path("dario.vvv"), path(forged)), true);
    // The last card does not exist. Its name, with an escape and a carriage return, is there to be
    // shown in the message on standard error.
    const ToolResult result = run(
        {"--reference", "@docente.vvv", "@anna.vvv", "@" + forged, QStringLiteral("@a\x1b[2J\rb.vvv")});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-class: " + path("a\\x1b[2J\\x0db.vvv") + ": File not found.\n").toStdString());
    // The expected report is built from the same answers with the name already escaped, so any
    // other handling of the name in the table shows up as a difference.
    const classroom::NamedClass shown = namedClass(
        {Anna, Dario}, {"anna.vvv", QString::fromUtf8("dario.vvv   10∕10\\x0azz.vvv")}, Reference);
    EXPECT_EQ(result.standardOutput.toStdString(), classroom::reportText(shown).toStdString());
}

// The CSV is data: it keeps the name as it is, quoted when it holds a
// carriage return.
TEST_F(ClassFolder, TheCsvKeepsANameWithACarriageReturnQuoted)
{
    ASSERT_EQ(QFile::copy(path("dario.vvv"), path("c\rd.vvv")), true);
    const ToolResult result = run({"--csv", "@anna.vvv", "@c\rd.vvv"});
    EXPECT_EQ(result.exitStatus, 0);
    // Splitting at the full line end leaves the lone carriage return inside the name alone. Row 2
    // is the second card, after the header and anna; value() gives an empty string if the row is
    // missing, so the test fails without stopping the program.
    EXPECT_EQ(
        result.standardOutput.split(QStringLiteral("\r\n")).value(2).section(QLatin1Char(','), 0, 0).toStdString(),
        QString('"' + path("c\rd.vvv") + '"').toStdString());
}

TEST_F(ClassFolder, EveryBadCardIsNamedInTheOrderGiven)
{
    // Bad and good cards alternate, so the messages must follow the order of the arguments and
    // reading must go on after the first failure.
    const ToolResult result = run({"@nessuno.vvv", "@anna.vvv", "@viola.vvv", "@bruno.vvv", "--csv"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(),
              QString("nettarin-class: " + path("nessuno.vvv") + ": File not found.\nnettarin-class: "
                      + path("viola.vvv") + ": 'viola' is not a valid integer value.\n")
                  .toStdString());
    // Three line ends: the header, anna and bruno.
    EXPECT_EQ(result.standardOutput.count("\r\n"), 3);
}

struct TooFewCase {
    const char *name;
    QStringList arguments;
    // The cards that are missing, in the order in which their messages are expected.
    QStringList bad;
    // The closing line, without the program's name: why the cards that are left form no class.
    QString last;
};

void PrintTo(const TooFewCase &c, std::ostream *os)
{
    *os << c.name;
}

class TooFewLeft
    : public ClassFolder
    , public ::testing::WithParamInterface<TooFewCase>
{ };

// These command lines are correct in themselves, so the status is 1 and not the usage error's 2.
// Two cards of which one cannot be read end here, while a single card given without a reference is
// refused beforehand.
TEST_P(TooFewLeft, PrintsTheMessagesAndNothingElse)
{
    const TooFewCase &c = GetParam();
    const ToolResult result = run(c.arguments);
    QString expected;
    for (const QString &card : c.bad)
        expected += "nettarin-class: " + path(card) + ": File not found.\n";
    expected += "nettarin-class: " + c.last + "\n";
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError.toStdString(), expected.toStdString());
    // Without --json nothing at all is printed; with it an object without cards is, as the next
    // suite shows.
    EXPECT_EQ(result.standardOutput.toStdString(), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, TooFewLeft,
    ::testing::Values(
        TooFewCase{"NoCardLeft", {"@x.vvv", "@y.vvv"}, {"x.vvv", "y.vvv"}, "no card could be read."},
        TooFewCase{"NoCardLeftBesideTheReference", {"--reference", "@docente.vvv", "@x.vvv"}, {"x.vvv"},
                   "no card could be read."},
        TooFewCase{"OneCardLeftWithoutReference", {"@anna.vvv", "@x.vvv"}, {"x.vvv"},
                   "one card is left and there is no reference."}),
    [](const ::testing::TestParamInfo<TooFewCase> &info) { return std::string(info.param.name); });
// clang-format on

// --json promises one object: a run that forms no class gives it too, with
// no card and the cards that could not be read.
struct NoClassCase {
    const char *name;
    QStringList arguments;
    QList<std::pair<QString, QString>> unreadable; // each card and its message
    // Without a value the JSON's reference must be null; with one it must be the path, even though
    // that file could not be read.
    std::optional<QString> reference;
    QString last; // the last line on standard error, "@name" for a card's path
};

void PrintTo(const NoClassCase &c, std::ostream *os)
{
    *os << c.name;
}

class NoClassJson
    : public ClassFolder
    , public ::testing::WithParamInterface<NoClassCase>
{ };

TEST_P(NoClassJson, IsOneObjectWithNoCardAndTheUnreadableOnes)
{
    const NoClassCase &c = GetParam();
    // A file without any line: it exists and opens, but its colour reads as empty, hence the
    // message about '' and not one about a missing file.
    writeLines("vuota.vvv", {});
    const ToolResult result = run(c.arguments);
    EXPECT_EQ(result.exitStatus, 1);
    QString last = c.last;
    // Puts the folder into a last line that names a card. In "@nessuno.vvv: File not found." the
    // colon is at 12, so mid(1, 11) is the name and mid(12) keeps the colon and the message.
    if (last.startsWith(QLatin1Char('@'))) {
        const qsizetype colon = last.indexOf(QStringLiteral(": "));
        last = path(last.mid(1, colon - 1)) + last.mid(colon);
    }
    // Standard error ends with a newline, so section -1 is empty and -2 is the last line. The
    // messages before it are not compared here; the JSON's list below covers the same cards.
    EXPECT_EQ(result.standardError.section(QLatin1Char('\n'), -2, -2).toStdString(),
              QString("nettarin-class: " + last).toStdString());
    const QJsonObject json = parsedJson(result.standardOutput);
    QJsonArray unreadable;
    for (const auto &[card, message] : c.unreadable)
        unreadable.append(QJsonObject{{"card", path(card)}, {"message", message}});
    EXPECT_EQ(valueAt(json, "unreadable"), unreadable);
    // Zero even where anna could be read: a card that is left over without forming a class is not
    // counted, and it has no entry among the students either.
    EXPECT_EQ(valueAt(json, "cards"), 0);
    EXPECT_EQ(valueAt(json, "kind"), "wine");
    EXPECT_EQ(valueAt(json, "reference"), c.reference ? QJsonValue(path(*c.reference)) : QJsonValue(QJsonValue::Null));
    EXPECT_EQ(valueAt(json, "students"), QJsonArray());
    EXPECT_EQ(valueAt(json, "mean_mark"), QJsonValue(QJsonValue::Null));
    // The nine characteristics of a wine are listed all the same, each with no answers and a null
    // mean, so the object has the same shape as that of a real class.
    EXPECT_EQ(valueAt(json, "characteristics").toArray().size(), 9);
    EXPECT_EQ(valueAt(json, "characteristics/8/key"), "V9");
    EXPECT_EQ(valueAt(json, "characteristics/8/answers"), 0);
    EXPECT_EQ(valueAt(json, "characteristics/8/mean"), QJsonValue(QJsonValue::Null));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, NoClassJson,
    ::testing::Values(
        NoClassCase{"AnEmptyCardBesideOneCard", {"--json", "@vuota.vvv", "@anna.vvv"},
                    {{"vuota.vvv", "'' is not a valid integer value."}}, std::nullopt,
                    "one card is left and there is no reference."},
        NoClassCase{"TwoMissingCards", {"--json", "@x.vvv", "@y.vvv"},
                    {{"x.vvv", "File not found."}, {"y.vvv", "File not found."}}, std::nullopt,
                    "no card could be read."},
        NoClassCase{"AMissingReference", {"--json", "--reference", "@nessuno.vvv", "@anna.vvv", "@bruno.vvv"},
                    {{"nessuno.vvv", "File not found."}}, QString("nessuno.vvv"),
                    "@nessuno.vvv: File not found."}),
    [](const ::testing::TestParamInfo<NoClassCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ClassFolder, AnUnreadableReferenceStopsTheRun)
{
    const QList<std::pair<QString, QString>> references{
        {"nessuno.vvv", "File not found."},
        {"viola.vvv", "'viola' is not a valid integer value."},
        {"cartella.vvv", "File access denied."},
    };
    for (const auto &[reference, message] : references) {
        // The missing student must not be mentioned: the message about the reference is the only
        // line expected, so the run ends before any student's card is reported. In the first case
        // both have the same name, and the line must still appear once.
        const ToolResult result = run({"--reference", "@" + reference, "@anna.vvv", "@nessuno.vvv"});
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.standardError.toStdString(),
                  QString("nettarin-class: " + path(reference) + ": " + message + "\n").toStdString());
        EXPECT_EQ(result.standardOutput.toStdString(), "");
    }
}

// ---------------------------------------------------------------- kinds and values

TEST_F(ClassFolder, ADishClassInAnyLetterCase)
{
    // The third card's extension is in capitals and still counts as food, and the file is found
    // under the name as it was typed.
    const ToolResult result = run({"@brasato.aaa", "@tonno.aaa", "@ZUPPA.AAA", "--json"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError.toStdString(), "");
    const QJsonObject json = parsedJson(result.standardOutput);
    EXPECT_EQ(valueAt(json, "kind"), "food");
    // Dishes have eleven characteristics where wines have nine, with keys from A1 to A11, so the
    // index 10 used below exists only for them.
    EXPECT_EQ(valueAt(json, "characteristics").toArray().size(), 11);
    EXPECT_EQ(valueAt(json, "characteristics/10/key"), "A11");
    EXPECT_EQ(valueAt(json, "characteristics/0/mean"), 4.0);
    EXPECT_EQ(valueAt(json, "characteristics/0/median"), 4);
    EXPECT_EQ(valueAt(json, "characteristics/8/max"), 10);
    EXPECT_EQ(valueAt(json, "students/2/values/10"), 1);

    const ToolResult text = run({"@brasato.aaa", "@tonno.aaa", "@ZUPPA.AAA"});
    EXPECT_EQ(text.standardOutput.section('\n', 0, 1).toStdString(), "Classe: 3 schede di cibo\nRiferimento: nessuno");
}

// A field's text as the chart plots it, or missing (no number): no value,
// no gap.
struct FieldCase {
    const char *name;
    // Written as the card's second field, V2; the other fields are the same in each case.
    QString text;
    // Passed to the tool for this run, as the same text can be a number under one separator and
    // none under the other: "7.6" is missing when the separator is a comma.
    QChar separator;
    // The whole number expected, or nothing for a missing answer. Decimals are cut and not
    // rounded, so 7,6 gives 7 and 9.99 gives 9, and the result is held between 0 and 10: 12 gives
    // 10 and -3 gives 0.
    std::optional<int> value;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class FieldTexts
    : public ClassFolder
    , public ::testing::WithParamInterface<FieldCase>
{ };

TEST_P(FieldTexts, CountAsTheChartPlotsThem)
{
    const FieldCase &c = GetParam();
    writeLines("studente.vvv", {"1", c.text, "0", "0", "0", "0", "0", "0", "0", "clRed"});
    const ToolResult result = run({"--json", "--reference", "@docente.vvv", "@studente.vvv"}, c.separator);
    // A field that holds no number does not make the card unreadable, unlike a bad colour line:
    // the run succeeds and only that answer is missing.
    EXPECT_EQ(result.exitStatus, 0);
    const QJsonObject json = parsedJson(result.standardOutput);
    const QJsonValue none(QJsonValue::Null);
    EXPECT_EQ(valueAt(json, "students/0/values/1"), c.value ? QJsonValue(*c.value) : none);
    EXPECT_EQ(valueAt(json, "students/0/rows/1/value"), c.value ? QJsonValue(*c.value) : none);
    // The reference's V2 is 7, and the gap uses the value as plotted, not as typed: "12" counts as
    // 10 and gives 3, "-3" counts as 0 and gives -7.
    EXPECT_EQ(valueAt(json, "students/0/rows/1/gap"), c.value ? QJsonValue(*c.value - 7) : none);
    // The class has one student, so this is 1 or 0. The reference's own answer is not counted.
    EXPECT_EQ(valueAt(json, "characteristics/1/answers"), c.value ? 1 : 0);
    // The verdict of a given answer depends on its gap and differs from case to case, so only the
    // missing one is checked.
    if (!c.value) {
        EXPECT_EQ(valueAt(json, "students/0/rows/1/verdict"), "missing");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Class, FieldTexts,
    ::testing::Values(FieldCase{"Whole", "7", Dot, 7}, FieldCase{"CommaDecimal", "7,6", u',', 7},
                      FieldCase{"DotDecimal", "9.99", Dot, 9},
                      FieldCase{"DotWhereCommaIsTheSeparatorIsMissing", "7.6", u',', std::nullopt},
                      FieldCase{"AboveTen", "12", Dot, 10}, FieldCase{"Negative", "-3", Dot, 0},
                      FieldCase{"ZeroTypedIsAnAnswer", "0", Dot, 0},
                      FieldCase{"BlankIsMissing", "", Dot, std::nullopt},
                      FieldCase{"WordIsMissing", "sette", Dot, std::nullopt}),
    [](const ::testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
