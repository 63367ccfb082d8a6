/*
 * Writes each message to stderr, subject to a level and an on/off switch, and then hands it to the
 * registered sinks. info(), warning() and error() all go through write(), and the settings and
 * sinks share one static State. LogCapture is a sink bound to an object's lifetime: its
 * constructor registers it and its destructor removes it by id.
 */
#include "engine/log/log.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine::log {
namespace {

struct State {
  Level consoleLevel = Level::Info;
  bool consoleEnabled = true;
  // Ids only count up, so removing an old id again does not hit a sink added later.
  int nextId = 1;
  std::vector<std::pair<SinkId, std::function<void(const Message&)>>> sinks;
};

State& state() {
  // Built on first use, so static initialisers in other source files can already log.
  static State s;
  return s;
}

const char* prefix(Level level) {
  switch (level) {
    case Level::Info: return "[info] ";
    case Level::Warning: return "[warning] ";
    case Level::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void write(Level level, std::string_view text) {
  State& s = state();
  // Relies on Level listing its values from least to most severe.
  if (s.consoleEnabled && level >= s.consoleLevel) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (s.sinks.empty()) return;
  const Message message{level, std::string(text)};
  // Copy: a sink may remove itself while we iterate.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(message);
}

void info(std::string_view text) { write(Level::Info, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }

void setConsoleLevel(Level level) { state().consoleLevel = level; }
void setConsoleEnabled(bool enabled) { state().consoleEnabled = enabled; }

SinkId addSink(std::function<void(const Message&)> sink) {
  State& s = state();
  const SinkId id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void removeSink(SinkId id) {
  auto& sinks = state().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

// The sink keeps this, so the object must not be copied or moved. messages_ is declared before id_
// and therefore exists before the sink is registered.
LogCapture::LogCapture() : id_(addSink([this](const Message& m) { messages_.push_back(m); })) {}
LogCapture::~LogCapture() { removeSink(id_); }

int LogCapture::count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(messages_.begin(), messages_.end(), [&](const Message& m) { return m.text == text; }));
}

int LogCapture::countContaining(std::string_view fragment) const {
  return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                        [&](const Message& m) { return m.text.find(fragment) != std::string::npos; }));
}

int LogCapture::countAt(Level level) const {
  return static_cast<int>(
      std::count_if(messages_.begin(), messages_.end(), [&](const Message& m) { return m.level == level; }));
}

}  // namespace engine::log
