#include "model/tastingcontext.h"

namespace nettarin {

namespace {

struct ContextText {
    const char *caption;
    QString TastingContext::*text;
};

constexpr ContextText ContextTexts[] = {
    {"Titolo", &TastingContext::title},    {"Vino", &TastingContext::wine},
    {"Abbinato a", &TastingContext::dish}, {"Data della degustazione", &TastingContext::date},
    {"Corso", &TastingContext::course},    {"Docente", &TastingContext::teacher},
};

} // namespace

bool TastingContext::isEmpty() const
{
    return contextLines(*this).isEmpty();
}

QList<ContextLine> contextLines(const TastingContext &context)
{
    QList<ContextLine> lines;
    for (const ContextText &field : ContextTexts) {
        if (!(context.*field.text).isEmpty())
            lines.append({QString::fromUtf8(field.caption), context.*field.text});
    }
    return lines;
}

TastingContext contextOver(const TastingContext &base, const TastingContext &over)
{
    TastingContext merged = base;
    for (const ContextText &field : ContextTexts) {
        if (!(over.*field.text).isEmpty())
            merged.*field.text = over.*field.text;
    }
    return merged;
}

} // namespace nettarin
