// TColumnInfo, one column description, and TColumnInfos, the ordered list
// with constant-time lookups by caption, property name and field name.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/services/column_infos.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

class TColumnInfo : public svcbase::TBusinessObject, public virtual svc::IColumnInfo {
    SVC_CLASS(TColumnInfo, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IColumnInfo)

public:
    TColumnInfo() { Clear(); }
    // The business object's GetPropName(index) stays reachable beside the column's own.
    using svcbase::TBusinessObject::GetPropName;
    std::string GetCaption() override { return caption_; }
    int GetColumnType() override { return columnType_; }
    int GetWidth() override { return width_; }
    std::string GetFieldName() override { return fieldName_; }
    int GetFieldType() override { return fieldType_; }
    std::string GetFieldDef() override { return fieldDef_; }
    int GetFieldWidth() override { return fieldWidth_; }
    bool GetFieldKey() override { return fieldKey_; }
    std::string GetPropName() override { return propName_; }
    std::string GetTag() override { return tag_; }
    bool GetVisible() override { return visible_; }
    bool GetFix() override { return fix_; }
    bool GetIsMust() override { return isMust_; }
    bool GetIsImport() override { return isImport_; }
    bool GetIsExport() override { return isExport_; }
    bool GetIsUnique() override { return isUnique_; }
    void SetCaption(const std::string& v) override { caption_ = v; }
    void SetColumnType(int v) override { columnType_ = v; }
    void SetWidth(int v) override { width_ = v; }
    void SetFieldName(const std::string& v) override { fieldName_ = v; }
    void SetFieldType(int v) override { fieldType_ = v; }
    void SetFieldDef(const std::string& v) override { fieldDef_ = v; }
    void SetFieldWidth(int v) override { fieldWidth_ = v; }
    void SetFieldKey(bool v) override { fieldKey_ = v; }
    void SetPropName(const std::string& v) override { propName_ = v; }
    void SetTag(const std::string& v) override { tag_ = v; }
    void SetVisible(bool v) override { visible_ = v; }
    void SetFix(bool v) override { fix_ = v; }
    void SetIsMust(bool v) override { isMust_ = v; }
    void SetIsImport(bool v) override { isImport_ = v; }
    void SetIsExport(bool v) override { isExport_ = v; }
    void SetIsUnique(bool v) override { isUnique_ = v; }
    void Assign(svc::IColumnInfo* source) override;
    void Clear() override;
    svc::Ref<svc::IColumnInfo> Init(const std::string& caption, bool visible, bool fix, bool isMust, bool isImport,
                                    bool isExport, int columnType, const std::string& propName,
                                    const std::string& fieldName, int fieldType, const std::string& fieldDef,
                                    int fieldWidth, bool fieldKey, int width, bool isUnique,
                                    const std::string& tag) override;
    bool GetEditable() override { return editable_; }
    void SetEditable(bool v) override { editable_ = v; }
    svcbase::TBusinessObject* GetObject() override { return this; }

private:
    std::string caption_, fieldName_, fieldDef_, propName_, tag_;
    int columnType_ = 0, width_ = 100, fieldType_ = 0, fieldWidth_ = 0;
    bool visible_ = false, fix_ = false, isMust_ = false, isImport_ = false, isExport_ = false, isUnique_ = false,
         fieldKey_ = false, editable_ = false;
};

class TColumnInfos : public svcbase::TBusinessObject, public virtual svc::IColumnInfos {
    SVC_CLASS(TColumnInfos, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IColumnInfos)

public:
    int GetCount() override { return static_cast<int>(items_.size()); }
    svc::Ref<svc::IColumnInfo> GetItem(int index) override;
    void SetItem(int index, svc::IColumnInfo* column) override;
    svcbase::TBusinessObject* GetObject() override { return this; }
    bool Init(const std::string& fileName) override;
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int index1, int index2) override;
    svc::Ref<svc::IColumnInfo> First() override { return GetItem(0); }
    int IndexOf(svc::IColumnInfo* column) override;
    int IndexOfCaption(const std::string& caption) override { return Lookup(byCaption_, caption); }
    int IndexOfPropName(const std::string& propName) override { return Lookup(byProp_, propName); }
    int IndexOfFieldName(const std::string& fieldName) override { return Lookup(byField_, fieldName); }
    std::string CaptionOfProp(const std::string& propName) override;
    std::string FieldNameOfProp(const std::string& propName) override;
    std::string PropNameOfCaption(const std::string& caption) override;
    std::string FieldNameOfCaption(const std::string& caption) override;
    std::string PropNameOfField(const std::string& fieldName) override;
    std::string CaptionOfField(const std::string& fieldName) override;
    int Add(svc::IColumnInfo* column) override;
    void Insert(int index, svc::IColumnInfo* column) override;
    svc::Ref<svc::IColumnInfo> Last() override { return GetItem(GetCount() - 1); }
    int Remove(svc::IColumnInfo* column) override;
    void Assign(svc::IColumnInfos* source) override;

    // Reads the column elements of a deciphered definition document.
    void LoadDocument(const std::string& xmlFile);

private:
    using Index = std::unordered_map<std::string, int>;
    int Lookup(Index& index, const std::string& key);
    void InitList();
    void Invalidate() { indexValid_ = false; }

    std::vector<svc::Ref<svc::IColumnInfo>> items_;
    Index byCaption_, byProp_, byField_;
    bool indexValid_ = false;
};

svc::Ref<svc::IColumnInfo> NewColumnInfo();

// Attribute texts of a definition file as the loader reads them.
bool ColumnBoolAttr(const std::string& text);
int ColumnIntAttr(const std::string& text);

}  // namespace globevault
