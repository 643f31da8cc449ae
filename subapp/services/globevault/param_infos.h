// The descriptions a view fills and hands to a manager's import, export and
// print operations.
#pragma once
#include <string>

#include "contracts/services/export_info.h"
#include "contracts/services/import_info.h"
#include "contracts/services/print_info.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

// Holds the values a view fills in for an import, export or print operation, one class for each.
// The setters store what they are given without checks and the getters hand it back. The item
// lists are references to the caller's own list, so changes to it show on both sides. Clear
// prepares an object for reuse, but what it resets differs between the classes.
class TImportInfo : public svcbase::TBusinessObject, public virtual svc::IImportInfo {
    SVC_CLASS(TImportInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IImportInfo)

public:
    // A virtual call in a constructor runs this class's own version, so a class derived from this
    // one would not have its override called here.
    TImportInfo() { Clear(); }
    std::string GetFileName() override { return fileName_; }
    int GetFileType() override { return fileType_; }
    std::string GetImportColumns() override { return importColumns_; }
    std::string GetExtraText() override { return extraText_; }
    void SetFileName(const std::string& v) override { fileName_ = v; }
    void SetFileType(int v) override { fileType_ = v; }
    void SetImportColumns(const std::string& v) override { importColumns_ = v; }
    void SetExtraText(const std::string& v) override { extraText_ = v; }
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Clear() override;

private:
    std::string fileName_, importColumns_, extraText_;
    int fileType_ = 0;
};

// A new object has an intParam_ of 0 and no list, whereas Clear sets intParam_ to -1. Clear needs
// the list: without an earlier SetItems it raises std::logic_error before changing any field.
class TExportInfo : public svcbase::TBusinessObject, public virtual svc::IExportInfo {
    SVC_CLASS(TExportInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IExportInfo)

public:
    std::string GetFileName() override { return fileName_; }
    int GetFileType() override { return fileType_; }
    int GetIntParam() override { return intParam_; }
    std::string GetExtraText() override { return extraText_; }
    svc::Ref<svc::IItems> GetItems() override { return items_; }
    void SetFileName(const std::string& v) override { fileName_ = v; }
    void SetFileType(int v) override { fileType_ = v; }
    void SetIntParam(int v) override { intParam_ = v; }
    // The list is shared with the caller, so a later Clear empties the caller's list too. Passing
    // null makes the next Clear raise.
    void SetItems(svc::IItems* v) override { items_ = svc::Ref<svc::IItems>(v); }
    void SetExtraText(const std::string& v) override { extraText_ = v; }
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Clear() override;

private:
    std::string fileName_, extraText_;
    int fileType_ = 0;
    int intParam_ = 0;
    svc::Ref<svc::IItems> items_;
};

// Unlike the export description, Clear here lets go of the list without emptying it and works when
// none was set.
class TPrintInfo : public svcbase::TBusinessObject, public virtual svc::IPrintInfo {
    SVC_CLASS(TPrintInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPrintInfo)

public:
    int GetPreview() override { return preview_; }
    int GetIntParam() override { return intParam_; }
    std::string GetExtraText() override { return extraText_; }
    svc::Ref<svc::IItems> GetItems() override { return items_; }
    void SetPreview(int v) override { preview_ = v; }
    void SetIntParam(int v) override { intParam_ = v; }
    void SetItems(svc::IItems* v) override { items_ = svc::Ref<svc::IItems>(v); }
    void SetExtraText(const std::string& v) override { extraText_ = v; }
    svcbase::TBusinessObject* GetObject() override { return this; }
    void Clear() override;

private:
    // Clear leaves this value alone, so a reused object keeps the last preview choice until
    // SetPreview changes it.
    int preview_ = 0;
    int intParam_ = 0;
    std::string extraText_;
    svc::Ref<svc::IItems> items_;
};

}  // namespace globevault
