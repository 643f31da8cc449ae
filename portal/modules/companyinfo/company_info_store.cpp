// The company information view's stores (see company_info_store.h).
#include "portal/modules/companyinfo/company_info_store.h"

#include <pugixml.hpp>

#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/passtext/stored_password.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/company_mgr_internal.h"
#include "portal/modules/dbaccess/sim_ado_query.h"
#include "portal/schema/orvix_params.h"

namespace keelhub {

namespace {

constexpr const char* kInfoCon = "MainAppCon";
constexpr const char* kAuthKind = "AUTH_ACCOUNT";

bool SameKey(const std::string& a, const std::string& b) { return winsys::SameText(winsys::Trim(a), winsys::Trim(b)); }

// Merges one list of a file: a new key takes its value, a listed key
// becomes "true" when this file says so.
void MergeKeys(TCmdCompanyInfo::TKeyList& list, const pugi::xml_node& group) {
    for (const pugi::xml_node item : group.children()) {
        if (item.type() != pugi::node_element) continue;
        const std::string key = item.attribute("key").as_string();
        const std::string edit = item.attribute("edit").as_string();
        const int at = TCmdCompanyInfo::IndexOfKey(list, key);
        if (at < 0)
            list.emplace_back(key, edit);
        else if (SameKey(edit, "true"))
            list[at].second = "true";
    }
}

bool VisibleAttr(const pugi::xml_node& group) { return SameKey(group.attribute("visible").as_string(), "true"); }

}  // namespace

// ----- edit permissions -------------------------------------------------------

int TCmdCompanyInfo::IndexOfKey(const TKeyList& list, const std::string& key) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameKey(list[i].first, key)) return static_cast<int>(i);
    return -1;
}

bool TCmdCompanyInfo::Editable(const TKeyList& list, const std::string& key) {
    const int at = IndexOfKey(list, key);
    return at >= 0 && SameKey(list[at].second, "true");
}

bool TCmdCompanyInfo::LoadFile(const std::string& fileName, std::string& error) {
    if (!winsys::FileExists(fileName)) {
        error = "配置文件不存在。";
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(fileName.c_str());
    if (!parsed) {
        error = "解析文件" + fileName + "出错：" + parsed.description();
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    MergeKeys(jcxx_, root.child("jcxx"));
    MergeKeys(gsxx_, root.child("gsxx"));
    MergeKeys(dsxx_, root.child("dsxx"));
    // A visible group stays visible whatever a later file says.
    if (VisibleAttr(root.child("gsxx"))) gsVisible_ = true;
    if (VisibleAttr(root.child("dsxx"))) dsVisible_ = true;
    return true;
}

void TCmdCompanyInfo::LoadAll() {
    for (const std::string& code : basalt::GetALLSubAppCodeList()) {
        std::string error;
        LoadFile(basalt::GetSubAppPath(code) + "AppComs/BaseInfo/CmdCompanyInfo.xml", error);
    }
}

// ----- the save ---------------------------------------------------------------

namespace {

bool InfoExec(const std::string& sql, const std::vector<sqldb::Value>& params, std::string& error) {
    TSimAdoQuery query;
    return ExecSimAdoQuery(kInfoCon, sql, query, error, false, params);
}

bool SaveDsRow(const TCompanyInfoSave& save, const std::string& today, std::string& error) {
    return InfoExec("UPDATE Orvix_QYDSXX SET NSRSBH=?, DZXX=?, GSGBZE=?, SFSS=?, GXSJ=?, GXBZ='1' WHERE QYID=?",
                    {save.ds.registration, save.base.EMAIL.Get(), save.ds.capital.ToString(2),
                     std::to_string(save.ds.listedIndex), today, save.qyid},
                    error);
}

bool SaveGsRow(TCompanyMgr& mgr, const TCompanyInfoSave& save, const std::string& today, std::string& error) {
    auto pick = [](const std::string& exText, const std::string& recText) { return exText.empty() ? recText : exText; };
    const TCompanyGSInfo& g = save.gs;
    const std::string kind = g.DJZCLX_DM.Get().empty() ? std::string("0") : g.DJZCLX_DM.Get();
    static const char* const kColumns[] = {"NSRSBH", "NSRBM",  "NSRMC",  "FDDBRMC", "DHHM",      "YZBM",
                                           "ZCDZ",   "YYDZ",   "SSHY",   "DJZCLX_DM", "NSRZT",   "KKYH",
                                           "YHZH",   "NSRLX",  "XYDJ",   "SSSWJG_DM", "SSDLJG",  "JKBZ",
                                           "ZDH",    "JBZH",   "FLZSH",  "QYLXMC",  "SSHYMC",    "SSSWJG_MC",
                                           "GXSJ",   "GXBZ"};
    const std::vector<std::string> values = {
        g.NSRSBH.Get(),  g.NSRBM.Get(),
        pick(save.ex.QYMC, save.base.QYMC.Get()), save.base.FDDBRMC.Get(),
        save.base.QYDHHM.Get(), save.base.YZBM.Get(),
        pick(save.ex.ZCDZ, save.base.ZCDZ.Get()), pick(save.ex.YYDZ, save.base.YYDZ.Get()),
        g.SSHY.Get(),    kind,
        g.NSRZT.Get(),   g.KKYH.Get(),
        g.YHZH.Get(),    g.NSRLX.Get(),
        g.XYDJ.Get(),    g.SSSWJG_DM.Get(),
        g.SSDLJG.Get(),  g.JKBZ.Get(),
        g.ZDH.Get(),     g.JBZH.Get(),
        g.FLZSH.Get(),   g.QYLXMC.Get(),
        g.SSHYMC.Get(),  g.SSSWJG_MC.Get(),
        today,           "1"};
    std::vector<sqldb::Value> params;
    std::string sql;
    if (mgr.GSInfoExists(save.qyid)) {
        sql = "UPDATE Orvix_QYGSXX SET ";
        for (size_t i = 0; i < values.size(); ++i) {
            sql += std::string(i ? ", " : "") + kColumns[i] + "=?";
            params.emplace_back(values[i]);
        }
        sql += " WHERE QYID=?";
        params.emplace_back(save.qyid);
    } else {
        sql = "INSERT INTO Orvix_QYGSXX(QYID";
        std::string marks = "?";
        params.emplace_back(save.qyid);
        for (size_t i = 0; i < values.size(); ++i) {
            sql += std::string(", ") + kColumns[i];
            marks += ",?";
            params.emplace_back(values[i]);
        }
        sql += ") VALUES(" + marks + ")";
    }
    return InfoExec(sql, params, error);
}

}  // namespace

bool SaveCompanyInfoUnit(TCompanyMgr& mgr, const TCompanyInfoSave& save, std::string& error) {
    error.clear();
    try {
        if (save.qyid.empty()) {
            error = "没有要保存的单位";
            return false;
        }
        // The account's record as it is now, written back should the rows
        // fail to commit after the account took the new one.
        portal::TCompanyBaseInfo previous{};
        TCompanyJCEx previousEx;
        if (!mgr.ReadCompanyFromAccount(save.qyid, previous, &previousEx)) {
            error = "读取单位基本信息失败";
            return false;
        }
        const std::string today = CompanyToday("%Y-%m-%d");
        TPortalTransaction transaction;
        if (!transaction.IsOpen()) {
            error = transaction.Error();
            return false;
        }
        if (save.hasDs && !SaveDsRow(save, today, error)) return false;
        if (save.hasGs && !SaveGsRow(mgr, save, today, error)) return false;
        if (!mgr.WriteCompanyToAccount(save.qyid, save.base, &save.ex)) {
            error = "单位基本信息写入账户服务失败";
            return false;
        }
        if (!transaction.Commit()) {
            error = transaction.Error();
            if (!mgr.WriteCompanyToAccount(save.qyid, previous, &previousEx))
                basalt::WriteDebugLog("SaveCompanyInfo: 恢复单位基本信息失败 qyid:" + save.qyid);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

// ----- real-name account ------------------------------------------------------

TAuthAccount LoadAuthAccount(const std::string& qyid) {
    const std::string value = portal_schema::OrvixParamsGet(kAuthKind, qyid, "");
    TAuthAccount auth;
    auth.account = portal::GetFuncParamsValue(value, "CZY");
    const std::string coded = portal::GetFuncParamsValue(value, "PWD");
    if (!coded.empty()) auth.password = passtext::DecodeStoredPassword(coded);
    return auth;
}

bool SaveAuthAccount(const std::string& qyid, const TAuthAccount& auth, std::string* error) {
    std::string coded;
    if (!auth.password.empty()) {
        coded = passtext::EncodeStoredPassword(auth.password);
        if (coded.empty()) {
            if (error) *error = "实名制密码无法加密保存";
            return false;
        }
    }
    std::string value = portal::SetFuncParamsValue("", "CZY", auth.account);
    value = portal::SetFuncParamsValue(value, "PWD", coded);
    return portal_schema::OrvixParamsSet(kAuthKind, qyid, value, error);
}

}  // namespace keelhub
