#include "platform/base/Expression.h"

#include <muParser.h>

#include <cfenv>
#include <cmath>

namespace platform {

namespace {

std::string Describe(const mu::Parser::exception_type& e) {
  std::string message = e.GetMsg();
  if (!e.GetToken().empty()) message += " (at '" + e.GetToken() + "')";
  return message;
}

// The parser's optimiser folds constant parts once, so a later evaluation would not raise the
// floating-point flags that tell an overflow from a division by zero; it is kept off.
std::unique_ptr<mu::Parser> NewParser() {
  auto parser = std::make_unique<mu::Parser>();
  parser->EnableOptimizer(false);
  return parser;
}

// Restores the caller's floating-point flags when the evaluation is done.
class FlagsScope {
public:
  FlagsScope() {
    std::fegetexceptflag(&_saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  ~FlagsScope() { std::fesetexceptflag(&_saved, FE_ALL_EXCEPT); }
  FlagsScope(const FlagsScope&) = delete;
  FlagsScope& operator=(const FlagsScope&) = delete;
  // True when a division by zero or an undefined operation happened since construction. Where
  // the flags are not kept (WebAssembly), an infinity counts as an overflow: never a free price.
  static bool NoValue() {
#if defined(FE_DIVBYZERO) && defined(FE_INVALID)
    return std::fetestexcept(FE_DIVBYZERO | FE_INVALID) != 0;
#else
    return false;
#endif
  }

private:
  std::fexcept_t _saved{};
};

}  // namespace

Expression::Expression() : _parser(NewParser()) {}
Expression::~Expression() = default;

Expression::Expression(const Expression& other) : Expression() { *this = other; }

Expression& Expression::operator=(const Expression& other) {
  if (this == &other) return *this;
  _parser = NewParser();
  _values = other._values;
  DefineAll();
  if (other._formula.empty()) {
    _formula.clear();
    _formulaError = other._formulaError;
    _used.clear();
  } else {
    SetFormula(other._formula, nullptr);
  }
  return *this;
}

// Moving a std::map keeps its nodes, so the parser's value pointers stay valid.
Expression::Expression(Expression&& other) noexcept = default;
Expression& Expression::operator=(Expression&& other) noexcept = default;

void Expression::DefineAll() {
  for (auto& [name, value] : _values) {
    try {
      _parser->DefineVar(name, &value);
    } catch (...) {
      // A name the parser refuses can never appear in a valid formula; nothing to define.
    }
  }
}

bool Expression::SetFormula(std::string formula, std::string* error) {
  if (!_parser) _parser = NewParser();
  _formula = std::move(formula);
  _used.clear();
  auto fail = [&](std::string message) {
    _formulaError = "invalid formula '" + _formula + "': " + message;
    if (error) *error = _formulaError;
    return false;
  };
  if (_formula.find_first_not_of(" \t\r\n") == std::string::npos) return fail("it is empty");
  if (_formula.find(',') != std::string::npos) return fail("commas are not allowed (use '.' for decimals)");
  try {
    _parser->SetExpr(_formula);
    for (const auto& [name, pointer] : _parser->GetUsedVar()) _used.push_back(name);
    // The used-variable scan leaves the parser without our definitions; restore them.
    DefineAll();
    _parser->SetExpr(_formula);
  } catch (const mu::Parser::exception_type& e) {
    _used.clear();
    return fail(Describe(e));
  } catch (const std::exception& e) {
    _used.clear();
    return fail(e.what());
  } catch (...) {
    _used.clear();
    return fail("unknown parser failure");
  }
  _formulaError.clear();
  return true;
}

std::vector<std::string> Expression::Parameters() const { return _used; }

void Expression::SetParameter(std::string_view name, double value) {
  if (auto it = _values.find(name); it != _values.end()) {
    it->second = value;
    return;
  }
  auto [it, inserted] = _values.emplace(std::string(name), value);
  if (!_parser) _parser = NewParser();
  try {
    _parser->DefineVar(it->first, &it->second);
  } catch (...) {
    // Not a valid parameter name; a formula using it fails to parse anyway.
  }
}

std::optional<double> Expression::Evaluate(std::string* error) const {
  auto fail = [&](std::string message) -> std::optional<double> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (!_formulaError.empty() || !_parser) return fail(_formulaError.empty() ? "no formula" : _formulaError);
  for (const auto& name : _used) {
    if (_values.find(name) == _values.end()) return fail("formula '" + _formula + "': parameter '" + name + "' has no value");
  }
  double result = 0.0;
  bool noValue = false;
  try {
    const FlagsScope flags;
    result = _parser->Eval();
    noValue = FlagsScope::NoValue();
  } catch (const mu::Parser::exception_type& e) {
    return fail("formula '" + _formula + "': " + Describe(e));
  } catch (const std::exception& e) {
    return fail("formula '" + _formula + "': " + e.what());
  } catch (...) {
    return fail("formula '" + _formula + "': unknown evaluation failure");
  }
  // An infinity reached without a division by zero or an undefined step is an overflow (or an
  // infinite parameter carried through): a value, only too large to write.
  if (std::isnan(result) || (std::isinf(result) && noValue))
    return fail("formula '" + _formula + "' has no finite value");
  return result;
}

}  // namespace platform
