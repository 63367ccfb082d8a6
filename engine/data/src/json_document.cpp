#include "json_document.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace engine::data {
namespace {

// The deepest nesting of arrays and objects, walked with an explicit stack so a hostile document cannot overflow it.
int nestingDepth(const nlohmann::json& root) {
  // The root counts as level 1, so [[1]] gives 2 and a bare number gives 0. The walk stops once it
  // is past the limit, since the exact depth no longer matters then.
  std::vector<std::pair<const nlohmann::json*, int>> stack{{&root, 1}};
  int deepest = 0;
  while (!stack.empty()) {
    const auto [value, depth] = stack.back();
    stack.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth);
    if (deepest > kMaxJsonDepth) break;
    for (const nlohmann::json& child : *value) stack.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace

bool parseJsonText(std::string_view text, const std::string& label, nlohmann::json& out, std::string& error) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    error = label + ": not valid JSON (" + e.what() + ")";
    out = nullptr;
    return false;
  }
  if (nestingDepth(out) > kMaxJsonDepth) {
    error = label + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects";
    out = nullptr;
    return false;
  }
  return true;
}

bool parseJsonFile(const std::string& file, nlohmann::json& out, std::string& error) {
  // A folder opens as a stream on this platform and reads as empty text: say what it is instead of "not valid JSON".
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = file + (std::filesystem::is_directory(status) ? ": is a folder, not a file" : ": not a regular file");
    return false;
  }
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read" + (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string());
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = file + ": cannot be read";
    return false;
  }
  return parseJsonText(buffer.str(), file, out, error);
}

}  // namespace engine::data
