// The image-path lookup over the platform's path mapping.
#include "platform/orvixlib/orvix_image_path.h"

#include "platform/winsys/paths.h"

namespace orvix {

std::string GetExistsFullImagePath(const std::string& folder, const std::string& file) {
    if (file.empty()) return "";
    if (!folder.empty()) return winsys::ToNativePath(winsys::JoinPath(folder, file));
    // Mapping a text that is no file would bend an address ("http://" has
    // empty parts): only a file that is there takes the disk's spelling.
    return winsys::FileExists(file) ? winsys::ToNativePath(file) : file;
}

}  // namespace orvix
