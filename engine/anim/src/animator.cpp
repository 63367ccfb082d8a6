/*
 * Binds a controller's clips to the rig below a scene object and poses it once per frame.
 * Game-side calls only record requests: a play waits in its layer's pending slot and a boolean in
 * an array, until update() consumes them. Each update makes sure the compiled controller and the
 * bones are bound, then takes every layer through play, advance, transitions and pose, in that
 * order. Bone targets sit packed in one byte buffer whose layout depends on three counts, so
 * counts and entries are written together by the binding step. The end of the file registers the
 * authored records under their data names.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

#include "compiled_controller.hpp"
#include "controller_source_codec.hpp"
#include "engine/anim/animation_service.hpp"
#include "engine/anim/register_types.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::anim {
namespace {

// A one-shot's way out is not authored as a transition; it fades like a default one.
constexpr float kOneShotExitFade = 0.15f;

// Dormant children (scene_object.hpp) are made only when their template holds what a walk looks for, so binding a
// rig costs nothing for the accessories a clone leaves unmade.
template <class Holds>
void wakeDormantWhere(Transform& root, Holds&& holds) {
  // Scans backwards so that the first hit is the last matching source, and one wake call covers
  // the earlier matches too. With matches at indices 1 and 3 of five sources, the call passes 4,
  // an index plus one. Null sources are skipped.
  const std::vector<const SceneObject*> sources = root.dormantSources();
  for (std::size_t i = sources.size(); i > 0; --i) {
    if (sources[i - 1] && holds(*sources[i - 1])) {
      root.wakeDormantChildren(i);
      return;
    }
  }
}

// Looks at the object's own components first, then recurses through the children already made. It
// only inspects and wakes nothing, which suits its use as a test on dormant templates.
bool holdsPalette(const SceneObject& object) {
  for (const auto& component : object.components()) {
    if (dynamic_cast<const BonePalette*>(component.get())) return true;
  }
  for (const Transform* child : object.transform().madeChildren()) {
    if (holdsPalette(child->sceneObject())) return true;
  }
  return false;
}

// Tests the object itself as well as its descendants, because a dormant source may be the bone and
// not just its parent.
bool holdsNamed(const SceneObject& object, std::string_view name) {
  if (object.name() == name) return true;
  for (const Transform* child : object.transform().madeChildren()) {
    if (holdsNamed(child->sceneObject(), name)) return true;
  }
  return false;
}

// The bone palettes on this object and below it, depth first.
void palettesBelow(Transform& root, std::vector<std::pair<Component*, BonePalette*>>& out) {
  for (const auto& component : root.sceneObject().components()) {
    if (auto* palette = dynamic_cast<BonePalette*>(component.get()); palette && component->alive()) {
      out.emplace_back(component.get(), palette);
    }
  }
  // Waking has to come before madeChildren() is walked, or a palette on a child that is still
  // dormant would be missed.
  wakeDormantWhere(root, holdsPalette);
  for (Transform* child : root.madeChildren()) palettesBelow(*child, out);
}

// Checks all direct children before descending, so a nearer bone wins over a deeper one: with
// children A and "Head", where A holds another "Head", the direct child is returned. The root's
// own name is never tested. Returns null when nothing matches.
Transform* findBelow(Transform& root, std::string_view name) {
  wakeDormantWhere(root, [name](const SceneObject& object) { return holdsNamed(object, name); });
  for (Transform* child : root.madeChildren()) {
    if (child->sceneObject().name() == name) return child;
  }
  for (Transform* child : root.madeChildren()) {
    if (Transform* found = findBelow(*child, name)) return found;
  }
  return nullptr;
}

float periodOf(const detail::CompiledState& state) { return state.parameters.period; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// ControllerSource

ControllerSource::ControllerSource(AnimatorController& asset) : asset_(&asset) {}

// Compiles at once, unlike an asset, which is compiled on first use. Copies of this source then
// share the one compiled form.
ControllerSource::ControllerSource(const ControllerDefinition& definition, std::string label)
    : inline_(detail::CompiledController::compile(definition, std::move(label))) {}

// The pointer refers into the shared compiled form, so it is valid only while some owner keeps
// that form.
const ControllerDefinition* ControllerSource::inlineDefinition() const {
  return inline_ ? &inline_->definition() : nullptr;
}

// A living asset takes precedence; otherwise the inline form is returned, which is null for an
// empty source or an unloaded asset.
std::shared_ptr<detail::CompiledController> ControllerSource::compiled() const {
  if (AnimatorController* asset = asset_.get()) return asset->compiled();
  return inline_;
}

// Null never counts as a match, so an animator without a controller always takes the slower path
// in ensureController(), where the warning is issued. An asset not yet compiled does not match
// either.
bool ControllerSource::yields(const detail::CompiledController* form) const {
  if (!form) return false;
  if (const AnimatorController* asset = asset_.get()) return asset->builtForm() == form;
  return inline_.get() == form;
}

// ---------------------------------------------------------------------------------------------------------------
// Animator: queries and requests

Animator::Animator() = default;

// Leaving the service twice is harmless: remove() returns early once onDisable() has reset the
// slot to -1.
Animator::~Animator() {
  // Never made by a destructor: a world being torn down has already destroyed its services.
  if (attached()) {
    if (AnimationService* service = AnimationService::of(world())) service->remove(*this);
  }
}

// Joining may create the service, while leaving only looks for an existing one, since teardown
// must not bring it back.
void Animator::onEnable() { world().service<AnimationService>().add(*this); }
void Animator::onDisable() {
  if (AnimationService* service = AnimationService::of(world())) service->remove(*this);
}

// The key is remembered by the compiled controller, so animators sharing it also share the single
// warning. With no controller bound there is nowhere to remember the key, and the text is logged
// each time.
void Animator::warnOnce(const std::string& key, const std::string& text) const {
  if (bound_ && !bound_->firstReport(key)) return;
  log::warning("Animator on " + sceneObject().describe() + ": " + text);
}

// Brings bound_, layers_ and booleans_ in line with the authored controller. It is const, with
// mutable fields, because queries on a fresh animator must also see its entry states. Every method
// that indexes those vectors from outside an update goes through it first.
bool Animator::ensureController() const {
  if (controller.yields(bound_.get())) return true;  // the common case, without sharing the form to compare it
  std::shared_ptr<detail::CompiledController> compiled = controller.compiled();
  if (compiled == bound_) {
    // The flag belongs to the animator and is never cleared here, so a missing controller is
    // reported once per animator.
    if (!compiled && !warnedNoController_) {
      warnedNoController_ = true;
      log::warning("Animator on " + sceneObject().describe() + " has no controller: nothing is animated");
    }
    return compiled != nullptr;
  }
  // A different compiled form invalidates all state and parameter indices, so layers and booleans
  // are rebuilt from scratch; values set under the old controller are lost.
  bound_ = std::move(compiled);
  layers_.clear();
  booleans_.clear();
  // The second call finds null on both sides, warns if needed and returns false, so the recursion
  // goes one level deep.
  if (!bound_) return ensureController();  // reports the missing controller
  for (const detail::CompiledLayer& layer : bound_->layers()) {
    LayerRuntime runtime;
    runtime.current = layer.entryState;
    layers_.push_back(runtime);
  }
  for (const AnimationParameter& p : bound_->parameters()) booleans_.push_back(p.value ? 1 : 0);
  return true;
}

// Only validates and records the request; applyPlay() acts on it at the next update. A second
// valid call for the same layer overwrites the first, while an invalid one leaves an earlier
// request in place.
void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
  if (!ensureController()) return;
  if (layer < -1 || layer >= layerCount()) {
    warnOnce("layer:" + std::to_string(layer), "no layer " + std::to_string(layer) + " in controller '" +
                                                   bound_->label() + "' (playing '" + std::string(stateName) + "')");
    return;
  }
  const int state = bound_->findState(stateName, layer);
  if (state < 0) {
    const std::string where = layer < 0 ? "" : " layer " + std::to_string(layer) + " of";
    warnOnce("state:" + std::to_string(layer) + ":" + std::string(stateName),
             "no state '" + std::string(stateName) + "' in" + where + " controller '" + bound_->label() + "'");
    return;
  }
  // State indices are global to the controller, so the found state tells which layer to write to.
  // This is what makes layer -1 work, where the caller does not know the layer.
  LayerRuntime& runtime = layers_[static_cast<std::size_t>(bound_->states()[static_cast<std::size_t>(state)].layer)];
  runtime.pending = state;
  runtime.pendingTime = normalizedTime;
}

// The value is stored at once, so getBool() sees it immediately, but transitions react to it only
// at the next update. Setting true and then false between two updates therefore goes unnoticed.
void Animator::setBool(std::string_view name, bool value) {
  if (!ensureController()) return;
  const int index = bound_->findParameter(name);
  if (index < 0) {
    warnOnce("bool:" + std::string(name),
             "no boolean '" + std::string(name) + "' in controller '" + bound_->label() + "'");
    return;
  }
  booleans_[static_cast<std::size_t>(index)] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
  if (!ensureController()) return false;
  const int index = bound_->findParameter(name);
  if (index < 0) {
    warnOnce("bool:" + std::string(name),
             "no boolean '" + std::string(name) + "' in controller '" + bound_->label() + "'");
    return false;
  }
  return booleans_[static_cast<std::size_t>(index)] != 0;
}

// Callers use this as their bounds check. It also binds the controller, so once an index passes,
// layers_ and bound_ are ready to read.
int Animator::layerCount() const { return ensureController() ? static_cast<int>(layers_.size()) : 0; }

std::string Animator::currentStateName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const int state = layers_[static_cast<std::size_t>(layer)].current;
  return state < 0 ? std::string() : bound_->states()[static_cast<std::size_t>(state)].name;
}

// Compares state indices and not names, resolving the name separately within each layer. An
// unknown name gives false without a warning.
bool Animator::isInState(std::string_view name) const {
  if (!ensureController()) return false;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const int current = layers_[l].current;
    if (current >= 0 && bound_->findState(name, static_cast<int>(l)) == current) return true;
  }
  return false;
}

// Divides clip seconds by the period: 0.9 s into a 0.6 s cycle reads 1.5. During a cross-fade this
// is the time of the state being faded in.
float Animator::normalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  const LayerRuntime& runtime = layers_[static_cast<std::size_t>(layer)];
  if (runtime.current < 0) return 0.0f;
  return runtime.time / periodOf(bound_->states()[static_cast<std::size_t>(runtime.current)]);
}

bool Animator::isInTransition(int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return layers_[static_cast<std::size_t>(layer)].fadeFrom >= 0;
}

// Only clears the flag; the old targets stay in use until the next update searches the rig again.
void Animator::rebind() { bonesBound_ = false; }

// ---------------------------------------------------------------------------------------------------------------
// Animator: the per-frame step

namespace {
// Copies entries into the packed storage, making them there; they need no destruction.
template <class T>
std::byte* placeAt(std::byte* at, const T* from, std::size_t count) {
  // A later binding overwrites the buffer without running destructors, which is only correct for
  // types that need none.
  static_assert(std::is_trivially_destructible_v<T>);
  for (std::size_t i = 0; i < count; ++i, at += sizeof(T)) new (at) T(from[i]);
  return at;
}
}  // namespace

// The buffer is aligned to 16 bytes and palette targets come first, so this assertion covers the
// start of the layout.
Animator::PaletteTarget* Animator::paletteTargets() const {
  static_assert(alignof(PaletteTarget) <= 16);
  return std::launder(reinterpret_cast<PaletteTarget*>(packed_.data()));
}

// Transform entries begin right after the palette entries actually in use, so the offset is right
// only once paletteTargetCount_ matches what was placed. The assertion keeps that offset aligned
// for any count.
Animator::TransformTarget* Animator::transformTargets() const {
  static_assert(sizeof(PaletteTarget) % alignof(TransformTarget) == 0);
  return std::launder(reinterpret_cast<TransformTarget*>(packed_.data() + paletteTargetCount_ * sizeof(PaletteTarget)));
}

// Third block: with five palette targets and one transform target, it starts five PaletteTarget
// sizes plus one TransformTarget size into the buffer.
Animator::BoundPalette* Animator::palettes() const {
  static_assert(sizeof(TransformTarget) % alignof(BoundPalette) == 0);
  return std::launder(reinterpret_cast<BoundPalette*>(packed_.data() + paletteTargetCount_ * sizeof(PaletteTarget) +
                                                      transformTargetCount_ * sizeof(TransformTarget)));
}

// Collects the targets in local arrays first, because the final offsets are known only once all
// counts are. The pose each target has now is stored as its rest pose, so binding in mid-animation
// would take an animated pose as rest.
void Animator::bindBones() {
  // Set even if bones turn out to be missing, so an incomplete rig is not searched again every
  // frame.
  bonesBound_ = true;
  boundBones_ = 0;
  keptAlive_.clear();
  std::array<PaletteTarget, kBoneCount> paletteEntries{};
  std::array<TransformTarget, kBoneCount> transformEntries{};
  std::array<BoundPalette, kBoneCount> boundPalettes{};  // a palette holds a bone at least: never more than the bones
  std::size_t paletteTargetCount = 0;
  std::size_t transformTargetCount = 0;
  std::size_t paletteCount = 0;
  std::vector<std::pair<Component*, BonePalette*>> palettes;
  // A controller whose clips pose no bones skips the palette search, and with it any waking of
  // dormant children.
  if (bound_->bones() != 0) palettesBelow(transform(), palettes);
  std::string missing;
  for (int b = 0; b < kBoneCount; ++b) {
    const Bone bone = static_cast<Bone>(b);
    // Bones no clip names are neither searched for nor reported as missing.
    if ((bound_->bones() & boneBit(bone)) == 0) continue;
    bool bound = false;
    if (Transform* found = findBelow(transform(), boneName(bone))) {
      TransformTarget& target = transformEntries[transformTargetCount++];
      target.transform = found;
      // A plain pointer for fast checks while posing; the Ref added to keptAlive_ below keeps the
      // liveness record allocated after the transform dies.
      target.life = found->liveness().get();
      target.restRotation = found->localRotation();
      target.restPosition = found->localPosition();
      target.bone = static_cast<std::uint8_t>(b);
      keptAlive_.emplace_back(found);
      bound = true;
    }
    // The first palette in depth-first order that has the bone takes it, and the break leaves
    // later palettes alone.
    for (const auto& entry : palettes) {
      // Named, not a structured binding: a lambda below captures it, which C++20 compilers do not all accept.
      Component* const owner = entry.first;
      auto* const palette = entry.second;
      const int slot = palette->boneIndex(boneName(bone));
      if (slot < 0) continue;
      const auto used = boundPalettes.begin() + static_cast<std::ptrdiff_t>(paletteCount);
      // For a new palette the search ends at the first unused entry, which is exactly where it is
      // stored next. With one palette known, a second gives index 1 both for the entry and for
      // target.palette, so the iterator stays right after the insertion.
      auto known =
          std::find_if(boundPalettes.begin(), used, [&](const BoundPalette& p) { return p.palette == palette; });
      if (known == used) {
        boundPalettes[paletteCount++] = {owner->liveness().get(), palette, {}};
        keptAlive_.emplace_back(owner);
      }
      PaletteTarget& target = paletteEntries[paletteTargetCount++];
      target.palette = static_cast<std::uint8_t>(known - boundPalettes.begin());
      // A palette is a small rig's bones; a slot beyond the range stays unposed (as one beyond the poses does).
      target.slot = slot <= std::numeric_limits<std::int16_t>::max() ? static_cast<std::int16_t>(slot) : -1;
      target.rest = palette->restPose(slot);
      target.bone = static_cast<std::uint8_t>(b);
      bound = true;
      break;
    }
    if (!bound) {
      // The controller remembers which bones were reported, so the next animator with the same gap
      // leaves the list empty and logs nothing.
      if (bound_->firstReport(std::string("bone:") + boneName(bone))) {
        missing += std::string(missing.empty() ? "" : ", ") + "'" + boneName(bone) + "'";
      }
      continue;
    }
    // Reached when a transform, a palette slot or both were found; pose() drops clip bones outside
    // this mask.
    boundBones_ |= boneBit(bone);
  }
  // Each count is at most kBoneCount, so a byte is enough. The accessors compute their offsets
  // from these, so they must agree with the placement below.
  paletteTargetCount_ = static_cast<std::uint8_t>(paletteTargetCount);
  transformTargetCount_ = static_cast<std::uint8_t>(transformTargetCount);
  paletteCount_ = static_cast<std::uint8_t>(paletteCount);
  // The order of the three blocks must match the accessors: palette targets, transform targets,
  // palettes.
  std::byte* at = placeAt(packed_.data(), paletteEntries.data(), paletteTargetCount);
  at = placeAt(at, transformEntries.data(), transformTargetCount);
  placeAt(at, boundPalettes.data(), paletteCount);
  if (!missing.empty()) {
    log::info("Animator on " + sceneObject().describe() + ": the rig has no " + missing + " (controller '" +
              bound_->label() + "'); clips skip those bones");
  }
}

void Animator::applyPlay(LayerRuntime& layer) const {
  const int target = layer.pending;
  const float normalized = layer.pendingTime;
  // Cleared before the early return, so a request for the state already playing is used up and not
  // examined again each frame.
  layer.pending = -1;
  layer.pendingTime = kDefaultTime;
  // Only negative infinity means the default; any finite time, 0 included, restarts the state.
  const bool defaultTime = std::isinf(normalized) && normalized < 0.0f;
  if (defaultTime && target == layer.current) return;
  // Restarting the same state keeps the earlier value, so a one-shot played twice still returns to
  // the state before it and not to itself.
  if (target != layer.current) layer.previous = layer.current;
  layer.current = target;
  // Turns cycles into seconds: 0.5 with a 0.6 s period starts at 0.3 s.
  layer.time = defaultTime ? 0.0f : normalized * periodOf(bound_->states()[static_cast<std::size_t>(target)]);
  layer.fadeFrom = -1;
}

// Moves the layer to a new state from its start. The outgoing state and its time must be copied
// before current and time are overwritten.
void Animator::startFade(LayerRuntime& layer, int target, float duration) const {
  // A zero duration never becomes a fade, so pose() can divide by fadeDuration whenever fadeFrom
  // is set.
  if (duration > 0.0f) {
    layer.fadeFrom = layer.current;
    layer.fadeFromTime = layer.time;
    layer.fadeElapsed = 0.0f;
    layer.fadeDuration = duration;
  } else {
    layer.fadeFrom = -1;
  }
  layer.previous = layer.current;
  layer.current = target;
  layer.time = 0.0f;
}

// Clip times advance at each state's own speed, but the fade does not: with a step of 0.02 s and a
// state speed of 1.5, the clip moves 0.03 s and the fade 0.02 s. The outgoing clip keeps moving
// while it fades.
void Animator::advance(LayerRuntime& layer, float step) const {
  const auto& states = bound_->states();
  layer.time += step * states[static_cast<std::size_t>(layer.current)].speed;
  if (layer.fadeFrom >= 0) {
    layer.fadeFromTime += step * states[static_cast<std::size_t>(layer.fadeFrom)].speed;
    layer.fadeElapsed += step;  // the fade ends after this frame's pose, which is its last blend (weight 1)
  }
}

// Starts at most one change per update. Requires a current state, which update() checks
// beforehand.
void Animator::followTransitions(int layerIndex, LayerRuntime& layer) const {
  const detail::CompiledState& state = bound_->states()[static_cast<std::size_t>(layer.current)];
  // Tested ahead of the fade guard below, so a one-shot shorter than its own fade-in can still
  // leave on time.
  if (state.oneShot && layer.time >= periodOf(state)) {
    int exit = state.exitState;
    // The exit is chosen in order: the authored exit state, the state before this one, the layer's
    // entry state. If all of that leads back to the one-shot itself, it holds its final pose and
    // ordinary transitions are still considered.
    if (exit < 0) exit = layer.previous >= 0 && layer.previous != layer.current ? layer.previous : -1;
    if (exit < 0) exit = bound_->layers()[static_cast<std::size_t>(layerIndex)].entryState;
    if (exit != layer.current) {
      startFade(layer, exit, kOneShotExitFade);
      return;
    }
  }
  // A fade that has just run its length no longer blocks, so a new transition may replace it in
  // the same update.
  if (layer.fadeFrom >= 0 && layer.fadeElapsed < layer.fadeDuration) return;
  auto holds = [this](const detail::CompiledTransition& t) {
    // With no conditions this is true, which lets an unconditional transition fire at once.
    return std::all_of(t.conditions.begin(), t.conditions.end(), [this](const std::pair<int, bool>& c) {
      return (booleans_[static_cast<std::size_t>(c.first)] != 0) == c.second;
    });
  };
  // Transitions from any state go before the current state's own, and the first that holds in list
  // order wins. Skipping the current state as target stops a lasting condition from restarting it
  // every frame.
  for (const detail::CompiledTransition& t : bound_->layers()[static_cast<std::size_t>(layerIndex)].fromAny) {
    if (t.to != layer.current && holds(t)) return startFade(layer, t.to, t.duration);
  }
  for (const detail::CompiledTransition& t : bound_->transitionsFrom(layer.current)) {
    if (t.to != layer.current && holds(t)) return startFade(layer, t.to, t.duration);
  }
}

// Writes one layer's pose, blended with the outgoing state during a fade. Values are computed from
// the stored rest pose and not from the present one, so nothing accumulates and a later layer
// replaces what an earlier one wrote to the same bone.
void Animator::pose(const LayerRuntime& layer) {
  const auto& states = bound_->states();
  auto evaluate = [](const detail::CompiledState& s, float time) {
    // A one-shot's clock may run past its period; the clamp holds its last pose meanwhile.
    return evaluateClip(s.clip, s.parameters, s.oneShot ? std::min(time, periodOf(s)) : time);
  };
  const ClipPose to = evaluate(states[static_cast<std::size_t>(layer.current)], layer.time);
  ClipPose from;
  float weight = 1.0f;
  if (layer.fadeFrom >= 0) {
    from = evaluate(states[static_cast<std::size_t>(layer.fadeFrom)], layer.fadeFromTime);
    // For example, 0.06 s into a 0.15 s fade gives a weight of 0.4. The clamp covers a last frame
    // that overshoots the duration.
    weight = std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0f, 1.0f);
  }
  const BoneMask written = (to.bones | from.bones) & boundBones_;
  if (written == 0) return;
  // Each written bone's offset once, then the targets it goes to.
  std::array<Quat, kBoneCount> rotations;
  // Only entries of written bones are filled, so both target loops below test the same mask before
  // reading.
  std::array<Vec3, kBoneCount> translations;
  for (int b = 0; b < kBoneCount; ++b) {
    const Bone bone = static_cast<Bone>(b);
    if ((written & boneBit(bone)) == 0) continue;
    // A bone only one side names blends against its rest pose on the other.
    const BoneOffset& a = from[bone];
    const BoneOffset& c = to[bone];
    Quat rotation = c.rotation;
    Vec3 translation = c.translation;
    if (weight < 1.0f) {
      rotation = quaternion::slerp(a.rotation, c.rotation, weight);
      translation = a.translation + (c.translation - a.translation) * weight;
    }
    rotations[static_cast<std::size_t>(b)] = rotation;
    translations[static_cast<std::size_t>(b)] = translation;
  }
  const PaletteTarget* const paletteTargetList = paletteTargets();
  const BoundPalette* const paletteList = palettes();
  for (std::size_t t = 0; t < paletteTargetCount_; ++t) {
    const PaletteTarget& target = paletteTargetList[t];
    if ((written & boneBit(static_cast<Bone>(target.bone))) == 0) continue;
    const std::span<BonePose> poses = paletteList[target.palette].poses;
    // A slot of -1 becomes a huge unsigned number here, so this one comparison also skips slots
    // that could not be stored.
    if (static_cast<std::size_t>(target.slot) >= poses.size()) continue;  // empty once the palette's owner is gone
    BonePose& pose = poses[static_cast<std::size_t>(target.slot)];
    // The offset is multiplied on the right, which applies it in the bone's own space on top of
    // the rest rotation.
    pose.rotation = quaternion::normalize(target.rest.rotation * rotations[target.bone]);
    pose.position = target.rest.position + translations[target.bone];
  }
  const TransformTarget* const transformTargetList = transformTargets();
  for (std::size_t t = 0; t < transformTargetCount_; ++t) {
    const TransformTarget& target = transformTargetList[t];
    if ((written & boneBit(static_cast<Bone>(target.bone))) == 0) continue;
    // The liveness is read before the transform pointer is touched, as that pointer may dangle
    // once the object is gone.
    if (!target.life->alive) continue;  // destroyed with part of the rig
    target.transform->setLocalRotation(target.restRotation * rotations[target.bone]);
    target.transform->setLocalPosition(target.restPosition + translations[target.bone]);
  }
}

namespace {
// Every cache line holding a byte of [from, to): the range need not start on a line.
template <int Write>
void prefetchRange(const void* from, const void* to) {
  constexpr std::uintptr_t kLine = 64;
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to);
  // Rounds the start down to a line boundary: for bytes 100 up to 200 it asks for the lines at 64,
  // 128 and 192.
  for (std::uintptr_t line = reinterpret_cast<std::uintptr_t>(from) & ~(kLine - 1); line < end; line += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(line), Write);
  }
}
}  // namespace

void Animator::prefetchSelf() const {
  // The fields an update reads and the first entries (a body's rig); reading the counts here would wait for the
  // very line this asks for.
  constexpr std::size_t kEntryBytes = 5 * sizeof(PaletteTarget) + 2 * sizeof(TransformTarget) + sizeof(BoundPalette);
  // The length is fixed, so an animator with fewer entries fetches a little too much and one with
  // more has the rest fetched when it is read.
  prefetchRange<0>(reinterpret_cast<const char*>(this) + sizeof(Component), packed_.data() + kEntryBytes);
}

// Unlike prefetchSelf(), this reads the counts and packed entries, so it pays off only once those
// lines have arrived; the service therefore calls it fewer places ahead.
void Animator::prefetchTargets() const {
  __builtin_prefetch(layers_.data());
  const BoundPalette* const paletteList = palettes();
  for (std::size_t p = 0; p < paletteCount_; ++p) {
    __builtin_prefetch(paletteList[p].life);
    __builtin_prefetch(paletteList[p].palette);
    // This is the span from the last update and may be out of date, which is acceptable for a
    // prefetch because it never faults on a bad address.
    __builtin_prefetch(paletteList[p].poses.data(), 1);
  }
  const TransformTarget* const transformTargetList = transformTargets();
  for (std::size_t t = 0; t < transformTargetCount_; ++t) {
    const TransformTarget& target = transformTargetList[t];
    __builtin_prefetch(target.life);
    // The transform's own fields (posing reads none of the component's base fields).
    const char* const begin = reinterpret_cast<const char*>(target.transform);
    prefetchRange<1>(begin + sizeof(Component), begin + sizeof(Transform));
  }
}

// Controller first, then bones, since binding asks the controller which bones it needs. A rig is
// therefore searched at the first update and not when the component is enabled.
void Animator::update(float frameTime) {
  if (!ensureController()) return;
  if (!bonesBound_) bindBones();
  BoundPalette* const paletteList = palettes();
  for (std::size_t p = 0; p < paletteCount_; ++p) {
    BoundPalette& bound = paletteList[p];
    // Fetched anew each frame, so pose() never uses a span kept from an earlier one; a dead owner
    // gives an empty span, which fails the bounds check there.
    bound.poses = bound.life->alive ? bound.palette->bonePoses() : std::span<BonePose>();
  }
  const float step = frameTime * speed;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    LayerRuntime& layer = layers_[l];
    // Applied before advancing, so a freshly played state already moves by this frame's step
    // before it is posed.
    if (layer.pending >= 0) applyPlay(layer);
    // A layer without states has nothing to advance or pose.
    if (layer.current < 0) continue;
    advance(layer, step);
    followTransitions(static_cast<int>(l), layer);
    pose(layer);
    // Ended only after posing, so the final blend is shown. A fade begun in this same update has
    // zero elapsed time and survives this test.
    if (layer.fadeFrom >= 0 && layer.fadeElapsed >= layer.fadeDuration) layer.fadeFrom = -1;
  }
}

}  // namespace engine::anim

// ---------------------------------------------------------------------------------------------------------------
// Authored fields. Registered here, with the component, so that linking the animator registers them all.

namespace engine {
template <>
struct EnumNames<anim::ClipKind> {
  // These strings are what authored data writes for a clip, so changing one breaks existing files.
  // A new ClipKind needs an entry here and a larger array size.
  static constexpr std::array<std::pair<anim::ClipKind, const char*>, 8> names{{
      {anim::ClipKind::None, "None"},
      {anim::ClipKind::Idle, "Idle"},
      {anim::ClipKind::Walk, "Walk"},
      {anim::ClipKind::WalkRifle, "WalkRifle"},
      {anim::ClipKind::Run, "Run"},
      {anim::ClipKind::Carried, "Carried"},
      {anim::ClipKind::BossWalk, "BossWalk"},
      {anim::ClipKind::Jump, "Jump"},
  }};
};
}  // namespace engine

namespace engine::anim {

// The controller's fields, once for the inline table and once for the asset (which is a ControllerDefinition;
// DataAsset is its first base, so the loader's object pointer is the asset's own).
template <class T>
void describeController(TypeBuilder<T>& t) {
  // The member pointers name the base record, which lets the same list serve the inline table and
  // the asset derived from it.
  t.field("layers", &ControllerDefinition::layers);
  t.field("states", &ControllerDefinition::states);
  t.field("transitions", &ControllerDefinition::transitions);
  t.field("parameters", &ControllerDefinition::parameters);
  t.field("entryState", &ControllerDefinition::entryState);
}

// The quoted names are the keys used in data files and are independent of the C++ member names.
// Each record is registered ahead of the types that contain it, such as ClipParameters before
// AnimationState.
void registerTypes(TypeRegistry& registry) {
  registerType<ClipParameters>(registry, "ClipParameters", [](auto& t) {
    t.field("period", &ClipParameters::period);
    t.field("amplitude", &ClipParameters::amplitude);
    t.field("armAmplitude", &ClipParameters::armAmplitude);
    t.field("armRaise", &ClipParameters::armRaise);
    t.field("bob", &ClipParameters::bob);
    t.field("lean", &ClipParameters::lean);
    t.field("sway", &ClipParameters::sway);
    t.field("height", &ClipParameters::height);
  });
  registerType<AnimationParameter>(registry, "AnimationParameter", [](auto& t) {
    t.field("name", &AnimationParameter::name);
    t.field("value", &AnimationParameter::value);
  });
  registerType<TransitionCondition>(registry, "TransitionCondition", [](auto& t) {
    t.field("parameter", &TransitionCondition::parameter);
    t.field("value", &TransitionCondition::value);
  });
  registerType<AnimationTransition>(registry, "AnimationTransition", [](auto& t) {
    t.field("from", &AnimationTransition::from);
    t.field("to", &AnimationTransition::to);
    t.field("conditions", &AnimationTransition::conditions);
    t.field("duration", &AnimationTransition::duration);
  });
  registerType<AnimationState>(registry, "AnimationState", [](auto& t) {
    t.field("name", &AnimationState::name);
    t.field("layer", &AnimationState::layer);
    t.field("clip", &AnimationState::clip);
    t.field("speed", &AnimationState::speed);
    t.field("parameters", &AnimationState::parameters);
    t.field("exitState", &AnimationState::exitState);
  });

  registerType<ControllerDefinition>(registry, "ControllerDefinition",
                                     [](TypeBuilder<ControllerDefinition>& t) { describeController(t); });
  registerType<AnimatorController>(registry, "AnimatorController",
                                   [](TypeBuilder<AnimatorController>& t) { describeController(t); });
  // Only the authored fields are exposed; layers, booleans and bone targets are runtime state that
  // the first use rebuilds.
  registerType<Animator>(registry, "Animator", [](auto& t) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
  });
}

}  // namespace engine::anim
