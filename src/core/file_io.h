#pragma once
// Small file-system helpers. Errors come back as text for the caller to show.
#include <optional>
#include <string>
#include <vector>

namespace nuvelka {

// True for an existing regular file (following symbolic links); false for a
// folder, an empty path or anything missing.
bool fileExists(const std::string& path);

// Whole file; nullopt with errorText = strerror(errno) when it cannot be read.
std::optional<std::string> readFileBytes(const std::string& path, std::string* errorText = nullptr);

// Writes through a temporary file in the target's folder renamed over the
// target, so a failure never leaves a half-written file. Keeps the target's
// permission bits and writes through a symbolic link to its target. A target
// that the process may not write (a read-only file) is refused. An existing
// file with more than one hard link, or in a folder where no temporary file
// may be made, is rewritten in place (truncated, written, synced) instead.
// On failure returns false and errorText = strerror of the failing step.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText);

// The folder separator appended when missing.
std::string withTrailingSeparator(const std::string& folder);

// Text after the last '/'.
std::string fileNamePart(const std::string& path);

}  // namespace nuvelka
