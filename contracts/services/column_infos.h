// IColumnInfos: the ordered column descriptions of a list, with lookups by
// caption, property name and field name (case-sensitive; the last of equal
// keys wins), loaded from an enciphered column definition file.
#pragma once
#include <string>

#include "contracts/services/column_info.h"
#include "contracts/services/interface.h"

namespace svc {

// The same GUID as IItems and ITaxItems: a query for it answers whichever
// of them the object implements.
class IColumnInfos : public virtual IInterface {
public:
    static constexpr const char* kIID = "{0D9245BA-BE8E-4BD3-A675-9062D92C523F}";
    virtual int GetCount() = 0;
    // std::out_of_range outside 0..count-1.
    virtual Ref<IColumnInfo> GetItem(int index) = 0;
    virtual void SetItem(int index, IColumnInfo* column) = 0;
    virtual svcbase::TBusinessObject* GetObject() = 0;
    // Loads a column definition file (full path of the enciphered file);
    // false after logging when it cannot be read.
    virtual bool Init(const std::string& fileName) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Exchange(int index1, int index2) = 0;
    virtual Ref<IColumnInfo> First() = 0;   // std::out_of_range on an empty list
    virtual int IndexOf(IColumnInfo* column) = 0;
    virtual int IndexOfCaption(const std::string& caption) = 0;
    virtual int IndexOfPropName(const std::string& propName) = 0;
    virtual int IndexOfFieldName(const std::string& fieldName) = 0;
    virtual std::string CaptionOfProp(const std::string& propName) = 0;
    virtual std::string FieldNameOfProp(const std::string& propName) = 0;
    virtual std::string PropNameOfCaption(const std::string& caption) = 0;
    virtual std::string FieldNameOfCaption(const std::string& caption) = 0;
    virtual std::string PropNameOfField(const std::string& fieldName) = 0;
    virtual std::string CaptionOfField(const std::string& fieldName) = 0;
    virtual int Add(IColumnInfo* column) = 0;
    virtual void Insert(int index, IColumnInfo* column) = 0;
    virtual Ref<IColumnInfo> Last() = 0;    // std::out_of_range on an empty list
    virtual int Remove(IColumnInfo* column) = 0;
    // Replaces the list by copies of the source's columns.
    virtual void Assign(IColumnInfos* source) = 0;
};

}  // namespace svc
