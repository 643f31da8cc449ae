// The installation's inner version as the runtime keeps it for the modules
// (gsFrameInnerVer); the shell sets it at start.
#pragma once

namespace basalt {

// 1, 2 or 3; 0 until the shell sets it.
int GetFrameInnerVer();
void SetFrameInnerVer(int version);

}  // namespace basalt
