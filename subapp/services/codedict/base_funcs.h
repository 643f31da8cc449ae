// TBaseFuncs: the host base functions (parameter strings, temporary files,
// months, sort comparisons, rounding, JSON members, the data-file cipher,
// INI access, identity numbers and format checks, print data sets),
// registered as the IBaseFuncs service of the module.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/base_funcs.h"
#include "subapp/services/svcbase/business_object.h"

namespace codedict {

// The key of the enciphered data files when the installation sets none
// (the global variables hand out the configured one).
inline constexpr const char* kDefaultDataFileKey = "wqtn7318";

// The data-file container: "CVDF", version 1, a 12-byte nonce, the body
// enciphered with AES-256-GCM under a key derived from the key text, and
// the 16-byte tag. A wrong key or a changed byte fails the tag check.
std::string EncryptDataBytes(const std::string& plain, const std::string& key);
// False when the bytes are not a container or do not decipher.
bool DecryptDataBytes(const std::string& data, const std::string& key, std::string& plain);
// One protected line: Base64 of the container of the line's text.
std::string EncodeDataLine(const std::string& text, const std::string& key = kDefaultDataFileKey);
std::string DecodeDataLineWith(const std::string& line, const std::string& key);

class TBaseFuncs : public svcbase::TBusinessObject, public virtual svc::IBaseFuncs {
    SVC_CLASS(TBaseFuncs, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IBaseFuncs)

public:
    std::string GetParamValue(const std::string& params, const std::string& key) override;
    std::string SetParamValue(const std::string& params, const std::string& key, const std::string& value) override;
    std::string GetTempFileNameWithExt(const std::string& ext) override { return GetTempFileName(ext); }
    void SetTempPath(const std::string& folder, int flag) override;
    bool DecryptConfigFile(const std::string& source, const std::string& dest, const std::string& key) override;
    bool DecryptDataFile(const std::string& source, const std::string& dest, int mode, const std::string& key) override;
    bool EncryptDataFile(const std::string& source, const std::string& dest, int mode, const std::string& key) override;
    std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& def) override;
    bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) override;
    bool IniSectionExists(const std::string& file, const std::string& section) override;
    bool EraseIniSection(const std::string& file, const std::string& section) override;

    bool HasParam(const std::string& params, const std::string& key) override;
    std::string CreateUniqueID() override;
    // In the folder SetTempPath names, else in the user's private runtime
    // folder; raises when neither is usable.
    std::string GetTempFileName(const std::string& ext) override;
    std::string FormatYM(const std::string& month, const std::string& mask) override;
    std::string GetPriorMonth(const std::string& month) override;
    int CompareGH(const std::string& a, const std::string& b) override;
    int CompareSL(const std::string& a, const std::string& b) override;
    double RoundFloat(int decimals, double value) override;
    std::string FormatAmount(int decimals, double value) override;
    std::string EscapeSQLValue(const std::string& text) override;
    std::string GetJsonMemberText(const nlohmann::json& object, const std::string& member) override;
    bool DecryptFile(const std::string& source, const std::string& dest, int mode, const std::string& key) override;
    std::string DecodeDataLine(const std::string& line) override;
    bool IsFileInUse(const std::string& path) override;
    bool CheckExportFile(std::string& path) override;
    bool CheckSaveFile(std::string& path) override;

    std::string SFZ15To18(const std::string& number) override;
    std::string SFZ18To15(const std::string& number) override;
    std::string BirthDateOfSFZ(const std::string& number) override;
    int SexOfSFZ(const std::string& number) override;
    int CheckSFZ(const std::string& number, std::string& message) override;
    bool CheckZZHMFormat(const std::string& number) override;
    bool CheckEmail(const std::string& text) override;
    bool CheckMobile(const std::string& text) override;
    bool CheckPostcode(const std::string& text) override;
    int CompareTexts(const std::string& a, const std::string& b) override;
    bool MatchWildcard(const std::string& text, const std::string& pattern) override;
    std::string DropText(const std::string& text, const std::string& part, int flag) override;
    bool TextToBool(const std::string& text) override;
    std::string BoolToText(bool value) override;
    bool TextToDateTime(const std::string& text, double& value) override;
    std::string BoolToSQL(bool value) override;
    std::string XMLText(const std::string& text) override;
    std::string RequestNameText(const std::string& name) override;
    std::string GetJSONText(const std::string& json, const std::string& member) override;
    std::string NextMonth(const std::string& month) override;
    std::string PadNumber(const std::string& number, int width, int flag) override;
    int FieldCount(const std::string& line, char separator) override;
    std::string GetField(const std::string& line, char separator, int index) override;
    // The reader SetClipboardReader installed; "" (logged) without one.
    std::string GetClipboardText() override;
    svc::Ref<svc::IMemDataSet> NewMemDataSet() override;
    std::string ParseMonth(const std::string& text) override;
    std::string FormatMonth(const std::string& month, const std::string& mask) override;
    double FirstDayOfMonth(const std::string& month) override;
    double LastDayOfMonth(const std::string& month) override;
    std::string FormatMoney(winsys::Currency amount) override;
    int CompareNumbers(const std::string& a, const std::string& b) override;

    // The key of protected data lines (the data-file key of the installation).
    void SetDataLineKey(const std::string& key) { lineKey_ = key; }

private:
    std::string tempFolder_;
    std::string lineKey_ = kDefaultDataFileKey;
};

// A new instance with one reference held by the result.
svc::Ref<svc::IBaseFuncs> NewBaseFuncs();

// The clipboard of a program with a display: its user-interface side
// installs a reader (an empty function removes it).
void SetClipboardReader(std::function<std::string()> reader);

// The rounding of RoundFloat: half away from zero on the shortest decimal
// form of the value.
double RoundHalfAway(double value, int decimals);

}  // namespace codedict
