#include "app/dialogs/cardfiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace nettarin::app {

std::optional<ProfileKind> cardKindForFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vvv"))
        return ProfileKind::Wine;
    if (suffix == QLatin1String("aaa"))
        return ProfileKind::Food;
    return std::nullopt;
}

QString notACardMessage(const QString &path)
{
    return QStringLiteral("Il file \"%1\" non è una scheda: si aprono solo le schede vino (.vvv) e le "
                          "schede alimenti (.aaa)")
        .arg(path);
}

QStringList droppedCards(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList cards;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile() || !cardKindForFile(url.toLocalFile()))
            return {};
        cards.append(url.toLocalFile());
    }
    return cards;
}

QStringList lastCardOfEachKind(const QStringList &cards)
{
    QString wine;
    QString food;
    for (const QString &card : cards) {
        const std::optional<ProfileKind> kind = cardKindForFile(card);
        if (kind == ProfileKind::Wine)
            wine = card;
        else if (kind == ProfileKind::Food)
            food = card;
    }
    QStringList result;
    if (!wine.isEmpty())
        result.append(wine);
    if (!food.isEmpty())
        result.append(food);
    return result;
}

} // namespace nettarin::app
