/*
 * Maps the analytics enums to the fixed names that are reported. The views point at string
 * literals, so callers may keep them for the life of the program.
 */
#include "game/analytics/AnalyticsTypes.hpp"

namespace VorlanLibrary::Core {

std::string_view toString(ProgressionStatus status) {
  // There is no default case, so compilers that check enum switches can point out a newly added
  // member that has no name yet.
  switch (status) {
    case ProgressionStatus::Undefined: return "Undefined";
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  // Reached only by a number outside the enum, such as 7 cast to ProgressionStatus.
  return "Undefined";
}

std::string_view toString(AdAction action) {
  switch (action) {
    case AdAction::Undefined: return "Undefined";
    case AdAction::Clicked: return "Clicked";
    case AdAction::Show: return "Show";
    case AdAction::FailedShow: return "FailedShow";
    case AdAction::RewardReceived: return "RewardReceived";
    case AdAction::Request: return "Request";
    case AdAction::Loaded: return "Loaded";
  }
  return "Undefined";
}

std::string_view toString(AdType type) {
  switch (type) {
    case AdType::Undefined: return "Undefined";
    case AdType::Video: return "Video";
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Playable: return "Playable";
    case AdType::Interstitial: return "Interstitial";
    case AdType::OfferWall: return "OfferWall";
    case AdType::Banner: return "Banner";
  }
  return "Undefined";
}

std::string_view toString(TrackingAuthorization outcome) {
  switch (outcome) {
    case TrackingAuthorization::NotDetermined: return "NotDetermined";
    case TrackingAuthorization::Restricted: return "Restricted";
    case TrackingAuthorization::Denied: return "Denied";
    case TrackingAuthorization::Authorized: return "Authorized";
  }
  // This enum has no Undefined member, so an out-of-range value reads as the answer that decides
  // nothing.
  return "NotDetermined";
}

}  // namespace VorlanLibrary::Core
