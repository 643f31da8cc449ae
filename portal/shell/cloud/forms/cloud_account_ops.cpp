#include "portal/shell/cloud/forms/cloud_account_ops.h"

#include <QString>
#include <algorithm>

#include "platform/basalt/runtime.h"
#include "platform/cloudstore/cloud_account.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/shell/cloud/cloud_service.h"
#include "portal/shell/cloud/file_ver_mgnt.h"
#include "portal/shell/cloud/forms/cloud_account_dlgs.h"
#include "portal/shell/cloud/forms/cloud_forms_env.h"

namespace harrowport::cloud {

int AccountErrorClass(const std::string& m) {
    const int c = ::cloud::ClassifyCloudError(m);
    if (c != 2) return c;
    // The store also answers a wrong password with 88880007 and a wrong code
    // with 88880009.
    if (m.find("[88880007]") != std::string::npos) return 4;
    if (m.find("[88880009]") != std::string::npos) return 5;
    return 2;
}

namespace {

class ClientStore : public CloudAccountStore {
public:
    ClientStore(cloudstore::TCorvaneCloudBackup& c, std::string tax, std::string djxh, std::string area)
        : c_(c), tax_(std::move(tax)), djxh_(std::move(djxh)), area_(std::move(area)) {}

    StoreAnswer GetCloudMobileNo(const std::string& account, std::string& mobile) override {
        std::string params;
        return Answer(c_.ObtainMobile(tax_, djxh_, account, area_, mobile, params), params);
    }
    StoreAnswer GetFindPwdCode(const std::string& account) override {
        std::string params;
        return Answer(c_.GetValidCode(tax_, djxh_, account, area_, params), params);
    }
    StoreAnswer ResetPassword(const std::string& account, const std::string& code,
                              const std::string& newPassword) override {
        std::string params;
        return Answer(c_.ResetPassword(tax_, djxh_, account, area_, code, newPassword, params), params);
    }
    StoreAnswer SendMobileCode(const std::string& account, const std::string& mobile) override {
        std::string params;
        return Answer(c_.GetValidCodeForMobile(tax_, djxh_, account, area_, mobile, params), params);
    }
    StoreAnswer ModifyMobile(const std::string& account, const std::string& password, const std::string& mobile,
                             const std::string& code) override {
        std::string params;
        return Answer(c_.UpdateMobile(tax_, djxh_, account, area_, password, mobile, code, params), params);
    }
    StoreAnswer ModifyPassword(const std::string& account, const std::string& oldPassword,
                               const std::string& newPassword) override {
        std::string params;
        return Answer(c_.UpdatePassword(tax_, djxh_, account, area_, oldPassword, newPassword, params), params);
    }

private:
    static StoreAnswer Answer(bool ok, const std::string& params) {
        StoreAnswer a;
        a.ok = ok;
        if (!ok) {
            a.message = portal::GetParamListValue(params, "ResultMsgStr");
            a.errorClass = AccountErrorClass(a.message);
        }
        return a;
    }
    cloudstore::TCorvaneCloudBackup& c_;
    std::string tax_, djxh_, area_;
};

std::function<CloudAccountStore*()>& Provider() {
    static std::function<CloudAccountStore*()> p;
    return p;
}

// Messages are shown as the version store shows the store's texts: without
// the parameter name they may carry.
void Show(const std::string& text) { ::cloud::TFileVerMgnt::ShowCloudMessage(text); }

}  // namespace

std::unique_ptr<CloudAccountStore> MakeCloudAccountStore(cloudstore::TCorvaneCloudBackup& client, std::string taxNumber,
                                                         std::string djxh, std::string areaCode) {
    return std::make_unique<ClientStore>(client, std::move(taxNumber), std::move(djxh), std::move(areaCode));
}

void SetAccountStoreProvider(std::function<CloudAccountStore*()> provider) { Provider() = std::move(provider); }

CloudAccountStore* CurrentAccountStore() { return Provider() ? Provider()() : nullptr; }


std::string MaskMobile(const std::string& mobile) {
    const QString m = QString::fromStdString(mobile);
    const int head = std::min<int>(3, m.size());
    // The first three characters, the mask and the last five.
    const int tailFrom = std::max<int>(head, m.size() - 5);
    const QString masked = m.left(head) + QStringLiteral("****") + m.mid(tailFrom);
    return masked == QStringLiteral("****") ? std::string("无") : masked.toStdString();
}

bool FindCloudPassword(CloudAccountStore* record, const std::string& account, std::string& message) {
    if (!record) record = CurrentAccountStore();
    if (!record) {
        Show("系统异常！无法执行密码找回操作！");
        return false;
    }
    std::string mobile;
    const StoreAnswer a = record->GetCloudMobileNo(account, mobile);
    if (!a.ok) {
        Show("系统异常！无法执行密码找回操作！" + a.message);
        return false;
    }
    if (mobile.empty()) {
        Show(CurrentCompanyName() + "的云备份账号:" + account +
             "，\r\n没有预留找回密码的手机，如需要找回密码，请咨询软件服务商！" + message);
        return false;
    }
    message.clear();
    TfrmValidateCloud dlg(MainFormWindow());
    dlg.SetMode(5);
    dlg.SetAccount(account);
    dlg.SetMaskedMobile(mobile);
    dlg.OnSendCode = [](const std::string& acc) { return OnSendFindPwdCode(acc); };
    dlg.OnResetPassword = [](const std::string& acc, const std::string& code, const std::string& pwd) {
        return OnResetPassword(acc, code, pwd);
    };
    basalt::CloseSplash();
    return dlg.ShowModal() == QDialog::Accepted;
}

bool OnSendFindPwdCode(const std::string& account) {
    CloudAccountStore* s = CurrentAccountStore();
    if (!s) {
        Show("系统异常！无法获取手机验证码！");
        return false;
    }
    const StoreAnswer a = s->GetFindPwdCode(account);
    if (!a.ok) Show("获取手机验证码失败：" + a.message);
    return a.ok;
}

bool OnResetPassword(const std::string& account, const std::string& code, const std::string& newPassword) {
    CloudAccountStore* s = CurrentAccountStore();
    if (!s) {
        Show("系统异常！无法重置密码！");
        return false;
    }
    const StoreAnswer a = s->ResetPassword(account, code, newPassword);
    if (a.ok) Show("您已经成功重置密码，您可以使用新密码登录了！");
    else if (a.errorClass == 5) Show("验证码错误，请重新输入!");
    else Show("重置密码失败：" + a.message);
    return a.ok;
}

std::string GetCloudMobile(const std::string& account) {
    CloudAccountStore* s = CurrentAccountStore();
    if (!s) return {};
    std::string mobile;
    const StoreAnswer a = s->GetCloudMobileNo(account, mobile);
    if (!a.ok) {
        CloudLogLine("无法获取手机号码：" + a.message);
        return {};
    }
    return mobile;
}

bool SendCloudVerifyCode(const std::string& account, const std::string& mobile) {
    CloudAccountStore* s = CurrentAccountStore();
    if (!s) {
        Show("系统异常！无法发送验证码！");
        return false;
    }
    const StoreAnswer a = s->SendMobileCode(account, mobile);
    if (!a.ok) {
        CloudLogLine("发送验证码异常：" + a.message);
        Show("无法发送验证码！请检查手机号码是否正确！");
    }
    return a.ok;
}

bool ModifyCloudMobile(const std::string& account, const std::string& password, const std::string& mobile,
                       const std::string& code) {
    CloudAccountStore* s = CurrentAccountStore();
    if (!s) {
        Show("系统异常！无法执行手机号码修改操作！");
        return false;
    }
    const StoreAnswer a = s->ModifyMobile(account, password, mobile, code);
    if (a.ok) Show("手机号码修改成功！");
    else if (a.errorClass == 4) Show("您输入的云备份密码错误，无法修改手机号码！");
    else Show("手机号码修改失败：" + a.message);
    return a.ok;
}

bool ModifyCloudPassword(const std::string& account, const std::string& oldPassword, const std::string& newPassword) {
    CloudAccountStore* s = CurrentAccountStore();
    if (!s) {
        Show("系统异常！无法执行密码修改操作！");
        return false;
    }
    const StoreAnswer a = s->ModifyPassword(account, oldPassword, newPassword);
    if (a.ok) Show("密码修改成功！");
    else if (a.errorClass == 4) Show("您输入的旧密码错误！");
    else Show("密码修改失败：" + a.message);
    return a.ok;
}

}  // namespace harrowport::cloud
