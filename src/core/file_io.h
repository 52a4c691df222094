#pragma once
// Small file-system helpers. Errors come back as text for the caller to show.
#include <optional>
#include <string>
#include <vector>

namespace nuvelka {

// What a path names. Missing only when nothing is there (or the path is
// empty); Unknown when it cannot be told (no permission to look).
enum class PathKind { Missing, File, Folder, Other, Unknown };

// followLinks false looks at a symbolic link itself, so a dangling link is
// Other rather than Missing.
PathKind pathKind(const std::string& path, bool followLinks = true);

// Names of a folder's entries without "." and "..", unsorted; empty when it
// cannot be listed. An empty folder name means the working folder.
std::vector<std::string> folderEntries(const std::string& folder);

// True for an existing regular file (following symbolic links); false for a
// folder, an empty path or anything missing.
bool fileExists(const std::string& path);

// True when both paths name one existing file, also through links.
bool isSameFile(const std::string& a, const std::string& b);

// Whole file; nullopt with errorText = the system's description of the reason
// (strerror, or the Windows message) when it cannot be read.
std::optional<std::string> readFileBytes(const std::string& path, std::string* errorText = nullptr);

// Writes through a temporary file in the target's folder renamed over the
// target, so a failure never leaves a half-written file. Keeps the target's
// permission bits and writes through a symbolic link to its target. A target
// that the process may not write (a read-only file) is refused. An existing
// file with more than one hard link, or in a folder where no temporary file
// may be made, is rewritten in place (truncated, written, synced) instead.
// On failure returns false and errorText = the system's description of the
// failing step.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* errorText);

// The folder separator appended when missing.
std::string withTrailingSeparator(const std::string& folder);

// Text after the last '/' (or '\\' on Windows, which takes both).
std::string fileNamePart(const std::string& path);

// Text before the last separator ("." without one, "/" for a file in the root).
std::string folderOf(const std::string& path);

// Deletes a file for good; on failure errorText = the system's description.
bool removeFile(const std::string& path, std::string* errorText);

// Creates a folder and its missing parents (mode 0700, as for the user's own
// configuration); true when it exists as a folder afterwards. On failure
// errorText = the system's description of the failing step.
bool makeFolders(const std::string& folder, std::string* errorText);

}  // namespace nuvelka
