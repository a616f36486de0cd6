#include "wsdl/TWSDLItems.h"

#include "Errors.h"

struct TWSDLItems::Tree {};

TWSDLItems::TWSDLItems(std::string fileName) : fileName_(std::move(fileName)) {}
TWSDLItems::~TWSDLItems() = default;

bool TWSDLItems::IsLoaded() const { return tree_ != nullptr; }

void TWSDLItems::ActivateDocument() {
  throw Exception("Unable to load WSDL File/Location: " + fileName_ +
                  ".  Error [Loading WSDL documents is not available yet]");
}

std::optional<std::string> TWSDLItems::FindPortBinding(std::string_view, std::string_view) {
  return std::nullopt;
}
std::string TWSDLItems::FindPortAddress(std::string_view, std::string_view) { return {}; }
std::string TWSDLItems::FindSoapAction(std::string_view, std::string_view) { return {}; }
std::string TWSDLItems::FindBodyNamespace(std::string_view, std::string_view) { return {}; }
bool TWSDLItems::SameQualifiedName(std::string_view, std::string_view) const { return false; }
