// Input recordings: the file format refuses what is not a whole recording of this game, and a replay ends in the
// recorded run's state, also when the recorded frames had uneven lengths as a window's do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "engine/prefs/data_folder.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/scene/application.hpp"
#include "host.hpp"
#include "host_loop.hpp"
#include "input_recording.hpp"
#include "session.hpp"

namespace fs = std::filesystem;

namespace {

const std::string kHeader =
    R"({"format":"tendrils-input","version":1,"seed":7,"scene":1,"width":540,"height":960,"first_frame_time":0.02})";

// Ends each entry with a newline, the last one too, so the n-th entry is the line that the
// parser's message calls "line n".
std::string lines(const std::vector<std::string>& body) {
  std::string text;
  for (const std::string& line : body) text += line + "\n";
  return text;
}

TEST(RecordingFormat, DamagedOrForeignTextIsRefusedWithTheLineAndTheReason) {
  const std::string frame1 = R"({"frame":1,"dt":0.02,"events":[]})";
  struct Case {
    const char* what;
    std::string text;
    // Matched as a substring, so the rest of the message may be reworded without touching the
    // table. An expected line number also proves that the lines before it were accepted.
    const char* reason;  // a part of the message
  };
  const Case cases[] = {
      {"an empty file", "", "empty"},
      {"not JSON", "hello\n", "line 1: not a JSON object"},
      {"another program's JSON lines", lines({R"({"format":"other","version":1})"}), "line 1: not an input recording"},
      {"a later version", lines({R"({"format":"tendrils-input","version":2})"}), "version 2"},
      {"a header without a seed",
       lines({R"({"format":"tendrils-input","version":1,"scene":1,"width":540,"height":960,"first_frame_time":0.02})"}),
       "line 1: the header needs"},
      {"a seed out of range",
       lines({R"({"format":"tendrils-input","version":1,"seed":-1,"scene":1,"width":540,"height":960,)"
              R"("first_frame_time":0.02})"}),
       "line 1"},
      {"a frame skipped", lines({kHeader, frame1, R"({"frame":3,"dt":0.02,"events":[]})"}), "line 3: frame 3"},
      {"a negative step", lines({kHeader, R"({"frame":1,"dt":-0.02,"events":[]})"}), "line 2"},
      {"a step beyond any number", lines({kHeader, R"({"frame":1,"dt":1e999,"events":[]})"}), "line 2"},
      {"an unknown event", lines({kHeader, R"({"frame":1,"dt":0.02,"events":[{"type":"teleport"}]})"}), "line 2"},
      {"an unknown key", lines({kHeader, R"({"frame":1,"dt":0.02,"events":[{"type":"key_down","key":"F13"}]})"}),
       "known \"key\""},
      {"a pointer without a position",
       lines({kHeader, R"({"frame":1,"dt":0.02,"events":[{"type":"pointer_down","id":0,"x":5}]})"}), "line 2"},
      {"a negative pointer id",
       lines({kHeader, R"({"frame":1,"dt":0.02,"events":[{"type":"pointer_up","id":-4,"x":5,"y":5}]})"}), "line 2"},
      {"a stick past its rim", lines({kHeader, R"({"frame":1,"dt":0.02,"events":[{"type":"stick","x":0,"y":1.5}]})"}),
       "line 2"},
      {"a line cut off by a crash", lines({kHeader, frame1, R"({"frame":2,"dt":0.0)"}), "line 3: not a JSON object"},
      {"deep nesting", lines({kHeader, std::string(100000, '[') + std::string(100000, ']')}), "line 2: nested"},
      {"a stored value the game does not keep",
       lines({R"({"format":"tendrils-input","version":1,"seed":7,"scene":1,"width":540,"height":960,)"
              R"("first_frame_time":0.02,"store":{"Password":1}})"}),
       "line 1: the header's \"store\" holds \"Password\""},
      {"a whole-number value that is not whole",
       lines({R"({"format":"tendrils-input","version":1,"seed":7,"scene":1,"width":540,"height":960,)"
              R"("first_frame_time":0.02,"store":{"TotalMoney":1.5}})"}),
       "line 1"},
      {"an end line that miscounts", lines({kHeader, frame1, R"({"end":true,"frames":2})"}), "line 3"},
      {"text after the end", lines({kHeader, frame1, R"({"end":true,"frames":1})", frame1}), "line 4: text after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::Recording recording;
    std::string error;
    EXPECT_FALSE(app::parseRecording(c.text, recording, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // The game reports a refusal as a single line on stderr, so the message must not bring a
    // newline from the damaged text with it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  }
}

TEST(RecordingFormat, WrittenLinesReadBackExactlyAndARecordingWithoutItsEndLineStillReads) {
  using engine::InputEvent;
  // Covers awkward values as well as plain ones: 0.1f and a third have no exact binary form, a
  // pointer may lie off the screen (-3, 1e5), and the stick stays just inside its rim at 0.999.
  const std::vector<InputEvent> events{InputEvent::pointerDown(0, {117.5f, 100.0f}),
                                       InputEvent::pointerMove(0, {0.1f, 1.0f / 3.0f}),
                                       InputEvent::pointerUp(2, {-3.0f, 1e5f}),
                                       InputEvent::keyDown(engine::Key::PadStart),
                                       InputEvent::keyUp(engine::Key::W),
                                       InputEvent::stick({-0.25f, 0.999f}),
                                       InputEvent::screen(1280, 720),
                                       InputEvent::focus(false),
                                       InputEvent::focus(true)};
  // Steps that a shortened decimal would change: 0.1 + 0.2 is 0.30000000000000004, which needs 17
  // significant digits to read back as the same double.
  const double uneven[] = {0.1 + 0.2, 1.0 / 3.0, 0.016734219000000001};
  // The limits of the header's numbers: 4294967295 is the largest 32-bit unsigned seed and
  // 2147483647 the largest 32-bit int. 0.1f widened to double is about 0.10000000149, and has to
  // come back as that and not as 0.1.
  app::RecordingHeader header{4294967295u, 1, 540, 960, 1.0 / 60.0, {{"TotalMoney", 2147483647.0}, {"TimeLvl", 0.1f}}};
  std::string text = app::headerLine(header) + "\n";
  // Frames are numbered from 1, hence i + 1. No end line is added, so this text also stands for a
  // recording whose run stopped early.
  for (int i = 0; i < 3; ++i) text += app::frameLine(static_cast<std::uint64_t>(i + 1), uneven[i], events) + "\n";

  app::Recording recording;
  std::string error;
  ASSERT_TRUE(app::parseRecording(text, recording, error)) << error;
  EXPECT_EQ(recording.header.seed, header.seed);
  EXPECT_EQ(recording.header.firstFrameTime, header.firstFrameTime);
  // The stored values are compared as a set of pairs; the order in which they come back is not
  // part of the format's promise.
  auto sorted = [](std::vector<std::pair<std::string, double>> values) {
    std::sort(values.begin(), values.end());
    return values;
  };
  EXPECT_EQ(sorted(recording.header.store), sorted(header.store));
  ASSERT_EQ(recording.frames.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // EXPECT_EQ compares doubles exactly. A tolerance would hide a rounding in the file, and a
    // replay stepping by slightly different times could drift from the recorded run.
    EXPECT_EQ(recording.frames[static_cast<std::size_t>(i)].dt, uneven[i]) << "bit for bit";
    EXPECT_EQ(recording.frames[static_cast<std::size_t>(i)].events, events);
  }
}

// --- Replays of real runs --------------------------------------------------------------------------------------

fs::path scratch(const std::string& name) {
  // The process id keeps test processes running side by side out of each other's folders. This
  // only builds the path; callers clear it before use and remove it afterwards.
  return fs::temp_directory_path() / ("tendrils-rec-" + name + "-" + std::to_string(::getpid()));
}

struct GameRun {
  int status = -1;
  std::string out;
  std::string finalHash() const {
    // Frame lines read "state-hash frame N: ", so the colon right after "hash" matches the closing
    // line alone. The 12 skips the length of "state-hash: " and the next 16 characters are the
    // hash. Without such a line the result is empty, and two empty results would compare equal, so
    // tests also check that it is not empty.
    const auto at = out.rfind("state-hash: ");
    return at == std::string::npos ? "" : out.substr(at + 12, 16);
  }
  // Every "state-hash frame N: H" line, in order.
  std::vector<std::string> frameHashes() const {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      // Searching backwards from position 0 can match only at the start of the line, which makes
      // this a prefix test.
      if (line.rfind("state-hash frame ", 0) == 0) found.push_back(line);
    }
    return found;
  }
};

GameRun headless(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"--headless", "--quiet", "--state-hash"});
  const auto parsed = app::parseCommandLine(arguments);
  EXPECT_EQ(parsed.error, "");
  // All runs of a test share this process, so application state left by the one before is cleared
  // first.
  engine::Application::reset();
  GameRun run;
  testing::internal::CaptureStdout();
  run.status = app::runHeadless(parsed.options);
  // Fetching the output also ends the capture. It has to happen before the next run, because gtest
  // allows only one stdout capture at a time.
  run.out = testing::internal::GetCapturedStdout();
  return run;
}

// A window's frames: uneven, now and then a stall beyond the world's longest frame.
double unevenStep(int frame) {
  static const double steps[] = {0.0161, 0.0172, 0.0083, 0.0334, 0.0167, 0.0049, 0.0215, 0.0167};
  // With frames counted from 1, the stalls fall on 97, 194, 291 and so on, five of them in 500
  // frames. Other frames cycle through the table: frame 3 takes steps[3], 0.0334.
  return frame % 97 == 0 ? 0.52 : steps[frame % 8];
}

// As the windowed host runs it, without a window: measured (here, uneven) frame times, autoplay's finger.
GameRun unevenRecordedRun(const fs::path& data, const fs::path& recording, int frames) {
  const auto parsed = app::parseCommandLine({"--autoplay", "--quiet", "--state-hash", "--scene", "1", "--data-dir",
                                             data.string(), "--record", recording.string()});
  EXPECT_EQ(parsed.error, "");
  engine::Application::reset();
  GameRun run;
  testing::internal::CaptureStdout();
  {
    // The loop is declared before the session because the session is built from its options and
    // first frame time. Leaving the block destroys the session first, then the loop, both while
    // stdout is still captured.
    app::HostLoop loop(parsed.options,
                       app::HostSettings{.boundRun = false, .endOnSceneFailure = true, .saveScreenshot = {}});
    app::Session session(loop.options(), loop.firstFrameTime(1.0 / 60.0));
    EXPECT_TRUE(session.ok()) << session.error();
    EXPECT_TRUE(loop.begin(session)) << loop.error();
    // The work is done in the condition: each call runs one frame, and a false result stops the
    // run early. Counting from 1 puts the step of frame i at index i - 1 of the recording.
    for (int i = 1; i <= frames && loop.frame(unevenStep(i)); ++i) {
    }
    run.status = loop.end();
  }
  run.out = testing::internal::GetCapturedStdout();
  return run;
}

int storedMoney(const fs::path& dataFolder) {
  return engine::PreferenceStore::open(engine::preferencesFile(dataFolder))->getInt("TotalMoney");
}

TEST(Replay, ARecordedRunReplaysToTheSameStateHashEverySixtyFramesAndAtTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // the recorded run's, besides --record and --data-dir
    bool withProgress;                   // recorded on a store that already holds a played level
  };
  const Case cases[] = {
      {"autoplay from the start-up scene", {"--autoplay", "--seed", "11", "--frames", "600"}, false},
      {"a scripted drag on the game scene", {"--scene", "1", "--drag", "270,300,420,700", "--frames", "90"}, false},
      {"autoplay without a seed on the command line", {"--autoplay", "--scene", "1", "--frames", "300"}, false},
      {"a player with progress (money, a level won)", {"--autoplay", "--scene", "1", "--frames", "300"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = scratch("headless");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path recordedData = dir / "recorded";
    if (c.withProgress) {
      ASSERT_EQ(headless({"--autoplay", "--levels", "1", "--seed", "3", "--data-dir", recordedData.string()}).status,
                0);
      // Without money in the store this case would start like the one above it and prove nothing
      // about recorded progress.
      ASSERT_GT(storedMoney(recordedData), 0);
    }
    std::vector<std::string> recordArguments = c.arguments;
    for (const std::string& a :
         {std::string("--record"), (dir / "run.jsonl").string(), std::string("--data-dir"), recordedData.string()}) {
      recordArguments.push_back(a);
    }
    const GameRun recorded = headless(recordArguments);
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    // Taken after the recorded run, which may itself have earned money, so that any later change
    // can only come from a replay.
    const int moneyAfterRecording = storedMoney(recordedData);
    // On a fresh folder, and on the recorded run's own folder: the replay starts from the recorded progress and
    // leaves the folder's progress alone.
    for (const fs::path& data : {dir / "replayed", recordedData}) {
      // No seed, scene, frame count or input is passed here; the replay has to take them all from
      // the recording.
      const GameRun replayed = headless({"--replay", (dir / "run.jsonl").string(), "--data-dir", data.string()});
      ASSERT_EQ(replayed.status, 0) << replayed.out;
      EXPECT_FALSE(recorded.finalHash().empty());
      EXPECT_EQ(replayed.finalHash(), recorded.finalHash()) << "replayed on " << data;
      // Whole lines are compared, frame numbers included, so a missing hash fails too. The
      // 90-frame case has one such line, at frame 60; its last 30 frames are covered by the final
      // hash alone.
      EXPECT_EQ(replayed.frameHashes(), recorded.frameHashes());
    }
    EXPECT_EQ(storedMoney(recordedData), moneyAfterRecording);
    fs::remove_all(dir);
  }
}

TEST(Replay, ARunWithUnevenFrameTimesReplaysHeadlessToTheSameStateHash) {
  const fs::path dir = scratch("uneven");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const GameRun recorded = unevenRecordedRun(dir / "recorded", dir / "run.jsonl", 500);
  ASSERT_EQ(recorded.status, 0) << recorded.out;
  app::Recording recording;
  std::string error;
  ASSERT_TRUE(app::readRecording((dir / "run.jsonl").string(), recording, error)) << error;
  ASSERT_EQ(recording.frames.size(), 500u);
  // Index 96 is frame 97, the first stall. The file must hold the full 0.52 and not a step already
  // cut to the world's longest frame.
  EXPECT_EQ(recording.frames[96].dt, 0.52) << "the stall is kept as measured";
  EXPECT_EQ(recording.frames[2].dt, unevenStep(3));

  const GameRun replayed =
      headless({"--replay", (dir / "run.jsonl").string(), "--data-dir", (dir / "replayed").string()});
  ASSERT_EQ(replayed.status, 0) << replayed.out;
  EXPECT_FALSE(recorded.finalHash().empty());
  EXPECT_EQ(replayed.finalHash(), recorded.finalHash());
  EXPECT_EQ(replayed.frameHashes(), recorded.frameHashes());
  fs::remove_all(dir);
}

TEST(Replay, TheGameRefusesADamagedRecordingWithExitTwoAndOneLineOnStderr) {
  const fs::path dir = scratch("damaged");
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "cut.jsonl");
    out << kHeader << "\n"
        << R"({"frame":1,"dt":0.02,"events":[{"type":"pointer_down",)";
  }
  // Runs the real executable through the shell, since exit code and stderr belong to the whole
  // program and not to the parser.
  const std::string command = std::string(TENDRILS_EXECUTABLE) + " --headless --replay " +
                              (dir / "cut.jsonl").string() + " --data-dir " + (dir / "data").string() + " 2>" +
                              (dir / "err.txt").string();
  const int status = std::system(command.c_str());
  // std::system returns a wait status, and WEXITSTATUS means something only if the process exited
  // by itself. A crash by signal stops the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream in(dir / "err.txt");
  std::stringstream text;
  text << in.rdbuf();
  const std::string err = text.str();
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  // Exactly one newline means one complete line: neither silence nor further messages after the
  // refusal.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(dir / "data")) << "refused before anything ran";
  fs::remove_all(dir);
}

}  // namespace
