#include <cstdio>

#include "host.hpp"

namespace app {

int runWindowed(const Options& options) {
  std::fprintf(stderr, "tendrils: the windowed host is not available in this build; running headless\n");
  return runHeadless(options);
}

}  // namespace app
