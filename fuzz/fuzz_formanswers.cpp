// Any bytes as a form's CSV export, read as a wine's, a dish's and of the
// kind its header says: the header is refused with a sentence, or every row
// is a card (a name, one answer per field, each empty or a whole number
// 0..10) or refused on a line of the file, in the file's order.

#include "fuzz/fuzzsupport.h"
#include "model/formanswers.h"

#include <optional>

using namespace nettarin;

namespace {

void checkAnswers(const QByteArray &bytes, std::optional<ProfileKind> kind)
{
    const Result<formanswers::FormAnswers> read = formanswers::read(bytes, kind);
    if (!read) {
        NETTARIN_FUZZ_CHECK(!read.error().message.isEmpty(), 0);
        return;
    }
    if (kind)
        NETTARIN_FUZZ_CHECK(read->kind == *kind, 0);
    const int lines = int(bytes.count('\n')) + 1;
    int previous = 1;
    for (const formanswers::AnswerRow &row : read->rows) {
        NETTARIN_FUZZ_CHECK(row.line > previous && row.line <= lines, row.line);
        previous = row.line;
        NETTARIN_FUZZ_CHECK(!row.name.isEmpty() && row.name == row.name.trimmed(), fuzz::describe(row.name));
        NETTARIN_FUZZ_CHECK(row.texts.size() == fieldCount(read->kind), row.texts.size());
        for (const QString &text : row.texts) {
            bool number = false;
            const int value = text.toInt(&number);
            NETTARIN_FUZZ_CHECK(text.isEmpty()
                                    || (number && value >= 0 && value <= 10 && QString::number(value) == text),
                                fuzz::describe(text));
        }
    }
    previous = 1;
    for (const formanswers::RefusedRow &row : read->refused) {
        NETTARIN_FUZZ_CHECK(row.line > 1 && row.line >= previous && row.line <= lines, row.line);
        NETTARIN_FUZZ_CHECK(!row.reason.isEmpty(), row.line);
        previous = row.line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkAnswers(bytes, std::nullopt);
    checkAnswers(bytes, ProfileKind::Wine);
    checkAnswers(bytes, ProfileKind::Food);
    return 0;
}
