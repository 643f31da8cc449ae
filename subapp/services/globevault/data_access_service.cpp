// The declaration host service object with its correction, signing and
// print parts. Signing fixes the digest of the declared report rows in the
// record (MD5BM); printing fetches each declaration's receipt (6032) and
// hands back a report file the views show.
#include "subapp/services/globevault/data_access_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

const svcbase::PropList& TDataAccessService::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TAmendDeclare::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TSolidifyService::StaticProps() { return Inherited::StaticProps(); }

namespace {
svcbase::ServiceUnit<svc::IDataAccessService, TDataAccessService> gDataAccessServiceUnit;

bool DataAccessDeclaredOk(svc::IDeclareInfo* r) { return r && r->GetSBBZ() == 2 && r->GetSBFKBZ() == 3; }

// The receipt of a declared record (6032): its text and the package digest.
bool DataAccessReceipt(svc::IDeclareInfo* record, std::string& state, std::string& digest, std::string& error) {
    auto nm = globalvars::GetNetManager();
    auto info = nm->NewNetInfo("6032");
    if (!info) {
        error = nm->GetLastError()->GetErrorMsg();
        return false;
    }
    auto h = info->GetHead();
    h->SetHAS_BODY("0");
    h->SetYBFK("0");
    h->SetWYSBH(record->GetWYSBH());
    int r = nm->HttpPost(info.get());
    if (r != 0) {
        error = nm->GetLastError()->GetErrorMsg();
        return false;
    }
    digest = info->GetResponseHead()->GetZYXX();
    auto files = info->GetResponseFiles();
    for (int i = 0; i < files->GetCount(); ++i) {
        auto f = files->GetItem(i);
        if (f->GetFileName() != "SBHZ.xml") continue;
        pugi::xml_document doc;
        if (doc.load_file(winsys::ToNativePath(f->GetFilePath()).c_str()))
            state = doc.document_element().child("SBZT").text().get();
    }
    return true;
}

}  // namespace

// ---- TDataAccessService -----------------------------------------------------

TDataAccessService::TDataAccessService() : error_(NewErrorInfo()) {}

svc::Ref<svc::IGenerateReportData> TDataAccessService::GetGenerateReportData() {
    if (!generate_) generate_ = svc::Ref<svc::IGenerateReportData>(new TGenerateReportData());
    return generate_;
}

svc::Ref<svc::IAmendDeclare> TDataAccessService::GetAmendDeclare() {
    if (!amend_) amend_ = svc::Ref<svc::IAmendDeclare>(new TAmendDeclare());
    return amend_;
}

svc::Ref<svc::IDeclareFeedback> TDataAccessService::GetDeclareFeedback() {
    if (!feedback_) feedback_ = svc::Ref<svc::IDeclareFeedback>(new TDeclareFeedback());
    return feedback_;
}

svc::Ref<svc::ISolidifyService> TDataAccessService::GetSolidifyService() {
    if (!solidify_) solidify_ = svc::Ref<svc::ISolidifyService>(new TSolidifyService());
    return solidify_;
}

int TDataAccessService::PrintDeclareInfos(svc::IDeclareInfos* records, int kind, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TDataAccessService.PrintDeclareInfos");
    if (!records || records->GetCount() == 0 || kind != 1) {
        error_->SetError(1, "没有需要打印的申报信息！");
        return -1;
    }
    try {
        std::string text = "申报信息\r\n";
        for (int i = 0; i < records->GetCount(); ++i) {
            auto r = records->GetDeclareInfo(i);
            if (progress) progress->SetCaption("正在获取申报回执...");
            text += "\r\n报表：" + r->GetBBLBName() + "\r\n所属月份：" + r->GetSDYF() +
                    "\r\n申报唯一识别号：" + r->GetWYSBH() + "\r\n申报人数：" + std::to_string(r->GetNSRS()) +
                    "\r\n收入额：" + r->GetZFSRE().ToString(2) + "\r\n应补退税额：" + r->GetSJYNSE().ToString(2) +
                    "\r\n申报状态：" + r->GetStateText() + "\r\n";
            if (!DataAccessDeclaredOk(r.get())) continue;
            std::string state, digest, why;
            if (!DataAccessReceipt(r.get(), state, digest, why)) {
                error_->SetError(1, "获取申报回执失败：" + why);
                return -1;
            }
            text += "局端回执：" + state + "\r\n回执摘要：" + digest + "\r\n";
        }
        std::string folder = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetTempPath());
        if (!folder.empty() && folder.back() != '/') folder += '/';
        std::string file = folder + "申报信息_" + globalvars::GetBaseFuncs()->CreateUniqueID() + ".txt";
        winsys::ForceDirectories(folder);
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ok = ::close(fd) == 0 && ok;
        if (!ok) {
            error_->SetError(1, "写申报信息文件失败！");
            return -1;
        }
        error_->SetError(svc::err::kReportFile, file);
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(1, e.what());
        return -1;
    }
}

// ---- TAmendDeclare ------------------------------------------------------------

// The declaration type of a correction (SBLX).
constexpr int kCorrectionType = 1;

TAmendDeclare::TAmendDeclare() : error_(NewErrorInfo()) {}

bool TAmendDeclare::CanAmend(svc::IDeclareInfo* record) { return DataAccessDeclaredOk(record); }

bool TAmendDeclare::CanRevokeAmend(svc::IDeclareInfo* record) {
    return record && record->GetXZCS() > 0 && record->GetSBBZ() < 2;
}

int TAmendDeclare::StartAmend(svc::IDeclareInfo* record, svc::IProgressView*) {
    svcbase::MethodTrace trace("TAmendDeclare.StartAmend");
    if (!CanAmend(record)) {
        error_->SetError(1, "只有申报成功的报表才能更正申报！");
        return -1;
    }
    try {
        auto sb = globalvars::GetSBInfo();
        auto list = sb->NewDeclareInfos();
        // The new declaration count is a correction: the lists show it as one
        // and its tax difference is taken against the declaration it corrects.
        auto next = list->MakeDeclareInfo(record->GetBBLB(), kCorrectionType, record->GetSBCS() + 1,
                                          record->GetSDYF(), record->GetKJYF(), record->GetWYSBH());
        next->AssignData(record);
        next->SetKJYWRID(record->GetKJYWRID());
        next->SetXZCS(record->GetXZCS() + 1);
        next->SetSBBZ(0);
        if (sb->SaveDeclareInfo(next.get(), false) != 0) {
            error_->Assign(sb->GetErrorInfo().get());
            return -1;
        }
        sb->RefreshDeclareInfos();
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(1, e.what());
        return -1;
    }
}

int TAmendDeclare::RevokeAmend(svc::IDeclareInfo* record, svc::IProgressView*) {
    svcbase::MethodTrace trace("TAmendDeclare.RevokeAmend");
    if (!CanRevokeAmend(record)) {
        error_->SetError(1, "只有未申报的更正申报才能撤销更正！");
        return -1;
    }
    try {
        auto sb = globalvars::GetSBInfo();
        // The detail rows belong to the month, which the accepted record keeps.
        if (sb->DelDeclareInfo(record, false) != 0) {
            error_->Assign(sb->GetErrorInfo().get());
            return -1;
        }
        sb->RefreshDeclareInfos();
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(1, e.what());
        return -1;
    }
}

// Voiding: data_access_void.cpp.

// ---- TSolidifyService ---------------------------------------------------------

TSolidifyService::TSolidifyService() : error_(NewErrorInfo()) {}

bool TSolidifyService::NeedSolidify(const std::string& month) {
    try {
        svc::Ref<svc::IDeclareInfos> list;
        if (globalvars::GetSBInfo()->LoadDeclareInfos(list, true, month, "", 2, -1, -1) != 0 || !list) return false;
        for (int i = 0; i < list->GetCount(); ++i) {
            auto r = list->GetDeclareInfo(i);
            if (DataAccessDeclaredOk(r.get()) && r->GetMD5BM().empty()) return true;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSolidifyService.NeedSolidify]") + e.what());
    }
    return false;
}

int TSolidifyService::SolidifyData(svc::IDeclareInfos* records, svc::IProgressView*) {
    svcbase::MethodTrace trace("TSolidifyService.SolidifyData");
    if (!records) return -1;
    try {
        for (int i = 0; i < records->GetCount(); ++i)
            if (!DataAccessDeclaredOk(records->GetDeclareInfo(i).get())) {
                error_->SetError(1, "只有申报成功的报表才能签章固化！");
                return -1;
            }
        auto sb = globalvars::GetSBInfo();
        auto con = globalvars::GetDKDJConnection();
        svcbase::TOwnedTransaction tx(con.get(), "TSolidifyService");
        for (int i = 0; i < records->GetCount(); ++i) {
            auto r = records->GetDeclareInfo(i);
            r->SetMD5BM(DeclaredDataDigest(r.get()));
            if (sb->SaveDeclareInfo(r.get(), false) != 0) {
                error_->Assign(sb->GetErrorInfo().get());
                return -1;
            }
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(1, e.what());
        return -1;
    }
}

}  // namespace globevault
