#pragma once
// The event-reporting service: named events with text parameters, kept in a buffer until it is asked to send.
#include <string>

#include "game/analytics/AnalyticsTypes.hpp"

namespace VorlanLibrary::Core {

class EventReportingService {
 public:
  virtual ~EventReportingService() = default;

  virtual void logEvent(const std::string& name) = 0;
  virtual void logEvent(const std::string& name, const EventParameters& parameters) = 0;
  virtual void sendBuffer() = 0;
};

}  // namespace VorlanLibrary::Core
