#pragma once
// The social service: initialisation and app activations.
#include <functional>
#include <string>

namespace VorlanLibrary::Core {

struct SocialInitOptions {
  std::string appId;
  std::string clientToken;  // a secret: never logged or written in the clear
  bool cookies = true;
  bool logging = true;
  bool status = true;
  bool parseWebMarkup = false;
  bool frictionlessRequests = true;
  std::string storedAuthorizationResponse;  // empty: none
  std::string locale = "en_US";
};

class SocialService {
 public:
  virtual ~SocialService() = default;

  virtual bool isInitialized() const = 0;
  // onHide is called when the service covers the game (its argument: the game is shown again); onInitialized
  // when initialisation ends, successful or not.
  virtual void initialize(const SocialInitOptions& options, std::function<void(bool)> onHide,
                          std::function<void()> onInitialized) = 0;
  virtual void activateApp() = 0;
};

}  // namespace VorlanLibrary::Core
