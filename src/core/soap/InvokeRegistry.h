#pragma once
// The registries of invokable interfaces and remotable types: what the proxy needs to know to put
// a call on the wire. Filled once at start-up and read on every call.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct InterfaceRegistration {
  std::string Guid;
  std::string Name;
  std::string Namespace;  // target namespace of the interface
  // False when the namespace is only the default: the namespace a WSDL document declares for
  // the operation's input element then takes its place.
  bool NamespaceGiven = true;
  std::string Encoding;   // named for the interface; plays no part in the messages
  std::string Documentation;
  std::string ExternalName;
  std::string SoapAction;  // default SOAP action of the interface
  bool DocumentStyle = false;
  bool LiteralParams = false;
};

struct RemotableTypeRegistration {
  std::string TypeName;   // the C++ class
  std::string XmlName;    // name of the XML type
  std::string Namespace;  // namespace of the XML type
  bool Scalar = false;
};

// Entries of one kind, each known by one of its texts; one lock guards reads and writes. An entry
// is never changed once registered, so a reader shares it instead of copying it.
template <typename Entry, std::string Entry::*Key>
class TRegistry {
 public:
  // Puts `entry` in place of any entry with the same key; readers holding the old one keep it.
  void Register(Entry entry) {
    auto shared = std::make_shared<const Entry>(std::move(entry));
    std::lock_guard guard(lock_);
    std::erase_if(entries_, [&](const auto& e) { return (*e).*Key == (*shared).*Key; });
    entries_.push_back(std::move(shared));
  }

  // The entry with the key `key`; null when there is none.
  std::shared_ptr<const Entry> Find(std::string_view key) const {
    std::lock_guard guard(lock_);
    for (const auto& e : entries_)
      if ((*e).*Key == key) return e;
    return nullptr;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<const Entry>> entries_;
};

using TInvokableClassRegistry = TRegistry<InterfaceRegistration, &InterfaceRegistration::Guid>;
using TRemotableTypeRegistry =
    TRegistry<RemotableTypeRegistration, &RemotableTypeRegistration::TypeName>;

TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemTypeRegistry();
