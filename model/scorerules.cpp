#include "model/scorerules.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace nettarin::score {

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Decimal exponents beyond these cannot give a finite non-zero value of the
// extended range (about 3.6e-4951 to 1.19e4932).
constexpr long long LargestDecimalExponent = 4933;
constexpr long long SmallestDecimalExponent = -4952;

// The position of the first character from `i` on that is not a space.
qsizetype skipSpaces(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

// Reads an optional "+" or "-" at `i`; true for "-".
bool readSign(QStringView text, qsizetype &i)
{
    if (i >= text.size() || (text[i] != u'+' && text[i] != u'-'))
        return false;
    return text[i++] == u'-';
}

// Reads the decimal digits from `i` on; none may be there.
QStringView readDigits(QStringView text, qsizetype &i)
{
    const qsizetype start = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return text.sliced(start, i - start);
}

// Reads an optional exponent at `i`: "E" or "e", a sign and digits; 0 when
// there is none.
long long readExponent(QStringView text, qsizetype &i)
{
    if (i >= text.size() || (text[i] != u'E' && text[i] != u'e'))
        return 0;
    ++i;
    const bool negative = readSign(text, i);
    long long exponent = 0;
    for (const QChar digit : readDigits(text, i)) {
        // Saturate: anything this large is out of range anyway.
        if (exponent < 1000000)
            exponent = exponent * 10 + (digit.unicode() - u'0');
    }
    return negative ? -exponent : exponent;
}

// The value of the digits before and after the separator, times ten to the
// exponent, negated when `negative` (a zero stays +0); nothing when it is
// too large.
std::optional<Real> fromDigits(QStringView integerDigits, QStringView fractionDigits, long long exponent, bool negative)
{
    // Significant digits without leading zeros, and the decimal exponent of
    // the first of them.
    std::string digits;
    digits.reserve(std::size_t(integerDigits.size() + fractionDigits.size()));
    for (QChar c : integerDigits)
        digits.push_back(char(c.unicode()));
    for (QChar c : fractionDigits)
        digits.push_back(char(c.unicode()));
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos)
        return Real(0);

    const long long magnitude = exponent + (long long)integerDigits.size() - 1 - (long long)firstSignificant;
    if (magnitude > LargestDecimalExponent)
        return std::nullopt;
    if (magnitude < SmallestDecimalExponent)
        return Real(0);

    std::string normalized;
    normalized.reserve(digits.size() + 16);
    normalized.append(digits, firstSignificant, std::string::npos);
    normalized += 'e';
    normalized += std::to_string(exponent + (long long)integerDigits.size() - (long long)digits.size());

    Real value = 0;
    const auto [end, error] = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value,
                                              std::chars_format::scientific);
    if (error == std::errc::result_out_of_range)
        return magnitude > 0 ? std::nullopt : std::optional<Real>(Real(0));
    if (error != std::errc() || end != normalized.data() + normalized.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<Real> readNumber(QStringView text, QChar decimalSeparator)
{
    const qsizetype n = text.size();
    qsizetype i = skipSpaces(text, 0);
    const bool negative = readSign(text, i);
    const QStringView integerDigits = readDigits(text, i);

    bool hasSeparator = false;
    QStringView fractionDigits;
    if (i < n && text[i] == decimalSeparator) {
        hasSeparator = true;
        ++i;
        fractionDigits = readDigits(text, i);
    }
    if (integerDigits.isEmpty() && !hasSeparator)
        return std::nullopt;

    const long long exponent = readExponent(text, i);
    if (skipSpaces(text, i) != n)
        return std::nullopt;

    return fromDigits(integerDigits, fractionDigits, exponent, negative);
}

Real value(QStringView text, QChar decimalSeparator)
{
    return readNumber(text, decimalSeparator).value_or(Real(MinValue));
}

qint32 truncateToInt32(Real value)
{
    const Real truncated = std::trunc(value);
    if (truncated >= Real(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (truncated <= Real(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(truncated);
}

qint32 integerValue(QStringView text, QChar decimalSeparator)
{
    return truncateToInt32(value(text, decimalSeparator));
}

Real bound(Real value)
{
    if (value < Real(MinValue))
        return Real(MinValue);
    if (value > Real(MaxValue))
        return Real(MaxValue);
    return value;
}

QString formatValue(Real value)
{
    // std::round takes halves away from zero.
    const long long whole = std::llround(bound(value));
    return QString::number(whole);
}

bool mayType(QStringView text, QChar ch, QChar decimalSeparator)
{
    const char16_t c = ch.unicode();
    if (c < 32 || c == u'+' || c == u'-' || (c >= u'0' && c <= u'9'))
        return true;
    if (ch == decimalSeparator)
        return !text.contains(decimalSeparator);
    if (c == u'E' || c == u'e')
        return !text.contains(u'E') && !text.contains(u'e');
    return false;
}

StepResult step(QStringView text, int direction, QChar decimalSeparator)
{
    const Real next = value(text, decimalSeparator) + Real(direction > 0 ? Increment : -Increment);
    QString formatted = formatValue(next);
    const bool changed = formatted != text;
    return StepResult{std::move(formatted), changed};
}

std::optional<QString> textOnLeave(QStringView text, QChar decimalSeparator)
{
    const Real number = value(text, decimalSeparator);
    if (bound(number) == number)
        return std::nullopt;
    return formatValue(number);
}

QChar systemDecimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}

} // namespace nettarin::score
