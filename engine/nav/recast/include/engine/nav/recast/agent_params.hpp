#pragma once
// How one agent moves. Lengths in metres, times in seconds, angles in degrees.

namespace engine::nav {

struct NavAgentParams {
  // Top speed while following a path. [m/s, >= 0]
  float speed = 3.5f;
  // How fast the agent's facing turns towards its direction of travel. [degrees/s, >= 0]
  float angularSpeed = 120.0f;
  // Limit on the change of velocity, speeding up, slowing down and turning alike. [m/s², > 0]
  float acceleration = 8.0f;
  // The agent counts as arrived this far from the end of its path (measured along the path).
  float stoppingDistance = 0.0f;
  // Slows down ahead of the end of the path so as to stop on it, instead of overshooting at full speed.
  bool autoBraking = true;
  // Used to keep agents apart; the mesh itself is shrunk by the radius it was built for.
  float radius = 0.5f;
  // Agents whose vertical distance exceeds the taller one's height do not push each other.
  float height = 2.0f;
};

}  // namespace engine::nav
