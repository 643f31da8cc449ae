// Version texts ("V3.10.0", "3.1.0.5") compared number by number, so that
// 3.10 comes after 3.9.
#pragma once
#include <string>

namespace harrowport {

// <0, 0 or >0 as a is older than, equal to or newer than b. A leading "V"
// (any case) is dropped; missing parts count as 0; the leading digits of a
// part are its number.
int CompareVersionNumbers(const std::string& a, const std::string& b);
// True when the frame's version is not older than the required one (an
// empty requirement is always met).
bool FrameVersionMeets(const std::string& frameVersion, const std::string& requiredVersion);

}  // namespace harrowport
