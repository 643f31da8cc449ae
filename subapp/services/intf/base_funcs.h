// IBaseFuncs: the hosting side's base functions as the global services use
// them (parameter strings, temporary files, file ciphers, INI access).
// Provided by the hosting side; only these answers are relied on.
#pragma once
#include <string>

#include "subapp/services/intf/interface.h"

namespace svc {

class IBaseFuncs : public virtual IInterface {
public:
    static constexpr const char* kIID = "{D5316A9B-D4F8-4416-9E58-8C82FBBF2141}";
    // Value of a key in a "key=value;…" parameter string; empty when absent.
    virtual std::string GetParamValue(const std::string& params, const std::string& key) = 0;
    virtual std::string SetParamValue(const std::string& params, const std::string& key,
                                      const std::string& value) = 0;
    // A new, unused file name in the temporary folder with the extension.
    virtual std::string GetTempFileNameWithExt(const std::string& ext) = 0;
    virtual void SetTempPath(const std::string& folder, int flag) = 0;
    // File ciphers with a key; 0 (true) on success.
    virtual int DecryptFile(const std::string& source, const std::string& dest, const std::string& key) = 0;
    virtual bool DecryptDataFile(const std::string& source, const std::string& dest, int mode,
                                 const std::string& key) = 0;
    virtual bool EncryptDataFile(const std::string& source, const std::string& dest, int mode,
                                 const std::string& key) = 0;
    // INI files (the profile rules).
    virtual std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                                      const std::string& def) = 0;
    virtual bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& value) = 0;
    virtual bool IniSectionExists(const std::string& file, const std::string& section) = 0;
    virtual bool EraseIniSection(const std::string& file, const std::string& section) = 0;
};

}  // namespace svc
