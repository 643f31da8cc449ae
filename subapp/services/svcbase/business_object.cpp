// Business object base: reference counting and the text conversions of the
// published properties, with the user-facing messages of failed conversions.
#include "subapp/services/svcbase/business_object.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"

namespace svcbase {
namespace {

bool IsFloatType(const PropInfo& p, const char* name) { return winsys::SameText(p.typeName, name); }
bool IsBoolean(const PropInfo& p) { return p.kind == TypeKind::Enumeration && winsys::SameText(p.typeName, "Boolean"); }
bool IsCurrency(const PropInfo& p) { return p.kind == TypeKind::Float && IsFloatType(p, "Currency"); }
bool IsDateKind(const PropInfo& p) {
    return p.kind == TypeKind::Float && (IsFloatType(p, "TDateTime") || IsFloatType(p, "TDate") || IsFloatType(p, "TTime"));
}

[[noreturn]] void RangeCheckError() { throw std::out_of_range("Range check error"); }

// Bound of the whole part of a four-decimal amount (its raw value is
// 64-bit); the last whole unit below the bound is left out for simplicity.
constexpr double kAmountLimit = 922337203685477.0;

// An amount text read as a four-decimal amount. Whole parts beyond the
// amount's range are a range error here, before the parser could
// overflow on them.
winsys::Currency ParseAmount(const std::string& t) {
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    while (i < t.size() && t[i] == '0') ++i;
    size_t whole = 0;
    while (i + whole < t.size() && t[i + whole] >= '0' && t[i + whole] <= '9') ++whole;
    if (whole > 15 || (whole == 15 && t.compare(i, 15, "922337203685477") >= 0)) RangeCheckError();
    auto c = winsys::Currency::Parse(t, winsys::Rounding::HalfUp);
    if (!c) throw std::invalid_argument("'" + t + "' is not a valid floating point value");
    return *c;
}

// "#0.00" of a floating value, rounded once at the second decimal of the
// value's shortest decimal form: rounding to four decimals first would
// carry 0.12495 up to "0.13". Values beyond the amount's range are written
// by the C library rather than through an amount.
std::string FloatText(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= kAmountLimit) return Format("%.2f", v);
    char buf[400];   // the longest fixed form of a value in range (denormals) fits
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) return Format("%.2f", v);
    std::string text(buf, end);
    // The third decimal alone decides the rounding half away from zero.
    size_t dot = text.find('.');
    if (dot != std::string::npos && text.size() > dot + 4) text.resize(dot + 4);
    auto c = winsys::Currency::Parse(text, winsys::Rounding::HalfUp);
    return c ? c->ToString(2, winsys::Rounding::HalfUp) : Format("%.2f", v);
}

// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundEven(double v) {
    if (!std::isfinite(v) || v > 9.2e18 || v < -9.2e18) RangeCheckError();
    return static_cast<int64_t>(std::nearbyint(v));
}

void CheckRange(const PropInfo& p, int64_t v) {
    if (p.isUnsigned ? (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(p.maxValue))
                     : (v < p.minValue || v > p.maxValue))
        RangeCheckError();
}

// A number text as an integer, through floating point for "12.5".
int64_t TextToOrdinal(const std::string& text) {
    int64_t i = 0;
    if (winsys::TryStrToInt64(winsys::Trim(text), i)) return i;
    double d = 0;
    if (!winsys::TryStrToFloat(winsys::Trim(text), d)) throw std::invalid_argument("'" + text + "' is not a valid number");
    return RoundEven(d);
}

int EnumByName(const PropInfo& p, const std::string& name) {
    for (size_t i = 0; i < p.names.size(); ++i)
        if (winsys::SameText(p.names[i], name)) return static_cast<int>(i);
    return -1;
}

std::string SetText(const PropInfo& p, int64_t mask) {
    std::string out;
    for (size_t i = 0; i < p.names.size() && i < 63; ++i)
        if (mask & (int64_t{1} << i)) {
            if (!out.empty()) out += ",";
            out += p.names[i];
        }
    return out;
}

int64_t SetFromText(const PropInfo& p, const std::string& text) {
    std::string t = winsys::Trim(text);
    if (!t.empty() && t.front() == '[') t = t.substr(1);
    if (!t.empty() && t.back() == ']') t.pop_back();
    int64_t mask = 0;
    for (auto& part : winsys::Split(t, ',', false)) {
        int i = EnumByName(p, winsys::Trim(part));
        if (i < 0) throw std::invalid_argument("Invalid set member '" + part + "'");
        mask |= int64_t{1} << i;
    }
    return mask;
}

double ToDouble(const PropValue& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (auto c = std::get_if<winsys::Currency>(&v)) return c->ToDouble();
    if (auto s = std::get_if<std::string>(&v)) {
        double d = 0;
        if (winsys::TryStrToFloat(winsys::Trim(*s), d)) return d;
        throw std::invalid_argument("'" + *s + "' is not a valid floating point value");
    }
    return 0;
}

}  // namespace

const PropList& TBusinessObject::StaticProps() {
    static const PropList empty;
    return empty;
}

TBusinessObject::~TBusinessObject() {
    // A holder still counting on the object is a fault of the holder; it is
    // reported, since a destructor cannot refuse.
    if (count_.load() != 0)
        LogMessage("[TBusinessObject.Destroy]Invalid pointer operation: " + std::string(ClassName()) +
                   " destroyed with reference count " + std::to_string(count_.load()));
}

void* TBusinessObject::FindInterface(std::string_view iid) {
    // Each answer is a pointer of exactly the interface asked for.
    if (svc::SameGuid(iid, svc::IBusinessObject::kIID)) return static_cast<svc::IBusinessObject*>(this);
    if (svc::SameGuid(iid, svc::IInterface::kIID))
        return static_cast<svc::IInterface*>(static_cast<svc::IBusinessObject*>(this));
    return nullptr;
}

int32_t TBusinessObject::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = FindInterface(iid);
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

int32_t TBusinessObject::AddRef() {
    int32_t before = count_.fetch_add(1);
    if (trace_) DebugLogFmt("对象[%s]的引用计数[%d]加1，现在为[%d]", std::string(ClassName()), before, before + 1);
    return before + 1;
}

int32_t TBusinessObject::Release() {
    int32_t before = count_.fetch_sub(1);
    if (trace_) DebugLogFmt("对象[%s]的引用计数[%d]减1，现在为[%d]", std::string(ClassName()), before, before - 1);
    if (before - 1 == 0) delete this;
    return before - 1;
}

int PropKindCode(const PropInfo& p) {
    switch (p.kind) {
    case TypeKind::Integer: return svc::pkInteger;
    case TypeKind::Char: case TypeKind::WChar: case TypeKind::String: case TypeKind::WString: return svc::pkText;
    case TypeKind::Float:
        if (IsFloatType(p, "Currency")) return svc::pkCurrency;
        if (IsFloatType(p, "TDate")) return svc::pkDate;
        if (IsFloatType(p, "TTime")) return svc::pkTime;
        if (IsFloatType(p, "TDateTime")) return svc::pkDateTime;
        return svc::pkFloat;
    case TypeKind::Enumeration: return svc::pkEnum;
    case TypeKind::Set: return svc::pkSet;
    case TypeKind::Class: return svc::pkObject;
    case TypeKind::Method: return svc::pkMethod;
    case TypeKind::Array: return svc::pkArray;
    case TypeKind::Variant: return svc::pkVariant;
    case TypeKind::Record: return svc::pkRecord;
    case TypeKind::Interface: return svc::pkInterface;
    case TypeKind::Int64: return svc::pkInt64;
    case TypeKind::DynArray: return svc::pkDynArray;
    default: return svc::pkUnknown;
    }
}

std::string PropValueText(const PropInfo& p, const PropValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return {};
    switch (p.kind) {
    case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Char: case TypeKind::WChar:
        return std::to_string(std::get<int64_t>(v));
    case TypeKind::String: case TypeKind::WString:
        return std::get<std::string>(v);
    case TypeKind::Enumeration: {
        int64_t i = std::get<int64_t>(v);
        if (IsBoolean(p)) return i ? "1" : "0";
        return i >= 0 && i < static_cast<int64_t>(p.names.size()) ? p.names[i] : std::to_string(i);
    }
    case TypeKind::Set: return SetText(p, std::get<int64_t>(v));
    case TypeKind::Float:
        if (IsCurrency(p)) return std::get<winsys::Currency>(v).ToString(2, winsys::Rounding::HalfUp);
        if (IsFloatType(p, "TDateTime")) return FormatDateTime("yyyy-MM-dd hh:mm:ss", std::get<double>(v));
        if (IsFloatType(p, "TDate")) return FormatDateTime("yyyy-MM-dd", std::get<double>(v));
        if (IsFloatType(p, "TTime")) return FormatDateTime("hh:mm:ss", std::get<double>(v));
        return FloatText(std::get<double>(v));
    default:
        if (auto s = std::get_if<std::string>(&v)) return *s;
        if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
        if (auto d = std::get_if<double>(&v)) return Format("%g", *d);
        if (auto c = std::get_if<winsys::Currency>(&v)) return c->ToPlainString();
        return {};
    }
}

namespace {

// Property lists are read by name at every access (an import sets and a
// check reads dozens of properties of each record, over lists of a hundred),
// so a list gets an index by its names, without regard to ASCII case, the
// first time it is searched. The index notes the list's storage: a list that
// is not the one indexed (one at the address of a list an unloaded module
// freed) is indexed again.
// Names hashed and compared without regard to ASCII case, and looked up as
// the caller's text: finding a property makes no upper-case copy of its name.
struct PropNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        uint64_t h = 1469598103934665603ull;
        for (char c : s) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return static_cast<size_t>(h);
    }
};
struct PropNameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return winsys::SameText(a, b); }
};

struct PropIndex {
    const PropInfo* data = nullptr;
    size_t size = 0;
    std::unordered_map<std::string, size_t, PropNameHash, PropNameEqual> at;  // name: first position
    bool Covers(const PropList& list) const { return data == list.data() && size == list.size(); }
};

constexpr size_t kPropIndexFrom = 8;  // shorter lists are searched in order

const PropIndex& IndexOfProps(const PropList& list) {
    // Each thread keeps the lists it used last; the shared table is asked
    // only when none of them is this one.
    struct Recent {
        const PropList* list = nullptr;
        const PropIndex* index = nullptr;
    };
    thread_local Recent recent[4];
    thread_local unsigned next = 0;
    for (const auto& r : recent)
        if (r.list == &list && r.index->Covers(list)) return *r.index;

    static std::mutex mutex;
    static auto* indexes = new std::unordered_map<const PropList*, std::unique_ptr<PropIndex>>();
    // Replaced indexes stay: another thread may still hold one among its recent.
    static auto* replaced = new std::vector<std::unique_ptr<PropIndex>>();
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = (*indexes)[&list];
    if (!slot || !slot->Covers(list)) {
        auto index = std::make_unique<PropIndex>();
        index->data = list.data();
        index->size = list.size();
        index->at.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) index->at.emplace(list[i].name, i);
        if (slot) replaced->push_back(std::move(slot));
        slot = std::move(index);
    }
    recent[next++ % 4] = Recent{&list, slot.get()};
    return *slot;
}

}  // namespace

const PropInfo* TBusinessObject::FindProp(std::string_view name) const {
    if (name.empty()) return nullptr;
    const PropList& list = ClassProps();
    if (list.size() >= kPropIndexFrom) {
        const PropIndex& index = IndexOfProps(list);
        auto it = index.at.find(name);
        return it == index.at.end() ? nullptr : &list[it->second];
    }
    for (const auto& p : list)
        if (winsys::SameText(p.name, name)) return &p;
    return nullptr;
}

int TBusinessObject::GetPropKind(int index) { return PropKindCode(ClassProps().at(static_cast<size_t>(index))); }

int TBusinessObject::GetPropKindByName(const std::string& name) {
    const PropInfo* p = FindProp(name);
    return p ? PropKindCode(*p) : svc::pkUnknown;
}

std::string TBusinessObject::GetPropName(int index) { return ClassProps().at(static_cast<size_t>(index)).name; }

std::string TBusinessObject::GetPropText(int index) {
    const PropInfo& p = ClassProps().at(static_cast<size_t>(index));
    if (!p.readable || !p.get) return {};
    return PropValueText(p, p.get(*this));
}

std::string TBusinessObject::GetPropTextByName(const std::string& name) {
    const PropInfo* p = FindProp(name);
    if (!p || !p->readable || !p->get) return {};
    return PropValueText(*p, p->get(*this));
}

void TBusinessObject::SetPropText(int index, const std::string& text) {
    DoSetPropText(ClassProps().at(static_cast<size_t>(index)), text);
}

void TBusinessObject::SetPropTextByName(const std::string& name, const std::string& text) {
    if (const PropInfo* p = FindProp(name)) DoSetPropText(*p, text);
}

void TBusinessObject::DoSetPropText(const PropInfo& p, const std::string& text) {
    if (!p.writable || !p.set) return;
    std::string label;
    try {
        switch (p.kind) {
        case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Char: case TypeKind::WChar: {
            label = "整型";
            int64_t v = TextToOrdinal(text);
            CheckRange(p, v);
            p.set(*this, v);
            return;
        }
        case TypeKind::String: case TypeKind::WString:
            label = "文本";
            p.set(*this, text);
            return;
        case TypeKind::Enumeration: {
            if (IsBoolean(p)) {
                label = "布尔";
                std::string t = winsys::Trim(text);
                if (t == "1" || winsys::SameText(t, "TRUE")) return p.set(*this, int64_t{1});
                if (t == "0" || winsys::SameText(t, "FALSE")) return p.set(*this, int64_t{0});
                int64_t v = TextToOrdinal(t);
                CheckRange(p, v);
                p.set(*this, v);
                return;
            }
            label = "枚举";
            int64_t v = 0;
            bool numeric = true;
            try {
                v = TextToOrdinal(text);
            } catch (const std::invalid_argument&) {
                numeric = false;
            }
            if (!numeric) {
                int i = EnumByName(p, winsys::Trim(text));
                if (i < 0) RangeCheckError();
                v = i;
            }
            CheckRange(p, v);
            p.set(*this, v);
            return;
        }
        case TypeKind::Float: {
            if (IsFloatType(p, "TDateTime") || IsFloatType(p, "TDate") || IsFloatType(p, "TTime")) {
                label = IsFloatType(p, "TDateTime") ? "日期/时间" : IsFloatType(p, "TDate") ? "日期" : "时间";
                p.set(*this, StrToDateTimeEx(text));
                return;
            }
            label = "金额";
            std::string t = winsys::Trim(winsys::ReplaceAll(winsys::ReplaceAll(text, ",", ""), "￥", ""));
            if (t.empty()) t = "0.0";
            winsys::Currency c = ParseAmount(t);
            if (IsCurrency(p)) p.set(*this, c);
            else p.set(*this, c.ToDouble());
            return;
        }
        default:
            return;   // sets, objects, methods and the like are not set from text
        }
    } catch (const std::out_of_range&) {
        throw std::out_of_range(
            Format("给[%s]属性赋值异常，[%s]数据过大或者过小。", std::string(ClassName()) + "." + p.name, text));
    } catch (const std::exception&) {
        throw std::invalid_argument(Format("给[%s]属性赋值异常，[%s]不是正确的%s数据格式。",
                                           std::string(ClassName()) + "." + p.name, text, label));
    }
}

PropValue TBusinessObject::GetPropVariant(const PropInfo& p, bool stringsPreferred) const {
    if (!p.readable || !p.get) return {};
    PropValue v = p.get(*this);
    if (stringsPreferred && (p.kind == TypeKind::Enumeration || p.kind == TypeKind::Set)) {
        int64_t i = std::get<int64_t>(v);
        if (p.kind == TypeKind::Set) return SetText(p, i);
        if (IsBoolean(p)) return std::string(i ? "True" : "False");
        return i >= 0 && i < static_cast<int64_t>(p.names.size()) ? PropValue(p.names[i]) : v;
    }
    return v;
}

void TBusinessObject::SetPropVariant(const PropInfo& p, const PropValue& v) {
    if (!p.writable || !p.set || std::holds_alternative<std::monostate>(v)) return;
    switch (p.kind) {
    case TypeKind::Integer: case TypeKind::Int64: case TypeKind::Char: case TypeKind::WChar: {
        int64_t i = 0;
        if (auto x = std::get_if<int64_t>(&v)) i = *x;
        else if (auto s = std::get_if<std::string>(&v)) i = TextToOrdinal(*s);
        else if (auto c = std::get_if<winsys::Currency>(&v)) i = RoundEven(c->ToDouble());
        else i = RoundEven(ToDouble(v));
        CheckRange(p, i);
        p.set(*this, i);
        return;
    }
    case TypeKind::Enumeration: {
        int64_t i = 0;
        if (auto s = std::get_if<std::string>(&v)) {
            std::string t = winsys::Trim(*s);
            if (IsBoolean(p) && (t == "1" || t == "0")) i = t == "1";
            else {
                int k = EnumByName(p, t);
                if (k < 0) RangeCheckError();
                i = k;
            }
        } else if (auto x = std::get_if<int64_t>(&v)) {
            i = *x;
        } else {
            i = RoundEven(ToDouble(v));
        }
        CheckRange(p, i);
        p.set(*this, i);
        return;
    }
    case TypeKind::Set:
        if (auto s = std::get_if<std::string>(&v)) p.set(*this, SetFromText(p, *s));
        else if (auto x = std::get_if<int64_t>(&v)) p.set(*this, *x);
        return;
    case TypeKind::Float:
        if (IsCurrency(p)) {
            if (auto c = std::get_if<winsys::Currency>(&v)) p.set(*this, *c);
            else if (auto x = std::get_if<int64_t>(&v)) p.set(*this, winsys::Currency::FromInt(*x));
            else if (auto s = std::get_if<std::string>(&v)) {
                p.set(*this, ParseAmount(winsys::Trim(*s)));
            } else {
                double d = ToDouble(v);
                if (!std::isfinite(d) || std::fabs(d) >= kAmountLimit) RangeCheckError();
                p.set(*this, winsys::Currency::FromDouble(d));
            }
        } else if (IsDateKind(p) && std::holds_alternative<std::string>(v)) {
            p.set(*this, StrToDateTimeEx(std::get<std::string>(v)));
        } else {
            p.set(*this, ToDouble(v));
        }
        return;
    case TypeKind::String: case TypeKind::WString:
        if (auto s = std::get_if<std::string>(&v)) p.set(*this, *s);
        else if (auto x = std::get_if<int64_t>(&v)) p.set(*this, std::to_string(*x));
        else if (auto c = std::get_if<winsys::Currency>(&v)) p.set(*this, c->ToPlainString());
        else p.set(*this, Format("%g", ToDouble(v)));
        return;
    default:
        p.set(*this, v);
    }
}

void TBusinessObject::AssignFrom(svc::IBusinessObject* source) {
    if (!source) return;
    TBusinessObject* src = source->GetObject();
    if (!src) return;
    // A record of the same class has each property where this one has it:
    // one look-up by name serves both sides.
    if (&src->ClassProps() == &ClassProps()) {
        for (const auto& p : ClassProps()) {
            if (!p.writable) continue;
            const PropInfo* q = FindProp(p.name);
            if (q && q->readable) SetPropVariant(*q, src->GetPropVariant(*q, true));
        }
        return;
    }
    for (const auto& p : ClassProps()) {
        if (!p.writable) continue;
        const PropInfo* sp = src->FindProp(p.name);
        if (!sp || !sp->readable) continue;
        if (const PropInfo* own = FindProp(p.name)) SetPropVariant(*own, src->GetPropVariant(*sp, true));
    }
}

void TBusinessObject::ClearProps() {
    for (const auto& p : ClassProps()) {
        if (!p.writable || !p.set) continue;
        switch (p.kind) {
        case TypeKind::Integer: case TypeKind::Int64: p.set(*this, int64_t{0}); break;
        case TypeKind::String: case TypeKind::WString: p.set(*this, std::string()); break;
        case TypeKind::Enumeration: if (IsBoolean(p)) p.set(*this, int64_t{0}); break;
        case TypeKind::Set: p.set(*this, int64_t{0}); break;
        case TypeKind::Float:
            if (IsCurrency(p)) p.set(*this, winsys::Currency());
            else if (IsDateKind(p)) p.set(*this, kMinDateTime);
            else p.set(*this, 0.0);
            break;
        default: break;
        }
    }
}

bool TBusinessObject::HasProp(const std::string& name) { return FindProp(name) != nullptr; }

int TBusinessObject::IndexOfProp(const std::string& name) {
    const auto& props = ClassProps();
    if (name.empty()) return -1;
    for (size_t i = 0; i < props.size(); ++i)
        if (winsys::SameText(props[i].name, name)) return static_cast<int>(i);
    return -1;
}

int32_t TLocalVarObject::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = nullptr;
    if (svc::SameGuid(iid, kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<svc::IInterface*>(this);
        AddRef();
        return svc::S_OK_;
    }
    return svc::E_NOINTERFACE_;
}

void WriteStringToFile(const std::string& text, const std::string& fileName) {
    std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("Cannot create file \"" + fileName + "\"");
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!f) throw std::runtime_error("Cannot write file \"" + fileName + "\"");
}

std::string ReadFileToString(const std::string& fileName) {
    std::ifstream f(fileName, std::ios::binary);
    if (!f) throw std::runtime_error("Cannot open file \"" + fileName + "\"");
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteStringToStream(const std::string& text, std::ostream& stream) {
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadStringFromStream(std::istream& stream) {
    std::ostringstream ss;
    ss << stream.rdbuf();
    return ss.str();
}

}  // namespace svcbase
