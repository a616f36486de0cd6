#pragma once
// Why a value of a service setting cannot be used, the same whether it came from the command
// line or from a settings file. Each gives empty when the value can be used.

#include <string>

std::string WsdlLocationRefusal(const std::string& location);
std::string TargetNamespaceRefusal(const std::string& ns);
// An empty file name would otherwise mean no file at all.
std::string CaFileRefusal(const std::string& name);
std::string ClientCertificateRefusal(const std::string& name);
