#pragma once
// A linked GL program with cached uniform locations.
#include "gl_api.hpp"

#include <map>
#include <string>
#include <string_view>

namespace engine::render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure error holds the driver's log.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint id() const { return id_; }
  // -1 when the program has no such active uniform (setting it is then a no-op in GL).
  GLint location(std::string_view name);

 private:
  GLuint id_ = 0;
  std::map<std::string, GLint, std::less<>> locations_;  // looked up by view: no string made per call
};

}  // namespace engine::render
