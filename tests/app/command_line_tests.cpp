/*
 * Feeds argument lists straight to parseCommandLine and checks the options or the error text that
 * come back; no session is started. An accepted list leaves the error empty and fills the options,
 * while a refused one is judged by its error alone. The tests share no state, so they can run in
 * any order. The expected error texts are exact, so rewording a message in the parser means
 * changing the table here too.
 */
#include <gtest/gtest.h>

#include "command_line.hpp"

using app::parseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  const auto r = parseCommandLine(
      {"--headless", "--frames",   "120",          "--fixed-dt", "0.02",         "--seed", "7",
       "--data-dir", "/tmp/x",     "--size",       "720x1280",   "--screenshot", "a.png",  "--screenshot-frame",
       "5",          "--autoplay", "--levels",     "3",          "--scene",      "1",      "--quiet",
       "--msaa",     "2",          "--shadow-map", "4096",       "--verbose"});
  // Stops the test here when the list is refused, because the checks below dereference optional
  // values that a failed parse may have left empty.
  ASSERT_EQ(r.error, "");
  const app::Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120u);
  EXPECT_DOUBLE_EQ(*o.fixedFrameTime, 0.02);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(*o.dataDir, "/tmp/x");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(*o.screenshotFile, "a.png");
  EXPECT_EQ(o.screenshotFrame, 5u);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.levels, 3);
  EXPECT_EQ(o.startScene, 1);
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.msaaSamples, 2);
  // Compared without a dereference, so an unset value fails the check instead of reading an empty
  // optional.
  EXPECT_EQ(o.shadowMapSize, 4096);
  // Left out, the renderer chooses.
  EXPECT_FALSE(parseCommandLine({}).options.msaaSamples);
  EXPECT_FALSE(parseCommandLine({}).options.shadowMapSize);
  EXPECT_TRUE(o.verbose);
}

TEST(CommandLine, InformationLinesAreOffUnlessAskedFor) {
  EXPECT_FALSE(parseCommandLine({}).options.verbose);
  EXPECT_TRUE(parseCommandLine({"--verbose"}).options.verbose);
}

TEST(CommandLine, RejectsBadValuesWithAOneLineReason) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Some rows sit just past a limit, such as 17 samples where 16 is the highest, and others are
  // far outside or malformed. The conflict with --replay is tried with that option first and with
  // it last, so the refusal must not depend on argument order.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a positive whole number"},
      {{"--frames", "0"}, "--frames needs a positive whole number"},
      {{"--frames", "12x"}, "--frames needs a positive whole number"},
      {{"--fixed-dt", "-1"}, "--fixed-dt needs a number of seconds from 0.001 to 1"},
      // Tiny steps overflowed the frame bound (1e-300) or made a run that never ends (1e-9).
      {{"--fixed-dt", "1e-300"}, "--fixed-dt needs a number of seconds from 0.001 to 1"},
      {{"--fixed-dt", "1e-9"}, "--fixed-dt needs a number of seconds from 0.001 to 1"},
      {{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT in pixels, for example 540x960"},
      {{"--scene", "99"}, "--scene: no scene '99' in the build list (see --list-scenes)"},
      {{"--scene", "game"}, "--scene: no scene 'game' in the build list (see --list-scenes)"},
      {{"--scene", ""}, "--scene needs a build index or a scene name (see --list-scenes)"},
      {{"--drag", "1,2,3"}, "--drag needs X0,Y0,X1,Y1 in pixels, for example 150,420,400,700"},
      {{"--drag", "1,2,3,x"}, "--drag needs X0,Y0,X1,Y1 in pixels, for example 150,420,400,700"},
      {{"--msaa", "17"}, "--msaa needs a sample count from 0 to 16"},
      {{"--shadow-map", "100"}, "--shadow-map needs a size in texels from 256 to 8192"},
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"--record"}, "--record needs a file name"},
      {{"--replay", ""}, "--replay needs a file name"},
      {{"--replay", "a.jsonl", "--autoplay"},
       "--replay plays the recorded input: it cannot be combined with --autoplay or --drag"},
      {{"--drag", "1,2,3,4", "--replay", "a.jsonl"},
       "--replay plays the recorded input: it cannot be combined with --autoplay or --drag"},
      {{"--record", "a.jsonl", "--replay", "a.jsonl"}, "--record and --replay name the same file"},
  };
  for (const Case& c : cases) {
    // Names the row's first argument in a failure, which is why each row needs at least one. Rows
    // that share an option, such as the three for --frames, are told apart by their order in the
    // table.
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(parseCommandLine(c.args).error, c.error);
  }
}

TEST(CommandLine, SceneIsAnIndexOrANameOfTheBuildList) {
  // Names match by exact case: "Game" gives index 1, while "game" is refused in the table of bad
  // values above.
  EXPECT_EQ(parseCommandLine({"--scene", "Game"}).options.startScene, 1);
  EXPECT_EQ(parseCommandLine({"--scene", "Startup"}).options.startScene, 0);
  EXPECT_EQ(parseCommandLine({"--scene", "0"}).options.startScene, 0);
  EXPECT_EQ(parseCommandLine({"--scene", "WidgetDemo"}).options.startScene, 2);
  EXPECT_TRUE(parseCommandLine({"--list-scenes"}).options.listScenes);
  EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
}

TEST(CommandLine, DragTakesTwoScreenPoints) {
  // The four numbers are two x,y pairs, start then end, and fractions are kept: 211.5 must arrive
  // as the start's y.
  const app::Options o = app::parseCommandLine({"--drag", "151,211.5,300,560"}).options;
  // Must hold before the points are read through the optional below.
  ASSERT_TRUE(o.drag.has_value());
  EXPECT_EQ(o.drag->from, engine::Vec2(151.0f, 211.5f));
  EXPECT_EQ(o.drag->to, engine::Vec2(300.0f, 560.0f));
  // Without the option the drag stays unset, which differs from a drag between two zero points.
  EXPECT_FALSE(app::parseCommandLine({}).options.drag.has_value());
}
