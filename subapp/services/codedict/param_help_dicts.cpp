// Business parameters, follow-help hints, tax-burden modes and residence
// years.
#include "subapp/services/codedict/param_help_dicts.h"

#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

const svcbase::PropList& TYWCSCodeDict::StaticProps() { return TCodeDict::StaticProps(); }
const svcbase::PropList& TFollowHelpCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TFDFSCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }
const svcbase::PropList& TJZNSCodeDict::StaticProps() { return TBaseCodeDict::StaticProps(); }

static DictClassRegistrar gYwcsSlot(DictSlot::YWCS, &MakeDict<TYWCSCodeDict>);
static DictClassRegistrar gHelpSlot(DictSlot::FollowHelp, &MakeDict<TFollowHelpCodeDict>);
static DictClassRegistrar gFdfsSlot(DictSlot::FDFS, &MakeDict<TFDFSCodeDict>);
static DictClassRegistrar gJznsSlot(DictSlot::JZNS, &MakeDict<TJZNSCodeDict>);

// ---- business parameters ----

TYWCSCodeDict::TYWCSCodeDict() {
    DictName = "业务参数";
    LXID = "1017";
}

int TYWCSCodeDict::DoUpdateDict(int32_t) {
    try {
        Clear();
        XZCFSBJG.clear();
        SFYXLSGZ.clear();
        BDSXSJ.clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        std::string text = winsys::Trim(GetConfigXML(LXID, Env().KJYWRID()));
        if (text.empty()) {
            ErrorInfo->SetError(kErrNoConfig, svcbase::Format(kNoConfigText, DictName));
            return -1;
        }
        pugi::xml_document doc;
        auto parsed = doc.load_buffer(text.data(), text.size());
        if (!parsed) throw std::runtime_error(std::string("XML: ") + parsed.description());
        pugi::xml_node root = doc.document_element();
        pugi::xml_node x = root.child("XZCFSBJG");
        if (!x) {
            ErrorInfo->SetError(kErrBadConfig, svcbase::Format(kBadConfigText, DictName));
            return -1;
        }
        XZCFSBJG = x.text().get();
        pugi::xml_node s = root.child("SFYXLSGZ"), b = root.child("BDSXSJ");
        SFYXLSGZ = s ? s.text().get() : "-1";
        BDSXSJ = b ? b.text().get() : "-1";
        return 0;
    } catch (const std::exception& e) {
        Fail("TYWCSCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

// ---- follow-help ----

TFollowHelpCodeDict::TFollowHelpCodeDict() { DictName = "跟随式帮助"; }

int TFollowHelpCodeDict::DoUpdateDict(int32_t) {
    try {
        return ReLoadDict(Env().ConfigsPath() + "FollowHelp.dat");
    } catch (const std::exception& e) {
        Fail("TFollowHelpCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

int TFollowHelpCodeDict::ReLoadDict(const std::string& fileName) {
    try {
        std::string area = Env().AreaCode().substr(0, 4);
        Clear();
        HelpFile = fileName;
        pugi::xml_document doc;
        auto parsed = doc.load_file(winsys::ToNativePath(fileName).c_str());
        if (!parsed) throw std::runtime_error("cannot read " + fileName + ": " + parsed.description());
        for (pugi::xml_node row : doc.document_element().children()) {
            if (row.type() != pugi::node_element) continue;
            std::string caption = row.attribute("Caption").value();
            std::string prop = row.attribute("PropName").value();
            std::string hint = row.attribute("Hint").value();
            for (pugi::xml_node v : row.children()) {
                if (v.type() != pugi::node_element) continue;
                std::string code = v.attribute("XZQHDM").value();
                if (!code.empty() && area.find(code) != std::string::npos) hint = v.attribute("Hint").value();
            }
            AddRow(prop, hint, caption);
        }
        Loaded = true;
        return 0;
    } catch (const std::exception& e) {
        Fail("TFollowHelpCodeDict.ReLoadDict", e.what());
    }
    return -1;
}

svc::OptText TFollowHelpCodeDict::HintByPropName(const std::string& propName, const std::string& prefix) {
    if (!Loaded) return std::string();
    svc::OptText r;
    try {
        if (!prefix.empty()) r = GetNameByCode(prefix + "_" + propName);
        if (!r || r->empty()) r = GetNameByCode(propName);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFollowHelpCodeDict.HintByPropName]") + e.what());
    }
    return r;
}

int TFollowHelpCodeDict::SetPropNameByCaption(const std::string& caption, const std::string& propName) {
    int i = ShortNames.IndexOf(caption);
    if (i < 0) return -1;
    if (Codes[i].find("ZDYL") != std::string::npos) Codes.Set(i, propName);
    return 0;
}

int TFollowHelpCodeDict::Save() {
    if (HelpFile.empty()) return -1;
    try {
        std::string path = winsys::ToNativePath(HelpFile);
        pugi::xml_document doc;
        auto parsed = doc.load_file(path.c_str());
        if (!parsed) throw std::runtime_error("cannot read " + HelpFile + ": " + parsed.description());
        size_t i = 0;
        for (pugi::xml_node row : doc.document_element().children()) {
            if (row.type() != pugi::node_element) continue;
            if (i >= Codes.Count()) throw std::runtime_error("帮助文件的行数多于已加载的行数");
            if (!Codes[i].empty()) {
                pugi::xml_attribute a = row.attribute("PropName");
                if (!a) a = row.append_attribute("PropName");
                a.set_value(Codes[i].c_str());
            }
            ++i;
        }
        Loaded = true;
        std::ostringstream out;
        doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        if (!winsys::WriteFileAtomic(path, out.str())) throw std::runtime_error("cannot write " + HelpFile);
        return 0;
    } catch (const std::exception& e) {
        Fail("TFollowHelpCodeDict.Save", e.what());
    }
    return -1;
}

// ---- tax-burden modes ----

namespace {

struct Mode {
    const char* code;
    const char* name;
    const char* shortName;  // nullptr: none
    const char* second;
};

constexpr Mode kModes[] = {
    {"0", "自行负担", "自行负担", "01"},       {"1", "雇主全额负担", "全额负担", "02"},
    {"2", "雇主定额负担", "定额负担", "04"},   {"3", "雇主比例负担", "比例负担", "03"},
    {"4", "雇主负担超原国税额", "超原居住国税款", "05"},
    {"5", "实发收入", nullptr, "06"},           {"6", "应纳税额", nullptr, "07"},
};

}  // namespace

TFDFSCodeDict::TFDFSCodeDict() {
    DictName = "雇主负担方式";
    LXID = "X001";
}

void TFDFSCodeDict::Clear() {
    TBaseCodeDict::Clear();
    SecondCodes.clear();
}

int TFDFSCodeDict::DoUpdateDict(int32_t) {
    try {
        Clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        for (const Mode& m : kModes) {
            Codes.Add(m.code);
            Names.Add(m.name);
            if (m.shortName) ShortNames.Add(m.shortName);
            SecondCodes.emplace_back(m.second);
        }
        return 0;
    } catch (const std::exception& e) {
        Fail("TFDFSCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

int TFDFSCodeDict::CodeAt(size_t i) const {
    return i < Codes.Count() ? winsys::StrToIntDef(Codes[i], 0) : winsys::StrToIntDef(kModes[i].code, 0);
}

svc::OptText TFDFSCodeDict::GetSecondCodeByCode(const std::string& code) {
    int i = Codes.IndexOf(code);
    if (i < 0 || static_cast<size_t>(i) >= SecondCodes.size()) return std::nullopt;
    return SecondCodes[i];
}

svc::OptText TFDFSCodeDict::ListBySDXM(const std::string& sdxm, const TextList& list) {
    auto service = svc::QueryIntf<svc::ICodeDictService>(Env().DictService());
    auto items = service ? service->GetSDXMCodeDict() : svc::Ref<svc::ISDXMCodeDict>();
    if (!items) return std::nullopt;
    auto first = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n && i < list.Count(); ++i) s += (i ? "\r\n" : "") + list[i];
        return s;
    };
    if (sdxm == items->GetCode0101() || sdxm == items->GetName0101()) return first(4);
    if (sdxm == items->GetCode0401() || sdxm == items->GetName0401()) return first(2);
    for (const std::string& c : {items->GetCode0102(), items->GetCode0104(), items->GetCode0103(), items->GetName0102(),
                                 items->GetName0104(), items->GetName0103()})
        if (sdxm == c) return list.Text();
    return std::nullopt;
}

// ---- residence years ----

TJZNSCodeDict::TJZNSCodeDict() {
    DictName = "在华居住年数";
    LXID = "X002";
}

int TJZNSCodeDict::DoUpdateDict(int32_t) {
    try {
        Clear();
        svcbase::DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        for (const auto& [code, name] : {std::pair{"0.00", "不满1年"}, std::pair{"1.00", "满1年不满5年"},
                                         std::pair{"5.00", "满5年不满6年"}, std::pair{"6.00", "超过6年"}})
            AddRow(code, name, name);
        return 0;
    } catch (const std::exception& e) {
        Fail("TJZNSCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

}  // namespace codedict
