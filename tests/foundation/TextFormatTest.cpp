#include <gtest/gtest.h>

#include "foundation/TextFormat.h"

namespace vosk {
namespace {

struct FormatCase {
    const char* format;
    std::string expected;
    std::string actual;
};

TEST(TextFormat, NumberFormsAndMalformedTexts) {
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

}  // namespace
}  // namespace vosk
