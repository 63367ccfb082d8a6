#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "command_line.hpp"

using app::parseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
  const auto r = parseCommandLine(
      {"--headless", "--frames",   "120",          "--fixed-dt", "0.02",         "--seed", "7",
       "--data-dir", "/tmp/x",     "--size",       "720x1280",   "--screenshot", "a.png",  "--screenshot-frame",
       "5",          "--autoplay", "--levels",     "3",          "--scene",      "1",      "--quiet",
       "--msaa",     "2",          "--shadow-map", "4096",       "--verbose"});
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
      {{"--msaa", "17"}, "--msaa needs a sample count of 0, 2, 4, 8 or 16"},
      // Not a power of two: drivers round it up silently, so the window would not get what was asked for.
      {{"--msaa", "3"}, "--msaa needs a sample count of 0, 2, 4, 8 or 16"},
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
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(parseCommandLine(c.args).error, c.error);
  }
}

TEST(CommandLine, SceneIsAnIndexOrANameOfTheBuildList) {
  EXPECT_EQ(parseCommandLine({"--scene", "Game"}).options.startScene, 1);
  EXPECT_EQ(parseCommandLine({"--scene", "Startup"}).options.startScene, 0);
  EXPECT_EQ(parseCommandLine({"--scene", "0"}).options.startScene, 0);
  EXPECT_EQ(parseCommandLine({"--scene", "WidgetDemo"}).options.startScene, 2);
  EXPECT_TRUE(parseCommandLine({"--list-scenes"}).options.listScenes);
  EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
}

TEST(CommandLine, DragTakesTwoScreenPoints) {
  const app::Options o = app::parseCommandLine({"--drag", "151,211.5,300,560"}).options;
  ASSERT_TRUE(o.drag.has_value());
  EXPECT_EQ(o.drag->from, engine::Vec2(151.0f, 211.5f));
  EXPECT_EQ(o.drag->to, engine::Vec2(300.0f, 560.0f));
  EXPECT_FALSE(app::parseCommandLine({}).options.drag.has_value());
}

TEST(CommandLine, FollowsTheGnuConventions) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {{"--frames=12"}, ""},
      {{"--data-dir=/tmp/a=b"}, ""},  // only the first '=' separates
      {{"--fra", "12"}, ""},          // an abbreviation that names one option
      {{"--list"}, ""},
      {{"--screenshot", "a.png"}, ""},  // an exact name wins over the longer option it starts
      {{"-V"}, ""},
      {{"-hV"}, ""},
      {{"--headless", "--"}, ""},
      {{"--s", "1"},
       "option '--s' is ambiguous; it could be --seed, --size, --shadow-map, --screenshot, "
       "--screenshot-frame, --state-hash or --scene"},
      {{"--ver"}, "option '--ver' is ambiguous; it could be --version or --verbose"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--frames="}, "--frames needs a positive whole number"},
      {{"--", "--headless"}, "unexpected argument '--headless' (see --help)"},
      {{"game.json"}, "unknown option 'game.json' (see --help)"},
      {{"-x"}, "unknown option '-x' (see --help)"},
      {{"--bogus=1"}, "unknown option '--bogus' (see --help)"},
      {{"--lang", "fr;rm"}, "--lang needs a language code, for example fr or pt_BR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(parseCommandLine(c.args).error, c.error);
  }
  EXPECT_EQ(parseCommandLine({"--frames=12"}).options.frames, 12u);
  EXPECT_EQ(*parseCommandLine({"--data-dir=/tmp/a=b"}).options.dataDir, "/tmp/a=b");
  EXPECT_TRUE(parseCommandLine({"-V"}).options.version);
  EXPECT_EQ(parseCommandLine({"--lang=pt_BR"}).options.language, "pt_BR");
  const app::Options both = parseCommandLine({"-hV"}).options;
  EXPECT_TRUE(both.help && both.version);
}

TEST(CommandLine, EveryOptionOfTheTableIsInTheHelpAndTheManualPage) {
  const std::string help = app::usageText();
  const std::string man = app::manPage();
  for (const app::OptionSpec& spec : app::options()) {
    SCOPED_TRACE(std::string(spec.name));
    EXPECT_NE(help.find("--" + std::string(spec.name) + (spec.argument.empty() ? "" : " ")), std::string::npos);
    std::string escaped;
    for (char c : spec.name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(man.find("\\fB\\-\\-" + escaped + "\\fR"), std::string::npos);
  }
  EXPECT_EQ(help.substr(help.rfind("Report bugs at ")), "Report bugs at " + std::string(app::kBugReportUrl) + "\n");
  EXPECT_NE(app::versionText().find("\nCopyright (C) "), std::string::npos);
}

// The README shows the whole --help text in its command-line section; the two must not drift apart.
TEST(CommandLine, TheReadmeShowsTheHelpAsTheProgramPrintsIt) {
  std::ifstream readme(TENDRILS_SOURCE_DIR "/README.md");
  ASSERT_TRUE(readme) << "no README.md";
  std::string line;
  bool inSection = false;
  bool inBlock = false;
  std::string shown;
  while (std::getline(readme, line)) {
    if (line.rfind("## ", 0) == 0) {
      if (inSection) break;
      inSection = line == "## Command line";
      continue;
    }
    if (!inSection) continue;
    if (line.rfind("    ", 0) == 0 || (inBlock && line.empty())) {
      inBlock = true;
      shown += line.empty() ? "\n" : line.substr(4) + "\n";
    } else if (inBlock) {
      break;
    }
  }
  while (shown.size() > 1 && shown.substr(shown.size() - 2) == "\n\n") shown.pop_back();
  EXPECT_EQ(shown, app::usageText());
}

// As a shell runs it: output that cannot be written is a failure, not a silent success.
TEST(CommandLine, HelpAndVersionToAFullOutputExitWithAnError) {
  for (const char* option : {"--help", "--version", "--list-scenes"}) {
    SCOPED_TRACE(option);
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 '" + std::string(TENDRILS_EXECUTABLE) + "' " + option + " > /dev/full 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string fine =
        "ASAN_OPTIONS=detect_leaks=0 '" + std::string(TENDRILS_EXECUTABLE) + "' " + option + " > /dev/null";
    EXPECT_EQ(std::system(fine.c_str()), 0);
  }
}
