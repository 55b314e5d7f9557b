// A card's request body read into a name and values, JSON or form, and the
// file name a student's name gives.

#include "collect/cardrequest.h"
#include "collect/collectsession.h"

#include <QUrl>

#include "tests/collect/qtprinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace nettarin;
using namespace nettarin::collect;

namespace {

struct BodyCase {
    const char *test;
    BodyFormat format;
    ProfileKind kind;
    QByteArray body;
    QString name;             // when good
    classroom::Values values; // when good
    QString key;
    QString error; // empty when good
};

void PrintTo(const BodyCase &c, std::ostream *os)
{
    *os << c.test;
}

class Bodies : public ::testing::TestWithParam<BodyCase>
{ };

TEST_P(Bodies, GiveTheCardOrWhatToFix)
{
    const BodyCase &c = GetParam();
    const CardRequest request = readCardRequest(c.body, c.format, c.kind);
    EXPECT_EQ(request.error, c.error);
    EXPECT_EQ(request.name, c.error.isEmpty() ? c.name : request.name);
    // As standard vectors: Qt's list comparison hands memcmp a null pointer
    // for an empty list, which the undefined-behaviour checks refuse.
    const classroom::Values expected = c.error.isEmpty() ? c.values : classroom::Values();
    EXPECT_EQ(std::vector<int>(request.values.begin(), request.values.end()),
              std::vector<int>(expected.begin(), expected.end()));
    EXPECT_EQ(request.key, c.key);
}

const classroom::Values Nine{6, 7, 4, 3, 5, 8, 2, 6, 8};
const classroom::Values Eleven{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
const QByteArray NineForm = "&v1=6&v2=7&v3=4&v4=3&v5=5&v6=8&v7=2&v8=6&v9=8";

INSTANTIATE_TEST_SUITE_P(
    Collect, Bodies,
    ::testing::Values(BodyCase{"Json",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": " anna ", "values": [6,7,4,3,5,8,2,6,8]})",
                               "anna",
                               Nine,
                               {},
                               {}},
                      BodyCase{"JsonWithKey",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": "anna", "values": [6,7,4,3,5,8,2,6,8], "key": "abc"})",
                               "anna",
                               Nine,
                               "abc",
                               {}},
                      BodyCase{"JsonWholeAsDecimal",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": "anna", "values": [6.0,7,4,3,5,8,2,6,8e0]})",
                               "anna",
                               Nine,
                               {},
                               {}},
                      BodyCase{"JsonFood",
                               BodyFormat::Json,
                               ProfileKind::Food,
                               R"({"name": "anna", "values": [1,2,3,4,5,6,7,8,9,10,0]})",
                               "anna",
                               Eleven,
                               {},
                               {}},
                      BodyCase{"JsonNineForFood",
                               BodyFormat::Json,
                               ProfileKind::Food,
                               R"({"name": "anna", "values": [6,7,4,3,5,8,2,6,8]})",
                               {},
                               {},
                               {},
                               "Invia 11 valori, uno per caratteristica, non 9."},
                      BodyCase{"JsonNullKey",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": "anna", "values": [6,7,4,3,5,8,2,6,8], "key": null})",
                               "anna",
                               Nine,
                               {},
                               {}},
                      BodyCase{"JsonNameNotText",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": 5, "values": []})",
                               {},
                               {},
                               {},
                               "Scrivi il tuo nome e cognome."},
                      BodyCase{"JsonNameOf60Letters",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               "{\"name\": \"" + QByteArray(60, 'a') + "\", \"values\": [6,7,4,3,5,8,2,6,8]}",
                               QString(60, u'a'),
                               Nine,
                               {},
                               {}},
                      BodyCase{"JsonNameOf60Emoji",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               "{\"name\": \"" + QString(30, u'x').replace(u'x', QStringLiteral("🍷")).toUtf8()
                                   + "\", \"values\": [6,7,4,3,5,8,2,6,8]}",
                               QString(30, u'x').replace(u'x', QStringLiteral("🍷")),
                               Nine,
                               {},
                               {}},
                      BodyCase{"JsonLoneSurrogate",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": "an\ud800na", "values": [6,7,4,3,5,8,2,6,8]})",
                               {},
                               {},
                               {},
                               "Togli dal nome i caratteri di controllo, come gli a capo e le tabulazioni."},
                      BodyCase{"JsonTab",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": "an\tna", "values": [6,7,4,3,5,8,2,6,8]})",
                               {},
                               {},
                               {},
                               "Togli dal nome i caratteri di controllo, come gli a capo e le tabulazioni."},
                      BodyCase{"JsonNullValue",
                               BodyFormat::Json,
                               ProfileKind::Wine,
                               R"({"name": "anna", "values": [6,7,4,3,null,8,2,6,8]})",
                               {},
                               {},
                               {},
                               "Scrivi per \"Tannicità\" un numero intero da 0 a 10."},
                      BodyCase{"Form",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               "name=Anna+Maria+D%27Amico" + NineForm,
                               "Anna Maria D'Amico",
                               Nine,
                               {},
                               {}},
                      BodyCase{"FormWithKey",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               "key=abc-_1&name=anna" + NineForm,
                               "anna",
                               Nine,
                               "abc-_1",
                               {}},
                      BodyCase{"FormUtf8",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               "name=Nicol%C3%B2" + NineForm,
                               QStringLiteral("Nicolò"),
                               Nine,
                               {},
                               {}},
                      BodyCase{"FormFieldsInAnyOrder",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               "v9=8&v8=6&v7=2&v6=8&v5=5&v4=3&v3=4&v2=7&v1=6&name=anna",
                               "anna",
                               Nine,
                               {},
                               {}},
                      BodyCase{"FormEmptyValue",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               "name=anna&v1=6&v2=&v3=4&v4=3&v5=5&v6=8&v7=2&v8=6&v9=8",
                               {},
                               {},
                               {},
                               "Scrivi per \"Acidità\" un numero intero da 0 a 10."},
                      BodyCase{"FormDecimalValue",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               "name=anna&v1=6,5&v2=7&v3=4&v4=3&v5=5&v6=8&v7=2&v8=6&v9=8",
                               {},
                               {},
                               {},
                               "Scrivi per \"Intens. olfattiva\" un numero intero da 0 a 10."},
                      BodyCase{"FormMissingField",
                               BodyFormat::Form,
                               ProfileKind::Food,
                               "name=anna&v1=1&v2=2&v3=3&v4=4&v5=5&v6=6&v7=7&v8=8&v9=9&v10=10",
                               {},
                               {},
                               {},
                               "Scrivi per \"Pers. gusto/olfattiva\" un numero intero da 0 a 10."},
                      BodyCase{"FormNoName",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               NineForm.sliced(1),
                               {},
                               {},
                               {},
                               "Scrivi il tuo nome e cognome."},
                      BodyCase{"FormNotUtf8",
                               BodyFormat::Form,
                               ProfileKind::Wine,
                               "name=%FF" + NineForm,
                               {},
                               {},
                               {},
                               "Invia il modulo scritto in UTF-8."}),
    [](const ::testing::TestParamInfo<BodyCase> &info) { return std::string(info.param.test); });

TEST(CardRequestForm, KeepsWhatWasTypedToFillTheFormAgain)
{
    const CardRequest request = readCardRequest("name=+anna+&v1=6&v2=x&v3=4", BodyFormat::Form, ProfileKind::Wine);
    EXPECT_EQ(request.typedName, QStringLiteral(" anna "));
    EXPECT_EQ(request.typedValues,
              (QStringList{QStringLiteral("6"), QStringLiteral("x"), QStringLiteral("4"), {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(request.error, QStringLiteral("Scrivi per \"Acidità\" un numero intero da 0 a 10."));
}

struct ContentTypeCase {
    QByteArray contentType;
    std::optional<BodyFormat> format;
};

TEST(CardRequestFormat, ComesFromTheContentType)
{
    const QList<ContentTypeCase> cases{
        {"application/json", BodyFormat::Json},
        {"application/json; charset=utf-8", BodyFormat::Json},
        {"Application/JSON", BodyFormat::Json},
        {"application/x-www-form-urlencoded", BodyFormat::Form},
        {"application/x-www-form-urlencoded;charset=UTF-8", BodyFormat::Form},
        {"multipart/form-data; boundary=x", std::nullopt},
        {"text/plain", std::nullopt},
        {"", std::nullopt},
    };
    for (const ContentTypeCase &c : cases)
        EXPECT_EQ(bodyFormatOf(c.contentType), c.format) << c.contentType.constData();
}

struct FileNameCase {
    QString name;
    QString base;
};

TEST(CardFileName, KeepsLettersDigitsAndAFewSignsOnly)
{
    const QList<FileNameCase> cases{
        {QStringLiteral("anna"), QStringLiteral("anna")},
        {QStringLiteral("Anna Maria D'Amico-Rossi"), QStringLiteral("Anna Maria D'Amico-Rossi")},
        {QStringLiteral("J. R. R."), QStringLiteral("J. R. R.")},
        {QStringLiteral("Studente 12"), QStringLiteral("Studente 12")},
        {QStringLiteral(".anna"), QStringLiteral("_anna")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_._.._etc_passwd")},
        {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
        {QStringLiteral("Zoë Ørsted"), QStringLiteral("Zoë Ørsted")},
        // A letter and its accent typed apart are one letter.
        {QStringLiteral("Zoe\u0308"), QStringLiteral("Zoë")},
        {QStringLiteral("Ελένη"), QStringLiteral("Ελένη")},
        {QStringLiteral("李小龙"), QStringLiteral("李小龙")},
        {QStringLiteral("अनुष्का"), QStringLiteral("अनुष्का")},
        {QStringLiteral("anna\u200Bbruno"), QStringLiteral("anna_bruno")},
        {QStringLiteral("anna 🍷"), QStringLiteral("anna _")},
        {QString(70, u'a'), QString(60, u'a')},
        {QString(59, u'a') + QStringLiteral(" b"), QString(59, u'a')},
    };
    for (const FileNameCase &c : cases)
        EXPECT_EQ(fileBaseOf(c.name), c.base) << c.name.toStdString();
}

TEST(SessionCodes, AreSixLettersOfTheCodesAlphabet)
{
    for (int i = 0; i < 200; ++i) {
        const QString code = newCode();
        EXPECT_EQ(code.size(), CodeLength);
        for (const QChar c : code)
            EXPECT_NE(QByteArray(CodeAlphabet).indexOf(char(c.unicode())), -1) << code.toStdString();
    }
}

TEST(SessionKeys, HoldAtLeast128RandomBitsInAnAddress)
{
    const QString key = newKey();
    EXPECT_EQ(key.size(), 24);
    const QByteArray bytes = QByteArray::fromBase64(key.toLatin1(), QByteArray::Base64UrlEncoding);
    EXPECT_EQ(bytes.size() * 8, 144);
    EXPECT_EQ(QUrl::toPercentEncoding(key), key.toLatin1());
    EXPECT_NE(newKey(), key);
}

} // namespace
