#pragma once
// Parsing content text into JSON with the limits every content file shares: any error of the JSON library (bad
// syntax, a number beyond the range of double) comes back as a message naming the file, never as an exception, and
// documents nested deeper than kMaxJsonDepth are refused before anything walks them recursively.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::data {

// Arrays and objects inside one another. The generated town needs 16; the loaders recurse once per level or two, so
// this keeps the deepest walk far from the end of the stack in every build.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text`; on failure `error` is "<label>: <reason>" and false is returned.
bool parseJsonText(std::string_view text, const std::string& label, nlohmann::json& out, std::string& error);
// Reads and parses a file; `error` names the file and says why it cannot be read.
bool parseJsonFile(const std::string& file, nlohmann::json& out, std::string& error);

}  // namespace engine::data
