// The checks the declaration views run before the monthly returns are sent:
// persons not yet registered with the tax authority, missing contact data,
// and, for the agents declared together with this one (CZTF_KYQYLB), the
// same read straight from the tables with documents, nationality and names.
#include <map>
#include <stdexcept>
#include <vector>

#include "contracts/services/base_funcs.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_declare_support.h"
#include "subapp/services/payerforge/access/nsr_text_checks.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {

const std::string kCheckRule(51, '=');

svc::ICodeDictService* g_nsrCheckDicts = nullptr;

svc::Ref<svc::IZZLXCodeDict> CheckZZLXDict() {
    // A missing service or dictionary raises instead of giving null, so the checks use the result
    // untested and their catch blocks turn the failure into an error code.
    svc::Ref<svc::ICodeDictService> dicts = svcbase::GetService(
        g_nsrCheckDicts, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise, "[CodeDictService]");
    svc::Ref<svc::IZZLXCodeDict> dict = dicts->GetZZLXCodeDict();
    if (!dict) throw std::runtime_error("证件类型代码字典未提供。");
    return dict;
}

bool CheckValidMobile(svc::IBaseFuncs* funcs, const std::string& lxdh) {
    // The length is taken untrimmed: blanks around a number make it wrong.
    return !winsys::Trim(lxdh).empty() && lxdh.size() == 11 && funcs->CheckMobile(lxdh);
}

// The warning line of one person; empty when its contact data are complete.
std::string CheckContactLine(svc::IBaseFuncs* funcs, const std::string& who, const std::string& lxdh,
                             const std::string& lxdz) {
    const bool badPhone = !CheckValidMobile(funcs, lxdh);
    const bool noAddress = winsys::Trim(lxdz).empty();
    // The combined case has to be tested first, or a person lacking both would be reported for the
    // phone alone. A phone can be missing or malformed, while an address is only tested for being
    // blank.
    if (badPhone && noAddress) return who + "：存在联系地址和联系电话均为空或不正确;";
    if (badPhone) return who + "：存在联系电话为空或不正确;";
    if (noAddress) return who + "：存在联系地址为空;";
    return {};
}

std::string CheckWarningReport(const std::string& lines) {
    // The lines arrive without a break at the end, so the report adds its own. Its closing text
    // lets the user cancel or go on, which makes this a warning and not a refusal.
    return kCheckRule + "\r\n以下人员存在联系地址或联系电话信息缺失，可能导致完税证明无法打印。\r\n" + kCheckRule +
           "\r\n" + lines + "\r\n如需修改，请点击【取消】并在人员信息采集中补充完整；如不修改，请点击【继续申报】";
}

// "name[code]" of the agent of that KJYWRID; empty when there is none.
class CheckAgentLabels {
public:
    std::string Of(int kjywrid) {
        // Each agent is looked up once per object, and an empty label is remembered too, so an
        // unknown agent is not queried again for every person. The object lives for one check, so
        // a changed name shows up in the next.
        auto it = labels_.find(kjywrid);
        if (it != labels_.end()) return it->second;
        std::string label;
        // A query of its own is needed: the caller is still stepping through its result when it
        // asks for a label.
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (q->OpenSQL("SELECT KJYWRMC, KJYWRBM FROM KJYWRXXB WHERE KJYWRID = ?", {int64_t(kjywrid)}) && !q->Eof())
            label = q->GetFields()->FieldByName("KJYWRMC")->AsString() + "[" + q->GetFields()->FieldByName("KJYWRBM")->AsString() + "]";
        labels_[kjywrid] = label;
        return label;
    }

private:
    std::map<int, std::string> labels_;
};

struct CheckGroup {
    const char* header;
    // When set, the regional hint built at the end of CheckErrorData_CZTF is added after the
    // header.
    bool hint;
    std::vector<std::string> entries;
};

}  // namespace

// Like the other checks here, it gives 0 when there is nothing to report and -1 when a report was
// written, which the caller then finds in the last error under kReportFile.
int TTaxNsrManager::CheckErrorData() {
    svcbase::MethodTrace trace("TTaxNsrManager.CheckErrorData");
    try {
        if (!globalvars::GetSysConfig()->GetMustDeclareNSRJCXX()) return 0;
        auto items = GetNsrItems();
        std::string lines;
        int n = 0;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto p = items->GetNsrItem(i);
            // Reported are persons with NSRZT 0 and an empty ZZRDJXH; either a filled ZZRDJXH or
            // another NSRZT takes a person off the list.
            if (!p->GetZZRDJXH().empty() || p->GetNSRZT() != 0) continue;
            lines += "姓名：【" + p->GetXM() + "】 证照号码： 【" + p->GetZZHM() + "】\r\n";
            ++n;
        }
        if (n == 0) return 0;
        // Earlier errors are dropped first, so that the report is what the caller reads.
        errors_->Clear();
        errors_->SetError(svc::err::kReportFile,
                          nsrdecl::WriteDeclareReport(
                              "为保证人员信息的申报数据质量，根据要求，自2018年8月1日起，人员信息必须先完成报送登记，"
                              "才可进行申报表报送。\r\n\r\n以下【" +
                              std::to_string(n) + "】位人员未完成报送登记，请及时完成报送并获取反馈：" + lines));
        return -1;
    } catch (const std::exception& e) {
        return FailWith("CheckErrorData", e);
    }
}

int TTaxNsrManager::CheckWarningData() {
    svcbase::MethodTrace trace("TTaxNsrManager.CheckWarningData");
    try {
        if (!globalvars::GetSysConfig()->GetCheckWarningSBData()) return 0;
        auto funcs = globalvars::GetBaseFuncs();
        // Fetched before the loop, so a missing dictionary fails the check at once, even with no
        // persons to look at.
        auto dict = CheckZZLXDict();
        auto items = GetNsrItems();
        std::string lines;
        for (int i = 0; i < items->GetCount(); ++i) {
            auto p = items->GetNsrItem(i);
            if (p->GetNSRZT() != 0) continue;
            std::string who = svcbase::Format("姓名[%s] 证照类型[%s] 证照号码[%s]", p->GetXM(),
                                              dict->CodeToName(p->GetZZLX()), p->GetZZHM());
            std::string line = CheckContactLine(funcs.get(), who, p->GetLXDH(), p->GetLXDZ());
            // The break goes in front of every line but the first, so the text ends without one,
            // as CheckWarningReport expects.
            if (!line.empty()) lines += (lines.empty() ? "" : "\r\n") + line;
        }
        if (lines.empty()) return 0;
        errors_->Clear();
        errors_->SetError(svc::err::kReportFile, nsrdecl::WriteDeclareReport(CheckWarningReport(lines)));
        return -1;
    } catch (const std::exception& e) {
        return FailWith("CheckWarningData", e);
    }
}

int TTaxNsrManager::CheckWarningData_CZTF() {
    svcbase::MethodTrace trace("TTaxNsrManager.CheckWarningData_CZTF");
    try {
        if (!globalvars::GetSysConfig()->GetCheckWarningSBData()) return 0;
        const std::string month = CurrentSdyf();
        // Both conditions use exists instead of a join, so a person with several fitting change
        // records still gives one row. A record fits when sdyf <= month <= bdyf: one running from
        // January to June covers March but not July. The month is bound three times, once per
        // placeholder.
        const std::string sql =
            "select a.xm,a.zzhm,a.zzlx,a.nsrid,a.lxdh,a.lxdz,a.kjywrid from NSRJCXXZB a where exists (select kjywrid "
            "from CZTF_KYQYLB where KJYWRID = a.KJYWRID and sdyf = ?) and exists (select b.KJYWRID, b.NSRID from "
            "NSRJCXXBDB b where a.KJYWRID = b.KJYWRID and a.NSRID = b.NSRID and b.NSRZT = 0 and b.sdyf <= ? and "
            "b.bdyf >= ?)";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {month, month, month})) {
            svcbase::LogMessage("[TTaxNsrManager.CheckWarningData_CZTF]" + sql);
            svcbase::LogMessage(q->GetLastError());
            errors_->SetError(svc::err::kDatabase, q->GetLastError());
            return -1;
        }
        auto funcs = globalvars::GetBaseFuncs();
        auto dict = CheckZZLXDict();
        CheckAgentLabels agents;
        std::string entries;
        for (; !q->Eof(); q->Next()) {
            auto f = [&](const char* name) { return q->GetFields()->FieldByName(name)->AsString(); };
            std::string who = svcbase::Format("姓名[%s] 证照类型[%s] 证照号码[%s]", f("xm"), dict->CodeToName(f("zzlx")),
                                              f("zzhm"));
            std::string line = CheckContactLine(funcs.get(), who, f("lxdh"), f("lxdz"));
            if (line.empty()) continue;
            // Persons of several agents share this report, so each line starts with the agent's
            // label.
            entries += (entries.empty() ? "" : "\r\n") +
                       agents.Of(static_cast<int>(q->GetFields()->FieldByName("kjywrid")->AsInteger())) + line;
        }
        if (entries.empty()) return 0;
        errors_->Clear();
        errors_->SetError(svc::err::kReportFile, nsrdecl::WriteDeclareReport(CheckWarningReport(entries)));
        return -1;
    } catch (const std::exception& e) {
        return FailWith("CheckWarningData_CZTF", e);
    }
}

int TTaxNsrManager::CheckErrorData_CZTF() {
    svcbase::MethodTrace trace("TTaxNsrManager.CheckErrorData_CZTF");
    try {
        const std::string month = CurrentSdyf();
        // Here the change records are joined because b.sfgy is read as well, so the result has one
        // row for each fitting record. The months are compared as in CheckWarningData_CZTF, but
        // the agent condition comes last.
        const std::string sql =
            "select a.xm,a.gj,a.zzhm,a.zzlx,a.nsrid,a.sfjwry,a.lxdh,a.sfBMD,a.kjywrid,b.sfgy from NSRJCXXZB a, "
            "NSRJCXXBDB b where a.KJYWRID = b.KJYWRID and a.NSRID = b.NSRID and b.NSRZT = 0 and b.SDYF <= ? and "
            "b.bdyf >= ? and exists (select kjywrid from CZTF_KYQYLB where KJYWRID = a.KJYWRID and sdyf = ?)";
        auto q = globalvars::GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL(sql, {month, month, month})) {
            svcbase::LogMessage("[TTaxNsrManager.CheckErrorData_CZTF]" + sql);
            svcbase::LogMessage(q->GetLastError());
            errors_->SetError(svc::err::kDatabase, q->GetLastError());
            return -1;
        }
        auto funcs = globalvars::GetBaseFuncs();
        auto config = globalvars::GetSysConfig();
        auto dict = CheckZZLXDict();
        const bool allow15 = config->GetSBCheck15SFZ();
        const bool checkBit = config->GetSBCheckSFZGZ();
        CheckAgentLabels agents;
        CheckGroup groupI{"以下人员[证照号码]不符合校验规则：", false, {}};
        CheckGroup groupE{"以下人员[证照类型]、[证照号码]或[姓名]为空：", false, {}};
        CheckGroup groupK{"以下人员的国籍（地区）不是系统支持的国籍（地区）：", false, {}};
        CheckGroup groupM{"以下人员姓名不符合规范(包含特殊字符)：", true, {}};
        CheckGroup groupN{"以下人员身份证号码不符合规则：", true, {}};
        CheckGroup groupP{"以下人员联系电话没有填写或者填写的不是11位手机号码，请在【人员信息采集】模块中修改或批量导入",
                          false, {}};
        struct Row {
            std::string label, name, zzlxName, zzhm, lxdh;
            bool sfgy;
        };
        std::vector<Row> rows;
        // The log gets the line without the agent's label; the report gets both.
        auto put = [&](CheckGroup& g, const std::string& label, const std::string& line) {
            svcbase::LogMessage(line);
            g.entries.push_back(label + line);
        };
        for (; !q->Eof(); q->Next()) {
            auto f = [&](const char* name) { return q->GetFields()->FieldByName(name)->AsString(); };
            const std::string xm = f("xm"), zzhm = f("zzhm"), zzlx = f("zzlx"), gj = f("gj");
            const std::string n = dict->CodeToName(zzlx);
            const bool whiteListed = funcs->TextToBool(f("sfBMD"));
            const std::string label = agents.Of(static_cast<int>(q->GetFields()->FieldByName("kjywrid")->AsInteger()));
            // Stored before any test can skip the rest of the pass, so the phone check after the
            // loop also sees persons already reported for their document, nationality or name.
            // Such a person can appear in two groups.
            rows.push_back({label, xm, n, zzhm, f("lxdh"), funcs->TextToBool(f("sfgy"))});
            std::string message;
            // Type 50 passes over the tests for empty fields and identity numbers, but its
            // nationality and name are still checked below.
            if (zzlx != "50") {
                // The type's name is tested and not its code, so a code for which the dictionary
                // gives an empty name is reported as missing. The continue here and after the
                // later findings keeps a person to one group within this loop.
                if (xm.empty() || n.empty() || zzhm.empty()) {
                    put(groupE, label, svcbase::Format("证照类型[%s] 证照号码[%s] 姓名[%s]", n, zzhm, xm));
                    continue;
                }
                // White-listed persons skip the number check, though not the nationality check,
                // and their names get a check of their own further down.
                if (zzlx == dict->GetCode10() && !whiteListed) {
                    int code = funcs->CheckSFZ(zzhm, message);
                    if (code == -1 && !allow15) {
                        // A 15-character number gets an instruction on how to replace it; any
                        // other refused number keeps the text CheckSFZ left in message.
                        if (zzhm.size() == 15)
                            message = "15位身份证号码不允许申报，请在[人员信息采集]中改为[非正常]，重新添加18位身份证号码。";
                        put(groupI, label,
                            svcbase::Format("证照类型[%s] 证照号码[%s] 姓名[%s] %s", n, zzhm, xm, message));
                        continue;
                    }
                    // Result 1 is reported only when the configuration asks for it. Otherwise the
                    // person goes on to the nationality and name checks like one whose number
                    // passed.
                    if (code == 1 && checkBit) {
                        put(groupN, label, svcbase::Format("证照类型[%s] 证照号码[%s] 姓名[%s] ", n, zzhm, xm));
                        continue;
                    }
                }
            }
            if (gj == "99") {
                put(groupK, label, svcbase::Format("证照类型[%s] 证照号码[%s] 姓名[%s] %s", n, zzhm, xm, message));
                continue;
            }
            // The commas on both sides make only whole codes match: 374 is found, but 37 is not.
            // An empty nationality searches for two adjacent commas, which the list does not
            // contain, so it passes.
            if (std::string(",999,374,556,").find("," + gj + ",") != std::string::npos) {
                put(groupK, label,
                    "证照类型【" + n + "】证照号码【" + zzhm + "】,姓名【" + xm + "】国籍(地区)信息不存在。");
                continue;
            }
            bool badName;
            // The name rule follows the person: SFJWRY comes first, even for somebody
            // white-listed, then the white list, and the Chinese name rule applies to the rest.
            if (q->GetFields()->FieldByName("sfjwry")->AsInteger() != 0)
                badName = ContainsSpecialChar(xm);
            else if (whiteListed)
                badName = CheckExistZYZF(xm);
            else
                badName = CheckChineseXM(xm, message) == -1;
            if (badName) put(groupM, label, svcbase::Format("证照类型[%s] 证照号码[%s] 姓名[%s]", n, zzhm, xm));
        }
        if (config->GetSBJCLXDH()) {
            // Everybody is checked if GetCheckLXDH is set or GetOnlyCheckGYLXDH is not. Only with
            // the first off and the second on is the check limited to rows with sfgy.
            const bool all = config->GetCheckLXDH() || !config->GetOnlyCheckGYLXDH();
            for (const auto& r : rows)
                if ((all || r.sfgy) && !CheckValidMobile(funcs.get(), r.lxdh))
                    put(groupP, r.label,
                        svcbase::Format("证照类型[%s] 证照号码[%s] 姓名[%s]", r.zzlxName, r.zzhm, r.name));
        }
        std::string hint;
        const std::string region = globalvars::GetPlatformManager()->GetRegionCode();
        // A rfind from position 0 tests for a prefix. Region 350100 gets the hint, while 350200
        // does not because it starts with 3502. Only the groups for names and identity numbers
        // show it.
        if (region.rfind("35", 0) == 0 && region.rfind("3502", 0) != 0)
            hint = "\r\n若确认无误，请在局端备案后，使用【高级>>异常身份证处理】功能处理。" + config->GetXWTSMsg();
        std::string report;
        // This list alone fixes the order of the groups in the report. Empty groups are left out,
        // so with no findings at all the report stays empty and the check gives 0.
        for (CheckGroup* g : {&groupI, &groupE, &groupK, &groupM, &groupN, &groupP}) {
            if (g->entries.empty()) continue;
            if (!report.empty()) report += "\r\n";
            report += kCheckRule + "\r\n" + g->header + (g->hint ? hint : "") + "\r\n";
            for (size_t i = 0; i < g->entries.size(); ++i) report += (i ? "\r\n" : "") + g->entries[i];
            // The figure counts the lines of this group only, so the totals of different groups
            // may include the same person.
            report += "\r\n" + svcbase::Format("共%d个人员", static_cast<int>(g->entries.size()));
        }
        if (report.empty()) return 0;
        errors_->Clear();
        errors_->SetError(svc::err::kReportFile, nsrdecl::WriteDeclareReport(report));
        return -1;
    } catch (const std::exception& e) {
        return FailWith("CheckErrorData_CZTF", e);
    }
}

}  // namespace payerforge
