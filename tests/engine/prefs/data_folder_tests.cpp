// Where the store lives: command line, then our variable, then the freedesktop data home, then the home folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "engine/log/log.hpp"
#include "engine/prefs/data_folder.hpp"
#include "prefs_test_support.hpp"

namespace engine {
namespace {

// Checks how the data folder is chosen and how a lock keeps a second holder out of it. The
// precedence cases run from a table, with each row's environment passed to resolveDataFolder as a
// lookup function, so they do not depend on the variables of the machine running them. The
// account's home folder is injected in the same way where HOME is absent. One test changes the
// real process environment and has to put it back. The lock test works on a temporary folder on
// disk.
struct Case {
  const char* name;
  // nullopt means no value was given, while an empty path means one was given but blank; both fall
  // through to the environment.
  std::optional<std::filesystem::path> commandLine;
  // The transparent std::less<> lets find take the lookup's string_view without building a
  // std::string first.
  std::map<std::string, std::string, std::less<>> environment;
  std::filesystem::path expected;
};

TEST(DataFolder, ResolvesInOrderOfPrecedence) {
  // Every source is set at once, so a row using this map passes only if the higher one wins: with
  // a blank command line the answer is /custom, not /xdg/tendrils.
  const std::map<std::string, std::string, std::less<>> all = {
      {"TENDRILS_DATA_DIR", "/custom"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ada"}};
  const Case cases[] = {
      {"command line wins over everything", "/from/flag", all, "/from/flag"},
      {"a relative command line is kept as given", "saves", all, "saves"},
      {"an empty command line value is ignored", "", all, "/custom"},
      {"our variable wins over the data home", std::nullopt, all, "/custom"},
      {"our variable may be relative", std::nullopt, {{"TENDRILS_DATA_DIR", "here"}, {"HOME", "/h"}}, "here"},
      {"an empty variable is ignored",
       std::nullopt,
       {{"TENDRILS_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}},
       "/xdg/tendrils"},
      {"an absolute data home", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/xdg/tendrils"},
      {"a relative data home is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/ada"}},
       "/home/ada/.local/share/tendrils"},
      {"an empty data home is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ada"}},
       "/home/ada/.local/share/tendrils"},
      {"the home folder last", std::nullopt, {{"HOME", "/home/ada"}}, "/home/ada/.local/share/tendrils"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An absent variable gives nullopt and one set to "" gives an empty string, so the rows for
    // empty variables exercise a different path from the rows that leave them out.
    const auto lookup = [&c](std::string_view name) -> std::optional<std::string> {
      const auto it = c.environment.find(name);
      return it != c.environment.end() ? std::optional<std::string>(it->second) : std::nullopt;
    };
    EXPECT_EQ(resolveDataFolder(c.commandLine, lookup), c.expected);
  }
}

// A service or `env -i` start has no HOME; the account's home folder is still the user's.
TEST(DataFolder, WithoutHomeTheAccountsHomeFolderIsUsed) {
  engine::log::LogCapture log;
  const auto folder = resolveDataFolder(
      std::nullopt, [](std::string_view) { return std::nullopt; },
      []() -> std::optional<std::string> { return "/home/bob"; });
  EXPECT_EQ(folder, "/home/bob/.local/share/tendrils");
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 0);
  // The process's own account, as the password database has it.
  const std::optional<std::string> own = accountHomeFolder();
  // An account may have no home folder to report, and then there is nothing to compare with.
  if (own) {
    // Leaving out the third argument exercises the default source of the account's home folder
    // instead of an injected one.
    EXPECT_EQ(resolveDataFolder(std::nullopt, [](std::string_view) { return std::nullopt; }),
              std::filesystem::path(*own) / ".local/share/tendrils");
  }
}

TEST(DataFolder, WithNoHomeAtAllFallsBackToTheWorkingFolderWithAWarning) {
  engine::log::LogCapture log;
  const auto folder = resolveDataFolder(
      std::nullopt, [](std::string_view) { return std::nullopt; }, []() { return std::optional<std::string>(); });
  EXPECT_EQ(folder, "tendrils-data");
  EXPECT_EQ(log.countAt(engine::log::Level::Warning), 1);
}

TEST(DataFolder, ReadsTheProcessEnvironment) {
  const char* saved = getenv("TENDRILS_DATA_DIR");
  // The value is copied because the setenv below may invalidate the pointer getenv returned.
  const std::optional<std::string> previous = saved != nullptr ? std::optional<std::string>(saved) : std::nullopt;
  setenv("TENDRILS_DATA_DIR", "/tmp/tendrils-env-test", 1);
  EXPECT_EQ(resolveDataFolder(std::nullopt), "/tmp/tendrils-env-test");
  EXPECT_EQ(resolveDataFolder("/flag"), "/flag");
  // The EXPECT checks above carry on after a failure, so this restore is still reached. A variable
  // that was unset is removed again, not left empty.
  if (previous) {
    setenv("TENDRILS_DATA_DIR", previous->c_str(), 1);
  } else {
    unsetenv("TENDRILS_DATA_DIR");
  }
}

TEST(DataFolder, TheStoreFileSitsInTheDataFolder) {
  EXPECT_EQ(preferencesFile("/xdg/tendrils"), "/xdg/tendrils/preferences.sqlite3");
}

}  // namespace
}  // namespace engine

TEST(DataFolderLock, ASecondCopyIsRefusedUntilTheFirstLetsGo) {
  // Declared first, so it is destroyed last, after the lock handles on the folder inside it.
  engine::prefs_test::TempFolder folder;
  const auto data = folder / "data";
  engine::DataFolderLock::Status status{};
  std::string error;
  auto first = engine::DataFolderLock::acquire(data, status, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(status, engine::DataFolderLock::Status::Acquired);
  EXPECT_TRUE(std::filesystem::exists(data / "tendrils.lock"));

  // flock locks belong to the open file, so a second open in this process stands in for a second copy.
  auto second = engine::DataFolderLock::acquire(data, status, error);
  // status and error are reused from the first call, so the checks below also show that a refusal
  // overwrites the earlier Acquired.
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(status, engine::DataFolderLock::Status::HeldElsewhere);
  EXPECT_EQ(error, "another copy of the game is already using the data folder '" + data.string() + "'");

  // Destroying the handle is what releases the lock; the next acquire succeeds only because of it.
  first.reset();
  EXPECT_NE(engine::DataFolderLock::acquire(data, status, error), nullptr);
}
