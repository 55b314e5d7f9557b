// Any bytes as a wine card and as a food card, drawn on the chart the way
// the window draws after a load.

#include "chart/chartcanvas.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"
#include "fuzz/fuzzsupport.h"
#include "model/card.h"

#include <QGuiApplication>
#include <QSet>

#include <cstdlib>
#include <utility>

using namespace nettarin;

namespace {

QGuiApplication *application = nullptr;
chart::ChartCanvas *canvas = nullptr;
QSet<QByteArray> drawnPictures;

// A card that does not load leaves the profile as the window started.
Profile profileFromCard(const QByteArray &bytes, ProfileKind kind)
{
    Result<Profile> read = card::fromBytes(bytes, kind);
    return read ? std::move(read).value() : startupProfile(kind);
}

// What a drawing depends on: the vertex values as plotted and the colors.
// A picture drawn once is not drawn again: under the sanitizers every redraw
// costs a fresh 1.7 MB image, and repeating one teaches the fuzzer nothing.
QByteArray pictureKey(const chart::VertexValues &wine, CardColor wineColor, const chart::VertexValues &food,
                      CardColor foodColor)
{
    QByteArray key;
    for (const chart::VertexValues *values : {&wine, &food}) {
        for (const qint32 value : *values)
            key += char(qBound(0, value, 10));
    }
    const QRgb colors[] = {chart::resolveColor(wineColor).rgb(), chart::resolveColor(foodColor).rgb()};
    key.append(reinterpret_cast<const char *>(colors), sizeof colors);
    return key;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(*argc, *argv);

    // The window draws the frame once when it is built; every change then
    // redraws on the same surface.
    canvas = new chart::ChartCanvas;
    chart::drawInitialFrame(*canvas);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Profile wine = profileFromCard(bytes, ProfileKind::Wine);
    const Profile food = profileFromCard(bytes, ProfileKind::Food);

    const QChar separator(u',');
    const chart::VertexValues foodValues = chart::vertexValues(food, separator);
    const QByteArray key = pictureKey(chart::vertexValues(wine, separator), wine.color, foodValues, food.color);
    if (drawnPictures.contains(key))
        return 0;
    drawnPictures.insert(key);
    chart::drawPairingChart(*canvas, wine, food, separator);

    // The food polygon is drawn last: each of its vertices shows its ring in
    // the food color, wherever the fields put it. A food line leaving the
    // vertex may graze the ring with its antialiased edge; blending a color
    // over itself rounds twice and can move a channel by a level or two, so
    // that much is allowed (a missing ring or a wrong color is far off).
    const QImage &image = canvas->image();
    const QRgb foodColor = chart::resolveColor(food.color).rgb();
    const auto sameColor = [](QRgb shown, QRgb expected) {
        constexpr int Rounding = 2;
        return std::abs(qRed(shown) - qRed(expected)) <= Rounding
            && std::abs(qGreen(shown) - qGreen(expected)) <= Rounding
            && std::abs(qBlue(shown) - qBlue(expected)) <= Rounding;
    };
    if (qBound(0, foodValues[0], 10) == 0)
        return 0;
    for (std::size_t v = 0; v < foodValues.size(); ++v) {
        if (qBound(0, foodValues[v], 10) == 0)
            continue;
        const QPoint centre = chart::vertexPixel(chart::FoodVertexBases[v], foodValues[v]);
        const QPoint onRing = centre + QPoint(4, 0);
        NETTARIN_FUZZ_CHECK(sameColor(image.pixel(onRing), foodColor),
                            "vertex" << v + 1 << "value" << foodValues[v] << "at" << centre << "shows"
                                     << QString::number(image.pixel(onRing), 16) << "not"
                                     << QString::number(foodColor, 16));
    }
    return 0;
}
