/*
 * Checks the formula evaluator from parsing to result. SetFormula parses the text, SetParameter
 * gives names their values, and Evaluate returns a number or nothing with a reason. Parameters may
 * be set before or after the formula, and the tests do both. The later tests draw the line between
 * an overflow, which is a value, and a result that is undefined, which is a failure.
 */
#include "platform/base/Expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace platform {
namespace {

TEST(ExpressionTest, EvaluatesWithParameters) {
  struct Case {
    const char* formula;
    std::map<std::string, double> parameters;
    double expected;
  };
  // The third case works out as (5 - 1) * 2.5 + 10 = 20, which needs the brackets first and the
  // product before the sum.
  const Case cases[] = {
      {"Level ^ 2", {{"Level", 3}}, 9},
      {"2 + 3 * 4", {}, 14},
      {"(Level - 1) * Step + Base", {{"Level", 5}, {"Step", 2.5}, {"Base", 10}}, 20},
      {"-x / 4", {{"x", 2}}, -0.5},
      {"1.5e2", {}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    Expression expression;
    std::string error;
    ASSERT_TRUE(expression.SetFormula(c.formula, &error)) << error;
    for (const auto& [name, value] : c.parameters) expression.SetParameter(name, value);
    const auto value = expression.Evaluate(&error);
    ASSERT_TRUE(value.has_value()) << error;
    EXPECT_DOUBLE_EQ(*value, c.expected);
  }
}

TEST(ExpressionTest, ParametersListTheUsedNames) {
  Expression expression;
  ASSERT_TRUE(expression.SetFormula("b * a + a", nullptr));
  // Names come sorted and once each, though "b" is written first and "a" twice.
  EXPECT_EQ(expression.Parameters(), (std::vector<std::string>{"a", "b"}));
  expression.SetParameter("a", 2);
  expression.SetParameter("b", 3);
  EXPECT_EQ(expression.Evaluate(nullptr), 8.0);
  expression.SetParameter("a", 1);
  // 3 * 1 + 1 = 4: a changed parameter takes effect without setting the formula again.
  EXPECT_EQ(expression.Evaluate(nullptr), 4.0);

  ASSERT_TRUE(expression.SetFormula("a * 10", nullptr));
  EXPECT_EQ(expression.Parameters(), std::vector<std::string>{"a"});
  // "a" keeps its 1 from the formula before, while the unused "b" leaves the list.
  EXPECT_EQ(expression.Evaluate(nullptr), 10.0);

  Expression copy = expression;
  expression.SetParameter("a", 5);
  // The copy has its own parameters; if it shared them it would give 50 here.
  EXPECT_EQ(copy.Evaluate(nullptr), 10.0);
  EXPECT_EQ(expression.Evaluate(nullptr), 50.0);
  Expression moved = std::move(expression);
  EXPECT_EQ(moved.Evaluate(nullptr), 50.0);
}

TEST(ExpressionTest, FailuresReturnNothingWithAReason) {
  struct Case {
    const char* formula;
    // Tells whether the fault shows in SetFormula or only in Evaluate.
    bool parses;
    const char* mentions;
  };
  // 10 ^ 400 overflows to infinity, and infinity minus infinity is not a number, so that case
  // fails although an overflow alone would not.
  const Case cases[] = {
      {"2 +", false, "2 +"},
      {"(1", false, "(1"},
      {"2,5", false, "comma"},
      {"", false, "empty"},
      {"1 / 0", true, "finite"},
      {"sqrt(-1)", true, "finite"},
      {"log(0)", true, "finite"},
      {"10 ^ 400 - 10 ^ 400", true, "finite"},
      {"Level * Missing", true, "Missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    Expression expression;
    expression.SetParameter("Level", 2);
    std::string parseError;
    EXPECT_EQ(expression.SetFormula(c.formula, &parseError), c.parses);
    std::string error;
    EXPECT_FALSE(expression.Evaluate(&error).has_value());
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // Evaluate after a failed parse gives the parse error again.
    if (!c.parses) {
      EXPECT_EQ(parseError, error);
    }
  }
  Expression unset;
  EXPECT_FALSE(unset.Evaluate(nullptr).has_value());
}

// Too large for a double is a value (an infinity of its sign), not a failure; asked again, the
// same formula answers the same way (a division by zero stays a failure).
TEST(ExpressionTest, AnOverflowIsInfiniteNotAFailure) {
  const std::pair<const char*, double> cases[] = {
      {"10 ^ Level", HUGE_VAL},
      {"-(10 ^ Level)", -HUGE_VAL},
      {"Level * 1e308 * 10", HUGE_VAL},
      {"1 / 10 ^ Level", 0},
  };
  for (const auto& [formula, expected] : cases) {
    SCOPED_TRACE(formula);
    Expression expression;
    // 10 ^ 400 is beyond the largest double, about 1.8e308, and 1 divided by the resulting
    // infinity is 0.
    expression.SetParameter("Level", 400);
    ASSERT_TRUE(expression.SetFormula(formula, nullptr));
    for (int i = 0; i < 2; ++i) {
      std::string error;
      const auto value = expression.Evaluate(&error);
      ASSERT_TRUE(value.has_value()) << error;
      EXPECT_EQ(*value, expected);
    }
  }
  Expression division;
  ASSERT_TRUE(division.SetFormula("1 / 0", nullptr));
  EXPECT_FALSE(division.Evaluate(nullptr).has_value());
  EXPECT_FALSE(division.Evaluate(nullptr).has_value());
}

}  // namespace
}  // namespace platform
