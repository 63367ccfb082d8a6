#pragma once
// The game's version and the commit it was built from (`git describe`, "-dirty" for local changes, "unknown"
// outside a checkout). The definitions are generated at build time.
namespace app {
const char* versionNumber();
const char* buildCommit();
}  // namespace app
