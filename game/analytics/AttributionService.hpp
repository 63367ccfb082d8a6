#pragma once
// The install-attribution service: an instance per API key, connected once, then named events.
#include <memory>
#include <string>

namespace VorlanLibrary::Core {

class AttributionInstance {
 public:
  virtual ~AttributionInstance() = default;

  virtual void connect() = 0;
  virtual void trackEvent(const std::string& name) = 0;
  virtual void trackEvent(const std::string& name, const std::string& value) = 0;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  // The instance for this API key (the same one for repeated calls with the same key).
  virtual std::shared_ptr<AttributionInstance> instanceFor(const std::string& apiKey) = 0;
};

}  // namespace VorlanLibrary::Core
