// The password reset's logic.
#include "subapp/views/rosterdeck/reset_password.h"

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

// Checks a clerk's answers against the recorded taxpayers and then saves a new login password.
// Load fills records_ and, through PrepareCompanyContext, makes a company current so that the
// ID-type names can be read. CheckRows compares the typed rows with records_, so Load has to come
// first. SavePassword does not itself ask whether the rows were checked; the caller keeps that
// order.
constexpr const char* kLogTag = "[TfrmResetPassword.tmrLoadDataTimer]";

void Show(const std::string& text) { globalvars::GetUIService()->ShowMessage(text); }

// A column that is absent and one that is NULL both give "", so callers cannot tell them apart.
std::string TextOf(const dormath::Ref<dormath::IDBQuery>& q, const char* name) {
    auto f = q->GetFields()->FindField(name);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

}  // namespace

TResetPasswordLogic::LoadResult TResetPasswordLogic::Load() {
    LoadResult r;
    // Emptied before the query, so a failed reload leaves no records of an earlier one behind.
    records_.clear();
    const char* sql = "select xm,zzhm,zzlx from NSRJCXXZB ";
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL(sql)) {
        Show("查询纳税人信息失败。");
        svcbase::LogMessage(std::string(kLogTag) + sql);
        return r;
    }
    for (; !q->Eof(); q->Next()) records_.push_back({TextOf(q, "ZZLX"), TextOf(q, "XM"), TextOf(q, "ZZHM"), false});
    if (records_.empty()) {
        r.outcome = Loaded::NoTaxpayers;
        return r;
    }
    r.outcome = Loaded::Rows;
    // One identity row per record, three at most: two records give 2, five give 3. CheckRows still
    // searches all the records.
    r.rows = records_.size() >= 3 ? 3 : static_cast<int>(records_.size());
    // A failure here keeps the outcome at Rows; typesReady stays false and the name list empty.
    if (PrepareCompanyContext()) {
        r.typesReady = true;
        auto dict = svcbase::GetZZLXCodeDict();
        // Before a login the company's dictionaries may not be read yet.
        if (dict->GetNameList().empty()) dict->UpdateDict(0);
        for (auto& name : winsys::Split(dict->GetNameList(), '\n', false)) {
            std::string n = winsys::Trim(name);
            if (!n.empty()) r.typeNames.push_back(n);
        }
    }
    return r;
}

bool TResetPasswordLogic::PrepareCompanyContext() {
    const char* sql = " select KJYWRID,KJYWRBM from KJYWRXXB where YXBZ = 1 limit 0,1 ";
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    // No valid company is a failure too: there is nothing to make current.
    if (!q->OpenSQL(sql) || q->Eof()) {
        Show("查询扣缴义务人信息失败。");
        svcbase::LogMessage(std::string(kLogTag) + sql);
        return false;
    }
    // A missing or unreadable id becomes -1.
    int id = static_cast<int>(winsys::StrToInt64Def(TextOf(q, "KJYWRID"), -1));
    std::string code = TextOf(q, "KJYWRBM");
    q->Close();
    auto hub = globalvars::GetGlobalVars();
    // The context is switched to the company's code first; the agent then gets the id, which has
    // to be set before it is updated by that id, and InitSubApp comes last.
    hub->GetPlatformManager()->SwitchCompanyContext(code);
    auto agent = hub->GetKjywrInfo();
    agent->SetKJYWRID(id);
    agent->UpdateByKJYWRID();
    auto manager = DKDJManager();
    // The sub-application goes on in the start type it runs in.
    std::string text;
    if (!hub->GetStartType().empty()) text = hub->GetBaseFuncs()->SetParamValue("", "STARTTYPE", hub->GetStartType());
    if (!manager || manager->InitSubApp(text, nullptr) == -1) {
        // Without a manager there is no error object to ask, so the fixed text stands in as the
        // reason.
        auto error = manager ? manager->GetLastError() : nullptr;
        std::string why = error ? error->GetErrorMsg() : std::string("创建代扣代缴管理接口失败！");
        Show("初始化全局变量失败。");
        svcbase::LogMessage(std::string(kLogTag) + why);
        Show(why);
        return false;
    }
    return true;
}

bool TResetPasswordLogic::CheckRows(const std::vector<Row>& rows) {
    // Clears the marks of the previous attempt; otherwise a clerk who corrects one row would find
    // the records of the right rows already used up.
    for (auto& r : records_) r.used = false;
    for (const auto& row : rows)
        if (!CheckRow(row)) return false;
    return true;
}

bool TResetPasswordLogic::CheckRow(const Row& row) {
    std::string name = winsys::Trim(row.name), number = winsys::Trim(row.number);
    auto dict = svcbase::GetZZLXCodeDict();
    // A type name the dictionary does not know gives an empty code and is refused below together
    // with empty fields.
    std::string code = dict->GetCodeByName(row.typeName).value_or("");
    if (name.empty() || code.empty() || number.empty()) {
        Show("姓名、证照类型、证照号码不能为空！");
        return false;
    }
    // Entering the same person twice passes only if two identical records exist, since the first
    // match marks its record as used.
    for (auto& r : records_) {
        // Exact: letter case and every character count; each record proves one row.
        if (!r.used && r.zzlx == code && r.xm == name && r.zzhm == number) {
            r.used = true;
            return true;
        }
    }
    Show("姓名：" + name + " 证照类型：" + dict->CodeToName(code) + " 证照号码：" + number + "\n\r" +
         "在系统中不存在，请重新输入！");
    return false;
}

bool TResetPasswordLogic::SavePassword(const std::string& password, const std::string& confirm, bool& focusNew) {
    focusNew = false;
    std::string pw = winsys::Trim(password), again = winsys::Trim(confirm);
    // Only two empty entries count as missing; a single empty one falls through to the mismatch
    // message.
    if (pw.empty() && again.empty()) {
        Show("请输入登录密码。");
        focusNew = true;
        return false;
    }
    // Both sides are already trimmed, so outer blanks do not count as a difference here, unlike in
    // SavePasswordStep.
    if (pw != again) {
        Show("两次输入的密码不一致。");
        focusNew = true;
        return false;
    }
    auto czy = CZYManager();
    // Any result but 0 refuses the password, and it does so before the save; focusNew stays false
    // from here on.
    if (czy->CheckPasswordRule(pw) != 0) {
        auto error = czy->GetLastError();
        Show(error ? error->GetErrorMsg() : std::string());
        return false;
    }
    if (czy->SavePassword(pw) == -1) {
        auto error = czy->GetLastError();
        Show("密码保存失败。");
        svcbase::LogMessage("[TfrmResetPassword.btnNextClick]" + (error ? error->GetErrorMsg() : std::string()));
        return false;
    }
    return true;
}

}  // namespace rosterdeck
