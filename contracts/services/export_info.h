// IExportInfo: what a view hands a manager's export: the file, its kind
// (0 text, 1 workbook) and the items to write.
#pragma once
#include <string>

#include "contracts/services/interface.h"
#include "contracts/services/items.h"

namespace svc {

class IExportInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{06DAD754-41BD-4A19-B6E8-EBA7A050950F}";
    virtual std::string GetFileName() = 0;
    virtual int GetFileType() = 0;
    virtual int GetIntParam() = 0;
    virtual std::string GetExtraText() = 0;
    virtual Ref<IItems> GetItems() = 0;
    virtual void SetFileName(const std::string& v) = 0;
    virtual void SetFileType(int v) = 0;
    virtual void SetIntParam(int v) = 0;
    virtual void SetItems(IItems* v) = 0;
    virtual void SetExtraText(const std::string& v) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
    // Empties the item list; std::logic_error when no list is set.
    virtual void Clear() = 0;
};

}  // namespace svc
