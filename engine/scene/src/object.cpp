/*
 * Gives objects their identity and types their names. Object's constructor draws a fresh instance
 * id and a shared liveness record, which the destructor marks dead. initTypeInfo derives a type's
 * names from its C++ type, and TypeRegistry finds a TypeInfo by name or alias.
 */
#include "engine/scene/object.hpp"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "engine/scene/type_info.hpp"

namespace engine {
namespace {
std::uint64_t nextInstanceId() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

Object::Object() : instanceId_(nextInstanceId()), liveness_(std::make_shared<detail::Liveness>()) {}

// Holders of the shared record can still read it after the object's memory is gone.
Object::~Object() { liveness_->alive = false; }

const FieldInfo* TypeInfo::findField(const std::string& fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  // Built on first call, so registration during static initialisation finds it ready.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::findByName(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void TypeRegistry::add(TypeInfo* info, const std::string& aliasName) {
  // Stores the pointer, so `info` must outlive its entry. A later type of the same name or alias
  // replaces the earlier entry.
  byName_[info->name] = info;
  if (!aliasName.empty()) byName_[aliasName] = info;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> result;
  for (const auto& [name, info] : byName_) {
    // Alias keys differ from the type's own name, so an aliased type is listed once.
    if (name == info->name) result.push_back(info);
  }
  return result;
}

std::string demangledTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // "a::b::C" prints as "a.b.C", the runtime's form of a namespaced type.
  std::string dotted;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

namespace detail {
void initTypeInfo(TypeInfo& info, const std::type_info& type, TypeKind kind) {
  info.name = demangledTypeName(type);
  const auto dot = info.name.rfind('.');
  // "a.b.C" gives "C"; a name without a dot is used whole.
  info.shortName = dot == std::string::npos ? info.name : info.name.substr(dot + 1);
  info.kind = kind;
}
}  // namespace detail

}  // namespace engine
