/*
 * Checks NumberFormat's three functions: build turns a decimal count and a pattern number into a
 * display format, format renders a double through such a format, and decimals reads back how many
 * digit places a format has after the point.
 */
#include "data/number_format.h"

#include <gtest/gtest.h>

TEST(NumberFormat, BuildByDecimalsAndPattern)
{
    // Pattern 1 gives only optional "#" places; pattern 2 gives two fixed "0" places and "#" for
    // the rest; pattern 3 gives only fixed places. Patterns 2 and 3 add "," for grouping, and zero
    // decimals leave a bare trailing point.
    const struct {
        int decimals;
        int pattern;
        const char* format;
    } cases[] = {{2, 1, "0.##"}, {3, 1, "0.###"}, {0, 1, "0."},     {2, 2, ",0.00"}, {4, 2, ",0.00##"},
                 {1, 3, ",0.0"}, {3, 2, ",0.00#"}, {0, 3, ",0."}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::build(c.decimals, c.pattern), QString::fromLatin1(c.format))
            << c.decimals << "/" << c.pattern;
}

TEST(NumberFormat, FormatsByDisplayFormat)
{
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234.5, ",0.00", "1,234.50"}, {1234.5, "0.##", "1234.5"},      {3, "0.##", "3"},
        {0.005, ",0.00#", "0.005"},    {1234567.891, ",0.00", "1,234,567.89"}, {-1234.5, ",0.00", "-1,234.50"},
        {2.5, ",0.", "3"},             {-0.001, ",0.00", "0.00"},       {12.3456, ",0.00##", "12.3456"},
        {7, "", "7"}, {1.005, ",0.00", "1.01"},
    };
    // 2.5 is expected to round away from zero to "3", and -0.001 to lose its sign as "0.00". 1.005
    // should give "1.01" even though the nearest double lies just below 1.005. An empty format
    // prints the plain number.
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::format(c.value, QString::fromLatin1(c.format)), QString::fromLatin1(c.text))
            << c.value << " " << c.format;
}

TEST(NumberFormat, DecimalsAreTheDigitPlacesAfterThePoint)
{
    // "#" places count as well as "0" places, so ",0.00#" gives 3; a format without a point, or an
    // empty one, gives 0.
    const std::pair<const char*, int> cases[] = {{",0.00#", 3}, {"0.##", 2}, {",0.", 0}, {"0", 0}, {"", 0}};
    for (const auto& [format, decimals] : cases)
        EXPECT_EQ(NumberFormat::decimals(QString::fromLatin1(format)), decimals) << format;
}
