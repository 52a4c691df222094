#pragma once
// Moving a file into the user's trash as the desktops share it: the home
// trash under the data home for files on its file system, else the trash at
// the top of the file's own file system (".Trash/UID" where an administrator
// made ".Trash" with the sticky bit, else ".Trash-UID"). Each trashed file has
// an info file with its original path and deletion time, so that a file
// manager can put it back. Folders are made only inside those trash folders
// and along the data home; nothing is ever written anywhere else, so a file
// that no trash can take is reported, not moved.
#include <ctime>
#include <string>

namespace nuvelka {

// dataHome: $XDG_DATA_HOME as resolved by the caller (the home trash is
// dataHome + "/Trash"); one that is not absolute is refused. now: the deletion time, written in local
// time. False with reason (the system's text, for the user) when the file
// stays where it is.
bool moveToTrash(const std::string& path, const std::string& dataHome, std::time_t now, std::string* reason);

// The trash folder at the top of a file system (top: its mount point):
// top/.Trash/UID where top/.Trash is a real folder with the sticky bit, else
// top/.Trash-UID; made (private) when missing. False with reason when
// neither can be made or the one there is a link or another user's.
bool trashFolderAtTop(const std::string& top, std::string& trash, std::string* reason);

// A path as an info file's Path= holds it: every byte but ASCII letters,
// digits, "-", ".", "_", "~" and "/" as %XX.
std::string trashInfoPath(const std::string& path);

}  // namespace nuvelka
