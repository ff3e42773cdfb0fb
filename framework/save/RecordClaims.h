#pragma once
// Which kind of record uses which file in this run: every record that loads or saves claims its
// file, so a record of another kind (a datastore named like the player record's designer-set
// file) can be refused before it writes over it. Cleared by the static resets.

#include <filesystem>
#include <typeindex>

namespace framework::save {

class RecordClaims {
public:
  static void Claim(const std::filesystem::path& file, std::type_index kind);
  // True when a record of another kind has claimed `file` in this run.
  static bool ClaimedByAnother(const std::filesystem::path& file, std::type_index kind);
  static void Reset();
};

}  // namespace framework::save
