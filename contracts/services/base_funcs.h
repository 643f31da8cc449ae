// IBaseFuncs: the hosting side's base functions as the global services use
// them (parameter strings, temporary files, file ciphers, INI access).
// Provided by the hosting side; only these answers are relied on.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/services/interface.h"
#include "contracts/services/mem_data_set.h"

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
    // File ciphers with a key; true on success. DecryptConfigFile deciphers
    // a connection configuration (.dbc) with the configuration-file key.
    virtual bool DecryptConfigFile(const std::string& source, const std::string& dest, const std::string& key) = 0;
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

    // The base functions that the code dictionaries, income items and
    // income views rely on.
    virtual bool HasParam(const std::string& params, const std::string& key) = 0;
    // A new identifier; two calls never answer the same text.
    virtual std::string CreateUniqueID() = 0;
    // The path of a new, empty temporary file with the extension (".~tmp").
    virtual std::string GetTempFileName(const std::string& ext) = 0;
    // "202001" with "yyyy年MM月" gives "2020年01月".
    virtual std::string FormatYM(const std::string& month, const std::string& mask) = 0;
    // "202001" gives "201912"; a text that is no month gives "".
    virtual std::string GetPriorMonth(const std::string& month) = 0;
    // Sort comparisons of job numbers and of rates: <0, 0, >0.
    virtual int CompareGH(const std::string& a, const std::string& b) = 0;
    virtual int CompareSL(const std::string& a, const std::string& b) = 0;
    // Half away from zero on the value's shortest decimal form.
    virtual double RoundFloat(int decimals, double value) = 0;
    virtual std::string FormatAmount(int decimals, double value) = 0;
    // The text with every single quote doubled.
    virtual std::string EscapeSQLValue(const std::string& text) = 0;
    // The member's value as text ("" when absent; numbers and Booleans in
    // their JSON form, objects and arrays as JSON text).
    virtual std::string GetJsonMemberText(const nlohmann::json& object, const std::string& member) = 0;
    // Deciphers a data file into a plain file (mode 0); true on success.
    virtual bool DecryptFile(const std::string& source, const std::string& dest, int mode,
                             const std::string& key) = 0;
    // The plain text of one line of a protected data file ("" when the line
    // does not decode).
    virtual std::string DecodeDataLine(const std::string& line) = 0;
    virtual bool IsFileInUse(const std::string& path) = 0;
    // True when the target may be written; CheckSaveFile may change the name.
    virtual bool CheckExportFile(std::string& path) = 0;
    virtual bool CheckSaveFile(std::string& path) = 0;

    // A new, empty in-memory data set for the report printing; empty when
    // the host has none.
    virtual Ref<IMemDataSet> NewMemDataSet() { return {}; }
    // The text on the clipboard (lines of TAB-separated cells, as a
    // spreadsheet program copies them); empty when the host has none.
    virtual std::string GetClipboardText() { return {}; }
};

}  // namespace svc
