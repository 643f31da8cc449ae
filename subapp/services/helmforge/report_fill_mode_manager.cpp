// The report fill-mode manager: loading the fill-mode file, the per-agent
// enabled reports, and the lists of modes, categories and reports.
#include "subapp/services/helmforge/report_fill_mode_manager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/rep_fill_mode_file.h"
#include "subapp/services/helmforge/tax_links.h"
#include "subapp/services/helmforge/text_lists.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace helmforge {

namespace {

constexpr const char* kEnabledKey = "EnabledSDXM";
constexpr const char* kInitedKey = "SDXMInited";

svcbase::PropInfo EnableProp() {
    svcbase::PropInfo p;
    p.name = "Enable";
    p.typeName = "Boolean";
    p.kind = svcbase::TypeKind::Enumeration;
    p.minValue = 0;
    p.maxValue = 1;
    p.names = {"False", "True"};
    p.get = [](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue(int64_t(static_cast<const TRFModeReportItem&>(o).Enable ? 1 : 0));
    };
    p.set = [](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
        static_cast<TRFModeReportItem&>(o).SetEnable(std::get<int64_t>(v) != 0);
    };
    return p;
}

int StrictInt(const std::string& s) {
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used);
    } catch (const std::exception&) {
        used = std::string::npos;
    }
    if (used != s.size()) throw std::invalid_argument("'" + s + "' is not a valid integer value");
    return v;
}

// Removes the deciphered file whatever way the load ends.
struct RemoveOnExit {
    std::string path;
    ~RemoveOnExit() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(winsys::ToNativePath(path), ec);
    }
};

}  // namespace

std::string RepFillModeSection() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("当前扣缴义务人不存在！");
    return "RepFillMode_" + std::to_string(agent->GetKJYWRID());
}

// ---- reports

const svcbase::PropList& TRFModeReportItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TRFModeReportItem>(Inherited::StaticProps(), [](auto& b) {
        b.String("Name", &TRFModeReportItem::Name)
            .String("Code", &TRFModeReportItem::Code)
            .Custom(EnableProp())
            .Bool("IsMust", &TRFModeReportItem::IsMust)
            .String("NbFuncCode", &TRFModeReportItem::NbFuncCode);
    });
    return list;
}

svc::Ref<svc::ITaxItemManager> TRFModeReportItem::GetTaxManager() {
    if (!manager_) {
        if (svc::IsGuidText(Code)) manager_ = GetTaxService()->GetManagerByIID(Code);
        if (!manager_) throw std::runtime_error(svcbase::Format("未找到[%s]相关的税项管理对象！", Name));
    }
    return manager_;
}

void TRFModeReportItem::SetEnable(bool v) {
    if (v == Enable || updating_) {
        Enable = v;
        return;
    }
    svcbase::MethodTrace t("TRFModeReportItem.SetEnable");
    try {
        std::string section = RepFillModeSection();
        auto config = globalvars::GetUserConfig();
        std::vector<std::string> list;
        for (auto& code : SplitDelimited(config->ReadUserValue(section, kEnabledKey, ""), '|'))
            if (IndexOfText(list, code) < 0) list.push_back(code);
        int at = IndexOfText(list, Code);
        if (v && at < 0) list.push_back(Code);
        if (!v && at >= 0) list.erase(list.begin() + at);
        std::sort(list.begin(), list.end(),
                  [](const std::string& a, const std::string& b) { return winsys::AsciiUpper(a) < winsys::AsciiUpper(b); });
        config->WriteUserValue(section, kEnabledKey, JoinDelimited(list, '|'));
        Enable = v;
    } catch (const std::exception& e) {
        t.Fail(e.what());
    }
}

void TRFModeReportItem::AssignFrom(svc::IBusinessObject* source) {
    Inherited::AssignFrom(source);
    if (auto src = svc::QueryIntf<svc::IRFModeReportItem>(svc::Ref<svc::IInterface>(source)))
        manager_ = src->GetTaxManager();
}

void* TRFModeReportItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IRFModeReportItems::kIID)) return static_cast<svc::IRFModeReportItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IRFModeReportItem> TRFModeReportItems::GetReport(int index) {
    return svc::QueryIntf<svc::IRFModeReportItem>(GetItem(index));
}

int TRFModeReportItems::IndexOf(svc::IRFModeReportItem* item) {
    for (int i = 0; i < GetCount(); ++i)
        if (item && GetReport(i)->GetObject() == item->GetObject()) return i;
    return -1;
}

int TRFModeReportItems::IndexOfCode(const std::string& code) {
    for (int i = 0; i < GetCount(); ++i)
        if (GetReport(i)->GetCode() == code) return i;
    return -1;
}

int TRFModeReportItems::IndexOfName(const std::string& name) {
    for (int i = 0; i < GetCount(); ++i)
        if (GetReport(i)->GetReportName() == name) return i;
    return -1;
}

svc::Ref<svc::IRFModeReportItem> TRFModeReportItems::NewItem() {
    svc::Ref<svc::IRFModeReportItem> item(new TRFModeReportItem());
    Add(item.get());
    return item;
}

int TRFModeReportItems::Insert(int index, svc::IRFModeReportItem* item) {
    int n = Add(item);
    for (int i = n; i > index && i > 0; --i) Exchange(i, i - 1);
    return std::min(index, n);
}

int TRFModeReportItems::Remove(svc::IRFModeReportItem* item) {
    int at = IndexOf(item);
    if (at >= 0) Delete(at);
    return at;
}

void TRFModeReportItems::Assign(svc::IRFModeReportItems* source, bool clearFirst) {
    try {
        if (clearFirst) Clear();
        if (!source) return;
        for (int i = 0; i < source->GetCount(); ++i) NewItem()->AssignFrom(source->GetReport(i).get());
    } catch (const std::exception& e) {
        svcbase::LogMessage(e.what());
    }
}

// ---- categories

const svcbase::PropList& TRFModeCategoryItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TRFModeCategoryItem>(Inherited::StaticProps(), [](auto& b) {
        b.String("Name", &TRFModeCategoryItem::Name)
            .String("Code", &TRFModeCategoryItem::Code);
        svcbase::PropInfo p;
        p.name = "Enable";
        p.typeName = "Boolean";
        p.kind = svcbase::TypeKind::Enumeration;
        p.maxValue = 1;
        p.names = {"False", "True"};
        p.writable = false;
        p.get = [](const svcbase::TBusinessObject& o) {
            return svcbase::PropValue(int64_t(static_cast<const TRFModeCategoryItem&>(o).EnableProp() ? 1 : 0));
        };
        b.Custom(std::move(p));
    });
    return list;
}

TRFModeCategoryItem::TRFModeCategoryItem() : reports_(new TRFModeReportItems()) {}
TRFModeCategoryItem::~TRFModeCategoryItem() { reports_->Clear(); }

bool TRFModeCategoryItem::GetEnable() {
    for (int i = 0; i < reports_->GetCount(); ++i)
        if (reports_->GetReport(i)->GetEnable()) return true;
    return false;
}

svc::Ref<svc::IRFModeReportItems> TRFModeCategoryItem::NewReportItems() {
    return svc::Ref<svc::IRFModeReportItems>(new TRFModeReportItems());
}

void TRFModeCategoryItem::AssignFrom(svc::IBusinessObject* source) {
    Inherited::AssignFrom(source);
    if (auto src = svc::QueryIntf<svc::IRFModeCategoryItem>(svc::Ref<svc::IInterface>(source)))
        reports_->Assign(src->GetReportItems().get(), false);
}

void* TRFModeCategoryItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IRFModeCategoryItems::kIID)) return static_cast<svc::IRFModeCategoryItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IRFModeCategoryItem> TRFModeCategoryItems::GetCategory(int index) {
    return svc::QueryIntf<svc::IRFModeCategoryItem>(GetItem(index));
}

int TRFModeCategoryItems::IndexOf(svc::IRFModeCategoryItem* item) {
    for (int i = 0; i < GetCount(); ++i)
        if (item && GetCategory(i)->GetObject() == item->GetObject()) return i;
    return -1;
}

int TRFModeCategoryItems::IndexOfName(const std::string& name) {
    for (int i = 0; i < GetCount(); ++i)
        if (GetCategory(i)->GetCategoryName() == name) return i;
    return -1;
}

int TRFModeCategoryItems::IndexOfCode(const std::string& code) {
    for (int i = 0; i < GetCount(); ++i)
        if (winsys::SameText(GetCategory(i)->GetCode(), code)) return i;
    return -1;
}

svc::Ref<svc::IRFModeCategoryItem> TRFModeCategoryItems::NewItem() {
    svc::Ref<svc::IRFModeCategoryItem> item(new TRFModeCategoryItem());
    Add(item.get());
    return item;
}

int TRFModeCategoryItems::Insert(int index, svc::IRFModeCategoryItem* item) {
    int n = Add(item);
    for (int i = n; i > index && i > 0; --i) Exchange(i, i - 1);
    return std::min(index, n);
}

int TRFModeCategoryItems::Remove(svc::IRFModeCategoryItem* item) {
    int at = IndexOf(item);
    if (at >= 0) Delete(at);
    return at;
}

void TRFModeCategoryItems::Assign(svc::IRFModeCategoryItems* source, bool clearFirst) {
    try {
        if (clearFirst) Clear();
        if (!source) return;
        for (int i = 0; i < source->GetCount(); ++i) NewItem()->AssignFrom(source->GetCategory(i).get());
    } catch (const std::exception& e) {
        svcbase::LogMessage(e.what());
    }
}

// ---- modes

const svcbase::PropList& TRepFillModeItem::StaticProps() { return Inherited::StaticProps(); }

TRepFillModeItem::TRepFillModeItem() : categories_(new TRFModeCategoryItems()) {}
TRepFillModeItem::~TRepFillModeItem() { categories_->Clear(); }

void TRepFillModeItem::SetDescription(const std::string& v) { description_ = DecodeModeDescription(v); }

std::string TRepFillModeItem::FindName(const std::string& code) {
    for (int i = 0; i < categories_->GetCount(); ++i) {
        auto cat = categories_->GetCategory(i);
        if (winsys::SameText(cat->GetCode(), code)) return cat->GetCategoryName();
        auto reports = cat->GetReportItems();
        for (int j = 0; j < reports->GetCount(); ++j) {
            auto rep = reports->GetReport(j);
            if (winsys::SameText(rep->GetNbFuncCode(), code)) return rep->GetReportName();
        }
    }
    return {};
}

void* TRepFillModeItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::IRepFillModeItems::kIID)) return static_cast<svc::IRepFillModeItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IRepFillModeItem> TRepFillModeItems::GetMode(int index) {
    return svc::QueryIntf<svc::IRepFillModeItem>(GetItem(index));
}

svc::Ref<svc::IRepFillModeItem> TRepFillModeItems::GetItemByMode(int mode) {
    int at = IndexOfMode(mode);
    return at < 0 ? svc::Ref<svc::IRepFillModeItem>() : GetMode(at);
}

int TRepFillModeItems::SetItemByMode(int mode, svc::IRepFillModeItem* item) {
    int at = IndexOfMode(mode);
    if (at >= 0) SetItem(at, item);
    return at;
}

void TRepFillModeItems::SetMode(int index, svc::IRepFillModeItem* item) { SetItem(index, item); }

int TRepFillModeItems::IndexOf(svc::IRepFillModeItem* item) {
    auto want = svc::QueryIntf<svc::IBusinessObject>(svc::Ref<svc::IInterface>(item));
    for (int i = 0; i < GetCount(); ++i) {
        auto have = svc::QueryIntf<svc::IBusinessObject>(GetItem(i));
        if (want && have && have->GetObject() == want->GetObject()) return i;
    }
    return -1;
}

int TRepFillModeItems::IndexOfMode(int mode) {
    for (int i = 0; i < GetCount(); ++i)
        if (GetMode(i)->GetMode() == mode) return i;
    return -1;
}

int TRepFillModeItems::IndexOfCaption(const std::string& caption) {
    for (int i = 0; i < GetCount(); ++i)
        if (winsys::SameText(GetMode(i)->GetCaption(), caption)) return i;
    return -1;
}

svc::Ref<svc::IRepFillModeItem> TRepFillModeItems::NewItem() {
    svc::Ref<svc::IRepFillModeItem> item(new TRepFillModeItem());
    Add(item.get());
    return item;
}

// ---- the manager

const svcbase::PropList& TReportFillModeManager::StaticProps() { return Inherited::StaticProps(); }

TReportFillModeManager::TReportFillModeManager() : modes_(new TRepFillModeItems()) {
    try {
        ComputeSection();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TReportFillModeManager.Create]") + e.what());
        return;
    }
    LoadModeFromINI();
    LoadItemFromXML();
}

TReportFillModeManager::~TReportFillModeManager() { modes_->Clear(); }

void TReportFillModeManager::ComputeSection() { section_ = RepFillModeSection(); }

std::string TReportFillModeManager::ReadValue(const std::string& key, const std::string& def) {
    return globalvars::GetUserConfig()->ReadUserValue(section_, key, def);
}

void TReportFillModeManager::WriteValue(const std::string& key, const std::string& value) {
    globalvars::GetUserConfig()->WriteUserValue(section_, key, value);
}

void TReportFillModeManager::LoadModeFromINI() {
    svcbase::MethodTrace t("TReportFillModeManager.LoadModeFromINI");
    try {
        mode_ = 2;
        std::string value = ReadValue(kEnabledKey, "NULL");
        storedList_ = value != "NULL" && !value.empty();
        if (storedList_) enabled_ = SplitDelimited(value, '|');
    } catch (const std::exception& e) {
        t.Fail(e.what());
    }
}

bool TReportFillModeManager::DropReport(svc::ITaxItemManager* manager) {
    std::string name = manager->GetItemCaption();
    auto same = [&](svc::Ref<svc::ITaxItemManager> other) { return other && other->GetItemCaption() == name; };
    auto agent = globalvars::GetKjywrInfo();
    if (agent && agent->GetNJLQBABZ() == 0 && same(GetTaxService()->GetTaxNJLQManager())) return true;
    if (globalvars::GetPlatformManager()->GetCurrentXZQHDM().rfind("32", 0) == 0 &&
        same(GetTaxService()->GetTaxWJRYSYJJManager()))
        return true;
    auto sys = globalvars::GetSysConfig();
    if (!sys->GetShowGRFWCZSD() && same(GetTaxService()->GetTaxGRFWCZSDManager())) return true;
    if (!sys->GetCanSyylbxUse() && same(GetTaxService()->GetTaxSYYLJManager())) return true;
    return false;
}

bool TReportFillModeManager::LoadItemFromXML() {
    svcbase::MethodTrace t("TReportFillModeManager.LoadItemFromXML");
    std::vector<std::string> enabledBefore = enabled_;
    try {
        std::string source = globalvars::GetSubAppInfo()->GetConfigsPath() + "RepFillMode.dat";
        auto funcs = globalvars::GetBaseFuncs();
        RemoveOnExit temp{funcs->GetTempFileName(".~tmp")};
        if (!funcs->DecryptFile(source, temp.path, 0, globalvars::GetGlobalVars()->GetDataFileKey())) {
            svcbase::DebugLog("系统异常，解密失败！");
            throw std::runtime_error("系统异常，解密失败！");
        }
        TXMLRepFillModeConfigType cfg = LoadRepFillModeConfig(temp.path);
        if (mode_ != 1 && mode_ != 2) mode_ = StrictInt(cfg.DefalutMode);
        uniqueId_ = cfg.UniqueID;
        // The modes are built aside and replace the kept ones only when the
        // whole file has loaded, so a failed load leaves the last good modes.
        svc::Ref<svc::IRepFillModeItems> modes(new TRepFillModeItems());
        for (auto& m : cfg.RepFillModes) {
            auto mode = modes->NewItem();
            int number = StrictInt(m.MODE);
            mode->SetMode(number);
            mode->SetCaption(m.CAPTION);
            mode->SetDescription(winsys::Trim(m.RepFileDesc));
            for (auto& c : m.RepCategories) {
                auto cat = mode->GetCategories()->NewItem();
                cat->SetCategoryName(c.CAPTION);
                cat->SetCode(c.CODE);
                for (auto& r : c.Reports) {
                    if (!svc::IsGuidText(r.CLASS))
                        throw std::invalid_argument("'" + r.CLASS + "' is not a valid GUID value");
                    auto manager = GetTaxService()->GetManagerByIID(r.CLASS);
                    if (!manager || DropReport(manager.get())) continue;
                    auto report = cat->GetReportItems()->NewItem();
                    report->BeginUpdate();
                    report->SetReportName(manager->GetItemCaption());
                    report->SetCode(r.CLASS);
                    report->SetEnable(winsys::SameText(r.ENABLE, "TRUE"));
                    report->SetIsMust(winsys::SameText(r.ISMUST, "TRUE"));
                    report->SetNbFuncCode(r.NbFuncCode);
                    report->SetTaxManager(manager.get());
                    if (report->GetIsMust()) {
                        report->SetEnable(true);
                    } else if (number == 2) {
                        if (storedList_)
                            report->SetEnable(IndexOfText(enabled_, r.CLASS) >= 0);
                        else if (report->GetEnable() && IndexOfText(enabled_, r.CLASS) < 0)
                            enabled_.push_back(r.CLASS);
                    }
                    LoadItemFromDKDJData(report.get());
                    report->EndUpdate();
                }
            }
        }
        if (modes->IndexOfMode(2) < 0) throw std::runtime_error(svcbase::Format("填写模式[%d]不存在！", 2));
        auto inForce = modes->GetItemByMode(2);
        if (!inForce) {
            enabled_ = enabledBefore;
            svcbase::LogMessageFmt("未找到填写模式[%d]。", mode_);
            return false;
        }
        modes_->Clear();
        for (int i = 0; i < modes->GetCount(); ++i) modes_->Add(modes->GetItem(i).get());
        inForce_ = inForce;
        storedList_ = true;
        WriteValue(kEnabledKey, JoinDelimited(enabled_, '|'));
        if (ReadValue(kInitedKey, "0") == "0") WriteValue(kInitedKey, "1");
        return true;
    } catch (const std::exception& e) {
        enabled_ = enabledBefore;
        t.Fail(e.what());
        return false;
    }
}

void TReportFillModeManager::LoadItemFromDKDJData(svc::IRFModeReportItem* report) {
    svcbase::MethodTrace t("TReportFillModeManager.LoadItemFromDKDJData");
    try {
        auto conn = globalvars::GetDKDJConnection();
        if (report->GetEnable() || ReadValue(kInitedKey, "0") != "0") return;
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) return;
        int64_t kjywrid = agent->GetKJYWRID();
        // A manager of several income items has declared data when any of them has.
        std::vector<std::string> codes;
        for (auto& c : SplitCommaText(report->GetTaxManager()->GetSDXMList()))
            if (!c.empty()) codes.push_back(c);
        if (codes.empty()) return;
        std::string marks;
        for (size_t i = 0; i < codes.size(); ++i) marks += i ? ",?" : "?";
        for (auto& month : DeclaredMonths()) {
            dormath::Params params{kjywrid, month};
            for (auto& c : codes) params.emplace_back(c);
            auto q = conn->NewQuery();
            if (!q->OpenSQL("SELECT 1 FROM SBCB WHERE KJYWRID = ? AND SDYF = ? AND SDXM IN (" + marks + ") AND RS > 0",
                            params)) {
                svcbase::LogMessage(svc::err::kDatabaseText);
                return;
            }
            if (!q->Eof()) {
                report->SetEnable(true);
                if (IndexOfText(enabled_, report->GetCode()) < 0) enabled_.push_back(report->GetCode());
                return;
            }
        }
    } catch (const std::exception& e) {
        t.Fail(e.what());
    }
}

svc::Ref<svc::IRFModeCategoryItems> TReportFillModeManager::GetCategory() {
    if (inForce_) return inForce_->GetCategories();
    return NewRFModeCategoryItems();
}

std::string TReportFillModeManager::FindCategory(const std::string& code) {
    return inForce_ ? inForce_->FindName(code) : std::string();
}

void TReportFillModeManager::SetFillMode(int mode) {
    svcbase::MethodTrace t("TReportFillModeManager.SetFillMode");
    try {
        ComputeSection();
        if (modes_->IndexOfMode(2) < 0) throw std::runtime_error(svcbase::Format("填写模式[%d]不存在！", 2));
        inForce_ = modes_->GetItemByMode(2);
        mode_ = mode;
        WriteValue("MODE", std::to_string(mode));
    } catch (const std::exception& e) {
        t.Fail(e.what());
    }
}

void TReportFillModeManager::CheckFillMode() {
    svcbase::MethodTrace t("TReportFillModeManager.CheckFillMode");
    SetFillMode(2);
}

void TReportFillModeManager::Reload() {
    ComputeSection();
    enabled_.clear();
    LoadModeFromINI();
    LoadItemFromXML();
    CheckFillMode();
}

svc::Ref<svc::IRFModeCategoryItems> TReportFillModeManager::NewRFModeCategoryItems() {
    return svc::Ref<svc::IRFModeCategoryItems>(new TRFModeCategoryItems());
}

namespace {
svcbase::ServiceUnit<svc::IReportFillModeManager, TReportFillModeManager> reportFillModeManagerUnit;
}

}  // namespace helmforge
