// IPrintInfo: what a view hands a manager's print: the items and the
// preview flag. Made only by Globevault's export "NewPrintInfo".
#pragma once
#include <string>

#include "contracts/services/interface.h"
#include "contracts/services/items.h"

namespace svc {

class IPrintInfo : public virtual IInterface {
public:
    // The same GUID text as IExportInfo; never looked up by it.
    static constexpr const char* kIID = "{06DAD754-41BD-4A19-B6E8-EBA7A050950F}";
    virtual int GetPreview() = 0;
    virtual int GetIntParam() = 0;
    virtual std::string GetExtraText() = 0;
    virtual Ref<IItems> GetItems() = 0;
    virtual void SetPreview(int v) = 0;
    virtual void SetIntParam(int v) = 0;
    virtual void SetItems(IItems* v) = 0;
    virtual void SetExtraText(const std::string& v) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
    // IntParam -1, no items, empty text; Preview unchanged.
    virtual void Clear() = 0;
};

}  // namespace svc
