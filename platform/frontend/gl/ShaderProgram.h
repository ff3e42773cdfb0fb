#pragma once
// A linked GLSL program. Needs a current GL context for every call, destruction included.

#include <string>

namespace platform {

class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's message in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  bool IsBuilt() const { return _id != 0; }
  void Use() const;
  int Uniform(const char* name) const;
  unsigned Id() const { return _id; }

private:
  unsigned _id = 0;
};

}  // namespace platform
