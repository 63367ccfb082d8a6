#pragma once
// Values shared by the analytics facade and its outside services.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VorlanLibrary::Core {  // NOLINT(readability-identifier-naming)

// Named text parameters of a reported event, in the order they are sent.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

enum class ProgressionStatus : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// Advert outcome and format; their member names are what the services receive.
enum class AdAction : std::int32_t {
  Undefined = 0,
  Clicked = 1,
  Show = 2,
  FailedShow = 3,
  RewardReceived = 4,
  Request = 5,
  Loaded = 6,
};
enum class AdType : std::int32_t {
  Undefined = 0,
  Video = 1,
  RewardedVideo = 2,
  Playable = 3,
  Interstitial = 4,
  OfferWall = 5,
  Banner = 6,
};

std::string_view toString(ProgressionStatus status);
std::string_view toString(AdAction action);
std::string_view toString(AdType type);

// The four answers of a tracking-authorisation request.
enum class TrackingAuthorization : std::int32_t { NotDetermined, Restricted, Denied, Authorized };

std::string_view toString(TrackingAuthorization outcome);

}  // namespace VorlanLibrary::Core
