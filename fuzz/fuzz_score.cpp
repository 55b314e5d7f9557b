// Reading a score field's text: as a number, as the integer the chart plots,
// and what stepping and leaving the field write back.

#include "fuzz/fuzzsupport.h"
#include "model/scorerules.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using namespace nettarin;
using nettarin::fuzz::describe;

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The text a number may be written as: blanks, a sign, digits with at most
// one decimal separator (at least one digit or the separator), an exponent
// whose digits may be missing, blanks. Rewritten here in the C library's
// notation so strtold can give the exact value to compare with.
std::optional<std::string> cNotation(const QString &text, QChar separator)
{
    std::string out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        out += char(text[i++].unicode());
    std::string mantissa;
    bool sawSeparator = false;
    for (; i < n; ++i) {
        if (isAsciiDigit(text[i]))
            mantissa += char(text[i].unicode());
        else if (text[i] == separator && !sawSeparator)
            mantissa += '.', sawSeparator = true;
        else
            break;
    }
    if (mantissa.empty())
        return std::nullopt;
    out += '0'; // "." and ".5" are numbers here; strtold wants a digit first
    out += mantissa;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        out += 'e';
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+'))
            out += char(text[i++].unicode());
        std::string exponent;
        while (i < n && isAsciiDigit(text[i]))
            exponent += char(text[i++].unicode());
        out += exponent.empty() ? std::string("0") : exponent;
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return std::nullopt;
    return out;
}

long double roundHalfAwayFromZero(long double x)
{
    const long double whole = std::floor(x);
    const long double fraction = x - whole;
    if (x >= 0)
        return fraction >= 0.5L ? whole + 1 : whole;
    return fraction > 0.5L ? whole + 1 : whole;
}

QString expectedStepText(long double value, int direction)
{
    const long double next = value + direction;
    if (next <= 0)
        return QStringLiteral("0");
    if (next >= 10)
        return QStringLiteral("10");
    return QString::number(qint64(roundHalfAwayFromZero(next)));
}

bool isWholeNumberText(const QString &text)
{
    static const QStringList Allowed = [] {
        QStringList list;
        for (int i = 0; i <= 10; ++i)
            list.append(QString::number(i));
        return list;
    }();
    return Allowed.contains(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QChar separator = fuzz::decimalSeparatorFrom(input);
    const QString text = fuzz::textFromBytes(input);

    const std::optional<score::Real> number = score::readNumber(text, separator);
    const score::Real value = score::value(text, separator);

    // The reading agrees with the C library on every text of the right shape.
    const std::optional<std::string> c = cNotation(text, separator);
    if (!c) {
        NETTARIN_FUZZ_CHECK(!number.has_value(), describe(text) << "read as" << double(*number));
    } else {
        errno = 0;
        char *end = nullptr;
        const long double exact = std::strtold(c->c_str(), &end);
        const bool overflow = std::isinf(exact);
        const bool underflow = errno == ERANGE && !overflow;
        if (overflow) {
            NETTARIN_FUZZ_CHECK(!number.has_value(), describe(text) << "overflows but read as" << double(*number));
        } else if (underflow) {
            // Below the normal range: exact subnormal or zero will do.
            NETTARIN_FUZZ_CHECK(number.has_value() && (*number == exact || *number == 0),
                                describe(text) << "underflows to" << double(exact));
        } else {
            NETTARIN_FUZZ_CHECK(number.has_value() && *number == exact,
                                describe(text) << "C library reads" << QString::fromStdString(*c) << "as"
                                               << double(exact) << "we read" << (number ? double(*number) : -1.0));
        }
    }
    NETTARIN_FUZZ_CHECK(value == number.value_or(0), describe(text));
    NETTARIN_FUZZ_CHECK(std::isfinite(value), describe(text));

    // The plotting integer is the whole number next to the value on the side
    // of zero (the value itself when whole), held at the ends of the 32-bit
    // range: a value beyond an end plots at that end.
    const qint32 plotted = score::integerValue(text, separator);
    const long double p = plotted;
    if (value >= INT_MAX)
        NETTARIN_FUZZ_CHECK(plotted == INT_MAX, describe(text) << "plots" << plotted);
    else if (value <= INT_MIN)
        NETTARIN_FUZZ_CHECK(plotted == INT_MIN, describe(text) << "plots" << plotted);
    else if (value >= 0)
        NETTARIN_FUZZ_CHECK(p <= value && value < p + 1, describe(text) << "plots" << plotted);
    else
        NETTARIN_FUZZ_CHECK(p - 1 < value && value <= p, describe(text) << "plots" << plotted);

    // Stepping writes only the whole numbers 0 to 10, and says whether the
    // text changed.
    for (const int direction : {+1, -1}) {
        const score::StepResult stepped = score::step(text, direction, separator);
        NETTARIN_FUZZ_CHECK(isWholeNumberText(stepped.text), describe(text) << "stepped to" << stepped.text);
        NETTARIN_FUZZ_CHECK(stepped.text == expectedStepText(value, direction),
                            describe(text) << direction << "stepped to" << stepped.text << "not"
                                           << expectedStepText(value, direction));
        NETTARIN_FUZZ_CHECK(stepped.changed == (stepped.text != text), describe(text));
    }

    // Leaving the field rewrites only a value outside 0..10, to the nearer
    // bound.
    const std::optional<QString> left = score::textOnLeave(text, separator);
    if (value < 0)
        NETTARIN_FUZZ_CHECK(left == QStringLiteral("0"), describe(text) << "left as" << left.value_or("(unchanged)"));
    else if (value > 10)
        NETTARIN_FUZZ_CHECK(left == QStringLiteral("10"), describe(text) << "left as" << left.value_or("(unchanged)"));
    else
        NETTARIN_FUZZ_CHECK(!left.has_value(), describe(text) << "left as" << *left);
    return 0;
}
