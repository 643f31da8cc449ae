// The Jiangxi requests' common path: private request files in the
// installation's temp folder (deleted after the exchange), the file
// envelope, and function "56001-06" run for a given tax number.
#pragma once
#include <functional>
#include <string>

namespace keelhub {

inline constexpr const char* kJxFuncCode = "56001-06";

// "<installation>/temp/", made private (0700) when missing.
std::string JxTempFolder();
// Writes the text to a new private (0600) file; False on any error.
bool JxWritePrivateFile(const std::string& path, const std::string& text);
// "<?xml version="1.0" encoding="GBK"?><Packages><Package><TargetName/>
// <Files><File>path</File></Files></Package></Packages>" (path escaped).
std::string JxFileEnvelope(const std::string& path);
// The first "File" below "Files" of the first "Package"; empty when none.
std::string JxFirstEnvelopeFile(const std::string& envelope);

struct TJxExchange {
    bool executed = false;  // the executor answered True
    bool raised = false;    // the executor raised (message in error)
    std::string resultCode, outfiles, resultMsg, error;
};

// Runs the function for the request (parameters "qqbh" and "infiles") with
// the company data's "QYSBH" set to the tax number and the crypt type set
// up again; "QYSBH" is restored afterwards on every path. The log lines
// name the request; the parameters they show hold no secret.
TJxExchange JxExecute(const std::string& requestName, const std::string& envelope, const std::string& taxNumber);

// Sets up the current company's crypt type again (the crypt area installs
// it); until one is installed the step is logged as not available.
void SetJxCryptTypeInitializer(std::function<void()> initializer);

}  // namespace keelhub
