#pragma once
// The framework's store of money: the designer's currencies (index 0 is the main one) and the
// named accounts holding amounts of them, persisted in "vault.save" in the data directory
// through the crash-safe record writer. Nearly everything is static so accounts are reached
// without a reference to the component; the component (placed once, created before ordinary
// components) initialises the vault and runs its delayed saves.
//
// Saving: every stored amount forces a save. An unforced Save within minSaveIntervalDelay of the
// last one becomes one delayed save, restarted by each such call. A missing or unreadable file
// starts the vault with no accounts (the unreadable case is logged by the record reader).
//
// Amounts are shown with FormatCurrencyAmount: `format` places {0} the number, {1} the suffix
// of its power of 1000 from `formats`, {2} the raw amount. Amounts beyond the last suffix keep
// that suffix with a larger number (5e15 with suffixes up to "B" shows 5000000.0B).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/SaveData.h"
#include "framework/vault/Account.h"
#include "framework/vault/Currency.h"
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {
class SceneObject;
}

namespace framework::vault {

class CurrencyCollectible;

// The file: {"accounts":[{"id":"Player","currencies":[500.0,0.0]}, ...]}, numbers only.
//
// Read element by element, so one bad value costs only itself: an amount that is not a number
// (null, text, "NaN") becomes 0, a negative one 0, one past the float range (or "Infinity")
// the largest float, each with a warning naming the account and the index; an account without
// a text id is dropped with a warning. When anything was repaired, the file as it was is kept
// beside it ("vault.save.corrupt-<UTC date>") before the vault writes over it.
class VaultSaveData : public save::SaveData<VaultSaveData> {
public:
  // In creation order. Shared so an account stays valid while others are opened.
  std::vector<std::shared_ptr<Account>> accounts;

  template <class V>
  void VisitFields(V& v) {
    SaveData::VisitFields(v);
    v("accounts", _records);
  }

protected:
  void ResetData() override;
  void OnBeforeSave() override;
  void OnAfterLoad() override;

private:
  // The accounts as JSON: filled before a save, read after a load.
  platform::json::Json _records;
};

class Vault : public platform::Component {
public:
  static constexpr int CreationPriority = -1;
  static constexpr const char* SaveName = "vault";

  bool initializedOnCreate = true;
  std::string format;
  std::vector<std::string> formats;
  bool autoSave = true;
  float minSaveIntervalDelay = 2;
  platform::Vec2 jumpAnimationForceInterval{2, 3};
  std::vector<std::shared_ptr<Currency>> items;

  void Initialize();
  // Saves after minSaveIntervalDelay seconds of game time; a new call restarts the wait.
  void DelaySave();

  static bool IsInitialized();
  static void OnInitialized(std::function<void()> action);
  // The data in use; null before initialisation.
  static VaultSaveData* Data();

  static std::shared_ptr<Currency> MainCurrency();
  static const std::vector<std::shared_ptr<Currency>>& Currencies();
  static bool TryGetCurrencyIndex(const std::shared_ptr<Currency>& currency, int& index);
  static bool TryGetCurrency(const std::shared_ptr<Currency>& currency, std::shared_ptr<Currency>& found);
  static bool TryGetIndexCurrency(int index, std::shared_ptr<Currency>& currency);

  // Null before initialisation (logged).
  static Account* OpenAccount(const std::string& id);
  static bool TryGetAccount(const std::string& id, Account*& account);
  static bool TryCloseAccount(const std::string& id);
  // The open account's shared handle, for holders that must notice it closing; null otherwise.
  static std::shared_ptr<Account> ShareAccount(const Account* account);
  static bool TryGain(const std::string& id, const std::shared_ptr<Currency>& currency, float amount);
  static bool TrySpend(const std::string& id, const std::shared_ptr<Currency>& currency, float amount);

  static void Save(bool forceSave);
  static bool HasPendingSave();

  static std::string FormatCurrencyAmount(float amount);
  static const std::string& Format();
  static const std::vector<std::string>& Formats();
  static platform::Vec2 JumpAnimationForceInterval();

  static platform::SceneObject* CreateCurrencyObject(const std::shared_ptr<Currency>& currency,
                                                     const platform::Vec3& position);
  static CurrencyCollectible* CreateCurrencyCollectible(const std::shared_ptr<Currency>& currency, float amountGain,
                                                        const platform::Vec3& position, const platform::Quat& rotation);
  static CurrencyCollectible* CreateCurrencyCollectible(const std::shared_ptr<Currency>& currency, float amountGain,
                                                        const platform::Vec3& position, bool randomizeRotation);
  static void CurrencyJumpAnimation(const std::shared_ptr<Currency>& currency, const platform::Vec3& from,
                                    const platform::Vec3& to, float duration, std::function<void()> then);
  static void CurrencyJumpIntoCollectible(const std::shared_ptr<Currency>& currency, float amount,
                                          const platform::Vec3& from, const platform::Vec3& to, float duration,
                                          std::function<void(CurrencyCollectible&)> then, bool destroyAtEnd);

  static void ResetStatics();

private:
  void OnCreate() override;
  void OnDestroy() override;
  platform::Routine DelayedSaveRoutine(float delay);
};

}  // namespace framework::vault
