#include <gtest/gtest.h>

#include "command_line.hpp"

using app::parseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  const auto r = parseCommandLine(
      {"--headless", "--frames",   "120",      "--fixed-dt", "0.02",         "--seed", "7",
       "--data-dir", "/tmp/x",     "--size",   "720x1280",   "--screenshot", "a.png",  "--screenshot-frame",
       "5",          "--autoplay", "--levels", "3",          "--scene",      "1",      "--quiet",
       "--verbose"});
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
  const Case cases[] = {
      {{"--frames"}, "--frames needs a positive whole number"},
      {{"--frames", "0"}, "--frames needs a positive whole number"},
      {{"--frames", "12x"}, "--frames needs a positive whole number"},
      {{"--fixed-dt", "-1"}, "--fixed-dt needs a number of seconds in (0, 1]"},
      {{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295"},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT in pixels, for example 540x960"},
      {{"--scene", "99"}, "--scene: no scene '99' in the build list (see --list-scenes)"},
      {{"--scene", "game"}, "--scene: no scene 'game' in the build list (see --list-scenes)"},
      {{"--scene", ""}, "--scene needs a build index or a scene name (see --list-scenes)"},
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(parseCommandLine(c.args).error, c.error);
  }
}

TEST(CommandLine, SceneIsAnIndexOrANameOfTheBuildList) {
  EXPECT_EQ(parseCommandLine({"--scene", "Game"}).options.startScene, 1);
  EXPECT_EQ(parseCommandLine({"--scene", "Startup"}).options.startScene, 0);
  EXPECT_EQ(parseCommandLine({"--scene", "0"}).options.startScene, 0);
  EXPECT_TRUE(parseCommandLine({"--list-scenes"}).options.listScenes);
}
