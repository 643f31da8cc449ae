// OrvixLib's process-wide portal state: program folder, frame application
// code, debug switch, base product code and the PATH additions of the
// sub-applications. The shell sets them at start-up; modules read them.
#pragma once
#include <string>

namespace orvix {

// Program (installation) folder with a trailing '/' (gsAppPath).
std::string GetAppPath();
// Frame application code ("A01", "A02", "A03"; gsFrameAppCode). "A01" until
// the shell sets it.
std::string GetFrameAppCode();
void SetFrameAppCode(const std::string& code);
// The frame code the installation really runs as; the frame application code
// unless the shell set another.
std::string GetRealFrameCode();
// Seam for tests: the shell of this system never runs as another frame.
void SetRealFrameCode(const std::string& code);
// Debug switch (gsDebug); off until set.
bool IsDebug();
void SetDebug(bool on);
// Product code of the base application (gsBaseAppProductCode).
std::string GetBaseAppProductCode();
void SetBaseAppProductCode(const std::string& code);

}  // namespace orvix
