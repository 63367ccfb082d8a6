/*
 * Turns a run's input into text, one JSON object a line, and back. RecordingWriter writes a
 * header, a numbered line for each frame and an end line, building the first two with headerLine()
 * and frameLine(). readRecording() loads a whole file and hands it to parseRecording(), which
 * checks order and ranges and names the line it refuses. Both directions share typeName(), and the
 * reader's checks match the number formats the writer uses, so a change to one side has to be
 * matched on the other.
 */
#include "input_recording.hpp"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/game.hpp"

namespace app {
namespace {

constexpr const char* kFormat = "tendrils-input";
// Far beyond any real line (a frame of a busy multi-touch window is a few kilobytes); longer ones are foreign.
constexpr std::size_t kMaxLine = 1 << 20;
// The format nests three deep (a frame, its event list, an event): a deeper line is not ours, and is refused before
// the parser walks it.
constexpr int kMaxDepth = 4;

const char* typeName(engine::InputEventKind kind) {
  using K = engine::InputEventKind;
  switch (kind) {
    case K::PointerDown: return "pointer_down";
    case K::PointerMove: return "pointer_move";
    case K::PointerUp: return "pointer_up";
    case K::KeyDown: return "key_down";
    case K::KeyUp: return "key_up";
    case K::StickMove: return "stick";
    case K::Screen: return "screen";
    case K::FocusLost: return "focus_lost";
    case K::FocusGained: return "focus_gained";
  }
  return "unknown";
}

bool kindFromName(const std::string& name, engine::InputEventKind& out) {
  using K = engine::InputEventKind;
  // The reverse of typeName(), found by trying each listed kind. A new kind needs an entry here as
  // well, or its events would be written and then refused on reading.
  for (K k : {K::PointerDown, K::PointerMove, K::PointerUp, K::KeyDown, K::KeyUp, K::StickMove, K::Screen, K::FocusLost,
              K::FocusGained}) {
    if (name == typeName(k)) {
      out = k;
      return true;
    }
  }
  return false;
}

// digits counts significant digits. 9 bring a float back exactly and 17 a double, so callers pass
// 9 for positions and stored values and 17 for time steps. The longest 17-digit result takes 24
// characters.
std::string number(double value, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// Counts open brackets without parsing, stepping over strings: {"a":["[",{}]} gives 3, since the
// quoted bracket does not count. Whether the brackets match is left to the parser.
int nestingDepth(const std::string& line) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Field readers: false when the field is missing, of another type or out of range.
bool readInteger(const nlohmann::json& object, const char* name, long long low, long long high, long long& out) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return false;
  out = it->get<long long>();
  // A value above the signed range would turn negative in out, so the upper limit is tested on the
  // unsigned value too. The cast of high needs a limit that is not negative.
  if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(high)) return false;
  return out >= low && out <= high;
}

bool readNumber(const nlohmann::json& object, const char* name, double low, double high, double& out) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out) && out >= low && out <= high;
}

// Fills out from one entry of an events list. On false, why is set and out may be half filled, so
// the caller drops it.
bool readEvent(const nlohmann::json& e, engine::InputEvent& out, std::string& why) {
  if (!e.is_object()) {
    why = "an event is not an object";
    return false;
  }
  const auto type = e.find("type");
  if (type == e.end() || !type->is_string() || !kindFromName(type->get<std::string>(), out.kind)) {
    why = "an event has no known \"type\"";
    return false;
  }
  using K = engine::InputEventKind;
  // Positions within a generous margin of any screen: a pointer may be dragged past the window's edge.
  constexpr double kFar = 1.0e6;
  double x = 0.0, y = 0.0;
  long long id = 0;
  switch (out.kind) {
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
      if (!readInteger(e, "id", 0, 1000, id) || !readNumber(e, "x", -kFar, kFar, x) ||
          !readNumber(e, "y", -kFar, kFar, y)) {
        why = "a pointer event needs \"id\" (0 to 1000), \"x\" and \"y\"";
        return false;
      }
      out.id = static_cast<int>(id);
      out.position = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
      return true;
    case K::KeyDown:
    case K::KeyUp: {
      const auto key = e.find("key");
      // A missing key and one that is not a string both become Key::Unknown, so the one test below
      // covers them along with a name that keyFromName() maps there.
      out.key =
          key != e.end() && key->is_string() ? engine::keyFromName(key->get<std::string>()) : engine::Key::Unknown;
      if (out.key == engine::Key::Unknown) {
        why = "a key event needs a known \"key\"";
        return false;
      }
      return true;
    }
    case K::StickMove:
      if (!readNumber(e, "x", -1.0, 1.0, x) || !readNumber(e, "y", -1.0, 1.0, y)) {
        why = "a stick event needs \"x\" and \"y\" from -1 to 1";
        return false;
      }
      out.position = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
      return true;
    case K::Screen: {
      long long w = 0, h = 0;
      if (!readInteger(e, "width", 1, 16384, w) || !readInteger(e, "height", 1, 16384, h)) {
        why = "a screen event needs \"width\" and \"height\" from 1 to 16384";
        return false;
      }
      out = engine::InputEvent::screen(static_cast<int>(w), static_cast<int>(h));
      return true;
    }
    case K::FocusLost:
    case K::FocusGained: return true;
  }
  why = "an event has no known \"type\"";
  return false;
}

std::string storeText(const std::vector<std::pair<std::string, double>>& store) {
  std::string text;
  for (const auto& [key, value] : store) {
    if (!text.empty()) text += ',';
    // Keys come from the game's own table: plain names that need no escaping.
    const bool whole = PreferenceKeys::kindOf(key) == PreferenceKeys::Kind::Int;
    // Int values go out as plain integers because readStore() refuses anything else for them:
    // 1234567890 at 9 digits would become 1.23456789e+09, which parses as a floating-point number.
    text += "\"" + key + "\":" + (whole ? std::to_string(static_cast<long long>(value)) : number(value, 9));
  }
  return text;
}

bool readStore(const nlohmann::json& header, std::vector<std::pair<std::string, double>>& out, std::string& why) {
  const auto store = header.find("store");
  if (store == header.end()) return true;  // a fresh start
  if (!store->is_object()) {
    why = "the header's \"store\" is not an object";
    return false;
  }
  for (const auto& [key, value] : store->items()) {
    const auto kind = PreferenceKeys::kindOf(key);
    // The last condition matters for huge unsigned values: 18446744073709551615 read as a signed
    // number is -1, which would pass the first two comparisons.
    const bool whole = value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                       value.get<long long>() <= INT32_MAX &&
                       !(value.is_number_unsigned() && value.get<unsigned long long>() > INT32_MAX);
    if (!kind || !value.is_number() || !std::isfinite(value.get<double>()) ||
        (*kind == PreferenceKeys::Kind::Int && !whole)) {
      why = "the header's \"store\" holds \"" + key.substr(0, 40) + "\", which is no stored value of this game";
      return false;
    }
    // The store keeps floats: read back exactly what was stored.
    const double v = value.get<double>();
    // For example, 0.1f is written as 0.100000001, and narrowing that to float gives the same 0.1f
    // again; left as a double it would differ slightly.
    out.emplace_back(key, *kind == PreferenceKeys::Kind::Float ? static_cast<double>(static_cast<float>(v)) : v);
  }
  return true;
}

}  // namespace

// Builds the first line without its line break, which open() adds. The first frame time has 17
// digits so that a replay starts with exactly the same step.
std::string headerLine(const RecordingHeader& h) {
  return std::string("{\"format\":\"") + kFormat + "\",\"version\":" + std::to_string(kRecordingVersion) +
         ",\"seed\":" + std::to_string(h.seed) + ",\"scene\":" + std::to_string(h.scene) +
         ",\"width\":" + std::to_string(h.width) + ",\"height\":" + std::to_string(h.height) +
         ",\"first_frame_time\":" + number(h.firstFrameTime, 17) + ",\"store\":{" + storeText(h.store) + "}}";
}

// Builds one frame's line, for example {"frame":1,"dt":0.25,"events":[]}. Events keep their order,
// and each kind writes just the fields that readEvent() asks for.
std::string frameLine(std::uint64_t frame, double dt, const std::vector<engine::InputEvent>& events) {
  std::string line = "{\"frame\":" + std::to_string(frame) + ",\"dt\":" + number(dt, 17) + ",\"events\":[";
  bool first = true;
  for (const engine::InputEvent& e : events) {
    if (!first) line += ',';
    first = false;
    line += std::string("{\"type\":\"") + typeName(e.kind) + "\"";
    using K = engine::InputEventKind;
    switch (e.kind) {
      case K::PointerDown:
      case K::PointerMove:
      case K::PointerUp:
        line += ",\"id\":" + std::to_string(e.id) + ",\"x\":" + number(e.position.x, 9) +
                ",\"y\":" + number(e.position.y, 9);
        break;
      case K::KeyDown:
      case K::KeyUp: line += ",\"key\":\"" + std::string(engine::keyName(e.key)) + "\""; break;
      case K::StickMove: line += ",\"x\":" + number(e.position.x, 9) + ",\"y\":" + number(e.position.y, 9); break;
      case K::Screen:
        line += ",\"width\":" + std::to_string(static_cast<int>(e.position.x)) +
                ",\"height\":" + std::to_string(static_cast<int>(e.position.y));
        break;
      case K::FocusLost:
      case K::FocusGained: break;
    }
    line += '}';
  }
  return line + "]}";
}

// Reads line by line, with number holding the current line for error messages. out is cleared
// first and, on failure, keeps what was read up to then. A text that stops without an end line is
// accepted with the frames it holds, so a run that was cut off between lines can still be
// replayed.
bool parseRecording(const std::string& text, Recording& out, std::string& error) {
  out = Recording{};
  std::istringstream lines(text);
  std::string line;
  std::size_t number = 0;
  bool ended = false;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines are skipped but still counted, so messages give the line an editor shows.
    if (line.empty()) continue;
    if (ended) return fail("text after the end line");
    // These two limits come before parsing, so that an overlong or deeply nested line is refused
    // without reaching the JSON parser.
    if (line.size() > kMaxLine) return fail("longer than a recording's line can be");
    if (nestingDepth(line) > kMaxDepth) return fail("nested deeper than a recording's line can be");
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
    if (number == 1) {
      const auto format = json.find("format");
      if (format == json.end() || !format->is_string() || format->get<std::string>() != kFormat) {
        return fail("not an input recording of this game (no \"format\":\"tendrils-input\")");
      }
      long long version = 0;
      if (!readInteger(json, "version", 1, 1000000, version)) return fail("the header has no valid \"version\"");
      if (version != kRecordingVersion) {
        return fail("recording version " + std::to_string(version) + " is not readable by this build (it reads " +
                    std::to_string(kRecordingVersion) + ")");
      }
      long long seed = 0, scene = 0, width = 0, height = 0;
      double first = 0.0;
      // The seed's limit is the largest 32-bit value, so the narrowing casts below lose nothing.
      // Whether the scene exists is checked by HostLoop.
      if (!readInteger(json, "seed", 0, 4294967295LL, seed) || !readInteger(json, "scene", 0, 1000, scene) ||
          !readInteger(json, "width", 64, 8192, width) || !readInteger(json, "height", 64, 8192, height) ||
          !readNumber(json, "first_frame_time", 0.0, 1.0, first)) {
        return fail("the header needs \"seed\", \"scene\", \"width\", \"height\" and \"first_frame_time\"");
      }
      out.header = RecordingHeader{static_cast<std::uint32_t>(seed),
                                   static_cast<int>(scene),
                                   static_cast<int>(width),
                                   static_cast<int>(height),
                                   first,
                                   {}};
      std::string why;
      if (!readStore(json, out.header.store, why)) return fail(why);
      continue;
    }
    if (json.contains("end")) {
      long long frames = 0;
      // json is const, and operator[] on a const object needs the key to exist; contains() above
      // ensures that.
      if (json["end"] != true || !readInteger(json, "frames", 0, 1LL << 50, frames)) {
        return fail("the end line needs \"end\":true and \"frames\"");
      }
      // Lines missing in the middle break the numbering checked below; this count catches frames
      // lost just before the end line.
      if (static_cast<std::size_t>(frames) != out.frames.size()) {
        return fail("the end line counts " + std::to_string(frames) + " frames, the file holds " +
                    std::to_string(out.frames.size()));
      }
      ended = true;
      continue;
    }
    long long frame = 0;
    RecordedFrame recorded;
    // A step of more than an hour is no frame a host measured.
    if (!readInteger(json, "frame", 1, 1LL << 50, frame) || !readNumber(json, "dt", 0.0, 3600.0, recorded.dt)) {
      return fail("a frame line needs \"frame\" (from 1) and \"dt\" (seconds, 0 to 3600)");
    }
    // Numbers have to run 1, 2, 3 without gaps: after two frames only 3 is accepted. HostLoop
    // relies on this when it takes frame n from position n - 1.
    if (static_cast<std::size_t>(frame) != out.frames.size() + 1) {
      return fail("frame " + std::to_string(frame) + " where frame " + std::to_string(out.frames.size() + 1) +
                  " was due");
    }
    const auto events = json.find("events");
    if (events == json.end() || !events->is_array()) return fail("a frame line needs an \"events\" list");
    for (const nlohmann::json& e : *events) {
      engine::InputEvent event;
      std::string why;
      if (!readEvent(e, event, why)) return fail(why);
      recorded.events.push_back(event);
    }
    out.frames.push_back(std::move(recorded));
  }
  if (number == 0) {
    error = "the file is empty";
    return false;
  }
  return true;
}

bool readRecording(const std::string& file, Recording& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read '" + file + "': " + std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file does not set bad(); its text is simply empty and parseRecording() reports it.
  if (in.bad()) {
    error = "cannot read '" + file + "'";
    return false;
  }
  if (!parseRecording(text.str(), out, error)) {
    error = "'" + file + "' " + error;
    return false;
  }
  return true;
}

RecordingWriter::~RecordingWriter() {
  // Still open only when finish() was not called; the file then has no end line.
  if (file_) std::fclose(file_);
}

bool RecordingWriter::open(const std::string& file, const RecordingHeader& header, std::string& error) {
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) {
    error = "cannot write '" + file + "': " + std::strerror(errno);
    return false;
  }
  name_ = file;
  frames_ = 0;
  const std::string line = headerLine(header) + "\n";
  std::fputs(line.c_str(), file_);
  // Flushed after each line, here and in frame(), so the frames written so far are kept even if
  // the process is killed. Write errors are not tested here, since the stream remembers them until
  // finish().
  std::fflush(file_);
  return true;
}

void RecordingWriter::frame(const std::vector<engine::InputEvent>& events, double dt) {
  if (!file_) return;
  const std::string line = frameLine(++frames_, dt, events) + "\n";
  std::fputs(line.c_str(), file_);
  std::fflush(file_);
}

bool RecordingWriter::finish(std::string& error) {
  // With no recording open there is nothing that can fail, so HostLoop calls this on runs without
  // --record too.
  if (!file_) return true;
  std::fprintf(file_, "{\"end\":true,\"frames\":%llu}\n", static_cast<unsigned long long>(frames_));
  // The error flag has to be read before fclose() ends the stream. fclose() writes out what is
  // still buffered, the end line among it, so its result counts as well.
  const bool failed = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed || !closed) {
    error = "could not write the whole recording to '" + name_ + "'";
    return false;
  }
  return true;
}

}  // namespace app
