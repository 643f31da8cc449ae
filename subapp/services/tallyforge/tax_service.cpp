// TTaxService: managers made once per class from the income-item registry
// (exact code lookup), cached only when made whole; the list of the wage and
// non-wage managers; lookups by interface and report category. Managers of
// later work whose codes no module registered answer empty with a clear
// failure.
#include "subapp/services/tallyforge/tax_service.h"

#include <exception>

#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/cztf_manager.h"
#include "subapp/services/tallyforge/kjsb_group_managers.h"
#include "subapp/services/tallyforge/kjsb_manager.h"
#include "subapp/services/tallyforge/nonwage_manager.h"
#include "subapp/services/tallyforge/tax_error_info.h"
#include "subapp/services/tallyforge/tax_item_managers.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {

namespace {

// The managers of the manager list in its order: the wage family, then the
// non-wage items (the month deletion, the report's code list and the
// taxpayers' income filters go through every one of them).
constexpr const char* kTaxItemListCodes[] = {"0101", "0102", "0103", "0104", "0107", "0108", "0109",
                                             "0110", "0111", "0112", "0401", "0501", "0601", "0701",
                                             "0801", "0802", "0803", "0901", "0907", "0902", "0905",
                                             "0906", "0999", "1001", "9901", "9999"};
// The non-wage managers of the non-wage list.
constexpr const char* kTaxFGZXJListCodes[] = {"0401", "0501", "0601", "0701", "0801", "0803",
                                              "0901", "0905", "0999", "1001", "9901"};

// True when the income-item dictionary knows one of the comma codes; true
// when the dictionary cannot be asked (every registered code counts then).
bool TaxCodesEnabled(const std::string& codes) {
    // Asking the dictionary can throw as well as return nothing; both count as "cannot be asked",
    // so a missing dictionary never empties the manager list.
    svc::Ref<svc::ISDXMCodeDict> dict;
    try {
        dict = svcbase::GetSDXMCodeDict();
    } catch (const std::exception&) {
        return true;
    }
    if (!dict) return true;
    // One known code is enough: for "0401, 0501" the blank is trimmed and the manager stays even
    // if only 0501 is in the dictionary.
    for (const auto& c : winsys::Split(codes, ',', false))
        if (dict->IndexOfCode(winsys::Trim(c)) >= 0) return true;
    return false;
}

// Without a running sub-application there is no configuration to ask: no
// BIMS then.
bool TaxBimsConnected() {
    try {
        auto cfg = globalvars::GetSysConfig();
        return cfg && cfg->GetConnectedBIMS();
    } catch (const std::exception&) {
        // Answering false here means the restricted-share manager is made without first readying
        // the regular-wage manager.
        return false;
    }
}

}  // namespace

// Shared by the error object and the log so both read the same. For "稿酬所得" it gives
// "系统未提供[稿酬所得]的管理服务（服务未注册）。".
std::string TaxManagerNotProvidedText(const std::string& what) {
    return "系统未提供[" + what + "]的管理服务（服务未注册）。";
}

const svcbase::PropList& TTaxService::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

// The error object is made here and never replaced, so a reference taken from GetLastError keeps
// showing the newest failure.
TTaxService::TTaxService() : error_(NewTaxErrorInfo()) {}

// Drops the two lists before the cache, so the cache's references to the listed managers outlast
// those of the lists.
TTaxService::~TTaxService() {
    managers_ = {};
    fgzxjManagers_ = {};
    cache_.clear();
}

svc::Ref<svc::IErrorInfo> TTaxService::GetLastError() { return error_; }

// Only sets the flag. No manager is made here; each comes into being when first asked for.
int TTaxService::Init() {
    inited_ = true;
    return 0;
}

// The common end of a failed lookup: records the failure, logs it and returns an empty reference.
// Nothing in this class clears the error after a later success, so callers should test the
// returned reference, not the error.
svc::Ref<svc::ITaxItemManager> TTaxService::NotProvided(const std::string& what) {
    if (error_) error_->SetError(svc::err::kPrecondition, TaxManagerNotProvidedText(what));
    svcbase::LogMessage("[TTaxService]" + TaxManagerNotProvidedText(what));
    return {};
}

// Every lookup by code ends here: registry class, then cache, then a new instance, which is cached
// last. what only feeds the failure text. Apart from an empty result for an unregistered code, it
// can throw, from a constructor or from readying the wage manager.
svc::Ref<svc::ITaxItemManager> TTaxService::ManagerOfCode(const std::string& code, const std::string& what) {
    std::lock_guard lock(mutex_);
    // Start as null because managerClass is tested even when the registry reports success: a code
    // may have no manager class.
    const svc::ClassRef* itemClass = nullptr;
    const svc::ClassRef* managerClass = nullptr;
    if (GetTaxItemClass(code, itemClass, managerClass) != 0 || !managerClass) return NotProvided(what);
    // The key is the class name, not the code, so a second code registered with the same class
    // gets the manager already made for the first.
    std::string key(managerClass->ClassName());
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A constructor that throws leaves nothing behind: the exception passes
    // to the caller and the next call tries again.
    auto obj = svc::Ref<svc::IInterface>::Attach(managerClass->CreateInstance());
    // A class that doesn't offer the manager interface is treated like an unregistered code; the
    // instance is released when obj goes out of scope.
    auto manager = svc::QueryIntf<svc::ITaxItemManager>(obj);
    if (!manager) return NotProvided(what);
    // The specific-industry manager needs the regular-wage manager ready, and
    // so does the restricted-share manager when the office declares through
    // BIMS.
    if (code == "0106" || (code == "0904" && TaxBimsConnected())) {
        // Calls this same method while the lock is held, which is why the mutex is recursive. Code
        // 0101 doesn't meet the condition above, so it goes only one level deep. If 0101 has no
        // class, wage is empty and the requested manager is made all the same.
        auto wage = ManagerOfCode("0101", "正常工资薪金");
        // Init runs only if the wage manager isn't ready yet. A failure throws before the
        // requested manager is cached, so the next request builds it anew and tries Init again on
        // the wage manager, which is itself already cached.
        if (wage && !wage->GetInited() && wage->Init(0) != 0) {
            auto err = wage->GetLastError();
            throw std::runtime_error(err ? err->GetErrorMsg() : std::string("正常工资薪金初始化失败。"));
        }
    }
    // Done last on purpose: a manager in the cache has passed every step above, and the early
    // return on a cache hit needs no further checks.
    cache_.emplace(key, manager);
    return manager;
}

// Builds the complete manager list from kTaxItemListCodes. Expects managers_ to exist and be
// empty, with the lock held by the caller.
void TTaxService::FillTaxItemManagers() {
    // Collected locally first: if making one manager throws, managers_ is still empty and the next
    // request starts over instead of serving half a list.
    std::vector<svc::Ref<svc::ITaxItemManager>> made;
    for (const char* code : kTaxItemListCodes) {
        const svc::ClassRef* itemClass = nullptr;
        const svc::ClassRef* managerClass = nullptr;
        // Asking the registry first keeps an absent code from setting the error and writing a log
        // line through ManagerOfCode.
        if (GetTaxItemClass(code, itemClass, managerClass) != 0) continue;   // not built in this installation
        auto m = ManagerOfCode(code, code);
        if (!m) continue;
        bool listed = false;
        // Compared by address: codes sharing a class yield the same manager object, which must be
        // listed once, at the place of its first code.
        for (auto& other : made) listed = listed || other.get() == m.get();
        // The codes come from the manager itself, so it has to be made before it can be judged.
        // One left out of the list stays in the cache and can still be reached by its own getter.
        if (!listed && TaxCodesEnabled(m->GetSDXMText())) made.push_back(m);
    }
    for (auto& m : made) managers_->Add(m.get());
}

svc::Ref<svc::ITaxItemManagers> TTaxService::GetTaxItemManagerList() {
    std::lock_guard lock(mutex_);
    if (!managers_) managers_ = svc::Ref<svc::ITaxItemManagers>(new TTaxItemManagers());
    // Tested by count, not by existence, so a list that came out empty is filled again on the next
    // call.
    if (managers_->GetCount() == 0) FillTaxItemManagers();
    return managers_;
}

// The same managers in the same order as the list object, copied into a vector that belongs to the
// caller.
std::vector<svc::Ref<svc::ITaxItemManager>> TTaxService::GetTaxItemManagers() {
    auto list = GetTaxItemManagerList();
    std::vector<svc::Ref<svc::ITaxItemManager>> out;
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItem(i));
    return out;
}

// Made once from kTaxFGZXJListCodes. Unlike the full list, it doesn't ask the dictionary, and once
// built it is kept even if empty.
svc::Ref<svc::ITaxItemManagers> TTaxService::GetFGZXJManagers() {
    std::lock_guard lock(mutex_);
    if (!fgzxjManagers_) {
        // Stored in the member only when complete, so an exception halfway leaves nothing behind
        // and the next call builds it again.
        svc::Ref<svc::ITaxItemManagers> list(new TTaxItemManagers());
        for (const char* code : kTaxFGZXJListCodes) {
            const svc::ClassRef* itemClass = nullptr;
            const svc::ClassRef* managerClass = nullptr;
            if (GetTaxItemClass(code, itemClass, managerClass) != 0) continue;
            if (auto m = ManagerOfCode(code, code)) list->Add(m.get());
        }
        fgzxjManagers_ = list;
    }
    return fgzxjManagers_;
}

svc::Ref<svc::ITaxItemManager> TTaxService::GetManagerBySDXM(const std::string& code) {
    // An empty code returns quietly, without an error or a log line; an unknown one goes through
    // NotProvided.
    if (code.empty()) return {};
    return ManagerOfCode(code, "所得项目" + code);
}

// Finds the first manager that answers to an interface id. The two group managers are matched by
// id up front, as they aren't made from a registry code and the search below wouldn't meet them.
// No match gives an empty reference and sets no error of its own.
svc::Ref<svc::ITaxItemManager> TTaxService::GetManagerByIID(const std::string& iid) {
    if (svc::SameGuid(iid, svc::ITaxKJSBManager_China::kIID)) return GetTaxKJSBManager_China();
    if (svc::SameGuid(iid, svc::ITaxKJSBManager_Foreign::kIID)) return GetTaxKJSBManager_Foreign();
    std::lock_guard lock(mutex_);
    std::vector<svc::Ref<svc::ITaxItemManager>> candidates;
    // These two codes aren't in kTaxItemListCodes, so they are added by hand, and ahead of the
    // others they win if several managers support the interface.
    for (const char* code : {"0904", "0106"}) {
        const svc::ClassRef* itemClass = nullptr;
        const svc::ClassRef* managerClass = nullptr;
        if (GetTaxItemClass(code, itemClass, managerClass) == 0)
            if (auto m = ManagerOfCode(code, code)) candidates.push_back(m);
    }
    for (auto& m : GetTaxItemManagers()) candidates.push_back(m);
    for (auto& m : candidates) {
        void* p = nullptr;
        if (m->QueryInterface(iid, &p) == svc::S_OK_ && p) {
            m->Release();   // the count the query took
            // The result is the general manager interface, not the one asked for; the caller still
            // has to query it for that.
            return m;
        }
    }
    return {};
}

// Joins the income-item codes belonging to a report category. SB0603 covers the full manager list,
// SB0636 only 0904 and SB0611 only 0106; another category gives an empty string.
std::string TTaxService::GetSDXMTextByBBLB(const std::string& bblb, const std::string& separator,
                                           const std::string& prefix, const std::string& suffix) {
    std::vector<svc::Ref<svc::ITaxItemManager>> source;
    // Adds the manager of one code; an unregistered code adds nothing and leaves the error
    // untouched.
    auto single = [&](const char* code) {
        const svc::ClassRef* itemClass = nullptr;
        const svc::ClassRef* managerClass = nullptr;
        if (GetTaxItemClass(code, itemClass, managerClass) == 0)
            if (auto m = ManagerOfCode(code, code)) source.push_back(m);
    };
    if (bblb == "SB0603")
        source = GetTaxItemManagers();
    else if (bblb == "SB0636")
        single("0904");
    else if (bblb == "SB0611")
        single("0106");
    std::string out;
    for (auto& m : source)
        for (const auto& c : winsys::Split(m->GetSDXMText(), ',', false)) {
            // The separator goes only between codes: "0101,0102" with separator "," and a quote as
            // prefix and suffix gives "'0101','0102'".
            if (!out.empty()) out += separator;
            out += prefix + winsys::Trim(c) + suffix;
        }
    return out;
}

// ---- getters ----

// --- the withholding report's managers, each made once ---
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxKJSBManager() {
    std::lock_guard lock(mutex_);
    // Created directly, not through the registry, and kept under a fixed name. m refers to the
    // map's own slot, so assigning to it fills the cache.
    auto& m = cache_["TTaxKJSBManager"];
    if (!m) m = svc::QueryIntf<svc::ITaxItemManager>(static_cast<svc::ITaxKJSBManager*>(new TTaxKJSBManager()));
    return m;
}
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxKJSBManager_China() {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find("TTaxKJSBManager_China"); it != cache_.end()) return it->second;
    // false selects the China group, true the foreign one below. The callback hands over managers
    // by code from the shared cache and returns empty for an unregistered code without recording a
    // failure. ManagerOfCode locks again under the lock held here, which the recursive mutex
    // permits.
    auto m = MakeKjsbGroupManager(false, [this](const char* code) -> svc::Ref<svc::ITaxItemManager> {
        const svc::ClassRef* itemClass = nullptr;
        const svc::ClassRef* managerClass = nullptr;
        if (GetTaxItemClass(code, itemClass, managerClass) != 0) return {};
        return ManagerOfCode(code, code);
    });
    cache_.emplace("TTaxKJSBManager_China", m);
    return m;
}
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxKJSBManager_Foreign() {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find("TTaxKJSBManager_Foreign"); it != cache_.end()) return it->second;
    auto m = MakeKjsbGroupManager(true, [this](const char* code) -> svc::Ref<svc::ITaxItemManager> {
        const svc::ClassRef* itemClass = nullptr;
        const svc::ClassRef* managerClass = nullptr;
        if (GetTaxItemClass(code, itemClass, managerClass) != 0) return {};
        return ManagerOfCode(code, code);
    });
    cache_.emplace("TTaxKJSBManager_Foreign", m);
    return m;
}
// The ten-code non-wage manager, present when the non-wage family registered its codes.
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxFGZXJManager() {
    std::lock_guard lock(mutex_);
    const svc::ClassRef* itemClass = nullptr;
    const svc::ClassRef* managerClass = nullptr;
    // Code 0401 serves only as a probe for the non-wage family; the class made below is
    // TTaxFGZXJManager, whatever class 0401 is registered with.
    if (GetTaxItemClass("0401", itemClass, managerClass) != 0) return NotProvided("非工资薪金所得");
    const svc::ClassRef* cls = svc::ClassOf<TTaxFGZXJManager>();
    std::string key(cls->ClassName());
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto manager = svc::QueryIntf<svc::ITaxItemManager>(svc::Ref<svc::IInterface>::Attach(cls->CreateInstance()));
    if (!manager) return NotProvided("非工资薪金所得");
    cache_.emplace(key, manager);
    return manager;
}
// Made on the first request and kept for the facade's lifetime; not a
// registered service of its own.
svc::Ref<svc::IInterface> TTaxService::GetTaxCZTFManager() {
    std::lock_guard lock(mutex_);
    // Has a member of its own because cache_ holds only item managers, while this one is handed
    // out as a plain interface.
    if (!cztf_) cztf_ = svc::Ref<svc::IInterface>(static_cast<svc::ITaxCZTFManager*>(new TTaxCZTFManager()));
    return cztf_;
}

// This getter and those after it tie one fixed code to the name shown if it isn't registered.
// ManagerOfCode takes the lock, so they don't.
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxZCGZXJManager() { return ManagerOfCode("0101", "正常工资薪金"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxWJRYGZXJManager() { return ManagerOfCode("0102", "外籍人员正常工资薪金"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxQNYCXJJManager() { return ManagerOfCode("0103", "全年一次性奖金收入"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxWJRYSYJJManager() { return ManagerOfCode("0104", "外籍人员数月奖金"); }
// Can throw when the regular-wage manager fails to initialise, since 0106 depends on it; 0904
// below does so only with BIMS connected.
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxTDHYManager() { return ManagerOfCode("0106", "特定行业工资薪金"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxNTYCXBCManager() { return ManagerOfCode("0107", "内退一次性补偿金"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxJCLDHTYCXBCManager() {
    return ManagerOfCode("0108", "解除劳动合同一次性补偿金");
}
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxGPQQXQSRManager() { return ManagerOfCode("0109", "个人股票期权行权收入"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxQYNJManager() { return ManagerOfCode("0110", "企业年金（企业缴纳部分）"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxTQTXYCXBTManager() { return ManagerOfCode("0111", "提前退休一次性补贴"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxNJLQManager() { return ManagerOfCode("0112", "年金领取收入"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxXSGManager() { return ManagerOfCode("0904", "限售股转让所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxLWBCSDManager() { return ManagerOfCode("0401", "劳务报酬所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxGCSDManager() { return ManagerOfCode("0501", "稿酬所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxTXQSYFSDManager() { return ManagerOfCode("0601", "特许权使用费所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxLXGXHLSDManager() { return ManagerOfCode("0701", "利息、股息、红利所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxCCZLSDManager() { return ManagerOfCode("0801", "财产租赁所得"); }
// 0802 belongs to the full manager list but not to the non-wage list; the same holds for 0902,
// 0906, 0907 and 9999 below.
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxGRFWCZSDManager() { return ManagerOfCode("0802", "个人房屋出租所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxQTCCZLSDManager() { return ManagerOfCode("0803", "其他财产租赁所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxCCZRSDManager() { return ManagerOfCode("0901", "财产转让所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxGRFWZRSDManager() { return ManagerOfCode("0902", "个人房屋转让所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxCCPMSDHLWWPMSDManager() {
    return ManagerOfCode("0905", "财产拍卖所得及回流文物拍卖所得");
}
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxGQZRSDManager() { return ManagerOfCode("0906", "股权转让所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxGPZRSDManager() { return ManagerOfCode("0907", "股票转让所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxQTCCZRSDManager() { return ManagerOfCode("0999", "其他财产转让所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxORSDManager() { return ManagerOfCode("1001", "偶然所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxQTSDManager() { return ManagerOfCode("9901", "其他所得"); }
svc::Ref<svc::ITaxItemManager> TTaxService::GetTaxSYYLJManager() { return ManagerOfCode("9999", "税收递延型商业养老保险"); }

}  // namespace tallyforge
