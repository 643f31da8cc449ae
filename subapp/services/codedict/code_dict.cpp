// The dictionary bases: configuration readers, the generic XML and JSON
// loaders and the lookups.
#include "subapp/services/codedict/code_dict.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/config_xml.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;
using svcbase::LogMessage;

// Both classes hand on the property list of TBusinessObject unchanged, so neither adds a property
// of its own.
const svcbase::PropList& TCodeDict::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }
const svcbase::PropList& TBaseCodeDict::StaticProps() { return TCodeDict::StaticProps(); }

// ErrorInfo is created here because Fail, Clear and the loaders dereference it without a null
// test.
TCodeDict::TCodeDict() : ErrorInfo(NewDictErrorInfo()) {}

void TCodeDict::Fail(const std::string& label, const std::string& what) {
    std::string text = "[" + label + "]" + what;
    LogMessage(text);
    ErrorInfo->SetError(svc::err::kUnexpected, text);
}

// Turns whatever DoUpdateDict does into 0 or -1: a result of 2 becomes -1, and an exception goes
// through Fail into ErrorInfo first. Subclasses may therefore throw from DoUpdateDict.
int TCodeDict::UpdateDict(int32_t flag) {
    svcbase::MethodTrace trace("TCodeDict.UpdateDict");
    try {
        return DoUpdateDict(flag) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        Fail("TCodeDict.UpdateDict", e.what());
    } catch (...) {
        Fail("TCodeDict.UpdateDict", "unknown exception");
    }
    return -1;
}

// Resets only the error. TBaseCodeDict::Clear calls this before emptying its lists, so each load
// there starts without the previous error.
void TCodeDict::Clear() { ErrorInfo->Clear(); }

namespace {

// Opens a query on the withholding connection; false when it cannot run.
bool RunQuery(const std::string& sql, const dormath::Params& params, bool& hasRow, std::string& first) {
    auto con = Env().Connection();
    if (!con) return false;
    auto q = con->NewQuery();
    if (!q || !q->OpenSQL(sql, params)) return false;
    // An empty result is still a success: the function returns true with hasRow false and leaves
    // first as it was. Only column 0 of the first row is read, so a SELECT must name the wanted
    // column first.
    hasRow = !q->Eof();
    if (hasRow) first = q->GetFields()->GetField(0)->AsString();
    return true;
}

}  // namespace

// Narrows down in up to three queries, each run only when the one before found nothing. Being
// static it has no ErrorInfo, so a failed query and a missing row both come back as "" and differ
// only in the log.
std::string TCodeDict::GetConfigJOSN(const std::string& lxid, int32_t kjywrid) {
    svcbase::MethodTrace trace("TCodeDict.GetConfigJOSN");
    try {
        bool row = false;
        std::string text;
        if (!RunQuery("SELECT GZXX FROM PZB_NEW WHERE LXID=? AND Kjywrid=? ", {lxid, int64_t{kjywrid}}, row, text)) {
            DebugLogFmt("查询企业[%d]的[%s]类型信息出错，请检查！", kjywrid, lxid);
            return "";
        }
        if (row) return text;
        // Only the existence of a row matters in this second query; its text lands in a string
        // that is never read.
        std::string other;
        if (!RunQuery("SELECT GZXX FROM PZB_NEW WHERE Kjywrid=? ", {int64_t{kjywrid}}, row, other)) {
            DebugLogFmt("查询企业[%d]的[%s]类型信息出错，请检查！", kjywrid, lxid);
            return "";
        }
        if (row) return "";  // the agent has its own rows, but none of this type
        // Here the newest row of the type counts, whichever agent it belongs to. lxid is bound
        // twice, once for each question mark.
        if (!RunQuery("SELECT GZXX FROM PZB_NEW WHERE LXID=? AND GXSJ IN (SELECT MAX(GXSJ) FROM PZB_NEW WHERE LXID=?)",
                      {lxid, lxid}, row, text)) {
            DebugLogFmt("查询[%s]类型信息出错，请检查！", lxid);
            return "";
        }
        if (!row) {
            DebugLogFmt("企业[%d]的[%s]类型信息不存在，请检查！", kjywrid, lxid);
            return "";
        }
        return text;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TCodeDict.GetConfigJOSN]") + e.what());
    }
    return "";
}

// Unlike GetConfigJOSN, this has no check for other rows of the agent: an agent with rows of other
// types only still gets the newest row of this type.
std::string TCodeDict::GetConfigXML(const std::string& lxid, int32_t kjywrid) {
    try {
        bool row = false;
        std::string text;
        if (!RunQuery("SELECT Xmlwj FROM pzb WHERE LxID=? AND Kjywrid=? AND Gxsj IN "
                      "(SELECT MAX(Gxsj) FROM pzb WHERE LxID=? AND Kjywrid=?)",
                      {lxid, int64_t{kjywrid}, lxid, int64_t{kjywrid}}, row, text)) {
            DebugLogFmt("查询企业[%d]的[%s]类型信息出错，请检查！", kjywrid, lxid);
            return "";
        }
        if (row) return text;
        if (!RunQuery("SELECT Xmlwj FROM pzb WHERE LxID=? AND Gxsj IN (SELECT MAX(Gxsj) FROM pzb WHERE LxID=?)",
                      {lxid, lxid}, row, text)) {
            DebugLogFmt("查询[%s]类型信息出错，请检查！", lxid);
            return "";
        }
        if (!row) {
            DebugLogFmt("企业[%d]的[%s]类型信息不存在，请检查！", kjywrid, lxid);
            return "";
        }
        return text;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TCodeDict.GetConfigXML]") + e.what());
    }
    return "";
}

// ---- TBaseCodeDict ----

void TBaseCodeDict::Clear() {
    // aliases_ is not emptied, so aliases added once survive a reload, although both loaders call
    // Clear.
    TCodeDict::Clear();
    Codes.Clear();
    Names.Clear();
    ShortNames.Clear();
}

// One call adds one entry to each list. The lookups rely on this: a position found in one list is
// used as the index into another.
void TBaseCodeDict::AddRow(std::string code, std::string name, std::string shortName) {
    Codes.Add(std::move(code));
    Names.Add(std::move(name));
    ShortNames.Add(std::move(shortName));
}

// emplace keeps an existing key, so the first alias wins: after ("ABC", "1") and ("abc", "2"),
// AliasCode("Abc") gives "1".
void TBaseCodeDict::AddAlias(const std::string& name, const std::string& code) {
    aliases_.emplace(winsys::AsciiLower(name), code);
}

svc::OptText TBaseCodeDict::AliasCode(const std::string& name) const {
    auto it = aliases_.find(winsys::AsciiLower(name));
    if (it == aliases_.end()) return std::nullopt;
    return it->second;
}

int TBaseCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TBaseCodeDict.DoUpdateDict");
    try {
        // Clearing comes before reading, so a load that fails leaves the dictionary empty rather
        // than with its old rows.
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        // pugixml nodes are only handles into their document, so doc has to live as long as row is
        // used.
        pugi::xml_document doc;
        pugi::xml_node row = FirstConfigRow(doc, LXID, DictName, *ErrorInfo);
        if (!row) return -1;
        for (; row; row = row.next_sibling()) {
            // next_sibling also stops at comments and text between the elements; these carry no
            // attributes to read.
            if (row.type() != pugi::node_element) continue;
            try {
                std::string code = RowAttr(row, CodeKey.c_str());
                std::string name = RowAttr(row, NameKey.c_str());
                // Without a short-name key the name serves as both. It must be copied here, before
                // AddRow takes name by move.
                std::string shortName = ShortNameKey.empty() ? name : RowAttr(row, ShortNameKey.c_str());
                AddRow(std::move(code), std::move(name), std::move(shortName));
            } catch (const std::exception& e) {
                // The rows read so far stay loaded.
                ErrorInfo->SetError(svc::err::kUnexpected, std::string("[TBaseCodeDict.DoUpdateDict]") + e.what());
                // Counts as success: if the third row throws, two rows stay, UpdateDict returns 0
                // and ErrorInfo holds the reason.
                return 0;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TBaseCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// The false argument turns off parse exceptions, so bad text yields a discarded value. The "" that
// GetConfigJOSN returns for a missing row ends the same way, as empty text is not valid JSON.
nlohmann::json ReadJsonConfig(const std::string& lxid) {
    std::string text = winsys::Trim(TCodeDict::GetConfigJOSN(lxid, Env().KJYWRID()));
    return nlohmann::json::parse(text, nullptr, false);
}

// The result points into config, so the caller must keep that value alive while using the array,
// as PraseGzxx does with its local json.
const nlohmann::json* ConfigArray(const nlohmann::json& config, const std::string& arrayName) {
    if (config.is_discarded()) {
        LogMessage("字典未下发！");
        return nullptr;
    }
    if (!config.is_object()) return nullptr;
    auto arr = config.find(arrayName);
    return arr != config.end() && arr->is_array() ? &*arr : nullptr;
}

std::string JsonMemberText(const nlohmann::json& object, const std::string& member) {
    if (!object.is_object()) return "";
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) return "";
    // dump would keep the quotes and escapes of a string. So "abc" gives abc here, while the
    // number 5 gives "5" and true gives "true" below.
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// Missing members become "" and the row is still added. An exception midway gives -1, unlike in
// DoUpdateDict, though the rows added before it stay in the lists.
int TBaseCodeDict::PraseGzxx(const std::string& arrayName) {
    svcbase::MethodTrace trace("TBaseCodeDict.PraseGzxx");
    try {
        Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        nlohmann::json json = ReadJsonConfig(LXID);
        const nlohmann::json* arr = ConfigArray(json, arrayName);
        if (!arr) return -1;
        for (const auto& row : *arr) {
            std::string code = JsonMemberText(row, CodeKey);
            std::string name = JsonMemberText(row, NameKey);
            std::string shortName = ShortNameKey.empty() ? name : JsonMemberText(row, ShortNameKey);
            AddRow(std::move(code), std::move(name), std::move(shortName));
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TBaseCodeDict.PraseGzxx", e.what());
    }
    return -1;
}

// The three lists are filled in step; the bounds checks keep a subclass
// that fills them unevenly from reading past an end.
svc::OptText TBaseCodeDict::GetCodeByName(const std::string& name) {
    // Loaded names go before aliases, so an alias cannot override a name that the configuration
    // supplies.
    int i = Names.IndexOf(name);
    if (i >= 0 && static_cast<size_t>(i) < Codes.Count()) return Codes[i];
    return AliasCode(name);
}

svc::OptText TBaseCodeDict::GetNameByCode(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i >= 0 && static_cast<size_t>(i) < Names.Count()) return Names[i];
    return std::nullopt;
}

// Tries names, short names and aliases, then falls back to GetDefaultCode. As that gives "" unless
// overridden, an unknown text yields "" here and not none.
svc::OptText TBaseCodeDict::GetCodeByText(const std::string& text) {
    int i = Names.IndexOf(text);
    if (i >= 0 && static_cast<size_t>(i) < Codes.Count()) return Codes[i];
    i = ShortNames.IndexOf(text);
    if (i >= 0 && static_cast<size_t>(i) < Codes.Count()) return Codes[i];
    if (auto a = AliasCode(text)) return a;
    return GetDefaultCode();
}

svc::OptText TBaseCodeDict::GetShortNameByCode(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i >= 0 && static_cast<size_t>(i) < ShortNames.Count()) return ShortNames[i];
    return std::nullopt;
}

// Works in both directions: with code "0101" named "Wages", "Wages" gives "0101" and "0101" gives
// "Wages". A text that is both a name and a code is taken as a name. Aliases and the default code
// play no part.
svc::OptText TBaseCodeDict::GetCodeOrName(const std::string& text) {
    int i = Names.IndexOf(text);
    if (i >= 0 && static_cast<size_t>(i) < Codes.Count()) return Codes[i];
    i = ShortNames.IndexOf(text);
    if (i >= 0 && static_cast<size_t>(i) < Codes.Count()) return Codes[i];
    i = Codes.IndexOf(text);
    if (i >= 0 && static_cast<size_t>(i) < Names.Count()) return Names[i];
    return std::nullopt;
}

// Any non-empty argument comes back as it is, with no check of its form.
std::string MonthOrCurrent(const std::string& sdyf) { return sdyf.empty() ? Env().CurrentSDYF() : sdyf; }

}  // namespace codedict
