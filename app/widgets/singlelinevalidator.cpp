#include "app/widgets/singlelinevalidator.h"

#include "model/linebreaks.h"

namespace nettarin::app {

SingleLineValidator::SingleLineValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State SingleLineValidator::validate(QString &input, int &pos) const
{
    const qsizetype cut = text::indexOfLineBreak(input);
    if (cut < 0)
        return Acceptable;
    // The field held no line break before, so the break came with the text
    // just brought in, which ends at the cursor: what follows the break up to
    // the cursor goes, what follows the cursor was there before and stays.
    const qsizetype keptFrom = pos > cut ? qsizetype(pos) : input.size();
    input = input.first(cut) + text::firstLine(QStringView(input).sliced(keptFrom));
    pos = int(cut);
    return Acceptable;
}

} // namespace nettarin::app
