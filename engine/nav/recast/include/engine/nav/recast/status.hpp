#pragma once
// The outcome of a navigation operation that can fail on bad input (a build, a load, a save).
// A failure always carries a message that says what was wrong; success carries none.
#include <string>
#include <utility>

namespace engine::nav {

class NavStatus {
 public:
  static NavStatus success() { return NavStatus(); }
  static NavStatus failure(std::string message) { return NavStatus(std::move(message)); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Empty on success.
  const std::string& message() const { return message_; }

 private:
  NavStatus() = default;
  explicit NavStatus(std::string message) : ok_(false), message_(std::move(message)) {}

  bool ok_ = true;
  std::string message_;
};

}  // namespace engine::nav
