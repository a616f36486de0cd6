#include "soap/InvokeRegistry.h"

#include <algorithm>

void TInvokableClassRegistry::RegisterInterface(InterfaceRegistration registration) {
  std::lock_guard guard(lock_);
  std::erase_if(entries_, [&](const auto& e) { return e.Guid == registration.Guid; });
  entries_.push_back(std::move(registration));
}

std::optional<InterfaceRegistration> TInvokableClassRegistry::Find(std::string_view guid) const {
  std::lock_guard guard(lock_);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.Guid == guid; });
  if (it == entries_.end()) return std::nullopt;
  return *it;
}

void TRemotableTypeRegistry::RegisterXSClass(RemotableTypeRegistration registration) {
  std::lock_guard guard(lock_);
  std::erase_if(entries_, [&](const auto& e) { return e.TypeName == registration.TypeName; });
  entries_.push_back(std::move(registration));
}

std::optional<RemotableTypeRegistration> TRemotableTypeRegistry::Find(
    std::string_view typeName) const {
  std::lock_guard guard(lock_);
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& e) { return e.TypeName == typeName; });
  if (it == entries_.end()) return std::nullopt;
  return *it;
}

TInvokableClassRegistry& InvRegistry() {
  static TInvokableClassRegistry registry;
  return registry;
}

TRemotableTypeRegistry& RemTypeRegistry() {
  static TRemotableTypeRegistry registry;
  return registry;
}
