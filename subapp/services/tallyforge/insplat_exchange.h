// The insurance information platform exchange: the J059 identity credential
// (kept per company, month and kind in ZBXSFPZXXB, sealed at rest), the J024
// download of health insurance policies into SYJKBXMXB_ZBX, the J025 upload
// body, and the checks and writes of the automatic deduction ("自动扣除").
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/winsys/money.h"

namespace tallyforge::insplat {

// ---- Transport and bodies -------------------------------------------------

// Credentials, the declaration password digest and ID numbers travel in the
// bodies and headers: only an address with TLS ("https", any letter case) is
// used.
bool InsplatAddressHasTls(const std::string& address);

// RFC 4648 Base64, standard alphabet with padding.
std::string InsplatBase64(const std::string& bytes);

// What the J059 body is built from.
struct SfpzRequestInput {
    std::string yblsh, djxh, kjywrbm, caType;
    std::string password;       // MD5 digest of the declaration password (CA type "0006")
    std::string encryptedFile;  // bytes of the CA-encrypted proof (certificate types)
    std::string caxlh;          // certificate serial number (CA type "0013")
};
// The J059 body; false with a message when a certificate type has no
// encrypted proof.
bool BuildSfpzRequest(const SfpzRequestInput& in, std::string& body, std::string& message);

// One downloaded health insurance policy (a row of SYJKBXMXB_ZBX).
struct ZbxPolicy {
    std::string LSID, NSRID, GJ, XM, ZZLX, ZZHM, SYSBM, BDSXRQ, SJXGSJ, BDZT = "01", GH;
    std::string DKZT;  // worked out by the listing, not stored
    winsys::Currency NDBF, YDBF, NDKDKBF, YDKDKBF, BQKCJE;
};
// An amount text of the platform: a decimal number rounded to four decimals;
// anything else is 0.
winsys::Currency InsplatAmount(const std::string& text);
// The policies of a J024 answer ("data" array); false when the answer is no
// JSON object. zzlxMap converts the exchange certificate code to the local one.
bool ParseJ024Answer(const std::string& answer, std::vector<ZbxPolicy>& out,
                     std::string (*zzlxMap)(const std::string&) = nullptr);
// The J024 body of the income month "YYYYMM".
std::string BuildJ024Body(const std::string& sdyf);

// One schedule row the J025 upload reports.
struct J025Row {
    std::string XM, GJ, ZJLX, ZJHM, SYSBM, BDSXRQ;
    winsys::Currency NDBF, YDBF, BQKCJE;
};
// The J025 body; ndbf is left out when it is 0, rows with a negative YDBF
// are left out.
std::string BuildJ025Body(const std::string& sdyf, const std::string& fbscsj, const std::vector<J025Row>& rows);

// ---- Stored data (the current company's rows only) ------------------------

// A failed statement's log line: tag, statement and the database's reason.
std::string InsplatSqlError(const std::string& tag, const std::string& sql, const std::string& why);

struct SfpzInfo {
    int KJYWRID = 0;
    std::string SDYF, SFPZ;
    int PZLX = 0;
    int SFSC = 0;
    std::string SCSJ;
};
// Replaces the row of the record's company, month and kind, all or nothing.
// SFPZ is stored sealed. The month's upload mark (SFSC and SCSJ) survives a
// new credential: a stored row marked sent or posted keeps its mark.
int SaveSfpzInfo(const SfpzInfo& info, std::string& message);
// The row of the company, month and kind; 0 also when there is none.
int LoadSfpzInfo(int kjywrid, const std::string& sdyf, int pzlx, SfpzInfo& info, std::string& message);

// The upload mark of a month's deductions of one kind (SFSC): not sent,
// taken by the platform, or posted with no answer recorded yet (the program
// ended or the answer could not be stored: the platform may hold it).
inline constexpr int kUploadNotSent = 0;
inline constexpr int kUploadSent = 1;
inline constexpr int kUploadPosted = 2;
// Marks the month's upload posted, committed before the request goes out.
// 0 when this call marked it; 1 when the month was marked already (its
// mark in `mark`); -1 with the message when the mark cannot be stored.
int ClaimUpload(int kjywrid, const std::string& sdyf, int pzlx, int& mark, std::string& message);
// Records the platform's answer to a posted upload in one transaction:
// taken (sent, with the time) or refused (not sent, so it may go again).
int RecordUploadAnswer(int kjywrid, const std::string& sdyf, int pzlx, bool taken, std::string& message);

// Replaces the company's download of the month, all or nothing.
int SaveZbxPolicies(int kjywrid, const std::string& sdyf, const std::vector<ZbxPolicy>& items, std::string& message);
// The company's stored policies of the month.
int LoadZbxPolicies(int kjywrid, const std::string& sdyf, std::vector<ZbxPolicy>& out, std::string& message);
// Fills missing taxpayer ids of the company's download from its own taxpayers.
int FillZbxNsrIds(int kjywrid, std::string& message);
// The rows J025 reports: SB0603 schedules of the month joined with the
// company's own taxpayer rows.
int LoadJ025Rows(int kjywrid, const std::string& sdyf, std::vector<J025Row>& out, std::string& message);

// ---- Listing -----------------------------------------------------------------

// The income tables whose QTSYJKBX decides a policy's deduction state, as
// (income-item code, table) in order.
using ZbxIncomeTables = std::vector<std::pair<std::string, std::string>>;
// 0101=ZCGZXJMXB, 0102=WJRYXJMXB, 0401=FGZXJB, 0103=QNYCXSR.
ZbxIncomeTables DefaultZbxIncomeTables();
// The managers' option text: one "code=table" line each. Reading keeps only
// the system's income tables, since table names go into statements.
std::string ZbxIncomeTablesText(const ZbxIncomeTables& tables);
ZbxIncomeTables ParseZbxIncomeTables(const std::string& lines);

// What the listing keeps: XM and SYSBM match a part of the text; BDZT
// "00" or empty lists every state; DKZT "0"/"1" keeps only that deduction
// state, empty both.
struct ZbxListFilter {
    std::string XM, BDZT = "01", SYSBM, DKZT;
};
// The company's policies of the month that took effect on or before its
// first day and pass the filter, with their deduction state (DKZT "1" when
// the payee has a health insurance amount above 0 in one of the tables for
// the month) and the staff number of the company's taxpayer.
int LoadZbxListing(int kjywrid, const std::string& sdyf, const ZbxIncomeTables& tables, const ZbxListFilter& filter,
                   std::vector<ZbxPolicy>& out, std::string& message);

// Captions of the policy and deduction states; "" for any other code.
std::string ZbxBDZTCodeToName(const std::string& code);
std::string ZbxBDZTNameToCode(const std::string& name);
std::string ZbxDKZTCodeToName(const std::string& code);
std::string ZbxDKZTNameToCode(const std::string& name);

// ---- Export and printing -------------------------------------------------------

// Writes the policies into a copy of the shipped form "中保信商业健康保险导出模板"
// (row k holds the k-th policy, amounts as numbers). 0 with "导出成功！",
// -1 with why.
int ExportZbxPolicies(const std::vector<ZbxPolicy>& items, const std::string& fileName, std::string& message);
// Hands the policies to the report printer with the definition
// "rpt_zbxsyjkbx.xml"; a missing definition is shown to the clerk. 0 or -1
// with why (empty when the clerk was already told).
int PrintZbxPolicies(const std::vector<ZbxPolicy>& items, std::string& message);

// ---- Automatic deduction ---------------------------------------------------

// One income row of the chosen income item as the check sees it.
struct DeductIncomeRow {
    std::string NSRID, ZZLX, ZZHM;
    winsys::Currency QTSYJKBX;
};
// The checks of one policy against the income rows; sdxmName is the income
// item's name. False with field and message when it may not be deducted.
bool VerifyZbxPolicy(const ZbxPolicy& p, const std::vector<DeductIncomeRow>& rows, const std::string& sdxmName,
                     std::string& field, std::string& message);

}  // namespace tallyforge::insplat
