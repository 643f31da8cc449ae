// IColumnInfo: how one column of a list is shown, imported, exported and
// stored (caption, width, flags, kind of value, property and field names).
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svcbase {
class TBusinessObject;
}

namespace svc {

class IColumnInfo : public virtual IInterface {
public:
    static constexpr const char* kIID = "{E45E6A27-9287-45FC-9842-7AF0528BBF49}";
    virtual std::string GetCaption() = 0;
    // 0 and 12 text, 1 to 3 numbers, 6 to 8 dates and times, 10 a
    // percentage, 11 a yes/no value.
    virtual int GetColumnType() = 0;
    virtual int GetWidth() = 0;
    virtual std::string GetFieldName() = 0;
    virtual int GetFieldType() = 0;
    virtual std::string GetFieldDef() = 0;
    virtual int GetFieldWidth() = 0;
    virtual bool GetFieldKey() = 0;
    virtual std::string GetPropName() = 0;
    virtual std::string GetTag() = 0;
    virtual bool GetVisible() = 0;
    virtual bool GetFix() = 0;
    virtual bool GetIsMust() = 0;
    virtual bool GetIsImport() = 0;
    virtual bool GetIsExport() = 0;
    virtual bool GetIsUnique() = 0;
    virtual void SetCaption(const std::string& v) = 0;
    virtual void SetColumnType(int v) = 0;
    virtual void SetWidth(int v) = 0;
    virtual void SetFieldName(const std::string& v) = 0;
    virtual void SetFieldType(int v) = 0;
    virtual void SetFieldDef(const std::string& v) = 0;
    virtual void SetFieldWidth(int v) = 0;
    virtual void SetFieldKey(bool v) = 0;
    virtual void SetPropName(const std::string& v) = 0;
    virtual void SetTag(const std::string& v) = 0;
    virtual void SetVisible(bool v) = 0;
    virtual void SetFix(bool v) = 0;
    virtual void SetIsMust(bool v) = 0;
    virtual void SetIsImport(bool v) = 0;
    virtual void SetIsExport(bool v) = 0;
    virtual void SetIsUnique(bool v) = 0;
    // Copies all seventeen attributes (Editable and FieldWidth included).
    virtual void Assign(IColumnInfo* source) = 0;
    virtual void Clear() = 0;
    // Stores every value (Caption, PropName and FieldName trimmed; Editable
    // left as it was) and returns the column itself.
    virtual Ref<IColumnInfo> Init(const std::string& caption, bool visible, bool fix, bool isMust, bool isImport,
                                  bool isExport, int columnType, const std::string& propName,
                                  const std::string& fieldName, int fieldType, const std::string& fieldDef,
                                  int fieldWidth, bool fieldKey, int width, bool isUnique,
                                  const std::string& tag) = 0;
    virtual bool GetEditable() = 0;
    virtual void SetEditable(bool v) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
};

}  // namespace svc
