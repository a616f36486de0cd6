#pragma once
// Why a value of a service setting cannot be used, the same whether it came from the command
// line or from a settings file. Each gives empty when the value can be used.

#include <string>

std::string WsdlLocationRefusal(const std::string& location);
std::string TargetNamespaceRefusal(const std::string& ns);
