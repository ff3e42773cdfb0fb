#pragma once

// An arithmetic formula with named parameters ("Level ^ 2 * 10"), evaluated by muparser.
// Evaluation fails (returns nothing, with a reason) on a syntax error, on a parameter that has no
// value, and on a result that has no value: a division by zero, an undefined operation (0 / 0,
// sqrt(-1), inf - inf). A result too large for a double is not a failure: it is +/-infinity
// ("10 ^ 400"). Commas are rejected: the parser would read "2,5" as two arguments and yield 5,
// so multi-argument functions are not available.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mu {
class Parser;
}

namespace platform {

class Expression {
public:
  Expression();
  ~Expression();
  Expression(const Expression& other);
  Expression& operator=(const Expression& other);
  Expression(Expression&& other) noexcept;
  Expression& operator=(Expression&& other) noexcept;

  // Returns false (with the reason in `error`) when the formula cannot be parsed; the expression
  // then evaluates to nothing until a valid formula is set.
  bool SetFormula(std::string formula, std::string* error = nullptr);
  const std::string& Formula() const { return _formula; }

  // The names the formula uses, sorted.
  std::vector<std::string> Parameters() const;

  // Values persist across SetFormula.
  void SetParameter(std::string_view name, double value);

  std::optional<double> Evaluate(std::string* error = nullptr) const;

private:
  void DefineAll();

  std::unique_ptr<mu::Parser> _parser;
  std::string _formula;
  std::string _formulaError = "no formula";
  std::vector<std::string> _used;
  // Node-based so the parser's pointers to values stay valid.
  std::map<std::string, double, std::less<>> _values;
};

}  // namespace platform
