/*
 * Turns the argument list into an Options value, and prints the help, version and manual texts.
 * One table describes the long and short names, the value placeholder, the help and a function
 * that checks the value and stores it; parsing, usage text and manual page all read it, so a new
 * entry appears in all three. The parser finds an entry for each argument, fetches its value, runs
 * its function and stops at the first message that comes back. Rules that involve two options are
 * checked after the last argument, so their order on the command line does not matter.
 */
#include "command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <type_traits>

#include "engine/math/number_text.hpp"
#include "game/game.hpp"
#include "version.hpp"

namespace app {
namespace {

// Reads a whole text as one number and returns false for anything else. After a failure `out` must
// not be used: for an integer with trailing characters, such as "12x", it already holds 12.
template <class T>
bool parseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    const auto value = engine::number_text::parseFloat(text);
    if (value) out = *value;
    return value.has_value();
  } else {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars skips no spaces, takes no plus sign and reports overflow through `ec`. Requiring
    // ptr == end turns away trailing characters, which it would otherwise just stop at.
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
  }
}

// The double counterpart of parseNumber, whose floating-point branch takes its value from
// parseFloat whatever T is. `out` is written only on success.
bool parseDouble(const std::string& text, double& out) {
  const auto value = engine::number_text::parseDouble(text);
  if (value) out = *value;
  return value.has_value();
}

// A flag: `apply` ignores the (always empty) value.
OptionSpec flag(std::string_view name, char shortName, std::string_view help, bool Options::*member) {
  // The empty third field is what marks an option as a flag: parseCommandLine then fetches no
  // value and refuses one given with "=".
  return {name, shortName, {}, help, [member](Options& o, const std::string&) {
            o.*member = true;
            return std::string();
          }};
}

// Kept as plain text because both usageText and manPage print it; only manPage passes it through
// troff.
std::string_view kDescription = "Steer a many-legged creature through a town by dragging; its legs hunt on their own.";

// Builds the entries in the order in which the help, the manual and the list of ambiguous names
// show them. Each function returns an empty string on success, or the complete error message, and
// assigns its option only after every check has passed. A line break in a help text is a break in
// the usage text, while the manual turns it into a space. A new name can make an abbreviation
// ambiguous that worked before.
std::vector<OptionSpec> makeTable() {
  std::vector<OptionSpec> t;
  t.push_back(flag("help", 'h', "show this help and exit", &Options::help));
  t.push_back(
      flag("version", 'V', "print the version, the build's commit and the copyright and exit", &Options::version));
  t.push_back(flag("headless", 0, "run without a window (fixed frame time, no rendering)", &Options::headless));
  t.push_back({"frames", 0, "N", "stop after N frames", [](Options& o, const std::string& v) {
                 std::uint64_t n = 0;
                 // For an unsigned type from_chars accepts no minus sign, so "-5" already fails in
                 // parseNumber and only 0 has to be refused here.
                 if (!parseNumber(v, n) || n == 0) return std::string("--frames needs a positive whole number");
                 o.frames = n;
                 return std::string();
               }});
  t.push_back({"fixed-dt", 0, "SECONDS", "use a fixed frame time, 0.001 to 1 (headless default 1/60)",
               [](Options& o, const std::string& v) {
                 double dt = 0;
                 // A millisecond at least: smaller steps only make runs that never end (the frame bound is time /
                 // step).
                 if (!parseDouble(v, dt) || !(dt >= kMinFixedFrameTime) || dt > 1.0) {
                   // The lower bound is tested as !(dt >= minimum) and not as dt < minimum,
                   // because every ordered comparison with a NaN is false: this form refuses a
                   // NaN, the other would let it through.
                   return std::string("--fixed-dt needs a number of seconds from 0.001 to 1");
                 }
                 o.fixedFrameTime = dt;
                 return std::string();
               }});
  t.push_back(
      {"seed", 0, "S", "seed the shared random generator (repeatable runs)", [](Options& o, const std::string& v) {
         std::uint32_t s = 0;
         // The stated range is that of the 32-bit type: 4294967296 overflows and -1 has a sign, so
         // both fail in parseNumber without a range test.
         if (!parseNumber(v, s)) return std::string("--seed needs a whole number from 0 to 4294967295");
         o.seed = s;
         return std::string();
       }});
  t.push_back(
      {"data-dir", 0, "DIR", "where progress is stored (also TENDRILS_DATA_DIR)", [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--data-dir needs a folder");
         o.dataDir = v;
         return std::string();
       }});
  t.push_back(
      {"content", 0, "DIR", "the content folder (also TENDRILS_CONTENT_DIR)", [](Options& o, const std::string& v) {
         if (v.empty()) return std::string("--content needs a folder");
         o.contentDir = v;
         return std::string();
       }});
  t.push_back({"size", 0, "WxH",
               "window size in pixels (default 540x960, made smaller to fit the screen\n"
               "with the same shape)",
               [](Options& o, const std::string& v) {
                 const auto x = v.find('x');
                 int w = 0, h = 0;
                 // The test for a missing 'x' must come first, since npos + 1 wraps to 0 and the
                 // second substr would read the whole text. "540x960" splits at index 3 into "540"
                 // and "960"; in "540x960x2" the second part is "960x2", which parseNumber
                 // refuses.
                 if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
                     w < 64 || h < 64 || w > 8192 || h > 8192) {
                   return std::string("--size needs WIDTHxHEIGHT in pixels, for example 540x960");
                 }
                 o.width = w;
                 o.height = h;
                 return std::string();
               }});
  t.push_back(flag("fullscreen", 0, "start fullscreen (F11 toggles)", &Options::fullscreen));
  t.push_back({"msaa", 0, "N",
               "multisampling: 0 (none), 2, 4, 8 or 16 samples (default 4; 0 on a software\n"
               "rasteriser such as llvmpipe)",
               [](Options& o, const std::string& v) {
                 int n = 0;
                 // Sample counts are powers of two on every driver; others were rounded up silently.
                 if (!parseNumber(v, n) || (n != 0 && n != 2 && n != 4 && n != 8 && n != 16)) {
                   return std::string("--msaa needs a sample count of 0, 2, 4, 8 or 16");
                 }
                 o.msaaSamples = n;
                 return std::string();
               }});
  t.push_back({"shadow-map", 0, "N",
               "shadow map texels per side, 256..8192 (default 2048; 1024 on a software\n"
               "rasteriser)",
               [](Options& o, const std::string& v) {
                 int n = 0;
                 // Any whole number in the range passes, not just powers of two.
                 if (!parseNumber(v, n) || n < 256 || n > 8192) {
                   return std::string("--shadow-map needs a size in texels from 256 to 8192");
                 }
                 o.shadowMapSize = n;
                 return std::string();
               }});
  t.push_back({"screenshot", 0, "FILE", "write a PNG of frame --screenshot-frame (default 1)",
               [](Options& o, const std::string& v) {
                 if (v.empty()) return std::string("--screenshot needs a file name");
                 o.screenshotFile = v;
                 return std::string();
               }});
  t.push_back({"screenshot-frame", 0, "N", "the frame --screenshot writes", [](Options& o, const std::string& v) {
                 std::uint64_t n = 0;
                 if (!parseNumber(v, n) || n == 0) {
                   return std::string("--screenshot-frame needs a positive whole number");
                 }
                 o.screenshotFrame = n;
                 return std::string();
               }});
  t.push_back({"audio-out", 0, "FILE",
               "with --headless: mix the sound offline in step with the frames and write\n"
               "it to FILE as a 16-bit PCM WAV (the same seed gives the same file)",
               [](Options& o, const std::string& v) {
                 if (v.empty()) return std::string("--audio-out needs a file name");
                 o.audioOutFile = v;
                 return std::string();
               }});
  t.push_back(flag("autoplay", 0, "play by itself through the same pointer input a finger uses", &Options::autoplay));
  t.push_back({"levels", 0, "N", "with --autoplay: stop after N levels", [](Options& o, const std::string& v) {
                 int n = 0;
                 // Zero is refused here, although AutoplayDriver takes a limit of 0 to mean no
                 // limit.
                 if (!parseNumber(v, n) || n <= 0) return std::string("--levels needs a positive whole number");
                 o.levels = n;
                 return std::string();
               }});
  t.push_back(flag("bench", 0, "print whole-frame timing statistics at the end (in a window too)", &Options::bench));
  t.push_back(flag("state-hash", 0, "print a hash of the whole game state every 60 frames and at the end",
                   &Options::stateHash));
  t.push_back({"record", 0, "FILE",
               "write every input event, with each frame's time step, the seed and the\n"
               "scene, to FILE (attach it to a bug report)",
               [](Options& o, const std::string& v) {
                 if (v.empty()) return std::string("--record needs a file name");
                 o.recordFile = v;
                 return std::string();
               }});
  t.push_back({"replay", 0, "FILE",
               "play a recording back in place of live input; it ends with the recorded\n"
               "run's state hash (a damaged or foreign file exits with 2)",
               [](Options& o, const std::string& v) {
                 if (v.empty()) return std::string("--replay needs a file name");
                 o.replayFile = v;
                 return std::string();
               }});
  t.push_back(flag("verbose", 0,
                   "also write information lines on stderr (by default only warnings\n"
                   "and errors are written)",
                   &Options::verbose));
  // Neither this flag nor --verbose clears the other, so both fields can be true at once, in
  // whatever order they were given. The code that reads them has to put quiet first.
  t.push_back(
      flag("quiet", 0, "only warnings and errors on stderr (the default; wins over --verbose)", &Options::quiet));
  t.push_back({"scene", 0, "INDEX|NAME", "start from this scene of the build list (0 start-up, 1 game)",
               [](Options& o, const std::string& v) {
                 if (v.empty()) return std::string("--scene needs a build index or a scene name (see --list-scenes)");
                 // Resolved during parsing, so an unknown scene is a command line error and
                 // startScene holds a build index whether an index or a name was typed.
                 const std::optional<int> index = game::findBuildScene(v);
                 if (!index) return "--scene: no scene '" + v + "' in the build list (see --list-scenes)";
                 o.startScene = *index;
                 return std::string();
               }});
  t.push_back(
      flag("list-scenes", 0, "print the build list (index and name, one a line) and exit", &Options::listScenes));
  t.push_back({"drag", 0, "X0,Y0,X1,Y1",
               "press at X0,Y0 (pixels, y up) on frame 2, drag to X1,Y1 over 30 frames,\n"
               "release",
               [](Options& o, const std::string& v) {
                 float c[4] = {};
                 std::size_t start = 0;
                 bool ok = true;
                 for (int k = 0; ok && k < 4; ++k) {
                   // The first three numbers end at a comma, the fourth at the end of the text.
                   // With "150,420,400,700" the ends are 3, 7, 11 and 15. A fifth number stays
                   // inside the last piece, as in "700,5", and makes it fail to parse.
                   const std::size_t comma = k < 3 ? v.find(',', start) : v.size();
                   // A missing comma gives npos, and the && then skips the parse. The wrapped
                   // `start` of the next line is not used, because the loop ends once `ok` is
                   // false.
                   ok = comma != std::string::npos && parseNumber(v.substr(start, comma - start), c[k]);
                   start = comma + 1;
                 }
                 if (!ok) return std::string("--drag needs X0,Y0,X1,Y1 in pixels, for example 150,420,400,700");
                 o.drag = DragScript{engine::Vec2(c[0], c[1]), engine::Vec2(c[2], c[3])};
                 return std::string();
               }});
  t.push_back({"lang", 0, "CODE",
               "the language of the game's texts: en, fr, es, de, pt_BR or it (default:\n"
               "the locale, from LANGUAGE, LC_ALL, LC_MESSAGES or LANG)",
               [](Options& o, const std::string& v) {
                 // Checks only the shape of the code, not whether the game has that language. The
                 // dot and the at sign let full locale names such as pt_BR.UTF-8 through. Plain
                 // character ranges keep the test independent of the C locale and of the sign of
                 // char.
                 const bool wellFormed = !v.empty() && v.size() <= 35 && std::all_of(v.begin(), v.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.' || c == '@';
                 });
                 if (!wellFormed) return std::string("--lang needs a language code, for example fr or pt_BR");
                 o.language = v;
                 return std::string();
               }});
  return t;
}

// The long option an argument names: an exact name first, else the one option the text starts. Returns nullptr
// and sets `error` when there is none or more than one.
const OptionSpec* findLong(std::string_view name, const std::string& shown, std::string& error) {
  const OptionSpec* prefixMatch = nullptr;
  std::vector<std::string_view> candidates;
  for (const OptionSpec& spec : options()) {
    // An exact name returns at once, even after prefix matches were collected. Without this,
    // --screenshot would be ambiguous, since --screenshot-frame starts with it too.
    if (spec.name == name) return &spec;
    // An empty name is a prefix of everything, so "--=x" would match the whole table; excluded
    // here, it is reported as unknown.
    if (!name.empty() && spec.name.substr(0, name.size()) == name) {
      prefixMatch = &spec;
      candidates.push_back(spec.name);
    }
  }
  if (candidates.size() == 1) return prefixMatch;
  if (candidates.empty()) {
    error = "unknown option '" + shown + "' (see --help)";
  } else {
    // For "--re" this gives "it could be --record or --replay", and for "--l" it gives "--levels,
    // --list-scenes or --lang": commas between the names, "or" before the last.
    error = "option '" + shown + "' is ambiguous; it could be";
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      error += (i == 0 ? " --" : (i + 1 == candidates.size() ? " or --" : ", --")) + std::string(candidates[i]);
    }
  }
  return nullptr;
}

// Entries without a letter hold 0 as their short name and are reached by their long name alone.
const OptionSpec* findShort(char letter) {
  for (const OptionSpec& spec : options()) {
    if (spec.shortName == letter) return &spec;
  }
  return nullptr;
}

// Splits a help text at its line breaks. There is at least one line, even for an empty text, so
// usageText may call front() without a check.
std::vector<std::string> helpLines(std::string_view help) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = help.find('\n', start);
    // On the last line `end` is npos, and the huge count that results is cut by substr to what is
    // left of the text.
    lines.emplace_back(help.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// troff: a backslash and a minus as the manual expects them, no line starting with a control character.
std::string troff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // Only the start of the text is guarded, so callers must pass a single line: a line break inside
  // could put a dot or an apostrophe at the start of a later line, which troff would read as a
  // request.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

// Built on the first call and unchanged afterwards, so the entry pointers that findLong and
// findShort return stay valid until the program ends.
const std::vector<OptionSpec>& options() {
  static const std::vector<OptionSpec> table = makeTable();
  return table;
}

std::string usageText() {
  // Column where the help starts. "--screenshot-frame N" takes 6 + 18 + 2 = 26 characters with its
  // indent, which just leaves the one space needed before the help.
  constexpr std::size_t kHelpColumn = 27;
  std::string text = "Usage: tendrils [options]\n" + std::string(kDescription) + "\n\nOptions:\n";
  for (const OptionSpec& spec : options()) {
    std::string line = spec.shortName ? std::string("  -") + spec.shortName + ", " : std::string(6, ' ');
    line += "--" + std::string(spec.name);
    if (!spec.argument.empty()) line += " " + std::string(spec.argument);
    const std::vector<std::string> help = helpLines(spec.help);
    // A label of 27 characters or more gets a line to itself, and the help begins on the next
    // line, in the same column as the others.
    if (line.size() + 1 > kHelpColumn) {
      text += line + "\n";
      line.assign(kHelpColumn, ' ');
    } else {
      line.resize(kHelpColumn, ' ');
    }
    text += line + help.front() + "\n";
    // Further help lines are indented two more columns, to set them apart from the start of an
    // option.
    for (std::size_t i = 1; i < help.size(); ++i) text += std::string(kHelpColumn + 2, ' ') + help[i] + "\n";
  }
  text +=
      "\nLong options may be abbreviated while the abbreviation names one option; --name=value works too,\n"
      "and -- ends the options.\n"
      "Exit status: 0 on a normal end, 1 on a runtime failure, 2 on a bad command line.\n"
      "\nReport bugs at " +
      std::string(kBugReportUrl) + "\n";
  return text;
}

std::string versionText() {
  return std::string("tendrils ") + versionNumber() + " (commit " + buildCommit() +
         ")\nCopyright (C) 2026 the Tendrils developers. All rights reserved.\n";
}

// Writes the manual page as troff source. The fixed passages are already escaped by hand; text
// from the table, the description and the bug address go through troff(). Passing a fixed passage
// through it as well would print its font changes as plain text.
std::string manPage() {
  std::string page = std::string(".TH TENDRILS 6 \"\" \"tendrils ") + versionNumber() + "\" \"Games\"\n";
  page += ".SH NAME\ntendrils \\- arcade game: steer a many\\-legged creature through a town\n";
  page += ".SH SYNOPSIS\n.B tendrils\n[\\fIoptions\\fR]\n";
  page += ".SH DESCRIPTION\n" + troff(kDescription) + "\n";
  page +=
      "Drag (touch, or hold the left mouse button and move) to steer; tap the buttons to buy upgrades and to start "
      "the boss fight.\n";
  page += ".SH OPTIONS\n";
  for (const OptionSpec& spec : options()) {
    // .TP takes the next source line as the label and what follows as the indented text, so names
    // and placeholder must stay on one line and the help must start a new one.
    page += ".TP\n";
    if (spec.shortName) page += "\\fB\\-" + std::string(1, spec.shortName) + "\\fR, ";
    page += "\\fB\\-\\-" + troff(spec.name) + "\\fR";
    if (!spec.argument.empty()) page += " \\fI" + troff(spec.argument) + "\\fR";
    page += "\n";
    std::string help;
    // The breaks suit the columns of usageText; here the lines are joined so that troff fills the
    // paragraph itself, and so that troff() gets the single line it needs.
    for (const std::string& line : helpLines(spec.help)) help += (help.empty() ? "" : " ") + line;
    page += troff(help) + "\n";
  }
  // .PP ends the indent of the last option. This passage, the exit statuses and the bug address
  // are also written out in usageText, so a change to one needs the same change in the other.
  page +=
      ".PP\nLong options may be abbreviated while the abbreviation names one option; \\fB\\-\\-name=value\\fR "
      "works too, and \\fB\\-\\-\\fR ends the options.\n";
  page +=
      ".SH EXIT STATUS\n0 on a normal end, 1 on a runtime failure (the reason on standard error), 2 on a bad "
      "command line.\n";
  // .BR sets its arguments in bold and roman by turns, which is why the commas between the
  // variable names are quoted arguments of their own.
  page +=
      ".SH ENVIRONMENT\n.TP\n.B TENDRILS_DATA_DIR\nwhere progress is stored\n.TP\n.B TENDRILS_CONTENT_DIR\nthe "
      "content folder\n.TP\n.BR LANGUAGE \", \" LC_ALL \", \" LC_MESSAGES \", \" LANG\nthe language of the game's "
      "texts\n";
  page +=
      ".SH FILES\n.TP\n.I $XDG_DATA_HOME/tendrils/preferences.sqlite3\nthe player's progress (by default under "
      "\\fI~/.local/share\\fR)\n";
  page += ".SH BUGS\nReport bugs at " + troff(kBugReportUrl) + "\n";
  return page;
}

// Reads the arguments from left to right; they must not include the program name, which would be
// refused as an unknown option. A repeated option overwrites its earlier value, so the last one
// counts.
ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  Options& o = result.options;
  // Returns a copy of the result with the message set. Options applied before the mistake are
  // still in it, so a caller must look at the error before using them.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--") {
      // The game takes no operands: anything after the end of the options is a mistake worth naming.
      if (i + 1 < arguments.size()) return fail("unexpected argument '" + arguments[i + 1] + "' (see --help)");
      break;
    }
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      // The first "=" splits the argument, so a value may contain more of them: "--data-dir=a=b"
      // stores "a=b". For "--seed=7" it is at index 6, and the name is the 4 characters from index
      // 2.
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      std::string error;
      const OptionSpec* spec = findLong(name, equals == std::string::npos ? arg : arg.substr(0, equals), error);
      if (!spec) return fail(error);
      std::string value;
      if (spec->argument.empty()) {
        // Names the option in full, even when it was typed as an abbreviation.
        if (equals != std::string::npos) return fail("option '--" + std::string(spec->name) + "' takes no value");
      } else if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, and the loop then skips it. "--seed
        // --headless" therefore fails with the message of --seed, and a file name may start with a
        // minus.
        value = arguments[++i];
      } else {
        // A missing value reads as an empty one: each option's own message says what it needs.
        const std::string why = spec->apply(o, value);
        // The general message is for an option that would accept an empty value; a missing one is
        // an error either way.
        return fail(why.empty() ? "--" + std::string(spec->name) + " needs a value" : why);
      }
      if (std::string why = spec->apply(o, value); !why.empty()) return fail(why);
      continue;
    }
    // A lone "-" and an empty argument do not get in here and end as unknown options below.
    if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
      // Short flags, alone or grouped (-hV).
      for (std::size_t k = 1; k < arg.size(); ++k) {
        const OptionSpec* spec = findShort(arg[k]);
        if (!spec) return fail("unknown option '-" + std::string(1, arg[k]) + "' (see --help)");
        // The returned message can be dropped because the options with a letter, -h and -V, are
        // flags and return none. A letter for an option with a value would need code here to fetch
        // that value and check the result.
        spec->apply(o, {});
      }
      continue;
    }
    return fail("unknown option '" + arg + "' (see --help)");
  }
  // Tested after the loop, so "--audio-out a.wav --headless" is as good as the reverse order.
  if (o.audioOutFile && !o.headless) return fail("--audio-out needs --headless (the window plays its sound live)");
  if (o.replayFile && (o.autoplay || o.drag)) {
    return fail("--replay plays the recorded input: it cannot be combined with --autoplay or --drag");
  }
  // --record writes the file that --replay reads, so the two may be combined only under different
  // names.
  if (o.replayFile && o.recordFile && *o.replayFile == *o.recordFile) {
    return fail("--record and --replay name the same file");
  }
  return result;
}

}  // namespace app
