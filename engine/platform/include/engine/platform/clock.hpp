#pragma once
// The host's clock and identity.
namespace engine::platform {

// Monotonic seconds since the first call in this process; never goes backwards.
double platformTimeSeconds();
// Which kind of device the game runs on: "desktop" here; phone builds answer "android" or "ios".
const char* platformName();

}  // namespace engine::platform
