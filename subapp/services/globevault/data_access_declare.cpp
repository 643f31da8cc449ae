// Declaration and feedback. Before a declaration is posted its sending is
// written (SBFSJLB, record SBBZ 2 with the answer unknown) and committed,
// so a lost answer leaves a record that asks for feedback, never one that
// is sent again or taken for accepted. Only a readable answer of the server
// moves the record on.
#include <sys/stat.h>

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "contracts/services/http_client.h"
#include "contracts/services/net_errors.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/declarable_month.h"
#include "subapp/services/globevault/access/declare_hold.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/data_access_service.h"
#include "subapp/services/globevault/declare_accepted_hook.h"
#include "subapp/services/globevault/declare_info.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/net_package.h"
#include "subapp/services/globevault/stored_stamp.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

const svcbase::PropList& TDeclareParam::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TDeclareFeedback::StaticProps() { return Inherited::StaticProps(); }

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeclareServerPrefix = "局端服务器处理结果如下：";
constexpr const char* kDeclareUnknownText = "当前网络不稳定，请检查网络后，点击【获取反馈】按钮，获取申报结果。";
constexpr const char* kDeclareAskFeedback = "申报结果未知，请点击【获取反馈】按钮，获取申报结果。";
constexpr const char* kDeclareSentText = "申报数据已发送，局端应答未知，请先获取反馈。";
constexpr const char* kDeclareReceivedText = "[7001]申报数据已被局端接收，请稍后获取反馈。";
constexpr const char* kDeclarePendingText = "申报数据已发送，请先获取反馈（点击【获取反馈】按钮），确认局端的处理结果后再申报！";
// After the clerk's own cancel the package may have reached the office all
// the same: the cancel is named, and the one way to learn the outcome.
constexpr const char* kDeclareCancelledHint = "申报数据可能已送达税务局，请点击【获取反馈】按钮，获取申报结果。";
constexpr const char* kDeclareAcceptedText = "该月报表已申报成功，不能重复申报！";
constexpr const char* kDeclareExportedText = "该月报表已导出申报文件，请先作废导出后再进行网络申报！";
constexpr const char* kDeclareChangedText = "申报记录已变更，请刷新后重试！";
// A sending recorded in a caller's transaction would go with its rollback,
// and the month could be sent a second time.
constexpr const char* kDeclareInTransactionText = "申报不能在未完成的数据库事务中进行，请先提交或取消当前事务！";

// Journal states of SBFSJLB.
constexpr int kJournalUnknown = 0, kJournalReceived = 1, kJournalRefused = 2, kJournalDone = 3;

std::string DeclareNowText() { return StoredStamp(svcbase::Now()); }

// A private folder of the sub-application's temporary folder, removed with
// everything in it when the object goes.
class DeclareScratch {
public:
    DeclareScratch() {
        std::string base = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetTempPath());
        if (!base.empty() && base.back() != '/') base += '/';
        path_ = base + "Declare_" + globalvars::GetBaseFuncs()->CreateUniqueID();
        std::error_code ec;
        fs::create_directories(path_, ec);
        if (ec || ::chmod(path_.c_str(), 0700) != 0) throw std::runtime_error("创建申报临时目录失败！");
    }
    ~DeclareScratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    DeclareScratch(const DeclareScratch&) = delete;
    DeclareScratch& operator=(const DeclareScratch&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void DeclareExec(const std::string& sql, dormath::Params params) {
    auto cmd = globalvars::GetDKDJConnection()->NewCommand();
    if (!cmd->ExecSQL(sql, std::move(params))) {
        svcbase::LogMessage("[TDeclareFeedback]" + cmd->GetLastError());
        throw std::runtime_error("更新申报发送记录失败！");
    }
}

// The serial of the record's sending that still waits for its feedback.
bool DeclarePendingSerial(const std::string& wysbh, std::string& yblsh) {
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL("SELECT YBLSH FROM SBFSJLB WHERE KJYWRID=? AND WYSBH=? AND ZT IN (0,1) ORDER BY rowid DESC",
                    {DeclareAgentId(), wysbh})) {
        svcbase::LogMessage("[TDeclareFeedback]" + q->GetLastError());
        throw std::runtime_error("查询申报发送记录失败！");
    }
    if (q->Eof()) return false;
    yblsh = q->GetFields()->GetField(0)->AsString();
    return true;
}

void DeclareJournalSet(const std::string& wysbh, const std::string& yblsh, int zt, const std::string& text) {
    DeclareExec("UPDATE SBFSJLB SET ZT=?, FKSJ=?, FKXX=? WHERE KJYWRID=? AND WYSBH=? AND YBLSH=?",
                {int64_t{zt}, DeclareNowText(), text, DeclareAgentId(), wysbh, yblsh});
}

void DeclareSave(svc::IDeclareInfo* record) {
    auto sb = globalvars::GetSBInfo();
    if (sb->SaveDeclareInfo(record, false) != 0) throw std::runtime_error(sb->GetErrorInfo()->GetErrorMsg());
}

// The record and its journal row change together or not at all.
template <class F>
void DeclareInOneTransaction(F&& work) {
    auto con = globalvars::GetDKDJConnection();
    svcbase::TOwnedTransaction tx(con.get(), "TDeclareFeedback");
    work();
    tx.Commit();
}

// The caller's record takes the fields of its stored row, so that the
// package and the saves carry what is stored, not an older copy.
void DeclareTakeStored(svc::IDeclareInfo* record) {
    auto sb = globalvars::GetSBInfo();
    svc::Ref<svc::IDeclareInfos> list;
    if (sb->LoadDeclareInfos(list, false, record->GetSDYF(), record->GetBBLB(), -1, record->GetSBLX(),
                             record->GetSBCS(), nullptr) != 0)
        throw std::runtime_error(sb->GetErrorInfo()->GetErrorMsg());
    auto stored = list && list->GetCount() == 1 ? list->GetDeclareInfo(0) : svc::Ref<svc::IDeclareInfo>();
    auto to = svc::QueryIntf<svc::IBusinessObject>(record);
    auto from = svc::QueryIntf<svc::IBusinessObject>(stored.get());
    if (!stored || stored->GetWYSBH() != record->GetWYSBH() || !to || !from)
        throw std::runtime_error(kDeclareChangedText);
    to->AssignFrom(from.get());
}

// A sending whose answer is unknown: what happened, then the one thing to do.
std::string DeclareUnknownText(int code) { return ExchangeFaultCause(code) + kDeclareAskFeedback; }

// The server's refusal of a declaration (its code and text), followed by
// what the clerk does next: the report stays sendable.
std::string DeclareRefusedText(int code, const std::string& msg) {
    if (code == declare_code::kMustUpgrade) return svc::declare_text::kMustUpgrade;
    // Neither the declaration nor its serial is known there: nothing was received.
    const char* next = code == declare_code::kUnknownRequest || code == declare_code::kUnknownSerial
                           ? "税务局没有收到这次申报，请重新发送申报。"
                           : "该申报表未被税务局受理，请按局端提示核对报表，修改后重新发送申报。";
    return msg.empty() ? std::string(next) : msg + "\r\n" + next;
}

// Whether the manager's result is the server's own answer (a head file was
// read) rather than a post or an answer that went wrong.
bool DeclareServerAnswered(int result, const std::string& message) {
    return result == 0 || (result > 0 && message.rfind(kDeclareServerPrefix, 0) == 0);
}

}  // namespace

std::string ExchangeFaultCause(int code) {
    namespace he = svc::httperr;
    if (code > he::kHttpStatusBase) {
        const int status = code - he::kHttpStatusBase;
        const char* named = status == 500 ? " 服务器内部错误" : status == 503 ? " 服务不可用" : "";
        return "税务局受理服务器出错（HTTP " + std::to_string(status) + named + "），没有给出处理结果，";
    }
    switch (code) {
    case he::kTimeout: return "税务局受理服务器在等待时间内没有应答，";
    case he::kTLS: return "与税务局受理服务器的安全连接被中断，";
    case he::kOther:
    case he::kTooLarge: return "税务局受理服务器的应答没有完整收到，连接就中断了，";
    case he::kBadAnswer:
    case -1: return "税务局受理服务器的应答无法读取（不完整或没有处理结果），";
    default: return "当前网络不稳定，";
    }
}

std::string DeclareRefusal(svc::IDeclareInfo* record, DeclareStep step) {
    auto con = globalvars::GetDKDJConnection();
    const int64_t agent = DeclareAgentId();
    auto q = con->NewQuery();
    if (!q->OpenSQL("SELECT WYSBH, IFNULL(SBBZ,0), IFNULL(SBFKBZ,0), IFNULL(SBFS,0) FROM SBZB WHERE KJYWRID=? AND "
                    "SDYF=? AND BBLB=? AND SBLX=? AND SBCS=?",
                    {agent, record->GetSDYF(), record->GetBBLB(), int64_t{record->GetSBLX()},
                     int64_t{record->GetSBCS()}})) {
        svcbase::LogMessage("[TDeclareFeedback]" + q->GetLastError());
        throw std::runtime_error("查询申报记录失败！");
    }
    // A record never stored holds nothing to protect; it is generated first.
    if (q->Eof()) return step == DeclareStep::Generate ? std::string() : "申报记录不存在，请刷新后重试！";
    auto f = q->GetFields();
    const std::string wysbh = f->GetField(0)->AsString();
    const int64_t sbbz = f->GetField(1)->AsInteger(), sbfkbz = f->GetField(2)->AsInteger(),
                  sbfs = f->GetField(3)->AsInteger();
    q->Close();
    if (step != DeclareStep::Generate && wysbh != record->GetWYSBH()) return kDeclareChangedText;
    if (sbbz == 2 || sbbz == 3) {
        if (step == DeclareStep::Generate) return "报表已申报或已作废，不能重新生成申报数据！";
        if (step == DeclareStep::Export) return "该报表已申报或已作废，不能导出申报文件！";
        if (sbbz == 3) return "该申报已作废，不能申报！";
        if (sbfkbz == 3) return kDeclareAcceptedText;
        if (sbfs != 0 && sbfkbz == 0) return kDeclareExportedText;
        return kDeclarePendingText;
    }
    // The row may have been put back by an older copy: its sendings say
    // whether the office has it, unless the office voided it.
    if (!wysbh.empty()) {
        switch (globalvars::SendingHold(con.get(), agent, wysbh)) {
            case globalvars::DeclareHold::Accepted: return kDeclareAcceptedText;
            case globalvars::DeclareHold::None: break;
            default: return kDeclarePendingText;
        }
    }
    if (step == DeclareStep::Generate) return {};
    if (!q->OpenSQL("SELECT 1 FROM SBCB WHERE KJYWRID=? AND BBLB=? AND SDYF=? AND GXBZ=1",
                    {agent, record->GetBBLB(), record->GetSDYF()})) {
        svcbase::LogMessage("[TDeclareFeedback]" + q->GetLastError());
        throw std::runtime_error("查询申报记录失败！");
    }
    if (sbbz == 0 || !q->Eof()) return "报表未生成或数据有更新，请先生成申报数据！";
    return {};
}

TDeclareFeedback::TDeclareFeedback() : error_(NewErrorInfo()) {}

svc::Ref<svc::IDeclareParam> TDeclareFeedback::NewDeclareParam() {
    return svc::Ref<svc::IDeclareParam>(static_cast<svc::IDeclareParam*>(new TDeclareParam()));
}

int TDeclareFeedback::Declare(svc::IDeclareParam* param, svc::IDeclareInfos* records, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TDeclareFeedback.Declare");
    error_->SetError(0, "");
    if (!records || records->GetCount() == 0) {
        error_->SetError(1, "没有需要申报的报表！");
        return -1;
    }
    bool medium = param && param->GetSBFS() == 1;
    std::string target = param ? winsys::Trim(param->GetFKFilePath()) : std::string();
    // The views hand an empty file when the clerk cancelled the file choice.
    if (medium && target.empty()) {
        error_->SetError(1, svc::declare_text::kUserCancelled);
        return -1;
    }
    if (globalvars::GetDKDJConnection()->InTransaction()) {
        error_->SetError(1, kDeclareInTransactionText);
        return -1;
    }
    for (int i = 0; i < records->GetCount(); ++i) {
        auto record = records->GetDeclareInfo(i);
        if (progress) progress->SetCaption("正在申报" + record->GetBBLBName() + "...");
        int r = -1;
        try {
            if (medium) {
                std::string file = target;
                if (records->GetCount() > 1) file = winsys::IncludeTrailingSlash(target) + record->GetWYSBH() + ".zip";
                r = ExportOne(record.get(), file);
            } else {
                r = DeclareOne(record.get());
            }
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TDeclareFeedback.Declare]") + e.what());
            error_->SetError(1, e.what());
            r = -1;
        }
        if (r != 0) return -1;
    }
    return 0;
}

int TDeclareFeedback::DeclareOne(svc::IDeclareInfo* record) {
    if (std::string why = globalvars::IncomeMonthRefusal(record->GetSDYF()); !why.empty()) {
        error_->SetError(1, why);
        return -1;
    }
    if (std::string why = DeclareRefusal(record, DeclareStep::Send); !why.empty()) {
        error_->SetError(1, why);
        return -1;
    }
    if (record->GetWYSBH().empty()) {
        error_->SetError(1, "申报记录没有唯一识别号，请先生成申报数据！");
        return -1;
    }
    DeclareTakeStored(record);
    auto nm = globalvars::GetNetManager();
    // Unreachable: nothing went out, the record stays as it was.
    if (int c = nm->TestConnection(); c != 0) {
        // The manager names the cause: no address set, the clerk's cancel, no answer.
        error_->SetError(1, nm->GetLastError()->GetErrorMsg());
        return -1;
    }
    DeclareScratch scratch;
    auto files = WriteDeclarePackageFiles(record, scratch.path());
    auto info = nm->NewNetInfo("6012");
    if (!info) {
        error_->Assign(nm->GetLastError().get());
        return -1;
    }
    auto h = info->GetHead();
    h->SetWYSBH(record->GetWYSBH());
    h->SetHAS_BODY("1");
    h->SetYBFK("2");   // submit only; the feedback is asked for on its own
    std::string yblsh = h->GetYBLSH();
    if (yblsh.empty()) {
        yblsh = globalvars::GetBaseFuncs()->CreateUniqueID();
        h->SetYBLSH(yblsh);
    }
    h->SetZIPFILENAME(record->GetWYSBH() + ".zip");
    for (const auto& f : files) {
        auto item = info->GetRequestFiles()->NewItem();
        item->SetFileName(fs::path(f).filename().string());
        item->SetFilePath(f);
        info->GetRequestFiles()->Add(item.get());
    }
    std::string digest = DeclaredDataDigest(record);
    DeclareInOneTransaction([&] {
        // Decided again where the sending is recorded: the stored state as
        // it is now, whatever happened since the first look.
        if (std::string why = DeclareRefusal(record, DeclareStep::Send); !why.empty()) throw std::runtime_error(why);
        DeclareExec("INSERT INTO SBFSJLB(KJYWRID, WYSBH, BBLB, SDYF, YBLSH, BWMD5, FSSJ, ZT) VALUES(?,?,?,?,?,?,?,0)",
                    {DeclareAgentId(), record->GetWYSBH(), record->GetBBLB(), record->GetSDYF(), yblsh, digest,
                     DeclareNowText()});
        record->SetSBBZ(2);
        record->SetSBFKBZ(0);
        record->SetSBFS(0);
        record->SetSBSJ(svcbase::Now());
        record->SetSBFKXX(kDeclareSentText);
        DeclareSave(record);
    });

    int r = nm->HttpPost(info.get());
    std::string msg = nm->GetLastError()->GetErrorMsg();
    if (!DeclareServerAnswered(r, msg)) {
        svcbase::LogMessage("[TDeclareFeedback.Declare]申报应答未知：" + msg);
        if (msg == svc::err::kCancelledExchangeText || msg == svc::err::kCancelledWaitText) {
            // The record keeps its text of a sending whose answer is unknown.
            error_->SetError(1, msg + kDeclareCancelledHint);
            return -1;
        }
        const std::string unknown = DeclareUnknownText(r);
        DeclareInOneTransaction([&] {
            record->SetSBFKXX(unknown);
            DeclareSave(record);
        });
        // The manager's own cause ends in "retry", which would send the month
        // again: the clerk is told what happened and only to fetch the
        // feedback (the manager's text is in the log).
        error_->SetError(1, unknown);
        return -1;
    }
    if (r == 0 || r == declare_code::kReceived || r == declare_code::kProcessing) {
        const bool marked = msg.find(svc::declare_text::kReceived) != std::string::npos;
        std::string text = marked ? msg : kDeclareReceivedText;
        // The feedback cell keeps what the server said (its code), not a
        // code it did not give.
        std::string answer = msg.rfind(kDeclareServerPrefix, 0) == 0 ? msg.substr(std::strlen(kDeclareServerPrefix)) : msg;
        answer.erase(0, answer.find_first_not_of("\r\n"));
        const std::string kept = marked || answer.empty() ? text : answer + "，申报数据已被局端接收，请稍后获取反馈。";
        DeclareInOneTransaction([&] {
            DeclareJournalSet(record->GetWYSBH(), yblsh, kJournalReceived, kept);
            record->SetSBFKBZ(1);
            record->SetSBFKXX(kept);
            DeclareSave(record);
        });
        // The server's own answer (its code) comes first, the views' mark
        // of a received declaration after it.
        error_->SetError(1, marked || msg.empty() ? text : msg + "\r\n" + text);
        return 0;
    }
    std::string text = DeclareRefusedText(r, msg);
    DeclareInOneTransaction([&] {
        DeclareJournalSet(record->GetWYSBH(), yblsh, kJournalRefused, msg);
        record->SetSBBZ(1);
        record->SetSBFKBZ(r == declare_code::kMustUpgrade ? 0 : 4);
        record->SetFKSJ(svcbase::Now());
        record->SetSBFKXX(msg);
        DeclareSave(record);
    });
    error_->SetError(1, text);
    return -1;
}

int TDeclareFeedback::ExportOne(svc::IDeclareInfo* record, const std::string& file) {
    // The month a sending would refuse is not exported either.
    if (std::string why = globalvars::IncomeMonthRefusal(record->GetSDYF()); !why.empty()) {
        error_->SetError(1, why);
        return -1;
    }
    if (std::string why = DeclareRefusal(record, DeclareStep::Export); !why.empty()) {
        error_->SetError(1, why);
        return -1;
    }
    DeclareTakeStored(record);
    DeclareScratch scratch;
    auto files = WriteDeclarePackageFiles(record, scratch.path());
    std::string native = winsys::ToNativePath(file);
    std::string part = native + ".part";
    std::string why;
    if (!ZipNetFiles(files, part, &why)) {
        svcbase::LogMessage("[TDeclareFeedback.Export]" + why);
        error_->SetError(1, "系统异常，压缩报文失败！");
        return -1;
    }
    ::chmod(part.c_str(), 0600);
    std::error_code ec;
    fs::rename(part, native, ec);
    if (ec) {
        fs::remove(part, ec);
        error_->SetError(1, "保存申报文件失败：" + file);
        return -1;
    }
    DeclareInOneTransaction([&] {
        if (std::string why = DeclareRefusal(record, DeclareStep::Export); !why.empty()) {
            fs::remove(native, ec);
            throw std::runtime_error(why);
        }
        record->SetSBBZ(2);
        record->SetSBFS(1);
        record->SetSBFKBZ(0);
        record->SetSBSJ(svcbase::Now());
        record->SetSBFKXX("");
        DeclareSave(record);
    });
    return 0;
}

// The server's (or the feedback file's) result applied to the record.
static int DeclareApplyFeedback(svc::IErrorInfo* error, svc::IDeclareInfo* record, const std::string& yblsh, int r,
                                const std::string& msg) {
    const std::string wysbh = record->GetWYSBH();
    if (r == declare_code::kProcessing || r == declare_code::kReceived) {
        DeclareInOneTransaction([&] {
            if (!yblsh.empty()) DeclareJournalSet(wysbh, yblsh, kJournalReceived, msg);
            record->SetSBFKBZ(5);
            record->SetSBFKXX(msg);
            DeclareSave(record);
        });
        error->SetError(1, msg);
        return 0;
    }
    if (r == 0) {
        const bool wasAccepted = record->GetSBFKBZ() == 3;
        DeclareInOneTransaction([&] {
            if (!yblsh.empty()) DeclareJournalSet(wysbh, yblsh, kJournalDone, msg);
            record->SetSBFKBZ(3);
            record->SetKKFKBZ(0);
            record->SetFKSJ(svcbase::Now());
            record->SetSBFKXX("申报成功");
            DeclareSave(record);
        });
        error->SetError(0, "");
        if (!wasAccepted) RunDeclareAcceptedHook(record);
        return 0;
    }
    // Not taken (no such declaration) or refused: the report may be sent
    // again once it is right.
    DeclareInOneTransaction([&] {
        if (!yblsh.empty()) DeclareJournalSet(wysbh, yblsh, kJournalRefused, msg);
        record->SetSBBZ(1);
        record->SetSBFKBZ(r == declare_code::kUnknownRequest ? 2 : 4);
        record->SetFKSJ(svcbase::Now());
        record->SetSBFKXX(msg);
        DeclareSave(record);
    });
    error->SetError(1, DeclareRefusedText(r, msg));
    return -1;
}

int TDeclareFeedback::FeedbackOne(svc::IDeclareInfo* record) {
    if (record->GetSBBZ() != 2) {
        error_->SetError(1, "报表尚未申报，不能获取反馈！");
        return -1;
    }
    // An accepted record asks only for the result of its void in process.
    if (record->GetSBFKBZ() == 3) {
        return DeclareVoidPending(record) ? InvalidFeedbackOne(error_.get(), record) : 0;
    }
    std::string yblsh;
    if (!DeclarePendingSerial(record->GetWYSBH(), yblsh)) {
        error_->SetError(1, "没有找到该报表的网络申报记录，不能获取网络反馈！");
        return -1;
    }
    auto nm = globalvars::GetNetManager();
    auto info = nm->NewNetInfo("6012");
    if (!info) {
        error_->Assign(nm->GetLastError().get());
        return -1;
    }
    auto h = info->GetHead();
    h->SetWYSBH(record->GetWYSBH());
    h->SetHAS_BODY("0");
    h->SetYBFK("3");   // one feedback query of the kept serial
    h->SetYBLSH(yblsh);
    int r = nm->HttpPost(info.get());
    std::string msg = nm->GetLastError()->GetErrorMsg();
    if (!DeclareServerAnswered(r, msg)) {
        error_->SetError(1, "获取申报反馈失败，请稍后重试。" + (msg.empty() ? std::string() : "\r\n" + msg));
        return -1;
    }
    return DeclareApplyFeedback(error_.get(), record, yblsh, r, msg);
}

namespace {

// What a feedback file of the tax office says: its result and the
// declaration it answers (the company's taxpayer number, the income month,
// the report and, when the office gives it, the declaration's number).
struct MediumFeedbackFile {
    bool hasResult = false;
    int code = 0;
    std::string message;
    std::string nsrsbh, sdyf, bblb, wysbh;
};

std::string ChildText(const pugi::xml_node& node, const char* name) {
    return winsys::Trim(node.child(name).text().get());
}

// Reads the head file (result and declaration) and, for the declaration's
// keys the head leaves out, the declaration head of the package.
bool ReadMediumFeedback(const std::string& file, const std::string& folder, MediumFeedbackFile& out) {
    std::vector<std::pair<std::string, std::string>> files;
    std::string why;
    if (!UnzipNetPackage(winsys::ToNativePath(file), folder, files, &why)) return false;
    auto take = [&out](const pugi::xml_node& root) {
        auto keep = [](std::string& to, const std::string& value) {
            if (to.empty()) to = value;
        };
        keep(out.nsrsbh, ChildText(root, "KJYWRBM"));
        keep(out.nsrsbh, ChildText(root, "NSRSBH"));
        keep(out.sdyf, ChildText(root, "SDYF"));
        keep(out.bblb, ChildText(root, "BBLB"));
        keep(out.wysbh, ChildText(root, "WYSBH"));
    };
    pugi::xml_document head, declaration;
    for (const auto& [name, path] : files) {
        if (name == "SB_HEAD.xml" && head.load_file(path.c_str()) && head.document_element()) {
            auto ggcw = head.document_element().child("GGCW");
            int64_t n = 0;
            if (ggcw && winsys::TryStrToInt64(ChildText(ggcw, "GGCWDM"), n)) {
                out.hasResult = true;
                out.code = static_cast<int>(n);
                out.message = std::string(kDeclareServerPrefix) + "\r\n[" + ChildText(ggcw, "GGCWDM") + "]" +
                              ggcw.child("GGCWXX").text().get();
            }
            take(head.document_element());
        }
    }
    for (const auto& [name, path] : files)
        if (name == "SBZB.xml" && declaration.load_file(path.c_str()) && declaration.document_element())
            take(declaration.document_element());
    return true;
}

}  // namespace

int TDeclareFeedback::MediumFeedback(svc::IDeclareInfos* records, const std::string& file) {
    DeclareScratch scratch;
    MediumFeedbackFile fk;
    if (!ReadMediumFeedback(file, scratch.path() + "/fk", fk)) {
        error_->SetError(1, "反馈文件不合法，不能读取：" + file);
        return -1;
    }
    if (!fk.hasResult) {
        error_->SetError(1, "反馈文件不合法，没有反馈结果：" + file);
        return -1;
    }
    // A result counts only for the declaration it names: a file of another
    // company, month or report, or of a declaration exported since, would
    // mark a report the office never received.
    if (fk.nsrsbh.empty() || fk.sdyf.empty() || fk.bblb.empty()) {
        error_->SetError(1, "反馈文件没有注明所反馈的申报表（纳税人识别号、所得月份、报表类别），不能导入：" + file);
        return -1;
    }
    auto agent = globalvars::GetKjywrInfo();
    if (!agent || !winsys::SameText(agent->GetKJYWRBM(), fk.nsrsbh)) {
        error_->SetError(1, "反馈文件不是当前企业的申报反馈（纳税人识别号：" + fk.nsrsbh + "），不能导入。");
        return -1;
    }
    svc::Ref<svc::IDeclareInfo> record;
    for (int i = 0; records && i < records->GetCount() && !record; ++i) {
        auto r = records->GetDeclareInfo(i);
        if (r && r->GetSDYF() == fk.sdyf && r->GetBBLB() == fk.bblb) record = r;
    }
    const std::string named = "所得月份：" + fk.sdyf + "，报表：" + BBLBToName(fk.bblb);
    if (!record) {
        error_->SetError(1, "没有等待该反馈文件的申报表（" + named + "），请检查反馈文件是否选择正确。");
        return -1;
    }
    DeclareTakeStored(record.get());
    const bool waiting = record->GetSBBZ() == 2 && record->GetSBFS() == 1 &&
                         (record->GetSBFKBZ() == 0 || record->GetSBFKBZ() == 1 || record->GetSBFKBZ() == 5);
    if (!waiting) {
        error_->SetError(1, "该申报表（" + named + "）不是已导出等待反馈的申报表，不能导入该反馈文件。");
        return -1;
    }
    if (!fk.wysbh.empty() && fk.wysbh != record->GetWYSBH()) {
        error_->SetError(1, "反馈文件对应的不是最近导出的申报文件（" + named + "），请导入最近一次申报的反馈文件。");
        return -1;
    }
    std::string yblsh;
    DeclarePendingSerial(record->GetWYSBH(), yblsh);
    return DeclareApplyFeedback(error_.get(), record.get(), yblsh, fk.code, fk.message);
}

int TDeclareFeedback::GetFeedback(svc::IDeclareParam* param, svc::IDeclareInfos* records,
                                  svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TDeclareFeedback.GetFeedback");
    error_->SetError(0, "");
    if (!records || records->GetCount() == 0) {
        error_->SetError(1, "没有需要获取反馈的报表！");
        return -1;
    }
    if (param && param->GetFKFS() == 1) {
        if (progress) progress->SetCaption("正在导入反馈文件...");
        try {
            return MediumFeedback(records, param->GetFKFilePath());
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TDeclareFeedback.GetFeedback]") + e.what());
            error_->SetError(1, e.what());
            return -1;
        }
    }
    // Reports accepted before, with nothing in process at the office: the
    // clerk is told there was nothing to fetch for them.
    std::string settled;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto record = records->GetDeclareInfo(i);
        if (progress) progress->SetCaption("正在获取" + record->GetBBLBName() + "的反馈...");
        int r = -1;
        try {
            const bool accepted = record->GetSBBZ() == 2 && record->GetSBFKBZ() == 3 && !DeclareVoidPending(record.get());
            r = FeedbackOne(record.get());
            if (r == 0 && accepted)
                settled += (settled.empty() ? "" : "\r\n") + std::string("【") + record->GetBBLBName() + "】" +
                           record->GetStateText() + "，无需再次获取反馈。";
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TDeclareFeedback.GetFeedback]") + e.what());
            error_->SetError(1, e.what());
            r = -1;
        }
        if (r != 0) return -1;
    }
    if (!settled.empty() && error_->GetErrorCode() != svc::err::kReportFile) {
        const std::string before = error_->GetErrorMsg();
        error_->SetError(error_->GetErrorCode() == 0 ? 1 : error_->GetErrorCode(),
                         before.empty() ? settled : before + "\r\n" + settled);
    }
    return 0;
}

int TDeclareFeedback::InvalidExported(svc::IDeclareInfos* records, int) {
    svcbase::MethodTrace trace("TDeclareFeedback.InvalidExported");
    if (!records) return 1;
    try {
        // Decided from the stored rows: an older copy of a record whose file
        // the office has since accepted takes nothing back.
        bool exported = true;
        DeclareInOneTransaction([&] {
            for (int i = 0; i < records->GetCount() && exported; ++i) {
                auto record = records->GetDeclareInfo(i);
                DeclareTakeStored(record.get());
                exported = record->GetSBBZ() == 2 && record->GetSBFS() == 1 && record->GetSBFKBZ() == 0;
            }
            if (!exported) throw std::runtime_error("只有已导出且未获取反馈的报表才能作废导出！");
            for (int i = 0; i < records->GetCount(); ++i) {
                auto record = records->GetDeclareInfo(i);
                record->SetSBBZ(1);
                record->SetSBFS(0);
                record->SetSBSJ(0);
                DeclareSave(record.get());
            }
        });
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(1, e.what());
        return 1;
    }
}

}  // namespace globevault
