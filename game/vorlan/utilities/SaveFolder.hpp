#pragma once
// File-system work of IOManager, kept apart so it can be tested on its own: checking a save name, reading a file,
// and replacing a file so that a reader sees either the old content or the new, never a mix.
#include <filesystem>
#include <string>
#include <string_view>

namespace SaveFolder {

// The file that `saveName` names inside `folder`, or false with the reason. A name is refused when it is empty,
// holds a NUL or another control character or a backslash, starts with '/', has an empty, "." or ".." part, or
// (after following symbolic links) would lead outside `folder`. A '/' names a file in a sub-folder of `folder`;
// the sub-folder is not created.
bool resolve(const std::filesystem::path& folder, std::string_view saveName, std::filesystem::path& file,
             std::string& error);

// The name as it can be shown in a log line: control characters and bytes above 0x7E written as \xNN.
std::string printable(std::string_view saveName);

// Writes `bytes` to a new temporary file beside `target` (created exclusively, so nothing is overwritten), flushes
// it to the disk, then renames it over `target`. On any failure the temporary file is removed, `target` is left as
// it was and the reason (with the system's message) is returned in `error`.
// The temporary file's name is kTemporaryPrefix and six random characters whatever the target's name, so every
// name the file system accepts can be saved; the prefix holds a backslash, which no save name may, so a temporary
// file never takes the name of a save.
inline constexpr std::string_view kTemporaryPrefix = ".tmp\\";
bool replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string& error);

// True for the name of a temporary file of replaceFile.
bool isTemporaryName(std::string_view fileName);

// Removes the temporary files a save killed half way left in `folder` and its sub-folders (symbolic links are not
// followed); returns how many. A save that is not running cannot own one: saves finish before returning.
int sweepTemporaryFiles(const std::filesystem::path& folder);

// The whole content of a regular file, or false with the reason.
bool readFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace SaveFolder
