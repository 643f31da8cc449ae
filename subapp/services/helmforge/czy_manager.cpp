// The operator (filer) manager: one row of CZYXXB, bound values throughout.
#include "subapp/services/helmforge/czy_manager.h"

#include <array>
#include <cctype>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/host_links.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {

namespace {

struct Post {
    const char* code;
    const char* name;
};
// The lists offer these; "02" is known to the conversions only.
constexpr std::array<Post, 6> kPosts{{{"01", "人事"}, {"03", "财务主管"}, {"04", "会计"}, {"05", "企业主"},
                                      {"06", "出纳"}, {"99", "其他"}}};
constexpr Post kFiler{"02", "办税员"};

constexpr const char* kPasswordRule = "密码8-20位，由字母、数字和符号中的至少两种组成。";
constexpr const char* kTimeFormat = "yyyy-mm-dd hh:nn:ss";

svcbase::PropInfo BoolProp(const char* name, bool (TCZYManager::*get)(), void (TCZYManager::*set)(bool)) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "Boolean";
    p.kind = svcbase::TypeKind::Enumeration;
    p.minValue = 0;
    p.maxValue = 1;
    p.names = {"False", "True"};
    p.get = [get](const svcbase::TBusinessObject& o) {
        auto& self = const_cast<TCZYManager&>(static_cast<const TCZYManager&>(o));
        return svcbase::PropValue(static_cast<int64_t>((self.*get)() ? 1 : 0));
    };
    p.set = [set](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
        (static_cast<TCZYManager&>(o).*set)(std::get<int64_t>(v) != 0);
    };
    return p;
}

}  // namespace

const svcbase::PropList& TCZYManager::StaticProps() {
    static const auto list = svcbase::DeriveProps<TCZYManager>(Inherited::StaticProps(), [](auto& b) {
        b.String("XM", &TCZYManager::XM_)
            .String("SJ", &TCZYManager::SJ_)
            .String("GDDH", &TCZYManager::GDDH_)
            .StringAccessor("GW", &TCZYManager::GWNameProp, &TCZYManager::SetGWNameProp)
            .String("LXDZ", &TCZYManager::LXDZ_)
            .StringAccessor("MM", &TCZYManager::MMProp, nullptr)
            .Custom(BoolProp("SFQY", &TCZYManager::GetSFQY, &TCZYManager::SetSFQY))
            .Bool("SFJZMM", &TCZYManager::SFJZMM_)
            .StringAccessor("GWNameList", &TCZYManager::NameListProp, nullptr)
            .StringAccessor("GWCodeList", &TCZYManager::CodeListProp, nullptr)
            .Integer("GXBZ", &TCZYManager::GXBZ_)
            .DateTime("GXSJ", &TCZYManager::GXSJ_)
            .String("WYSBH", &TCZYManager::WYSBH_)
            .String("YHM", &TCZYManager::YHM_)
            .String("QQ", &TCZYManager::QQ_)
            .String("GWZZ", &TCZYManager::GWZZ_);
    });
    return list;
}

TCZYManager::TCZYManager() : error_(svcbase::CreateErrorInfo()) {
    try {
        InitCZYXX();
    } catch (const std::exception& e) {
        Fail("TCZYManager.InitCZYXX", e);
    }
}

void TCZYManager::SetSFQY(bool v) {
    SFQY_ = v;
    if (v) SFJZMM_ = false;
}

std::string TCZYManager::PostName(const std::string& code) {
    for (auto& p : kPosts)
        if (winsys::SameText(code, p.code)) return p.name;
    if (winsys::SameText(code, kFiler.code)) return kFiler.name;
    return {};
}

std::string TCZYManager::GetGWCode(const std::string& postName) {
    for (auto& p : kPosts)
        if (winsys::SameText(postName, p.name)) return p.code;
    if (winsys::SameText(postName, kFiler.name)) return kFiler.code;
    return {};
}

std::string TCZYManager::NameListProp() const {
    std::string s;
    for (auto& p : kPosts) s += std::string(p.name) + "\r\n";
    return s;
}

std::string TCZYManager::CodeListProp() const {
    std::string s;
    for (auto& p : kPosts) s += std::string(p.code) + "\r\n";
    return s;
}

std::string TCZYManager::GetGWCodeList() { return CodeListProp(); }
std::string TCZYManager::GetGWNameList() { return NameListProp(); }

int TCZYManager::Fail(const std::string& method, const std::exception& e) {
    std::string text = "[" + method + "]" + e.what();
    svcbase::LogMessage(text);
    if (error_) error_->SetError(svc::err::kUnexpected, text);
    return -1;
}

int TCZYManager::InitCZYXX() {
    svcbase::MethodTrace t("TCZYManager.InitCZYXX");
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT * FROM CZYXXB")) {
        error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
        return -1;
    }
    exists_ = !q->Eof();
    if (!exists_) return 0;
    auto f = q->GetFields();
    auto text = [&](const char* name) {
        auto v = f->FindField(name);
        return v && !v->IsNull() ? v->AsString() : std::string();
    };
    auto integer = [&](const char* name) {
        auto v = f->FindField(name);
        return v && !v->IsNull() ? static_cast<int>(v->AsInteger()) : 0;
    };
    XM_ = text("XM");
    SJ_ = text("SJ");
    GDDH_ = text("GDDH");
    GW_ = text("GW");
    LXDZ_ = text("LXDZ");
    MM_ = text("MM");
    WYSBH_ = text("WYSBH");
    QQ_ = text("QQ");
    GWZZ_ = text("GWZZ");
    SFQY_ = integer("SFQY") == 1;
    SFJZMM_ = integer("SFJZMM") == 1;
    GXBZ_ = integer("GXBZ");
    svcbase::TDateTime dt = 0;
    GXSJ_ = svcbase::TryStrToDateTime(text("GXSJ"), '-', dt) ? dt : 0;
    return 0;
}

int TCZYManager::SavePassword(const std::string& password) {
    svcbase::MethodTrace t("TCZYManager.SavePassword");
    try {
        std::string stored = PlatformPasswordTransform(password);
        auto cmd = globalvars::GetDKDJConnection()->NewCommand();
        bool ok;
        if (exists_) {
            ok = cmd->ExecSQL("UPDATE CZYXXB SET MM = ?", {stored});
        } else {
            ok = cmd->ExecSQL(
                "INSERT INTO CZYXXB(XM, SJ, GDDH, GW, LXDZ, MM, SFQY, SFJZMM, GXBZ, GXSJ) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {XM_, SJ_, GDDH_, GW_, LXDZ_, stored, int64_t(SFQY_ ? 1 : 0), int64_t(SFJZMM_ ? 1 : 0),
                 int64_t(GXBZ_), svcbase::FormatDateTime(kTimeFormat, GXSJ_)});
            if (ok) exists_ = true;
        }
        if (!ok) {
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            return -1;
        }
        MM_ = stored;
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

int TCZYManager::SaveUserInfo() {
    svcbase::MethodTrace t("TCZYManager.SaveUserInfo");
    try {
        GXSJ_ = svcbase::Now();
        dormath::Params values{XM_,
                               SJ_,
                               GDDH_,
                               GW_,
                               LXDZ_,
                               int64_t(SFQY_ ? 1 : 0),
                               int64_t(SFJZMM_ ? 1 : 0),
                               int64_t(GXBZ_),
                               svcbase::FormatDateTime(kTimeFormat, GXSJ_),
                               WYSBH_,
                               QQ_,
                               GWZZ_};
        auto cmd = globalvars::GetDKDJConnection()->NewCommand();
        bool ok = exists_ ? cmd->ExecSQL("UPDATE CZYXXB SET XM = ?, SJ = ?, GDDH = ?, GW = ?, LXDZ = ?, SFQY = ?, "
                                         "SFJZMM = ?, GXBZ = ?, GXSJ = ?, WYSBH = ?, QQ = ?, GWZZ = ?",
                                         values)
                          : cmd->ExecSQL("INSERT INTO CZYXXB(XM, SJ, GDDH, GW, LXDZ, MM, SFQY, SFJZMM, GXBZ, GXSJ, "
                                         "WYSBH, QQ, GWZZ) VALUES(?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?)",
                                         values);
        if (!ok) {
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            return -1;
        }
        exists_ = true;
        return 0;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

int TCZYManager::CheckPasswordRule(const std::string& password) {
    std::string gbk = winsys::Utf8ToGbk(password);
    if (gbk.size() < 8 || gbk.size() > 20) {
        error_->SetError(svc::err::kMessage, kPasswordRule);
        return -1;
    }
    bool digit = false, letter = false, symbol = false;
    for (unsigned char c : gbk) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letter = true;
        else
            symbol = true;
    }
    if (int(digit) + int(letter) + int(symbol) >= 2) return 0;
    error_->SetError(svc::err::kMessage, kPasswordRule);
    return -1;
}

int TCZYManager::CheckPassword(const std::string& password) {
    svcbase::MethodTrace t("TCZYManager.CheckPassword");
    try {
        if (MM_ == PlatformPasswordTransform(password) ||
            MM_ == PlatformPasswordTransform(Md5Hex(winsys::Utf8ToGbk(password))))
            return 0;
        error_->SetError(svc::err::kMessage, "密码错误！");
        return -1;
    } catch (const std::exception& e) {
        return Fail(t.Name(), e);
    }
}

bool TCZYManager::CheckFixedPhone() {
    std::string phone = GDDH_;
    auto notBlank = [](unsigned char c) { return c > ' '; };
    while (!phone.empty() && !notBlank(phone.back())) phone.pop_back();
    size_t start = 0;
    while (start < phone.size() && !notBlank(phone[start])) ++start;
    phone = phone.substr(start);
    if (phone.empty()) return true;
    auto fail = [&](const char* text) {
        error_->SetError(svc::err::kMessage, text);
        return false;
    };
    for (char c : phone)
        if (!(c >= '0' && c <= '9') && c != '-') return fail("固定电话只能由数字和'-'组成");
    if (phone[0] != '0') return fail("固定电话开头应为0");
    size_t dash = phone.find('-');
    if (dash != std::string::npos) {
        if (dash < 3 || dash > 4) return fail("固定电话区号只能由3-4位数字组成");
        size_t rest = phone.size() - dash - 1;
        if (rest < 7 || rest > 12) return fail("固定电话地区号码只能由7-12位数字组成");
        return true;
    }
    if (phone.size() < 10 || phone.size() > 16) return fail("固定电话号码长度应介于10-16位");
    return true;
}

int TCZYManager::VerifyUserInfo(std::string& fieldName) {
    auto fail = [&](const char* field, const char* text) {
        fieldName = field;
        error_->SetError(svc::err::kMessage, text);
        return -1;
    };
    if (winsys::GbkLength(XM_) > 20) return fail("XM", "姓名长度大于20位");
    if (winsys::GbkLength(SJ_) != 11) return fail("SJ", "请填写正确的手机号码");
    if (!CheckFixedPhone()) {
        fieldName = "GDDH";
        return -1;
    }
    if (GetGW().empty()) return fail("GW", "岗位不能为空！");
    return 0;
}

int TCZYManager::VerifyFilerContact(std::string& fieldName) {
    auto fail = [&](const char* field, const char* text) {
        fieldName = field;
        error_->SetError(svc::err::kMessage, text);
        return -1;
    };
    if (winsys::GbkLength(XM_) > 20) return fail("XM", "姓名长度大于20位");
    if (winsys::GbkLength(SJ_) != 11) return fail("SJ", "请填写正确的手机号码");
    if (QQ_.empty()) return fail("QQ", "请输入QQ");
    if (GWZZ_.empty()) return fail("GWZZ", "请选择岗位职责");
    return 0;
}

namespace {
svcbase::ServiceUnit<svc::ICZYManager, TCZYManager> unit;
}

}  // namespace helmforge
