// The taxpayer record: defaults of a new person, the setters' rules, the
// unique key, identity-number derived data, the period attributes kept in
// the monthly change records, and copying; anomaly entries and their list.
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/svcbase/prop_helpers.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "contracts/services/kjywr_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_bd_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/nsr_slab_pool.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/identity_number.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {
// The resident identity card's document type and China's country code.
constexpr const char* kNsrSFZ = "10";
constexpr const char* kNsrChina = "156";
}  // namespace

// ---- anomaly entries ----

int32_t TNSRYCInfo::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    if (svc::SameGuid(iid, svc::INSRYCInfo::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<svc::INSRYCInfo*>(this);
        AddRef();
        return svc::S_OK_;
    }
    *out = nullptr;
    return svc::E_NOINTERFACE_;
}
int32_t TNSRYCInfo::AddRef() { return count_.fetch_add(1) + 1; }
int32_t TNSRYCInfo::Release() {
    int32_t n = count_.fetch_sub(1) - 1;
    if (n == 0) delete this;
    return n;
}

void* TNSRYCInfos::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::INSRYCInfos::kIID)) return static_cast<svc::INSRYCInfos*>(this);
    return TItems::FindInterface(iid);
}
svc::Ref<svc::INSRYCInfo> TNSRYCInfos::GetYCInfo(int index) { return svc::QueryIntf<svc::INSRYCInfo>(GetItem(index)); }
void TNSRYCInfos::SetYCInfo(int index, svc::INSRYCInfo* item) { SetItem(index, item); }
svc::Ref<svc::INSRYCInfo> TNSRYCInfos::NewItem() {
    svc::Ref<svc::INSRYCInfo> item(new TNSRYCInfo());
    Add(item.get());
    return item;
}

// ---- the record ----

namespace {
// The published text properties kept in a record field as they are, by
// name; filled as the property list is made.
std::vector<std::pair<std::string_view, NsrTextField TNsrItem::*>>& NsrPlainTextFields() {
    static std::vector<std::pair<std::string_view, NsrTextField TNsrItem::*>> fields;
    return fields;
}

// A published text property kept in a record field as it is.
svcbase::PropInfo NsrFieldProp(const char* name, NsrTextField TNsrItem::*f) {
    NsrPlainTextFields().emplace_back(name, f);
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "WideString";
    p.kind = svcbase::TypeKind::WString;
    p.get = [f](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue(std::string(static_cast<const TNsrItem&>(o).*f));
    };
    p.set = [f](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
        static_cast<TNsrItem&>(o).*f = std::get<std::string>(v);
    };
    return p;
}
}  // namespace

const svcbase::PropList& TNsrItem::StaticProps() {
    auto lastError = [] {
        svcbase::PropInfo p;
        p.name = "LastError";
        p.typeName = "IErrorInfo";
        p.kind = svcbase::TypeKind::Interface;
        p.writable = false;
        p.get = [](const svcbase::TBusinessObject&) { return svcbase::PropValue(); };
        return p;
    };
    static const auto list = svcbase::DeriveProps<TNsrItem>(Inherited::StaticProps(), [&](auto& b) {
        b.Custom(svcbase::TextProp<TNsrItem>("GH", &TNsrItem::GetGH, &TNsrItem::SetGH))
        .Custom(svcbase::TextProp<TNsrItem>("XM", &TNsrItem::GetXM, &TNsrItem::SetXM))
        .Custom(svcbase::TextProp<TNsrItem>("ZZLX", &TNsrItem::GetZZLX, &TNsrItem::SetZZLX))
        .Custom(svcbase::TextProp<TNsrItem>("ZZHM", &TNsrItem::GetZZHM, &TNsrItem::SetZZHM))
        .Custom(NsrFieldProp("SFZ15", &TNsrItem::fSFZ15))
        .Custom(NsrFieldProp("SFZ18", &TNsrItem::fSFZ18))
        .Custom(svcbase::TextProp<TNsrItem>("NSRID", &TNsrItem::GetNSRID, &TNsrItem::SetNSRID))
        .Custom(svcbase::TextProp<TNsrItem>("GJ", &TNsrItem::GetGJ, &TNsrItem::SetGJ))
        .Money("GRGBZE", &TNsrItem::fGRGBZE)
        .Integer("XB", &TNsrItem::fXB)
        .Date("CSNY", &TNsrItem::fCSNY)
        .Custom(svcbase::TextProp<TNsrItem>("LXDH", &TNsrItem::GetLXDH, &TNsrItem::SetLXDH))
        .Custom(svcbase::TextProp<TNsrItem>("DZYX", &TNsrItem::GetDZYX, &TNsrItem::SetDZYX))
        .Custom(svcbase::TextProp<TNsrItem>("LXDZ", &TNsrItem::GetLXDZ, &TNsrItem::SetLXDZ))
        .Custom(svcbase::TextProp<TNsrItem>("GZDW", &TNsrItem::GetGZDW, &TNsrItem::SetGZDW))
        .Custom(svcbase::TextProp<TNsrItem>("NSRSBH", &TNsrItem::GetNSRSBH, &TNsrItem::SetNSRSBH))
        .Custom(svcbase::TextProp<TNsrItem>("BMID", &TNsrItem::GetBMID, &TNsrItem::SetBMID))
        .Custom(svcbase::TextProp<TNsrItem>("SSDQ", &TNsrItem::GetSSDQ, &TNsrItem::SetSSDQ))
        .Integer("GXBZ", &TNsrItem::fGXBZ)
        .Bool("SFTDHY", &TNsrItem::fSFTDHY)
        .Custom(svcbase::TextProp<TNsrItem>("XMZW", &TNsrItem::GetXMZW, &TNsrItem::SetXMZW))
        .Date("LHSJ", &TNsrItem::fLHSJ)
        .Integer("RZQX", &TNsrItem::fRZQX)
        .Date("YJLJSJ", &TNsrItem::fYJLJSJ)
        .Custom(svcbase::TextProp<TNsrItem>("YJLJDD", &TNsrItem::GetYJLJDD, &TNsrItem::SetYJLJDD))
        .Integer("JNZW", &TNsrItem::fJNZW)
        .Integer("JWZW", &TNsrItem::fJWZW)
        .Integer("ZFD", &TNsrItem::fZFD)
        .Custom(svcbase::TextProp<TNsrItem>("JWZFDGJ", &TNsrItem::GetJWZFDGJ, &TNsrItem::SetJWZFDGJ))
        .Integer("NSRZT", &TNsrItem::fNSRZT)
        .Bool("SFGY", &TNsrItem::fSFGY)
        .Bool("SFGD", &TNsrItem::fSFGD)
        .Bool("SFCJLSGL", &TNsrItem::fSFCJLSGL)
        .Custom(svcbase::TextProp<TNsrItem>("SDYF", &TNsrItem::GetSDYF, &TNsrItem::SetSDYF))
        .Custom(svcbase::TextProp<TNsrItem>("BDYF", &TNsrItem::GetBDYF, &TNsrItem::SetBDYF))
        .Custom(svcbase::TextProp<TNsrItem>("NSRJCXXFBPropList", &TNsrItem::GetNSRJCXXFBPropList, nullptr))
        .Custom(svcbase::TextProp<TNsrItem>("UniqueID", &TNsrItem::GetUniqueID, nullptr))
        .Custom(NsrFieldProp("Tag", &TNsrItem::fTag))
        .Bool("SFYC", &TNsrItem::fSFYC)
        .Integer("RYLB", &TNsrItem::fRYLB)
        .DateTime("JRDWSJ", &TNsrItem::fJRDWSJ)
        .DateTime("CJGZSJ", &TNsrItem::fCJGZSJ)
        .Custom(NsrFieldProp("SJHM", &TNsrItem::fSJHM))
        .Custom(NsrFieldProp("YHZH", &TNsrItem::fYHZH))
        .Custom(NsrFieldProp("ZDY1", &TNsrItem::fZDY1))
        .Custom(NsrFieldProp("ZDY2", &TNsrItem::fZDY2))
        .Custom(NsrFieldProp("ZDY3", &TNsrItem::fZDY3))
        .Custom(NsrFieldProp("ZDY4", &TNsrItem::fZDY4))
        .Custom(NsrFieldProp("ZDY5", &TNsrItem::fZDY5))
        .Custom(NsrFieldProp("ZDY6", &TNsrItem::fZDY6))
        .Custom(NsrFieldProp("ZDY7", &TNsrItem::fZDY7))
        .Custom(NsrFieldProp("ZDY8", &TNsrItem::fZDY8))
        .Custom(NsrFieldProp("ZDY9", &TNsrItem::fZDY9))
        .Custom(NsrFieldProp("ZDY10", &TNsrItem::fZDY10))
        .Custom(lastError())
        .Bool("SFJWRY", &TNsrItem::fSFJWRY)
        .Custom(NsrFieldProp("WYSBH", &TNsrItem::fWYSBH))
        .Custom(NsrFieldProp("NSRBZ", &TNsrItem::fNSRBZ))
        .Custom(NsrFieldProp("JNRZDWMC", &TNsrItem::fJNRZDWMC))
        .Custom(NsrFieldProp("JNRZKJYWRBM", &TNsrItem::fJNRZKJYWRBM))
        .Custom(NsrFieldProp("JNRZDWDZ", &TNsrItem::fJNRZDWDZ))
        .Custom(NsrFieldProp("JNRZYZBM", &TNsrItem::fJNRZYZBM))
        .Custom(NsrFieldProp("JNSPDWMC", &TNsrItem::fJNSPDWMC))
        .Custom(NsrFieldProp("JNSPKJYWRBM", &TNsrItem::fJNSPKJYWRBM))
        .Custom(NsrFieldProp("JNSPDWDZ", &TNsrItem::fJNSPDWDZ))
        .Custom(NsrFieldProp("JNSPYZBM", &TNsrItem::fJNSPYZBM))
        .Custom(NsrFieldProp("JWPQDWMC", &TNsrItem::fJWPQDWMC))
        .Custom(NsrFieldProp("JWPQDWDZ", &TNsrItem::fJWPQDWDZ))
        .Custom(NsrFieldProp("JWZFFMC", &TNsrItem::fJWZFFMC))
        .Custom(NsrFieldProp("JWZFFDZ", &TNsrItem::fJWZFFDZ))
        .Custom(NsrFieldProp("JWZFFYZBM", &TNsrItem::fJWZFFYZBM))
        .Custom(NsrFieldProp("YZBM", &TNsrItem::fYZBM))
        .Integer("SFTSTZR", &TNsrItem::fSFTSTZR)
        .Bool("SFBMD", &TNsrItem::fSFBMD)
        .Custom(NsrFieldProp("XL", &TNsrItem::fXL))
        .Custom(NsrFieldProp("LXDZ_SHENG", &TNsrItem::fLXDZ_SHENG))
        .Custom(NsrFieldProp("LXDZ_SHI", &TNsrItem::fLXDZ_SHI))
        .Custom(NsrFieldProp("LXDZ_QX", &TNsrItem::fLXDZ_QX))
        .Custom(NsrFieldProp("LXDZ_JD", &TNsrItem::fLXDZ_JD))
        .Custom(NsrFieldProp("DZTXFS", &TNsrItem::fDZTXFS))
        .Custom(NsrFieldProp("ZY", &TNsrItem::fZY))
        .Date("RZSGRQ", &TNsrItem::fRZSGRQ)
        .Date("LZRQ", &TNsrItem::fLZRQ)
        .Custom(NsrFieldProp("KHYH", &TNsrItem::fKHYH))
        .Custom(NsrFieldProp("ZZRDJXH", &TNsrItem::fZZRDJXH))
        .Integer("RZZT", &TNsrItem::fRZZT)
        .Bool("SFCJ", &TNsrItem::fSFCJ)
        .Bool("SFGL", &TNsrItem::fSFGL)
        .Bool("SFLS", &TNsrItem::fSFLS)
        .Integer("SFWZS", &TNsrItem::fSFWZS)
        .Custom(NsrFieldProp("ZZRDZDAH", &TNsrItem::fZZRDZDAH))
        .Integer("SBZT", &TNsrItem::fSBZT)
        .Custom(NsrFieldProp("CJZH", &TNsrItem::fCJZH))
        .Custom(NsrFieldProp("LSZH", &TNsrItem::fLSZH))
        .Custom(NsrFieldProp("HJSZD_SHENG", &TNsrItem::fHJSZD_SHENG))
        .Custom(NsrFieldProp("HJSZD_SHI", &TNsrItem::fHJSZD_SHI))
        .Custom(NsrFieldProp("HJSZD_QX", &TNsrItem::fHJSZD_QX))
        .Custom(NsrFieldProp("HJSZD_JD", &TNsrItem::fHJSZD_JD))
        .Custom(NsrFieldProp("HJSZD_XXDZ", &TNsrItem::fHJSZD_XXDZ))
        .Custom(NsrFieldProp("JWNSRSBH", &TNsrItem::fJWNSRSBH))
        .Custom(NsrFieldProp("CSD", &TNsrItem::fCSD))
        .Date("SCRJSJ", &TNsrItem::fSCRJSJ)
        .Custom(NsrFieldProp("GXSJ", &TNsrItem::fGXSJ))
        .Custom(NsrFieldProp("FKXX", &TNsrItem::fFKXX));
    });
    return list;
}

NsrTextField TNsrItem::* TNsrItem::PlainTextField(std::string_view name) {
    StaticProps();
    for (const auto& [prop, field] : NsrPlainTextFields())
        if (winsys::SameText(prop, name)) return field;
    return nullptr;
}

NsrTextField TNsrItem::* TNsrItem::TrimmedTextField(std::string_view name) {
    // Their setters below are Trim and nothing else.
    static const std::pair<std::string_view, NsrTextField TNsrItem::*> fields[] = {
        {"XM", &TNsrItem::fXM},         {"ZZLX", &TNsrItem::fZZLX},     {"GJ", &TNsrItem::fGJ},
        {"LXDH", &TNsrItem::fLXDH},     {"DZYX", &TNsrItem::fDZYX},     {"LXDZ", &TNsrItem::fLXDZ},
        {"GZDW", &TNsrItem::fGZDW},     {"NSRSBH", &TNsrItem::fNSRSBH}, {"BMID", &TNsrItem::fBMID},
        {"SSDQ", &TNsrItem::fSSDQ},     {"XMZW", &TNsrItem::fXMZW},     {"YJLJDD", &TNsrItem::fYJLJDD},
        {"JWZFDGJ", &TNsrItem::fJWZFDGJ}, {"SDYF", &TNsrItem::fSDYF},   {"BDYF", &TNsrItem::fBDYF},
    };
    for (const auto& [prop, field] : fields)
        if (winsys::SameText(prop, name)) return field;
    return nullptr;
}

namespace {
template <class T>
using NsrNamedFields = std::initializer_list<std::pair<std::string_view, T TNsrItem::*>>;

template <class T>
T TNsrItem::* NsrFieldNamed(NsrNamedFields<T> fields, std::string_view name) {
    for (const auto& [prop, field] : fields)
        if (winsys::SameText(prop, name)) return field;
    return nullptr;
}
}  // namespace

int TNsrItem::* TNsrItem::IntegerField(std::string_view name) {
    return NsrFieldNamed<int>({{"XB", &TNsrItem::fXB},         {"GXBZ", &TNsrItem::fGXBZ},
                               {"RZQX", &TNsrItem::fRZQX},     {"JNZW", &TNsrItem::fJNZW},
                               {"JWZW", &TNsrItem::fJWZW},     {"ZFD", &TNsrItem::fZFD},
                               {"NSRZT", &TNsrItem::fNSRZT},   {"RYLB", &TNsrItem::fRYLB},
                               {"SFTSTZR", &TNsrItem::fSFTSTZR}, {"RZZT", &TNsrItem::fRZZT},
                               {"SFWZS", &TNsrItem::fSFWZS},   {"SBZT", &TNsrItem::fSBZT}},
                              name);
}

bool TNsrItem::* TNsrItem::FlagField(std::string_view name) {
    return NsrFieldNamed<bool>({{"SFTDHY", &TNsrItem::fSFTDHY}, {"SFGY", &TNsrItem::fSFGY},
                                {"SFGD", &TNsrItem::fSFGD},     {"SFCJLSGL", &TNsrItem::fSFCJLSGL},
                                {"SFYC", &TNsrItem::fSFYC},     {"SFJWRY", &TNsrItem::fSFJWRY},
                                {"SFBMD", &TNsrItem::fSFBMD},   {"SFCJ", &TNsrItem::fSFCJ},
                                {"SFGL", &TNsrItem::fSFGL},     {"SFLS", &TNsrItem::fSFLS}},
                               name);
}

double TNsrItem::* TNsrItem::DateField(std::string_view name) {
    return NsrFieldNamed<double>({{"CSNY", &TNsrItem::fCSNY},     {"LHSJ", &TNsrItem::fLHSJ},
                                  {"YJLJSJ", &TNsrItem::fYJLJSJ}, {"JRDWSJ", &TNsrItem::fJRDWSJ},
                                  {"CJGZSJ", &TNsrItem::fCJGZSJ}, {"RZSGRQ", &TNsrItem::fRZSGRQ},
                                  {"LZRQ", &TNsrItem::fLZRQ},     {"SCRJSJ", &TNsrItem::fSCRJSJ}},
                                 name);
}

winsys::Currency TNsrItem::* TNsrItem::MoneyField(std::string_view name) {
    return NsrFieldNamed<winsys::Currency>({{"GRGBZE", &TNsrItem::fGRGBZE}}, name);
}

TNsrItem::TextSetter TNsrItem::RuledTextSetter(std::string_view name) {
    static const std::pair<std::string_view, TextSetter> setters[] = {
        {"GH", &TNsrItem::PutGH}, {"ZZHM", &TNsrItem::PutZZHM}, {"NSRID", &TNsrItem::PutNSRID}};
    for (const auto& [prop, setter] : setters)
        if (winsys::SameText(prop, name)) return setter;
    return nullptr;
}

TNsrItem::TNsrItem()
    : ownRanges_(new TNsrBDItems()) {
    bdItems_ = svc::Ref<svc::INsrBDItems>(ownRanges_);
    fZZLX = kNsrSFZ;
    fXB = -1;
    fGXBZ = 1;
    fZFD = 1;
    fSFGY = true;
    fSFWZS = -1;
    fDZTXFS = "40";
    fCSNY = fLHSJ = fYJLJSJ = fRZSGRQ = fLZRQ = fSCRJSJ = svcbase::kMinDateTime;
}

TNsrItem::~TNsrItem() = default;

void* TNsrItem::operator new(size_t size) { return NsrPoolNew<TNsrItem>(size); }
void TNsrItem::operator delete(void* p, size_t size) noexcept { NsrPoolDelete<TNsrItem>(p, size); }

svc::Ref<svc::IErrorInfo> TNsrItem::GetLastError() {
    if (!error_) error_ = NsrNewErrorInfo();
    return error_;
}

svc::Ref<svc::INSRYCInfos> TNsrItem::GetNsrYCInfos() {
    if (!ycInfos_) ycInfos_ = svc::Ref<svc::INSRYCInfos>(new TNSRYCInfos());
    return ycInfos_;
}

void TNsrItem::SetXM(const std::string& v) { fXM = winsys::Trim(v); }
void TNsrItem::SetZZLX(const std::string& v) { fZZLX = winsys::Trim(v); }
void TNsrItem::PutNSRID(std::string_view v) {
    fNSRID = NsrTrimmedView(v);
    nsridPending_ = false;
}
void TNsrItem::SetGJ(const std::string& v) { fGJ = winsys::Trim(v); }
void TNsrItem::SetLXDH(const std::string& v) { fLXDH = winsys::Trim(v); }
void TNsrItem::SetDZYX(const std::string& v) { fDZYX = winsys::Trim(v); }
void TNsrItem::SetLXDZ(const std::string& v) { fLXDZ = winsys::Trim(v); }
void TNsrItem::SetGZDW(const std::string& v) { fGZDW = winsys::Trim(v); }
void TNsrItem::SetNSRSBH(const std::string& v) { fNSRSBH = winsys::Trim(v); }
void TNsrItem::SetBMID(const std::string& v) { fBMID = winsys::Trim(v); }
void TNsrItem::SetSSDQ(const std::string& v) { fSSDQ = winsys::Trim(v); }
void TNsrItem::SetXMZW(const std::string& v) { fXMZW = winsys::Trim(v); }
void TNsrItem::SetYJLJDD(const std::string& v) { fYJLJDD = winsys::Trim(v); }
void TNsrItem::SetJWZFDGJ(const std::string& v) { fJWZFDGJ = winsys::Trim(v); }
void TNsrItem::SetSDYF(const std::string& v) { fSDYF = winsys::Trim(v); }
void TNsrItem::SetBDYF(const std::string& v) { fBDYF = winsys::Trim(v); }

void TNsrItem::PutGH(std::string_view v) {
    // No blank stays inside a staff number either.
    std::string_view t = NsrTrimmedView(v);
    if (t.find(' ') == std::string_view::npos) {
        fGH = t;
        return;
    }
    std::string gh(t);
    gh.erase(std::remove(gh.begin(), gh.end(), ' '), gh.end());
    fGH = gh;
}

void TNsrItem::PutZZHM(std::string_view v) {
    fZZHM = NsrTrimmedView(v);
    // The rule reads ZZLX as it is now: ZZLX is set first.
    if (fZZLX != kNsrSFZ) return;
    if (fZZHM.size() == 15) {
        fSFZ15 = fZZHM;
        fSFZ18 = svcbase::SFZ15To18(fZZHM.view());
    } else if (fZZHM.size() == 18) {
        fSFZ18 = fZZHM;
        fSFZ15 = svcbase::SFZ18To15(fZZHM.view());
    }
}

std::string TNsrItem::GetBMID() {
    if (fBMID.empty()) fBMID = "999999";
    return fBMID;
}

std::string TNsrItem::GetNSRJCXXFBPropList() { return kNSRJCXXFBPropList; }

std::string TNsrItem::GetUniqueID() { return TNsrItems::UniqueKey(fZZLX, fZZHM); }

bool TNsrItem::IsNSRJCXXFBProp(const std::string& name) {
    return std::string_view(kNSRJCXXFBPropList).find(name + "\r\n") != std::string_view::npos;
}

void TNsrItem::SetTagParam(const std::string& key, const std::string& value) { fTag = NsrSetParam(fTag, key, value); }

std::string TNsrItem::GetTagParam(const std::string& key) { return NsrGetParam(fTag, key); }

int TNsrItem::RefreshData(const std::string&) {
    svcbase::LogMethodEnter("TNsrItem.RefreshData");
    int result = 0;
    try {
        if (fZZLX == kNsrSFZ && (fZZHM.size() == 15 || fZZHM.size() == 18)) {
            std::string n = fZZHM.size() == 15 ? svcbase::SFZ15To18(fZZHM.view()) : std::string(fZZHM);
            fXB = NsrSexOfSFZ(n);
            fCSNY = svcbase::StrToDateDefEx(NsrBirthDateOfSFZ(n), svcbase::Now());
        }
    } catch (const std::exception& e) {
        NsrLogError(GetLastError().get(), "[TNsrItem.RefreshData]", e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TNsrItem.RefreshData");
    return result;
}

int TNsrItem::RefreshAllDataByZZHM() {
    try {
        std::string n = fZZHM.size() == 15 ? svcbase::SFZ15To18(fZZHM.view()) : std::string(fZZHM);
        if (fZZLX == kNsrSFZ) {
            fXB = NsrSexOfSFZ(n);
            fCSNY = svcbase::StrToDateTimeEx(NsrBirthDateOfSFZ(n));
        }
        fGJ = kNsrChina;
        auto agent = globalvars::GetKjywrInfo();
        if (!agent) throw std::runtime_error("当前扣缴义务人未设置。");
        fGZDW = agent->GetKJYWRMC();
        std::string phone = agent->GetLXDH();
        fLXDH = phone.size() == 11 ? phone : std::string();
        fLXDZ = agent->GetLXDZ();
        fSFCJLSGL = false;
        fSFGY = true;
        fSFGD = false;
        fNSRZT = 0;
        StoreCurrentPeriod();
        return 0;
    } catch (const std::exception& e) {
        NsrLogError(GetLastError().get(), "[TNsrItem.RefreshAllDataByZZHM]", e.what());
        return -1;
    }
}

void TNsrItem::ApplyCurrentPeriod() { ApplyPeriodOf(NsrCurrentSDYF()); }

void TNsrItem::SetNsrBDItems(svc::INsrBDItems* v) {
    bdItems_ = svc::Ref<svc::INsrBDItems>(v);
    ownRanges_ = dynamic_cast<TNsrBDItems*>(v);
}

void TNsrItem::ApplyPeriodOf(const std::string& month) {
    fBDYF.clear();
    fSDYF.clear();
    if (!bdItems_) return;
    if (ownRanges_) {
        // A load asks this of every person: this module's range is read in place.
        const int at = ownRanges_->IndexOfSDYF(month);
        if (at < 0) return;
        if (const TNsrBDItem* r = ownRanges_->OwnRangeAt(at)) {
            fSFCJLSGL = r->SFCJLSGL;
            fSFGY = r->SFGY;
            fSFGD = r->SFGD;
            fNSRZT = r->NSRZT;
            fBDYF = r->BDYF;
            fSDYF = r->SDYF;
            fSFWZS = r->SFWZS;
            return;
        }
    }
    auto c = bdItems_->ItemOfSDYF(month);
    if (!c) return;
    fSFCJLSGL = c->GetSFCJLSGL();
    fSFGY = c->GetSFGY();
    fSFGD = c->GetSFGD();
    fNSRZT = c->GetNSRZT();
    fBDYF = c->GetBDYF();
    fSDYF = c->GetSDYF();
    fSFWZS = c->GetSFWZS();
}

void TNsrItem::StoreCurrentPeriod() {
    if (!bdItems_) SetNsrBDItems(svc::Ref<svc::INsrBDItems>(new TNsrBDItems()).get());
    auto n = bdItems_->NewBDItem();
    n->SetSFCJLSGL(fSFCJLSGL);
    n->SetSFGY(fSFGY);
    n->SetSFGD(fSFGD);
    n->SetNSRZT(fNSRZT);
    n->SetSFWZS(fSFWZS);
    bdItems_->RefreshNsrBDItems(n.get());
    ApplyCurrentPeriod();
}

bool TNsrItem::IsIncreasedInSDYF() { return IsIncreasedIn(NsrCurrentSDYF()); }

int TNsrItem::RangeAt(int index, std::string& firstMonth) {
    if (ownRanges_)
        if (const TNsrBDItem* r = ownRanges_->OwnRangeAt(index)) {
            firstMonth = r->SDYF;
            return r->NSRZT;
        }
    auto r = bdItems_->GetBDItem(index);
    firstMonth = r->GetSDYF();
    return r->GetNSRZT();
}

bool TNsrItem::IsIncreasedIn(const std::string& month) {
    if (!bdItems_ || bdItems_->GetCount() == 0) return false;
    std::string first, before;
    for (int i = 0; i < bdItems_->GetCount(); ++i) {
        const int status = RangeAt(i, first);
        if (first != month) continue;
        if (i == 0 || (RangeAt(i - 1, before) == 1 && status == 0)) return true;
    }
    return false;
}

bool TNsrItem::IsDecreasedInSDYF() { return IsDecreasedIn(NsrCurrentSDYF()); }

bool TNsrItem::IsDecreasedIn(const std::string& month) {
    if (!bdItems_ || bdItems_->GetCount() == 0) return false;
    std::string first, before;
    for (int i = 1; i < bdItems_->GetCount(); ++i) {
        const int status = RangeAt(i, first);
        if (first != month) continue;
        if (RangeAt(i - 1, before) != 1 && status == 1) return true;
    }
    return false;
}

void TNsrItem::ChangesIn(const std::string& month, bool& increased, bool& decreased) {
    increased = decreased = false;
    if (!bdItems_ || bdItems_->GetCount() == 0) return;
    if (ownRanges_) {
        // This module's ranges are read in place, in one walk.
        const TNsrBDItem* before = nullptr;
        const int n = ownRanges_->GetCount();
        int i = 0;
        for (; i < n; ++i) {
            const TNsrBDItem* r = ownRanges_->OwnRangeAt(i);
            if (!r) break;
            if (r->SDYF == month) {
                if (i == 0 || (before->NSRZT == 1 && r->NSRZT == 0)) increased = true;
                if (i > 0 && before->NSRZT != 1 && r->NSRZT == 1) decreased = true;
            }
            before = r;
        }
        if (i == n) return;
    }
    increased = IsIncreasedIn(month);
    decreased = IsDecreasedIn(month);
}

void TNsrItem::AssignFrom(svc::IBusinessObject* source) {
    Inherited::AssignFrom(source);
    auto src = svc::QueryIntf<svc::INsrItem>(svc::Ref<svc::IBusinessObject>(source));
    if (!src) return;
    if (!bdItems_) SetNsrBDItems(svc::Ref<svc::INsrBDItems>(new TNsrBDItems()).get());
    bdItems_->Clear();
    if (auto from = src->GetNsrBDItems()) {
        for (int i = 0; i < from->GetCount(); ++i) {
            auto copy = bdItems_->NewBDItem();
            copy->AssignFrom(from->GetBDItem(i).get());
            bdItems_->AddBDItem(copy.get());
        }
    }
    auto from = src->GetNsrYCInfos();
    if (ycInfos_) ycInfos_->Clear();
    // Anomaly entries are shared, not copied.
    if (from && from->GetCount() > 0) {
        auto own = GetNsrYCInfos();
        for (int i = 0; i < from->GetCount(); ++i) own->Add(from->GetItem(i).get());
    }
}

void TNsrItem::AddYCInfo(const std::string& key, const std::string& text, svc::IInterface* object, int number) {
    auto list = GetNsrYCInfos();
    for (int i = 0; i < list->GetCount(); ++i)
        if (auto e = list->GetYCInfo(i); e && e->GetYCKey() == key) return;
    auto e = list->NewItem();
    e->SetYCKey(key);
    e->SetYCText(text);
    e->SetYCObject(object);
    e->SetYCNumber(number);
}

}  // namespace payerforge
