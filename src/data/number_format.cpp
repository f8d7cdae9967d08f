/*
 * Builds display-format strings from a decimal count and applies them to numbers by hand. format
 * reads a pattern into grouping, minimum integer digits, and required and optional decimals. It
 * then rounds the magnitude half away from zero, trims, pads and groups the digits, and finally
 * restores the sign. decimals reads back the number of characters after the point, which for a
 * format made by build is the count it was given.
 */
#include "data/number_format.h"

#include <QLocale>
#include <cmath>

namespace NumberFormat {

QString build(int decimals, int pattern)
{
    decimals = qMax(0, decimals);
    // build(3, 1) gives "0.###" and build(3, 2) gives ",0.00#"; every pattern other than 1 takes
    // the grouped form.
    if (pattern == 1)
        return QStringLiteral("0.") + QString(decimals, QLatin1Char('#'));
    QString tail;
    for (int i = 0; i < decimals; ++i)
        tail += i < 2 ? QLatin1Char('0') : QLatin1Char('#');
    return QStringLiteral(",0.") + tail;
}

QString format(double value, const QString& displayFormat)
{
    if (!std::isfinite(value))
        return {};
    const QString fmt = displayFormat.trimmed();
    // Up to 15 significant digits, so 0.1 + 0.2 shows as "0.3".
    if (fmt.isEmpty())
        return QString::number(value, 'g', 15);

    const bool grouping = fmt.contains(QLatin1Char(','));
    const int point = int(fmt.indexOf(QLatin1Char('.')));
    const QString intPart = point < 0 ? fmt : fmt.left(point);
    const QString decPart = point < 0 ? QString() : fmt.mid(point + 1);
    // Only '0' characters count as minimum integer digits, so "#,##0" asks for one.
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int required = int(decPart.count(QLatin1Char('0')));
    const int optional = int(decPart.count(QLatin1Char('#')));
    const int maxDecimals = required + optional;

    // Halves round away from zero, as people count money; the small nudge keeps values such as
    // 1.005 (stored as 1.00499...) from rounding down.
    const long double scale = std::pow(10.0L, maxDecimals);
    const long double scaled = std::fabs(static_cast<long double>(value)) * scale;
    const long double rounded = std::floor(scaled + 0.5L + scaled * 1e-12L);
    // The digits come from the rounded magnitude; the sign is added only at the end.
    QString digits = QString::number(static_cast<double>(rounded / scale), 'f', maxDecimals);
    QString whole = digits;
    QString frac;
    const int dot = int(digits.indexOf(QLatin1Char('.')));
    if (dot >= 0) {
        whole = digits.left(dot);
        frac = digits.mid(dot + 1);
    }
    // Trailing zeros beyond the required decimals are removed: with ",0.00#" the value 2.5 gives
    // "2.500" and then "2.50".
    while (frac.size() > required && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // With no required integer digit, a zero integer part is dropped, so "#.##" shows 0.5 as ".5".
    if (minInt == 0 && whole == QLatin1String("0") && !frac.isEmpty())
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    if (grouping) {
        // A comma goes in every three digits from the right: "1234567" becomes "1,234,567".
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString result = whole;
    if (!frac.isEmpty())
        result += QLatin1Char('.') + frac;
    // Zero under a format with no required digit, such as "#", leaves nothing, so it is shown as
    // "0".
    if (result.isEmpty())
        result = QStringLiteral("0");
    // A result made only of zeros, commas and points is zero. That way -0.001 under "0.00" gives
    // "0.00" and not "-0.00".
    const bool zero = result.count(QLatin1Char('0')) + result.count(QLatin1Char(',')) + result.count(QLatin1Char('.'))
                      == result.size();
    if (value < 0 && !zero)
        result.prepend(QLatin1Char('-'));
    return result;
}

int decimals(const QString& displayFormat)
{
    const QString fmt = displayFormat.trimmed();
    const int point = int(fmt.indexOf(QLatin1Char('.')));
    // Counts every character after the point, so ",0.00#" gives 3 and "0" gives 0.
    return point < 0 ? 0 : int(fmt.size()) - point - 1;
}

} // namespace NumberFormat
