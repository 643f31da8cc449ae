// Real-name status texts, masking, the query's request and answer files and
// the local record of the selection form.
#include "portal/modules/companysel/companysel_realname.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/infra/file_utils.h"

namespace keelhub {
namespace {

// The text's characters as UTF-8 pieces, each with its UTF-16 width.
std::vector<std::pair<std::string, int>> RealNameUnits(const std::string& s) {
    std::vector<std::pair<std::string, int>> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > s.size()) n = 1;
        out.push_back({s.substr(i, n), n == 4 ? 2 : 1});
        i += n;
    }
    return out;
}

// One UTF-16 unit per entry (a character outside the basic plane takes two
// entries, the second empty), so positions count as the masking rules ask.
std::vector<std::string> RealNameUtf16Units(const std::string& s) {
    std::vector<std::string> units;
    for (auto& [piece, width] : RealNameUnits(s)) {
        units.push_back(piece);
        if (width == 2) units.emplace_back();
    }
    return units;
}

std::string RealNameNowStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char b[32];
    std::strftime(b, sizeof b, "%Y%m%d%H%M%S", &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char z[8];
    std::snprintf(z, sizeof z, "%03d", static_cast<int>(ms));
    return std::string(b) + z;
}

}  // namespace

std::string RealNameStatusText(const TRealNameList& list, const std::string& nsrsbh) {
    auto it = list.find(nsrsbh);
    if (it == list.end()) return {};
    bool no = false;
    for (const auto& r : it->second) {
        if (r.smrzbz == "Y") return "已实名";
        if (r.smrzbz == "N") no = true;
    }
    return no ? "未实名" : std::string();
}

std::string RealNameHintText(const TRealNameList& list, const std::string& nsrsbh) {
    auto it = list.find(nsrsbh);
    if (it == list.end()) return {};
    std::string text;
    for (const auto& r : it->second) {
        if (r.smrzbz != "Y") continue;
        if (!text.empty()) text += "\r\n";
        text += r.bdrsf + "：" + MaskRealName(r.bdrmc) + " " + MaskMobile(r.bdrsjhm);
    }
    return text;
}

std::string MaskRealName(const std::string& name) {
    const auto u = RealNameUtf16Units(name);
    if (u.size() < 2) return {};
    if (u.size() == 2) return u[0] + "*";
    std::string out = u.front();
    for (size_t i = 1; i + 1 < u.size(); ++i) out += "*";
    return out + u.back();
}

std::string MaskMobile(const std::string& mobile) {
    const auto u = RealNameUtf16Units(mobile);
    const int n = static_cast<int>(u.size());
    // (n - 5) div 2 characters, four "*", then from character k + 5 on; a
    // short text is only the four "*".
    const int k = (n - 5) / 2;
    std::string out;
    for (int i = 0; i < k; ++i) out += u[size_t(i)];
    out += "****";
    for (int i = std::max(k + 4, 0); i < n; ++i) out += u[size_t(i)];
    return out;
}

bool BuildTransmitTy81InFileReq(const std::string& nsrsbhs, std::string& file, std::string& error) {
    file = winsys::ToNativePath(winsys::IncludeTrailingSlash(basalt::GetAppPath()) + "temp/TY18REQUEST_" +
                                RealNameNowStamp() + ".xml");
    const std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML>  <SmrzxxcxRequest>    <nsrsbh>" +
                             nsrsbhs + "</nsrsbh>  </SmrzxxcxRequest></taxML>";
    portal::SaveStrToFile(file, body);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = "创建文件失败,请检查 sRequestFile :[" + file + "] ,LastErr:[" + std::to_string(errno) + "]";
        return false;
    }
    return true;
}

std::string Ty18InFiles(const std::string& file) {
    return "<?xml version=\"1.0\" encoding=\"GBK\"?><Packages><Package><TargetName></TargetName><Files><File>" + file +
           "</File></Files></Package></Packages>";
}

bool parseTy18Response(const std::string& outFiles, TRealNameList& list,
                       const std::map<std::string, std::string>& qyidOf) {
    if (outFiles.empty()) {
        basalt::WriteDebugLog("parseTy18Response  Technical Message  outFileData: is Empty.");
        return false;
    }
    try {
        pugi::xml_document package;
        if (!package.load_string(outFiles.c_str())) return false;
        pugi::xml_node first = package.document_element().first_child();
        const std::string local = winsys::Trim(first.child("Files").first_child().text().get());
        basalt::WriteDebugLog("parseTy18Response Business Message   Local Path:[" + local + "]");
        pugi::xml_document answer;
        const std::string content = portal::LoadStrFromFile(winsys::ToNativePath(local));
        if (!answer.load_string(content.c_str())) return false;
        pugi::xml_node grid = answer.document_element().child("smrzxxGrid");
        if (!grid) return true;
        TRealNameList found;
        for (pugi::xml_node row : grid.children()) {
            if (std::string(row.name()) != "smrzxxGridlb") {
                basalt::WriteDebugLog("服务端返回文件格式不正确,请检查!");
                return false;
            }
            const std::string nsrsbh = winsys::Trim(row.child("nsrsbh").text().get());
            if (nsrsbh.empty() || !row.child("smrzxx")) continue;
            auto q = qyidOf.find(nsrsbh);
            std::vector<TSMRZXX>& records = found[nsrsbh];
            for (pugi::xml_node r : row.children("smrzxx")) {
                TSMRZXX rec;
                rec.QYID = q == qyidOf.end() ? std::string() : q->second;
                rec.smrzbz = winsys::Trim(r.child("smrzbz").text().get());
                rec.bdrzjhm = winsys::Trim(r.child("bdrzjhm").text().get());
                rec.bdrmc = winsys::Trim(r.child("bdrmc").text().get());
                rec.bdrsf = winsys::Trim(r.child("bdrsf").text().get());
                rec.bdrsjhm = winsys::Trim(r.child("bdrsjhm").text().get());
                records.push_back(rec);
            }
        }
        for (auto& [nsrsbh, records] : found) list[nsrsbh] = std::move(records);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SaveSMXXToLocal(const TRealNameList& list) {
    basalt::WriteDebugLog("begin SaveSMXXToLocal ");
    bool ok = true;
    try {
        const std::string folder = winsys::ToNativePath(basalt::GetSubAppUserPath("01"));
        winsys::ForceDirectories(folder);
        const std::string file = winsys::IncludeTrailingSlash(folder) + "NsrSmxx.ini";
        for (const auto& [nsrsbh, records] : list) {
            if (nsrsbh.empty()) continue;
            for (size_t i = 0; i < records.size(); ++i) {
                // The ID number and mobile stay out of the file: nothing reads
                // them back, and the file is not enciphered.
                const std::string section = nsrsbh + "_" + std::to_string(i);
                ok = basalt::WriteIniValueStr(file, section, "SMRZBZ", records[i].smrzbz) && ok;
                ok = basalt::WriteIniValueStr(file, section, "BDRMC", records[i].bdrmc) && ok;
                ok = basalt::WriteIniValueStr(file, section, "BDRSF", records[i].bdrsf) && ok;
            }
        }
        ::chmod(file.c_str(), 0600);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("SaveSMXXToLocal err :") + e.what());
        ok = false;
    }
    basalt::WriteDebugLog("end SaveSMXXToLocal");
    return ok;
}

std::vector<std::vector<std::string>> RealNameBatches(const std::vector<std::string>& nsrsbhs) {
    std::vector<std::vector<std::string>> batches;
    for (size_t i = 0; i < nsrsbhs.size(); i += 20) {
        std::vector<std::string> batch;
        for (size_t j = i; j < nsrsbhs.size() && j < i + 20; ++j)
            if (!nsrsbhs[j].empty()) batch.push_back(nsrsbhs[j]);
        batches.push_back(std::move(batch));
    }
    return batches;
}

TRealNameQueryOutcome RunRealNameQuery(void* control, const std::string& funcCode,
                                       const std::vector<std::pair<std::string, std::string>>& rows,
                                       TRealNameList& list) {
    std::vector<std::string> all;
    std::map<std::string, std::string> qyidOf;
    for (const auto& [nsrsbh, qyid] : rows) {
        all.push_back(nsrsbh);
        if (!nsrsbh.empty()) qyidOf[nsrsbh] = qyid;
    }
    TRealNameQueryOutcome outcome;
    for (const auto& batch : RealNameBatches(all)) {
        std::string joined;
        for (const auto& n : batch) joined += (joined.empty() ? "" : ",") + n;
        std::string file, error;
        if (!BuildTransmitTy81InFileReq(joined, file, error)) {
            basalt::WriteDebugLog("BuildTransmitTy81InFileReq 失败! ErrMsg:[" + error + "]");
            outcome.step = TRealNameQueryStep::RequestFile;
            return outcome;
        }
        std::string p = portal::SetFuncParamsValue("", "qqbh", "GS.TY18");
        p = portal::SetFuncParamsValue(p, "infiles", Ty18InFiles(file));
        portal::TParamsBuffer buffer(p, 102400);
        if (!basalt::ExecuteFunc(control, funcCode, buffer.Data(), buffer.Size())) {
            outcome.step = TRealNameQueryStep::Call;
            return outcome;
        }
        const std::string answer = buffer.Text();
        const std::string code = portal::GetFuncParamsValue(answer, "ResultCode");
        const std::string task = portal::GetFuncParamsValue(answer, "TaskParams");
        outcome.serverMessage = portal::GetFuncParamsValue(task, "ResultMsgStr");
        basalt::WriteDebugLog("GS.TY18 Return TaskParams ResultCode:[" + code + "],ResultMsgStr:[" +
                              outcome.serverMessage + "]");
        if (code != "0") {
            outcome.step = TRealNameQueryStep::Server;
            return outcome;
        }
        const std::string outFiles = portal::GetFuncParamsValue(answer, "outfiles");
        if (!parseTy18Response(outFiles, list, qyidOf)) {
            basalt::WriteDebugLog("parseTy18Response 失败! outFile:[" + outFiles + "],ErrMsg:[]");
            outcome.step = TRealNameQueryStep::Answer;
            return outcome;
        }
    }
    outcome.serverMessage.clear();
    return outcome;
}

}  // namespace keelhub
