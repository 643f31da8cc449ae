// Operations of the withholding-system manager that reach the tax server or
// the portal's company list (agent information, identity checks, rule files,
// company registration and entry). Until they are built here they fail with
// a clear text instead of answering success.
#include "subapp/services/helmforge/dkdj_manager.h"

namespace helmforge {

int TDKDJManager::IdentityVerifyCurrent(int, svc::IProgressView*) {
    return Frame("IdentityVerifyCurrent", -1, [&] { NotProvided(Err(), "身份验证"); return -1; });
}

int TDKDJManager::RegisterDKDJWithCallback(svc::IDKDJRegInfo*, svc::IProgressView*, svc::ChooseCompanyEvent) {
    return Frame("RegisterDKDJWithCallback", -1, [&] { NotProvided(Err(), "企业注册"); return -1; });
}

int TDKDJManager::DownLoadKjywrInfo(svc::IKjywrInfo*, int, svc::IProgressView*) {
    return Frame("DownLoadKjywrInfo", -1, [&] { NotProvided(Err(), "扣缴义务人信息下载"); return -1; });
}

int TDKDJManager::IdentityVerify(svc::IKjywrInfo*, int, svc::IProgressView*) {
    return Frame("IdentityVerify", -1, [&] { NotProvided(Err(), "身份验证"); return -1; });
}

int TDKDJManager::DownLoadKjywrInfoEx(svc::IKjywrInfo*, int, svc::IProgressView*, svc::ChooseCompanyEvent) {
    return Frame("DownLoadKjywrInfoEx", -1, [&] { NotProvided(Err(), "扣缴义务人信息下载"); return -1; });
}

bool TDKDJManager::RegisteCompany(svc::IDKDJRegInfo*, svc::IProgressView*, svc::TRunType) {
    return Frame("RegisteCompany", false, [&] { NotProvided(Err(), "企业注册"); return false; });
}

bool TDKDJManager::EnterCompany(svc::IKjywrInfo*, int, svc::IProgressView*, svc::ChooseCompanyEvent) {
    return Frame("EnterCompany", false, [&] { NotProvided(Err(), "进入企业"); return false; });
}

void TDKDJManager::RefreshFrameCompanyInfo() {
    Frame("RefreshFrameCompanyInfo", false, [&] { NotProvided(Err(), "刷新框架企业信息"); return false; });
}

int TDKDJManager::ChangeCompany(const std::string&) {
    return Frame("ChangeCompany", -1, [&] { NotProvided(Err(), "切换企业"); return -1; });
}

bool TDKDJManager::IsExistCompanyInOrvixportal(svc::IKjywrInfo*, std::string&) {
    return Frame("IsExistCompanyInOrvixportal", false, [&] { NotProvided(Err(), "门户企业查询"); return false; });
}

bool TDKDJManager::AddCompanyToOrvixportal(svc::IKjywrInfo*) {
    return Frame("AddCompanyToOrvixportal", false, [&] { NotProvided(Err(), "门户企业注册"); return false; });
}

int TDKDJManager::DoKjywrFile(svc::IRevenueInfos*, const std::string&, svc::IProgressView*) {
    return Frame("DoKjywrFile", -1, [&] { NotProvided(Err(), "扣缴义务人信息保存"); return -1; });
}

int TDKDJManager::DoRuleFiles(svc::IRevenueInfos*, const std::string&, svc::IProgressView*) {
    return Frame("DoRuleFiles", -1, [&] { NotProvided(Err(), "规则文件下载"); return -1; });
}

}  // namespace helmforge
