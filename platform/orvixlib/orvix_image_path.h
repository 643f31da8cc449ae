// OrvixLib's image-path lookup (GetExistsFullImagePath): where the picture or
// page a setting names lies on disk. Menus, banners and the web show share it.
#pragma once
#include <string>

namespace orvix {

// With a folder: the file under it, in the disk's spelling ("\" and letter
// case mapped). Without one: the file as written, in the disk's spelling when
// such a file exists, otherwise the text unchanged, so that a web address
// passes through as it came. Empty for an empty file name. The result need
// not exist: callers check.
std::string GetExistsFullImagePath(const std::string& folder, const std::string& file);

}  // namespace orvix
