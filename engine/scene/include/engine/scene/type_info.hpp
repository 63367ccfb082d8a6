#pragma once
// Reflection for components, data assets and plain records: each type declares its authored fields once, and
// that one table serves loading scene files, cloning (with references inside the clone remapped), copying
// marked fields between components, and the JSON form of data assets.
//
//   registerType<PlayerController>(registry, "PlayerController", [](auto& t) {
//     t.field("speed", &PlayerController::speed);
//     t.field("target", &PlayerController::target);   // Ref<Transform>: remapped on clone
//   });
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Component;

// Maps originals to their clones while a hierarchy is copied.
class CloneMap {
 public:
  void add(const Object* original, Object* clone) { map_[original] = clone; }
  // The clone of original, or original itself when it lies outside the cloned hierarchy.
  Object* remap(Object* original) const {
    if (seen_) seen_->push_back(original);
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }
  bool empty() const { return map_.empty(); }
  // Lists every object a copy asks to remap: how the runtime learns what a component refers to without knowing
  // its fields (see World's dormant clones).
  void recordInto(std::vector<const Object*>* seen) { seen_ = seen; }

 private:
  std::unordered_map<const Object*, Object*> map_;
  std::vector<const Object*>* seen_ = nullptr;
};

// Resolves references while a file is read; implemented by the data loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // A JSON reference ({"object": path}, {"component": path, "type": name}, {"template": name},
  // {"asset": name}) resolved to a live object; nullptr with error set when it cannot be.
  virtual Object* resolveReference(const nlohmann::json& value, std::string& error) = 0;
};

// Writes references back out; implemented by whoever serialises (data assets, debugging dumps).
class SaveContext {
 public:
  virtual ~SaveContext() = default;
  virtual nlohmann::json referenceTo(const Object* target) = 0;
};

struct FieldInfo {
  std::string name;
  std::string typeName;  // for error messages: "float", "reference to Transform", ...
  // Reads the field from JSON; returns false and sets error (the expected type) on a mismatch.
  std::function<bool(const nlohmann::json&, void* object, LoadContext&, std::string& error)> read;
  std::function<nlohmann::json(const void* object, SaveContext*)> write;
  // Copies the field from one instance to another, remapping references through the map.
  std::function<void(const void* source, void* destination, const CloneMap&)> copy;
};

enum HookBits : unsigned {
  kHookCreate = 1u << 0,
  kHookEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookAfterUpdate = 1u << 4,
  kHookPhysicsStep = 1u << 5,
  kHookDisable = 1u << 6,
  kHookDestroy = 1u << 7,
};

enum class TypeKind { Component, Asset, Record, Other };

struct TypeInfo {
  std::string name;  // the printed name: namespace (dotted) then class, e.g. "VorlanLibrary.Core.CoroutineInstance"
  std::string shortName;  // the class name alone
  TypeKind kind = TypeKind::Other;
  int hookOrder = 0;                                // lower runs first
  unsigned hooks = 0;                               // HookBits the type overrides
  std::function<std::unique_ptr<Object>()> create;  // components and assets only
  std::vector<FieldInfo> fields;
  bool registered = false;  // declared through registerType (not only seen by addComponent)

  const FieldInfo* findField(const std::string& fieldName) const;
};

// All reflected types, by printed name, class name and C++ type. Scene and data files are read through global(),
// which each module's registerTypes(TypeRegistry&) fills; nothing registers itself.
class TypeRegistry {
 public:
  static TypeRegistry& global();
  const TypeInfo* findByName(const std::string& name) const;
  void add(TypeInfo* info, const std::string& aliasName);
  std::vector<const TypeInfo*> all() const;

 private:
  std::map<std::string, TypeInfo*> byName_;
};

std::string demangledTypeName(const std::type_info& type);

}  // namespace engine
