#pragma once
// Animator: plays an animation controller on the rig below its scene object. Game code plays named states and
// sets named booleans; the AnimationService advances every active animator once per frame, in the animation
// phase (after routines, before onAfterUpdate): apply requested plays, advance clip time, follow transitions
// with a cross-fade, then pose the bones.
//
// Contract:
// - play() takes effect at the next animation update, not inside the call: until then currentStateName() and
//   isInState() still answer for the old state. The last request per layer before an update wins.
// - With the default time (-infinity) playing the current state does not restart it; a given normalized time
//   (0 = start, 1 = one cycle) restarts it there. A play switches at once, without a cross-fade.
// - Layer -1 plays the first state of that name in any layer; "layer.state" names a layer explicitly.
// - An unknown state or boolean name logs one warning per name and controller and changes nothing: the current
//   state keeps playing and the pose is left as it is.
// - Bones ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR") are found by name anywhere below the scene object at
//   the first update: a transform of that name, whose pose then is the rest pose clips are added to, and the
//   bone of that name in the first bone palette (engine/scene/bone_palette.hpp, a skinned mesh's bones) on the
//   object or below it, posed in place from the palette's rest pose. A bone may be both (a transform that carries
//   a helmet, and the palette bone the head's mesh follows); both are posed. A bone the rig lacks is skipped
//   (reported once per controller and bone). Call rebind() after rebuilding a rig.
// - Only bones the playing clips name are written; the animator never touches other transforms.
//
// Authored fields: `controller` (the name of an AnimatorController asset, {"asset": name}, or an inline
// controller table, see controller.hpp) and `speed` (multiplies every state's speed; 0 freezes the pose).
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/anim/controller.hpp"
#include "engine/scene/bone_palette.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

namespace engine::anim {

// Where an animator's controller comes from: a shared asset, or a definition of its own. Copies (and clones of
// an animator) share one runtime form.
class ControllerSource {
 public:
  ControllerSource() = default;
  ControllerSource(AnimatorController& asset);  // NOLINT(google-explicit-constructor): reads as assigning the asset
  ControllerSource(const ControllerDefinition& definition,  // NOLINT(google-explicit-constructor)
                   std::string label = "inline controller");

  bool empty() const { return !asset_.alive() && !inline_; }
  AnimatorController* asset() const { return asset_.get(); }
  // The inline definition, or nullptr for an asset (or nothing).
  const ControllerDefinition* inlineDefinition() const;
  // Internal: the runtime form (null when there is no controller, or its asset was unloaded).
  std::shared_ptr<detail::CompiledController> compiled() const;
  // Internal: whether compiled() would answer this runtime form (not null), without sharing it.
  bool yields(const detail::CompiledController* form) const;

 private:
  Ref<AnimatorController> asset_;
  std::shared_ptr<detail::CompiledController> inline_;
};

class Animator : public Component {
 public:
  static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

  // ---- Authored fields ----
  ControllerSource controller;
  float speed = 1.0f;

  Animator();
  ~Animator() override;

  // ---- Playing ----
  void play(std::string_view stateName, int layer = -1, float normalizedTime = kDefaultTime);
  void setBool(std::string_view name, bool value);
  // An unknown name warns (once) and reads false.
  bool getBool(std::string_view name) const;

  // ---- State (as of the last update) ----
  // The current state of a layer; "" for a layer that does not exist or has no states, or with no controller.
  std::string currentStateName(int layer = 0) const;
  // Whether any layer's current state has this name (plain, or "layer.state" for that layer only).
  bool isInState(std::string_view name) const;
  // Time in the current state in cycles: 0.5 halfway through the first cycle, 2.25 a quarter into the third.
  // One-shots read 1 or more once finished.
  float normalizedTime(int layer = 0) const;
  // Whether the layer is cross-fading into its current state.
  bool isInTransition(int layer = 0) const;
  int layerCount() const;

  // Finds the bones again (and takes their pose then as the rest pose) at the next update.
  void rebind();

  // Internal: one animation step; the AnimationService calls it once per frame with the frame time.
  void update(float frameTime);

  void onEnable() override;
  void onDisable() override;

 private:
  struct LayerRuntime {
    int current = -1;
    float time = 0.0f;  // seconds of clip time in the current state
    int previous = -1;  // where a one-shot goes back to
    int fadeFrom = -1;  // -1: not fading
    float fadeFromTime = 0.0f;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    int pending = -1;  // a play() waiting for the next update
    float pendingTime = kDefaultTime;
  };
  // Where a bone's pose goes: its transform, or its slot in a palette (a bone may have both). Only the bones the
  // rig has get one, packed back to back in packed_ (palette slots, then transforms, then the palettes), so that
  // an update reads a few lines of the animator and not a table of every bone. They hold plain pointers and the
  // liveness each target is checked against; the Refs that keep those livenesses allocated are kept apart
  // (keptAlive_), never read by an update.
  struct PaletteTarget {
    BonePose rest;
    std::int16_t slot = -1;    // the bone's slot in that palette
    std::uint8_t palette = 0;  // index in the palettes
    std::uint8_t bone = 0;
  };
  struct TransformTarget {
    Transform* transform = nullptr;
    const engine::detail::Liveness* life = nullptr;  // the transform's: it is posed while alive
    Quat restRotation = identityQuat();
    Vec3 restPosition{0.0f};
    std::uint8_t bone = 0;
  };
  struct BoundPalette {
    const engine::detail::Liveness* life = nullptr;  // the palette owner's
    BonePalette* palette = nullptr;
    std::span<BonePose> poses;  // refreshed at each update
  };
  static constexpr std::size_t kPackedBytes =
      kBoneCount * (sizeof(PaletteTarget) + sizeof(TransformTarget) + sizeof(BoundPalette));

  // The packed entries (see bindBones()).
  PaletteTarget* paletteTargets() const;
  TransformTarget* transformTargets() const;
  BoundPalette* palettes() const;

  // Hints to the memory system for the AnimationService's walk: this animator, then what its update reads and
  // writes (its layers, the bones' transforms and palettes). They change nothing.
  void prefetchSelf() const;
  void prefetchTargets() const;
  // Rebuilds the runtime state when the controller changed (or on first use); false without a controller.
  bool ensureController() const;
  void bindBones();
  void applyPlay(LayerRuntime& layer) const;
  void advance(LayerRuntime& layer, float step) const;
  void followTransitions(int layerIndex, LayerRuntime& layer) const;
  void startFade(LayerRuntime& layer, int target, float duration) const;
  void pose(const LayerRuntime& layer);
  void warnOnce(const std::string& key, const std::string& text) const;

  // The fields an update reads come first, next to the authored ones, so that it touches few cache lines.
  // Lazily rebuilt from `controller`, so queries on a fresh animator see its entry states.
  mutable std::shared_ptr<detail::CompiledController> bound_;
  mutable std::vector<LayerRuntime> layers_;
  BoneMask boundBones_ = 0;
  bool bonesBound_ = false;
  std::uint8_t paletteTargetCount_ = 0;
  std::uint8_t transformTargetCount_ = 0;
  std::uint8_t paletteCount_ = 0;
  alignas(16) mutable std::array<std::byte, kPackedBytes> packed_{};
  // Read by an update only for transitions with conditions.
  mutable std::vector<char> booleans_;
  mutable bool warnedNoController_ = false;
  int serviceSlot_ = -1;
  std::vector<Ref<Object>> keptAlive_;  // the targets of the packed entries
  friend class AnimationService;
};

}  // namespace engine::anim
