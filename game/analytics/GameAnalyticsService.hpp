#pragma once
// The game-analytics service: progression, design and advert events. Calls are made whether or not it was
// initialised; it reports no error back.
#include <optional>
#include <string>

#include "game/analytics/AnalyticsTypes.hpp"

namespace VorlanLibrary::Core {

// Receives the answer of a tracking-authorisation request, on the main thread.
class TrackingAuthorizationListener {
 public:
  virtual ~TrackingAuthorizationListener() = default;
  virtual void onTrackingAuthorization(TrackingAuthorization outcome) = 0;
};

class GameAnalyticsService {
 public:
  virtual ~GameAnalyticsService() = default;

  virtual void initialize() = 0;
  virtual void progressionEvent(ProgressionStatus status, const std::string& progressionId,
                                std::optional<int> score) = 0;
  virtual void designEvent(const std::string& eventId, std::optional<float> value) = 0;
  virtual void adEvent(AdAction action, AdType type, const std::string& adNetwork, const std::string& placement) = 0;
  // Starts forwarding the advert mediation's impression revenue reports.
  virtual void subscribeImpressionRevenue() = 0;
  // Asks the user (iOS) for tracking authorisation; the listener gets exactly one outcome, possibly inside
  // this call. The listener must outlive the request.
  virtual void requestTrackingAuthorization(TrackingAuthorizationListener& listener) = 0;
};

}  // namespace VorlanLibrary::Core
