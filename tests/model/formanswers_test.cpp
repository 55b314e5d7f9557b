#include "model/formanswers.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace nettarin;

using nettarin::testing::readAll;
using nettarin::testing::writeFile;

namespace {

constexpr const char *WineHeader = "Informazioni cronologiche,Nome,Intens. olfattiva,Acidità,Effervescenza,Sapidità,"
                                   "Tannicità,Alcolicità,Dolcezza,Morbidezza,P.A.I.\r\n";
constexpr const char *FoodHeader = "Studente;Aromaticità;Speziatura;Sapidità;Tend.amarognola;Tend. acida;Dolcezza;"
                                   "Grassezza;Tendenza dolce;Succulenza;Untuosità;Persistenza gusto-olfattiva\n";

std::string wineCard(const std::string &values)
{
    std::string card;
    for (const char c : values) {
        if (c == ',')
            card += "\r\n";
        else
            card += c;
    }
    return card + "\r\nclPurple\r\n";
}

struct ImportCase {
    const char *name;
    std::string csv;
    std::optional<ProfileKind> kind;
    std::map<std::string, std::string> before; // files already in the folder
    std::vector<std::string> cards;            // the cards made, in order
    std::map<std::string, std::string> after;  // files' contents afterwards
    std::vector<std::string> refused;
};

std::ostream &operator<<(std::ostream &out, const ImportCase &c)
{
    return out << c.name;
}

class FormImport : public ::testing::TestWithParam<ImportCase>
{ };

TEST_P(FormImport, WritesTheGoodRowsAndNamesTheBadOnes)
{
    const ImportCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("risposte.csv"));
    ASSERT_TRUE(writeFile(csv, QByteArray::fromStdString(c.csv)));
    const QString folder = dir.filePath(QStringLiteral("classe"));
    if (!c.before.empty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    for (const auto &[file, content] : c.before)
        ASSERT_TRUE(
            writeFile(folder + QLatin1Char('/') + QString::fromStdString(file), QByteArray::fromStdString(content)));

    const Result<formanswers::SavedCards> saved = formanswers::saveCards(csv, QStringLiteral("risposte.csv"), folder,
                                                                         c.kind);
    ASSERT_TRUE(saved.has_value()) << saved.error().message.toStdString();
    std::vector<std::string> cards;
    for (const QString &card : saved->cards)
        cards.push_back(card.toStdString());
    EXPECT_EQ(cards, c.cards);
    std::vector<std::string> refused;
    for (const QString &line : saved->refused)
        refused.push_back(line.toStdString());
    EXPECT_EQ(refused, c.refused);
    for (const auto &[file, content] : c.after)
        EXPECT_EQ(readAll(folder + QLatin1Char('/') + QString::fromStdString(file)).toStdString(), content) << file;
}

const std::string AnnaRow = "2026-12-01 10:00,anna,1,2,3,4,5,6,7,8,9\r\n";

INSTANTIATE_TEST_SUITE_P(
    Exports, FormImport,
    ::testing::Values(
        ImportCase{"a comma export with CR LF gives one card a row",
                   WineHeader + AnnaRow + "2026-12-01 10:01,marco,10,0,0,0,0,0,0,0,1\r\n",
                   std::nullopt,
                   {},
                   {"anna.vvv", "marco.vvv"},
                   {{"anna.vvv", wineCard("1,2,3,4,5,6,7,8,9")}, {"marco.vvv", wineCard("10,0,0,0,0,0,0,0,1")}},
                   {}},
        ImportCase{"a semicolon export with a BOM and LF is a dish by its columns",
                   "\xEF\xBB\xBF" + std::string(FoodHeader) + "anna;1;2;3;4;5;6;7;8;9;10;0\n",
                   std::nullopt,
                   {},
                   {"anna.aaa"},
                   {{"anna.aaa", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n0\r\nclOlive\r\n"}},
                   {}},
        ImportCase{"quoted fields keep separators and line breaks, and the lines after them count on",
                   "Nome e cognome,\"Commento, libero\",Intens. olfattiva,Acidità,Effervescenza,Sapidità,"
                   "Tannicità,Alcolicità,Dolcezza,Morbidezza,P.A.I.\n"
                   "\"Rossi, \"\"Anna\"\"\",\"buono\nmolto\r\nbuono\",1,1,1,1,1,1,1,1,1\n"
                   "marco,,11,1,1,1,1,1,1,1,1\n",
                   std::nullopt,
                   {},
                   {"Rossi_ _Anna_.vvv"},
                   {{"Rossi_ _Anna_.vvv", wineCard("1,1,1,1,1,1,1,1,1")}},
                   {"risposte.csv:5: Intens. olfattiva \"11\" non è un numero intero da 0 a 10"}},
        ImportCase{"two rows of one name and a card already there all keep their card",
                   WineHeader + AnnaRow + AnnaRow,
                   std::nullopt,
                   {{"anna.vvv", "the teacher's own"}},
                   {"anna (2).vvv", "anna (3).vvv"},
                   {{"anna.vvv", "the teacher's own"}, {"anna (2).vvv", wineCard("1,2,3,4,5,6,7,8,9")}},
                   {}},
        ImportCase{"bad rows are named by their line and make no card",
                   WineHeader + AnnaRow + ",,1,1,1,1,1,1,1,1,1\r\n" + "x,marco,1,11,1,1,1,1,1,1,1\r\n"
                       + "x,luca, 7 ,1.5,1,1,-1,1,1,1,1\r\n",
                   std::nullopt,
                   {},
                   {"anna.vvv"},
                   {},
                   {"risposte.csv:3: manca il nome", "risposte.csv:4: Acidità \"11\" non è un numero intero da 0 a 10",
                    "risposte.csv:5: Acidità \"1.5\" non è un numero intero da 0 a 10",
                    "risposte.csv:5: Tannicità \"-1\" non è un numero intero da 0 a 10"}},
        ImportCase{"an empty answer stays an empty field and blank rows are skipped",
                   WineHeader + std::string(",,,,,,,,,,\r\n") + "x,anna,1,,3,4,5,6,7,8, 9 \r\n\r\n",
                   std::nullopt,
                   {},
                   {"anna.vvv"},
                   {{"anna.vvv", wineCard("1,,3,4,5,6,7,8,9")}},
                   {}},
        ImportCase{"captions match without case, accents or spaces, in any order, among other columns",
                   "E-mail,p. a. i.,intensitaolfattiva,ACIDITA,effervescenza,SAPIDITA,tannicita,alcolicita,dolcezza,"
                   "morbidezza,STUDENTE\nanna@example.org,9,1,2,3,4,5,6,7,8,Anna\n",
                   std::nullopt,
                   {},
                   {"Anna.vvv"},
                   {{"Anna.vvv", wineCard("1,2,3,4,5,6,7,8,9")}},
                   {}},
        ImportCase{"a header of both kinds is a wine unless --kind says food (its Sapidita is the wine's Sapidità)",
                   std::string("Name,Intens. olfattiva,Acidità,Effervescenza,Sapidità,Tannicità,Alcolicità,Dolcezza,"
                               "Morbidezza,P.A.I.,Aromaticità,Speziatura,Sapidita,Tend. amarognola,Tendenza acida,"
                               "Grassezza,Tendenza dolce,Succulenza,Untuosità,Pers. gusto/olfattiva\n")
                       + "anna,1,1,1,2,1,1,7,1,1,2,2,2,2,2,2,2,2,2,2\n",
                   ProfileKind::Food,
                   {},
                   {"anna.aaa"},
                   {{"anna.aaa", "2\r\n2\r\n2\r\n2\r\n2\r\n7\r\n2\r\n2\r\n2\r\n2\r\n2\r\nclOlive\r\n"}},
                   {}}),
    [](const ::testing::TestParamInfo<ImportCase> &info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

struct HeaderCase {
    const char *name;
    std::string csv;
    std::optional<ProfileKind> kind;
    std::optional<ProfileKind> readKind; // nothing: the header is refused
    std::string error;
};

std::ostream &operator<<(std::ostream &out, const HeaderCase &c)
{
    return out << c.name;
}

class FormHeader : public ::testing::TestWithParam<HeaderCase>
{ };

TEST_P(FormHeader, NamesTheKindOrWhatIsMissing)
{
    const HeaderCase &c = GetParam();
    const Result<formanswers::FormAnswers> read = formanswers::read(QByteArray::fromStdString(c.csv), c.kind);
    if (c.readKind) {
        ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
        EXPECT_EQ(read->kind, *c.readKind);
    } else {
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message.toStdString(), c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, FormHeader,
    ::testing::Values(
        HeaderCase{"a wine header is a wine", WineHeader, std::nullopt, ProfileKind::Wine, ""},
        HeaderCase{"a dish's header is a dish", FoodHeader, std::nullopt, ProfileKind::Food, ""},
        HeaderCase{"a wine header read as a dish lacks the dish's columns, but Sapidità", WineHeader, ProfileKind::Food,
                   std::nullopt,
                   "mancano le colonne \"Aromaticità\", \"Speziatura\", \"Tend. amarognola\", "
                   "\"Tendenza acida\", \"Grassezza\", \"Tendenza dolce\", \"Succulenza\", \"Untuosità\" e "
                   "\"Pers. gusto/olfattiva\""},
        HeaderCase{"a header short of one column names it",
                   "Nome,Intens. olfattiva,Effervescenza,Sapidità,Tannicità,Alcolicità,Dolcezza,Morbidezza,P.A.I.\n",
                   std::nullopt, std::nullopt, "manca la colonna \"Acidità\""},
        HeaderCase{"a header without names says which titles it takes",
                   "Chi,Intens. olfattiva,Acidità,Effervescenza,Sapidità,Tannicità,Alcolicità,Dolcezza,Morbidezza,"
                   "P.A.I.\n",
                   std::nullopt, std::nullopt,
                   "manca la colonna del nome (\"Nome\", \"Nome e cognome\", \"Studente\", \"Cognome e nome\" o "
                   "\"Name\")"},
        HeaderCase{"an empty file has no header", "\xEF\xBB\xBF\r\n", std::nullopt, std::nullopt,
                   "manca la riga dei titoli delle colonne"}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
