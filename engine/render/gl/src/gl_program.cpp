/*
 * Turns a pair of GLSL sources into a linked GL program and caches its uniform locations. Each
 * source first gets the platform's header, then compile makes a shader object, and build links the
 * two and reports the driver's log through error.
 */
#include "gl_program.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

namespace {

// The sources are written against "#version 330 core"; the platform's header takes that line's place.
std::string withPlatformHeader(const char* source) {
  constexpr std::string_view kWrittenFor = "#version 330 core\n";
  std::string_view text(source);
  // GLSL wants #version ahead of everything but comments and blanks, so the old line goes before
  // the new header is put in front.
  if (text.substr(0, kWrittenFor.size()) == kWrittenFor) text.remove_prefix(kWrittenFor.size());
  return std::string(gl_api::kShaderHeader) + std::string(text);
}

GLuint compile(GLenum type, const char* written, std::string& error) {
  const std::string text = withPlatformHeader(written);
  const char* source = text.c_str();
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so the log is a valid empty string when the driver gives none.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return false;
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    // id_ keeps the unlinked program, which the destructor deletes.
    return false;
  }
  return true;
}

GLint GlProgram::location(std::string_view name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const std::string key(name);
  const GLint loc = glGetUniformLocation(id_, key.c_str());
  // A -1 is cached too, so an absent uniform asks the driver only once.
  locations_.emplace(key, loc);
  return loc;
}

}  // namespace engine::render
