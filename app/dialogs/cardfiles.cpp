#include "app/dialogs/cardfiles.h"

#include "model/card.h"
#include "model/localtext.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace nettarin::app {

FileFilter cardFilter(ProfileKind kind)
{
    if (kind == ProfileKind::Wine)
        return {QStringLiteral("Scheda VINO"), QStringLiteral("*.vvv"), QStringLiteral("vvv")};
    return {QStringLiteral("Scheda ALIMENTI"), QStringLiteral("*.aaa"), QStringLiteral("aaa")};
}

FileFilter cardFilter(BothKinds asked)
{
    return {asked == BothKinds::EitherCard ? QStringLiteral("Schede VINO e ALIMENTI")
                                           : QStringLiteral("Schede VINO o ALIMENTI"),
            QStringLiteral("*.vvv *.aaa"), QString()};
}

QString notACardMessage(const QString &path)
{
    return QStringLiteral("Il file \"%1\" non è una scheda: si aprono solo le schede vino (.vvv) e le "
                          "schede alimenti (.aaa)")
        .arg(shownName(path));
}

QString notACardReason()
{
    return QStringLiteral("non è una scheda vino (.vvv) né alimenti (.aaa).");
}

namespace {

// The file a file:// address names, byte for byte: its path is decoded from
// the percent-escapes to bytes, where QUrl::toLocalFile() would turn the bytes
// that are not UTF-8 into U+FFFD and name another file.
QString localFileOf(const QUrl &url)
{
    QString path = fromLocalBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    const QString host = url.host();
    if (host.isEmpty())
        return path;
    return QStringLiteral("//") + host + (path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + path;
}

} // namespace

QStringList droppedCards(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    QStringList cards;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        const QString file = localFileOf(url);
        if (!card::kindForFileName(file))
            return {};
        cards.append(file);
    }
    return cards;
}

} // namespace nettarin::app
