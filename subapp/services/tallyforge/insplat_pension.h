// The insurance platform's tax-deferred pension policies: J060 download of
// the month's policies into SYYLBXMXB_ZBX, listing with filters and the
// deduction state, the J061 upload after an accepted declaration, the
// automatic deduction into the income rows, and export and printing.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/winsys/money.h"

namespace tallyforge::insplat {

// One downloaded pension policy (a row of SYYLBXMXB_ZBX). LSID is the
// platform's record id ("sxclsjid"); DKZT ("0"/"1") and GH are worked out
// when loading, never stored.
struct ZbxPensionPolicy {
    std::string LSID, NSRID, XM, GJ, ZZLX, ZZHM, SYYLZHBH, BSJYM, JFQQ, JFQZ, SBKCYF, SJXGSJ, BDZT = "01", DKZT, GH;
    winsys::Currency NDBF, YDBF, YDPJBF, BQKCJE;
};

// The list filters: parts of name, account code and tax check code; DKZT
// "0" or "1" (empty: all).
struct ZbxPensionCondition {
    std::string XM, SYYLZHBH, BSJYM, DKZT;
};

// "0" → "未抵扣", "1" → "已抵扣", anything else → "".
std::string PensionDKZTCodeToName(const std::string& code);
// "未抵扣" → "0", "已抵扣" → "1", anything else → "".
std::string PensionDKZTNameToCode(const std::string& name);

// The J060 body of the income month "YYYYMM".
std::string BuildJ060Body(const std::string& sdyf);
// The policies of a J060 answer; false when the answer is no JSON object
// (an object without a "data" array counts as no policies). sdyf is the
// month a policy without "sbkcyf" is declared in; zzlxMap converts the
// exchange certificate code to the local one.
bool ParseJ060Answer(const std::string& answer, const std::string& sdyf, std::vector<ZbxPensionPolicy>& out,
                     std::string (*zzlxMap)(const std::string&) = nullptr);

// One deduction row the J061 upload reports.
struct J061Row {
    std::string XM, GJ, ZJLX, ZJHM, SYYLZHBH, BSJYM, SBKCYF_Q, SBKCYF_Z;
    winsys::Currency NDBF, YDBF, BQKCJE;
};
// The J061 body; "ndbf" is left out when it is 0, rows with a negative YDBF
// are left out.
std::string BuildJ061Body(const std::string& sdyf, const std::string& fbscsj, const std::vector<J061Row>& rows);

// ---- Stored data (the current company's rows only) ------------------------

// Replaces the company's download of the month, all or nothing.
int SaveZbxPensionPolicies(int kjywrid, const std::string& sdyf, const std::vector<ZbxPensionPolicy>& items,
                           std::string& message);
// The company's stored policies of the month that pass the condition, with
// their deduction state (a policy counts as deducted when its payee has a
// pension amount above 0 in one of the month's income tables).
int LoadZbxPensionPolicies(int kjywrid, const std::string& sdyf, const ZbxPensionCondition& condition,
                           std::vector<ZbxPensionPolicy>& out, std::string& message);
// The same with the income tables that decide the deduction state, as
// (income-item code, table); tables that are not income tables are left
// out, and a list left empty is refused ("查询数据异常，请联系软件开发商。").
int LoadZbxPensionPolicies(int kjywrid, const std::string& sdyf,
                           const std::vector<std::pair<std::string, std::string>>& tables,
                           const ZbxPensionCondition& condition, std::vector<ZbxPensionPolicy>& out,
                           std::string& message);
// NSRID and GH of each policy from the company's taxpayer with the same
// certificate (both empty when there is none).
int MatchZbxPensionTaxpayers(int kjywrid, std::vector<ZbxPensionPolicy>& items, std::string& message);
// Fills missing taxpayer ids of the company's download from its own taxpayers.
int FillZbxPensionNsrIds(int kjywrid, std::string& message);
// The rows J061 reports: SB0603 deduction rows of the month joined with the
// company's own taxpayer rows.
int LoadJ061Rows(int kjywrid, const std::string& sdyf, std::vector<J061Row>& out, std::string& message);

// ---- Exchanges (current company and month) ----------------------------------

// J060: downloads the month's policies, replaces the stored download and
// hands the policies back. 0 or -1 with the message.
// step as for J024's download (10, 50, 60, 100); code hears the failure's
// error number. An answer that is no JSON fails with an empty message.
int DownLoadSYYLBXXX(std::vector<ZbxPensionPolicy>& items, std::string& message,
                     const std::function<void(int)>& step = {}, int* code = nullptr);

// J061: reports the month's SB0603 pension deductions. Meant to be called
// after the month's declaration was accepted, with its declaration time
// ("yyyy-MM-dd HH:mm:ss") as fbscsj. Nothing to report, or the month was
// reported already: 0 without a request. The month's mark in the database
// sends it once (InsplatUploadOnce): a post whose answer could not be
// recorded leaves the month marked posted, and it is not sent again.
int UpLoadSYYLBXXX(const std::string& fbscsj, std::string& message, int* code = nullptr);
// The same for a given company and month (the accepted declaration's,
// which need not be the month in hand).
int UpLoadSYYLBXXX(int kjywrid, const std::string& sdyf, const std::string& fbscsj, std::string& message,
                   int* code = nullptr);

// ---- Automatic deduction, export, printing ----------------------------------

// One income row of the chosen income item as the check sees it.
struct PensionIncomeRow {
    std::string NSRID, ZZLX, ZZHM;
    winsys::Currency QTSYYLBX;
};
// The checks of one policy against the income rows; sdxmName is the income
// item's name. False with field and message when it may not be deducted.
bool VerifyZbxPensionPolicy(const ZbxPensionPolicy& p, const std::vector<PensionIncomeRow>& rows,
                            const std::string& sdxmName, std::string& field, std::string& message);

struct PensionDeductResult {
    int passed = 0;
    int failed = 0;
    // "自动扣除结果信息" with one block per refused policy and the summary.
    std::string report;
};
// "自动扣除": chosen are policies of the current company's download of the
// month (matched to the stored rows by LSID after the taxpayer-id fill).
// Each passing policy raises QTSYYLBX of its payee's income rows of the
// item sdxm (at most 1000), the rows' tax is computed again, and a
// SYYLBXMXB row (SJLY 0) is written, all in one transaction. 0 also when
// no policy passed; -1 with message otherwise.
// code hears the failure's error number.
int ImportSYYLBXToDKDJ(const std::vector<ZbxPensionPolicy>& chosen, const std::string& sdxm,
                       PensionDeductResult& result, std::string& message, int* code = nullptr);

// Writes the policies into the export template (rows 1..n of its first
// sheet) and saves the workbook as fileName. 0 or -1 with the message.
int ExportZbxPensionPolicies(const std::vector<ZbxPensionPolicy>& items, const std::string& fileName,
                             std::string& message);
// Prints the policies through the host's report printing.
int PrintZbxPensionPolicies(const std::vector<ZbxPensionPolicy>& items, std::string& message);

}  // namespace tallyforge::insplat
