// The input checks of the company registration.
#include "subapp/views/rosterdeck/registe_checks.h"

#include "platform/winsys/text.h"

namespace rosterdeck {
namespace {

// The limits are those of the tax authority's GBK fields: a Chinese
// character counts two.
size_t Chars(const std::string& text) { return winsys::GbkLength(text); }

bool EmptyOr(const std::string& trimmed, const std::string& placeholder) {
    return trimmed.empty() || (!placeholder.empty() && trimmed == placeholder);
}

TInputError RefuseWith(const char* message, const char* at) { return Refused(message, at); }

TInputError CheckConfirmation(const std::string& number, const std::string& confirm) {
    if (winsys::Trim(confirm) != winsys::Trim(number))
        return RefuseWith("您两次输入的纳税人识别号不一致，请重新输入。", field::kConfirm);
    return {};
}

bool IsProjectNumberTooLong(const std::string& number) {
    std::string n = winsys::Trim(number);
    return Chars(n) == 15 && (n.back() == 'W' || n.back() == 'w');
}

}  // namespace

namespace {

// The number, its confirmation when asked, the name in media mode, and the
// project number typed with its trailing "W".
TInputError CheckShNumber(const TShInput& in, bool confirm) {
    if (auto e = CheckTaxpayerNumber(in.number); !e.Ok()) return e;
    if (confirm)
        if (auto e = CheckConfirmation(in.number, in.confirm); !e.Ok()) return e;
    if (in.mode == TShMode::Media)
        if (auto e = CheckCompanyName(in.name); !e.Ok()) return e;
    if (IsProjectNumberTooLong(in.number))
        return RefuseWith("外建企业请输入14位项目编号即可，请重新输入。", field::kNumber);
    return {};
}

}  // namespace

bool LettersAndDigitsOnly(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

TInputError CheckTaxpayerNumber(const std::string& number, const std::string& placeholder) {
    std::string n = winsys::Trim(number);
    if (EmptyOr(n, placeholder)) return RefuseWith("请输入纳税人识别号。", field::kNumber);
    if (!LettersAndDigitsOnly(n))
        return RefuseWith("您输入的纳税人识别号格式不正确，只允许输入数字或字母。", field::kNumber);
    if (Chars(number) > 20) return RefuseWith("您输入的纳税人识别号长度不能大于20位。", field::kNumber);
    return {};
}

TInputError CheckCompanyName(const std::string& name) {
    if (winsys::GbkLength(name) > 200) return RefuseWith("您输入的纳税人名称已大于200位。", field::kName);
    if (winsys::Trim(name).empty()) return RefuseWith("请输入纳税人名称。", field::kName);
    return {};
}

TInputError CheckStdInput(const TStdInput& in) {
    if (auto e = CheckTaxpayerNumber(in.number); !e.Ok()) return e;
    if (auto e = CheckConfirmation(in.number, in.confirm); !e.Ok()) return e;
    if (!in.network) return CheckCompanyName(in.name);
    return {};
}

TInputError CheckSbmmInput(const TSbmmInput& in) {
    if (auto e = CheckTaxpayerNumber(in.number, in.numberPlaceholder); !e.Ok()) return e;
    if (EmptyOr(winsys::Trim(in.password), in.passwordPlaceholder)) return RefuseWith("请输入申报密码。", field::kPassword);
    if (Chars(in.password) > 20) return RefuseWith("您输入的申报密码长度不能大于20位。", field::kPassword);
    return {};
}

TInputError CheckZjInput(const TZjInput& in) {
    if (EmptyOr(winsys::Trim(in.userName), in.userPlaceholder))
        return RefuseWith("请输入网税系统用户名。", field::kUserName);
    if (Chars(in.userName) > 100) return RefuseWith("您输入的网税系统用户名长度不能大于100位。", field::kUserName);
    if (EmptyOr(winsys::Trim(in.password), in.passwordPlaceholder))
        return RefuseWith("请输入网税系统用户密码。", field::kPassword);
    if (Chars(in.password) > 100) return RefuseWith("您输入的网税系统用户密码长度不能大于100位。", field::kPassword);
    return {};
}

std::string NumberOfAccount(const std::string& account) {
    auto dash = account.find('-');
    return dash == std::string::npos ? account : account.substr(0, dash);
}

TInputError CheckShStepInput(const TShInput& in) {
    if (in.mode == TShMode::CA) {
        if (winsys::Trim(in.account).empty()) return RefuseWith("请输入网上报税账号。", field::kAccount);
        if (!LettersAndDigitsOnly(winsys::Trim(in.number)))
            return RefuseWith("您输入的网上报税账号格式不正确，只允许输入数字或字母或'-'。", field::kAccount);
        if (Chars(in.number) > 20) return RefuseWith("您输入的网上报税账号长度不能大于20位。", field::kAccount);
        if (winsys::Trim(in.privateKey).empty()) return RefuseWith("请输入私钥密码。", field::kPrivateKey);
        return {};
    }
    return CheckShNumber(in, true);
}

TInputError CheckShDialogInput(const TShInput& in) {
    return CheckShNumber(in, in.mode != TShMode::CA);
}

}  // namespace rosterdeck
