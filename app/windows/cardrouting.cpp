#include "app/windows/cardrouting.h"

#include "app/dialogs/cardfiles.h"
#include "model/classformation.h"

#include <QHash>

#include <algorithm>

namespace nettarin::app {

namespace {

CardFailure notACard(const QString &path)
{
    return {path, notACardMessage(path), notACardReason()};
}

} // namespace

CardRouting routeCards(const QStringList &paths, const QString &reference)
{
    CardRouting routing;
    const classroom::CardsByKind sorted = classroom::sortByKind(paths);
    for (const QString &path : sorted.notCards)
        routing.failures.append(notACard(path));
    const classroom::ClassSide side = classroom::classSide(
        sorted.wines, sorted.dishes, reference.isEmpty() ? std::nullopt : std::optional<QString>(reference));
    if (side.referenceNotACard) {
        routing.failures.append(notACard(reference));
    } else {
        routing.classKind = side.kind;
        routing.classCards = side.cards;
    }
    for (ProfileKind kind : {ProfileKind::Wine, ProfileKind::Food}) {
        const QStringList &cards = kind == ProfileKind::Wine ? sorted.wines : sorted.dishes;
        // The last card of a kind is the one that stands.
        if (!cards.isEmpty() && routing.classKind != kind)
            routing.loads.append({kind, cards.back()});
    }
    return routing;
}

void keepClassOfReadableCards(CardRouting &routing, const QString &reference, const CardCheck &read)
{
    if (!routing.classKind || !reference.isEmpty())
        return;
    QStringList readable;
    QList<CardFailure> failed;
    for (const QString &card : routing.classCards) {
        if (const Result<void> checked = read(card); !checked) {
            failed.append({card, checked.error().message, checked.error().message});
        } else {
            readable.append(card);
            if (readable.size() > 1)
                return;
        }
    }
    const ProfileKind kind = *routing.classKind;
    routing.classKind.reset();
    routing.classCards.clear();
    routing.failures += failed;
    if (!readable.isEmpty()) {
        // The wine's load first.
        const auto at = kind == ProfileKind::Wine ? routing.loads.begin() : routing.loads.end();
        routing.loads.insert(at, {kind, readable.front()});
    }
}

Result<ProfileKind> chosenClassKind(const QStringList &cards)
{
    const classroom::OneKindClass formed = classroom::oneKindClass(cards);
    if (formed.problem)
        return Error(QStringLiteral("Una classe è fatta di schede di un solo tipo: tutte schede vino "
                                    "(.vvv) o tutte schede alimenti (.aaa)."));
    return formed.kind;
}

void sortFailures(QList<CardFailure> &failures, const QStringList &paths)
{
    // Each name's first place, looked up once: thousands of names that are
    // no card must not be searched for at every comparison.
    QHash<QString, qsizetype> places;
    places.reserve(paths.size());
    for (qsizetype i = paths.size() - 1; i >= 0; --i)
        places.insert(paths[i], i);
    const auto placeOf = [&places](const CardFailure &failure) { return places.value(failure.path, -1); };
    std::stable_sort(failures.begin(), failures.end(),
                     [&placeOf](const CardFailure &a, const CardFailure &b) { return placeOf(a) < placeOf(b); });
}

} // namespace nettarin::app
