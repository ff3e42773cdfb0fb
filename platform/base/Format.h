#pragma once

// Text formats in the .NET style used by designer strings, with invariant culture.
//
// Composite("Waves {0}/{1}", a, b): placeholders {index[,alignment][:format]}; indexes may repeat
// or come in any order; "{{" and "}}" are literal braces. A placeholder whose index has no
// argument, or whose format cannot apply, stays in the text as written and a warning is logged.
// Arguments: integers, bool, float, double, strings (std::string, std::string_view, const char*).
//
// Format strings: standard "D[n]" (integers, zero-padded), "F[n]" (fixed, default 2 decimals),
// "N[n]" (fixed with thousands separators), "P[n]" (percent, "12.50 %"), "G" (general); anything
// else is a custom pattern (see Pattern). Strings ignore their format. A float or double without
// a format uses Float / Double.
//
// Float(f): the shortest text that reads back as f, in the general form: fixed notation, except
// scientific ("1E-05", "1.5E+08") when the decimal exponent is below -4 or the value needs more
// than 7 integer digits (15 for Double). NaN is "NaN", infinities are "Infinity"/"-Infinity".
// Double(d) uses the value's first 15 significant digits (0.1 + 0.2 → "0.3").
//
// Pattern(value, "0.0"): custom numeric pattern: '0' a digit or zero, '#' a digit if
// significant, '.' the decimal point, ',' between integer placeholders groups thousands and
// right before the point divides by 1000, '%' multiplies by 100, '\x' and quoted text are
// literals. Rounds half away from zero on the decimal digits (a float by its shortest digits, a
// double by its first 15), so 2.5 → "3" and -2.5 → "-3". Integer digits all appear at the first
// integer placeholder; a value that rounds to zero has no minus sign. Sections (';') and
// exponent patterns are not supported.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class Format {
public:
  class Arg {
  public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text };

    template <class T>
    static Arg Of(const T& value) {
      Arg arg;
      using D = std::decay_t<T>;
      if constexpr (std::is_same_v<D, bool>) {
        arg._kind = Kind::Bool;
        arg._signed = value ? 1 : 0;
      } else if constexpr (std::is_same_v<D, char>) {
        arg._kind = Kind::Text;
        arg._text = std::string_view(&value, 1);
      } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        arg._kind = Kind::Signed;
        arg._signed = value;
      } else if constexpr (std::is_integral_v<D>) {
        arg._kind = Kind::Unsigned;
        arg._unsigned = value;
      } else if constexpr (std::is_enum_v<D>) {
        arg._kind = Kind::Signed;
        arg._signed = static_cast<std::int64_t>(value);
      } else if constexpr (std::is_same_v<D, float>) {
        arg._kind = Kind::Float;
        arg._double = value;
      } else if constexpr (std::is_same_v<D, double>) {
        arg._kind = Kind::Double;
        arg._double = value;
      } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        arg._kind = Kind::Text;
        arg._text = std::string_view(value);
      } else {
        static_assert(sizeof(T) == 0, "unsupported format argument type");
      }
      return arg;
    }

    Kind GetKind() const { return _kind; }
    std::int64_t SignedValue() const { return _signed; }
    std::uint64_t UnsignedValue() const { return _unsigned; }
    double FloatingValue() const { return _double; }
    std::string_view Text() const { return _text; }

  private:
    Kind _kind = Kind::Signed;
    std::int64_t _signed = 0;
    std::uint64_t _unsigned = 0;
    double _double = 0.0;
    std::string_view _text;
  };

  template <class... Args>
  static std::string Composite(std::string_view format, const Args&... args) {
    const std::array<Arg, sizeof...(Args)> list{Arg::Of(args)...};
    return CompositeList(format, std::span<const Arg>(list.data(), list.size()));
  }
  static std::string CompositeList(std::string_view format, std::span<const Arg> args);

  static std::string Float(float value);
  static std::string Double(double value);

  static std::string Pattern(double value, std::string_view pattern);
  static std::string Pattern(float value, std::string_view pattern);
  template <std::integral I>
  static std::string Pattern(I value, std::string_view pattern) {
    return PatternOf(Arg::Of(value), pattern);
  }

  // "D" or "" plain, "D4" zero-padded to 4 digits ("-0001"); other formats as in Composite.
  static std::string Int(std::int64_t value, std::string_view format = "D");

  // One argument with one format string; false when the format does not apply to the argument.
  static bool TryFormat(const Arg& arg, std::string_view format, std::string& out);

  // A number argument with a custom pattern (text arguments come back unchanged).
  static std::string PatternOf(const Arg& arg, std::string_view pattern);
};

}  // namespace platform
