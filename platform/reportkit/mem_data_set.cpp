// The in-memory data set: field definitions fixed by CreateDataSet, one
// record being edited between Append and Post.
#include "platform/reportkit/mem_data_set.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/tollbury/object.h"
#include "platform/winsys/text.h"

namespace reportkit {

// Holds typed records in memory and hands them back as text or numbers. Calls run in a fixed
// order: AddFieldDef for the fields, CreateDataSet to freeze them, then Append, the setters and
// Post for each record. A value is formatted when it is read, by its field's type, with dates
// going through DayNumberText. That function drops the time of day and returns empty text for 0
// and for values that are not finite.
std::string DayNumberText(double day) {
    if (day == 0 || !std::isfinite(day)) return {};
    // Moves the origin to 1 March of year 0, so that the leap day falls at the end of a counted
    // year. Day 45292.75 floors to 45292 and gives z = 739191.
    long z = static_cast<long>(std::floor(day)) - 25569 + 719468;
    // Division truncates toward zero, so a negative z is shifted first to round down: z = -1 gives
    // era -1, and doe stays within 0 to 146096.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. For 45292, doe is 8706, yoe is 23 and doy is
    // 306.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months are counted from March, so mp 10 and 11 are January and February and belong to the
    // next calendar year, which is added below. The example ends as 2024-01-01.
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04ld-%02d-%02d", y, m, d);
    return buf;
}

namespace {

struct MemField {
    std::string name;
    int type = svc::kMemFieldString;
    int size = 0;
    svc::IMemDataSet::GetTextHandler onGetText;
};

// A value is kept as both number and text, and the field type decides which one is read. It counts
// as null until a setter touches it.
struct MemValue {
    bool isNull = true;
    double number = 0;
    std::string text;
};

class TMemDataSet final : public tollbury::Object<svc::IMemDataSet> {
public:
    // Throws before anything is stored if the set is already created, the type is unsupported or
    // the name is taken. The third argument is ignored, and size is only kept for GetFieldSize; it
    // does not limit the text.
    void AddFieldDef(const std::string& name, int fieldType, int, int size) override {
        if (created_) throw std::logic_error("数据集已创建，不能再增加字段[" + name + "]。");
        if (fieldType != svc::kMemFieldString && fieldType != svc::kMemFieldInteger &&
            fieldType != svc::kMemFieldFloat && fieldType != svc::kMemFieldDate)
            throw std::logic_error("不支持的字段类型[" + std::to_string(fieldType) + "]。");
        if (IndexOfField(name) >= 0) throw std::logic_error("字段[" + name + "]重复。");
        fields_.push_back({name, fieldType, size, {}});
    }
    void CreateDataSet() override { created_ = true; }
    void Append() override {
        if (!created_) throw std::logic_error("数据集尚未创建。");
        // Gives the new record one null value per field. Since fields are frozen by now, posted
        // records have the same width, which At relies on. A second Append without Post discards
        // the values entered so far.
        editing_.assign(fields_.size(), MemValue());
        appending_ = true;
    }
    void SetFieldAsDateTime(const std::string& name, double value) override {
        MemValue& v = Value(name);
        v.isNull = false;
        // Only the number changes here, because date, integer and float fields are formatted from
        // it.
        v.number = value;
    }
    void SetFieldAsFloat(const std::string& name, double value) override { SetFieldAsDateTime(name, value); }
    void SetFieldAsString(const std::string& name, const std::string& value) override {
        MemValue& v = Value(name);
        v.isNull = false;
        v.text = value;
        double d = 0;
        // Text that does not parse stores 0 but is still not null, so an integer field then reads
        // "0" and a date field reads empty.
        v.number = winsys::TryStrToFloat(winsys::Trim(value), d) ? d : 0;
    }
    void SetFieldAsInteger(const std::string& name, int64_t value) override {
        MemValue& v = Value(name);
        v.isNull = false;
        v.number = static_cast<double>(value);
        v.text = std::to_string(value);
    }
    void SetOnGetText(const std::string& name, GetTextHandler handler) override {
        int f = IndexOfField(name);
        if (f < 0) throw std::logic_error("字段[" + name + "]不存在。");
        // Handlers run on reading, so one set late also applies to records already posted.
        fields_[f].onGetText = std::move(handler);
    }
    void Post() override {
        if (!appending_) throw std::logic_error("没有正在编辑的记录。");
        // The record joins the readable ones only here; until then GetRecordCount and GetFieldText
        // do not see it.
        records_.push_back(std::move(editing_));
        editing_.clear();
        appending_ = false;
    }

    int GetFieldCount() override { return static_cast<int>(fields_.size()); }
    std::string GetFieldName(int f) override { return Valid(f) ? fields_[f].name : std::string(); }
    int GetFieldType(int f) override { return Valid(f) ? fields_[f].type : 0; }
    int GetFieldSize(int f) override { return Valid(f) ? fields_[f].size : 0; }
    // Returns the first match or -1. AddFieldDef rejects duplicates through this same comparison,
    // so there is at most one match.
    int IndexOfField(const std::string& name) override {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (winsys::SameText(fields_[i].name, name)) return static_cast<int>(i);
        return -1;
    }
    int GetRecordCount() override { return static_cast<int>(records_.size()); }
    std::string GetFieldText(int record, int f) override {
        const MemValue* v = At(record, f);
        if (!v) return {};
        // The handler receives the formatted text, and an empty string for a null value, so it can
        // supply its own text for nulls. An index out of range returns before any handler is
        // called.
        std::string text = v->isNull ? std::string() : ValueText(*v, fields_[f].type);
        return fields_[f].onGetText ? fields_[f].onGetText(text) : text;
    }
    double GetFieldFloat(int record, int f) override {
        const MemValue* v = At(record, f);
        // Null values, bad indexes and string fields give 0, even when the string was parsed as a
        // number on entry.
        if (!v || v->isNull || fields_[f].type == svc::kMemFieldString) return 0;
        return v->number;
    }

private:
    static std::string ValueText(const MemValue& value, int type) {
        const MemValue* v = &value;
        switch (type) {
        case svc::kMemFieldDate: return DayNumberText(v->number);
        // The cast drops the fraction, so 2.9 reads as "2", while a float field prints the same
        // value as "2.90".
        case svc::kMemFieldInteger: return std::to_string(static_cast<int64_t>(v->number));
        case svc::kMemFieldFloat: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f", v->number);
            return buf;
        }
        default: return v->text;
        }
    }
    bool Valid(int f) const { return f >= 0 && f < static_cast<int>(fields_.size()); }
    const MemValue* At(int record, int f) const {
        if (record < 0 || record >= static_cast<int>(records_.size()) || !Valid(f)) return nullptr;
        return &records_[record][f];
    }
    // The reference points into editing_ and holds only until the next Append or Post. Checking
    // appending_ first ensures that editing_ has an entry for each field.
    MemValue& Value(const std::string& name) {
        if (!appending_) throw std::logic_error("没有正在编辑的记录。");
        int f = IndexOfField(name);
        if (f < 0) throw std::logic_error("字段[" + name + "]不存在。");
        return editing_[f];
    }

    std::vector<MemField> fields_;
    std::vector<std::vector<MemValue>> records_;
    std::vector<MemValue> editing_;
    bool created_ = false;
    bool appending_ = false;
};

}  // namespace

svc::Ref<svc::IMemDataSet> NewMemDataSet() { return svc::Ref<svc::IMemDataSet>(new TMemDataSet()); }

}  // namespace reportkit
