// IImportInfo: what a view hands a manager's import: the file, its kind
// (0 text, 1 workbook) and its columns ("1|caption|caption…").
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svcbase {
class TBusinessObject;
}

namespace svc {

class IImportInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{56B7423F-4B0F-4D90-98AF-FC5B2749739E}";
    virtual std::string GetFileName() = 0;
    virtual int GetFileType() = 0;
    virtual std::string GetImportColumns() = 0;
    virtual std::string GetExtraText() = 0;
    virtual void SetFileName(const std::string& v) = 0;
    virtual void SetFileType(int v) = 0;
    virtual void SetImportColumns(const std::string& v) = 0;
    virtual void SetExtraText(const std::string& v) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
    virtual void Clear() = 0;
};

}  // namespace svc
