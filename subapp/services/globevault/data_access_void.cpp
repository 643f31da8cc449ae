// Voiding an accepted network declaration (action 6013) and asking for the
// void's result. The void record (SBZFB, ZT -1: answer unknown) is written
// and committed before the post, so a lost answer leaves a void in process
// that asks for its feedback and is never sent a second time.
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/data_access_service.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/stored_stamp.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

namespace {

constexpr const char* kVoidAction = "6013";
constexpr const char* kVoidServerPrefix = "局端服务器处理结果如下：";
constexpr const char* kVoidSentText = "作废请求已发送，局端应答未知，请先获取作废反馈。";
constexpr const char* kVoidUnknownText = "作废请求的局端应答未知，请点击【获取反馈】按钮，获取作废结果。";
constexpr const char* kVoidReceivedText = "作废请求已被局端接收，请稍后获取作废反馈。";
constexpr const char* kVoidDoneText = "作废成功";

// Void record states (IInvalidInfo::GetZT).
constexpr int kVoidFailed = 0, kVoidDone = 1, kVoidReceived = 2, kVoidUnknown = -1;

// Whether the manager's result is the server's own answer (a head file was
// read) rather than a post or an answer that went wrong.
bool VoidServerAnswered(int result, const std::string& message) {
    return result == 0 || (result > 0 && message.rfind(kVoidServerPrefix, 0) == 0);
}

// The serial of the record's accepted network sending; empty when the
// record was never accepted over the network.
std::string VoidAcceptedSerial(const std::string& wysbh) {
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT YBLSH FROM SBFSJLB WHERE KJYWRID=? AND WYSBH=? AND ZT=3 ORDER BY rowid DESC",
                    {DeclareAgentId(), wysbh})) {
        svcbase::LogMessage("[TAmendDeclare]" + q->GetLastError());
        throw std::runtime_error("查询申报发送记录失败！");
    }
    return q->Eof() ? std::string() : q->GetFields()->GetField(0)->AsString();
}

// The record's void still in process, read from the table (the record's
// own list is loaded once and may be older than the last void request).
bool VoidPendingBatch(svc::IDeclareInfo* record, std::string& zfpch) {
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT ZFPCH FROM SBZFB WHERE KJYWRID=? AND WYSBH=? AND SDYF=? AND ZT IN (-1,2) "
                    "ORDER BY ZFSJ DESC, rowid DESC",
                    {DeclareAgentId(), record->GetWYSBH(), record->GetSDYF()})) {
        svcbase::LogMessage("[TAmendDeclare]" + q->GetLastError());
        throw std::runtime_error("查询申报作废表失败!");
    }
    if (q->Eof()) return false;
    zfpch = q->GetFields()->GetField(0)->AsString();
    return true;
}

// Whether the tax office has voided the record already.
bool VoidDoneBefore(svc::IDeclareInfo* record) {
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT 1 FROM SBZFB WHERE KJYWRID=? AND WYSBH=? AND SDYF=? AND ZT=1",
                    {DeclareAgentId(), record->GetWYSBH(), record->GetSDYF()})) {
        svcbase::LogMessage("[TAmendDeclare]" + q->GetLastError());
        throw std::runtime_error("查询申报作废表失败!");
    }
    return !q->Eof();
}

svc::Ref<svc::IInvalidInfo> VoidRecordOf(svc::IDeclareInfo* record, const std::string& zfpch) {
    auto list = record->GetInvalidInfos();
    if (!list) throw std::runtime_error("加载作废信息列表失败！");
    auto v = list->NewItem();
    v->SetKJYWRID(static_cast<int>(DeclareAgentId()));
    v->SetWYSBH(record->GetWYSBH());
    v->SetZFPCH(zfpch);
    v->SetSDYF(record->GetSDYF());
    v->SetKJYF(record->GetKJYF());
    v->SetBBLB(record->GetBBLB());
    return v;
}

// The void record's fields as stored, so that a state change keeps its
// request time.
svc::Ref<svc::IInvalidInfo> VoidLoad(svc::IDeclareInfo* record, const std::string& zfpch) {
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT ZFSJ, ZT, ZFXX FROM SBZFB WHERE KJYWRID=? AND WYSBH=? AND ZFPCH=?",
                    {DeclareAgentId(), record->GetWYSBH(), zfpch}) ||
        q->Eof()) {
        svcbase::LogMessage("[TAmendDeclare]" + q->GetLastError());
        throw std::runtime_error("查询申报作废表失败!");
    }
    auto v = VoidRecordOf(record, zfpch);
    v->SetZFSJ(ReadStoredStamp(q->GetFields()->GetField(0)->AsString()));
    v->SetZT(static_cast<int>(q->GetFields()->GetField(1)->AsInteger()));
    v->SetZFXX(q->GetFields()->GetField(2)->AsString());
    return v;
}

void VoidSaveState(svc::IInvalidInfo* v, int zt, const std::string& text, bool answered) {
    v->SetZT(zt);
    v->SetZFXX(text);
    if (answered) v->SetFKSJ(svcbase::Now());
    v->SaveObject();
}

// The void's exchange record: the declaration's serial, the void's batch.
svc::Ref<svc::INetInfo> VoidNetInfo(svc::IDeclareInfo* record, const std::string& yblsh, const std::string& zfpch,
                                    const char* ybfk, svc::IErrorInfo* error) {
    auto nm = globalvars::GetNetManager();
    auto info = nm->NewNetInfo(kVoidAction);
    if (!info) {
        error->Assign(nm->GetLastError().get());
        return {};
    }
    auto h = info->GetHead();
    h->SetWYSBH(record->GetWYSBH());
    h->SetHAS_BODY("0");
    h->SetYBFK(ybfk);
    h->SetYBLSH(yblsh);
    h->SetZFPCH(zfpch);
    return info;
}

}  // namespace

bool DeclareVoidPending(svc::IDeclareInfo* record) {
    if (!record) return false;
    try {
        std::string zfpch;
        return VoidPendingBatch(record, zfpch);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TAmendDeclare.IsInvalidPending]") + e.what());
        // Unreadable: taken as pending, so nothing is sent on a guess.
        return true;
    }
}

bool TAmendDeclare::IsInvalidPending(svc::IDeclareInfo* record) { return DeclareVoidPending(record); }

bool TAmendDeclare::CanInvalid(svc::IDeclareInfo* record) {
    if (!record || record->GetSBBZ() != 2 || record->GetSBFKBZ() != 3 ||
        (record->GetKKFKBZ() != 0 && record->GetKKFKBZ() != 2) || IsInvalidPending(record))
        return false;
    try {
        return !VoidDoneBefore(record);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TAmendDeclare.CanInvalid]") + e.what());
        return false;
    }
}

bool TAmendDeclare::Invalid(svc::IDeclareInfo* record, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TAmendDeclare.Invalid");
    error_->SetError(0, "");
    // The void record written inside a caller's transaction would go with
    // its rollback, and the void could be sent a second time.
    if (globalvars::GetDKDJConnection()->InTransaction()) {
        error_->SetError(1, "作废申报不能在未完成的数据库事务中进行，请先提交或取消当前事务！");
        return false;
    }
    if (!CanInvalid(record)) {
        error_->SetError(1, record && IsInvalidPending(record)
                                ? "该报表的作废请求正在处理中，请先获取作废反馈！"
                                : "只有申报成功且未扣款的报表才能作废！");
        return false;
    }
    try {
        std::string yblsh = VoidAcceptedSerial(record->GetWYSBH());
        if (yblsh.empty()) {
            error_->SetError(1, "没有找到该报表的网络申报记录，不能作废申报！");
            return false;
        }
        auto nm = globalvars::GetNetManager();
        // Unreachable: nothing went out, no void record is written.
        if (nm->TestConnection() != 0) {
            error_->SetError(1, nm->GetLastError()->GetErrorMsg());
            return false;
        }
        const std::string zfpch = globalvars::GetBaseFuncs()->CreateUniqueID();
        auto info = VoidNetInfo(record, yblsh, zfpch, "2", error_.get());
        if (!info) return false;
        if (progress) progress->SetCaption("正在执行作废申报");

        auto v = VoidRecordOf(record, zfpch);
        v->SetZFSJ(svcbase::Now());
        VoidSaveState(v.get(), kVoidUnknown, kVoidSentText, false);

        int r = nm->HttpPost(info.get());
        std::string msg = nm->GetLastError()->GetErrorMsg();
        if (!VoidServerAnswered(r, msg)) {
            svcbase::LogMessage("[TAmendDeclare.Invalid]作废应答未知：" + msg);
            // What happened, and only to fetch the feedback: the manager's
            // text ends in "retry", which would ask for the void again.
            const std::string unknown = ExchangeFaultCause(r) + kVoidUnknownText;
            VoidSaveState(v.get(), kVoidUnknown, unknown, false);
            error_->SetError(1, unknown);
            return false;
        }
        if (r == 0 || r == declare_code::kReceived || r == declare_code::kProcessing) {
            VoidSaveState(v.get(), kVoidReceived, kVoidReceivedText, false);
            error_->SetError(1, kVoidReceivedText);
            return true;
        }
        VoidSaveState(v.get(), kVoidFailed, msg, true);
        error_->SetError(1, r == declare_code::kMustUpgrade ? std::string(svc::declare_text::kMustUpgrade) : msg);
        return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TAmendDeclare.Invalid]") + e.what());
        error_->SetError(1, e.what());
        return false;
    }
}

int InvalidFeedbackOne(svc::IErrorInfo* error, svc::IDeclareInfo* record) {
    std::string zfpch;
    if (!VoidPendingBatch(record, zfpch)) {
        error->SetError(1, "没有正在处理的作废请求！");
        return -1;
    }
    std::string yblsh = VoidAcceptedSerial(record->GetWYSBH());
    auto info = VoidNetInfo(record, yblsh, zfpch, "3", error);
    if (!info) return -1;
    auto nm = globalvars::GetNetManager();
    int r = nm->HttpPost(info.get());
    std::string msg = nm->GetLastError()->GetErrorMsg();
    if (!VoidServerAnswered(r, msg)) {
        error->SetError(1, "获取作废反馈失败，请稍后重试。" + (msg.empty() ? std::string() : "\r\n" + msg));
        return -1;
    }
    auto v = VoidLoad(record, zfpch);
    if (r == declare_code::kReceived || r == declare_code::kProcessing) {
        VoidSaveState(v.get(), kVoidReceived, msg, false);
        error->SetError(1, msg);
        return 0;
    }
    if (r == 0) {
        // The record stays in the month's list as accepted; its void record
        // says it was voided ("申报成功,作废成功").
        VoidSaveState(v.get(), kVoidDone, kVoidDoneText, true);
        error->SetError(0, "");
        return 0;
    }
    // Refused, or never taken (7004): the declaration stays accepted and may
    // be voided again.
    VoidSaveState(v.get(), kVoidFailed, msg, true);
    error->SetError(1, r == declare_code::kMustUpgrade ? std::string(svc::declare_text::kMustUpgrade) : msg);
    return -1;
}

}  // namespace globevault
