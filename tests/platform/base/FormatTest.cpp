/*
 * Pins down the exact text Format produces for composite strings, floats, doubles, numeric
 * patterns and integers. The tests are tables of input and expected text, and in the Composite
 * tables the formatting already runs while the table is being built. Malformed placeholders are
 * expected to stay in the output and leave a warning in Log.
 */
#include "platform/base/Format.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(FormatTest, Composite) {
  const std::string name = "Ada";
  struct Case {
    std::string actual;
    const char* expected;
  };
  // Alignment pads to a least width, on the left when positive and on the right when negative:
  // {0,4} puts three spaces before 7, while {1,3:0.0} gives 1.0, already three wide. Doubled
  // braces stand for one literal brace.
  const Case cases[] = {
      {Format::Composite("Waves {0}/{1}", 3, 10), "Waves 3/10"},
      {Format::Composite("{1} {0} {1}", "a", std::string_view("b")), "b a b"},
      {Format::Composite("{{{0}}} {{x}}", name), "{Ada} {x}"},
      {Format::Composite("{0:D4}|{0:D}|{1:D4}", 7, -12), "0007|7|-0012"},
      {Format::Composite("{0:0.0} {0:0} {1:0}", 2.25f, 2.5), "2.3 2 3"},
      {Format::Composite("{0} {1} {2}", 0.1f, 1.0f, 0.1 + 0.2), "0.1 1 0.3"},
      {Format::Composite("{0:F1} {0:F} {1:N0} {2:P1}", 1.25, 1234567, 0.125f), "1.3 1.25 1,234,567 12.5 %"},
      {Format::Composite("[{0,4}] [{0,-4}] [{1,3:0.0}]", 7, 1.0f), "[   7] [7   ] [1.0]"},
      {Format::Composite("{0} {1}", true, 'c'), "True c"},
      {Format::Composite("{0:0.0} left as is", "text"), "text left as is"},
      {Format::Composite("no placeholders"), "no placeholders"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, BadPlaceholdersStayAsTextWithAWarning) {
  Log::SetStderrSink(false);
  struct Case {
    std::string actual;
    const char* expected;
  };
  // The capture must exist before the table, because the warnings are logged while its entries are
  // initialised.
  LogCapture log;
  const Case cases[] = {
      {Format::Composite("{0} of {2}", 1, 2), "1 of {2}"},
      {Format::Composite("{x} {0}", 5), "{x} 5"},
      {Format::Composite("{0:D2}", 1.5f), "{0:D2}"},
      {Format::Composite("{0:Q}", 1), "{0:Q}"},
      {Format::Composite("open {0", 1), "open {0"},
      {Format::Composite("{-1}", 1), "{-1}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
  EXPECT_EQ(log.Count(LogType::Warning), 6);
  EXPECT_TRUE(log.Contains("{2}"));
  Log::Reset();
}

TEST(FormatTest, FloatShortestGeneralForm) {
  const float inf = std::numeric_limits<float>::infinity();
  // Negative zero loses its sign. Plain digits give way to an exponent somewhere between 1234567
  // and 1e7, and between 0.0001 and 1e-05.
  const std::pair<float, const char*> cases[] = {
      {1.0f, "1"},           {1.5f, "1.5"},        {0.1f, "0.1"},         {-0.25f, "-0.25"},
      {0.0f, "0"},           {-0.0f, "0"},         {100.0f, "100"},       {1234567.0f, "1234567"},
      {1e7f, "1E+07"},       {0.0001f, "0.0001"},  {1e-05f, "1E-05"},     {1.5e-7f, "1.5E-07"},
      {3.4028235e38f, "3.4028235E+38"},            {inf, "Infinity"},     {-inf, "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Format::Float(value), expected) << expected;
  // The sum is stored as 0.30000000000000004, so doubles are not printed in shortest round-trip
  // form as floats are.
  EXPECT_EQ(Format::Double(0.1 + 0.2), "0.3");
  EXPECT_EQ(Format::Double(123456789012.0), "123456789012");
  EXPECT_EQ(Format::Double(1e15), "1E+15");
}

TEST(FormatTest, PatternRoundsHalfAwayFromZero) {
  struct Case {
    double value;
    const char* pattern;
    const char* expected;
  };
  // 1.005 is stored slightly below that value, yet must give 1.01, so rounding has to follow the
  // decimal digits and not the exact binary value. A negative that rounds to zero drops its sign,
  // and each trailing comma divides by 1000, so 1234567 becomes 1.23 and prints as 1.
  const Case cases[] = {
      {2.5, "0", "3"},          {-2.5, "0", "-3"},       {3.5, "0", "4"},         {0.45, "0.0", "0.5"},
      {1.005, "0.00", "1.01"},  {-0.04, "0.0", "0.0"},   {12.0, "0.0", "12.0"},   {0.5, "#.##", ".5"},
      {1.0, "0.##", "1"},       {1.2, "00.00", "01.20"}, {1234567.891, "#,0.0", "1,234,567.9"},
      {0.256, "0%", "26%"},     {5.0, "0 'pts'", "5 pts"}, {9.99, "0.0", "10.0"}, {0.0, "#", ""},
      {1234567.0, "0,,", "1"},  {-1234.5, "#,##0", "-1,235"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format::Pattern(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
  EXPECT_EQ(Format::Pattern(2.675f, "0.00"), "2.68");
  EXPECT_EQ(Format::Pattern(42, "0.0"), "42.0");
  EXPECT_EQ(Format::Pattern(std::numeric_limits<double>::infinity(), "0.0"), "Infinity");
}

TEST(FormatTest, IntFormats) {
  // D4 counts digits without the sign, hence -0001. The smallest int64 has no positive counterpart
  // in that type, so negating it first would overflow.
  const std::tuple<std::int64_t, const char*, const char*> cases[] = {
      {1, "D", "1"},     {1, "D4", "0001"},  {-1, "D4", "-0001"},   {12345, "D4", "12345"},
      {0, "D4", "0000"}, {-42, "", "-42"},   {1500, "N0", "1,500"}, {std::numeric_limits<std::int64_t>::min(), "D", "-9223372036854775808"},
  };
  for (const auto& [value, format, expected] : cases) EXPECT_EQ(Format::Int(value, format), expected) << format;
}

}  // namespace
}  // namespace platform
