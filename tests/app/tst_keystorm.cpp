// A long, seeded storm of real key events, pastes (blocks of lines too),
// spin-button presses, clicks and wheel turns over the color combos on the
// main window. After every step: each field holds exactly the
// text the step should leave, no field holds a text the typing filter would
// have refused unless it was pasted, every change redrew the chart once, the
// chart shows each vertex where the fields put it, and the window still
// processes events. What each step should leave is worked out here from the
// behaviour a user sees, with rules of the test's own, so that a fault in the
// program's rules shows as well as a fault in its wiring.

#include "app/widgets/chartview.h"
#include "app/widgets/clearbutton.h"
#include "app/widgets/colorcombo.h"
#include "app/widgets/diagonalspinbutton.h"
#include "app/widgets/scorefield.h"
#include "app/windows/mainwindow.h"
#include "app/windows/profilepanel.h"
#include "chart/colorresolve.h"
#include "chart/pairingchart.h"
#include "model/linebreaks.h"
#include "model/scorerules.h"
#include "tests/app/support/scripteddialogs.h"
#include "tests/app/support/windowtesting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

using nettarin::CardColor;
using nettarin::Profile;
using nettarin::ProfileKind;
using nettarin::app::ColorCombo;
using nettarin::app::MainWindow;
using nettarin::app::ScoreField;

namespace {

// Could this text have come from typing alone? The filter lets through
// digits, signs and control characters anywhere, one decimal separator and
// one exponent letter (either case); nothing else.
bool typeable(const QString &text, QChar separator)
{
    int separators = 0;
    int exponents = 0;
    for (const QChar c : text) {
        if (c == separator)
            ++separators;
        else if (c == u'e' || c == u'E')
            ++exponents;
        else if (!(c.isDigit() && c.unicode() < 0x80) && c != u'+' && c != u'-' && c.unicode() >= 32)
            return false;
    }
    return separators <= 1 && exponents <= 1;
}

// What a line edit does with text put in at the cursor: it replaces the
// selection, or goes in at the cursor.
QString inserted(const QString &text, int selectionStart, int selectionLength, int cursor, const QString &what)
{
    QString result = text;
    if (selectionLength > 0)
        return result.replace(selectionStart, selectionLength, what);
    return result.insert(cursor, what);
}

// What the fields do, as a user sees it.

// Digits and signs go in anywhere; the decimal separator and an exponent
// letter (either case) only once; every other printable character is refused.
bool acceptsTyped(const QString &text, QChar c, QChar separator)
{
    if (QStringLiteral("0123456789+-").contains(c))
        return true;
    if (c == separator)
        return !text.contains(separator);
    if (c == u'e' || c == u'E')
        return !text.contains(u'e', Qt::CaseInsensitive);
    return false;
}

// A step adds or takes one, then writes the whole number nearest to the
// result within 0..10 (halves upward: the values stepped are never negative).
QString steppedText(const QString &text, int direction, QChar separator)
{
    const long double next = nettarin::score::value(text, separator) + direction;
    if (next <= 0)
        return QStringLiteral("0");
    if (next >= 10)
        return QStringLiteral("10");
    return QString::number(static_cast<long long>(std::floor(next + 0.5L)));
}

// Leaving a field writes "0" below the scale and "10" above it, and keeps
// any text whose value is on it.
std::optional<QString> textLeftBehind(const QString &text, QChar separator)
{
    const long double value = nettarin::score::value(text, separator);
    if (value < 0)
        return QStringLiteral("0");
    if (value > 10)
        return QStringLiteral("10");
    return std::nullopt;
}

// The chart's vertices, going round from the first drawn: the fields (0-based
// rows) whose largest whole value the vertex shows, and the axis it lies on
// (the segment drawn on the chart, inside end first).
struct ChartVertex {
    std::array<int, 4> rows;
    int rowCount;
    QPoint axisInner;
    QPoint axisOuter;
};

// clang-format off
constexpr std::array<ChartVertex, 6> WineVertices{{
    {{0, 8}, 2, {352, 308}, {352, 30}},  // Intensità olfattiva, P.A.I.: up, right of centre
    {{1}, 1, {357, 320}, {596, 466}},    // Acidità: down right
    {{2, 3}, 2, {335, 358}, {568, 509}}, // Effervescenza, Sapidità: down right, lower
    {{4}, 1, {325, 358}, {92, 509}},     // Tannicità: down left, lower
    {{5}, 1, {303, 320}, {64, 466}},     // Alcolicità: down left
    {{6, 7}, 2, {308, 308}, {308, 30}},  // Dolcezza, Morbidezza: up, left of centre
}};
// clang-format on

// clang-format off
constexpr std::array<ChartVertex, 6> FoodVertices{{
    {{0, 1, 10}, 3, {330, 330}, {376, 625}},   // Aromaticità, Speziatura, Persistenza: down
    {{2, 3, 4, 5}, 4, {330, 330}, {284, 625}}, // Sapidità ... Dolcezza: down
    {{6}, 1, {330, 330}, {49, 229}},           // Grassezza: left
    {{7}, 1, {330, 330}, {118, 118}},          // Tendenza dolce: up left
    {{8}, 1, {330, 330}, {542, 118}},          // Succulenza: up right
    {{9}, 1, {330, 330}, {611, 229}},          // Untuosità: right
}};
// clang-format on

// A vertex of value v sits where its axis crosses the chart's ring v, of
// radius 30 v around the centre (330, 330). The chart's points are placed by
// hand and stand up to 3.7 pixels from these crossings.
constexpr double VertexTolerance = 4.0;

QPointF ringCrossing(const ChartVertex &vertex, int value)
{
    const QPointF centre(330, 330);
    const QPointF inner(vertex.axisInner);
    const QPointF along = QPointF(vertex.axisOuter) - inner;
    const QPointF unit = along / std::hypot(along.x(), along.y());
    const QPointF fromCentre = inner - centre;
    const double radius = 30.0 * value;
    // |fromCentre + s unit| = radius, the root beyond the inner end.
    const double b = QPointF::dotProduct(fromCentre, unit);
    const double c = QPointF::dotProduct(fromCentre, fromCentre) - radius * radius;
    const double s = -b + std::sqrt(std::max(0.0, b * b - c));
    return inner + s * unit;
}

// The whole value a field plots: its number cut toward zero, within 0..10.
int plottedValue(const QString &text, QChar separator)
{
    const long double value = std::trunc(nettarin::score::value(text, separator));
    return int(std::clamp<long double>(value, 0, 10));
}

// Where one profile's rings should be.
struct Polygon {
    QList<QPointF> vertices;   // drawn vertices, in drawing order
    QList<QPointF> candidates; // every non-zero vertex, drawn or not
};

Polygon polygonOf(const QStringList &texts, const std::array<ChartVertex, 6> &layout, QChar separator)
{
    Polygon polygon;
    bool firstShown = false;
    for (std::size_t v = 0; v < layout.size(); ++v) {
        int value = 0;
        for (int k = 0; k < layout[v].rowCount; ++k)
            value = std::max(value, plottedValue(texts[layout[v].rows[std::size_t(k)]], separator));
        if (value == 0)
            continue;
        firstShown = firstShown || v == 0;
        polygon.candidates.append(ringCrossing(layout[v], value));
    }
    // Nothing is drawn unless the first vertex is.
    if (firstShown)
        polygon.vertices = polygon.candidates;
    return polygon;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    const double t = lengthSquared == 0 ? 0 : qBound(0.0, QPointF::dotProduct(p - a, ab) / lengthSquared, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// Is a point within reach of the other polygon's pen (4 pixels wide, rings
// of radius 4), allowing for where its vertices may stand?
bool underPolygon(QPoint p, const Polygon &polygon)
{
    const QList<QPointF> &v = polygon.vertices;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (std::hypot(p.x() - v[i].x(), p.y() - v[i].y()) <= 7.5 + VertexTolerance)
            return true;
        if (distanceToSegment(p, v[i], v[(i + 1) % v.size()]) <= 3.5 + VertexTolerance)
            return true;
    }
    return false;
}

// The four points at the top, bottom, left and right of a vertex ring.
QList<QPoint> ringPoints(QPoint centre)
{
    return {centre + QPoint(4, 0), centre + QPoint(-4, 0), centre + QPoint(0, 4), centre + QPoint(0, -4)};
}

enum class Action {
    TypeCharacter,
    Backspace,
    Delete,
    StepKey,
    CursorKey,
    SelectAll,
    Paste,
    Tab,
    Escape,
    Return,
    SpinButton,
    ClickIntoField,
    ColorListEscape,
    ColorListPick,
    ClickClearButton,
    ClickColorList,
    Wheel,
};

struct WeightedAction {
    Action action;
    int weight;
};

// clang-format off
constexpr std::array<WeightedAction, 17> Actions{{
    {Action::TypeCharacter, 34},
    {Action::Backspace, 6},
    {Action::Delete, 3},
    {Action::StepKey, 10},
    {Action::CursorKey, 6},
    {Action::SelectAll, 3},
    {Action::Paste, 6},
    {Action::Tab, 10},
    {Action::Escape, 3},
    {Action::Return, 2},
    {Action::SpinButton, 10},
    {Action::ClickIntoField, 4},
    {Action::ColorListEscape, 1},
    {Action::ColorListPick, 2},
    {Action::ClickClearButton, 2},
    {Action::ClickColorList, 3},
    {Action::Wheel, 3},
}};
// clang-format on

const QString TypedCharacters = QStringLiteral("0123456789+-,.eE ax/");

const QStringList PastedTexts{
    QStringLiteral("abc"),
    QStringLiteral("12"),
    QStringLiteral("7,5"),
    QStringLiteral("7.5"),
    QStringLiteral("1E19"),
    QStringLiteral("-3"),
    QStringLiteral(" 5 "),
    QStringLiteral("5E1"),
    QString::fromUtf8("Acidità"),
    QStringLiteral("1,5,5"),
    QStringLiteral("eE"),
    QStringLiteral("99999999999999999999"),
    QStringLiteral("+-+"),
    QStringLiteral("0,0001"),
    QStringLiteral("10"),
    QStringLiteral("3"),
    // Blocks of lines: a field keeps the first line only.
    QStringLiteral("7\r\n8"),
    QStringLiteral("6\n"),
    QStringLiteral("\r\n9"),
    QStringLiteral("4\r5"),
    QStringLiteral("2\u20283"),
    QStringLiteral("a\u2029b"),
    QStringLiteral("1\u0085"),
    QStringLiteral("5\v\f6"),
};

} // namespace

class TestKeyStorm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storm_data();
    void storm();

private:
    // The widget that gets a key now: an open list, else the focus.
    ScoreField *focusedField() const;
    QList<ScoreField *> fields() const;
    QStringList allTexts() const;
    QString describeStep(int step, const QString &what) const;

    // What a step must leave behind.
    struct Expectation {
        QStringList texts;
        int refusals = 0;
        // Changes that a later change in the same step undid or replaced.
        int hiddenChanges = 0;
    };

    // One random step; returns what it did.
    QString act(Expectation &expected);
    void clearExpected(QStringList &expected, ProfileKind kind) const;

    // Under the offscreen platform no window manager gives the activation
    // back to the window when a color list closes; do what it would.
    void afterListClosed();

    void checkChart();
    void checkResponsive();

    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QRandomGenerator m_random;
    QChar m_separator;
    std::array<bool, 20> m_pasted{};
    QString m_trail;
};

void TestKeyStorm::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = std::make_unique<MainWindow>(*m_dialogs);
    m_pasted.fill(false);
}

void TestKeyStorm::cleanup()
{
    // A failure shows how the storm got there.
    if (QTest::currentTestFailed())
        qWarning().noquote() << m_trail;
    m_trail.clear();
    m_form.reset();
    m_dialogs.reset();
}

QList<ScoreField *> TestKeyStorm::fields() const
{
    QList<ScoreField *> list;
    for (int row = 1; row <= 9; ++row)
        list.append(m_form->wineField(row));
    for (int row = 1; row <= 11; ++row)
        list.append(m_form->foodField(row));
    return list;
}

QStringList TestKeyStorm::allTexts() const
{
    return m_form->winePanel()->profile().texts + m_form->foodPanel()->profile().texts;
}

ScoreField *TestKeyStorm::focusedField() const
{
    return qobject_cast<ScoreField *>(QApplication::focusWidget());
}

void TestKeyStorm::clearExpected(QStringList &expected, ProfileKind kind) const
{
    const int first = kind == ProfileKind::Wine ? 0 : 9;
    const int count = kind == ProfileKind::Wine ? 9 : 11;
    for (int i = first; i < first + count; ++i)
        expected[i] = QStringLiteral("0");
}

QString TestKeyStorm::act(Expectation &expectation)
{
    QStringList &expected = expectation.texts;
    int total = 0;
    for (const WeightedAction &a : Actions)
        total += a.weight;
    int pick = int(m_random.bounded(total));
    Action action = Actions.front().action;
    for (const WeightedAction &a : Actions) {
        if (pick < a.weight) {
            action = a.action;
            break;
        }
        pick -= a.weight;
    }

    const QList<ScoreField *> all = fields();
    ScoreField *field = focusedField();
    const int index = field ? int(all.indexOf(field)) : -1;
    const QString text = field ? field->text() : QString();
    const int selectionStart = field && field->hasSelectedText() ? field->selectionStart() : 0;
    const int selectionLength = field && field->hasSelectedText() ? int(field->selectedText().size()) : 0;
    const int cursor = field ? field->cursorPosition() : 0;
    QWidget *focus = QApplication::focusWidget();
    const QString where = focus ? focus->objectName() : QStringLiteral("(none)");

    switch (action) {
    case Action::TypeCharacter: {
        const QChar c = TypedCharacters[m_random.bounded(TypedCharacters.size())];
        if (field) {
            if (acceptsTyped(text, c, m_separator)) {
                expected[index] = inserted(text, selectionStart, selectionLength, cursor, QString(c));
            } else {
                ++expectation.refusals;
            }
        } else if (c == u' ' && focus == m_form->winePanel()->clearButton()) {
            clearExpected(expected, ProfileKind::Wine);
        } else if (c == u' ' && focus == m_form->foodPanel()->clearButton()) {
            clearExpected(expected, ProfileKind::Food);
        }
        QTest::keyClick(nettarin::testing::keyTarget(), c.toLatin1());
        if (QApplication::activePopupWidget()) {
            // Space opens a color list; Escape only closes it again.
            nettarin::testing::pressKey(Qt::Key_Escape);
            afterListClosed();
            return QStringLiteral("type '%1' in %2, which opened its list; Escape").arg(c, where);
        }
        return QStringLiteral("type '%1' in %2").arg(c, where);
    }
    case Action::Backspace:
    case Action::Delete: {
        const bool back = action == Action::Backspace;
        if (field) {
            QString after = text;
            if (selectionLength > 0)
                after.remove(selectionStart, selectionLength);
            else if (back && cursor > 0)
                after.remove(cursor - 1, 1);
            else if (!back && cursor < text.size())
                after.remove(cursor, 1);
            expected[index] = after;
        }
        nettarin::testing::pressKey(back ? Qt::Key_Backspace : Qt::Key_Delete);
        return QStringLiteral("%1 in %2").arg(back ? "Backspace" : "Delete", where);
    }
    case Action::StepKey: {
        const bool up = m_random.bounded(2) == 0;
        if (field)
            expected[index] = steppedText(text, up ? +1 : -1, m_separator);
        nettarin::testing::pressKey(up ? Qt::Key_Up : Qt::Key_Down);
        return QStringLiteral("%1 in %2").arg(up ? "Up" : "Down", where);
    }
    case Action::CursorKey: {
        static constexpr Qt::Key Keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = Keys[m_random.bounded(4)];
        const bool shift = m_random.bounded(2) == 0;
        nettarin::testing::pressKey(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        return QStringLiteral("%1key %2 in %3").arg(shift ? "Shift+" : "").arg(QKeySequence(key).toString(), where);
    }
    case Action::SelectAll:
        nettarin::testing::pressKey(Qt::Key_A, Qt::ControlModifier);
        return QStringLiteral("Ctrl+A in %1").arg(where);
    case Action::Paste: {
        const QString pasted = PastedTexts[m_random.bounded(PastedTexts.size())];
        QGuiApplication::clipboard()->setText(pasted);
        if (field) {
            expected[index] = inserted(text, selectionStart, selectionLength, cursor,
                                       nettarin::text::firstLine(pasted));
            if (!typeable(expected[index], m_separator))
                m_pasted[std::size_t(index)] = true;
        }
        const bool shiftInsert = m_random.bounded(4) == 0;
        if (shiftInsert)
            nettarin::testing::pressKey(Qt::Key_Insert, Qt::ShiftModifier);
        else
            nettarin::testing::pressKey(Qt::Key_V, Qt::ControlModifier);
        return QStringLiteral("paste \"%1\" with %2 in %3")
            .arg(QString(pasted).replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n")),
                 shiftInsert ? "Shift+Insert" : "Ctrl+V", where);
    }
    case Action::Tab: {
        const bool back = m_random.bounded(3) == 0;
        nettarin::testing::pressKey(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        return QStringLiteral("%1 from %2").arg(back ? "Shift+Tab" : "Tab", where);
    }
    case Action::Escape: {
        // With Shift or Ctrl held Escape does nothing.
        const int variant = int(m_random.bounded(5));
        const Qt::KeyboardModifiers modifiers = variant == 0 ? Qt::ShiftModifier
            : variant == 1                                   ? Qt::ControlModifier
                                                             : Qt::NoModifier;
        if (modifiers == Qt::NoModifier)
            clearExpected(expected, ProfileKind::Wine);
        nettarin::testing::pressKey(Qt::Key_Escape, modifiers);
        return QStringLiteral("Escape%1 in %2").arg(variant == 0 ? "+Shift" : variant == 1 ? "+Ctrl" : "", where);
    }
    case Action::Return:
        if (focus == m_form->winePanel()->clearButton())
            clearExpected(expected, ProfileKind::Wine);
        else if (focus == m_form->foodPanel()->clearButton())
            clearExpected(expected, ProfileKind::Food);
        nettarin::testing::pressKey(Qt::Key_Return);
        return QStringLiteral("Return in %1").arg(where);
    case Action::SpinButton: {
        const int target = int(m_random.bounded(all.size()));
        const bool up = m_random.bounded(2) == 0;
        auto *button = all[target]->spinButton();
        const QPoint at = up ? QPoint(button->width() / 4, button->height() / 4)
                             : QPoint(button->width() * 3 / 4, button->height() * 3 / 4);
        // The field left (if another) is bounded first; see below.
        expected[target] = steppedText(allTexts()[target], up ? +1 : -1, m_separator);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
        return QStringLiteral("spin %1 %2 from %3").arg(up ? "up" : "down", all[target]->objectName(), where);
    }
    case Action::ClickIntoField: {
        ScoreField *target = all[m_random.bounded(all.size())];
        const QPoint at(2 + int(m_random.bounded(qMax(1, target->width() - target->height() - 4))),
                        target->height() / 2);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        return QStringLiteral("click into %1 from %2").arg(target->objectName(), where);
    }
    case Action::ClickClearButton: {
        const bool wine = m_random.bounded(2) == 0;
        QPushButton *button = wine ? static_cast<QPushButton *>(m_form->winePanel()->clearButton())
                                   : m_form->foodPanel()->clearButton();
        const ProfileKind kind = wine ? ProfileKind::Wine : ProfileKind::Food;
        // The press takes the focus, which brings the field left into
        // 0..10 before the click clears it.
        if (field && (index < 9) == wine) {
            const auto bounded = textLeftBehind(text, m_separator);
            if (bounded && *bounded != QStringLiteral("0"))
                ++expectation.hiddenChanges;
        }
        clearExpected(expected, kind);
        QTest::mouseClick(button, Qt::LeftButton);
        return QStringLiteral("click %1 from %2").arg(button->objectName(), where);
    }
    case Action::ClickColorList: {
        ColorCombo *combo = m_random.bounded(2) == 0 ? m_form->winePanel()->colorCombo()
                                                     : m_form->foodPanel()->colorCombo();
        QTest::mouseClick(combo, Qt::LeftButton);
        if (!QApplication::activePopupWidget()) {
            QTest::qFail("a click opened no colour list", __FILE__, __LINE__);
            return QStringLiteral("click %1").arg(combo->objectName());
        }
        const bool pick = m_random.bounded(2) == 0;
        if (pick) {
            nettarin::testing::pressKey(m_random.bounded(2) == 0 ? Qt::Key_Down : Qt::Key_Up);
            nettarin::testing::pressKey(Qt::Key_Return);
        } else {
            nettarin::testing::pressKey(Qt::Key_Escape);
        }
        afterListClosed();
        return QStringLiteral("click %1 from %2, %3").arg(combo->objectName(), where, pick ? "move, Return" : "Escape");
    }
    case Action::Wheel: {
        // The wheel over a color combo changes nothing and moves no focus.
        ColorCombo *combo = m_random.bounded(2) == 0 ? m_form->winePanel()->colorCombo()
                                                     : m_form->foodPanel()->colorCombo();
        const int pick = int(m_random.bounded(4));
        const int turn = pick < 2 ? pick - 2 : pick - 1; // -2, -1, 1 or 2
        const CardColor color = combo->color();
        nettarin::testing::turnWheel(combo, turn);
        if (combo->color() != color)
            QTest::qFail("the wheel changed a colour", __FILE__, __LINE__);
        else if (QApplication::focusWidget() != focus)
            QTest::qFail("the wheel moved the focus", __FILE__, __LINE__);
        return QStringLiteral("wheel %1 over %2 from %3").arg(turn).arg(combo->objectName(), where);
    }
    case Action::ColorListEscape:
    case Action::ColorListPick: {
        auto *combo = qobject_cast<ColorCombo *>(focus);
        if (!combo)
            return QStringLiteral("(no colour list to open from %1)").arg(where);
        nettarin::testing::pressKey(Qt::Key_F4);
        if (!QApplication::activePopupWidget()) {
            QTest::qFail("F4 opened no colour list", __FILE__, __LINE__);
            return QStringLiteral("F4 on %1").arg(where);
        }
        if (action == Action::ColorListEscape) {
            // Escape only closes the list: nothing is cleared.
            nettarin::testing::pressKey(Qt::Key_Escape);
            afterListClosed();
            return QStringLiteral("open the list of %1, Escape").arg(where);
        }
        nettarin::testing::pressKey(m_random.bounded(2) == 0 ? Qt::Key_Down : Qt::Key_Up);
        nettarin::testing::pressKey(Qt::Key_Return);
        afterListClosed();
        return QStringLiteral("open the list of %1, move, Return").arg(where);
    }
    }
    return QString();
}

void TestKeyStorm::afterListClosed()
{
    // A pick closes the list once the event loop has run.
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000)) {
        QFAIL("the colour list stays open");
        return;
    }
    // Let the platform's activation changes for the list arrive first.
    QTest::qWait(20);
    if (QApplication::activeWindow() == m_form.get())
        return;
    m_form->activateWindow();
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == m_form.get(); }, 2000))
        QFAIL("the window cannot be activated again after its colour list closed");
}

void TestKeyStorm::checkChart()
{
    const Profile wine = m_form->winePanel()->profile();
    const Profile food = m_form->foodPanel()->profile();
    const Polygon winePolygon = polygonOf(wine.texts, WineVertices, m_separator);
    const Polygon foodPolygon = polygonOf(food.texts, FoodVertices, m_separator);
    const QColor wineColor = nettarin::chart::resolveColor(wine.color);
    const QColor foodColor = nettarin::chart::resolveColor(food.color);
    const QImage &image = m_form->chartView()->canvas().image();
    auto pixel = [&image](QPoint p) { return nettarin::testing::logicalPixel(image, p); };
    static const Polygon NoPolygon;

    // Is there a ring in this color near the point: a centre within the
    // tolerance whose four ring points, where the other polygon does not
    // cover them, all show the color?
    auto ringNear = [&](QPointF expected, const QColor &color, const Polygon &other) {
        const int reach = int(std::ceil(VertexTolerance));
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint centre = expected.toPoint() + QPoint(dx, dy);
                if (std::hypot(centre.x() - expected.x(), centre.y() - expected.y()) > VertexTolerance + 0.5)
                    continue;
                int seen = 0;
                bool all = true;
                for (const QPoint &p : ringPoints(centre)) {
                    if (underPolygon(p, other))
                        continue;
                    ++seen;
                    all = all && pixel(p) == color;
                }
                if (seen > 0 && all)
                    return true;
            }
        }
        return false;
    };
    auto where = [](QPointF p) { return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1); };

    // The food polygon lies on top: each of its vertices shows a ring.
    for (const QPointF &vertex : foodPolygon.vertices)
        QVERIFY2(ringNear(vertex, foodColor, NoPolygon), qPrintable("no food ring near " + where(vertex)));
    // The wine rings show where the food polygon does not cover them.
    for (const QPointF &vertex : winePolygon.vertices) {
        bool covered = true;
        for (const QPoint &p : ringPoints(vertex.toPoint()))
            covered = covered && underPolygon(p, foodPolygon);
        if (!covered)
            QVERIFY2(ringNear(vertex, wineColor, foodPolygon), qPrintable("no wine ring near " + where(vertex)));
    }
    // A profile whose first vertex is 0 draws nothing: none of its other
    // vertices shows a ring in its color (where that color can be told
    // from the frame and the other polygon).
    const auto checkAbsent = [&](const Polygon &polygon, const QColor &color, const Polygon &other,
                                 const QColor &otherColor) {
        // Greys are also the edges of the black frame lines.
        const bool grey = color.red() == color.green() && color.green() == color.blue();
        if (!polygon.vertices.isEmpty() || grey || color == otherColor)
            return;
        for (const QPointF &vertex : polygon.candidates)
            QVERIFY2(!ringNear(vertex, color, other), qPrintable("a ring of an undrawn profile near " + where(vertex)));
    };
    checkAbsent(winePolygon, wineColor, foodPolygon, foodColor);
    checkAbsent(foodPolygon, foodColor, winePolygon, wineColor);
}

void TestKeyStorm::checkResponsive()
{
    bool delivered = false;
    QTimer::singleShot(0, m_form.get(), [&delivered] { delivered = true; });
    QCoreApplication::processEvents();
    QCOMPARE(delivered, true);
    QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(nullptr));
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m_form.get()));
}

QString TestKeyStorm::describeStep(int step, const QString &what) const
{
    return QStringLiteral("step %1: %2; focus now %3; texts %4")
        .arg(step)
        .arg(what, nettarin::testing::focusName(), allTexts().join(QLatin1Char('|')));
}

// clang-format off
void TestKeyStorm::storm_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("steps");

    QTest::newRow("decimal comma, seed 1") << 1u << QChar(u',') << 1500;
    QTest::newRow("decimal point, seed 2") << 2u << QChar(u'.') << 1500;
    QTest::newRow("decimal comma, seed 3") << 3u << QChar(u',') << 1500;
}
// clang-format on

void TestKeyStorm::storm()
{
    QFETCH(quint32, seed);
    QFETCH(QChar, separator);
    QFETCH(int, steps);

    m_random.seed(seed);
    m_separator = separator;
    m_form->setDecimalSeparator(separator);
    QVERIFY(nettarin::testing::showActive(m_form.get()));
    QCOMPARE(nettarin::testing::focusName(), QStringLiteral("V1"));

    QList<ScoreField *> all = fields();
    int refusals = 0;
    for (ScoreField *field : all)
        connect(field, &ScoreField::characterRefused, this, [&refusals] { ++refusals; });

    QStringList trail;
    for (int step = 0; step < steps; ++step) {
        const QStringList before = allTexts();
        const CardColor wineColorBefore = m_form->winePanel()->colorCombo()->color();
        const CardColor foodColorBefore = m_form->foodPanel()->colorCombo()->color();
        ScoreField *focusBefore = focusedField();
        const int redrawsBefore = m_form->redrawCount();
        const int refusalsBefore = refusals;

        Expectation expectation;
        expectation.texts = before;
        const QString what = act(expectation);
        QStringList &expected = expectation.texts;
        if (QTest::currentTestFailed())
            return;
        // A field the focus left is brought into 0..10.
        if (focusBefore && focusedField() != focusBefore) {
            const int index = int(all.indexOf(focusBefore));
            if (const auto bounded = textLeftBehind(expected[index], m_separator))
                expected[index] = *bounded;
        }

        trail.append(describeStep(step, what));
        if (trail.size() > 12)
            trail.removeFirst();
        m_trail = QStringLiteral("seed %1, the last steps:\n").arg(seed) + trail.join(QLatin1Char('\n'));
        auto failed = [] { return QTest::currentTestFailed(); };

        const QStringList after = allTexts();
        QCOMPARE(after, expected);
        if (failed())
            return;
        QCOMPARE(refusals - refusalsBefore, expectation.refusals);
        if (failed())
            return;

        // Every field either passes the typing filter or was pasted into.
        for (int i = 0; i < all.size(); ++i) {
            if (typeable(after[i], m_separator))
                m_pasted[std::size_t(i)] = false;
            if (!m_pasted[std::size_t(i)])
                QVERIFY2(typeable(after[i], m_separator),
                         qPrintable(all[i]->objectName() + QLatin1String(": ") + after[i]));
        }
        if (failed())
            return;

        // One redraw for each change of a text or a color, none without
        // (a digit typed over the same digit selected changes nothing).
        int changes = expectation.hiddenChanges;
        for (int i = 0; i < all.size(); ++i)
            changes += before[i] != after[i] ? 1 : 0;
        changes += m_form->winePanel()->colorCombo()->color() != wineColorBefore ? 1 : 0;
        changes += m_form->foodPanel()->colorCombo()->color() != foodColorBefore ? 1 : 0;
        QCOMPARE(m_form->redrawCount() - redrawsBefore, changes);
        if (failed())
            return;

        checkChart();
        if (failed())
            return;
        checkResponsive();
        if (failed())
            return;
    }
    QCOMPARE(m_dialogs->errors, QStringList());
    QCOMPARE(m_dialogs->openRequests.size(), 0);
}

QTEST_MAIN(TestKeyStorm)
#include "tst_keystorm.moc"
