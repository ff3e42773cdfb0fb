/*
 * Turns marked-up text into styled runs in one pass. Parse walks the source and hands characters,
 * line breaks and tag bodies to a Parser, which gathers plain characters and writes them out as a
 * run whenever the style is about to change or something else must follow them. Open colours and
 * sizes sit on stacks and bold is a depth count. Each run also records whether its style came from
 * a tag, which is what lets Restyle apply a new base without the source.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // The length check keeps a lone quote mark from counting as both the opening and the closing
  // one.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(std::string_view s, Color& out) {
  if (s.empty() || s.front() != '#') return false;
  s.remove_prefix(1);
  const size_t n = s.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  float values[4] = {1, 1, 1, 1};
  for (size_t c = 0; c < channels; ++c) {
    int v;
    if (shortForm) {
      int d = HexDigit(s[c]);
      if (d < 0) return false;
      // One digit stands for the pair of it, as d * 16 + d: #F80 gives 255, 136 and 0.
      v = d * 17;
    } else {
      int hi = HexDigit(s[2 * c]), lo = HexDigit(s[2 * c + 1]);
      if (hi < 0 || lo < 0) return false;
      v = hi * 16 + lo;
    }
    values[c] = static_cast<float>(v) / 255.0f;
  }
  // Written only once all digits have passed, so a refused string leaves the caller's colour as it
  // was.
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

bool ParseColor(std::string_view s, Color& out) {
  s = Unquote(s);
  if (ParseHexColor(s, out)) return true;
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"black", {0, 0, 0, 1}},     {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}},
  };
  for (const Named& n : kNames)
    if (EqualsNoCase(s, n.name)) {
      out = n.color;
      return true;
    }
  return false;
}

bool ParseNumber(std::string_view s, float& out) {
  s = Trim(s);
  // from_chars does not accept a leading plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Requiring the end of the string refuses trailing characters such as the "px" in "12px".
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// "+N" / "-N": relative to the current size; "N%": a fraction of it; "N": absolute.
bool ParseSize(std::string_view s, float current, float& out) {
  s = Unquote(s);
  if (s.empty()) return false;
  float v;
  // Tested before the sign, so "+50%" means half the current size, not an increase. From 36, "50%"
  // gives 18, "+4" gives 40, and "-40" gives -4, which is refused below.
  if (s.back() == '%') {
    if (!ParseNumber(s.substr(0, s.size() - 1), v)) return false;
    out = current * v / 100.0f;
  } else if (s.front() == '+' || s.front() == '-') {
    if (!ParseNumber(s, v)) return false;
    out = current + v;
  } else {
    if (!ParseNumber(s, v)) return false;
    out = v;
  }
  return out >= 0;
}

// Attributes of a tag body after its name: key=value pairs separated by spaces; values may be quoted.
bool FindAttribute(std::string_view body, std::string_view key, std::string_view& value) {
  size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    size_t keyStart = i;
    while (i < body.size() && body[i] != '=' && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    std::string_view k = body.substr(keyStart, i - keyStart);
    if (i >= body.size() || body[i] != '=') {
      // An empty key here means only spaces were left. A word without a value is skipped, so "name
      // = X" does not give name a value: the equals sign must touch the key.
      if (k.empty()) return false;
      continue;
    }
    ++i;
    size_t valueStart = i;
    // A quoted value may hold spaces. Without a closing quote it runs to the end of the body and
    // keeps its opening quote.
    if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
      char quote = body[i++];
      while (i < body.size() && body[i] != quote) ++i;
      if (i < body.size()) ++i;
    } else {
      while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    }
    if (EqualsNoCase(k, key)) {
      value = Unquote(body.substr(valueStart, i - valueStart));
      return true;
    }
  }
  return false;
}

// Holds references to the base style and the output, so both must outlive it. Pending characters
// all belong to the current style; any change to the stacks or the bold depth must therefore flush
// first, which Apply takes care of.
class Parser {
public:
  Parser(const TextStyle& base, std::vector<TextRun>& out) : _base(base), _out(out) {}

  void Text(char c) { _pending.push_back(c); }

  void LineBreak() {
    Flush();
    TextRun run = StyledRun(TextRunKind::LineBreak);
    _out.push_back(std::move(run));
  }

  // False when the tag is not ours: the caller keeps it as text.
  bool Tag(std::string_view t) {
    if (EqualsNoCase(t, "b")) return Apply([&] { ++_boldDepth; });
    // A closing tag with nothing open changes nothing but is still consumed, so it does not show
    // up as text.
    if (EqualsNoCase(t, "/b")) return Apply([&] { if (_boldDepth > 0) --_boldDepth; });
    if (EqualsNoCase(t, "br") || EqualsNoCase(t, "br/") || EqualsNoCase(t, "br /")) {
      LineBreak();
      return true;
    }
    if (EqualsNoCase(t, "/color")) return Apply([&] { if (!_colors.empty()) _colors.pop_back(); });
    if (EqualsNoCase(t, "/size")) return Apply([&] { if (!_sizes.empty()) _sizes.pop_back(); });
    if (StartsWithNoCase(t, "color=")) {
      Color c;
      if (!ParseColor(t.substr(6), c)) return false;
      return Apply([&] { _colors.push_back(c); });
    }
    if (StartsWithNoCase(t, "size=")) {
      float size;
      // The value is checked before Apply, so a refused tag leaves the stacks alone. Percentages
      // and signed sizes build on the innermost open size.
      if (!ParseSize(t.substr(5), CurrentSize(), size)) return false;
      return Apply([&] { _sizes.push_back(size); });
    }
    if (StartsWithNoCase(t, "sprite") && t.size() > 6 && std::isspace(static_cast<unsigned char>(t[6]))) {
      std::string_view name, tint;
      if (!FindAttribute(t.substr(6), "name", name) || name.empty()) return false;
      Flush();
      TextRun run = StyledRun(TextRunKind::Sprite);
      run.sprite = std::string(name);
      run.spriteTinted = FindAttribute(t.substr(6), "tint", tint) && tint == "1";
      // Only the alpha of the current colour is kept. Restyle follows the same rule for sprites
      // outside a colour tag.
      if (!run.spriteTinted) run.color = {1, 1, 1, run.color.a};
      _out.push_back(std::move(run));
      return true;
    }
    return false;
  }

  void Flush() {
    if (_pending.empty()) return;
    TextRun run = StyledRun(TextRunKind::Text);
    if (!_out.empty()) {
      TextRun& last = _out.back();
      // Joins text split by tags that had no effect, such as "a<b></b>b". The origin flags must
      // match too: text tagged with a colour equal to the base must stay apart, or Restyle would
      // recolour it or leave its neighbour behind.
      if (last.kind == TextRunKind::Text && last.bold == run.bold && last.color == run.color && last.size == run.size &&
          last.colorFromTag == run.colorFromTag && last.boldFromTag == run.boldFromTag) {
        last.text += _pending;
        _pending.clear();
        return;
      }
    }
    run.text = std::move(_pending);
    _pending.clear();
    _out.push_back(std::move(run));
  }

private:
  template <class F>
  bool Apply(F change) {
    // Must come before the change, or the characters gathered so far would take the new style.
    Flush();
    change();
    return true;
  }
  float CurrentSize() const { return _sizes.empty() ? _base.size : _sizes.back(); }
  TextRun StyledRun(TextRunKind kind) const {
    TextRun run;
    run.kind = kind;
    run.boldFromTag = _boldDepth > 0;
    run.bold = _base.bold || run.boldFromTag;
    run.colorFromTag = !_colors.empty();
    run.color = run.colorFromTag ? _colors.back() : _base.color;
    run.size = CurrentSize();
    return run;
  }

  const TextStyle& _base;
  std::vector<TextRun>& _out;
  std::string _pending;
  std::vector<Color> _colors;
  std::vector<float> _sizes;
  int _boldDepth = 0;
};

}  // namespace

void RichText::Parse(std::string_view source, const TextStyle& base, std::vector<TextRun>& out, bool markup) {
  out.clear();
  Parser parser(base, out);
  size_t i = 0;
  while (i < source.size()) {
    char c = source[i];
    if (c == '\n') {
      parser.LineBreak();
      ++i;
      continue;
    }
    if (c == '<' && markup) {
      size_t close = source.find('>', i + 1);
      size_t nextOpen = source.find('<', i + 1);
      // A further '<' before the '>' means this one opens no tag: in "1 < 2 <b>x</b>" the first is
      // kept as text and the second starts the tag.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
          parser.Tag(source.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // For a refused tag only the '<' is added here; the rest is read again as ordinary characters,
    // so a newline inside it still breaks the line.
    parser.Text(c);
    ++i;
  }
  // Text after the last tag or line break is still pending.
  parser.Flush();
}

void RichText::Restyle(std::vector<TextRun>& runs, const TextStyle& base) {
  for (TextRun& run : runs) {
    run.bold = base.bold || run.boldFromTag;
    // A colour from a tag does not depend on the base, and this holds for sprites inside the tag
    // as well.
    if (run.colorFromTag) continue;
    if (run.kind == TextRunKind::Sprite && !run.spriteTinted) run.color = {1, 1, 1, base.color.a};
    else run.color = base.color;
  }
}

std::string RichText::PlainText(const std::vector<TextRun>& runs) {
  std::string s;
  for (const TextRun& run : runs) {
    if (run.kind == TextRunKind::Text) s += run.text;
    else if (run.kind == TextRunKind::LineBreak) s += '\n';
  }
  return s;
}

std::string RichText::PlainText(std::string_view source) {
  std::vector<TextRun> runs;
  // Signed sizes are judged against the default size of 36 here, so "<size=-40>" stays as text,
  // while a base of 48 would accept it as a tag.
  Parse(source, TextStyle{}, runs);
  return PlainText(runs);
}

}  // namespace platform
