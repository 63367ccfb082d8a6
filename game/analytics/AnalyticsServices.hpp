#pragma once
// AnalyticsServices: the four outside services the facade reports to, installed once by the host (or a test).
// Until something is installed, local backends stand in: they append every call as a JSON line under
// Application::persistentDataPath()/analytics/ (see LocalAnalyticsBackends.hpp). Installing nullptr for a
// service returns it to its local backend. The services are owned here; references stay valid until the next
// install of the same service. Main thread only.
#include <memory>

#include "game/analytics/AttributionService.hpp"
#include "game/analytics/EventReportingService.hpp"
#include "game/analytics/GameAnalyticsService.hpp"
#include "game/analytics/SocialService.hpp"

namespace VorlanLibrary::Core {

class AnalyticsServices {
 public:
  AnalyticsServices() = delete;

  static GameAnalyticsService& gameAnalytics();
  static EventReportingService& eventReporting();
  static SocialService& social();
  static AttributionService& attribution();

  static void install(std::unique_ptr<GameAnalyticsService> service);
  static void install(std::unique_ptr<EventReportingService> service);
  static void install(std::unique_ptr<SocialService> service);
  static void install(std::unique_ptr<AttributionService> service);
  // Back to the local backends (tests).
  static void reset();
};

}  // namespace VorlanLibrary::Core
