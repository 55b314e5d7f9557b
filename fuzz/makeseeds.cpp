// Writes the starting inputs of the fuzz targets: score texts, color texts
// and cards, the cards made by the program's own card writer plus a few
// hand-made odd ones. Usage: makeseeds OUTPUT-FOLDER

#include "model/card.h"
#include "model/colornames.h"
#include "model/profile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace nettarin;

namespace {

bool writeSeed(const QString &folder, int number, const QByteArray &bytes)
{
    QFile file(folder + QStringLiteral("/seed-%1").arg(number, 3, 10, QLatin1Char('0')));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool writeSeeds(const QString &folder, const QList<QByteArray> &seeds)
{
    if (!QDir().mkpath(folder))
        return false;
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        if (!writeSeed(folder, int(i), seeds[i]))
            return false;
    }
    return true;
}

// The score target reads its text from the front of the input; the last two
// bytes pick the decimal separator (0 comma, 1 point) and the text's
// encoding (0: 8-bit as in a card).
QList<QByteArray> scoreSeeds()
{
    const char *texts[] = {
        "0",      "10",   "7,5",  "7.5",  "5E1",   "5e", "-3",     "+",       "",    "abc",
        "01",     "12",   " 12 ", "1E19", "-1E19", ",",  "1e4932", "1e-4950", "5-5", "9,99999999999999999999",
        "1,5e+1", "-0,5", "10,5",
    };
    QList<QByteArray> seeds;
    for (const char *text : texts) {
        seeds.append(QByteArray(text) + '\0' + '\0');
        seeds.append(QByteArray(text) + '\0' + '\1');
    }
    return seeds;
}

// The color target takes a 32-bit color from the last four bytes, the
// encoding from the byte before them, and the text from the front.
QList<QByteArray> colorSeeds()
{
    QStringList texts = {
        QStringLiteral("CLMAROON"),
        QStringLiteral("clgraytext"),
        QStringLiteral("$FF"),
        QStringLiteral("0xFF"),
        QStringLiteral("xff"),
        QStringLiteral("255"),
        QStringLiteral("   +0255"),
        QStringLiteral("-1"),
        QStringLiteral("$FFFFFFFF"),
        QStringLiteral("2147483648"),
        QStringLiteral("-2147483648"),
        QStringLiteral("$100000000"),
        QString(),
        QStringLiteral("$"),
        QStringLiteral("Red"),
        QStringLiteral("+$10"),
        QStringLiteral("$00563412"),
        QStringLiteral("clRed "),
    };
    for (const ColorIdentifier &entry : ColorIdentifiers)
        texts.append(QString::fromLatin1(entry.name));
    QList<QByteArray> seeds;
    quint32 color = 0x80000005u;
    for (const QString &text : texts) {
        QByteArray seed = card::encode(text) + '\0';
        for (int shift = 0; shift < 32; shift += 8)
            seed += char((color >> shift) & 0xFF);
        color = color * 2654435761u + 0x19u;
        seeds.append(seed);
    }
    return seeds;
}

Profile profile(ProfileKind kind, const QStringList &texts, CardColor color)
{
    return Profile{kind, texts, color};
}

QList<QByteArray> cardSeeds()
{
    const Profile exampleWine = profile(ProfileKind::Wine, {"8", "6", "0", "5", "7", "6", "2", "7", "8"},
                                        CardColor::maroon);
    const Profile exampleFood = profile(ProfileKind::Food, {"3", "6", "2", "0", "5", "1", "0", "4", "10", "7", "0"},
                                        CardColor::navy);
    const Profile oddWine = profile(ProfileKind::Wine, {"15", "", "7,5", "-3", "1E19", "5E", "abc", "01", "10"},
                                    CardColor(0x00563412));
    QList<QByteArray> seeds = {
        card::toBytes(WineProfile()).value(),
        card::toBytes(FoodProfile()).value(),
        card::toBytes(exampleWine).value(),
        card::toBytes(exampleFood).value(),
        card::toBytes(oddWine).value(),
        card::toBytes(profile(ProfileKind::Food, QStringList(11, QStringLiteral("10")), CardColor::system(13))).value(),
    };
    // Lines ended by LF alone, by CR alone, a Ctrl+Z in the middle, too few
    // lines, a color in another letter case or as a number, NUL bytes.
    QByteArray lfOnly = card::toBytes(exampleWine).value();
    lfOnly.replace("\r\n", "\n");
    QByteArray crOnly = card::toBytes(exampleWine).value();
    crOnly.replace("\r\n", "\r");
    QByteArray stopped = card::toBytes(exampleWine).value();
    stopped.insert(6, '\x1A');
    seeds += {lfOnly,
              crOnly,
              stopped,
              QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n"),
              QByteArray(),
              QByteArray("8\r\n6\r\n0\r\n5\r\n7\r\n6\r\n2\r\n7\r\n8\r\nCLMAROON\r\nextra\r\n"),
              QByteArray("9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n9\r\n$80000005\r\n"),
              QByteArray("5\0\r\n7\r\n\0\0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\nclRed\r\n", 36)};
    return seeds;
}

// Cards as the tasting room's pages post them: JSON and the form, good and
// wrong in one way each.
QList<QByteArray> cardRequestSeeds()
{
    return {
        QByteArray(R"({"name": "anna", "values": [6,7,4,3,5,8,2,6,8]})"),
        QByteArray(R"({"name": "Zo\u00eb", "values": [1,2,3,4,5,6,7,8,9,10,0], "key": "AAAAAAAAAAAAAAAAAAAAAAAA"})"),
        QByteArray(R"({"name": "../x", "values": [6.0,7,4,3,5,8,2,6,1e1]})"),
        QByteArray(R"({"name": "an\ud800na", "values": [6,7,4,3,"5",8,2,6,8], "key": 7})"),
        QByteArray("name=Nicol%C3%B2+Bianchi&v1=6&v2=7&v3=4&v4=3&v5=5&v6=8&v7=2&v8=6&v9=8"),
        QByteArray("key=abc&name=a&v1=1&v2=2&v3=3&v4=4&v5=5&v6=6&v7=7&v8=8&v9=9&v10=10&v11=0"),
        QByteArray("name=%FF&v1=&v01=3&v2=10"),
    };
}

// Online forms' CSV exports: commas and CR LF, semicolons and a BOM,
// quotes with separators and line breaks, bad answers, a dish's header.
QList<QByteArray> formAnswerSeeds()
{
    const QByteArray wine = "Informazioni cronologiche,Nome,Intens. olfattiva,Acidità,Effervescenza,Sapidità,"
                            "Tannicità,Alcolicità,Dolcezza,Morbidezza,P.A.I.\r\n";
    return {
        wine + "x,anna,1,2,3,4,5,6,7,8,9\r\nx,anna,1,,3,4,5,6,7,8,10\r\n",
        "\xEF\xBB\xBFNome;Intensità olfattiva;ACIDITA;Effervescenza;Sapidita;Tannicita;Alcolicita;Dolcezza;Morbidezza;"
        "p.a.i.\nmarco;0;0;0;0;0;0;0;0;0\n;1;1;1;1;1;1;1;1;1\n",
        wine + "x,\"Rossi, \"\"Anna\"\"\",1,2,3,4,5,6,7,8,9\r\nx,\"a\nb\",11,-1,1.5, 7 ,,,,,\r\n,,,\r\n",
        "Studente,Aromaticità,Speziatura,Sapidita,Tend. amarognola,Tendenza acida,Dolcezza,Grassezza,Tendenza dolce,"
        "Succulenza,Untuosità,Pers. gusto/olfattiva\nluca,1,2,3,4,5,6,7,8,9,10,0\n",
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: makeseeds OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const bool written = writeSeeds(out + QStringLiteral("/fuzz_score"), scoreSeeds())
        && writeSeeds(out + QStringLiteral("/fuzz_colornames"), colorSeeds())
        && writeSeeds(out + QStringLiteral("/fuzz_card"), cardSeeds())
        && writeSeeds(out + QStringLiteral("/fuzz_card_chart"), cardSeeds())
        && writeSeeds(out + QStringLiteral("/fuzz_cardrequest"), cardRequestSeeds())
        && writeSeeds(out + QStringLiteral("/fuzz_formanswers"), formAnswerSeeds());
    if (!written) {
        std::fputs("makeseeds: cannot write the seeds\n", stderr);
        return 1;
    }
    return 0;
}
