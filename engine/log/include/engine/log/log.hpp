#pragma once
// The runtime's log: three levels, written to stderr and to any attached sinks.
// Tests attach a LogCapture to read back exact messages.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

struct Message {
  Level level;
  std::string text;
};

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Messages at or above this level reach stderr (default Info). Sinks always see every message.
void setConsoleLevel(Level level);
// Silences stderr entirely (the headless test host does this; sinks still receive messages).
void setConsoleEnabled(bool enabled);

using SinkId = int;
SinkId addSink(std::function<void(const Message&)> sink);
void removeSink(SinkId id);

// Records every message written while it lives. Not thread-safe, like the rest of the runtime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Message>& messages() const { return messages_; }
  // How many messages have exactly this text (at any level).
  int count(std::string_view text) const;
  // How many messages contain this text.
  int countContaining(std::string_view fragment) const;
  bool contains(std::string_view fragment) const { return countContaining(fragment) > 0; }
  int countAt(Level level) const;
  void clear() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
  SinkId id_;
};

}  // namespace engine::log
