/*
 * Turns numbers, bools and texts into text, either one value at a time or through a template with
 * placeholders such as "{0,5:F2}". A number first becomes a Decimal, and rounding, scaling and
 * grouping then work on its digit string, without floating-point arithmetic. CompositeList cuts
 * the template into placeholders, TryFormat chooses between a letter format and a custom pattern,
 * and Align pads the result. A placeholder that cannot be used is logged and copied to the output
 * unchanged. The digit helpers rely on Normalize having run after each change of digits.
 */
#include "platform/base/Format.h"

#include "platform/base/Log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace platform {

namespace {

// |value| = 0.d1d2d3... × 10^point; no leading or trailing zeros in `digits` (empty for zero).
struct Decimal {
  bool negative = false;
  // 123.45 is "12345" with point 3; 0.00123 is "123" with point -2.
  std::string digits;
  int point = 0;

  bool IsZero() const { return digits.empty(); }
};

void Normalize(Decimal& d) {
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  // Each leading zero dropped moves the point one place: "0012" with point 3 becomes "12" with
  // point 1, and both mean 1.2. Trailing zeros can go without touching the point.
  d.point -= static_cast<int>(lead);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Parses the output of std::to_chars in scientific form: "-1.2345e-05".
Decimal FromScientific(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  int before = 0;
  bool seenPoint = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      seenPoint = true;
      continue;
    }
    d.digits.push_back(text[i]);
    // Counts the digits ahead of the point, which are added to the exponent: "1.2345e-05" has one,
    // so the point becomes -5 + 1 = -4.
    if (!seenPoint) ++before;
  }
  int exponent = 0;
  if (i < text.size()) {
    ++i;
    // std::from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it
    // to read.
    if (i < text.size() && text[i] == '+') ++i;
    std::from_chars(text.data() + i, text.data() + text.size(), exponent);
  }
  d.point = exponent + before;
  Normalize(d);
  return d;
}

// Without a precision, std::to_chars gives the fewest digits that read back as the same float, so
// 0.1f yields "1" and not the digits of its binary value. The value must be finite: the letters of
// "inf" or "nan" would be taken for digits.
Decimal FromFloat(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
  return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

Decimal FromDouble(double value) {
  char buffer[64];
  // 14 digits after the point make 15 significant ones, which hides binary noise: 0.1 + 0.2
  // becomes 0.3 instead of 0.30000000000000004.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
  return FromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

Decimal FromUnsigned(std::uint64_t magnitude, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = fmt::format("{}", magnitude);
  d.point = static_cast<int>(d.digits.size());
  Normalize(d);
  return d;
}

Decimal FromSigned(std::int64_t value) {
  const bool negative = value < 0;
  // Negated as unsigned because the lowest std::int64_t has no positive counterpart in the signed
  // type; here it gives 9223372036854775808.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FromUnsigned(magnitude, negative);
}

// Rounds half away from zero to `decimals` digits after the point.
void RoundTo(Decimal& d, int decimals) {
  if (d.IsZero()) return;
  // How many leading digits survive. For 2.345 (point 1) and two decimals it is 3, the next digit
  // is '5', and the result is 2.35. `decimals` may be negative, which rounds to tens, hundreds and
  // so on.
  const long keep = static_cast<long>(d.point) + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  // The first dropped place lies before the first digit, so the value is under half a unit: 0.004
  // to one decimal is zero. With keep == 0 the first digit still decides, and 0.05 becomes 0.1
  // through the carry below.
  if (keep < 0) {
    d.digits.clear();
    Normalize(d);
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    for (; i >= 0; --i) {
      char& c = d.digits[static_cast<std::size_t>(i)];
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    // The carry ran past the first digit, so the number gains a place: 9.99 to one decimal goes
    // from "99" to "00" to "100", with the point moved from 1 to 2.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  Normalize(d);
}

std::string IntegerDigits(const Decimal& d) {
  // Empty for values below 1; the caller decides whether a "0" is shown.
  if (d.point <= 0) return {};
  std::string out = d.digits.substr(0, static_cast<std::size_t>(d.point));
  // Puts back the zeros that Normalize stripped: "12" with point 4 is "1200".
  out.append(static_cast<std::size_t>(d.point) - out.size(), '0');
  return out;
}

std::string FractionDigits(const Decimal& d, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // A negative index is a zero between the point and the first digit: 0.05 has point -1, so two
    // places read indexes -1 and 0 and give "05".
    const long index = static_cast<long>(d.point) + i;
    out.push_back(index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)]
                                                                            : '0');
  }
  return out;
}

std::string Grouped(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes where the digits left are a multiple of three: "1234567" gives "1,234,567". The
    // input must be digits alone, as a sign would be counted too.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Fixed(Decimal d, int decimals, bool grouping) {
  RoundTo(d, decimals);
  std::string integer = IntegerDigits(d);
  if (integer.empty()) integer = "0";
  // The sign is chosen after rounding, so -0.004 with two decimals is "0.00" and not "-0.00".
  std::string out = (d.negative && !d.IsZero()) ? "-" : "";
  out += grouping ? Grouped(integer) : integer;
  if (decimals > 0) {
    out.push_back('.');
    out += FractionDigits(d, decimals);
  }
  return out;
}

std::optional<std::string> NonFinite(double value) {
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return std::string(value > 0 ? "Infinity" : "-Infinity");
  return std::nullopt;
}

std::string General(const Decimal& d, int maxIntegerDigits) {
  if (d.IsZero()) return "0";
  std::string out = d.negative ? "-" : "";
  // Plain notation holds from 0.0001 (point -3) up to maxIntegerDigits integer digits. Outside
  // that, 0.00001 becomes "1E-05".
  if (d.point > maxIntegerDigits || d.point < -3) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    // One less than the point, since this form has one digit before its point while Decimal has
    // none.
    const int exponent = d.point - 1;
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const std::string e = fmt::format("{}", std::abs(exponent));
    if (e.size() < 2) out.push_back('0');
    out += e;
    return out;
  }
  if (d.point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.point), '0');
    out += d.digits;
  } else if (d.point >= static_cast<int>(d.digits.size())) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.point) - d.digits.size(), '0');
  } else {
    out.append(d.digits, 0, static_cast<std::size_t>(d.point));
    out.push_back('.');
    out.append(d.digits, static_cast<std::size_t>(d.point));
  }
  return out;
}

// Works in two passes, which must skip escaped and quoted text alike. The first counts
// placeholders and finds grouping and scaling; the number is then scaled, rounded and cut into
// integer and fraction, and the second pass places these among the literals. For 1234.5,
// "#,##0.00" gives "1,234.50".
std::string CustomPattern(Decimal d, std::string_view pattern) {
  // First pass: the shape of the number part.
  int integerPlaceholders = 0;
  int firstIntegerZero = -1;
  int fractionPlaceholders = 0;
  int lastFractionZero = -1;
  bool seenPoint = false;
  bool grouping = false;
  int scaleCommas = 0;
  int pendingCommas = 0;
  int percents = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '\'' || c == '"') {
      const std::size_t end = pattern.find(c, i + 1);
      i = end == std::string_view::npos ? pattern.size() : end;
      continue;
    }
    if (c == '0' || c == '#') {
      if (seenPoint) {
        if (c == '0') lastFractionZero = fractionPlaceholders;
        ++fractionPlaceholders;
      } else {
        // What a comma means depends on what follows it. Before another integer placeholder it
        // turns on grouping; before the point or the end of the pattern it divides by 1000, so
        // 12345678 under "0,," is "12".
        if (pendingCommas > 0 && integerPlaceholders > 0) grouping = true;
        pendingCommas = 0;
        if (c == '0' && firstIntegerZero < 0) firstIntegerZero = integerPlaceholders;
        ++integerPlaceholders;
      }
    } else if (c == '.') {
      if (!seenPoint) {
        scaleCommas += pendingCommas;
        pendingCommas = 0;
      }
      seenPoint = true;
    } else if (c == ',') {
      if (!seenPoint && integerPlaceholders > 0) ++pendingCommas;
    } else if (c == '%') {
      ++percents;
    }
  }
  if (!seenPoint) scaleCommas += pendingCommas;

  // Scaling only moves the point: 0.25 under "0%" goes from point 0 to 2 and prints "25%". It
  // comes before RoundTo so that rounding applies to the decimals shown.
  d.point += 2 * percents - 3 * scaleCommas;
  // Zero needs point 0, otherwise IntegerDigits would pad its empty digits to "00" after a
  // percent.
  if (d.IsZero()) d.point = 0;
  RoundTo(d, fractionPlaceholders);

  // Integer places from the first '0' on are compulsory: "#00" asks for two, so 5 becomes "05".
  // Padding precedes grouping, so under "0,000" it is "0,005".
  const int minInteger = firstIntegerZero < 0 ? 0 : integerPlaceholders - firstIntegerZero;
  std::string integer = IntegerDigits(d);
  if (static_cast<int>(integer.size()) < minInteger) integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
  if (grouping) integer = Grouped(integer);
  std::string fraction = FractionDigits(d, fractionPlaceholders);
  // Fraction places up to the last '0' are kept; later '#' places lose trailing zeros, so 1.5
  // under "0.0##" is "1.5".
  const std::size_t minFraction = static_cast<std::size_t>(lastFractionZero + 1);
  while (fraction.size() > minFraction && fraction.back() == '0') fraction.pop_back();

  // Second pass: emit.
  std::string out = (d.negative && !d.IsZero()) ? "-" : "";
  bool integerWritten = false;
  bool pointWritten = false;
  std::size_t fractionIndex = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 < pattern.size()) out.push_back(pattern[++i]);
      continue;
    }
    if (c == '\'' || c == '"') {
      const std::size_t end = pattern.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out.append(pattern.substr(i + 1, stop - i - 1));
      i = stop;
      continue;
    }
    if (c == '0' || c == '#') {
      if (!pointWritten) {
        // The first integer placeholder writes the whole integer part, so a number longer than its
        // pattern loses no digits: 1234 under "0" is "1234".
        if (!integerWritten) out += integer;
        integerWritten = true;
      } else if (fractionIndex < fraction.size()) {
        out.push_back(fraction[fractionIndex++]);
      }
    } else if (c == '.') {
      if (pointWritten) continue;
      if (!integerWritten) out += integer;
      integerWritten = true;
      pointWritten = true;
      // The point is left out when no fraction digits remain: 3 under "0.##" is "3".
      if (!fraction.empty()) out.push_back('.');
    } else if (c == ',') {
      // Grouping and scaling were applied above.
    } else {
      out.push_back(c);
    }
  }
  return out;
}

Decimal ToDecimal(const Format::Arg& arg) {
  switch (arg.GetKind()) {
    case Format::Arg::Kind::Signed:
    case Format::Arg::Kind::Bool: return FromSigned(arg.SignedValue());
    case Format::Arg::Kind::Unsigned: return FromUnsigned(arg.UnsignedValue(), false);
    // Narrowed back to float so that FromFloat finds the float's own short digits; as a double,
    // 0.1f would print as 0.100000001490116.
    case Format::Arg::Kind::Float: return FromFloat(static_cast<float>(arg.FloatingValue()));
    case Format::Arg::Kind::Double: return FromDouble(arg.FloatingValue());
    case Format::Arg::Kind::Text: break;
  }
  return {};
}

// Bools and texts do not count as numbers, so TryFormat and PatternOf ignore the format for them
// and give the default text.
bool IsNumber(const Format::Arg& arg) {
  return arg.GetKind() != Format::Arg::Kind::Text && arg.GetKind() != Format::Arg::Kind::Bool;
}

bool IsInteger(const Format::Arg& arg) {
  return arg.GetKind() == Format::Arg::Kind::Signed || arg.GetKind() == Format::Arg::Kind::Unsigned;
}

std::string DefaultText(const Format::Arg& arg) {
  switch (arg.GetKind()) {
    case Format::Arg::Kind::Signed: return fmt::format("{}", arg.SignedValue());
    case Format::Arg::Kind::Unsigned: return fmt::format("{}", arg.UnsignedValue());
    case Format::Arg::Kind::Float: return Format::Float(static_cast<float>(arg.FloatingValue()));
    case Format::Arg::Kind::Double: return Format::Double(arg.FloatingValue());
    case Format::Arg::Kind::Bool: return arg.SignedValue() != 0 ? "True" : "False";
    case Format::Arg::Kind::Text: return std::string(arg.Text());
  }
  return {};
}

// "D4" → ('D', 4); "F" → ('F', -1). Nothing when the text is a custom pattern.
std::optional<std::pair<char, int>> StandardFormat(std::string_view format) {
  if (format.empty() || format.size() > 3) return std::nullopt;
  const char letter = format[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  int precision = -1;
  if (format.size() > 1) {
    precision = 0;
    for (std::size_t i = 1; i < format.size(); ++i) {
      // A letter followed by anything but digits is treated as a custom pattern, not as an error.
      if (format[i] < '0' || format[i] > '9') return std::nullopt;
      precision = precision * 10 + (format[i] - '0');
    }
  }
  const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
  return std::make_pair(upper, precision);
}

// A positive alignment pads on the left, a negative one on the right: 5 with 3 gives two spaces
// and "5". Text already wide enough is not cut. The width counts bytes, not visible characters.
void Align(std::string& text, int alignment) {
  const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
  if (text.size() >= width) return;
  if (alignment > 0) {
    text.insert(0, width - text.size(), ' ');
  } else {
    text.append(width - text.size(), ' ');
  }
}

}  // namespace

std::string Format::Float(float value) {
  if (auto text = NonFinite(value)) return *text;
  return General(FromFloat(value), 7);
}

std::string Format::Double(double value) {
  if (auto text = NonFinite(value)) return *text;
  return General(FromDouble(value), 15);
}

std::string Format::PatternOf(const Arg& arg, std::string_view pattern) {
  if (!IsNumber(arg)) return DefaultText(arg);
  if (arg.GetKind() == Arg::Kind::Float || arg.GetKind() == Arg::Kind::Double) {
    if (auto text = NonFinite(arg.FloatingValue())) return *text;
  }
  return CustomPattern(ToDecimal(arg), pattern);
}

std::string Format::Pattern(double value, std::string_view pattern) { return PatternOf(Arg::Of(value), pattern); }
std::string Format::Pattern(float value, std::string_view pattern) { return PatternOf(Arg::Of(value), pattern); }

// Returns false, with `out` untouched, when a letter format does not fit: an unknown letter, or
// 'D' on a floating value. The caller then chooses the fallback.
bool Format::TryFormat(const Arg& arg, std::string_view format, std::string& out) {
  if (format.empty() || !IsNumber(arg)) {
    out = DefaultText(arg);
    return true;
  }
  const auto standard = StandardFormat(format);
  if (!standard) {
    out = PatternOf(arg, format);
    return true;
  }
  const bool floating = !IsInteger(arg);
  if (floating) {
    if (auto text = NonFinite(arg.FloatingValue())) {
      out = *text;
      return true;
    }
  }
  const auto [letter, precision] = *standard;
  switch (letter) {
    case 'D': {
      if (floating) return false;
      Decimal d = ToDecimal(arg);
      std::string digits = d.IsZero() ? "0" : IntegerDigits(d);
      // The precision counts digits without the sign, so -5 with "D3" is "-005".
      if (precision > 0 && static_cast<int>(digits.size()) < precision)
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
      out = (d.negative ? "-" : "") + digits;
      return true;
    }
    case 'F':
    case 'N': out = Fixed(ToDecimal(arg), precision < 0 ? 2 : precision, letter == 'N'); return true;
    case 'P': {
      Decimal d = ToDecimal(arg);
      // Moving the point two places multiplies by 100: 0.125 prints as "12.50 %". Zero is left
      // alone, or its integer part would come out as "00".
      if (!d.IsZero()) d.point += 2;
      out = Fixed(d, precision < 0 ? 2 : precision, true) + " %";
      return true;
    }
    case 'G': {
      if (precision <= 0) {
        out = DefaultText(arg);
        return true;
      }
      Decimal d = ToDecimal(arg);
      // Precision here means significant digits, so it is converted to decimals relative to the
      // point. 1234.5 with "G3" has point 4, rounds to -1 decimals and prints as "1.23E+03".
      RoundTo(d, precision - d.point);
      out = General(d, precision);
      return true;
    }
    default: return false;
  }
}

std::string Format::Int(std::int64_t value, std::string_view format) {
  std::string out;
  if (!TryFormat(Arg::Of(value), format, out)) {
    Log::Warningf("Format::Int: format '{}' does not apply to integers", format);
    return fmt::format("{}", value);
  }
  return out;
}

std::string Format::CompositeList(std::string_view format, std::span<const Arg> args) {
  std::string out;  // short results ("4/5", "-1.5") stay in the string's own buffer
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}') {
      out.push_back('}');
      // "}}" and a lone '}' both give one '}'.
      i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // The first '}' ends the placeholder, even one inside quotes in its format text.
    const std::size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) {
      Log::Warning("Format: unclosed '{' in \"" + std::string(format) + "\"");
      out.append(format.substr(i));
      break;
    }
    const std::string_view placeholder = format.substr(i, close - i + 1);
    const std::string_view body = format.substr(i + 1, close - i - 1);
    // Advanced before the checks below, because their `continue` would otherwise meet the same
    // placeholder again without end.
    i = close + 1;

    // The colon is looked for before the comma, so the comma in "{0:#,##0}" stays in the format.
    // "0,-5:F2" splits into index 0, alignment -5 and format "F2".
    const std::size_t colon = body.find(':');
    const std::string_view head = body.substr(0, colon);
    const std::string_view formatText = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
    const std::size_t comma = head.find(',');
    // std::from_chars does not skip spaces, so index and alignment are trimmed. The format text is
    // not, since spaces in a custom pattern are output.
    auto trim = [](std::string_view s) {
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      return s;
    };
    const std::string_view indexText = trim(head.substr(0, comma));
    const std::string_view alignText = comma == std::string_view::npos ? std::string_view() : trim(head.substr(comma + 1));

    std::size_t index = 0;
    int alignment = 0;
    const auto indexParse = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The parse must reach the end of the text, so an index such as "0x" is refused instead of
    // being read as 0.
    bool valid = !indexText.empty() && indexParse.ec == std::errc() && indexParse.ptr == indexText.data() + indexText.size();
    if (valid && comma != std::string_view::npos) {
      const auto alignParse = std::from_chars(alignText.data(), alignText.data() + alignText.size(), alignment);
      valid = !alignText.empty() && alignParse.ec == std::errc() && alignParse.ptr == alignText.data() + alignText.size();
    }
    if (!valid) {
      Log::Warning("Format: bad placeholder " + std::string(placeholder) + " in \"" + std::string(format) + "\"");
      out.append(placeholder);
      continue;
    }
    if (index >= args.size()) {
      Log::Warningf("Format: no argument for {} in \"{}\" ({} given)", placeholder, format, args.size());
      out.append(placeholder);
      continue;
    }
    std::string text;
    if (!TryFormat(args[index], formatText, text)) {
      Log::Warningf("Format: format '{}' does not apply to argument {} in \"{}\"", formatText, index, format);
      out.append(placeholder);
      continue;
    }
    Align(text, alignment);
    out += text;
  }
  return out;
}

}  // namespace platform
