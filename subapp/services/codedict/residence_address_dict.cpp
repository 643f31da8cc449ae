// The residence-address dictionary: the tree build on a worker thread and
// the level-by-level lookups.
#include "subapp/services/codedict/residence_address_dict.h"

#include <list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/winsys/text.h"
#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

using svcbase::DebugLogFmt;
using svcbase::LogMessage;

const svcbase::PropList& TJZDZCodeDict::StaticProps() { return TBaseCodeDictEx::StaticProps(); }

TJZDZCodeDict::Record* TJZDZCodeDict::Record::AddChild(std::unique_ptr<Record> r) {
    ChildCodes.Add(r->DM);
    ChildNames.Add(r->MC);
    Children.push_back(std::move(r));
    return Children.back().get();
}

TJZDZCodeDict::TJZDZCodeDict() {
    DictName = "居住地址";
    LXID = "jzdzGz";
}

TJZDZCodeDict::~TJZDZCodeDict() { JoinWorker(); }

void TJZDZCodeDict::JoinWorker() {
    std::lock_guard lock(workerMutex_);
    if (worker_.joinable()) worker_.join();
}

void TJZDZCodeDict::WaitForLoad() { JoinWorker(); }

void TJZDZCodeDict::Clear() {
    JoinWorker();  // never free a tree a running load is about to publish
    TBaseCodeDictEx::Clear();
    std::lock_guard lock(mutex_);
    tree_.reset();
    loadError_.reset();
}

svc::Ref<svc::IErrorInfo> TJZDZCodeDict::GetLastError() {
    std::optional<std::pair<int, std::string>> e;
    {
        std::lock_guard lock(mutex_);
        e.swap(loadError_);
    }
    if (e) ErrorInfo->SetError(e->first, e->second);
    return ErrorInfo;
}

void TJZDZCodeDict::Publish(std::shared_ptr<const Tree> tree) {
    std::lock_guard lock(mutex_);
    tree_ = std::move(tree);
}

std::shared_ptr<const TJZDZCodeDict::Tree> TJZDZCodeDict::Snapshot() const {
    std::lock_guard lock(mutex_);
    return tree_;
}

// The configuration rows are read here, on the caller's thread, because the
// database connection is not to be shared between threads; the parse and the
// build, the long part, run on the worker.
int TJZDZCodeDict::DoUpdateDict(int32_t) {
    svcbase::MethodTrace trace("TJZDZCodeDict.DoUpdateDict");
    try {
        JoinWorker();  // a new load waits for the running one
        ErrorInfo->Clear();
        {
            std::lock_guard lock(mutex_);
            loadError_.reset();
        }
        int32_t id = Env().KJYWRID();
        std::string regions = winsys::Trim(GetConfigJOSN(LXID, id));
        std::string streets = regions.empty() ? std::string() : winsys::Trim(GetConfigJOSN(StreetLXID, id));
        std::lock_guard lock(workerMutex_);
        worker_ = std::thread([this, regions = std::move(regions), streets = std::move(streets)] {
            DoUpdateJZDZ(regions, streets);
        });
        return 0;
    } catch (const std::exception& e) {
        Fail("TJZDZCodeDict.DoUpdateDict", e.what());
    }
    return -1;
}

std::shared_ptr<const TJZDZCodeDict::Tree> TJZDZCodeDict::BuildTree(const std::string& regions,
                                                                   const std::string& streets) {
    auto tree = std::make_shared<Tree>();
    if (DoUpdateMainDict(regions, *tree) != -1) DoUpdateStreetsDict(streets, *tree);
    return tree;
}

void TJZDZCodeDict::DoUpdateJZDZ(const std::string& regions, const std::string& streets) {
    svcbase::MethodTrace trace("TJZDZCodeDict.DoUpdateJZDZ");
    std::shared_ptr<const Tree> tree;
    try {
        DebugLogFmt("更新编码字典[%s] 类型ID[%s]", DictName, LXID);
        tree = BuildTree(regions, streets);
    } catch (const std::exception& e) {
        std::string text = std::string("[TJZDZCodeDict.DoUpdateJZDZ]") + e.what();
        LogMessage(text);
        std::lock_guard lock(mutex_);
        loadError_.emplace(svc::err::kUnexpected, text);
    }
    Publish(tree ? tree : std::make_shared<Tree>());  // complete or empty, in one step
}

namespace {

nlohmann::json ParseRule(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

std::string Member(const nlohmann::json& e, const char* name) { return winsys::Trim(JsonMemberText(e, name)); }

bool IsMunicipality(const std::string& code) {
    return code == "110000" || code == "120000" || code == "310000" || code == "500000";
}

}  // namespace

int TJZDZCodeDict::DoUpdateMainDict(const std::string& text, Tree& tree) {
    svcbase::MethodTrace trace("TJZDZCodeDict.DoUpdateMainDict");
    try {
        nlohmann::json j = ParseRule(text);
        const nlohmann::json* arr = ConfigArray(j, "gzLb");
        if (!arr) return -1;
        std::list<std::unique_ptr<Record>> pending;
        for (const auto& e : *arr) {
            auto r = std::make_unique<Record>();
            r->JC = Member(e, "jc");
            r->SJDM = Member(e, "sjdm");
            r->DM = Member(e, "dm");
            r->MC = Member(e, "mc");
            r->XYBZ = Member(e, "xybz");
            if (r->DM.empty() || r->MC.empty()) continue;
            if (!r->SJDM.empty()) {
                pending.push_back(std::move(r));
                continue;
            }
            const std::string code = r->DM;
            tree.ProvinceCodes.Add(r->DM);
            tree.ProvinceNames.Add(r->MC);
            tree.Provinces.push_back(std::move(r));
            // The four municipalities are their own first city.
            if (IsMunicipality(code)) {
                Record& p = *tree.Provinces.back();
                auto self = std::make_unique<Record>();
                self->JC = p.JC;
                self->SJDM = p.SJDM;
                self->DM = p.DM;
                self->MC = p.MC;
                self->XYBZ = p.XYBZ;
                p.AddChild(std::move(self));
            }
        }
        // Cities, after every element is read, so order does not matter.
        for (auto it = pending.begin(); it != pending.end();) {
            int p = tree.ProvinceCodes.IndexOf((*it)->SJDM);
            if (p >= 0 && (*it)->JC == "2") {
                tree.Provinces[p]->AddChild(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        // Counties, under the city their parent code names.
        for (auto& r : pending) {
            std::string provinceCode = r->SJDM.substr(0, 2) + "0000";
            std::string cityCode = r->SJDM.substr(0, 4) + "00";
            int p = tree.ProvinceCodes.IndexOf(provinceCode);
            if (p < 0) continue;
            Record& province = *tree.Provinces[p];
            int c = province.ChildCodes.IndexOf(cityCode);
            if (c < 0) continue;
            province.Children[c]->AddChild(std::move(r));
        }
        return 0;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TJZDZCodeDict.DoUpdateMainDict]") + e.what());
    }
    return -1;
}

int TJZDZCodeDict::DoUpdateStreetsDict(const std::string& text, Tree& tree) {
    svcbase::MethodTrace trace("TJZDZCodeDict.DoUpdateStreetsDict");
    try {
        nlohmann::json j = ParseRule(text);
        const nlohmann::json* arr = ConfigArray(j, "gzLb");
        if (!arr) return -1;
        for (const auto& e : *arr) {
            auto r = std::make_unique<Record>();
            r->SJDM = Member(e, "xzqhszdm");
            r->DM = Member(e, "dm");
            r->MC = Member(e, "mc");
            r->XYBZ = Member(e, "xybz");
            r->Street = true;
            if (r->SJDM.empty() || r->DM.empty() || r->MC.empty()) continue;
            int p = tree.ProvinceCodes.IndexOf(r->SJDM.substr(0, 2) + "0000");
            if (p < 0) continue;
            Record& province = *tree.Provinces[p];
            int c = province.ChildCodes.IndexOf(r->SJDM);
            if (c >= 0) {
                // A city without counties: its streets stand on the county level.
                province.Children[c]->AddChild(std::move(r));
                continue;
            }
            c = province.ChildCodes.IndexOf(r->SJDM.substr(0, 4) + "00");
            // The districts of a municipality hang under the municipality
            // itself (its own first city), not under a city of their prefix.
            if (c < 0 && IsMunicipality(province.DM)) c = province.ChildCodes.IndexOf(province.DM);
            if (c < 0) continue;
            Record& city = *province.Children[c];
            int d = city.ChildCodes.IndexOf(r->SJDM);
            if (d < 0) continue;
            city.Children[d]->AddChild(std::move(r));
        }
        return 0;
    } catch (const std::exception& e) {
        LogMessage(std::string("[TJZDZCodeDict.DoUpdateStreetsDict]") + e.what());
    }
    return -1;
}

// ---- lookups ----

const TJZDZCodeDict::Record* TJZDZCodeDict::Descend(const Tree& t, const std::vector<std::string>& path,
                                                    bool byName) const {
    if (path.empty()) return nullptr;
    int i = (byName ? t.ProvinceNames : t.ProvinceCodes).IndexOf(path[0]);
    if (i < 0) return nullptr;
    const Record* node = t.Provinces[i].get();
    for (size_t k = 1; k < path.size(); ++k) {
        if (node->Street) return nullptr;  // nothing below a street
        i = (byName ? node->ChildNames : node->ChildCodes).IndexOf(path[k]);
        if (i < 0) return nullptr;
        node = node->Children[i].get();
    }
    return node;
}

svc::OptText TJZDZCodeDict::Lookup(const std::vector<std::string>& path, const std::string& last, bool byName) {
    auto t = Snapshot();
    if (!t) return std::nullopt;
    if (path.empty()) {
        int i = (byName ? t->ProvinceNames : t->ProvinceCodes).IndexOf(last);
        if (i < 0) return std::nullopt;
        return byName ? t->ProvinceCodes[i] : t->ProvinceNames[i];
    }
    const Record* parent = Descend(*t, path, byName);
    if (!parent || parent->Street) return std::nullopt;
    int i = (byName ? parent->ChildNames : parent->ChildCodes).IndexOf(last);
    if (i < 0) return std::nullopt;
    return byName ? parent->ChildCodes[i] : parent->ChildNames[i];
}

svc::OptText TJZDZCodeDict::List(const std::vector<std::string>& path, bool byName, bool codes) {
    auto t = Snapshot();
    if (!t) return std::nullopt;
    const Record* parent = Descend(*t, path, byName);
    if (!parent || parent->Street) return std::nullopt;
    return (codes ? parent->ChildCodes : parent->ChildNames).Text();
}

std::string TJZDZCodeDict::GetProvinceCodeList() {
    auto t = Snapshot();
    return t ? t->ProvinceCodes.Text() : std::string();
}

std::string TJZDZCodeDict::GetProvinceNameList() {
    auto t = Snapshot();
    return t ? t->ProvinceNames.Text() : std::string();
}

svc::OptText TJZDZCodeDict::GetProvinceNameByCode(const std::string& p) { return Lookup({}, p, false); }
svc::OptText TJZDZCodeDict::GetProvinceCodeByName(const std::string& p) { return Lookup({}, p, true); }
svc::OptText TJZDZCodeDict::GetCityCodeByName(const std::string& p, const std::string& c) { return Lookup({p}, c, true); }
svc::OptText TJZDZCodeDict::GetCityCodeList(const std::string& p) { return List({p}, true, true); }
svc::OptText TJZDZCodeDict::GetCityNameByCode(const std::string& p, const std::string& c) { return Lookup({p}, c, false); }
svc::OptText TJZDZCodeDict::GetCityNameList(const std::string& p) { return List({p}, true, false); }

svc::OptText TJZDZCodeDict::GetCountyCodeByName(const std::string& p, const std::string& c, const std::string& d) {
    return Lookup({p, c}, d, true);
}
svc::OptText TJZDZCodeDict::GetCountyCodeList(const std::string& p, const std::string& c) { return List({p, c}, true, true); }
svc::OptText TJZDZCodeDict::GetCountyNameByCode(const std::string& p, const std::string& c, const std::string& d) {
    return Lookup({p, c}, d, false);
}
svc::OptText TJZDZCodeDict::GetCountyNameList(const std::string& p, const std::string& c) {
    return List({p, c}, true, false);
}

svc::OptText TJZDZCodeDict::GetStreetCodeByName(const std::string& p, const std::string& c, const std::string& d,
                                                const std::string& s) {
    return Lookup({p, c, d}, s, true);
}
svc::OptText TJZDZCodeDict::GetStreetCodeList(const std::string& p, const std::string& c, const std::string& d) {
    return List({p, c, d}, true, true);
}
svc::OptText TJZDZCodeDict::GetStreetNameByCode(const std::string& p, const std::string& c, const std::string& d,
                                                const std::string& s) {
    return Lookup({p, c, d}, s, false);
}
svc::OptText TJZDZCodeDict::GetStreetNameList(const std::string& p, const std::string& c, const std::string& d) {
    return List({p, c, d}, true, false);
}

}  // namespace codedict
