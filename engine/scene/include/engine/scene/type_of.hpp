#pragma once
// typeOf<T>(): the one TypeInfo of a C++ type, created on first use. Hook overrides and the hook order are read
// from the type itself; registerType (reflect.hpp) adds the printed name and the authored fields.
#include <concepts>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/component.hpp"
#include "engine/scene/type_info.hpp"

namespace engine {

class DataAsset;

namespace detail {

template <class T>
concept HasHookOrder = requires {
  { T::kHookOrder } -> std::convertible_to<int>;
};

template <class T>
constexpr unsigned hookMaskOf() {
  using Base = void (Component::*)();
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::onCreate), Base>) mask |= kHookCreate;
  if constexpr (!std::is_same_v<decltype(&T::onEnable), Base>) mask |= kHookEnable;
  if constexpr (!std::is_same_v<decltype(&T::onStart), Base>) mask |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::onUpdate), Base>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onAfterUpdate), Base>) mask |= kHookAfterUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), Base>) mask |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::onDisable), Base>) mask |= kHookDisable;
  if constexpr (!std::is_same_v<decltype(&T::onDestroy), Base>) mask |= kHookDestroy;
  return mask;
}

void initTypeInfo(TypeInfo& info, const std::type_info& type, TypeKind kind);

}  // namespace detail

template <class T>
TypeInfo& typeOf() {
  static TypeInfo* info = [] {
    auto* created = new TypeInfo();  // lives for the process, like the type itself
    if constexpr (std::is_base_of_v<Component, T>) {
      detail::initTypeInfo(*created, typeid(T), TypeKind::Component);
      created->hooks = detail::hookMaskOf<T>();
      if constexpr (detail::HasHookOrder<T>) created->hookOrder = T::kHookOrder;
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        created->create = [] { return std::unique_ptr<Object>(new T()); };
      }
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
      detail::initTypeInfo(*created, typeid(T), TypeKind::Asset);
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        created->create = [] { return std::unique_ptr<Object>(new T()); };
      }
    } else if constexpr (std::is_base_of_v<Object, T>) {
      detail::initTypeInfo(*created, typeid(T), TypeKind::Other);
    } else {
      detail::initTypeInfo(*created, typeid(T), TypeKind::Record);
    }
    return created;
  }();
  return *info;
}

}  // namespace engine
