#include "model/classformation.h"

#include "model/card.h"

#include <utility>

namespace nettarin::classroom {

CardsByKind sortByKind(const QStringList &paths)
{
    CardsByKind sorted;
    for (const QString &path : paths) {
        const std::optional<ProfileKind> kind = card::kindForFileName(path);
        if (!kind)
            sorted.notCards.append(path);
        else
            (*kind == ProfileKind::Wine ? sorted.wines : sorted.dishes).append(path);
    }
    return sorted;
}

ClassSide classSide(const QStringList &wines, const QStringList &dishes, const std::optional<QString> &reference)
{
    ClassSide side;
    const std::optional<ProfileKind> referenceKind = reference ? card::kindForFileName(*reference) : std::nullopt;
    side.referenceNotACard = reference && !referenceKind;
    side.bothRepeated = wines.size() > 1 && dishes.size() > 1;
    if (side.bothRepeated)
        side.kind = referenceKind.value_or(ProfileKind::Wine);
    else if (wines.size() > 1)
        side.kind = ProfileKind::Wine;
    else if (dishes.size() > 1)
        side.kind = ProfileKind::Food;
    else
        side.kind = referenceKind;
    if (!side.kind)
        return side;
    const bool wineClass = *side.kind == ProfileKind::Wine;
    side.cards = wineClass ? wines : dishes;
    side.otherCards = wineClass ? dishes : wines;
    side.referenceOfOtherKind = referenceKind && *referenceKind != *side.kind;
    return side;
}

OneKindClass oneKindClass(const QStringList &cards, const std::optional<QString> &reference,
                          std::optional<ProfileKind> kind)
{
    OneKindClass formed;
    QStringList every = cards;
    if (reference)
        every.append(*reference);
    for (const QString &path : std::as_const(every)) {
        if (!card::kindForFileName(path)) {
            formed.problem = KindProblem{KindFault::NotACard, path};
            break;
        }
    }
    if (!kind && !cards.isEmpty())
        kind = card::kindForFileName(cards.front());
    if (!kind && reference)
        kind = card::kindForFileName(*reference);
    formed.kind = kind.value_or(ProfileKind::Wine);
    if (formed.problem)
        return formed;
    for (const QString &path : cards) {
        if (card::kindForFileName(path) != formed.kind) {
            formed.problem = KindProblem{KindFault::CardOfOtherKind, path};
            return formed;
        }
    }
    if (reference && card::kindForFileName(*reference) != formed.kind)
        formed.problem = KindProblem{KindFault::ReferenceOfOtherKind, *reference};
    return formed;
}

std::optional<TooFew> tooFewCards(qsizetype cards, bool hasReference)
{
    if (cards < 1)
        return TooFew::NoCard;
    if (cards < 2 && !hasReference)
        return TooFew::OneCardWithoutReference;
    return std::nullopt;
}

QString tooFewText(TooFew tooFew)
{
    if (tooFew == TooFew::NoCard)
        return QStringLiteral("Nessuna scheda leggibile nella classe.");
    return QStringLiteral("Una sola scheda: serve un riferimento per correggerla.");
}

Result<CardValues> readValues(const QString &path, QChar decimalSeparator, const CardReader &read)
{
    const Result<Profile> profile = read(path);
    if (!profile)
        return profile.error();
    return CardValues{plottedValues(*profile, decimalSeparator), profile->color,
                      missingFields(*profile, decimalSeparator)};
}

void StudentCards::add(const QString &card, Values cardValues, CardColor cardColor, MissingFields cardMissing)
{
    if (cards.isEmpty())
        color = cardColor;
    cards.append(card);
    values.append(std::move(cardValues));
    missing.append(std::move(cardMissing));
}

StudentCards readStudentCards(const QStringList &paths, QChar decimalSeparator, const CardReader &read)
{
    StudentCards students;
    students.cards.reserve(paths.size());
    students.values.reserve(paths.size());
    for (const QString &path : paths) {
        Result<CardValues> card = readValues(path, decimalSeparator, read);
        if (!card) {
            students.unreadable.append({path, card.error().shownMessage()});
            continue;
        }
        students.add(path, std::move(card->values), card->color, std::move(card->missing));
    }
    return students;
}

Result<NamedClass> namedClass(ProfileKind kind, const StudentCards &students,
                              const std::optional<QString> &referenceName, const std::optional<Values> &reference)
{
    Result<ClassSummary> summary = summarize(kind, students.values, reference, students.missing);
    if (!summary)
        return summary.error();
    return NamedClass{*std::move(summary), students.cards, reference ? referenceName : std::nullopt};
}

} // namespace nettarin::classroom
