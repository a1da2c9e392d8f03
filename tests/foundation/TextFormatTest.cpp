/*
 * Checks the placeholder formatter against tables of expected texts, for well-formed formats,
 * broken ones and very long precisions. Each row calls the formatter while its table is being
 * built, and one loop afterwards compares the results, so a wrong row does not hide the others.
 * The label printed on failure is often the format itself, but it is never parsed.
 */
#include <gtest/gtest.h>

#include "foundation/TextFormat.h"

namespace vosk {
namespace {

// The order matters, since rows are filled by position: label, expected text, then the formatter's
// result.
struct FormatCase {
    const char* format;
    std::string expected;
    std::string actual;
};

TEST(TextFormat, NumberFormsAndMalformedTexts) {
    // The int64 row shows that whole numbers are grouped without passing through a double, which
    // would round the last digits to 808. Widths are minimums that do not count the sign: 5 gives
    // 05, -5 gives -05, and 123 stays whole. A placeholder that cannot be filled is copied as it
    // stands while the good ones beside it are still replaced, as in "{a} 1".
    const FormatCase cases[] = {
        {"{0} of {1}", "3 of 10", TextFormat::Format("{0} of {1}", 3, 10)},
        {"{1}{0}{1}", "ba b", TextFormat::Format("{1}{0}{1}", "a ", "b")},
        {"{0:n0}", "1,234,567", TextFormat::Format("{0:n0}", 1234567)},
        {"{0:n0} small", "999", TextFormat::Format("{0:n0}", 999)},
        {"{0:n0} negative", "-1,000", TextFormat::Format("{0:n0}", -1000)},
        {"{0:N0} fraction rounds half away", "3", TextFormat::Format("{0:N0}", 2.5)},
        {"{0:n2}", "1,234.50", TextFormat::Format("{0:n2}", 1234.5)},
        {"{0:n0} of int64", "9,223,372,036,854,775,807", TextFormat::Format("{0:n0}", INT64_MAX)},
        {"{0:D2}", "05", TextFormat::Format("{0:D2}", 5)},
        {"{0:D2} negative", "-05", TextFormat::Format("{0:D2}", -5)},
        {"{0:D2} wide", "123", TextFormat::Format("{0:D2}", 123)},
        {"{0:0000}", "0042", TextFormat::Format("{0:0000}", 42)},
        {"{0:0000} wide", "12345", TextFormat::Format("{0:0000}", 12345)},
        {"{0:F1}", "2.5", TextFormat::Format("{0:F1}", 2.46)},
        {"{0} float", "0.25", TextFormat::Format("{0}", 0.25f)},
        {"{0:n0} on a text", "abc", TextFormat::Format("{0:n0}", "abc")},
        {"braces", "{0} 7", TextFormat::Format("{{0}} {0}", 7)},
        // Translated texts can be broken: they show as they stand.
        {"index without argument", "x {1}", TextFormat::Format("x {1}", 1)},
        {"no argument at all", "{0}%", TextFormat::Format("{0}%")},
        {"unclosed", "Lv.{0", TextFormat::Format("Lv.{0", 3)},
        {"empty placeholder", "{} 1", TextFormat::Format("{} {0}", 1)},
        {"not a number", "{a} 1", TextFormat::Format("{a} {0}", 1)},
        {"negative index", "{-1}", TextFormat::Format("{-1}", 1)},
        {"stray close", "a}b", TextFormat::Format("a}b")},
        {"D on a fraction", "{0:D2}", TextFormat::Format("{0:D2}", 1.5)},
        {"unknown spec", "{0:zz}", TextFormat::Format("{0:zz}", 1)},
        {"huge index", "{99999999999999999999}", TextFormat::Format("{99999999999999999999}", 1)},
        {"huge precision", "{0:D999}", TextFormat::Format("{0:D999}", 1)},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
}

TEST(TextFormat, DecimalsStopAtWhatADoubleHolds) {
    // Fifteen decimals is the ceiling for fixed, grouped and custom forms alike. Asking for 20, 25
    // or 99 gives 15, while a too large D width, as in {0:D999}, leaves the placeholder
    // unformatted instead.
    const std::string zero15 = "0." + std::string(15, '0');
    // Required custom digits are padded with zeros up to the ceiling, but optional ones vanish
    // when they are zero, so 0.5 stays "0.5". The large value is checked by length alone: 1e300
    // has 301 digits before the point, then the point and 15 decimals make 16 more, 317 in all.
    const FormatCase cases[] = {
        {"{0:F20} of 0", zero15, TextFormat::Format("{0:F20}", 0)},
        {"{0:F20} of 0.0", zero15, TextFormat::Format("{0:F20}", 0.0)},
        {"{0:f99}", "1." + std::string(15, '0'), TextFormat::Format("{0:f99}", 1.0)},
        {"{0:n25} of an int", "1,000." + std::string(15, '0'), TextFormat::Format("{0:n25}", 1000)},
        {"{0:n20} of a fraction", "0.250000000000000", TextFormat::Format("{0:n20}", 0.25)},
        {"{0:F15}", "0.123456789012346", TextFormat::Format("{0:F15}", 0.1234567890123456)},
        {"custom, 20 required", "2." + std::string(15, '0'),
         TextFormat::Format("{0:0." + std::string(20, '0') + "}", 2.0)},
        {"custom, 25 optional", "0.5",
         TextFormat::Format("{0:0." + std::string(25, '#') + "}", 0.5)},
        {"custom on an int", "3." + std::string(15, '0'),
         TextFormat::Format("{0:0." + std::string(20, '0') + "}", 3)},
        {"large value", "1e+300 fixed",
         TextFormat::Format("{0:F20}", 1e300).size() == 301 + 16 ? "1e+300 fixed" : "wrong size"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.format;
}

}  // namespace
}  // namespace vosk
