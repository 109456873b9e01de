// The host's file primitives.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/Lang.h"

namespace host {

// Replaces the content of `path` through a temporary file renamed over it;
// lang::IOException on failure.
void replaceFile(const std::string& path, std::span<const uint8_t> bytes);

// The folder that holds the running executable, without a trailing "/".
std::string programFolder();
// Tests only: makes programFolder() answer `folder`; empty restores it.
void setProgramFolderForTests(const std::string& folder);

}  // namespace host
