// TCodeDictService: creates each dictionary on its first request (reading
// PZB_NEW or, without new configuration rows, the XML rows of pzb), keeps
// it, and drops or reloads the cached ones after a configuration download.
// Dictionary classes enter the service's registry by slot.
#pragma once
#include <array>
#include <cstdint>

#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/svcbase/business_object.h"

namespace codedict {

// One slot per dictionary getter of the service.
enum class DictSlot : int {
    ZZLX, SDXM, GJDQ, BIZH, SYGS, ZIWU, XELI, ZIYE, DJLX, XDSL, ZFJG, ZSPM, ZHCS, NSRZT, NSRXB, ZIFD, SIFU,
    JSGS, YWCS, XZQHDM, HY, FollowHelp, FDFS, JZNS, JMXX, SHGXHLJSBL, InterLigentMatch, ZDGXHLFJXX, FQBALX,
    GPLX, GQSR, YXLZJZE, JWRYNDSBBBLB, DYBASBLB, DYBASJLB, DYBAJSCG, TaxDeduct, JZDZ, Banks, DZTXFS,
    EduPhase, RelationShip, Pathogeny, XTCS, JNYWZS,
    Count
};

// Makes a new dictionary object with one reference held by the result.
using DictFactory = svc::Ref<svc::IInterface> (*)();
// Loads or reloads a dictionary with the flag; the default calls
// ICodeDict::UpdateDict.
using DictReload = void (*)(svc::IInterface* dict, int32_t flag);

template <class T>
svc::Ref<svc::IInterface> MakeDict() {
    return svc::Ref<svc::IInterface>(static_cast<svc::IInterface*>(new T()));
}

// Enters the classes of a slot: dbClass reads PZB_NEW (or is the only
// class), xmlClass the XML rows of pzb (slots that switch on HasNewConfig).
// A later registration of the slot replaces the earlier one.
void RegisterDictClass(DictSlot slot, DictFactory dbClass, DictFactory xmlClass = nullptr,
                       DictReload reload = nullptr);

// Enter one class of a slot and keep the other: for slots whose database
// class and XML class live in different units.
void RegisterDictDbClass(DictSlot slot, DictFactory dbClass, DictReload reload = nullptr);
void RegisterDictXmlClass(DictSlot slot, DictFactory xmlClass);

struct DictDbClassRegistrar {
    DictDbClassRegistrar(DictSlot slot, DictFactory dbClass, DictReload reload = nullptr) {
        RegisterDictDbClass(slot, dbClass, reload);
    }
};
struct DictXmlClassRegistrar {
    DictXmlClassRegistrar(DictSlot slot, DictFactory xmlClass) { RegisterDictXmlClass(slot, xmlClass); }
};

// The classes a slot has now (for tests that register stand-ins and then
// put the original back).
struct DictClasses {
    DictFactory dbClass = nullptr;
    DictFactory xmlClass = nullptr;
    DictReload reload = nullptr;
};
DictClasses GetDictClasses(DictSlot slot);

// A static object of this type registers a slot's classes at start-up.
struct DictClassRegistrar {
    DictClassRegistrar(DictSlot slot, DictFactory dbClass, DictFactory xmlClass = nullptr, DictReload reload = nullptr) {
        RegisterDictClass(slot, dbClass, xmlClass, reload);
    }
};

class TCodeDictService : public svcbase::TBusinessObject, public virtual svc::ICodeDictService {
    SVC_CLASS(TCodeDictService, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ICodeDictService)

public:
    TCodeDictService();
    ~TCodeDictService() override;

    svc::Ref<svc::IErrorInfo> GetLastError() override { return ErrorInfo; }
    int UpdateAllDict(int32_t flag) override;
    bool HasNewConfig() override;

#define CODEDICT_GETTER(Name, Intf, Slot) \
    svc::Ref<svc::Intf> Name() override { return svc::QueryIntf<svc::Intf>(GetDict(DictSlot::Slot)); }
    CODEDICT_GETTER(GetZZLXCodeDict, IZZLXCodeDict, ZZLX)
    CODEDICT_GETTER(GetSDXMCodeDict, ISDXMCodeDict, SDXM)
    CODEDICT_GETTER(GetGJDQCodeDict, IGJDQCodeDict, GJDQ)
    CODEDICT_GETTER(GetBIZHCodeDict, IBIZHCodeDict, BIZH)
    CODEDICT_GETTER(GetSYGSCodeDict, ISYGSCodeDict, SYGS)
    CODEDICT_GETTER(GetZIWUCodeDict, IZIWUCodeDict, ZIWU)
    CODEDICT_GETTER(GetXELICodeDict, IXELICodeDict, XELI)
    CODEDICT_GETTER(GetZIYECodeDict, IZIYECodeDict, ZIYE)
    CODEDICT_GETTER(GetDJLXCodeDict, IDJLXCodeDict, DJLX)
    CODEDICT_GETTER(GetXDSLCodeDict, IXDSLCodeDict, XDSL)
    CODEDICT_GETTER(GetZFJGCodeDict, IZFJGCodeDict, ZFJG)
    CODEDICT_GETTER(GetZSPMCodeDict, IZSPMCodeDict, ZSPM)
    CODEDICT_GETTER(GetZHCSCodeDict, IZHCSCodeDict, ZHCS)
    CODEDICT_GETTER(GetNSRZTCodeDict, INSRZTCodeDict, NSRZT)
    CODEDICT_GETTER(GetNSRXBCodeDict, INSRXBCodeDict, NSRXB)
    CODEDICT_GETTER(GetZIFDCodeDict, IZIFDCodeDict, ZIFD)
    CODEDICT_GETTER(GetSIFUCodeDict, ISIFUCodeDict, SIFU)
    CODEDICT_GETTER(GetJSGSCodeDict, IJSGSCodeDict, JSGS)
    CODEDICT_GETTER(GetYWCSCodeDict, IYWCSCodeDict, YWCS)
    CODEDICT_GETTER(GetXZQHDMCodeDict, IXZQHDMCodeDict, XZQHDM)
    CODEDICT_GETTER(GetHYCodeDict, IHYCodeDict, HY)
    CODEDICT_GETTER(GetFollowHelpCodeDict, IFollowHelpCodeDict, FollowHelp)
    CODEDICT_GETTER(GetFDFSCodeDict, IFDFSCodeDict, FDFS)
    CODEDICT_GETTER(GetJZNSCodeDict, IJZNSCodeDict, JZNS)
    CODEDICT_GETTER(GetJMXXCodeDict, IJMXXCodeDict, JMXX)
    CODEDICT_GETTER(GetSHGXHLJSBLCodeDict, ISHGXHLJSBLCodeDict, SHGXHLJSBL)
    CODEDICT_GETTER(GetInterLigentMatchDict, IInterLigentMatchDict, InterLigentMatch)
    CODEDICT_GETTER(GetZDGXHLFJXXCodeDict, IZDGXHLFJXXCodeDict, ZDGXHLFJXX)
    CODEDICT_GETTER(GetFQBALXCodeDict, IFQBALXCodeDict, FQBALX)
    CODEDICT_GETTER(GetGPLXCodeDict, IGPLXCodeDict, GPLX)
    CODEDICT_GETTER(GetGQSRCodeDict, IGQSRCodeDict, GQSR)
    CODEDICT_GETTER(GetYXLZJZECodeDict, IYXLZJZECodeDict, YXLZJZE)
    CODEDICT_GETTER(GetJWRYNDSBBBLBCodeDict, IJWRYNDSBBBLBCodeDict, JWRYNDSBBBLB)
    CODEDICT_GETTER(GetDYBASBLBCodeDict, IDYBASBLBCodeDict, DYBASBLB)
    CODEDICT_GETTER(GetDYBASJLBCodeDict, IDYBASJLBCodeDict, DYBASJLB)
    CODEDICT_GETTER(GetDYBAJSCGCodeDict, IDYBAJSCGCodeDict, DYBAJSCG)
    CODEDICT_GETTER(GetTaxDeductCodeDict, ITaxDeductCodeDict, TaxDeduct)
    CODEDICT_GETTER(GetJZDZCodeDict, IJZDZCodeDict, JZDZ)
    CODEDICT_GETTER(GetBanksCodeDict, IBanksCodeDict, Banks)
    CODEDICT_GETTER(GetDZTXFSCodeDict, IDZTXFSCodeDict, DZTXFS)
    CODEDICT_GETTER(GetEduPhaseCodeDict, IEduPhaseCodeDict, EduPhase)
    CODEDICT_GETTER(GetRelationShipCodeDict, IRelationShipCodeDict, RelationShip)
    CODEDICT_GETTER(GetPathogenyCodeDict, IPathogenyCodeDict, Pathogeny)
    CODEDICT_GETTER(GetXTCSCodeDict, IXTCSCodeDict, XTCS)
    CODEDICT_GETTER(GetJNYWZSCodeDict, IJNYWZSCodeDict, JNYWZS)
#undef CODEDICT_GETTER

    // The cached object of a slot, created (and loaded) on first request;
    // empty when no class is registered for the slot.
    svc::Ref<svc::IInterface> GetDict(DictSlot slot);
    // The cached object without creating it.
    svc::Ref<svc::IInterface> Cached(DictSlot slot) const { return cache_[static_cast<int>(slot)]; }

private:
    svc::Ref<svc::IErrorInfo> ErrorInfo;
    std::array<svc::Ref<svc::IInterface>, static_cast<size_t>(DictSlot::Count)> cache_;
};

}  // namespace codedict
