// The host's file primitives: reading a whole file, replacing a file so that
// a crash, a kill or a full disk never leaves it half written, and the
// program's own folder (the root of its resources).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lang/Lang.h"

namespace host {

// The whole content of a regular file; lang::IOException when it cannot be
// opened or read, or when the path names a folder.
lang::Bytes readFile(const std::string& path);

// Replaces the content of `path` with `bytes`: the bytes go to a new
// temporary file in the same folder, which is flushed to the disk, renamed
// over `path`, and the folder is flushed. A reader (or a later start after a
// crash) sees either the complete old or the complete new content. On
// failure the temporary file is removed, `path` is left as it was and
// lang::IOException is raised. A path that names a folder fails.
void replaceFile(const std::string& path, std::span<const uint8_t> bytes);

// Removes what an interrupted replaceFile of `path` can leave behind: files
// beside it named `path` + "." + six letters or digits, the temporary
// names replaceFile makes. Nothing else is touched; failures are ignored.
// Only for a file whose writers are all in this process (the single-instance
// lock keeps other copies of the program out of the working folder).
void removeStaleReplaceTemps(const std::string& path);

// Tests only: makes every following replaceFile fail at `step`, as a disk
// that fills up or refuses would. At Write part of the bytes reach the
// temporary file first. None restores normal writing.
enum class ReplaceStep { None, Create, Write, Sync, Rename };
void failReplaceFileForTests(ReplaceStep step);

// The folder that holds the running executable, without a trailing "/".
std::string programFolder();

// Tests only: makes programFolder() answer `folder`; an empty text restores
// the executable's folder.
void setProgramFolderForTests(const std::string& folder);

}  // namespace host
