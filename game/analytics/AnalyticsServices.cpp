/*
 * Keeps one owned slot per outside service. A getter fills an empty slot with the local backend on
 * first use and returns a reference into it, while install and reset replace what the slots own.
 */
#include "game/analytics/AnalyticsServices.hpp"

#include "game/analytics/LocalAnalyticsBackends.hpp"

namespace VorlanLibrary::Core {
namespace {

struct Installed {
  std::unique_ptr<GameAnalyticsService> gameAnalytics;
  std::unique_ptr<EventReportingService> eventReporting;
  std::unique_ptr<SocialService> social;
  std::unique_ptr<AttributionService> attribution;
};

// Being a function-local static, the slots are built on the first call, so even code running
// during static initialisation finds them ready.
Installed& installed() {
  static Installed services;
  return services;
}

}  // namespace

GameAnalyticsService& AnalyticsServices::gameAnalytics() {
  auto& slot = installed().gameAnalytics;
  if (!slot) slot = std::make_unique<LocalGameAnalytics>();
  return *slot;
}

EventReportingService& AnalyticsServices::eventReporting() {
  auto& slot = installed().eventReporting;
  if (!slot) slot = std::make_unique<LocalEventReporting>();
  return *slot;
}

SocialService& AnalyticsServices::social() {
  auto& slot = installed().social;
  if (!slot) slot = std::make_unique<LocalSocial>();
  return *slot;
}

AttributionService& AnalyticsServices::attribution() {
  auto& slot = installed().attribution;
  if (!slot) slot = std::make_unique<LocalAttribution>();
  return *slot;
}

void AnalyticsServices::install(std::unique_ptr<GameAnalyticsService> service) {
  // The previous service is destroyed by this assignment, which ends any reference obtained from
  // the getter.
  installed().gameAnalytics = std::move(service);
}
void AnalyticsServices::install(std::unique_ptr<EventReportingService> service) {
  installed().eventReporting = std::move(service);
}
void AnalyticsServices::install(std::unique_ptr<SocialService> service) { installed().social = std::move(service); }
void AnalyticsServices::install(std::unique_ptr<AttributionService> service) {
  installed().attribution = std::move(service);
}

// Destroys all four services at once; each getter then builds a new local backend when next
// called.
void AnalyticsServices::reset() { installed() = Installed{}; }

}  // namespace VorlanLibrary::Core
