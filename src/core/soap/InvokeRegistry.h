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

class TInvokableClassRegistry {
 public:
  void RegisterInterface(InterfaceRegistration registration);
  std::optional<InterfaceRegistration> Find(std::string_view guid) const;

 private:
  mutable std::mutex lock_;
  std::vector<InterfaceRegistration> entries_;
};

class TRemotableTypeRegistry {
 public:
  void RegisterXSClass(RemotableTypeRegistration registration);
  std::optional<RemotableTypeRegistration> Find(std::string_view typeName) const;

 private:
  mutable std::mutex lock_;
  std::vector<RemotableTypeRegistration> entries_;
};

TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemTypeRegistry();
