#pragma once
// A material: a shader name and named colour and float properties ("_BaseColor", "_Color",
// "_CutOff", "_EmissionColor"...). Properties are reached by name or by identifier
// (PropertyToId: the same number for the same name in every run, usable in constants).
// Setting a property the material does not have adds it. Reading one it does not have logs a
// warning and gives transparent black or 0.
//
// Materials are shared: a renderer holds a shared material, and makes its own copy on demand
// (MeshRenderer::GetMaterial). Changing a shared material changes every renderer that has no
// copy of its own.
//
// Version(): a number that changes with every property set, and that no other material has
// had (a copy takes a new one), so that a reader that keeps the version it last read can tell
// at a glance whether anything may have changed since, even if the material was replaced.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MathTypes.h"

namespace platform {

class Material {
public:
  // Shaders the desktop renderer knows: "Lit" (default), "Unlit", and "Dissolve" (lit, and
  // cut away where its noise is above "_CutOff").
  explicit Material(std::string name = "Material", std::string shader = "Lit");
  Material(const Material& other);
  Material& operator=(const Material& other);

  static constexpr int PropertyToId(std::string_view name) {
    unsigned int h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Shader() const { return _shader; }
  void SetShader(std::string shader) { _shader = std::move(shader); }

  bool HasProperty(std::string_view name) const { return HasProperty(PropertyToId(name)); }
  bool HasProperty(int id) const { return HasColor(id) || HasFloat(id); }
  bool HasColor(int id) const { return FindColor(id) != nullptr; }
  bool HasFloat(int id) const { return FindFloat(id) != nullptr; }

  Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
  Color GetColor(int id) const;
  void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToId(name), value); }
  void SetColor(int id, const Color& value);
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
  void SetFloat(int id, float value);

  uint64_t Version() const { return _version; }

  // The colour the renderer tints with: "_BaseColor", else "_Color", else white.
  Color MainColor() const;

  struct ColorProperty {
    int id;
    Color value;
  };
  struct FloatProperty {
    int id;
    float value;
  };
  const std::vector<ColorProperty>& Colors() const { return _colors; }
  const std::vector<FloatProperty>& Floats() const { return _floats; }

private:
  const ColorProperty* FindColor(int id) const;
  const FloatProperty* FindFloat(int id) const;

  static uint64_t NextVersion();

  std::string _name;
  std::string _shader;
  uint64_t _version = NextVersion();
  std::vector<ColorProperty> _colors;
  std::vector<FloatProperty> _floats;
};

}  // namespace platform
