#include "chart/pairingchart.h"

#include "chart/chartcanvas.h"
#include "chart/classdrawing.h"
#include "chart/idealwine.h"
#include "model/scorerules.h"

#include <algorithm>

namespace nettarin::chart {

// clang-format off
const std::array<AxisPoint, 120> AxisPoints{{
    // base 0, axis 1 (Succulenza)
    {20, -21}, {43, -43}, {64, -64}, {86, -86}, {107, -107},
    {128, -128}, {150, -150}, {170, -170}, {190, -190}, {211, -211},
    // base 10, axis 3 (Untuosità)
    {29, -10}, {55, -21}, {83, -30}, {112, -39}, {141, -50},
    {169, -62}, {197, -71}, {226, -81}, {252, -92}, {281, -102},
    // base 20, axis 5 (Speziatura / Aromaticità)
    {6, 28}, {9, 57}, {14, 86}, {19, 118}, {22, 145},
    {28, 176}, {32, 206}, {38, 235}, {42, 264}, {46, 294},
    // base 30, axis 6 (Tend. acida / Dolcezza)
    {-6, 27}, {-9, 58}, {-13, 86}, {-18, 117}, {-24, 145},
    {-28, 176}, {-31, 206}, {-37, 235}, {-41, 264}, {-46, 294},
    // base 40, axis 4 (Grassezza)
    {-29, -10}, {-57, -21}, {-83, -30}, {-115, -42}, {-140, -51},
    {-170, -61}, {-197, -72}, {-225, -81}, {-255, -92}, {-281, -102},
    // base 50, axis 2 (Tendenza dolce)
    {-22, -24}, {-43, -42}, {-65, -63}, {-86, -84}, {-107, -106},
    {-128, -128}, {-149, -150}, {-169, -170}, {-190, -192}, {-213, -213},
    // base 60, axis 9 (Acidità)
    {28, -9}, {57, 8}, {85, 24}, {112, 41}, {137, 57},
    {163, 72}, {188, 89}, {215, 104}, {239, 120}, {266, 134},
    // base 70, axis 10 (Effervescenza, Sapidità)
    {7, 27}, {35, 46}, {62, 64}, {86, 80}, {113, 97},
    {139, 114}, {162, 128}, {189, 146}, {212, 163}, {238, 179},
    // base 80, axis 12 (Tannicità)
    {-8, 28}, {-36, 48}, {-61, 63}, {-87, 80}, {-113, 98},
    {-138, 113}, {-163, 131}, {-188, 146}, {-214, 164}, {-239, 179},
    // base 90, axis 11 (Alcolicità)
    {-28, -10}, {-58, 9}, {-84, 24}, {-111, 42}, {-139, 57},
    {-164, 72}, {-190, 90}, {-215, 105}, {-240, 121}, {-265, 137},
    // base 100, axis 7 (Dolcezza, Morbidezza)
    {-22, -23}, {-22, -56}, {-23, -87}, {-23, -119}, {-23, -148},
    {-22, -178}, {-24, -210}, {-22, -236}, {-24, -269}, {-22, -298},
    // base 110, axis 8 (Intensità olfattiva, P.A.I.)
    {21, -21}, {23, -56}, {23, -87}, {22, -119}, {22, -149},
    {21, -178}, {22, -209}, {21, -239}, {21, -268}, {22, -299},
}};
// clang-format on

namespace {

constexpr std::array<int, 10> RingRadii{300, 270, 240, 210, 180, 150, 120, 90, 60, 30};

struct Segment {
    QPoint inner;
    QPoint outer;
};

// Axes 1 to 12: six food axes from the centre, then three pairs of wine axes.
// clang-format off
constexpr std::array<Segment, 12> Axes{{
    {{330, 330}, {542, 118}},
    {{330, 330}, {118, 118}},
    {{330, 330}, {611, 229}},
    {{330, 330}, {49, 229}},
    {{330, 330}, {376, 625}},
    {{330, 330}, {284, 625}},
    {{308, 308}, {308, 30}},
    {{352, 308}, {352, 30}},
    {{357, 320}, {596, 466}},
    {{335, 358}, {568, 509}},
    {{303, 320}, {64, 466}},
    {{325, 358}, {92, 509}},
}};
// clang-format on

struct Caption {
    const char *text; // UTF-8
    int x;
    int y;
};

// clang-format off
constexpr std::array<Caption, 17> Captions{{
    {"Succulenza", 540, 100},
    {"Untuosità", 600, 210},
    {"Tendenza dolce", 30, 100},
    {"Grassezza", 0, 210},
    {"Tannicità", 30, 510},
    {"Alcolicità", 10, 470},
    {"Effervescenza", 570, 510},
    {"Sapidità", 570, 525},
    {"Acidità", 610, 470},
    {"Dolcezza", 250, 0},
    {"Morbidezza", 250, 15},
    {"Intensità olfattiva", 350, 0},
    {"P.A.I.", 350, 15},
    {"Sapidità / Tend.amarognola", 180, 645},
    {"Tend. acida / Dolcezza", 180, 630},
    {"Persistenza gusto-olfattiva", 350, 645},
    {"Speziatura / Aromaticità", 350, 630},
}};
// clang-format on

struct Numeral {
    int value;
    int x;
    int y;
};

// The scale numerals between the wine axes of each pair: upward, down-left,
// down-right.
// clang-format off
constexpr std::array<Numeral, 30> Numerals{{
    {1, 328, 284}, {2, 328, 254}, {3, 328, 224}, {4, 328, 195}, {5, 328, 165},
    {6, 328, 135}, {7, 328, 105}, {8, 328, 76}, {9, 328, 46}, {10, 324, 16},
    {1, 296, 341}, {2, 270, 357}, {3, 244, 374}, {4, 217, 390}, {5, 191, 406},
    {6, 165, 423}, {7, 143, 439}, {8, 116, 455}, {9, 90, 472}, {10, 60, 488},
    {1, 360, 341}, {2, 385, 358}, {3, 410, 375}, {4, 435, 391}, {5, 460, 408},
    {6, 484, 425}, {7, 509, 442}, {8, 534, 458}, {9, 559, 475}, {10, 584, 492},
}};
// clang-format on

// Which fields (0-based rows) each vertex takes the largest value of.
struct VertexGroup {
    std::array<int, 4> rows;
    int count;
};
// clang-format off
constexpr std::array<VertexGroup, 6> WineGroups{{
    {{0, 8}, 2}, {{1}, 1}, {{2, 3}, 2}, {{4}, 1}, {{5}, 1}, {{6, 7}, 2},
}};
// clang-format on
// clang-format off
constexpr std::array<VertexGroup, 6> FoodGroups{{
    {{0, 1, 10}, 3}, {{2, 3, 4, 5}, 4}, {{6}, 1}, {{7}, 1}, {{8}, 1}, {{9}, 1},
}};
// clang-format on

void drawRings(ChartCanvas &canvas)
{
    for (int r : RingRadii)
        drawCircle(canvas, ChartCentre, r);
}

void drawAxes(ChartCanvas &canvas)
{
    for (const Segment &axis : Axes)
        canvas.polyline(axis.inner, axis.outer);
}

void drawCaptions(ChartCanvas &canvas)
{
    for (const Caption &caption : Captions)
        canvas.textOut(caption.x, caption.y, QString::fromUtf8(caption.text));
}

qint32 clampVertexValue(qint32 value)
{
    return std::clamp<qint32>(value, 0, 10);
}

QFont numeralFont()
{
    ChartCanvas::initialFont(); // makes sure the font substitutes are known
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

} // namespace

namespace {

// Each vertex's largest value over its group of fields, the value of a row
// given by `valueOfRow`.
template<typename ValueOfRow>
VertexValues largestOfGroups(ProfileKind kind, ValueOfRow valueOfRow)
{
    const auto &groups = kind == ProfileKind::Wine ? WineGroups : FoodGroups;
    VertexValues values{};
    for (std::size_t v = 0; v < groups.size(); ++v) {
        qint32 largest = 0;
        for (int k = 0; k < groups[v].count; ++k) {
            const qint32 value = valueOfRow(groups[v].rows[std::size_t(k)]);
            largest = k == 0 ? value : std::max(largest, value);
        }
        values[v] = largest;
    }
    return values;
}

} // namespace

VertexValues vertexValues(const Profile &profile, QChar decimalSeparator)
{
    return largestOfGroups(profile.kind, [&](int row) {
        const QString text = row < profile.texts.size() ? profile.texts[row] : QString();
        return score::integerValue(text, decimalSeparator);
    });
}

VertexValues vertexValues(ProfileKind kind, const QList<int> &fieldValues)
{
    return largestOfGroups(kind, [&](int row) { return qint32(fieldValues.value(row)); });
}

QList<QPoint> profilePoints(const VertexValues &values, const std::array<int, 6> &bases)
{
    QList<QPoint> points;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (clampVertexValue(values[i]) == 0) {
            if (i == 0)
                return {};
            continue;
        }
        points.append(vertexPixel(bases[i], values[i]));
    }
    return points;
}

QPoint vertexPixel(int base, qint32 value)
{
    const qint32 v = clampVertexValue(value);
    if (v == 0 || base < 0 || base + v > int(AxisPoints.size()))
        return ChartCentre;
    const AxisPoint &offset = AxisPoints[std::size_t(base + v - 1)];
    return QPoint(ChartCentre.x() + offset.x, ChartCentre.y() + offset.y);
}

void drawCircle(ChartCanvas &canvas, QPoint centre, int radius)
{
    canvas.ellipse(centre.x() - radius, centre.y() - radius, centre.x() + radius, centre.y() + radius);
}

namespace {

// What the frame's pixels depend on: the caption font and its color.
QString frameKey(const ChartCanvas &canvas)
{
    return canvas.font().key() + QLatin1Char('/') + QString::number(canvas.fontColor().value());
}

} // namespace

void drawInitialFrame(ChartCanvas &canvas)
{
    canvas.fillRect(0, 0, ChartSize, ChartSize);
    canvas.setPenWidth(2);
    canvas.setBrushStyle(ChartCanvas::BrushStyle::Clear);
    canvas.setPenColor(CardColor::black);
    drawRings(canvas);
    canvas.setFontBold(true);
    drawCaptions(canvas);
    canvas.setFontBold(false);
    canvas.setFontColor(CardColor::black);
    drawAxes(canvas);
    // These are the pixels drawFrame() draws with the state left here (the
    // captions' window-text color is black, and the captions and the axes
    // do not meet), so the first redraw puts them back instead of drawing
    // the frame a second time.
    canvas.saveSnapshot(frameKey(canvas));
}

void drawFrame(ChartCanvas &canvas)
{
    // The frame depends on nothing but the caption font and its color, so
    // its pixels are kept and put back on later redraws.
    const QString key = frameKey(canvas);
    const bool restored = canvas.restoreSnapshot(key);

    canvas.setBrushStyle(ChartCanvas::BrushStyle::Solid);
    if (!restored)
        canvas.fillRect(0, 0, ChartSize, ChartSize);
    canvas.setPenWidth(2);
    canvas.setBrushStyle(ChartCanvas::BrushStyle::Clear);
    canvas.setPenColor(CardColor::black);
    if (!restored) {
        drawRings(canvas);
        drawAxes(canvas);
    }
    canvas.setFontBold(true);
    if (!restored)
        drawCaptions(canvas);
    canvas.setFontBold(false);
    if (!restored)
        canvas.saveSnapshot(key);
}

void plotProfile(ChartCanvas &canvas, const VertexValues &values, const std::array<int, 6> &bases, CardColor color)
{
    canvas.setPenWidth(4);
    canvas.setPenColor(color);
    if (clampVertexValue(values[0]) == 0)
        return;
    const QPoint first = vertexPixel(bases[0], values[0]);
    drawCircle(canvas, first, 4);
    canvas.moveTo(first.x(), first.y());
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (clampVertexValue(values[i]) == 0)
            continue;
        const QPoint p = vertexPixel(bases[i], values[i]);
        drawCircle(canvas, p, 4);
        canvas.lineTo(p.x(), p.y());
    }
    canvas.lineTo(first.x(), first.y());
}

void drawNumerals(ChartCanvas &canvas)
{
    const QFont font = numeralFont();
    static const std::array<QString, 10> texts = [] {
        std::array<QString, 10> t;
        for (int i = 0; i < 10; ++i)
            t[std::size_t(i)] = QString::number(i + 1);
        return t;
    }();

    // The numerals stand over the chart like labels over a picture: they
    // leave the surface's own font, color and brush as they were.
    const QFont savedFont = canvas.font();
    const CardColor savedColor = canvas.fontColor();
    const ChartCanvas::BrushStyle savedBrush = canvas.brushStyle();
    canvas.setFont(font);
    canvas.setFontColor(CardColor::windowText);
    canvas.setBrushStyle(ChartCanvas::BrushStyle::Clear);
    for (const Numeral &n : Numerals)
        canvas.stampText(n.x, n.y, texts[std::size_t(n.value - 1)]);
    canvas.setFont(savedFont);
    canvas.setFontColor(savedColor);
    canvas.setBrushStyle(savedBrush);
}

void drawPairingChart(ChartCanvas &canvas, const Profile &wine, const Profile &food, QChar decimalSeparator,
                      IdealWineOutline idealWineOutline)
{
    drawPairingChart(canvas, QList<Profile>{wine}, food, decimalSeparator, idealWineOutline);
}

void drawPairingChart(ChartCanvas &canvas, const QList<Profile> &wines, const Profile &food, QChar decimalSeparator,
                      IdealWineOutline idealWineOutline, const std::optional<ClassDrawing> &classDrawing)
{
    drawFrame(canvas);
    if (classDrawing)
        drawClass(canvas, *classDrawing);
    if (idealWineOutline == IdealWineOutline::Shown)
        plotIdealWine(canvas, idealWineValues(food, decimalSeparator));
    // A student's card of the class shown stands apart from the class.
    const std::optional<CardColor> student = classDrawing && classDrawing->studentShown
        ? std::optional<CardColor>(studentColor(classDrawing->color))
        : std::nullopt;
    const bool studentIsWine = student && classDrawing->kind == ProfileKind::Wine;
    for (qsizetype i = 0; i < wines.size(); ++i) {
        const Profile &wine = wines[i];
        plotProfile(canvas, vertexValues(wine, decimalSeparator), WineVertexBases,
                    studentIsWine && i == 0 ? *student : wine.color);
    }
    plotProfile(canvas, vertexValues(food, decimalSeparator), FoodVertexBases,
                student && !studentIsWine ? *student : food.color);
    drawNumerals(canvas);
}

} // namespace nettarin::chart
