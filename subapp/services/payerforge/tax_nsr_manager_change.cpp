// The taxpayer manager's changes of keys and flags: the supplementary-entry
// month of the earliest change records, the taxpayer identification number
// returned by the tax authority, a person's identity document, and the
// update flag after a report.
#include <stdexcept>

#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/platform_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/nsr_dao.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_items.h"
#include "subapp/services/payerforge/access/nsr_text_checks.h"
#include "subapp/services/payerforge/tax_nsr_manager.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {
namespace {

// The resident identity card of the document-type dictionary.
constexpr const char* kNsrChangeSFZ = "10";
// Longest document number, in GBK bytes.
constexpr size_t kNsrChangeZZHMBytes = 20;

// Starts null and is handed to GetService on each dictionary lookup; nothing else in this file
// reads or frees it.
svc::ICodeDictService* g_nsrChangeDicts = nullptr;

// The name of a document-type code; empty when the dictionary lacks it.
std::string NsrChangeZZLXName(const std::string& code) {
    // With AccessorFailure::Raise, a service that cannot be had ends in an exception, which the
    // caller's catch turns into a failure result.
    svc::Ref<svc::ICodeDictService> dicts = svcbase::GetService(
        g_nsrChangeDicts, "创建代码字典服务接口失败！", svcbase::AccessorFailure::Raise, "[CodeDictService]");
    svc::Ref<svc::IZZLXCodeDict> dict = dicts->GetZZLXCodeDict();
    if (!dict) throw std::runtime_error("证件类型代码字典未提供。");
    // An unknown code and a missing dictionary end differently. The code comes back as an empty
    // name, which CheckChangeZZLXZZHM turns into a refusal the user can act on, while the missing
    // dictionary raises the exception above.
    return dict->GetNameByCode(code).value_or("");
}

// Tells the platform that a whole table of the current agent changed.
void NsrChangeNotify(const char* table) {
    svc::Ref<svc::IKjywrInfo> agent = globalvars::GetKjywrInfo();
    svc::Ref<svc::IPlatformManager> platform = globalvars::GetPlatformManager();
    // The callers notify after the database has been written, so a missing agent or platform only
    // drops the message and does not turn a finished change into a failure.
    if (!agent || !platform) return;
    platform->NotifyTableChange(table, agent->GetDJXH(), agent->GetKJYWRID(), agent->GetSWDJZH(), "FULL", "");
}

}  // namespace

// Writes the month through the DAO, runs DoInitNsrBDInfo over the complete list so that memory
// follows the database, and then notifies the platform. The result is the one DoInitNsrBDInfo
// gave; the notification goes out whatever that result is, because the table has changed by then.
int TTaxNsrManager::ChangeBLSDYF(const std::string& month) {
    svcbase::MethodTrace trace("TTaxNsrManager.ChangeBLSDYF");
    try {
        TNsrDAO& dao = GetNsrDAO();
        if (dao.UpdateBLSDYF(month) != 0) {
            // Callers read the manager's own error object, so the DAO's error is copied into it
            // before returning.
            errors_->Assign(dao.GetLastError().get());
            return -1;
        }
        int result = DoInitNsrBDInfo(allNsrItems_.get(), CurrentKjywrid(), nullptr);
        NsrChangeNotify("NSRJCXXBDB");
        return result;
    } catch (const std::exception& e) {
        svcbase::LogMessage("[TTaxNsrManager.ChangeBLSDYF]" + std::string(e.what()));
        return -1;
    }
}

int TTaxNsrManager::UpdateNsrsbh(const std::string& zzlx, const std::string& zzhm, const std::string& nsrsbh) {
    svcbase::MethodTrace trace("TTaxNsrManager.UpdateNsrsbh");
    try {
        svc::Ref<svc::INsrItem> x;
        if (FindNsrItem(zzlx, zzhm, x) < 0) {
            svcbase::DebugLogFmt("更新纳税人识别号识别，原因找不到对应的人员信息。证照类型[%s]", zzlx);
            return -1;
        }
        // The DAO writes from the record itself, so both the number and the cleared GXBZ have to
        // be set on it before UpdateNsrsbh is called.
        x->SetNSRSBH(nsrsbh);
        x->SetGXBZ(0);
        if (!GetNsrDAO().UpdateNsrsbh(x.get())) {
            svcbase::DebugLogFmt("更新纳税人识别号识别，更新数据库失败。证照类型[%s]", zzlx);
            return -1;
        }
        NsrChangeNotify("NSRJCXXZB");
        return 0;
    } catch (const std::exception& e) {
        return FailWith("UpdateNsrsbh", e);
    }
}

// Judges a document change without altering the item. It returns 0 when the change may go ahead,
// -1 when it is refused with the reason in errors_, and 4 when the user has to confirm a doubtful
// identity card number. A caller that treats every nonzero result as a refusal loses that
// question.
int TTaxNsrManager::CheckChangeZZLXZZHM(svc::INsrItem* item, const std::string& newZzlx,
                                        const std::string& newZzhm) {
    svcbase::MethodTrace trace("TTaxNsrManager.CheckChangeZZLXZZHM");
    try {
        auto refuse = [&](const std::string& text) {
            errors_->SetError(svc::err::kMessage, text);
            return -1;
        };
        if (NsrChangeZZLXName(item->GetZZLX()).empty()) return refuse("人员[原证照类型]不正确！");
        if (item->GetZZHM().empty()) return refuse("人员[原证照号码]不能为空。");
        if (NsrChangeZZLXName(newZzlx).empty()) return refuse("人员[新证照类型]不正确！");
        if (newZzhm.empty()) return refuse("人员[新证照号码]不能为空。");
        // Both parts must be equal for this refusal: the same number under another document type
        // is a real change and goes on to the next checks.
        if (newZzlx == item->GetZZLX() && winsys::SameText(newZzhm, item->GetZZHM()))
            return refuse("人员[新证照号码]不能与[原证照号码]相同。");
        // The limit counts GBK bytes, not characters. A Chinese character takes two, so ten of
        // them (20 bytes) pass and eleven (22 bytes) are refused, while twenty ASCII digits just
        // fit.
        if (winsys::GbkLength(newZzhm) > kNsrChangeZZHMBytes)
            return refuse("人员[新证照号码]长度不能超过" + std::to_string(kNsrChangeZZHMBytes) + "位。");
        if (ContainsSpecialChar(newZzhm))
            return refuse("人员[新证照号码]不能包含特殊字符" + GetSpecialCharsText() + "。");
        // Another person with that document is a refusal even when the
        // number's check digit is also wrong: the refusal comes first.
        svc::Ref<svc::INsrItem> holder;
        // The NSRID comparison lets the lookup hit the person being changed; only a holder with
        // another NSRID blocks the change.
        if (FindNsrItem(newZzlx, newZzhm, holder) >= 0 && holder->GetNSRID() != item->GetNSRID())
            return refuse("满足[新证照类型]和[新证照号码]信息的人员已经存在。");
        if (newZzlx == kNsrChangeSFZ) {
            std::string message;
            // CheckSFZ has two kinds of complaint: -1 refuses with the message it filled in, and 1
            // leaves the choice to the user through result 4. Any other value passes. Document
            // types other than the identity card skip this step.
            int checked = globalvars::GetBaseFuncs()->CheckSFZ(newZzhm, message);
            if (checked == -1) return refuse(message);
            if (checked == 1) {
                errors_->SetError(svc::err::kMessage,
                                  "您录入的身份证号【" + newZzhm + "】不符合身份证规则，请确认是否继续保存？");
                return 4;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("CheckChangeZZLXZZHM", e);
    }
}

// Moves a person to a new document in memory and in the database together. The person is looked up
// by the document in item, which must therefore still be the old one. The checks of
// CheckChangeZZLXZZHM are not repeated here, so they have to run beforehand.
int TTaxNsrManager::ChangeZZLXZZHM(svc::INsrItem* item, const std::string& newZzlx, const std::string& newZzhm) {
    svcbase::MethodTrace trace("TTaxNsrManager.ChangeZZLXZZHM");
    // These variables live outside the try block because the catch needs them to roll back and to
    // put the old document back on the record.
    svc::Ref<svc::IDBMechanism> db;
    bool inTransaction = false;
    svc::Ref<svc::INsrItem> w;
    std::string oldZzlx, oldZzhm;
    try {
        if (FindNsrItem(item->GetZZLX(), item->GetZZHM(), w) < 0) {
            std::string text = "更新人员证照类型、号码失败，原因找不到对应的人员信息。证照类型[" + item->GetZZLX() +
                               "]，证照号码[" + item->GetZZHM() + "]";
            // The log line gives only the document type; the full number goes into the message for
            // the user and stays out of the log.
            svcbase::DebugLog("更新人员证照类型、号码失败，原因找不到对应的人员信息。证照类型[" + item->GetZZLX() + "]");
            errors_->SetError(svc::err::kMessage, text);
            return -1;
        }
        // The old values are copied before the setters run. SaveZZLXZZHMChangeData needs them next
        // to the new ones, and item may be the very object that w refers to, so it cannot be asked
        // for them afterwards.
        oldZzlx = w->GetZZLX();
        oldZzhm = w->GetZZHM();
        const std::string oldNsrsbh = w->GetNSRSBH();
        w->SetZZLX(newZzlx);
        w->SetZZHM(newZzhm);
        w->SetGXBZ(1);
        nsrItems_->SetChanged(true);
        db = globalvars::GetDKDJConnection();
        db->BeginTrans();
        // Set only once BeginTrans has returned, so that a failure to begin is not followed by a
        // rollback.
        inTransaction = true;
        TNsrDAO& dao = GetNsrDAO();
        // The two calls report success differently: UpdateZZLXZZHM by true, SaveZZLXZZHMChangeData
        // by 0. The second runs only if the first succeeded, and one transaction covers both, so
        // the new document is not stored without its change record.
        if (!dao.UpdateZZLXZZHM(w.get()) ||
            dao.SaveZZLXZZHMChangeData(oldZzlx, oldZzhm, newZzlx, newZzhm) != 0) {
            w->SetZZLX(oldZzlx);
            w->SetZZHM(oldZzhm);
            w->SetNSRSBH(oldNsrsbh);
            nsrItems_->SetChanged(true);
            std::string text = "更新人员证照类型、号码失败，更新数据库失败。证照类型[" + newZzlx + "]，证照号码[" +
                               newZzhm + "]";
            svcbase::DebugLog("更新人员证照类型、号码失败，更新数据库失败。证照类型[" + newZzlx + "]");
            errors_->SetError(svc::err::kMessage, text);
            db->Rollback();
            return -1;
        }
        db->Commit();
        return 0;
    } catch (const std::exception& e) {
        if (inTransaction) {
            // A rollback that fails too is swallowed, so that the record is still restored and the
            // first error is the one reported.
            try {
                db->Rollback();
            } catch (...) {
            }
        }
        // An empty oldZzlx is taken to mean that the failure came before the record was touched,
        // so there is nothing to put back.
        if (w && !oldZzlx.empty()) {
            w->SetZZLX(oldZzlx);
            w->SetZZHM(oldZzhm);
            nsrItems_->SetChanged(true);
        }
        return FailWith("ChangeZZLXZZHM", e);
    }
}

// Clears the update flag in the database first and in the working list second, so a failed write
// leaves the records in memory marked as they were.
int TTaxNsrManager::UpdateNsrGXBZ() {
    svcbase::MethodTrace trace("TTaxNsrManager.UpdateNsrGXBZ");
    try {
        if (!GetNsrDAO().UpdateNsrGXBZ()) {
            const std::string text = "更新人员信息的更新标志失败：写入数据库出错。";
            svcbase::DebugLog(text);
            errors_->SetError(svc::err::kMessage, text);
            return -1;
        }
        for (int i = 0, n = nsrItems_->GetCount(); i < n; ++i) {
            svc::Ref<svc::INsrItem> t = nsrItems_->GetNsrItem(i);
            // Only a record with GXBZ 1 and SFJWRY false goes to 0. One with SFJWRY true keeps its
            // 1, and other GXBZ values stay untouched.
            if (t && t->GetGXBZ() == 1 && !t->GetSFJWRY()) t->SetGXBZ(0);
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("UpdateNsrGXBZ", e);
    }
}

}  // namespace payerforge
