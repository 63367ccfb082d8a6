/*
 * Turns save names into paths inside one folder and reads and replaces the files there. A name
 * goes through resolve first, and the path it yields is what replaceFile and readFile are meant to
 * receive, since neither checks the folder again. Replacing writes a temporary file beside the
 * target and renames it over the old one; the sweep finds leftovers by the same name pattern.
 * These three report failure by returning false with a reason in the error string.
 */
#include "game/vorlan/utilities/SaveFolder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace SaveFolder {
namespace {

std::string systemMessage(int code) { return std::error_code(code, std::generic_category()).message(); }

// True when `inner` is `outer` itself or lies below it (both already canonical).
bool isWithin(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    // Whole path components are compared, so /data/saves2 is not within /data/saves although the
    // text begins the same.
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from where the last one
    // stopped; an interrupted call is simply repeated.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string printable(std::string_view saveName) {
  std::string out;
  for (const char c : saveName) {
    const auto byte = static_cast<unsigned char>(c);
    // Works on bytes, not characters: an é in UTF-8 comes out as \xC3\xA9.
    if (byte < 0x20 || byte > 0x7E) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool resolve(const fs::path& folder, std::string_view saveName, fs::path& file, std::string& error) {
  if (saveName.empty()) {
    error = "the name is empty";
    return false;
  }
  for (const char c : saveName) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      error = "the name holds a control character";
      return false;
    }
    if (c == '\\') {
      error = "the name holds a backslash";
      return false;
    }
  }
  // Joining an absolute path to the folder would discard the folder altogether.
  if (saveName.front() == '/') {
    error = "the name is an absolute path";
    return false;
  }
  std::size_t start = 0;
  // The comparison includes the end so that a trailing slash is caught: for "a/" the second pass
  // starts at 2 and finds an empty part.
  while (start <= saveName.size()) {
    const std::size_t slash = saveName.find('/', start);
    const std::string_view part = saveName.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") {
      error = "the name has an empty, '.' or '..' part";
      return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // Symbolic links inside the folder must not lead out of it either.
  std::error_code ec;
  // The weak form accepts a path whose last parts do not exist yet, as with a first save.
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) {
    error = "the save folder cannot be resolved: " + ec.message();
    return false;
  }
  const fs::path candidate = folder / fs::path(std::string(saveName));
  const fs::path resolved = fs::weakly_canonical(candidate, ec);
  if (ec) {
    error = "the name cannot be resolved: " + ec.message();
    return false;
  }
  if (resolved == base || !isWithin(resolved, base)) {
    error = "the name leads outside the save folder";
    return false;
  }
  file = candidate;
  return true;
}

bool replaceFile(const fs::path& target, std::string_view bytes, std::string& error) {
  // The temporary file shares the target's directory because a rename replaces a file in one step
  // only within one file system.
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string pattern = (parent / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
  // mkstemp writes the chosen name back into its argument, so it needs a writable, null-terminated
  // buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot create a temporary file beside '" + target.string() + "': " + systemMessage(errno);
    return false;
  }
  const std::string temporary(name.data());
  const auto fail = [&](const std::string& what, int code) {
    ::unlink(temporary.c_str());
    error = what + " '" + temporary + "': " + systemMessage(code);
    return false;
  };
  // mkstemp makes the file private; a save is an ordinary user file.
  ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
  if (!writeAll(fd, bytes)) {
    // Kept before close, which may overwrite errno.
    const int code = errno;
    ::close(fd);
    return fail("cannot write", code);
  }
  // The contents must reach the disk before the rename, or a crash could leave the target's name
  // on an incomplete file.
  if (::fsync(fd) != 0) {
    const int code = errno;
    ::close(fd);
    return fail("cannot flush", code);
  }
  if (::close(fd) != 0) return fail("cannot close", errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot rename into place", errno);
  // Make the rename itself durable; a failure here leaves a complete file, so it is not an error.
  const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool isTemporaryName(std::string_view fileName) {
  // The 6 matches the six X characters replaceFile appends for mkstemp; the two must change
  // together.
  return fileName.size() == kTemporaryPrefix.size() + 6 &&
         fileName.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix;
}

// Must not run while a replaceFile is under way in the folder, since its temporary file matches
// too. A folder that does not exist gives 0.
int sweepTemporaryFiles(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  int removed = 0;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Separate from the loop's own error code, so trouble with one entry skips that entry instead
    // of ending the sweep.
    std::error_code entryError;
    // is_regular_file follows links, so links need their own test to be left in place.
    if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
    if (!isTemporaryName(it->path().filename().string())) continue;
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

bool readFile(const fs::path& file, std::string& bytes, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "'" + file.string() + "' is not a regular file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open '" + file.string() + "': " + systemMessage(errno);
    return false;
  }
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read '" + file.string() + "'";
    return false;
  }
  // The caller's string is replaced only here, so the failures above leave it as it was.
  bytes = std::move(content);
  return true;
}

}  // namespace SaveFolder
