/*
 * Checks number formatting and parsing against tables of values and expected text. FormatFixed
 * rounds to a given number of decimals. FormatAnneal keeps three significant digits but always
 * shows two decimals. FormatFloatForFile writes a float in its shortest form. ParseNumber turns
 * text into an optional value.
 */
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct FixedCase { long double value; int decimals; const char* text; };

TEST(NumberFormat, FixedRoundsHalvesAwayFromZero)
{
    // -0.004 to two decimals gives "0.00" with no minus sign, so a result that rounds to zero
    // loses its sign. 1235.8f is a float widened to long double, so the formatter gets the float's
    // inexact value and must still print 1235.8.
    const FixedCase cases[] = {
        {0, 0, "0"},         {0, 2, "0.00"},        {1.5L, 0, "2"},
        {-1.5L, 0, "-2"},     {2.5L, 0, "3"},        {0.125L, 2, "0.13"},
        {-0.125L, 2, "-0.13"}, {64.0L, 1, "64.0"},    {9.995L, 2, "10.00"},
        {99.96L, 1, "100.0"}, {-0.004L, 2, "0.00"},   {1235.8f, 1, "1235.8"},
        {0.05L, 1, "0.1"},    {123456789.0L, 0, "123456789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv::FormatFixed(c.value, c.decimals, '.'), c.text) << static_cast<double>(c.value);
}

TEST(NumberFormat, AnnealingKeepsThreeSignificantDigitsAndTwoDecimals)
{
    // 999.6 to three significant digits is 1000, which is then shown with two decimals as
    // "1000.00". 0.00567 has no significant digit left once it is rounded to two decimals, so it
    // becomes "0.01".
    const std::pair<long double, const char*> cases[] = {
        {-13.979L, "-14.00"}, {-19.2996L, "-19.30"}, {-5.0123L, "-5.01"}, {100.0L, "100.00"},
        {-1.0L, "-1.00"},     {32.0L, "32.00"},      {0.0L, "0.00"},      {-6.2424f, "-6.24"},
        {0.00567L, "0.01"},   {3.2184L, "3.22"},     {999.6L, "1000.00"},
        // Below 1 the two decimals are the coarser limit and the value is
        // rounded once there: -0.5949 is -0.59, not -0.595 rounded again.
        {-0.5949L, "-0.59"},  {0.40496f, "0.40"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(zv::FormatAnneal(v, '.'), text) << static_cast<double>(v);
    // The second argument is the decimal separator that is written in place of the point.
    EXPECT_EQ(zv::FormatAnneal(-19.2996L, ','), "-19,30");
}

TEST(NumberFormat, FileFloatsAndParsing)
{
    // Whole values are written without a decimal point or trailing zeros.
    EXPECT_EQ(zv::FormatFloatForFile(60), "60");
    EXPECT_EQ(zv::FormatFloatForFile(0.5L), "0.5");
    EXPECT_EQ(zv::FormatFloatForFile(2.3L), "2.3");
    EXPECT_EQ(zv::FormatFloatForFile(-9.0L), "-9");
    EXPECT_EQ(zv::FormatFloatForFile(0), "0");

    // Blanks around the number are skipped, and a comma is taken as the decimal point. Text after
    // the number, a doubled sign, and any spelling of NaN or infinity give no value.
    EXPECT_EQ(zv::ParseNumber(" 2.5 ").value(), 2.5L);
    EXPECT_EQ(zv::ParseNumber("2,5").value(), 2.5L);
    EXPECT_EQ(zv::ParseNumber("-9").value(), -9.0L);
    EXPECT_EQ(zv::ParseNumber("+7").value(), 7.0L);
    EXPECT_FALSE(zv::ParseNumber("").has_value());
    EXPECT_FALSE(zv::ParseNumber("abc").has_value());
    EXPECT_FALSE(zv::ParseNumber("1.5x").has_value());
    EXPECT_FALSE(zv::ParseNumber("--1").has_value());
    for (const char* notNumber : {"nan", "inf", "-Infinity", "NAN"})
        EXPECT_FALSE(zv::ParseNumber(notNumber).has_value()) << notNumber;
}

} // namespace
