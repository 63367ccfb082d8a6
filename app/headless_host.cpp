// The headless host: no window, a fixed frame time, the frames run back to back.
#include <cstdio>

#include "host.hpp"
#include "host_loop.hpp"
#include "session.hpp"

namespace app {

int runHeadless(const Options& options) {
  if (options.screenshotFile) return runOffscreen(options);
  HostLoop loop(options, HostSettings{.boundRun = true, .endOnSceneFailure = true, .saveScreenshot = {}});
  if (!loop.ok()) {
    std::fprintf(stderr, "tendrils: %s\n", loop.error().c_str());
    return loop.exitCode();
  }
  const double frameTime = loop.options().fixedFrameTime.value_or(1.0 / 60.0);
  // The session takes the loop's options rather than the caller's, since a replay or a drawn seed
  // has changed them there.
  Session session(loop.options(), loop.firstFrameTime(frameTime));
  if (!session.ok()) {
    std::fprintf(stderr, "tendrils: %s\n", session.error().c_str());
    return session.exitCode();
  }
  installStopSignals();
  if (!loop.begin(session)) {
    std::fprintf(stderr, "tendrils: %s\n", loop.error().c_str());
    return loop.exitCode();
  }
  // frame() does the work and says when to stop, so the body stays empty. A replay ignores
  // frameTime and uses each recorded step.
  while (loop.frame(frameTime)) {
  }
  return loop.end();
}

}  // namespace app
