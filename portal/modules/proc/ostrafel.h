// TOstrafel: client of the environment plug-in library "Ostrafel.dll" in the
// shell program's folder. Each call hands over a text that the export may
// replace with its answer (a parameter string with "ResultMsgStr").
#pragma once
#include <string>

namespace portal {

// Signatures of the library's exports: the in-out text travels in a buffer of
// textSize bytes (the agreed exported-call buffer size).
using PluginStopWorkFn = int (*)(const char* productCode, int timeoutMs, int flag, char* text, int textSize);
using StartTaskFn = int (*)(const char* pluginLibPath, const char* pluginFilePath, const char* taskGuid, char* text,
                            int textSize);

class TOstrafel {
public:
    // The export's result; -1 when the library or export is missing or the
    // text does not fit the buffer.
    static int PluginStopWork(const std::string& productCode, int timeoutMs, bool flag, std::string& text);
    static int StartTask(const std::string& pluginLibPath, const std::string& pluginFilePath,
                         const std::string& taskGuid, std::string& text);

    // Folder the library is loaded from; default the program's folder. A seam
    // only tests need.
    static void SetLibraryFolder(const std::string& folder);
};

}  // namespace portal
