#pragma once
// The request of UserAuth built as a libxml2 tree and written by libxml2's serialiser: the
// reference the request writer's bytes are held against.

#include <string>
#include <string_view>

// The same bytes as WriteUserAuthRequest, by way of a tree; refuses the same characters.
std::string TreeUserAuthRequest(std::u16string_view authId, std::string_view operationNamespace);
