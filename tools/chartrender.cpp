#include "chartrender.h"

#include "card.h"
#include "chartcanvas.h"
#include "errors.h"
#include "pairingchart.h"
#include "scorefield.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

namespace nettarin::tools {

QString usageLine()
{
    return QStringLiteral("usage: nettarin-chart [--wine CARD.vvv] [--food CARD.aaa] -o OUT.png");
}

ParsedArguments parseArguments(const QStringList &arguments)
{
    ParsedArguments parsed;
    const auto fail = [&](const QString &why) {
        parsed.usageError = why;
        return parsed;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        QString *target = nullptr;
        if (arg == QLatin1String("--wine"))
            target = &parsed.request.wineCard;
        else if (arg == QLatin1String("--food"))
            target = &parsed.request.foodCard;
        else if (arg == QLatin1String("-o") || arg == QLatin1String("--output"))
            target = &parsed.request.output;
        else
            return fail(QStringLiteral("unknown argument '%1'").arg(arg));
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
            return fail(QStringLiteral("%1 needs a file name").arg(arg));
        if (!target->isEmpty())
            return fail(QStringLiteral("%1 given twice").arg(arg));
        *target = arguments[++i];
    }
    if (parsed.request.output.isEmpty())
        return fail(QStringLiteral("no output file (-o OUT.png)"));
    if (!parsed.request.output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return fail(QStringLiteral("the output file must end in .png"));
    return parsed;
}

namespace {

Profile profileFrom(const QString &path, ProfileKind kind)
{
    return path.isEmpty() ? startupProfile(kind) : card::load(path, kind);
}

} // namespace

QString renderChart(const ChartRequest &request)
{
    const QChar separator = score::systemDecimalSeparator();
    Profile wine = startupProfile(ProfileKind::Wine);
    Profile food = startupProfile(ProfileKind::Food);
    try {
        wine = profileFrom(request.wineCard, ProfileKind::Wine);
    } catch (const NettarinError &error) {
        return request.wineCard + QStringLiteral(": ") + messageForErrorBox(error.message());
    }
    try {
        food = profileFrom(request.foodCard, ProfileKind::Food);
    } catch (const NettarinError &error) {
        return request.foodCard + QStringLiteral(": ") + messageForErrorBox(error.message());
    }

    chart::ChartCanvas canvas;
    chart::drawFrameAtCreation(canvas);
    chart::ridisegna(canvas, wine, food, separator);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.image().save(&buffer, "PNG"))
        return request.output + QStringLiteral(": the image could not be encoded.");

    QSaveFile out(request.output);
    if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size() || !out.commit())
        return request.output + QStringLiteral(": ") + messageForErrorBox(out.errorString());
    return QString();
}

} // namespace nettarin::tools
