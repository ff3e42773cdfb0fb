/*
 * Compiles a vertex and a fragment shader and links them into a program that can be put to use.
 * Build runs both stages through Compile, stops at the first failure with a message naming the
 * stage, and takes over the new program only once linking has succeeded.
 */
#include "platform/frontend/gl/ShaderProgram.h"

#include "platform/frontend/gl/GlHeader.h"

#include <string_view>
#include <vector>

namespace platform {
namespace {

// The reported length includes the closing zero. At least one zeroed character is kept, so an
// empty log yields an empty string.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

// The sources are written for GLSL 3.30; their first line gives way to the version line of the
// API the build targets (kGlslVersionLine: the same, or GLSL ES 3.00 with its precisions).
GLuint Compile(GLenum stage, const char* source, std::string* error) {
  GLuint shader = glCreateShader(stage);
  const std::string_view text(source);
  const size_t body = text.starts_with("#version") ? text.find('\n') + 1 : 0;
  const char* parts[2] = {kGlslVersionLine, source + body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error) *error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (_id) glDeleteProgram(_id);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion and goes when its program does, so this is
  // right for a failed link too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = "link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The old program is dropped only now, so a failed Build leaves it usable.
  if (_id) glDeleteProgram(_id);
  _id = program;
  return true;
}

void ShaderProgram::Use() const { glUseProgram(_id); }

// Gives -1 for a name that is not an active uniform; GL ignores values set at -1. Locations belong
// to one link, so look them up again after another Build.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

}  // namespace platform
