// IMemDataSet: the in-memory table a service fills for the report printing:
// field definitions first, then records appended, set and posted.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace svc {

// Field kinds of AddFieldDef.
inline constexpr int kMemFieldString = 1;
inline constexpr int kMemFieldInteger = 3;
inline constexpr int kMemFieldFloat = 6;
inline constexpr int kMemFieldDate = 9;

// Misuse (a field added after CreateDataSet, a value set without an
// appended record, an unknown field name) raises std::logic_error.
class IMemDataSet : public virtual IInterface {
public:
    static constexpr const char* kIID = "{8540E8C2-B088-4AA6-A53F-920DF3082A44}";
    // fieldType kMemField*; size: the text width (string fields).
    virtual void AddFieldDef(const std::string& name, int fieldType, int precision, int size) = 0;
    virtual void CreateDataSet() = 0;
    // Starts a new record; its fields are null until set.
    virtual void Append() = 0;
    // Day number counted from 30 December 1899; 0 is a date not set.
    virtual void SetFieldAsDateTime(const std::string& name, double value) = 0;
    virtual void SetFieldAsFloat(const std::string& name, double value) = 0;
    virtual void SetFieldAsString(const std::string& name, const std::string& value) = 0;
    virtual void SetFieldAsInteger(const std::string& name, int64_t value) = 0;
    // The text a field shows: the handler gets the value's own text (as
    // GetFieldText gives it) and answers the one to show, for a code shown
    // by its name for instance. An empty handler shows the value's text.
    using GetTextHandler = std::function<std::string(const std::string& text)>;
    virtual void SetOnGetText(const std::string& name, GetTextHandler handler) = 0;
    // Keeps the appended record.
    virtual void Post() = 0;

    // Reading, for the report printing.
    virtual int GetFieldCount() = 0;
    virtual std::string GetFieldName(int field) = 0;
    virtual int GetFieldType(int field) = 0;
    virtual int GetFieldSize(int field) = 0;
    virtual int IndexOfField(const std::string& name) = 0;   // ignoring letter case; -1 when absent
    virtual int GetRecordCount() = 0;
    // The value as shown: dates "yyyy-MM-dd" (empty for 0), numbers with two
    // decimals, integers in digits, texts as set; empty for a null field;
    // then through the field's display handler, if it has one.
    virtual std::string GetFieldText(int record, int field) = 0;
    virtual double GetFieldFloat(int record, int field) = 0;   // 0 for text and null fields; integers as numbers
};

}  // namespace svc
