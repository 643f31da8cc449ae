// The report side of the declaration service: checks and generation go to
// the report service of the tax item module; the record takes the totals
// and detail rows of what was written; the declaration package's XML files
// are built from the stored report rows (KJSDSBGB) of the record's month.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <pugixml.hpp>

#include <map>
#include <sstream>
#include <stdexcept>

#include "contracts/services/kjsb_report.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/data_access_service.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/owned_transaction.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

const svcbase::PropList& TGenerateReportData::StaticProps() { return Inherited::StaticProps(); }

namespace {

svc::IKJSBReportData* gDeclareReportCache = nullptr;

// The columns of a report row as the package carries them, in order.
constexpr const char* kDeclareRowTexts[] = {"NSRID", "GH", "XM", "ZZLX", "ZZHM", "SDXM", "SDYF", "QSRQ", "ZZRQ"};
constexpr const char* kDeclareRowMoney[] = {"SRE",   "MSSD",  "YLBX", "YLOBX", "SYBX", "ZFGJJ",
                                            "QT",    "FYKCBZ", "YNSSDE", "SL",  "SSKCS", "YNSE",
                                            "JMSE",  "YINGKJSE", "YSBSE", "SJYNSE"};

int DeclareCBBZ() {
    try {
        return globalvars::GetSBInfo()->GetCBBZ();
    } catch (const std::exception&) {
        return 0;
    }
}

std::string DeclareMd5Hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < len; ++i) {
        s += hex[md[i] >> 4];
        s += hex[md[i] & 15];
    }
    return s;
}

std::string DeclareXmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// The report rows of the record's month, ordered by taxpayer and code.
std::string DeclareRowsXml(svc::IDeclareInfo* record, int& rows) {
    std::string sql = "SELECT ";
    for (const char* c : kDeclareRowTexts) sql += std::string(c) + ",";
    for (const char* c : kDeclareRowMoney) sql += std::string(c) + ",";
    sql.pop_back();
    sql += " FROM KJSDSBGB WHERE KJYWRID=? AND SDYF=? AND IFNULL(CBBZ,0)=? ORDER BY NSRID, SDXM";
    auto q = globalvars::GetDKDJConnection()->NewQuery();
    if (!q->OpenSQL(sql, {DeclareAgentId(), record->GetSDYF(), int64_t{DeclareCBBZ()}})) {
        svcbase::LogMessage("[TDeclareFeedback.WritePackage]" + q->GetLastError());
        throw std::runtime_error("读取扣缴所得税报告表数据失败！");
    }
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("KJSDSBGB");
    rows = 0;
    for (; !q->Eof(); q->Next()) {
        auto f = q->GetFields();
        auto row = root.append_child("ROW");
        int i = 0;
        for (const char* c : kDeclareRowTexts) row.append_child(c).text() = f->GetField(i++)->AsString().c_str();
        for (const char* c : kDeclareRowMoney)
            row.append_child(c).text() = f->GetField(i++)->AsCurrency().ToString(2).c_str();
        ++rows;
    }
    return DeclareXmlText(doc);
}

std::string DeclareHeadXml(svc::IDeclareInfo* record, int rows) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("SBZB");
    auto agent = globalvars::GetKjywrInfo();
    const std::pair<const char*, std::string> items[] = {
        {"WYSBH", record->GetWYSBH()},
        {"KJYWRBM", agent ? agent->GetKJYWRBM() : std::string()},
        {"DJXH", agent ? agent->GetDJXH() : std::string()},
        {"BBLB", record->GetBBLB()},
        {"SDYF", record->GetSDYF()},
        {"KJYF", record->GetKJYF()},
        {"SBCS", std::to_string(record->GetSBCS())},
        {"XZCS", std::to_string(record->GetXZCS())},
        {"NSRS", std::to_string(record->GetNSRS())},
        {"HS", std::to_string(rows)},
        {"ZFSRE", record->GetZFSRE().ToString(2)},
        {"SJYNSE", record->GetSJYNSE().ToString(2)}};
    for (const auto& [name, value] : items) root.append_child(name).text() = value.c_str();
    return DeclareXmlText(doc);
}

// A file only the user may read, written whole.
void DeclareWritePrivate(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("写申报报文文件失败！");
    ::fchmod(fd, 0600);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("写申报报文文件失败！");
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) throw std::runtime_error("写申报报文文件失败！");
}

// The record's totals and detail rows from the stored report rows.
void DeclareTakeTotals(svc::IDeclareInfo* record) {
    auto con = globalvars::GetDKDJConnection();
    dormath::Params key{DeclareAgentId(), record->GetSDYF(), int64_t{DeclareCBBZ()}};
    auto q = con->NewQuery();
    if (!q->OpenSQL("SELECT COUNT(DISTINCT NSRID), COUNT(*), SUM(SRE), SUM(SJYNSE), SUM(YSBSE), SUM(YNSE-JMSE) "
                    "FROM KJSDSBGB WHERE KJYWRID=? AND SDYF=? AND IFNULL(CBBZ,0)=?",
                    key)) {
        svcbase::LogMessage("[TGenerateReportData.Totals]" + q->GetLastError());
        throw std::runtime_error("统计扣缴所得税报告表数据失败！");
    }
    auto f = q->GetFields();
    record->SetNSRS(static_cast<int>(f->GetField(0)->AsInteger()));
    record->SetNSRC(static_cast<int>(f->GetField(1)->AsInteger()));
    record->SetZFSRE(f->GetField(2)->AsCurrency());
    record->SetSJYNSE(f->GetField(3)->AsCurrency());
    record->SetSJYJSE(f->GetField(4)->AsCurrency());
    record->SetYINGKJSE(f->GetField(5)->AsCurrency());
    record->SetWJSE(winsys::Currency());
    q->Close();
    if (!q->OpenSQL("SELECT SDXM, COUNT(DISTINCT NSRID), SUM(SRE) FROM KJSDSBGB WHERE KJYWRID=? AND SDYF=? AND "
                    "IFNULL(CBBZ,0)=? GROUP BY SDXM ORDER BY SDXM",
                    key)) {
        svcbase::LogMessage("[TGenerateReportData.Totals]" + q->GetLastError());
        throw std::runtime_error("统计扣缴所得税报告表数据失败！");
    }
    // Items no longer in the report keep their row with nothing in it.
    auto items = record->GetSBCBItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        auto it = items->GetSBCBItem(i);
        it->SetRS(0);
        it->SetSRE(winsys::Currency());
        it->SetGXBZ(0);
    }
    for (; !q->Eof(); q->Next()) {
        auto g = q->GetFields();
        auto it = record->GetSBCBItem(g->GetField(0)->AsString());
        it->SetRS(static_cast<int>(g->GetField(1)->AsInteger()));
        it->SetSRE(g->GetField(2)->AsCurrency());
        it->SetGXBZ(0);
    }
}

}  // namespace

int64_t DeclareAgentId() {
    auto agent = globalvars::GetKjywrInfo();
    if (!agent) throw std::runtime_error("没有当前扣缴义务人！");
    return agent->GetKJYWRID();
}

std::vector<std::string> WriteDeclarePackageFiles(svc::IDeclareInfo* record, const std::string& folder) {
    int rows = 0;
    std::string body = DeclareRowsXml(record, rows);
    if (rows == 0) throw std::runtime_error("扣缴所得税报告表没有数据，不能申报！");
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::vector<std::string> files{dir + "SBZB.xml", dir + "KJSDSBGB.xml"};
    DeclareWritePrivate(files[0], DeclareHeadXml(record, rows));
    DeclareWritePrivate(files[1], body);
    return files;
}

std::string DeclaredDataDigest(svc::IDeclareInfo* record) {
    int rows = 0;
    return DeclareMd5Hex(DeclareRowsXml(record, rows));
}

// ---- TGenerateReportData ----------------------------------------------------

TGenerateReportData::TGenerateReportData() : error_(NewErrorInfo()) {}

int TGenerateReportData::CheckReportData(svc::IDeclareInfo* record, std::vector<std::string>& withoutIncome,
                                         svc::IProgressView* progress, std::vector<std::string>& erroneousRows) {
    svcbase::MethodTrace trace("TGenerateReportData.CheckReportData");
    withoutIncome.clear();
    erroneousRows.clear();
    if (!record) {
        error_->SetError(1, "没有申报记录！");
        return -1;
    }
    try {
        auto report = svcbase::GetService(gDeclareReportCache, "创建扣缴所得税报告表数据接口失败！",
                                          svcbase::AccessorFailure::Log, "[TGenerateReportData]");
        if (!report) {
            error_->SetError(1, "扣缴所得税报告表数据服务未提供，无法检查申报数据！");
            return -1;
        }
        if (report->CheckReportData(record->GetBBLB(), record->GetSDYF(), withoutIncome, erroneousRows, progress) !=
            0) {
            error_->Assign(report->GetLastError().get());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(svc::err::kUnexpected, std::string("[TGenerateReportData.CheckReportData]") + e.what());
        return -1;
    }
}

int TGenerateReportData::GenerateReportData(svc::IDeclareInfo* record, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TGenerateReportData.GenerateReportData");
    if (!record) {
        error_->SetError(1, "没有申报记录！");
        return -1;
    }
    try {
        auto report = svcbase::GetService(gDeclareReportCache, "创建扣缴所得税报告表数据接口失败！",
                                          svcbase::AccessorFailure::Log, "[TGenerateReportData]");
        if (!report) {
            error_->SetError(1, "扣缴所得税报告表数据服务未提供，无法生成申报数据！");
            return -1;
        }
        auto con = globalvars::GetDKDJConnection();
        auto sb = globalvars::GetSBInfo();
        svcbase::TOwnedTransaction tx(con.get(), "TGenerateReportData");
        // A sent report is what the tax office holds: it is never rebuilt
        // under it (a refused one went back to SBBZ 1). The stored row and
        // its sendings decide, not the caller's copy.
        if (std::string why = DeclareRefusal(record, DeclareStep::Generate); !why.empty()) {
            error_->SetError(1, why);
            return -1;
        }
        int rows = 0;
        if (report->GenerateReportData(record->GetBBLB(), record->GetSDYF(), rows, progress) != 0) {
            error_->Assign(report->GetLastError().get());
            return -1;
        }
        DeclareTakeTotals(record);
        record->SetSBBZ(1);
        record->SetSBFKBZ(0);
        record->SetSBFKXX("");
        record->SetKKFKBZ(0);
        record->SetSBFS(0);
        if (record->GetWYSBH().empty()) {
            auto made = sb->NewDeclareInfos()->MakeDeclareInfo(record->GetBBLB(), record->GetSBLX(),
                                                                std::max(record->GetSBCS(), 1), record->GetSDYF(),
                                                                record->GetKJYF(), "");
            if (made) record->SetWYSBH(made->GetWYSBH());
        }
        if (sb->SaveDeclareInfo(record, true) != 0) {
            error_->Assign(sb->GetErrorInfo().get());
            return -1;
        }
        tx.Commit();
        return 0;
    } catch (const std::exception& e) {
        error_->SetError(1, e.what());
        svcbase::LogMessage(std::string("[TGenerateReportData.GenerateReportData]") + e.what());
        return -1;
    }
}

}  // namespace globevault
