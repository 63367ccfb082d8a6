#pragma once
// Input recordings (--record, --replay): everything that reached the game's input in a run, so the run can be played
// again and ends in the same state (what a bug report attaches).
//
// The file is JSON lines, UTF-8, one object per line:
//   line 1, the header:
//     {"format":"tendrils-input","version":1,"seed":S,"scene":I,"width":W,"height":H,"first_frame_time":T,
//      "store":{"TotalMoney":68,"TimeLvl":2,...}}
//     seed: the shared generator's seed; scene: the build index the run started from; width/height: the screen in
//     pixels at the start; first_frame_time: the world's fixed length of its first frame, seconds; store: the
//     game's stored progress before the first scene loaded (keys of PreferenceKeys only, ints as whole numbers;
//     left out or empty for a fresh start). A replay plays from exactly that progress, in memory.
//   then one line per frame, frames numbered from 1 without gaps:
//     {"frame":N,"dt":D,"events":[E,...]}
//     dt: the real time step the host gave that frame, seconds (a window's measured step, kept exactly: the
//     number is written with 17 significant digits); events: the raw events queued before that frame, in order:
//       {"type":"pointer_down"|"pointer_move"|"pointer_up","id":P,"x":X,"y":Y}   pixels, y up; P 0 the mouse
//       {"type":"key_down"|"key_up","key":K}       K a key name: "Escape", "Space", "Left", "W", "PadA", ...
//       {"type":"stick","x":X,"y":Y}               a controller's left stick, -1..1
//       {"type":"screen","width":W,"height":H}     the drawable was resized
//       {"type":"focus_lost"} / {"type":"focus_gained"}
//   optionally a last line {"end":true,"frames":N}, written when the run ended normally. A recording cut short (a
//   crash) has no end line and replays up to its last whole frame.
// A later version may add fields; a reader refuses versions it does not know. Anything else that does not fit
// (bad JSON, a missing or mistyped field, a frame out of order, an unknown key or event) refuses the whole file
// with a one-line reason naming the line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_event.hpp"

namespace app {

inline constexpr int kRecordingVersion = 1;

struct RecordingHeader {
  std::uint32_t seed = 0;
  int scene = 0;
  int width = 0;
  int height = 0;
  double firstFrameTime = 1.0 / 60.0;
  std::vector<std::pair<std::string, double>> store;
};

struct RecordedFrame {
  double dt = 0.0;
  std::vector<engine::InputEvent> events;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedFrame> frames;
};

// Reads and checks a whole recording. False with a one-line reason ("line 7: ...") when it is damaged or foreign.
bool readRecording(const std::string& file, Recording& out, std::string& error);
// The same, from text.
bool parseRecording(const std::string& text, Recording& out, std::string& error);

// The lines of a recording, as the writer writes them (without the newline).
std::string headerLine(const RecordingHeader& header);
std::string frameLine(std::uint64_t frame, double dt, const std::vector<engine::InputEvent>& events);

class RecordingWriter {
 public:
  RecordingWriter() = default;
  ~RecordingWriter();
  RecordingWriter(const RecordingWriter&) = delete;
  RecordingWriter& operator=(const RecordingWriter&) = delete;

  // Creates (or replaces) the file and writes the header. False with the system's reason.
  bool open(const std::string& file, const RecordingHeader& header, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // One frame's line; flushed, so a crash loses at most the frame under way.
  void frame(const std::vector<engine::InputEvent>& events, double dt);
  // Writes the end line and closes. False when anything could not be written.
  bool finish(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  std::uint64_t frames_ = 0;
};

}  // namespace app
