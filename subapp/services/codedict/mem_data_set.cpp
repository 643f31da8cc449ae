// The in-memory print data set: fields are fixed by CreateDataSet, each
// record is built by Append and the setters and kept by Post.
#include "subapp/services/codedict/mem_data_set.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "platform/winsys/money.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"

namespace codedict {

namespace {

// Collects typed records in memory and gives them back as text or numbers by row and column. The
// calls must follow an order: AddFieldDef for each field, CreateDataSet once, then for each record
// Append, the setters and Post. Setters write to one pending record, which readers cannot see
// until Post moves it to the stored ones. Breaking the order, naming an unknown field or using a
// setter of the wrong type throws, while reading outside the range gives empty or zero results.
struct MemField {
    std::string name;
    int type = svc::kMemFieldString;
    int size = 0;
    svc::IMemDataSet::GetTextHandler onGetText;
};

// Unset, a date (day number), a number, a text, an integer.
struct MemDate {
    // Wrapped in a struct so that the variant can tell a date from a plain number; ValueText
    // formats the two differently.
    double day = 0;
};
using MemValue = std::variant<std::monostate, MemDate, double, std::string, int64_t>;

}  // namespace

class TMemDataSet final : public svcbase::TBusinessObject, public virtual svc::IMemDataSet {
    SVC_CLASS(TMemDataSet, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IMemDataSet)

public:
    // Names must be unique under SameText, because the setters find fields by name with that same
    // comparison. The size takes effect only for string fields.
    void AddFieldDef(const std::string& name, int fieldType, int, int size) override {
        if (created_) throw std::logic_error("数据集已创建，不能再增加字段[" + name + "]。");
        if (winsys::Trim(name).empty() || IndexOfField(name) >= 0)
            throw std::logic_error("字段名[" + name + "]为空或重复。");
        if (fieldType != svc::kMemFieldString && fieldType != svc::kMemFieldInteger &&
            fieldType != svc::kMemFieldFloat && fieldType != svc::kMemFieldDate)
            throw std::logic_error("字段[" + name + "]的类型[" + std::to_string(fieldType) + "]不受支持。");
        fields_.push_back({name, fieldType, size, {}});
    }
    void CreateDataSet() override {
        if (created_) throw std::logic_error("数据集已创建。");
        created_ = true;
    }
    void Append() override {
        if (!created_) throw std::logic_error("数据集尚未创建。");
        // Every field starts unset. A second Append without Post replaces the pending record and
        // drops its values.
        pending_.emplace(fields_.size());
    }
    void SetFieldAsDateTime(const std::string& name, double value) override {
        // Day 0 stands for no date and is stored as unset, so it prints as an empty text and not
        // as a date.
        Slot(name, svc::kMemFieldDate) = value == 0 ? MemValue() : MemValue(MemDate{value});
    }
    void SetFieldAsFloat(const std::string& name, double value) override { Slot(name, svc::kMemFieldFloat) = value; }
    void SetFieldAsString(const std::string& name, const std::string& value) override {
        MemValue& v = Slot(name, svc::kMemFieldString);
        int size = fields_[IndexOfField(name)].size;
        // The size counts GBK bytes, not characters: size 10 holds ten ASCII letters or five
        // Chinese characters. Size 0 or less means no limit.
        v = size > 0 ? winsys::CutToGbkBytes(value, static_cast<size_t>(size)) : value;
    }
    void SetFieldAsInteger(const std::string& name, int64_t value) override {
        Slot(name, svc::kMemFieldInteger) = value;
    }
    // Allowed at any time, even after records are posted, since the handler runs on reading and
    // never changes stored values.
    void SetOnGetText(const std::string& name, GetTextHandler handler) override {
        int f = IndexOfField(name);
        if (f < 0) throw std::logic_error("数据集中没有字段[" + name + "]。");
        fields_[f].onGetText = std::move(handler);
    }
    void Post() override {
        if (!pending_) throw std::logic_error("没有正在追加的记录。");
        records_.push_back(std::move(*pending_));
        // Moving out of the record does not empty the optional; the reset makes later setters
        // throw until the next Append.
        pending_.reset();
    }

    int GetFieldCount() override { return static_cast<int>(fields_.size()); }
    std::string GetFieldName(int f) override { return ValidField(f) ? fields_[f].name : ""; }
    int GetFieldType(int f) override { return ValidField(f) ? fields_[f].type : 0; }
    int GetFieldSize(int f) override { return ValidField(f) ? fields_[f].size : 0; }
    int IndexOfField(const std::string& name) override {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (winsys::SameText(fields_[i].name, name)) return static_cast<int>(i);
        return -1;
    }
    int GetRecordCount() override { return static_cast<int>(records_.size()); }
    std::string GetFieldText(int r, int f) override {
        const MemValue* v = Value(r, f);
        if (!v) return "";
        std::string text = ValueText(*v);
        // The handler receives the finished text, such as "12.50", and an empty text for an unset
        // value.
        return fields_[f].onGetText ? fields_[f].onGetText(text) : text;
    }
    // Only float and integer fields give a number; dates, texts and unset values give 0.0.
    double GetFieldFloat(int r, int f) override {
        const MemValue* v = Value(r, f);
        if (!v) return 0.0;
        if (auto n = std::get_if<double>(v)) return *n;
        if (auto i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
        return 0.0;
    }

private:
    static std::string ValueText(const MemValue& v) {
        if (auto d = std::get_if<MemDate>(&v)) return svcbase::FormatDateTime("yyyy-MM-dd", d->day);
        if (auto n = std::get_if<double>(&v)) return winsys::Currency::FromDouble(*n).ToString(2);
        if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
        if (auto s = std::get_if<std::string>(&v)) return *s;
        return "";
    }
    bool ValidField(int f) const { return f >= 0 && f < static_cast<int>(fields_.size()); }
    // The types must agree exactly, so an integer cannot be set on a float field. The reference
    // points into the pending record and must not be kept past Post or Append.
    MemValue& Slot(const std::string& name, int type) {
        if (!pending_) throw std::logic_error("没有正在追加的记录，不能给字段[" + name + "]赋值。");
        int f = IndexOfField(name);
        if (f < 0) throw std::logic_error("数据集中没有字段[" + name + "]。");
        if (fields_[f].type != type) throw std::logic_error("字段[" + name + "]的类型不符。");
        return (*pending_)[f];
    }
    const MemValue* Value(int r, int f) const {
        if (r < 0 || r >= static_cast<int>(records_.size()) || !ValidField(f)) return nullptr;
        // Every stored record has one slot for each field, as fields cannot be added after
        // CreateDataSet; checking the field index therefore covers the record too.
        return &records_[r][f];
    }

    std::vector<MemField> fields_;
    bool created_ = false;
    std::optional<std::vector<MemValue>> pending_;
    std::vector<std::vector<MemValue>> records_;
};

const svcbase::PropList& TMemDataSet::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

svc::Ref<svc::IMemDataSet> NewMemDataSetObject() { return svc::Ref<svc::IMemDataSet>(new TMemDataSet()); }

}  // namespace codedict
