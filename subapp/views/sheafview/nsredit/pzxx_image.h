// The modal picture viewer of a voucher or identity picture.
#pragma once
#include <string>

namespace sheafview {

// Shows the picture file in a modal viewer; a file that is no picture shows
// a line saying so instead.
void ShowPzxxImage(const std::string& path);

}  // namespace sheafview
