/*
 * Keeps the currencies and accounts in one shared state behind static functions, and moves them to
 * and from the save file. Initialize copies a component's settings into that state and loads the
 * accounts; until then account lookups fail. OnAfterLoad turns the file's JSON into accounts,
 * repairing bad values, and OnBeforeSave turns them back. Save writes at once or leaves the write
 * to a delayed call on the component. The last part puts currency objects into the world, through
 * ObjectPool where a template is set, and animates their jumps.
 */
#include "framework/vault/Vault.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/vault/CurrencyCollectible.h"
#include "framework/vault/ObjectPool.h"
#include "platform/base/Signal.h"
#include "platform/core/Engine.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticResets.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Invoke.h"
#include "platform/tween/Tweens.h"

namespace framework::vault {
namespace {

// The state behind the static functions. A currency's position in items is also its position in
// each account's amounts and in the file, so reordering the list gives saved amounts to other
// currencies.
struct VaultState {
  std::unique_ptr<VaultSaveData> data;
  std::vector<std::shared_ptr<Currency>> items;
  std::string format;
  std::vector<std::string> formats;
  platform::Vec2 jumpAnimationForceInterval{2, 3};
  platform::Signal<> onInitialized;  // raised at every initialisation
  bool initialized = false;
  double lastTimeSaved = 0;
  float minSaveIntervalDelay = 5;
  // At most one delayed save is kept: DelaySave kills the earlier one before it sets a new one.
  platform::Invocation scheduledSave;
  platform::Ref<Vault> vaultComponent;
};

// A function-local static is built on first use, so code that runs during static initialisation
// can call this whatever the order of the source files.
VaultState& State() {
  static VaultState state;
  return state;
}

// Exists for its initialiser, which registers the reset during static initialisation.
const bool s_reset = platform::StaticResets::Register([] { Vault::ResetStatics(); });

// A file repaired in many places logs the first few and a count of the rest.
constexpr int kMaxRepairWarnings = 20;

std::string AccountName(const std::string& id) { return id.empty() ? std::string("(no id)") : id; }

// One stored amount as the file may hold it; `problem` says what was wrong with it, if anything.
float ReadAmount(const platform::json::Json& value, std::string& problem) {
  // Read as a double so that a value too large for a float can still be compared and capped;
  // converting it unchecked would be undefined. So 1e39 becomes the largest float, about 3.4e38,
  // and -5 becomes 0.
  double amount = 0;
  if (!platform::json::ReadFloating(value, amount) || std::isnan(amount)) {
    problem = "is not a number";
    return 0;
  }
  if (amount < 0) {
    problem = "is negative";
    return 0;
  }
  if (amount > std::numeric_limits<float>::max()) {
    problem = "is beyond the largest amount";
    return std::numeric_limits<float>::max();
  }
  return static_cast<float>(amount);
}

}  // namespace

void VaultSaveData::ResetData() {
  SaveData::ResetData();
  // JSON null means no list at all, which OnAfterLoad accepts without a warning; other values that
  // are not lists are reported.
  _records = nullptr;
  accounts.clear();
}

// Rebuilds _records from the accounts at each save, so a change made to _records directly is lost.
// Zeros are written too, because an amount's place in the list is what ties it to its currency.
void VaultSaveData::OnBeforeSave() {
  _records = platform::json::Json::array();
  for (const auto& account : accounts) {
    platform::json::Json amounts = platform::json::Json::array();
    for (size_t i = 0; i < account->currencies.size(); ++i) {
      float amount = account->currencies[i];
      if (!std::isfinite(amount) || amount < 0) {
        // Written past Store (the list is public): the file holds numbers an account can have.
        const float written = std::isnan(amount) || amount < 0 ? 0.0f : std::numeric_limits<float>::max();
        platform::Log::Warningf("[Vault] Account {}: amount {} ({}) is saved as {}", AccountName(account->id), i,
                                platform::Format::Float(amount), platform::Format::Float(written));
        // Only the local copy is corrected. The account in memory keeps its value, so the warning
        // comes again at the next save unless the amount is changed.
        amount = written;
      }
      amounts.push_back(platform::json::ToJson(amount));
    }
    platform::json::Json record = platform::json::Json::object();
    record["id"] = account->id;
    record["currencies"] = std::move(amounts);
    _records.push_back(std::move(record));
  }
}

// Builds the accounts from _records and replaces those in memory. A bad record or amount costs
// only itself: the rest of the file is still loaded.
void VaultSaveData::OnAfterLoad() {
  accounts.clear();
  const std::string file = saveFileConfig ? saveFileConfig->GetFilePath().string() : std::string(Vault::SaveName);
  int repairs = 0;
  auto warn = [&](const std::string& message) {
    // Counts every repair but logs only the first ones: 23 repairs give 20 messages and then one
    // line saying 3 more. The count also decides whether a copy of the file is kept.
    if (++repairs <= kMaxRepairWarnings) platform::Log::Warning("[Vault] " + message + " in " + file);
  };
  if (!_records.is_null() && !_records.is_array()) warn("\"accounts\" is not a list: no account is loaded");
  if (_records.is_array()) {
    for (size_t a = 0; a < _records.size(); ++a) {
      const platform::json::Json& record = _records[a];
      const auto id = record.is_object() ? record.find("id") : record.end();
      // The order of the tests matters: id may be dereferenced only once it is known to have been
      // found. An empty text id is accepted.
      if (!record.is_object() || id == record.end() || !id->is_string()) {
        warn(fmt::format("Account {} has no text id: it is dropped", a));
        continue;
      }
      auto account = std::make_shared<Account>(id->get<std::string>());
      const std::string name = AccountName(account->id);
      const auto amounts = record.find("currencies");
      // A record without "currencies" is accepted silently and gives an account with no amounts.
      if (amounts != record.end() && !amounts->is_array()) {
        warn("Account " + name + ": \"currencies\" is not a list; its amounts are 0");
      } else if (amounts != record.end()) {
        size_t count = amounts->size();
        if (count > static_cast<size_t>(Account::kMaxCurrencyIndex)) {
          warn(fmt::format("Account {} holds {} amounts; keeping the first {}", name, count,
                           Account::kMaxCurrencyIndex));
          count = static_cast<size_t>(Account::kMaxCurrencyIndex);
        }
        account->currencies.reserve(count);
        for (size_t i = 0; i < count; ++i) {
          std::string problem;
          const float amount = ReadAmount((*amounts)[i], problem);
          if (!problem.empty())
            warn(fmt::format("Account {}: amount {} {}; using {}", name, i, problem, platform::Format::Float(amount)));
          // A bad amount is replaced and not skipped, so the later ones keep their index: 5, -2, 7
          // loads as 5, 0, 7. Skipping would give the 7 to currency 1.
          account->currencies.push_back(amount);
        }
      }
      accounts.push_back(std::move(account));
    }
  }
  _records = nullptr;
  if (repairs > kMaxRepairWarnings)
    platform::Log::Warningf("[Vault] {} more values were repaired in {}", repairs - kMaxRepairWarnings, file);
  // The copy has to be made now, since the next save writes the repaired values over the file.
  if (repairs > 0 && saveFileConfig) {
    std::filesystem::path keptAs;
    if (save::SerializationManager::KeepCopyAside(saveFileConfig->GetFilePath(), keptAs))
      platform::Log::Warning("[Vault] The file as it was is kept as " + keptAs.filename().string());
    else
      platform::Log::Error("[Vault] The file as it was cannot be kept aside; it is written over at the next save");
  }
}

void Vault::OnCreate() {
  if (initializedOnCreate) Initialize();
}

void Vault::OnDestroy() {
  VaultState& state = State();
  // If another Vault has been initialised since, the state belongs to that one, and destroying
  // this component must not touch its scheduled save. The loaded accounts stay in the state either
  // way.
  if (state.vaultComponent.Get() == this) {
    state.vaultComponent.Reset();
    state.scheduledSave = {};
  }
}

// The settings and accounts are in place before the listeners run, so a listener can open accounts
// although IsInitialized still returns false. Calling this again replaces the data: an Account
// pointer taken earlier dangles unless the account is held through ShareAccount.
void Vault::Initialize() {
  VaultState& state = State();
  state.items = items;
  state.formats = formats;
  state.format = format;
  state.minSaveIntervalDelay = minSaveIntervalDelay;
  state.jumpAnimationForceInterval = jumpAnimationForceInterval;
  state.vaultComponent.Reset(this);
  state.data = VaultSaveData::Create(SaveName);
  state.data->Load();
  platform::Log::Info("Load Vault data");
  state.onInitialized.Raise();  // one registered meanwhile waits for the next
  state.initialized = true;
}

bool Vault::IsInitialized() { return State().initialized; }

// Once the vault is initialised the action runs at once and is not subscribed, so it does not hear
// of later initialisations.
void Vault::OnInitialized(std::function<void()> action) {
  if (!action) return;
  if (State().initialized) action();
  else State().onInitialized.Subscribe(std::move(action));
}

VaultSaveData* Vault::Data() { return State().data.get(); }

std::shared_ptr<Currency> Vault::MainCurrency() { return State().items.empty() ? nullptr : State().items[0]; }
const std::vector<std::shared_ptr<Currency>>& Vault::Currencies() { return State().items; }

bool Vault::TryGetCurrencyIndex(const std::shared_ptr<Currency>& currency, int& index) {
  const auto& items = State().items;
  index = -1;
  if (!currency) return false;
  for (size_t i = 0; i < items.size(); ++i) {
    // Compared by pointer, not by name: a separate Currency object with equal fields is not found.
    // If a currency is listed twice, the first index counts.
    if (items[i] != currency) continue;
    index = static_cast<int>(i);
    return true;
  }
  return false;
}

bool Vault::TryGetCurrency(const std::shared_ptr<Currency>& currency, std::shared_ptr<Currency>& found) {
  int index = -1;
  found = TryGetCurrencyIndex(currency, index) ? State().items[static_cast<size_t>(index)] : nullptr;
  return found != nullptr;
}

bool Vault::TryGetIndexCurrency(int index, std::shared_ptr<Currency>& currency) {
  const auto& items = State().items;
  currency = index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
  // An empty entry in the list counts as not found, just like an index out of range.
  return currency != nullptr;
}

// Logs when there is no data, for OpenAccount; the Try functions read the state themselves and
// fail quietly.
static VaultSaveData* RequireData() {
  VaultSaveData* data = State().data.get();
  if (!data) platform::Log::Error("[Vault] The vault is not initialized: no account can be reached");
  return data;
}

// Finds the account or adds an empty one, which reaches the file at the next save. The pointer
// stays valid while the list grows, because the list holds shared pointers, but the vault keeps
// ownership: use ShareAccount to hold an account past its closing.
Account* Vault::OpenAccount(const std::string& id) {
  Account* account = nullptr;
  if (TryGetAccount(id, account)) return account;
  VaultSaveData* data = RequireData();
  if (!data) return nullptr;
  data->accounts.push_back(std::make_shared<Account>(id));
  return data->accounts.back().get();
}

bool Vault::TryGetAccount(const std::string& id, Account*& account) {
  account = nullptr;
  VaultSaveData* data = State().data.get();
  if (!data) return false;
  for (const auto& a : data->accounts) {
    if (a->id != id) continue;
    account = a.get();
    return true;
  }
  return false;
}

// Finds the owner of a bare pointer. The argument is only compared, never dereferenced; an account
// that has been closed gives null.
std::shared_ptr<Account> Vault::ShareAccount(const Account* account) {
  VaultSaveData* data = State().data.get();
  if (!data || !account) return nullptr;
  for (const auto& a : data->accounts)
    if (a.get() == account) return a;
  return nullptr;
}

// Takes the account out of the list, and so out of later saves; whoever shares it keeps a working
// object. Nothing is written to the file here.
bool Vault::TryCloseAccount(const std::string& id) {
  VaultSaveData* data = State().data.get();
  if (!data) return false;
  auto it = std::find_if(data->accounts.begin(), data->accounts.end(), [&](const auto& a) { return a->id == id; });
  if (it == data->accounts.end()) return false;
  data->accounts.erase(it);
  return true;
}

bool Vault::TryGain(const std::string& id, const std::shared_ptr<Currency>& currency, float amount) {
  Account* account = nullptr;
  if (!TryGetAccount(id, account)) return false;
  account->Gain(currency, amount, {0, 0, 0});
  // True means that the account exists, not that Gain accepted the amount.
  return true;
}

// True does not mean that the account could afford it: spending stops at 0 and never refuses, so
// test Enough first.
bool Vault::TrySpend(const std::string& id, const std::shared_ptr<Currency>& currency, float amount) {
  Account* account = nullptr;
  if (!TryGetAccount(id, account)) return false;
  account->Spend(currency, amount, {0, 0, 0});
  return true;
}

// Limits how often the file is written. With the default interval of 5 and a save at time 100, a
// call at 103 is put off to 108, and another at 104 moves that to 109. A call at 106 writes at
// once, so frequent calls cannot postpone saving for ever. An elapsed time of exactly 5 still
// counts as too soon.
void Vault::Save(bool forceSave) {
  VaultState& state = State();
  const double now = platform::Time::TimeAsDouble();
  if (!forceSave && now - state.lastTimeSaved <= state.minSaveIntervalDelay) {
    // Without a live component there is nothing to carry the delay, so the save falls through and
    // is written now.
    if (Vault* component = state.vaultComponent.Get()) {
      component->DelaySave();
      return;
    }
  }
  state.lastTimeSaved = now;
  if (state.data) state.data->Save();
}

void Vault::DelaySave() {
  VaultState& state = State();
  state.scheduledSave.Kill();
  state.scheduledSave = platform::Invoke(
      *this, state.minSaveIntervalDelay,
      [] {
        // Cleared before the write, so code that runs during the save finds no other save
        // scheduled.
        State().scheduledSave = {};
        // Forced, because a direct save may have happened in the meantime; an unforced call would
        // then only schedule another delay.
        Save(true);
      },
      {.phase = platform::InvokePhase::Routines});
}

bool Vault::HasPendingSave() {
  VaultState& state = State();
  Vault* component = state.vaultComponent.Get();
  return component && component->sceneObject().IsLive() && state.scheduledSave.IsPending();
}

const std::string& Vault::Format() { return State().format; }
const std::vector<std::string>& Vault::Formats() { return State().formats; }
platform::Vec2 Vault::JumpAnimationForceInterval() { return State().jumpAnimationForceInterval; }

// Divides by 1000 once per step through the suffixes. With formats "", "K" and "M", 999 gives 999,
// 1500 gives 1.5 with K and 2500000 gives 2.5 with M.
std::string Vault::FormatCurrencyAmount(float amount) {
  const VaultState& state = State();
  if (state.formats.empty()) return platform::Format::Pattern(amount, "0");
  const std::string raw = platform::Format::Float(amount);
  float working = amount;
  size_t k = 0;
  // Stops at the last suffix, so larger amounts just show a larger number: with M as the last one,
  // 5 billion shows 5000.0.
  while (working >= 1000 && k + 1 < state.formats.size()) {
    working /= 1000;
    ++k;
  }
  // The decimal depends on the original amount, not the divided one: exactly 1000 shows 1, while
  // 2000 shows 2.0.
  const std::string number = platform::Format::Pattern(working, amount > 1000 ? "0.0" : "0");
  const std::string& suffix = state.formats[k];
  return platform::Format::Composite(state.format, number, suffix, raw);
}

platform::SceneObject* Vault::CreateCurrencyObject(const std::shared_ptr<Currency>& currency,
                                                   const platform::Vec3& position) {
  int index = -1;
  // Only membership matters here, not the index. The test also rejects a null currency before it
  // is dereferenced below.
  if (!TryGetCurrencyIndex(currency, index)) return nullptr;
  if (currency->template_.IsSet()) return ObjectPool::Spawn(currency->template_, position, platform::math::Identity());
  platform::Engine* engine = platform::Engine::Current();
  platform::Scene* scene = engine ? engine->scenes().GetActiveScene() : nullptr;
  if (!scene) return nullptr;
  platform::SceneObject& cube = scene->CreateObject(currency->name.empty() ? "Currency" : currency->name);
  cube.transform().SetPosition(position);
  cube.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  auto& renderer = cube.AddComponent<platform::MeshRenderer>();
  renderer.shape = platform::PrimitiveShape::Box;
  const platform::Vec4& c = currency->color;
  renderer.GetMaterial().SetColor("_Color", platform::Color{c.x, c.y, c.z, c.w});
  return &cube;
}

CurrencyCollectible* Vault::CreateCurrencyCollectible(const std::shared_ptr<Currency>& currency, float amountGain,
                                                      const platform::Vec3& position, const platform::Quat& rotation) {
  int index = -1;
  if (!TryGetCurrencyIndex(currency, index)) return nullptr;
  if (!currency->collectible.IsSet()) {
    platform::Log::Error("Cant create currency collectible since no collectible prefab is set");
    return nullptr;
  }
  platform::SceneObject* instance = ObjectPool::Spawn(currency->collectible, position, rotation);
  if (!instance) return nullptr;
  auto* collectible = instance->GetComponent<CurrencyCollectible>();
  if (!collectible) collectible = &instance->AddComponent<CurrencyCollectible>();
  // Set on every call, because a reused instance still carries the currency and amount of its last
  // use.
  collectible->currency = currency;
  collectible->amount = amountGain;
  return collectible;
}

CurrencyCollectible* Vault::CreateCurrencyCollectible(const std::shared_ptr<Currency>& currency, float amountGain,
                                                      const platform::Vec3& position, bool randomizeRotation) {
  const platform::Quat rotation =
      randomizeRotation ? platform::math::Euler({0, platform::Random::Range(-180.0f, 180.0f), 0}) : platform::math::Identity();
  return CreateCurrencyCollectible(currency, amountGain, position, rotation);
}

// Rolled anew for each jump, between 2 and 3 with the default interval.
static float JumpHeight() {
  const platform::Vec2 range = State().jumpAnimationForceInterval;
  return platform::Random::Range(range.x, range.y);
}

void Vault::CurrencyJumpAnimation(const std::shared_ptr<Currency>& currency, const platform::Vec3& from,
                                  const platform::Vec3& to, float duration, std::function<void()> then) {
  int index = -1;
  if (!TryGetCurrencyIndex(currency, index)) return;
  platform::SceneObject* object = CreateCurrencyObject(currency, from);
  if (!object) return;
  // The object can die with its scene before the jump ends, so the callback looks it up again
  // through a Ref.
  platform::Ref<platform::SceneObject> target(object);
  platform::tween::Jump(object->transform(), to, JumpHeight(), 1, duration).OnComplete([target, then] {
    // Runs before the object is despawned, and even if the object is already gone. When no object
    // could be made, the function has returned earlier and then is not called.
    if (then) then();
    if (platform::SceneObject* o = target.Get()) ObjectPool::Despawn(*o);
  });
}

void Vault::CurrencyJumpIntoCollectible(const std::shared_ptr<Currency>& currency, float amount,
                                        const platform::Vec3& from, const platform::Vec3& to, float duration,
                                        std::function<void(CurrencyCollectible&)> then, bool destroyAtEnd) {
  int index = -1;
  if (!TryGetCurrencyIndex(currency, index)) return;
  CurrencyCollectible* collectible = CreateCurrencyCollectible(currency, amount, from, true);
  if (!collectible) return;
  // Switched off for the flight, so that the collectible cannot be touched before it lands.
  collectible->SetColliderEnabled(false);
  platform::Ref<CurrencyCollectible> target(collectible);
  platform::tween::Jump(collectible->transform(), to, JumpHeight(), 1, duration)
      .OnComplete([target, then, destroyAtEnd] {
        CurrencyCollectible* c = target.Get();
        // Unlike CurrencyJumpAnimation, then is skipped if the object has died, because it
        // receives the collectible itself.
        if (!c) return;
        if (then) then(*c);
        // Must come before Despawn: an instance pooled with its colliders off would be spawned
        // again with them off.
        c->SetColliderEnabled(true);
        if (destroyAtEnd) ObjectPool::Despawn(c->sceneObject());
      });
}

// Replaces the whole state, listeners and settings included. Accounts that nobody shares are
// destroyed, so Account pointers taken before are no longer valid.
void Vault::ResetStatics() { State() = VaultState{}; }

}  // namespace framework::vault
