#pragma once
// Headless scene fixture: a fresh world per test with a fixed frame time of 1/60 s, a helper that runs frames, and
// a journal that test components write "Name.hook" entries into, so a frame-accurate scenario is a few lines.
//
//   auto& a = spawn<Recorder>("A");
//   runFrames(2);
//   EXPECT_EQ(journal.frameOf("A.onStart"), 1);
//
// The journal marks the start of frame N with "#N" (written before the frame's tick, so a scene load carried out at
// the start of frame N lands after "#N"). Entries written before the first frame belong to frame 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"

namespace scenetest {

inline constexpr float kFrame = 1.0f / 60.0f;

class Journal {
 public:
  // One journal for the test process; the fixture clears it per test.
  static Journal& shared() {
    static Journal journal;
    return journal;
  }

  void add(std::string entry) { entries_.push_back(std::move(entry)); }
  void mark(std::uint64_t frame) { entries_.push_back("#" + std::to_string(frame)); }
  void clear() { entries_.clear(); }
  const std::vector<std::string>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

  // The entries whose text ends with one of the suffixes (".onStart", "A.onUpdate", ...), in order; with
  // withMarks the frame marks are kept too.
  std::vector<std::string> only(std::initializer_list<std::string_view> suffixes, bool withMarks = false) const {
    std::vector<std::string> out;
    for (const std::string& e : entries_) {
      if (withMarks && isMark(e)) {
        out.push_back(e);
        continue;
      }
      for (std::string_view s : suffixes) {
        if (e.size() >= s.size() && std::string_view(e).substr(e.size() - s.size()) == s) {
          out.push_back(e);
          break;
        }
      }
    }
    return out;
  }
  // The entries from index `from` on (use size() as a bookmark).
  std::vector<std::string> since(std::size_t from) const {
    return {entries_.begin() + static_cast<std::ptrdiff_t>(std::min(from, entries_.size())), entries_.end()};
  }
  // Position of the first occurrence, -1 if absent.
  int indexOf(std::string_view entry) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == entry) return static_cast<int>(i);
    }
    return -1;
  }
  // The frame of the first occurrence (0 = before the first frame), -1 if absent.
  int frameOf(std::string_view entry) const {
    const std::vector<int> frames = framesOf(entry);
    return frames.empty() ? -1 : frames.front();
  }
  // Every frame in which the entry appears, once per occurrence.
  std::vector<int> framesOf(std::string_view entry) const {
    std::vector<int> frames;
    int frame = 0;
    for (const std::string& e : entries_) {
      if (isMark(e)) {
        frame = std::stoi(e.substr(1));
      } else if (e == entry) {
        frames.push_back(frame);
      }
    }
    return frames;
  }
  int count(std::string_view entry) const {
    return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
  }
  // The entries written during frame `frame` (without marks), leaving out those ending with `except`.
  std::vector<std::string> inFrame(int frame, std::string_view except = {}) const {
    std::vector<std::string> out;
    int current = 0;
    for (const std::string& e : entries_) {
      if (isMark(e)) {
        current = std::stoi(e.substr(1));
      } else if (current == frame && (except.empty() || !std::string_view(e).ends_with(except))) {
        out.push_back(e);
      }
    }
    return out;
  }

 private:
  static bool isMark(const std::string& e) { return !e.empty() && e[0] == '#'; }
  std::vector<std::string> entries_;
};

inline void note(std::string entry) { Journal::shared().add(std::move(entry)); }

// Writes every hook to the journal as "<label>.<hook>"; the label defaults to the scene object's name.
class Recorder : public engine::Component {
 public:
  std::string label;

  void onCreate() override { record("onCreate"); }
  void onEnable() override { record("onEnable"); }
  void onStart() override { record("onStart"); }
  void onPhysicsStep() override { record("onPhysicsStep"); }
  void onUpdate() override { record("onUpdate"); }
  void onAfterUpdate() override { record("onAfterUpdate"); }
  void onDisable() override { record("onDisable"); }
  void onDestroy() override { record("onDestroy"); }

  std::string who() const { return label.empty() ? sceneObject().name() : label; }

 protected:
  void record(const char* hook) const { note(who() + "." + hook); }
};

// A recorder type with a hook-order priority.
template <int Order>
class OrderedRecorder : public Recorder {
 public:
  static constexpr int kHookOrder = Order;
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : journal(Journal::shared()), world(settings()) { journal.clear(); }
  ~SceneTest() override = default;

  static engine::WorldSettings settings() {
    engine::WorldSettings s;
    s.firstFrameTime = kFrame;
    return s;
  }

  // Runs n frames of kFrame real seconds each, marking each in the journal.
  void runFrames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      journal.mark(world.frameCount() + 1);
      world.tick(kFrame);
    }
  }

  // A new root object in the active scene (an empty one is made if needed) with a component of type T.
  template <class T = Recorder>
  T& spawn(const std::string& name) {
    if (!world.activeScene()) world.createEmptyScene();
    return world.createObject(name).addComponent<T>();
  }

  Journal& journal;
  engine::World world;
};

}  // namespace scenetest
