#include "tools/cardreading.h"

#include "model/card.h"
#include "model/errors.h"

namespace nettarin::tools {

std::optional<Profile> readCard(const QString &path, ProfileKind kind, QString &error)
{
    try {
        return card::load(path, kind);
    } catch (const NettarinError &failure) {
        error = path + QStringLiteral(": ") + messageForErrorBox(failure.message());
        return std::nullopt;
    }
}

} // namespace nettarin::tools
