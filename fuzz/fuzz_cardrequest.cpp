// Any bytes as the body of a card's post, read as JSON and as the page's
// form, for a wine and a dish: a request is either refused with a sentence
// or gives a name the students may give and one whole value 0..10 per field;
// the file name it makes stays a plain name in the class's folder.

#include "collect/cardrequest.h"
#include "collect/collectsession.h"
#include "fuzz/fuzzsupport.h"

using namespace nettarin;
using namespace nettarin::collect;

namespace {

void checkRequest(const QByteArray &body, BodyFormat format, ProfileKind kind)
{
    const CardRequest request = readCardRequest(body, format, kind);
    if (!request.error.isEmpty()) {
        NETTARIN_FUZZ_CHECK(request.error.endsWith(QLatin1Char('.')), request.error);
        return;
    }
    NETTARIN_FUZZ_CHECK(checkName(request.name).has_value(), fuzz::describe(request.name));
    NETTARIN_FUZZ_CHECK(request.values.size() == fieldCount(kind), request.values.size());
    for (const int value : request.values)
        NETTARIN_FUZZ_CHECK(value >= 0 && value <= 10, value);
    const QString base = fileBaseOf(request.name);
    NETTARIN_FUZZ_CHECK(!base.isEmpty() && !base.startsWith(QLatin1Char('.')) && !base.contains(QLatin1Char('/'))
                            && base.toUcs4().size() <= MaxNameLength,
                        fuzz::describe(base));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const BodyFormat format : {BodyFormat::Json, BodyFormat::Form}) {
        checkRequest(body, format, ProfileKind::Wine);
        checkRequest(body, format, ProfileKind::Food);
    }
    return 0;
}
