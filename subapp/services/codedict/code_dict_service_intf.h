// ICodeDictService: the one entry point to every code dictionary. A getter
// creates its dictionary on first request, loads it once and hands out the
// same reference until UpdateAllDict drops or reloads it.
#pragma once
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"

namespace svc {

// Gives access to the code dictionaries through one getter for each, next to a shared error object
// and one call that refreshes them. The getters are pure virtual, while the two inline members at
// the end only forward to virtual ones, so an implementation overrides the virtual form alone. A
// caller that keeps a reference across UpdateAllDict may go on holding a dictionary that the
// service has already dropped; ask the getter again after an update. IBusinessObject is a virtual
// base, so getting from it back to this interface takes QueryIntf or dynamic_cast, as static_cast
// does not compile.
class ICodeDictService : public virtual IBusinessObject {
public:
    static constexpr const char* kIID = "{5E66734C-D7F6-412E-BB11-75A736E78733}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    virtual Ref<IZZLXCodeDict> GetZZLXCodeDict() = 0;
    virtual Ref<ISDXMCodeDict> GetSDXMCodeDict() = 0;
    virtual Ref<IGJDQCodeDict> GetGJDQCodeDict() = 0;
    virtual Ref<IBIZHCodeDict> GetBIZHCodeDict() = 0;
    virtual Ref<ISYGSCodeDict> GetSYGSCodeDict() = 0;
    virtual Ref<IZIWUCodeDict> GetZIWUCodeDict() = 0;
    virtual Ref<IXELICodeDict> GetXELICodeDict() = 0;
    virtual Ref<IZIYECodeDict> GetZIYECodeDict() = 0;
    virtual Ref<IDJLXCodeDict> GetDJLXCodeDict() = 0;
    virtual Ref<IXDSLCodeDict> GetXDSLCodeDict() = 0;
    virtual Ref<IZFJGCodeDict> GetZFJGCodeDict() = 0;
    virtual Ref<IZSPMCodeDict> GetZSPMCodeDict() = 0;
    virtual Ref<IZHCSCodeDict> GetZHCSCodeDict() = 0;
    virtual Ref<INSRZTCodeDict> GetNSRZTCodeDict() = 0;
    virtual Ref<INSRXBCodeDict> GetNSRXBCodeDict() = 0;
    virtual Ref<IZIFDCodeDict> GetZIFDCodeDict() = 0;
    virtual Ref<ISIFUCodeDict> GetSIFUCodeDict() = 0;
    virtual Ref<IJSGSCodeDict> GetJSGSCodeDict() = 0;
    virtual Ref<IYWCSCodeDict> GetYWCSCodeDict() = 0;
    virtual Ref<IXZQHDMCodeDict> GetXZQHDMCodeDict() = 0;
    virtual Ref<IHYCodeDict> GetHYCodeDict() = 0;
    virtual Ref<IFollowHelpCodeDict> GetFollowHelpCodeDict() = 0;
    virtual Ref<IFDFSCodeDict> GetFDFSCodeDict() = 0;
    virtual Ref<IJZNSCodeDict> GetJZNSCodeDict() = 0;
    virtual Ref<IJMXXCodeDict> GetJMXXCodeDict() = 0;
    // The result is no ICodeDict, so code that handles the dictionaries through that interface
    // cannot include it; it is reloaded through its own UpdateDict(flag).
    virtual Ref<ISHGXHLJSBLCodeDict> GetSHGXHLJSBLCodeDict() = 0;
    // 0, or -1 after an exception (the reason in GetLastError).
    virtual int UpdateAllDict(int32_t flag) = 0;
    // The order of declaration fixes the order in the vtable. Inserting, moving or removing a
    // virtual anywhere in this class breaks a separately built module that was compiled against
    // the earlier order.
    virtual Ref<IInterLigentMatchDict> GetInterLigentMatchDict() = 0;
    virtual Ref<IZDGXHLFJXXCodeDict> GetZDGXHLFJXXCodeDict() = 0;
    virtual Ref<IFQBALXCodeDict> GetFQBALXCodeDict() = 0;
    virtual Ref<IGPLXCodeDict> GetGPLXCodeDict() = 0;
    virtual Ref<IGQSRCodeDict> GetGQSRCodeDict() = 0;
    virtual Ref<IYXLZJZECodeDict> GetYXLZJZECodeDict() = 0;
    virtual Ref<IJWRYNDSBBBLBCodeDict> GetJWRYNDSBBBLBCodeDict() = 0;
    virtual Ref<IDYBASBLBCodeDict> GetDYBASBLBCodeDict() = 0;
    virtual Ref<IDYBASJLBCodeDict> GetDYBASJLBCodeDict() = 0;
    virtual Ref<IDYBAJSCGCodeDict> GetDYBAJSCGCodeDict() = 0;
    // True when PZB_NEW holds at least one row.
    virtual bool HasNewConfig() = 0;
    virtual Ref<ITaxDeductCodeDict> GetTaxDeductCodeDict() = 0;
    virtual Ref<IJZDZCodeDict> GetJZDZCodeDict() = 0;
    virtual Ref<IBanksCodeDict> GetBanksCodeDict() = 0;
    virtual Ref<IDZTXFSCodeDict> GetDZTXFSCodeDict() = 0;
    virtual Ref<IEduPhaseCodeDict> GetEduPhaseCodeDict() = 0;
    virtual Ref<IRelationShipCodeDict> GetRelationShipCodeDict() = 0;
    virtual Ref<IPathogenyCodeDict> GetPathogenyCodeDict() = 0;
    virtual Ref<IXTCSCodeDict> GetXTCSCodeDict() = 0;
    virtual Ref<IJNYWZSCodeDict> GetJNYWZSCodeDict() = 0;

    // The forms in which callers ask for the same things.
    bool UseNewConfigTable() { return HasNewConfig(); }
    // Not virtual: an override of GetHYCodeDict is still honoured, and a first request made here
    // loads the dictionary just as the getter does.
    Ref<IHYCodeDict> IndustryCodeDict() { return GetHYCodeDict(); }
};

}  // namespace svc
