#pragma once
// Base of everything the runtime can destroy (scene objects, components, data assets), and Ref<T>, the
// weak handle through which anything that can outlive its target refers to it.
//
// Contract: a Ref reads as absent (== nullptr, false, get() == nullptr) from the moment its target is
// destroyed. Dereferencing an absent Ref with -> throws MissingReferenceError; it never dangles.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

struct TypeInfo;
struct ObjectAccess;

class MissingReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

namespace detail {
// Shared between an object and every Ref to it; outlives the object.
struct Liveness {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Unique per process, increasing in creation order.
  std::uint64_t instanceId() const { return instanceId_; }
  bool alive() const { return liveness_->alive; }
  // The reflected type (name, hook order, fields). Set by whoever creates the object.
  const TypeInfo& typeInfo() const { return *typeInfo_; }
  // False for an object made outside the runtime's factories (a local, a plain `new`): nobody recorded its type.
  bool hasTypeInfo() const { return typeInfo_ != nullptr; }

  const std::shared_ptr<detail::Liveness>& liveness() const { return liveness_; }

 protected:
  friend class World;
  friend class SceneObject;
  friend struct ObjectAccess;
  void markDestroyed() { liveness_->alive = false; }
  const TypeInfo* typeInfo_ = nullptr;

 private:
  std::string name_;
  std::uint64_t instanceId_;
  std::shared_ptr<detail::Liveness> liveness_;
};

// Runtime-internal access to an object's lifetime (loaders and the world).
struct ObjectAccess {
  static void kill(Object& object) { object.markDestroyed(); }
  static void setType(Object& object, const TypeInfo* type) { object.typeInfo_ = type; }
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
  Ref(T* target)          // NOLINT(google-explicit-constructor)
      : life_(target ? target->liveness() : nullptr), target_(target) {}
  Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : life_(other.life_), target_(other.target_) {}

  // The target, or nullptr once it is destroyed (or if none was set).
  T* get() const { return alive() ? target_ : nullptr; }
  bool alive() const { return life_ && life_->alive; }
  explicit operator bool() const { return alive(); }
  T* operator->() const {
    if (!alive()) throw MissingReferenceError("The object of this reference has been destroyed or was never set");
    return target_;
  }
  T& operator*() const { return *operator->(); }
  void reset() {
    life_.reset();
    target_ = nullptr;
  }
  // True when this Ref was once set (even if its target has died): used by data loading to tell
  // "never assigned" from "destroyed".
  bool wasAssigned() const { return life_ != nullptr; }
  // The target's identity, which outlives the target: equal for every Ref to one object, never reused while a
  // Ref holds it, nullptr when never set. For hash tables keyed by handles (see RefIdentityHash).
  const void* identity() const { return life_.get(); }

  friend bool operator==(const Ref& r, std::nullptr_t) { return !r.alive(); }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<detail::Liveness> life_;
  T* target_ = nullptr;
};

// Hash and equality of Refs by target identity: unlike ==, a key stays equal to itself and keeps its hash after
// its target is destroyed, so a table keyed by Refs stays consistent.
struct RefIdentityHash {
  template <class T>
  std::size_t operator()(const Ref<T>& ref) const noexcept {
    return std::hash<const void*>{}(ref.identity());
  }
};
struct RefIdentityEqual {
  template <class T>
  bool operator()(const Ref<T>& a, const Ref<T>& b) const noexcept {
    return a.identity() == b.identity();
  }
};

// Checked downcast of a Ref; absent if the target is not a U.
template <class U, class T>
Ref<U> refCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace engine
