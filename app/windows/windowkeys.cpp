/*
 * Keeps the window's shortcuts in one constant table, a row per action, and derives key sequences,
 * tooltips and the printed key list from it. windowKey() finds a row, keysOf() parses its keys,
 * and the text functions format the result. The order of the rows is the order of the lines in
 * keyListText().
 */
#include "app/windows/windowkeys.h"

#include <QStringList>

#include <array>

namespace nettarin::app {

namespace {

// The keys are picked not to clash with the desktop's editing keys, which
// the score fields keep for themselves (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X...),
// nor with one another.
constexpr std::array<const char *, 1> OpenKeys{"Ctrl+O"};
// Each key list is a named constant because a table row holds only a span, which needs storage
// that outlives it.
constexpr std::array<const char *, 1> SaveWineKeys{"Ctrl+S"};
constexpr std::array<const char *, 1> SaveFoodKeys{"Ctrl+Alt+S"};
constexpr std::array<const char *, 1> EvaluationKeys{"Ctrl+E"};
constexpr std::array<const char *, 1> InformationKeys{"F1"};
constexpr std::array<const char *, 1> CopyChartKeys{"Ctrl+Shift+C"};
constexpr std::array<const char *, 1> SaveChartKeys{"Ctrl+Shift+S"};
constexpr std::array<const char *, 1> PrintChartKeys{"Ctrl+P"};
constexpr std::array<const char *, 1> SaveSheetKeys{"Ctrl+Shift+E"};
constexpr std::array<const char *, 1> PrintSheetKeys{"Ctrl+Shift+P"};
constexpr std::array<const char *, 1> OpenClassKeys{"Ctrl+Shift+O"};
constexpr std::array<const char *, 1> CollectKeys{"Ctrl+Shift+R"};
constexpr std::array<const char *, 1> PresentKeys{"F11"};
constexpr std::array<const char *, 1> UndoKeys{"Ctrl+Z"};
// Order matters: keyTextOf() shows only the first, Ctrl+Shift+Z, while keyListText() names both.
constexpr std::array<const char *, 2> RedoKeys{"Ctrl+Shift+Z", "Ctrl+Y"};

// clang-format off
constexpr std::array<WindowKey, 15> WindowKeys{{
    {WindowAction::OpenCard, "openCard",
     "apre una scheda vino (.vvv) o alimenti (.aaa)", OpenKeys},
    {WindowAction::SaveWineCard, "saveWineCard", "salva la scheda vino", SaveWineKeys},
    {WindowAction::SaveFoodCard, "saveFoodCard", "salva la scheda cibo", SaveFoodKeys},
    {WindowAction::ShowEvaluation, "showEvaluation", "apre la valutazione dell'abbinamento", EvaluationKeys},
    {WindowAction::ShowInformation, "showInformation", "mostra le informazioni", InformationKeys},
    {WindowAction::CopyChart, "copyChart", "copia il grafico", CopyChartKeys},
    {WindowAction::SaveChart, "saveChart", "salva il grafico", SaveChartKeys},
    {WindowAction::PrintChart, "printChart", "stampa il grafico", PrintChartKeys},
    {WindowAction::SaveSheet, "saveSheet", "salva la scheda di abbinamento in PDF", SaveSheetKeys},
    {WindowAction::PrintSheet, "printSheet", "stampa la scheda di abbinamento", PrintSheetKeys},
    {WindowAction::OpenClass, "openClass", "apre le schede di una classe", OpenClassKeys},
    {WindowAction::Collect, "collect", "raccoglie le schede dai telefoni", CollectKeys},
    {WindowAction::Present, "present", "mostra il grafico a tutto schermo", PresentKeys},
    {WindowAction::Undo, "undo", "annulla l'ultima modifica", UndoKeys},
    {WindowAction::Redo, "redo", "ripete la modifica annullata", RedoKeys},
}};
// clang-format on

} // namespace

// The span views the constant table, so it stays valid for the whole run.
std::span<const WindowKey> windowKeys()
{
    return WindowKeys;
}

// Searches the table row by row and returns a reference into it. A new action needs a row, and the
// array's size raised with it: without a match the search runs into Q_UNREACHABLE(), which is
// undefined behaviour.
const WindowKey &windowKey(WindowAction action)
{
    for (const WindowKey &key : WindowKeys) {
        if (key.action == action)
            return key;
    }
    // Every action has its row.
    Q_UNREACHABLE();
}

// The keys are parsed as portable text, so the table reads the same whatever the platform or the
// user's language; only the text shown to the user is native.
QList<QKeySequence> keysOf(WindowAction action)
{
    QList<QKeySequence> sequences;
    for (const char *key : windowKey(action).keys)
        sequences.append(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
    return sequences;
}

// constFirst() needs a non-empty list, so every row must have at least one key.
QString keyTextOf(WindowAction action)
{
    return keysOf(action).constFirst().toString(QKeySequence::NativeText);
}

QString withKey(const QString &tip, WindowAction action)
{
    // Both values go in with one arg() call, so a "%1" or "%2" inside the tip itself is left as it
    // is.
    return QStringLiteral("%1 (%2)").arg(tip, keyTextOf(action));
}

// Builds one line per row with all its keys, joined without a trailing newline. For Redo and an
// empty map, where the native text equals the portable one, the line is "Ctrl+Shift+Z, Ctrl+Y:
// ripete la modifica annullata".
QString keyListText(const QMap<WindowAction, QString> &doingNow)
{
    QStringList lines;
    for (const WindowKey &key : WindowKeys) {
        QStringList names;
        for (const QKeySequence &sequence : keysOf(key.action))
            names.append(sequence.toString(QKeySequence::NativeText));
        lines.append(QStringLiteral("%1: %2").arg(names.join(QStringLiteral(", ")),
                                                  doingNow.value(key.action, QString::fromUtf8(key.description))));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace nettarin::app
