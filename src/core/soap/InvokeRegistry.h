#pragma once
// The registries of invokable interfaces and remotable types: what the proxy needs to know to put
// a call on the wire. Filled once at start-up and read on every call.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct InterfaceRegistration {
  std::string Guid;
  std::string Name;
  std::string Namespace;      // target namespace of the interface
  std::string Encoding;       // named for the interface; plays no part in the messages
  std::string Documentation;
  std::string ExternalName;
  std::string SoapAction;     // default SOAP action of the interface
  bool DocumentStyle = false;
  bool LiteralParams = false;
};

struct RemotableTypeRegistration {
  std::string TypeName;   // the C++ class
  std::string XmlName;    // name of the XML type
  std::string Namespace;  // namespace of the XML type
  bool Scalar = false;
};

// Entries of one kind, each known by one of its texts; one lock guards reads and writes.
template <typename Entry, std::string Entry::*Key>
class TRegistry {
 public:
  // Puts `entry` in place of any entry with the same key.
  void Register(Entry entry) {
    std::lock_guard guard(lock_);
    std::erase_if(entries_, [&](const Entry& e) { return e.*Key == entry.*Key; });
    entries_.push_back(std::move(entry));
  }

  std::optional<Entry> Find(std::string_view key) const {
    std::lock_guard guard(lock_);
    for (const Entry& e : entries_)
      if (e.*Key == key) return e;
    return std::nullopt;
  }

 private:
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
};

using TInvokableClassRegistry = TRegistry<InterfaceRegistration, &InterfaceRegistration::Guid>;
using TRemotableTypeRegistry =
    TRegistry<RemotableTypeRegistration, &RemotableTypeRegistration::TypeName>;

TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemTypeRegistry();
