#include "SettingsFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "IniParse.h"
#include "SettingRefusals.h"
#include "platform/FileSystem.h"
#include "platform/Utf8Path.h"
#include "text/AsciiText.h"
#include "transport/HTTPAddress.h"
#include "wsdl/WsdlLocation.h"

namespace {

// Far more than four settings need; a larger file is not one of these.
constexpr std::uint64_t MaxFileBytes = 64 * 1024;

constexpr std::array<std::string_view, 4> Keys = {"WSDLLocation", "TargetNamespace", "CAFile",
                                                  "ClientCertificate"};

// The file's text handed to inih line by line, its lines counted, so that the handler knows the
// line of the value it is given.
struct Reading {
  std::string_view rest;
  int line = 0;
  std::string folder;
  ProgramSettings* settings = nullptr;
  SettingsFileRead* read = nullptr;
  int refusedLine = 0;  // the line of `why`
  std::string why;      // the first refusal
};

void Refuse(Reading& reading, std::string why) {
  if (reading.refusedLine != 0) return;
  reading.refusedLine = reading.line;
  reading.why = std::move(why);
}

char* NextLine(char* buffer, int size, void* stream) {
  Reading& reading = *static_cast<Reading*>(stream);
  if (reading.rest.empty() || reading.refusedLine != 0) return nullptr;
  const size_t end = std::min(reading.rest.find('\n'), reading.rest.size() - 1) + 1;
  ++reading.line;
  if (end > size_t(size) - 1) {
    // inih would read the rest of the line as a line of its own.
    Refuse(reading, "the line is longer than " + std::to_string(size - 1) + " bytes");
    return nullptr;
  }
  std::memcpy(buffer, reading.rest.data(), end);
  buffer[end] = '\0';
  reading.rest.remove_prefix(end);
  return buffer;
}

// A relative file name taken from the settings file's folder.
std::string FromFolder(const std::string& folder, const std::string& name) {
  if (name.empty() || platform::PathOf(name).is_absolute()) return name;
  return platform::Utf8Of(platform::PathOf(folder) / platform::PathOf(name));
}

std::string Apply(Reading& reading, std::string_view key, const std::string& value) {
  ProgramSettings& settings = *reading.settings;
  if (EqualsIgnoringAsciiCase(key, "WSDLLocation")) {
    if (std::string why = WsdlLocationRefusal(value); !why.empty()) return why;
    if (WithoutPassword(value) != value)
      return "the WSDL location holds a password, which is never read from a settings file: "
             "give the user name alone, and the password is asked for";
    settings.wsdlLocation = wsdl::IsHttpLocation(value) ? value : FromFolder(reading.folder, value);
  } else if (EqualsIgnoringAsciiCase(key, "TargetNamespace")) {
    if (std::string why = TargetNamespaceRefusal(value); !why.empty()) return why;
    settings.targetNamespace = value;
  } else if (EqualsIgnoringAsciiCase(key, "CAFile")) {
    if (std::string why = CaFileRefusal(value); !why.empty()) return why;
    settings.caFile = FromFolder(reading.folder, value);
  } else if (EqualsIgnoringAsciiCase(key, "ClientCertificate")) {
    if (std::string why = ClientCertificateRefusal(value); !why.empty()) return why;
    settings.clientCertificate = FromFolder(reading.folder, value);
  } else {
    return "unknown setting '" + std::string(key) + "'";
  }
  return {};
}

int OnValue(void* user, const char* section, const char* key, const char* value) {
  Reading& reading = *static_cast<Reading*>(user);
  std::string why;
  if (!EqualsIgnoringAsciiCase(section, "Service"))
    why = *section ? "unknown section [" + std::string(section) + "]"
                   : "the setting '" + std::string(key) + "' is outside the [Service] section";
  else
    why = Apply(reading, key, value);
  if (!why.empty()) {
    Refuse(reading, std::move(why));
    return 0;
  }
  const auto known = std::ranges::find_if(
      Keys, [&](std::string_view name) { return EqualsIgnoringAsciiCase(name, key); });
  std::vector<std::string>& keys = reading.read->keys;
  if (std::ranges::find(keys, *known) == keys.end()) keys.emplace_back(*known);
  return 1;
}

}  // namespace

SettingsFileRead ReadSettingsFile(const std::string& name, ProgramSettings& settings) {
  SettingsFileRead read;
  read.name = name;
  std::error_code missing;
  if (!std::filesystem::exists(platform::PathOf(name), missing)) return read;
  read.found = true;
  std::string text;
  try {
    text = platform::ReadRegularFile(name, MaxFileBytes);
  } catch (const platform::FileError& failure) {
    read.refusal = name + ": " + failure.what();
    return read;
  }
  // Every value is applied to a copy: a refused file changes nothing.
  ProgramSettings reached = settings;
  Reading reading;
  reading.rest = text;
  reading.folder = platform::Utf8Of(platform::PathOf(name).parent_path());
  reading.settings = &reached;
  reading.read = &read;
  const int errorLine = ParseIni(NextLine, &reading, OnValue, &reading);
  // inih counts the lines it is given as the reader does, and gives the first line at fault:
  // one it could not read, or one whose value was refused.
  if (errorLine != 0 && errorLine != reading.refusedLine) {
    reading.refusedLine = errorLine;
    reading.why = "the line is neither \"key = value\" nor \"[section]\"";
  }
  if (reading.refusedLine != 0) {
    read.refusal = name + ", line " + std::to_string(reading.refusedLine) + ": " + reading.why;
    read.keys.clear();
    return read;
  }
  settings = std::move(reached);
  return read;
}

std::string WhatFileGave(const SettingsFileRead& file) {
  if (!file.refusal.empty()) return "refused: " + file.refusal.substr(file.name.size() + 2);
  std::string keys;
  for (const std::string& key : file.keys) keys += (keys.empty() ? "" : ", ") + key;
  return keys.empty() ? "gives nothing" : "gives " + keys;
}
