// The declared information download: J077, the private work folder, the
// answer's archive and the three workbooks.
#include "subapp/views/sheafview/nsr/sbxx_download.h"

#include <QByteArray>
#include <QDate>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <unistd.h>

#include "contracts/services/base_funcs.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/helmforge/dkdj_zip.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace sheafview {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordType = "BDA0610135";
// Compared with the name DocumentTypeName returns, so it must match the dictionary's wording
// exactly.
constexpr const char* kSFZName = "居民身份证";
// Both compared with the answer's skfdfsMc and written into the workbooks, so the wording matters
// on both sides.
constexpr const char* kEmployerFull = "雇主全额负担";
constexpr const char* kSelfBorne = "自行负担";
// An answer the program cannot read: the clerk learns the download failed.
constexpr const char* kGarbledAnswer = "局端返回的申报信息无法识别，下载失败，请稍后重试。";

// The work folder of one download, private to the user and removed with
// everything in it when the download ends.
class TSbxxWorkFolder {
public:
    // mkdtemp replaces the six X with a unique ending and creates the folder with access for its
    // owner only, so two downloads never share one. On failure path_ stays empty, which the caller
    // must check; an error in creating the parent shows up the same way.
    explicit TSbxxWorkFolder(const std::string& parent) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        std::string pattern = (fs::path(parent) / "SBXX_XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TSbxxWorkFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        // The error_code form doesn't throw, which matters in a destructor that may run while an
        // exception is passing through. A folder that can't be removed is only logged.
        fs::remove_all(path_, ec);
        if (ec) svcbase::LogMessage("[TDownLoadNsr]临时目录未能删除：" + ec.message());
    }
    // A copy would remove the folder while the other object still uses it.
    TSbxxWorkFolder(const TSbxxWorkFolder&) = delete;
    TSbxxWorkFolder& operator=(const TSbxxWorkFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The process number is the same on each call, so callers must not rely on this value alone to
// keep names apart. DealWithDataStr adds a different ending to each of its names.
std::string SbxxUnique() {
    auto funcs = globalvars::GetBaseFuncs();
    return funcs ? funcs->CreateUniqueID() : std::to_string(::getpid());
}

// Maps each child element's name to its text. Of several children with the same name the last one
// wins; text and comments between the elements are skipped.
void SbxxReadChildren(const pugi::xml_node& node, std::map<std::string, std::string>& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out[c.name()] = c.text().get();
}

// The progress window of the host, closed on every way out.
class TSbxxProgress {
public:
    // Without a UI service view_ stays null and the calls do nothing, so the download also runs
    // without a window.
    TSbxxProgress(const std::string& text, int max) {
        if (auto ui = globalvars::GetUIService()) view_ = ui->GetProgressView();
        if (view_) view_->Show(text, max, "进度");
    }
    ~TSbxxProgress() {
        if (view_) view_->Close();
    }
    void Position(int p) {
        if (view_) view_->SetPosition(p);
    }

private:
    svc::Ref<svc::IProgressView> view_;
};

}  // namespace

// What sets the three workbooks apart; ExportBook does the work they share. The instances are
// filled by position, so the order of the fields must stay in step with the three initializers.
struct TDownLoadNsr::TExporter {
    const char* log;
    std::vector<std::string> items;   // income items kept
    const char* templateName;
    const char* bookName;
    const char* missing;
    const char* unreadable;
    const char* progress;
    TSbxxCells (TDownLoadNsr::*cells)(const TSbxxRow&);
};

// A missing field reads as an empty string and is not an error.
std::string TSbxxRow::Field(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

std::string TSbxxRow::Detail(const std::string& name) const {
    auto it = detail.find(name);
    return it == detail.end() ? std::string() : it->second;
}

// The conditions are tried in turn and a later hit replaces an earlier one, so zh 04 to 06 decide
// whatever zw is. A missing zw counts as not "1": zh "02" gives formula 2 without it and formula 3
// with zw "1". Any other zh gives an empty text.
std::string WjrFormulaText(const TSbxxRow& row) {
    const std::string zw = row.Detail("zwDm"), zh = row.Detail("zhjzqkDm");
    std::string text;
    if (zw == "1" && (zh == "02" || zh == "03")) text = "公式(3) 满1年不超过5年(外籍高管满90或183天不超过5年)";
    if (zw == "1" && zh == "01") text = "公式(5) 外籍高管不超过90天或183天";
    if (zw != "1" && zh == "01") text = "公式(1) 不超过90天或183天";
    if (zw != "1" && zh == "02") text = "公式(2) 超过90天或183天但不满1年";
    if (zw != "1" && zh == "03") text = "公式(3) 满1年不超过5年(外籍高管满90或183天不超过5年)";
    if (zh == "04" || zh == "05" || zh == "06") text = "公式(4) 居住满5年以上";
    return text;
}

// Makes a single folder name out of agent data that may hold any character: "A/B" with code 12
// becomes "A_B(12)_人员及工资信息".
std::string SbxxOutputFolderName(const std::string& agentName, const std::string& agentCode) {
    std::string name = agentName + "(" + agentCode + ")_人员及工资信息";
    std::string safe;
    for (char c : name) {
        // The cast is needed for the Chinese text: its UTF-8 bytes are negative where char is
        // signed, and without the cast they would all count as control characters and become
        // underscores.
        const bool bad = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                         c == '>' || c == '|' || (static_cast<unsigned char>(c) < 0x20);
        safe += bad ? '_' : c;
    }
    // No part of the name may climb: dots at either end are replaced too.
    while (!safe.empty() && safe.front() == '.') safe.front() = '_';
    while (!safe.empty() && safe.back() == '.') safe.back() = '_';
    return safe;
}

// False means that the file can't be parsed or has no kjgrsdsbgbs element. An element without rows
// is a success with an empty list.
bool ReadSbxxRows(const std::string& xmlFile, std::vector<TSbxxRow>& rows) {
    rows.clear();
    pugi::xml_document doc;
    if (!doc.load_file(winsys::ToNativePath(xmlFile).c_str())) return false;
    // Accepts kjgrsdsbgbBzds inside a root element or, on the next line, as the root itself. A
    // missing step gives a null node whose child is null again, so one test at the end is enough.
    pugi::xml_node list = doc.document_element().child("kjgrsdsbgbBzds").child("body").child("kjgrsdsbgbs");
    if (!list) list = doc.child("kjgrsdsbgbBzds").child("body").child("kjgrsdsbgbs");
    if (!list) return false;
    for (pugi::xml_node r = list.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element) continue;
        TSbxxRow row;
        SbxxReadChildren(r, row.fields);
        // The nested block gets a map of its own, because names such as sre are looked up in both.
        // Its entry among the plain fields is erased, as it is a container and not a value.
        if (pugi::xml_node d = r.child("kjgrsdsbgbMxXpzd")) {
            row.hasDetail = true;
            SbxxReadChildren(d, row.detail);
            row.fields.erase("kjgrsdsbgbMxXpzd");
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// Tell is optional; without it the messages are dropped and only the return value reports the
// outcome.
void TDownLoadNsr::Say(const std::string& text) {
    if (Tell) Tell(text);
}

// Gives the month as yyyyMM. The request's period and the workbook names both come from here, so
// they speak of the same month.
std::string TDownLoadNsr::PriorMonth() {
    const std::string month = globalvars::GetSBInfo()->GetSDYF();
    return globalvars::GetBaseFuncs()->GetPriorMonth(month);
}

std::string TDownLoadNsr::RequestBody() {
    const std::string prior = PriorMonth();
    // A text without a day gives the first of the month, and a month on less a day gives its last:
    // "202402" becomes 2024-02-01 and 2024-02-29, whatever the month's length.
    QDate first = QDate::fromString(QString::fromStdString(prior), QStringLiteral("yyyyMM"));
    QDate last = first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
    nlohmann::json body;
    body["yblsh"] = SbxxUnique();
    auto agent = globalvars::GetKjywrInfo();
    body["kjywrdjxh"] = agent ? agent->GetDJXH() : std::string();
    // An invalid month turns into two empty dates, because toString of an invalid QDate is empty.
    body["skssqq"] = first.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    body["skssqz"] = last.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    body["yzpzzlDm"] = kRecordType;
    return body.dump();
}

// Posts the request, checks the answer layer by layer and passes its Base64 text to
// DealWithDataStr. Returns 0 on success and -1 otherwise; exceptions are caught here and logged.
int TDownLoadNsr::DownLoadSbxx(const std::string& folder) {
    svcbase::MethodTrace trace("TDownLoadNsr.DownLoadSbxx");
    try {
        auto net = globalvars::GetNetManagerJson();
        if (!net) throw std::runtime_error("创建JSON网络管理接口失败！");
        svc::Ref<svc::INetInfo> info = net->NewNetInfo("J077");
        if (!info) throw std::runtime_error("J077请求创建失败。");
        info->SetRequestText(RequestBody());
        int posted = -1;
        std::string answer;
        {
            // The inner block closes the progress window before any message below is shown, also
            // when the post throws.
            TSbxxProgress progress("正在下载申报信息，请稍等", 100);
            posted = net->HttpPost(info.get());
            answer = info->GetResponseText();
        }
        // Tested before the post's result, so an answer that never arrived gets the network
        // message whatever HttpPost returned.
        if (answer.empty()) {
            Say("网络异常，未收到局端反馈信息，请稍后重试。");
            return -1;
        }
        if (posted == -1) {
            // An answer the network layer could not read has no reason of
            // its own: the clerk still learns that the download failed.
            const std::string why = net->GetLastError()->GetErrorMsg();
            Say(why.empty() ? std::string(kGarbledAnswer) : why);
            return -1;
        }
        // With exceptions switched off, malformed text gives a value that is not an object, and
        // the next test catches it together with the wrong shapes.
        const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
        // contains must come before the access: operator[] on a const JSON object requires the key
        // to exist.
        if (!j.is_object() || !j.contains("data") || !j["data"].is_array()) {
            trace.Fail("申报信息的应答不是含data数组的JSON对象。");
            Say(kGarbledAnswer);
            return -1;
        }
        // An empty array is a readable answer without any declarations, so it gets its own
        // message.
        if (j["data"].empty()) {
            Say("未查询到申报信息。");
            return -1;
        }
        // Only the first element is used; its data member must be the Base64 text.
        const nlohmann::json& first = j["data"].front();
        if (!first.is_object() || !first.contains("data") || !first["data"].is_string()) {
            trace.Fail("申报信息的应答缺少data文本。");
            Say(kGarbledAnswer);
            return -1;
        }
        // The folder must live until DealWithDataStr has returned, since its destructor deletes
        // all the intermediate files.
        TSbxxWorkFolder work(globalvars::GetSubAppInfo()->GetTempPath());
        if (work.Path().empty()) throw std::runtime_error("无法建立临时目录。");
        work_ = work.Path();
        const int result = DealWithDataStr(first["data"].get<std::string>(), folder);
        // work_ only holds the path, and the folder goes away at the end of this block. Clearing
        // it makes a later DealWithDataStr outside a download stop at its first check. The catch
        // block does the same.
        work_.clear();
        return result;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        work_.clear();
        return -1;
    }
}

// Takes the text through four stages inside work_: decoded bytes in a file, the decrypted file,
// the unpacked folder and the first file in it, which goes on to DealWithDecryptFile.
int TDownLoadNsr::DealWithDataStr(const std::string& base64, const std::string& folder) {
    svcbase::MethodTrace trace("TDownLoadNsr.DealWithDataStr");
    try {
        if (work_.empty()) throw std::runtime_error("没有临时目录。");
        // By default Qt skips characters that aren't Base64 and decodes the rest. With this option
        // a damaged text fails here and not later as a puzzling decryption error.
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            trace.Fail("应答的Base64文本无法解码。");
            Say(kGarbledAnswer);
            return -1;
        }
        const std::string encrypted = (fs::path(work_) / (SbxxUnique() + "_SBXX_Encrypt.dat")).string();
        const std::string decrypted = (fs::path(work_) / (SbxxUnique() + "_SBXX_Decrypt.dat")).string();
        const std::string unpacked = (fs::path(work_) / (SbxxUnique() + "_SBXX")).string();
        {
            // The block closes the stream, so its buffer is written out before DecryptDataFile
            // gets the file's name.
            std::ofstream out(encrypted, std::ios::binary);
            out.write(decoded.decoded.constData(), decoded.decoded.size());
            if (!out) throw std::runtime_error("写临时文件失败。");
        }
        auto hub = globalvars::GetGlobalVars();
        if (!globalvars::GetBaseFuncs()->DecryptDataFile(encrypted, decrypted, 1, hub->GetDataFileKey())) {
            Say("系统异常，解密失败。");
            return -1;
        }
        std::vector<std::string> files;
        std::string why;
        if (!helmforge::UnzipToFolder(decrypted, unpacked, "", files, why, globalvars::AnswerLimitBytes())) {
            // The detailed reason goes to the log, while the clerk sees a general message.
            trace.Fail(why);
            Say("系统异常，解压缩失败。");
            return -1;
        }
        // Covers an archive with no entries as well as one whose first entry is not a regular
        // file. Further files are ignored.
        if (files.empty() || !fs::is_regular_file(files.front())) {
            Say("系统异常，未找到反馈文件。");
            return -1;
        }
        return DealWithDecryptFile(files.front(), folder);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

// Reads the rows once and hands the same list to all three exports, each of which picks its own.
int TDownLoadNsr::DealWithDecryptFile(const std::string& xmlFile, const std::string& folder) {
    svcbase::MethodTrace trace("TDownLoadNsr.DealWithDecryptFile");
    try {
        std::vector<TSbxxRow> rows;
        if (!ReadSbxxRows(xmlFile, rows)) {
            trace.Fail("反馈文件中没有kjgrsdsbgbs。");
            Say(kGarbledAnswer);
            return -1;
        }
        auto agent = globalvars::GetKjywrInfo();
        // Without agent data the name is still usable: "()_人员及工资信息".
        const std::string name = SbxxOutputFolderName(agent ? agent->GetKJYWRMC() : std::string(),
                                                      agent ? agent->GetKJYWRBM() : std::string());
        const fs::path out = fs::path(winsys::ToNativePath(folder)) / name;
        // An existing folder is fine and is used again. A folder that can't be created throws,
        // which ends in the catch block below.
        fs::create_directories(out);
        // The exports run in this order and the first failure ends the download; workbooks already
        // saved stay in the folder.
        for (auto step : {&TDownLoadNsr::ExportRyxx, &TDownLoadNsr::ExportZcgzxj, &TDownLoadNsr::ExportWjrgzxj})
            if ((this->*step)(out.string(), rows) != 0) return -1;
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

int TDownLoadNsr::ExportRyxx(const std::string& outFolder, const std::vector<TSbxxRow>& rows) {
    // The staff workbook takes the rows of both income items, while each of the two salary
    // workbooks takes one. The codes here are the old ones; ExportBook converts them before
    // comparing.
    static const TExporter kind{"TDownLoadNsr.ExportRyxx", {"0101", "0102"}, "人员信息.xlsx", "_人员信息.xlsx",
                                "下载人员信息失败，模板文件不存在。", "读取人员信息模板文件出错！",
                                "正在导出人员信息，请稍等", &TDownLoadNsr::RyxxCells};
    return ExportBook(kind, outFolder, rows);
}

int TDownLoadNsr::ExportZcgzxj(const std::string& outFolder, const std::vector<TSbxxRow>& rows) {
    static const TExporter kind{"TDownLoadNsr.ExportZcgzxj", {"0101"}, "正常工资薪金.xlsx", "_正常工资薪金.xlsx",
                                "下载正常工资薪金失败，模板文件不存在。", "读取[正常工资薪金]模板文件出错！",
                                "正在导出正常工资薪金信息，请稍等", &TDownLoadNsr::ZcgzxjCells};
    return ExportBook(kind, outFolder, rows);
}

int TDownLoadNsr::ExportWjrgzxj(const std::string& outFolder, const std::vector<TSbxxRow>& rows) {
    static const TExporter kind{"TDownLoadNsr.ExportWjrgzxj", {"0102"}, "外籍人员正常工资薪金.xlsx",
                                "_外籍人员正常工资薪金.xlsx", "下载外籍人员正常工资薪金失败，模板文件不存在。",
                                "读取[外籍人员正常工资薪金]模板文件出错！", "正在导出外籍人正常工资薪金信息，请稍等",
                                &TDownLoadNsr::WjrgzxjCells};
    return ExportBook(kind, outFolder, rows);
}

// Fills the opened template in memory and saves it under another name in outFolder, so the
// template can serve the next download.
int TDownLoadNsr::ExportBook(const TExporter& kind, const std::string& outFolder, const std::vector<TSbxxRow>& rows) {
    svcbase::MethodTrace trace(kind.log);
    try {
        const std::string templ =
            winsys::ToNativePath(globalvars::GetSubAppInfo()->GetHelpPath() + "zy\\" + kind.templateName);
        if (!fs::exists(templ)) {
            Say(kind.missing);
            return -1;
        }
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(templ)) {
            Say(kind.unreadable);
            return -1;
        }
        svc::Ref<svc::ICells> cells = excel->GetSheet()->GetCells();
        std::vector<std::string> codes;
        // The rows carry new income codes in sdxmdm, so the kept items are converted first, once
        // for all rows.
        for (const std::string& item : kind.items) codes.push_back(NewStyleIncomeCode(item));
        {
            TSbxxProgress progress(kind.progress, int(rows.size()));
            // n counts the rows written and i the rows read. If the second of three rows is
            // skipped, the third is written as number 2 and the sheet has no gap, while the
            // progress bar still moves on for every row.
            int n = 0;
            for (size_t i = 0; i < rows.size(); ++i) {
                progress.Position(int(i) + 1);
                const std::string code = rows[i].Field("sdxmdm");
                if (code.empty() || std::find(codes.begin(), codes.end(), code) == codes.end()) continue;
                ++n;
                for (const auto& [col, text] : (this->*kind.cells)(rows[i])) cells->SetCellText(col, n, text);
            }
        }
        const QString month = QString::fromStdString(PriorMonth());
        // "202403" gives "2024年03月" and the file "2024年03月_人员信息.xlsx". A month of another length
        // leaves the label out, and the name then starts with the underscore.
        const std::string label =
            month.size() == 6 ? (month.left(4) + QStringLiteral("年") + month.mid(4, 2) + QStringLiteral("月")).toStdString()
                              : std::string();
        const std::string target = (fs::path(outFolder) / (label + kind.bookName)).string();
        if (!excel->SaveToFile(target)) {
            Say("写文件失败，失败原因：" + excel->GetErrorText());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

// Without a dictionary, or without a new code for this item, the code is returned unchanged, so
// the rows are then compared with the old one.
std::string TDownLoadNsr::NewStyleIncomeCode(const std::string& code) {
    auto dict = svcbase::GetSDXMCodeDict();
    return dict ? dict->GetSDXMDMNew(code).value_or(code) : code;
}

// Converts the answer's code to the dictionary's own and looks up its name, keeping the old value
// where there is no conversion. The result is stored by code, because the rows repeat a few types;
// an empty name is stored too and isn't looked up again.
std::string TDownLoadNsr::DocumentTypeName(const std::string& exchangeCode) {
    auto it = typeNames_.find(exchangeCode);
    if (it != typeNames_.end()) return it->second;
    std::string name;
    if (auto dict = svcbase::GetZZLXCodeDict()) {
        const std::string own = dict->GetOldCode(exchangeCode).value_or(exchangeCode);
        name = dict->GetNameByCode(own).value_or("");
    }
    typeNames_[exchangeCode] = name;
    return name;
}

// Every workbook: the name in column 1, the document type's name in 2, the
// number in 3.
static void SbxxCommonCells(TDownLoadNsr& d, const TSbxxRow& row, TSbxxCells& cells, std::string& typeName,
                        std::string (TDownLoadNsr::*typeOf)(const std::string&)) {
    if (row.HasField("nsrxm")) cells.emplace_back(1, row.Field("nsrxm"));
    // typeName is set in either case, so the caller can compare it even when the row has no type.
    // Cells are added only for fields that are present; for the others the template's cell stays
    // as it is.
    typeName = row.HasField("zzlxdm") ? (d.*typeOf)(row.Field("zzlxdm")) : std::string();
    if (row.HasField("zzlxdm")) cells.emplace_back(2, typeName);
    if (row.HasField("zzhm")) cells.emplace_back(3, row.Field("zzhm"));
}

TSbxxCells TDownLoadNsr::RyxxCells(const TSbxxRow& row) {
    TSbxxCells cells;
    std::string typeName;
    SbxxCommonCells(*this, row, cells, typeName, &TDownLoadNsr::DocumentTypeName);
    // An identity card settles the country without a lookup. An unknown or missing type has an
    // empty name and takes this branch, where a row without gjhdqszdm leaves column 4 out.
    if (typeName != kSFZName) {
        if (row.HasField("gjhdqszdm")) {
            std::string country;
            if (auto dict = svcbase::GetGJDQCodeDict()) country = dict->GetNameByCode(row.Field("gjhdqszdm")).value_or("");
            cells.emplace_back(4, country);
        }
    } else {
        cells.emplace_back(4, "中国");
    }
    // Columns 7 and 8 are the same for every person and don't come from the answer.
    cells.emplace_back(7, "正常");
    cells.emplace_back(8, "是");
    return cells;
}

TSbxxCells TDownLoadNsr::ZcgzxjCells(const TSbxxRow& row) {
    TSbxxCells cells;
    std::string typeName;
    SbxxCommonCells(*this, row, cells, typeName, &TDownLoadNsr::DocumentTypeName);
    const bool employer = row.hasDetail && row.Detail("skfdfsMc") == kEmployerFull;
    // Anything but the full employer burden, including a row without detail, is written as borne
    // by the person.
    cells.emplace_back(4, employer ? kEmployerFull : kSelfBorne);
    if (row.hasDetail) {
        // The income field follows the burden: sre with full employer burden, hssre otherwise. If
        // the detail lacks that field, column 5 is left out; the row's own sre is used only when
        // there is no detail at all.
        const char* income = employer ? "sre" : "hssre";
        if (row.HasDetail(income)) cells.emplace_back(5, row.Detail(income));
    } else if (row.HasField("sre")) {
        cells.emplace_back(5, row.Field("sre"));
    }
    // Pairs of target column and field name, read from the row itself and not from its detail.
    // zykcdjze fills both 18 and 20; 19 between them gets a fixed value below.
    const std::pair<int, const char*> plain[] = {{6, "mssdje"},  {7, "ylbxje"},      {8, "yilbxje"},   {9, "sybxje"},
                                                 {10, "zfgjjje"}, {11, "yxkcdfye"},  {12, "nj"},       {13, "syjkx"},
                                                 {16, "sqkcxmqtje"}, {17, "jcfye"}, {18, "zykcdjze"}, {20, "zykcdjze"},
                                                 {21, "jmse"},    {22, "ykjse"},     {23, "bz"}};
    for (const auto& [col, name] : plain)
        if (row.HasField(name)) cells.emplace_back(col, row.Field(name));
    cells.emplace_back(19, "1.0");
    return cells;
}

TSbxxCells TDownLoadNsr::WjrgzxjCells(const TSbxxRow& row) {
    TSbxxCells cells;
    std::string typeName;
    SbxxCommonCells(*this, row, cells, typeName, &TDownLoadNsr::DocumentTypeName);
    std::string burden = kSelfBorne;
    if (row.hasDetail) {
        const std::string named = row.Detail("skfdfsMc");
        // Only these three wordings are passed on to the sheet; any other text, or none, becomes
        // kSelfBorne.
        if (named == kEmployerFull || named == "雇主定额负担" || named == "雇主比例负担") burden = named;
    }
    cells.emplace_back(4, burden);
    // Without a detail block the detail map is empty, so columns 5 to 9 are simply left out.
    if (row.HasDetail("gzfdsk")) cells.emplace_back(5, row.Detail("gzfdsk"));
    if (row.HasDetail("gzfdbl")) cells.emplace_back(6, row.Detail("gzfdbl"));
    if (const std::string formula = WjrFormulaText(row); !formula.empty()) cells.emplace_back(7, formula);
    if (row.HasDetail("byzhgzts")) cells.emplace_back(8, row.Detail("byzhgzts"));
    if (row.HasDetail("byjwgzts")) cells.emplace_back(9, row.Detail("byjwgzts"));
    if (row.hasDetail) {
        // Tax borne by the person selects the two hssre fields, and each of the three employer
        // kinds the two sre fields. Both columns must use the same choice, which is why it is made
        // once.
        const bool self = burden == kSelfBorne;
        const char* inside = self ? "hssrejnqyzf" : "srejnqyzf";
        const char* outside = self ? "hssrejwqyzf" : "srejwqyzf";
        if (row.HasDetail(inside)) cells.emplace_back(10, row.Detail(inside));
        if (row.HasDetail(outside)) cells.emplace_back(11, row.Detail(outside));
    } else if (row.HasField("sre")) {
        // Without detail the income isn't split, so the whole amount goes into column 10 and
        // column 11 is left out.
        cells.emplace_back(10, row.Field("sre"));
    }
    // The same fields as in ZcgzxjCells at this sheet's column numbers, apart from ykjse and
    // jcfye, which are not written here. zykcdjze again fills two columns, 33 and 35, around the
    // fixed 34.
    const std::pair<int, const char*> plain[] = {{14, "ylbxje"},     {15, "yilbxje"},  {16, "sybxje"},  {17, "zfgjjje"},
                                                 {18, "yxkcdfye"},   {19, "nj"},       {20, "syjkx"},   {23, "sqkcxmqtje"},
                                                 {32, "mssdje"},     {33, "zykcdjze"}, {35, "zykcdjze"}, {36, "jmse"},
                                                 {37, "bz"}};
    for (const auto& [col, name] : plain)
        if (row.HasField(name)) cells.emplace_back(col, row.Field(name));
    cells.emplace_back(34, "1.0");
    return cells;
}

}  // namespace sheafview
