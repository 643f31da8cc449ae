// Payment ratios and depository branches: loads and lookups.
#include "subapp/services/codedict/payment_ratio_dict.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/config_xml.h"
#include "subapp/services/codedict/code_dict.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;
using svcbase::LogMessage;
using winsys::Currency;

const svcbase::PropList& TSHGXHLJSBLCodeDict::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }
const svcbase::PropList& TZDGXHLFJXXCodeDict::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }
const svcbase::PropList& TZDGXHLFJXXCodeDict_XML::StaticProps() { return TZDGXHLFJXXCodeDict::StaticProps(); }

// ---- payment ratios ----

TSHGXHLJSBLCodeDict::TSHGXHLJSBLCodeDict() : ErrorInfo(NewDictErrorInfo()) { DoUpdateDict(0); }

int TSHGXHLJSBLCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TSHGXHLJSBLCodeDict.DoUpdateDict");
    auto fail = [this](const std::string& what) {
        std::string text = "[TSHGXHLJSBLCodeDict.DoUpdateDict]" + what;
        LogMessage(text);
        ErrorInfo->SetError(svc::err::kUnexpected, text);
        return -1;
    };
    try {
        ZfbldmList.Clear();
        ZfblmcList.Clear();
        ZfblList.Clear();
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        pugi::xml_document doc;
        pugi::xml_node row = FirstConfigRow(doc, LXID, DictName, *ErrorInfo);
        if (!row) return -1;
        for (; row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element) continue;
            try {
                std::string code = RowAttr(row, "Zfbldm");
                std::string name = RowAttr(row, "Zfblmc");
                std::string ratio = RowAttr(row, "Zfbl");
                auto v = Currency::Parse(ratio);
                if (!v) throw std::runtime_error("'" + ratio + "'不是有效的数值");
                std::string percent = v->Mul(100).ToString(2, winsys::Rounding::HalfUp);
                ZfblmcList.Add(name);
                ZfbldmList.Add(code);
                ZfblList.Add(percent);
            } catch (const std::exception& e) {
                // The rows read before stay.
                ErrorInfo->SetError(svc::err::kUnexpected, std::string("[TSHGXHLJSBLCodeDict.DoUpdateDict]") + e.what());
                break;
            }
        }
        for (int i = 0; i < 4; ++i) {
            Zfbldm[i] = std::to_string(i + 1);
            Zfblmc[i] = GetZfblmcByDm(Zfbldm[i]);
            Zfbl[i] = GetZfblByDm(Zfbldm[i]);
        }
        return 0;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

Currency TSHGXHLJSBLCodeDict::RatioAt(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= ZfblList.Count()) return Currency();
    return Currency::Parse(ZfblList[i]).value_or(Currency());
}

Currency TSHGXHLJSBLCodeDict::GetZfblByDm(const std::string& code) { return RatioAt(ZfbldmList.IndexOf(code)); }
Currency TSHGXHLJSBLCodeDict::GetZfblByMc(const std::string& name) { return RatioAt(ZfblmcList.IndexOf(name)); }

std::string TSHGXHLJSBLCodeDict::GetZfblmcByDm(const std::string& code) {
    int i = ZfbldmList.IndexOf(code);
    return i < 0 ? std::string() : ZfblmcList[i];
}

std::string TSHGXHLJSBLCodeDict::GetZfbldmByMc(const std::string& name) {
    int i = ZfblmcList.IndexOf(name);
    return i < 0 ? std::string() : ZfbldmList[i];
}

// ---- depository branches ----

TZDGXHLFJXXCodeDict::TZDGXHLFJXXCodeDict(bool load) : ErrorInfo(NewDictErrorInfo()) {
    if (load) UpdateDict(0);
}

std::string TZDGXHLFJXXCodeDict::Other(const TextList& by, const TextList& of, const std::string& value) {
    int i = by.IndexOf(value);
    if (i < 0 || static_cast<size_t>(i) >= of.Count()) return "";
    return of[i];
}

void TZDGXHLFJXXCodeDict::Append(std::string djxh, std::string code, std::string name) {
    DjxhList.Add(std::move(djxh));
    ZgswjgdmList.Add(std::move(code));
    ZgswjgmcList.Add(std::move(name));
}

int TZDGXHLFJXXCodeDict::FailLoad(const std::string& what) {
    std::string text = "[TZDGXHLFJXXCodeDict.UpdateDict]" + what;
    LogMessage(text);
    ErrorInfo->SetError(svc::err::kUnexpected, text);
    return -1;
}

// A second load appends the rows again: the lists are not emptied first.
int TZDGXHLFJXXCodeDict::UpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZDGXHLFJXXCodeDict.UpdateDict");
    try {
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", "中登公司分局信息", "zdgsxxGz");
        nlohmann::json j = ReadJsonConfig("zdgsxxGz");
        if (j.is_discarded()) throw std::runtime_error("规则[zdgsxxGz]未下发或不是JSON格式");
        auto arr = j.is_object() ? j.find("zdgsxxLb") : j.end();
        if (!j.is_object() || arr == j.end() || !arr->is_array()) throw std::runtime_error("缺少[zdgsxxLb]");
        for (const auto& e : *arr)
            Append(JsonMemberText(e, "djxh"), JsonMemberText(e, "zgswjgdm"), JsonMemberText(e, "zgswjgmc"));
        DefaultDjxh = kDefaultDjxh;
        return 0;
    } catch (const std::exception& e) {
        return FailLoad(e.what());
    }
}

TZDGXHLFJXXCodeDict_XML::TZDGXHLFJXXCodeDict_XML() : TZDGXHLFJXXCodeDict(false) { UpdateDict(0); }

int TZDGXHLFJXXCodeDict_XML::UpdateDict(int32_t) {
    svcbase::MethodTrace trace("TZDGXHLFJXXCodeDict.UpdateDict");
    try {
        pugi::xml_document doc;
        pugi::xml_node row = FirstConfigRow(doc, "1032", DictName, *ErrorInfo);
        if (!row) return -1;
        for (; row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element) continue;
            std::string djxh = RowAttr(row, "djxh"), code = RowAttr(row, "zgswjgDm"), name = RowAttr(row, "zgswjgmc");
            Append(djxh, code, name);
        }
        DefaultDjxh = kDefaultDjxh;
        return 0;
    } catch (const std::exception& e) {
        return FailLoad(e.what());
    }
}

}  // namespace codedict
