/*
 * Maps each claimed path to the record type that claimed it last, in one process-wide table that
 * saves and loads fill and the registered static reset empties.
 */
#include "framework/save/RecordClaims.h"

#include <map>
#include <string>

#include "platform/core/StaticResets.h"

namespace framework::save {
namespace {

std::map<std::string, std::type_index>& Claims() {
  static std::map<std::string, std::type_index> claims;
  return claims;
}

// Normalised as text only, without asking the disk: "saves/./a.save" and "saves/x/../a.save" both
// give "saves/a.save".
std::string Key(const std::filesystem::path& file) { return file.lexically_normal().string(); }

const bool s_reset = platform::StaticResets::Register([] { RecordClaims::Reset(); });

}  // namespace

void RecordClaims::Claim(const std::filesystem::path& file, std::type_index kind) {
  (void)s_reset;
  Claims().insert_or_assign(Key(file), kind);
}

bool RecordClaims::ClaimedByAnother(const std::filesystem::path& file, std::type_index kind) {
  const auto it = Claims().find(Key(file));
  return it != Claims().end() && it->second != kind;
}

void RecordClaims::Reset() { Claims().clear(); }

}  // namespace framework::save
