#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace nettarin::score {

// The rules of a score field: its text is the state; everything else is
// derived from it. All fields share these settings.
inline constexpr int MinValue = 0;
inline constexpr int MaxValue = 10;
inline constexpr int Increment = 1;

using Real = long double;

// The text read as a decimal number, or nothing when it is not one.
std::optional<Real> readNumber(QStringView text, QChar decimalSeparator);

// The field's value: the text read as a number, 0 when it is not one.
Real value(QStringView text, QChar decimalSeparator);

// The value truncated toward zero; saturates at the 32-bit bounds.
qint32 truncateToInt32(Real value);
qint32 integerValue(QStringView text, QChar decimalSeparator);

// The value brought into MinValue..MaxValue.
Real bound(Real value);

// What setting a value writes: bounded, then rounded to a whole number with
// halves away from zero ("0" to "10").
QString formatValue(Real value);

// May this character be typed into a field holding this text? Tested against
// the whole text, whatever part of it is selected.
bool mayType(QStringView text, QChar ch, QChar decimalSeparator);

struct StepResult {
    QString text;
    bool changed;
};

// One step up (+1) or down (-1) from the text.
StepResult step(QStringView text, int direction, QChar decimalSeparator);

// The text a field takes when the focus leaves it, if it changes.
std::optional<QString> textOnLeave(QStringView text, QChar decimalSeparator);

// The decimal separator of the user's regional settings.
QChar systemDecimalSeparator();

} // namespace nettarin::score
