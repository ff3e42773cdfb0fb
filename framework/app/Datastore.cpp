/*
 * Checks and quotes store names, makes element ids, and keeps the saved texts and start-up
 * callbacks of store elements. Name checking and quoting share one UTF-8 decoder, so both agree on
 * what counts as a valid character. StoreSave maps ids to texts, which saveable elements read
 * before they report themselves initialised.
 */
#include "framework/app/Datastore.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/base/IdRandom.h"

namespace framework::app {

namespace {

// The code point starting at text[i] (advancing i), or -1 for a byte that does not start a valid
// UTF-8 sequence (overlong forms and surrogates included).
long NextCodePoint(std::string_view text, std::size_t& i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  long code = 0;
  // The smallest code point that needs this length. Bytes C0 AF decode to 0x2F, a slash, but 0x2F
  // is below 0x80, so the pair is rejected as overlong.
  long least = 0;
  if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07, least = 0x10000;
  else return -1;
  // A sequence cut off by the end of the text. Every -1 return leaves i where it was, so a caller
  // that goes on must advance it.
  if (i + static_cast<std::size_t>(length) > text.size()) return -1;
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  i += static_cast<std::size_t>(length);
  return code;
}

bool IsControl(long code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029; }

// Compares byte by byte. Some file systems ignore case, so "Vault" and "vault" could be the same
// file.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The other records and files of the data folder, by the name a store would give them.
constexpr std::string_view kRecordNames[] = {"vault", "PlayerSave", "SaveZone", "preferences", "analytics", "lock"};

}  // namespace

std::string StoreNameProblem(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name.size() > kMaxStoreNameBytes)
    return fmt::format("the name is too long ({} bytes; at most {})", name.size(), kMaxStoreNameBytes);
  for (std::size_t i = 0; i < name.size();) {
    const long code = NextCodePoint(name, i);
    if (code < 0) return "it is not valid UTF-8 text";
    if (IsControl(code)) return "it holds a control character (a newline, a tab...)";
    if (code < 0x80 && std::string_view("/\\:*?\"<>|").find(static_cast<char>(code)) != std::string_view::npos)
      return "it holds a path separator or a character file systems refuse (/ \\ : * ? \" < > |)";
  }
  // Reading the first and last characters relies on the empty name having been turned away above.
  const auto edge = [](char c) { return c == ' ' || c == '.'; };
  if (edge(name.front()) || edge(name.back())) return "it begins or ends with a space or a dot";
  // Only a whole-name match is refused: "vault2" passes.
  for (std::string_view record : kRecordNames)
    if (EqualsIgnoringCase(name, record))
      return "it is the name of another record in the data folder (" + std::string(record) + ")";
  if (name.find(".tmp-") != std::string_view::npos || name.find(".corrupt-") != std::string_view::npos)
    return "it has the form of the save layer's own files (.tmp-, .corrupt-)";
  return {};
}

std::string QuoteName(std::string_view name) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t start = i;
    const long code = NextCodePoint(name, i);
    if (code >= 0 && !IsControl(code) && code != '"' && code != '\\') {
      quoted.append(name.substr(start, i - start));
      continue;
    }
    if (code == '"' || code == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(code);
      continue;
    }
    if (code == '\n') {
      quoted += "\\n";
      continue;
    }
    // An invalid byte did not move i, so step over it here or the loop would never end. A valid
    // control character has already been passed, and all its bytes are escaped: U+0085 becomes
    // \xc2\x85.
    if (code < 0) i = start + 1;
    for (std::size_t k = start; k < i; ++k) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(name[k]));
      quoted += hex;
    }
  }
  return quoted + "\"";
}

std::string NewGuid() {
  const std::uint64_t high = platform::IdRandom::Next();
  const std::uint64_t low = platform::IdRandom::Next();
  uint32_t words[4] = {static_cast<uint32_t>(high >> 32), static_cast<uint32_t>(high), static_cast<uint32_t>(low >> 32),
                       static_cast<uint32_t>(low)};
  // Sets the top four bits of the third group, so it begins with 4; the next line makes the fourth
  // group begin with 8, 9, a or b.
  words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
  words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;  // variant 1
  // 32 digits, 4 hyphens and the terminator.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xFFFFu,
                words[2] >> 16, words[2] & 0xFFFFu, words[3]);
  return text;
}

// A missing element and one stored with empty text look the same to the caller.
std::string StoreSave::GetData(std::string_view guid) const {
  for (const Data& data : datas)
    if (data.guid == guid) return data.value;
  return {};
}

void StoreSave::SetData(std::string_view guid, std::string data) {
  for (Data& entry : datas) {
    if (entry.guid != guid) continue;
    entry.value = std::move(data);
    return;
  }
  datas.push_back({std::string(guid), std::move(data)});
}

// The flag is set before the signal is raised, so a callback that calls AfterInitialization again
// runs its new callback at once instead of subscribing to a signal that is already firing.
void Element::Initialize() {
  initialized = true;
  OnInitialize.Raise();
}

void Element::AfterInitialization(std::function<void()> callback) {
  if (!callback) return;
  if (initialized) callback();
  else OnInitialize.Subscribe(std::move(callback));
}

}  // namespace framework::app
