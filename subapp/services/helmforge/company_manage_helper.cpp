// The company load and save of the withholding company manager. Every value
// goes to SQL as a bound parameter; column names come only from the field
// map below.
#include "subapp/services/helmforge/company_manage_helper.h"
#include "subapp/services/helmforge/company_list_items.h"

#include <stdexcept>

#include "contracts/services/dkdj_company_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/company_manager.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace helmforge {
namespace {

// Moves company records between IKjywrInfo objects and the two tables through fields_, the map
// Init builds in the constructor. LoadCompanies turns each joined row into a record with
// FillCompanyByDBRecord, which reads columns and writes properties by name. SaveCompany goes the
// other way: it matches the company against the stored list, has MakeSQL build one statement per
// table, and runs both in one transaction or savepoint. Both report failure as false, with the
// message in error_ and the detail in the log.
constexpr const char* kSystemError = "系统错误，请联系服务提供商。";
constexpr const char* kSaveFailed = "保存扣缴义务人信息失败，请联系服务提供商。";

// The value of a property text as it is bound: numbers and flags as
// integers when they read as one, everything else as text.
dormath::Param BoundValue(const std::string& text, int valueKind) {
    // Kind 0 text becomes an integer only if stoll consumes the whole string: "12" binds as 12,
    // while "12a" stops after two characters and stays text. An empty string or a number beyond
    // long long makes stoll throw, and the empty handler lets that text fall through to the plain
    // return too.
    if (valueKind == 0) {
        try {
            size_t used = 0;
            long long v = std::stoll(text, &used);
            if (used == text.size()) return static_cast<int64_t>(v);
        } catch (const std::exception&) {
        }
    }
    return text;
}

void Fail(const svc::Ref<svc::IErrorInfo>& error, const char* method, const std::exception& e) {
    svcbase::LogMessage(std::string("[") + method + "]" + e.what());
    if (error) error->SetError(svc::err::kUnexpected, e.what());
}


}  // namespace

TDKDJManageHelper::TDKDJManageHelper() : error_(svcbase::CreateErrorInfo()) { Init(); }

void TDKDJManageHelper::AddItem(const std::string& field, const std::string& prop, int valueKind, int tableKind) {
    svcbase::MethodTrace t("TDKDJManageHelper.AddItem");
    // The parameters come as value kind, then table kind, the reverse of TFieldItem's member
    // order. Both are plain ints, so a swapped pair compiles and puts the column in the wrong
    // table's statement.
    fields_.push_back({field, prop, tableKind, valueKind});
}

void TDKDJManageHelper::Init() {
    svcbase::MethodTrace t("TDKDJManageHelper.Init");
    // Clearing first keeps a repeated Init from mapping a column twice, which would name it twice
    // in an INSERT.
    fields_.clear();
    InitBothField();
    InitMainFiled();
    InitViceField();
}

void TDKDJManageHelper::InitBothField() {
    svcbase::MethodTrace t("TDKDJManageHelper.InitBothField");
    // Being tagged for both tables, these values are written to the company row and the department
    // row by the same save. Saving another department of a known company therefore also updates
    // them in the shared company row.
    AddItem("KJYWRID", "KJYWRID", 0, kBothTables);
    AddItem("KJYWRBM", "KJYWRBM", 2, kBothTables);
    AddItem("SBMS", "SBMS", 0, kBothTables);
    AddItem("YXBZ", "YXBZ", 0, kBothTables);
}

void TDKDJManageHelper::InitMainFiled() {
    svcbase::MethodTrace t("TDKDJManageHelper.InitMainFiled");
    // Column and property names differ in places: NSRSBH holds SWDJZH, and DJZCLX holds JJLX. A
    // property name that IKjywrInfo does not know stops both directions, since
    // FillCompanyByDBRecord and MakeSQL each look it up and return false.
    static const struct {
        const char* field;
        const char* prop;
        int kind;
    } main[] = {
        {"KJYWRMC", "KJYWRMC", 2},       {"DZBSZH", "DZBSZH", 2},        {"NSRSBH", "SWDJZH", 2},
        {"ZGSWJG", "ZGSWJG", 2},         {"ZGSWJGMC", "ZGSWJGMC", 2},    {"DJXH", "DJXH", 2},
        {"XJHZBZ", "XJHZBZ", 2},         {"DZ", "LXDZ", 2},              {"DH", "LXDH", 2},
        {"YZBM", "YZBM", 2},             {"DZXX", "DZXX", 2},            {"CWFZR", "CWFZR", 2},
        {"FRDB", "FRDB", 2},             {"HY", "HYDM", 2},              {"HYMC", "HYMC", 2},
        {"DJZCLX", "JJLX", 2},           {"JJLXMC", "JJLXMC", 2},        {"GSGBZE", "GSGBZE", 1},
        {"BSRXM", "BSRXM", 2},           {"SFTDHY", "SFTDHY", 3},        {"XSJGDM", "XSJGDM", 2},
        {"DWLSGX_DM", "DWLSGX_DM", 2},   {"ZGSWSKFJ_DM", "ZGSWSKFJ_DM", 2}, {"SSGLY_DM", "SSGLY_DM", 2},
        {"NJBABZ", "NJBABZ", 0},         {"NJLQBABZ", "NJLQBABZ", 0},    {"GXBZ", "GXBZ", 0},
        {"DLB_LXR", "LXR", 2},           {"DLB_QQ", "QQHM", 2},          {"DLB_DLFWDQSJ", "DLFWDQSJ", 2},
        {"SFZDGS", "SFZDGS", 0},         {"DJXHGHBZ", "DJXHGHBZ", 0},    {"FBMSBBABZ", "FBMSBBABZ", 0},
        {"KJYWRBM_OLD", "KJYWRBM_OLD", 2}, {"SWGLM", "SWGLM", 2},        {"SFTFDW", "SFTFDW", 0},
        {"ZGSWSKFJ_MC", "ZGSWSKFJ_MC", 2}, {"KZZTDJLX_DM", "KZZTDJLX_DM", 2}, {"KZZTDJLX_MC", "KZZTDJLX_MC", 2},
        {"DJRQ", "DJRQ", 2},             {"JDXZDM", "JDXZDM", 2},        {"YHM", "YHM", 2},
        {"ZCLY", "ZCLY", 2},             {"GXSJ", "GXSJ", 2},            {"SFSSGS", "SFSS", 0},
        {"REGISTETIME", "REGISTETIME", 2},
    };
    for (const auto& m : main) AddItem(m.field, m.prop, m.kind, kMainTable);
}

void TDKDJManageHelper::InitViceField() {
    svcbase::MethodTrace t("TDKDJManageHelper.InitViceField");
    AddItem("FBMSBSFQY", "FBMSBSFQY", 0, kViceTable);
    AddItem("BMBH", "BMBH", 2, kViceTable);
    AddItem("BMMC", "BMMC", 2, kViceTable);
    AddItem("BZ", "BZ", 2, kViceTable);
}

bool TDKDJManageHelper::LoadCompanies(svc::Ref<svc::IItems>& list) {
    svcbase::MethodTrace t("TDKDJManageHelper.LoadCompanies");
    try {
        auto con = globalvars::GetDKDJConnection();
        auto q = con ? con->NewQuery() : dormath::Ref<dormath::IDBQuery>();
        if (!q) {
            error_->SetError(svc::err::kMessage, "加载企业列表失败。");
            svcbase::LogMessageFmt("TDKDJManageHelper.LoadCompanies 创建数据库查询接口失败，详情：%s。",
                                   con ? con->GetLastError() : std::string());
            return false;
        }
        // The department table stands on the left, so a company with two department rows gives two
        // records with the same KJYWRBM. A department row without a company row still loads, with
        // the company columns NULL. t1 must stay first, because FillCompanyByDBRecord relies on
        // its columns preceding those of t2.
        const char* sql = "SELECT * FROM KJYWRXXBMFB t1 LEFT JOIN KJYWRXXB t2 ON t1.KJYWRBM = t2.KJYWRBM";
        if (!q->OpenSQL(sql)) {
            error_->SetError(svc::err::kDatabase, svc::err::kDatabaseText);
            svcbase::LogMessageFmt("TDKDJManageHelper.LoadCompanies 数据库执行异常，详情：%s，错误信息：%s。",
                                   q->GetLastError(), error_->GetErrorMsg());
            return false;
        }
        // The list is emptied after the query has opened, so a failed query leaves the old content
        // in place.
        if (list) list->Clear();
        else list = svc::Ref<svc::IItems>(new svcbase::TItems());
        auto hub = globalvars::GetGlobalVars();
        for (; !q->Eof(); q->Next()) {
            auto company = hub->NewKjywrInfo();
            if (!FillCompanyByDBRecord(company.get(), q.get())) {
                // One bad record drops the whole list instead of returning part of it. The
                // reference is the caller's own: the company manager's FCompanyList becomes null
                // here, and its next GetAllCompanies loads again.
                list = nullptr;
                return false;
            }
            list->Add(static_cast<svc::IInterface*>(company.get()));
        }
        return true;
    } catch (const std::exception& e) {
        Fail(error_, "TDKDJManageHelper.LoadCompanies", e);
        return false;
    }
}

bool TDKDJManageHelper::FillCompanyByDBRecord(svc::IKjywrInfo* company, dormath::IDBQuery* row) {
    svcbase::MethodTrace t("TDKDJManageHelper.FillCompanyByDBRecord");
    auto fields = row->GetFields();
    for (const auto& item : fields_) {
        if (item.FieldName.empty() || item.PropName.empty()) {
            error_->SetError(svc::err::kMessage, kSystemError);
            svcbase::LogMessageFmt("TDKDJManageHelper.FillCompanyByDBRecord 字段或属性名为空，提示：%s",
                                   error_->GetErrorMsg());
            return false;
        }
        int kind = company->GetPropKindByName(item.PropName);
        if (kind == svc::pkUnknown) {
            error_->SetError(svc::err::kMessage, kSystemError);
            svcbase::LogMessageFmt("TDKDJManageHelper.FillCompanyByDBRecord IKjywrInfo中属性【%s】不存在，提示：%s",
                                   item.PropName, error_->GetErrorMsg());
            return false;
        }
        // The join holds both tables' KJYWRBM, SBMS and YXBZ: the department
        // row's come first and are the company's.
        auto value = fields->FindField(item.FieldName);
        // A missing column is logged and skipped, leaving the property as NewKjywrInfo made it,
        // whereas an unknown property above ends the load.
        if (!value) {
            svcbase::LogMessageFmt("TDKDJManageHelper.FillCompanyByDBRecord 数据库缺少字段【%s】。", item.FieldName);
            continue;
        }
        // NULL is replaced according to the property's kind, not the map's ValueKind: "0" for
        // integers and enums, day zero of the OLE date scale for dates and times, and an empty
        // text otherwise.
        if (value->IsNull()) {
            bool numeric = kind == svc::pkInteger || kind == svc::pkEnum;
            bool dated = kind == svc::pkDate || kind == svc::pkTime || kind == svc::pkDateTime;
            if (dated) company->SetPropTextByName(item.PropName, "1899-12-30 00:00:00");
            else company->SetPropTextByName(item.PropName, numeric ? "0" : "");
            continue;
        }
        std::string text = value->AsString();
        int propKind = kind;
        if ((propKind == svc::pkDate || propKind == svc::pkDateTime || propKind == svc::pkTime) &&
            winsys::Trim(text).empty())
            text = "1899-12-30 00:00:00";
        company->SetPropTextByName(item.PropName, text);
    }
    DoAfterCommonFill(company);
    return true;
}

void TDKDJManageHelper::DoAfterCommonFill(svc::IKjywrInfo* company) {
    svcbase::MethodTrace t("TDKDJManageHelper.DoAfterCommonFill");
    // Runs after the field loop because it needs both values loaded. An XJHZBZ that came from the
    // database is kept.
    if (company->GetXJHZBZ().empty() && !company->GetDJXH().empty()) company->SetXJHZBZ("Y");
}

bool TDKDJManageHelper::MakeSQL(svc::IKjywrInfo* company, svc::IKjywrInfo* existing, Statement& out, int table,
                                bool insert) {
    svcbase::MethodTrace t("TDKDJManageHelper.MakeSQL");
    std::string columns, marks, sets;
    out.params.clear();
    // One pass builds columns, marks and values together, so the nth "?" belongs to the nth
    // parameter. For the department table the four shared and four own columns give eight
    // parameters; an UPDATE adds a ninth for its WHERE, which must therefore be pushed last.
    for (const auto& item : fields_) {
        if (item.TableKind != table && item.TableKind != kBothTables) continue;
        if (!company->HasProp(item.PropName)) {
            error_->SetError(svc::err::kMessage, kSystemError);
            svcbase::LogMessageFmt("TDKDJManageHelper.MakeSQL IKjywrInfo中属性【%s】不存在。", item.PropName);
            return false;
        }
        auto sep = columns.empty() ? "" : ", ";
        columns += sep + item.FieldName;
        marks += std::string(sep) + "?";
        sets += sep + item.FieldName + " = ?";
        out.params.push_back(BoundValue(company->GetPropTextByName(item.PropName), item.ValueKind));
    }
    const char* name = table == kMainTable ? "KJYWRXXB" : "KJYWRXXBMFB";
    if (insert) {
        out.sql = std::string("INSERT INTO ") + name + "(" + columns + ") VALUES(" + marks + ")";
    } else if (table == kMainTable) {
        out.sql = "UPDATE KJYWRXXB SET " + sets + " WHERE KJYWRBM = ?";
        // The key is the stored record's code. A company matched by KJYWRID or DJXH may carry a
        // new KJYWRBM, which SET writes, while WHERE still has to find the row under the old one.
        out.params.push_back(existing ? existing->GetKJYWRBM() : company->GetKJYWRBM());
    } else {
        out.sql = "UPDATE KJYWRXXBMFB SET " + sets + " WHERE KJYWRID = ?";
        out.params.push_back(static_cast<int64_t>(company->GetKJYWRID()));
    }
    return true;
}

bool TDKDJManageHelper::SaveCompany(svc::IKjywrInfo* company) {
    svc::Ref<svc::IItems> stored;
    if (auto manager = DKDJCompanyManager()) manager->GetAllCompanies(stored);
    return SaveCompany(company, stored.get());
}

bool TDKDJManageHelper::SaveCompany(svc::IKjywrInfo* company, svc::IItems* stored) {
    svcbase::MethodTrace t("TDKDJManageHelper.SaveCompany");
    if (!company || company->GetKJYWRBM().empty()) {
        error_->SetError(svc::err::kMessage, kSaveFailed);
        svcbase::LogMessage("TDKDJManageHelper.SaveCompany 参数异常，提示：" + error_->GetErrorMsg());
        return false;
    }
    if (company->GetKJYWRID() == -1) {
        error_->SetError(svc::err::kMessage, kSaveFailed);
        svcbase::LogMessage("TDKDJManageHelper.SaveCompany 扣缴义务人ID为-1，提示：" + error_->GetErrorMsg());
        return false;
    }
    svc::Ref<svc::IDBMechanism> con;
    bool own = false, savepoint = false;
    // The captures are references, so undo sees con, own and savepoint as they stand when it is
    // called and does nothing if neither flag is set. ROLLBACK TO leaves the savepoint open, hence
    // the RELEASE after it. It catches its own exceptions because it also runs inside the catch
    // block below, from where a second one would leave SaveCompany.
    auto undo = [&] {
        try {
            if (own && con && con->InTransaction()) con->Rollback();
            if (savepoint) {
                auto cmd = con->NewCommand();
                cmd->ExecSQL("ROLLBACK TO COMPANY_SAVE");
                cmd->ExecSQL("RELEASE COMPANY_SAVE");
            }
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TDKDJManageHelper.SaveCompany]") + e.what());
        }
    };
    try {
        con = globalvars::GetDKDJConnection();
        auto cmd = con ? con->NewCommand() : dormath::Ref<dormath::IDBCommand>();
        if (!cmd) {
            error_->SetError(svc::err::kMessage, "保存扣缴义务人信息失败。");
            svcbase::LogMessageFmt("TDKDJManageHelper.SaveCompany 创建数据库执行接口失败，详情：%s。",
                                   con ? con->GetLastError() : std::string());
            return false;
        }
        int byId = -1, byCode = -1;
        int count = stored ? stored->GetCount() : 0;
        auto at = [&](int i) { return svc::QueryIntf<svc::IKjywrInfo>(stored->GetItem(i)); };
        for (int i = 0; i < count && byId < 0; ++i)
            if (auto e = at(i); e && e->GetKJYWRID() == company->GetKJYWRID()) byId = i;
        for (int i = 0; i < count && byCode < 0; ++i)
            if (auto e = at(i); e && winsys::SameText(e->GetKJYWRBM(), company->GetKJYWRBM())) byCode = i;
        if (byCode < 0 && !company->GetDJXH().empty())
            for (int i = 0; i < count && byCode < 0; ++i)
                if (auto e = at(i); e && winsys::SameText(e->GetDJXH(), company->GetDJXH())) byCode = i;
        // A match by code, or failing that by DJXH, takes precedence over a match by id.
        svc::Ref<svc::IKjywrInfo> existing = byCode >= 0 ? at(byCode) : byId >= 0 ? at(byId) : nullptr;
        // The company itself may be the stored instance: its own YXBZ is
        // then the one about to be saved, so ask the database row.
        bool existingValid = existing && existing->GetYXBZ();
        if (existing && SameCompany(existing.get(), company)) {
            auto q = con->NewQuery();
            existingValid = q->OpenSQL("SELECT YXBZ FROM KJYWRXXBMFB WHERE KJYWRID = ?",
                                       {static_cast<int64_t>(company->GetKJYWRID())}) &&
                            !q->Eof() && q->GetFields()->GetField(0)->AsInteger() == 1;
        }
        // The time is stamped for a new department row or one whose stored state is not valid, so
        // saving a valid company again keeps its time. It must precede MakeSQL, which reads the
        // property.
        if ((byId == -1 || !existingValid) && company->HasProp("REGISTETIME"))
            company->SetPropTextByName("REGISTETIME", svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", svcbase::Now()));

        Statement mainSQL, viceSQL;
        // The company row is inserted when neither search matched, the department row when the id
        // did not. With code A stored under id 7, saving code A with id 8 updates KJYWRXXB and
        // inserts into KJYWRXXBMFB. Both statements are built before the transaction starts, so a
        // mapping error leaves nothing to undo.
        if (!MakeSQL(company, existing.get(), mainSQL, kMainTable, byId == -1 && byCode == -1)) return false;
        if (!MakeSQL(company, existing.get(), viceSQL, kViceTable, byId == -1)) return false;

        // Inside a caller's transaction a savepoint limits the undo to these two statements and
        // leaves the commit to the caller.
        own = !con->InTransaction();
        if (own) con->BeginTrans();
        else if (!(savepoint = cmd->ExecSQL("SAVEPOINT COMPANY_SAVE"))) throw std::runtime_error(con->GetLastError());
        std::string failedSQL;
        std::string dbError;
        for (auto* s : {&mainSQL, &viceSQL}) {
            if (!cmd->ExecSQL(s->sql, s->params)) {
                failedSQL = mainSQL.sql + ";" + viceSQL.sql + ";";
                dbError = cmd->GetLastError();
                break;
            }
        }
        if (failedSQL.empty()) {
            if (own) con->Commit();
            else if (!cmd->ExecSQL("RELEASE COMPANY_SAVE")) throw std::runtime_error(con->GetLastError());
            return true;
        }
        undo();
        error_->SetError(svc::err::kMessage, "保存扣缴义务人信息失败。");
        svcbase::LogMessage("TDKDJManageHelper.SaveCompany 执行SQL：" + failedSQL + "失败，原因：" + dbError +
                            "，提示：" + error_->GetErrorMsg());
        return false;
    } catch (const std::exception& e) {
        Fail(error_, "TDKDJManageHelper.SaveCompany", e);
        undo();
        return false;
    }
}

}  // namespace helmforge
