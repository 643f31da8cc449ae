// IBaseFuncs: the hosting side's base functions (parameter strings,
// temporary files, file ciphers, INI access, resident identity numbers,
// format checks, SQL/XML texts, months, delimited lines, print data sets).
// Provided by the hosting side; only these answers are relied on.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "contracts/services/interface.h"
#include "contracts/services/mem_data_set.h"
#include "platform/winsys/money.h"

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

    // ---- what the taxpayer services rely on ----

    // Resident identity numbers (GB 11643: 17 digits and a MOD 11-2 check
    // character, or the older 15 digits with a two-digit year).
    // 15 digits → 18 (century 19, check character computed); 18 → 15 (the
    // century and the check character dropped). Anything else gives "".
    virtual std::string SFZ15To18(const std::string& number) = 0;
    virtual std::string SFZ18To15(const std::string& number) = 0;
    // "yyyy-MM-dd" of a 15- or 18-digit number's birth date; "" when the
    // number holds no valid date.
    virtual std::string BirthDateOfSFZ(const std::string& number) = 0;
    // 1 male, 2 female (the sex dictionary's codes), -1 when no number.
    virtual int SexOfSFZ(const std::string& number) = 0;
    // 0 valid; 1 valid except for the check character; -1 with the reason in
    // message (length, characters, region, birth date).
    virtual int CheckSFZ(const std::string& number, std::string& message) = 0;
    // Format checks. CheckZZHMFormat: a service card number (officer's or
    // soldier's card): digits, letters and Chinese characters with at least
    // one digit. CheckMobile: 11 digits starting with 1. CheckPostcode:
    // digits only, not empty.
    virtual bool CheckZZHMFormat(const std::string& number) = 0;
    virtual bool CheckEmail(const std::string& text) = 0;
    virtual bool CheckMobile(const std::string& text) = 0;
    virtual bool CheckPostcode(const std::string& text) = 0;

    // <0, 0, >0: texts of digits by their numbers, otherwise by bytes.
    virtual int CompareTexts(const std::string& a, const std::string& b) = 0;
    // "*" any run of characters, "?" one character; letter case ignored.
    virtual bool MatchWildcard(const std::string& text, const std::string& pattern) = 0;
    // The text with every occurrence of part removed (flag 0; other flags
    // remove the first occurrence only).
    virtual std::string DropText(const std::string& text, const std::string& part, int flag) = 0;
    // True for "1", "T", "TRUE", "Y", "YES" (any case) and "是"; the flag text
    // of a value is "1" or "0".
    virtual bool TextToBool(const std::string& text) = 0;
    virtual std::string BoolToText(bool value) = 0;
    // Reads "yyyy-MM-dd[ hh:nn[:ss]]" and the other date forms the business
    // objects read; false when the text is no date-time.
    virtual bool TextToDateTime(const std::string& text, double& value) = 0;

    // SQL literal of a flag: "1" or "0".
    virtual std::string BoolToSQL(bool value) = 0;
    // The text safe as XML element content (&, <, >, quotes escaped).
    virtual std::string XMLText(const std::string& text) = 0;
    // A person's name for the registration lookup: trimmed, inner blanks
    // kept, the name separators of Chinese names made one middle dot.
    virtual std::string RequestNameText(const std::string& name) = 0;
    // The string value of a member of a JSON object text ("" when the text
    // is no object or has no such member; numbers in their JSON form).
    virtual std::string GetJSONText(const std::string& json, const std::string& member) = 0;
    // "201912" gives "202001"; a text that is no month gives "".
    virtual std::string NextMonth(const std::string& month) = 0;
    // The number text left-padded with "0" to width; a longer text is kept
    // whole. The flag is not used.
    virtual std::string PadNumber(const std::string& number, int width, int flag) = 0;
    // Fields of a line split at the separator: "a\tb" holds 2, "" holds 0;
    // GetField counts from 0 and gives "" past the end.
    virtual int FieldCount(const std::string& line, char separator) = 0;
    virtual std::string GetField(const std::string& line, char separator, int index) = 0;
    // The text the user copied; "" when the host has no clipboard.
    virtual std::string GetClipboardText() = 0;

    // ---- what the taxpayer, query and deduction views rely on ----

    // "2020年01月", "2020-01", "2020-1" or "202001" gives "202001"; "" for a
    // text that is no month.
    virtual std::string ParseMonth(const std::string& text) = 0;
    // The month (any form ParseMonth reads) in the mask ("yyyy年MM月",
    // "yyyy-mm"); "" for a text that is no month.
    virtual std::string FormatMonth(const std::string& month, const std::string& mask) = 0;
    // The first and the last day of the month as day numbers from
    // 1899-12-30; the smallest date-time (-657434) for no month.
    virtual double FirstDayOfMonth(const std::string& month) = 0;
    virtual double LastDayOfMonth(const std::string& month) = 0;
    // An amount with two decimals and thousands separators ("1,234.50").
    virtual std::string FormatMoney(winsys::Currency amount) = 0;
    // <0, 0, >0: texts that are both numbers by their values (a number sorts
    // before a text that is none), others by bytes.
    virtual int CompareNumbers(const std::string& a, const std::string& b) = 0;

    // The names the taxpayer services use for operations above.
    std::string GetParam(const std::string& params, const std::string& key) { return GetParamValue(params, key); }
    void SetParam(std::string& params, const std::string& key, const std::string& value) {
        params = SetParamValue(params, key, value);
    }
    std::string NewIDText() { return CreateUniqueID(); }
    std::string TempFileName(const std::string& ext) { return GetTempFileName(ext); }
    std::string PrevMonth(const std::string& month) { return GetPriorMonth(month); }
    // Free text made safe between single quotes (quotes doubled). Prefer
    // bound parameters; this is for statements that cannot take them.
    std::string SQLText(const std::string& text) { return EscapeSQLValue(text); }
    std::string ReadIniValue(const std::string& file, const std::string& section, const std::string& def,
                             const std::string& key) {
        return ReadIniString(file, section, key, def);
    }
    bool WriteIniValue(const std::string& file, const std::string& section, const std::string& value,
                       const std::string& key) {
        return WriteIniString(file, section, key, value);
    }
};

}  // namespace svc
