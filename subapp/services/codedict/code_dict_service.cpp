// The dictionary service: its registry of dictionary classes by slot, the
// cache of created dictionaries and UpdateAllDict.
#include "subapp/services/codedict/code_dict_service.h"

#include <mutex>
#include <stdexcept>

#include "subapp/services/codedict/dict_env.h"
#include "subapp/services/svcbase/service_module.h"

namespace codedict {

const svcbase::PropList& TCodeDictService::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

static svcbase::ServiceUnit<svc::ICodeDictService, TCodeDictService> gServiceUnit;

namespace {

enum class Source { Database, Switch };
// What UpdateAllDict does with a cached dictionary.
enum class Refresh { Drop, ReloadFlag, ReloadZero, Keep };

struct SlotTraits {
    Source source;
    bool load;      // the getter loads the dictionary it creates
    Refresh refresh;
    int order;      // position among the reloads of its kind
};

constexpr SlotTraits kTraits[] = {
    /* ZZLX */ {Source::Switch, true, Refresh::Drop, 0},
    /* SDXM */ {Source::Switch, true, Refresh::Drop, 0},
    /* GJDQ */ {Source::Switch, true, Refresh::Drop, 0},
    /* BIZH */ {Source::Database, true, Refresh::ReloadFlag, 1},
    /* SYGS */ {Source::Database, true, Refresh::ReloadFlag, 2},
    /* ZIWU */ {Source::Database, true, Refresh::ReloadFlag, 3},
    /* XELI */ {Source::Switch, true, Refresh::ReloadFlag, 4},
    /* ZIYE */ {Source::Switch, true, Refresh::Drop, 0},
    /* DJLX */ {Source::Database, true, Refresh::ReloadFlag, 5},
    /* XDSL */ {Source::Switch, true, Refresh::Drop, 0},
    /* ZFJG */ {Source::Database, true, Refresh::ReloadFlag, 6},
    /* ZSPM */ {Source::Database, true, Refresh::ReloadFlag, 7},
    /* ZHCS */ {Source::Switch, true, Refresh::Drop, 0},
    /* NSRZT */ {Source::Database, true, Refresh::Keep, 0},
    /* NSRXB */ {Source::Database, true, Refresh::Keep, 0},
    /* ZIFD */ {Source::Database, true, Refresh::Keep, 0},
    /* SIFU */ {Source::Database, true, Refresh::Keep, 0},
    /* JSGS */ {Source::Database, true, Refresh::ReloadFlag, 8},
    /* YWCS */ {Source::Database, true, Refresh::Keep, 0},
    /* XZQHDM */ {Source::Database, true, Refresh::Keep, 0},
    /* HY */ {Source::Database, true, Refresh::ReloadFlag, 9},
    /* FollowHelp */ {Source::Database, true, Refresh::Keep, 0},
    /* FDFS */ {Source::Database, true, Refresh::Keep, 0},
    /* JZNS */ {Source::Database, true, Refresh::Keep, 0},
    /* JMXX */ {Source::Switch, false, Refresh::Drop, 0},
    /* SHGXHLJSBL */ {Source::Database, false, Refresh::ReloadFlag, 10},
    /* InterLigentMatch */ {Source::Database, false, Refresh::Keep, 0},
    /* ZDGXHLFJXX */ {Source::Switch, false, Refresh::Drop, 0},
    /* FQBALX */ {Source::Database, true, Refresh::ReloadZero, 1},
    /* GPLX */ {Source::Database, true, Refresh::Keep, 0},
    /* GQSR */ {Source::Database, true, Refresh::Keep, 0},
    /* YXLZJZE */ {Source::Database, true, Refresh::Keep, 0},
    /* JWRYNDSBBBLB */ {Source::Database, true, Refresh::Keep, 0},
    /* DYBASBLB */ {Source::Database, true, Refresh::Keep, 0},
    /* DYBASJLB */ {Source::Database, true, Refresh::Keep, 0},
    /* DYBAJSCG */ {Source::Database, true, Refresh::Keep, 0},
    /* TaxDeduct */ {Source::Database, true, Refresh::ReloadZero, 6},
    /* JZDZ */ {Source::Database, true, Refresh::ReloadZero, 2},
    /* Banks */ {Source::Database, true, Refresh::ReloadZero, 3},
    /* DZTXFS */ {Source::Database, true, Refresh::ReloadZero, 4},
    /* EduPhase */ {Source::Database, true, Refresh::ReloadZero, 7},
    /* RelationShip */ {Source::Database, true, Refresh::ReloadZero, 5},
    /* Pathogeny */ {Source::Database, true, Refresh::ReloadZero, 8},
    /* XTCS */ {Source::Database, true, Refresh::ReloadZero, 9},
    /* JNYWZS */ {Source::Database, true, Refresh::Keep, 0},
};
static_assert(std::size(kTraits) == static_cast<size_t>(DictSlot::Count));

struct SlotClasses {
    DictFactory db = nullptr;
    DictFactory xml = nullptr;
    DictReload reload = nullptr;
};

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
std::array<SlotClasses, static_cast<size_t>(DictSlot::Count)>& Registry() {
    static std::array<SlotClasses, static_cast<size_t>(DictSlot::Count)> r;
    return r;
}

SlotClasses ClassesOf(DictSlot slot) {
    std::lock_guard lock(RegistryMutex());
    return Registry()[static_cast<int>(slot)];
}

void Reload(DictSlot slot, svc::IInterface* dict, int32_t flag) {
    SlotClasses c = ClassesOf(slot);
    if (c.reload) {
        c.reload(dict, flag);
        return;
    }
    if (auto d = svc::QueryIntf<svc::ICodeDict>(dict)) d->UpdateDict(flag);
}

}  // namespace

void RegisterDictClass(DictSlot slot, DictFactory dbClass, DictFactory xmlClass, DictReload reload) {
    std::lock_guard lock(RegistryMutex());
    Registry()[static_cast<int>(slot)] = SlotClasses{dbClass, xmlClass, reload};
}

void RegisterDictDbClass(DictSlot slot, DictFactory dbClass, DictReload reload) {
    std::lock_guard lock(RegistryMutex());
    auto& c = Registry()[static_cast<int>(slot)];
    c.db = dbClass;
    c.reload = reload;
}

void RegisterDictXmlClass(DictSlot slot, DictFactory xmlClass) {
    std::lock_guard lock(RegistryMutex());
    Registry()[static_cast<int>(slot)].xml = xmlClass;
}

DictClasses GetDictClasses(DictSlot slot) {
    SlotClasses c = ClassesOf(slot);
    return DictClasses{c.db, c.xml, c.reload};
}

TCodeDictService::TCodeDictService() : ErrorInfo(NewDictErrorInfo()) {}

TCodeDictService::~TCodeDictService() = default;

bool TCodeDictService::HasNewConfig() {
    auto con = Env().Connection();
    auto q = con ? con->NewQuery() : dormath::Ref<dormath::IDBQuery>();
    if (q) q->SetSQL("SELECT 1 FROM PZB_NEW ");
    if (!q || !q->Open()) {
        ErrorInfo->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return false;
    }
    return !q->Eof();
}

svc::Ref<svc::IInterface> TCodeDictService::GetDict(DictSlot slot) {
    auto& cached = cache_[static_cast<int>(slot)];
    if (cached) return cached;
    const SlotTraits& t = kTraits[static_cast<int>(slot)];
    SlotClasses c = ClassesOf(slot);
    DictFactory make = c.db;
    if (t.source == Source::Switch && c.xml && !HasNewConfig()) make = c.xml;
    if (!make) return {};
    svc::Ref<svc::IInterface> dict = make();
    cached = dict;
    if (t.load && dict) Reload(slot, dict.get(), 0);  // a failed load leaves its reason in the dictionary
    return cached;
}

int TCodeDictService::UpdateAllDict(int32_t flag) {
    svcbase::MethodTrace trace("TCodeDictService.UpdateAllDict");
    try {
        constexpr int n = static_cast<int>(DictSlot::Count);
        for (int i = 0; i < n; ++i)
            if (kTraits[i].refresh == Refresh::Drop) cache_[i].reset();
        for (Refresh kind : {Refresh::ReloadFlag, Refresh::ReloadZero}) {
            for (int order = 1; order <= n; ++order) {
                for (int i = 0; i < n; ++i) {
                    if (kTraits[i].refresh != kind || kTraits[i].order != order || !cache_[i]) continue;
                    svc::Ref<svc::IInterface> d = cache_[i];
                    Reload(static_cast<DictSlot>(i), d.get(), kind == Refresh::ReloadFlag ? flag : 0);
                }
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::string text = std::string("[TCodeDictService.UpdateAllDict]") + e.what();
        svcbase::LogMessage(text);
        ErrorInfo->SetError(svc::err::kUnexpected, text);
    }
    return -1;
}

}  // namespace codedict
