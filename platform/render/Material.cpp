/*
 * Keeps a material's colours and floats in two lists searched front to back by property id, and
 * takes a new version number whenever a property is set. Getters fall back to a default when the
 * search finds nothing, while setters append the property.
 */
#include "platform/render/Material.h"

#include <atomic>
#include <string>

#include "platform/base/Log.h"

namespace platform {

namespace {
constexpr int kBaseColor = Material::PropertyToId("_BaseColor");
constexpr int kColor = Material::PropertyToId("_Color");
}  // namespace

Material::Material(std::string name, std::string shader) : _name(std::move(name)), _shader(std::move(shader)) {}

// `_version` is absent from this list, so its default initialiser runs and gives the copy a number
// of its own.
Material::Material(const Material& other)
    : _name(other._name), _shader(other._shader), _colors(other._colors), _floats(other._floats) {}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  _name = other._name;
  _shader = other._shader;
  _colors = other._colors;
  _floats = other._floats;
  // Taking over the other's version would leave two materials with the same number.
  _version = NextVersion();
  return *this;
}

uint64_t Material::NextVersion() {
  // One counter for every material (whichever thread makes one): 2^64 sets are out of reach,
  // so a version is never reused.
  static std::atomic<uint64_t> s_last{0};
  // fetch_add returns the old value, so the first version is 1 and 0 can mean "nothing read yet".
  // Relaxed order is enough, as only uniqueness matters.
  return s_last.fetch_add(1, std::memory_order_relaxed) + 1;
}

const Material::ColorProperty* Material::FindColor(int id) const {
  for (const ColorProperty& p : _colors)
    if (p.id == id) return &p;
  return nullptr;
}

const Material::FloatProperty* Material::FindFloat(int id) const {
  for (const FloatProperty& p : _floats)
    if (p.id == id) return &p;
  return nullptr;
}

Color Material::GetColor(int id) const {
  if (const ColorProperty* p = FindColor(id)) return p->value;
  Log::Warningf("Material '{}' has no colour property {}", _name, id);
  return Color{0, 0, 0, 0};
}

void Material::SetColor(int id, const Color& value) {
  if (auto* p = const_cast<ColorProperty*>(FindColor(id))) p->value = value;
  else _colors.push_back({id, value});
  // The version moves on even when the new value equals the old one.
  _version = NextVersion();
}

float Material::GetFloat(int id) const {
  if (const FloatProperty* p = FindFloat(id)) return p->value;
  Log::Warningf("Material '{}' has no float property {}", _name, id);
  return 0;
}

void Material::SetFloat(int id, float value) {
  if (auto* p = const_cast<FloatProperty*>(FindFloat(id))) p->value = value;
  else _floats.push_back({id, value});
  _version = NextVersion();
}

Color Material::MainColor() const {
  // Uses FindColor rather than GetColor, so a missing property logs no warning here.
  if (const ColorProperty* p = FindColor(kBaseColor)) return p->value;
  if (const ColorProperty* p = FindColor(kColor)) return p->value;
  return Color{};
}

}  // namespace platform
