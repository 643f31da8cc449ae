// The task library binding: buffers, envelopes, session login and the two
// single objects of the process.
#include "portal/modules/ca/task_dll.h"

#include <openssl/rand.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <pugixml.hpp>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "portal/common/param_list.h"
#include "portal/common/shell_utils.h"

namespace keelhub {
namespace {

using namespace portal::tasklib;

std::string TaskLocalTime(const char* fmt) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

std::string WithSlash(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.back() == '\\') return path;
    return path + "/";
}

std::string DefaultTaskLibrary() { return portal::GetExePath() + "Vovureza.dll"; }

// A zero-filled buffer holding the text in GBK; false when it does not fit
// with its terminating zero.
bool FillBuffer(std::vector<char>& buf, size_t size, const std::string& utf8) {
    std::string gbk = winsys::Utf8ToGbk(utf8);
    if (gbk.size() >= size) return false;
    buf.assign(size, '\0');
    std::copy(gbk.begin(), gbk.end(), buf.begin());
    return true;
}

std::string ReadBuffer(const char* p, size_t size) {
    size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    return winsys::GbkToUtf8(std::string_view(p, n));
}

uintptr_t AppHandle() { return static_cast<uintptr_t>(basalt::GetMainFrameHandle()); }

std::mutex g_taskMutex;
std::unique_ptr<TBaseTaskDll> g_baseTask;
std::unique_ptr<TJ3Task> g_j3Task;
std::string g_taskLibraryPath;

}  // namespace

TBaseTaskDll::TBaseTaskDll(std::string libraryPath)
    : TBaseDll(libraryPath.empty() ? DefaultTaskLibrary() : std::move(libraryPath)) {
    Load();
    std::string base = basalt::IsRunAtTavrin() ? basalt::GetSubAppUserPath("") : portal::GetExePath();
    SetCryptCfgBasePath(base);
    SetUserCfgBasePath(base);
}

TBaseTaskDll::~TBaseTaskDll() { Clear(); }

void TBaseTaskDll::Bind(winsys::ModuleHandle module) {
    Clear();
    if (!module) return;
    isConnected_ = winsys::GetExportAs<IsConnectedFn>(module, "IsConnected");
    transmit_ = winsys::GetExportAs<DataTransferFn>(module, "DataTransmit");
    export_ = winsys::GetExportAs<DataTransferFn>(module, "DataExport");
    import_ = winsys::GetExportAs<DataTransferFn>(module, "DataImport");
    transmitEx_ = winsys::GetExportAs<DataTransferExFn>(module, "DataTransmitEx");
    exportEx_ = winsys::GetExportAs<DataTransferExFn>(module, "DataExportEx");
    importEx_ = winsys::GetExportAs<DataTransferExFn>(module, "DataImportEx");
}

void TBaseTaskDll::Clear() {
    isConnected_ = nullptr;
    transmit_ = export_ = import_ = nullptr;
    transmitEx_ = exportEx_ = importEx_ = nullptr;
}

void TBaseTaskDll::SetCryptCfgBasePath(const std::string& path) { cryptBase_ = WithSlash(path); }
void TBaseTaskDll::SetUserCfgBasePath(const std::string& path) { userBase_ = WithSlash(path); }

std::string TBaseTaskDll::BuildTaskParams(const std::string& productCode, const std::string& version,
                                          const std::string& password, const std::string& base) {
    std::string p = base;
    if (!productCode.empty()) p = portal::SetParamListValue(p, "CPID", productCode);
    if (!version.empty()) p = portal::SetParamListValue(p, "VERSION", version);
    if (!password.empty()) p = portal::SetParamListValue(p, "Password", password);
    p = portal::SetParamListValue(p, "Channelld", "ZAVEZIVEZIR");
    return portal::SetParamListValue(p, "CREATETIME", TaskLocalTime("%Y%m%d%H%M%S"));
}

void TBaseTaskDll::AddBasePaths(std::string& params) const {
    if (!cryptBase_.empty()) params = portal::SetParamListValue(params, "CryptCfgBasePath", cryptBase_);
    if (!userBase_.empty()) params = portal::SetParamListValue(params, "UserCfgBasePath", userBase_);
}

std::string TBaseTaskDll::BuildPackageXml(const std::vector<std::string>& files, const std::string& targetName,
                                          const std::string& paramList) {
    if (files.empty()) return {};
    std::string x = "<?xml version=\"1.0\" encoding=\"GBK\"?><Packages><Package><TargetName>" +
                    winsys::XmlEscaped(targetName, "'") + "</TargetName><Files>";
    for (const auto& f : files) x += "<File>" + winsys::XmlEscaped(f, "'") + "</File>";
    x += "</Files>";
    int count = portal::GetParamListCount(paramList);
    if (count > 0) {
        x += "<ParamList>";
        for (int i = 0; i < count; ++i) {
            std::string name = portal::GetParamListName(paramList, i);
            x += "<Param><Name>" + winsys::XmlEscaped(name, "'") + "</Name><Value>" +
                 winsys::XmlEscaped(portal::GetParamListValue(paramList, name), "'") + "</Value></Param>";
        }
        x += "</ParamList>";
    }
    return x + "</Package></Packages>";
}

std::string TBaseTaskDll::BuildFilePackageXml(const std::string& file, const std::string& targetName,
                                              const std::string& paramList) {
    if (file.empty()) return {};
    return BuildPackageXml({file}, targetName, paramList);
}

bool TBaseTaskDll::ParseResultPackage(const std::string& reply, std::vector<std::string>& files,
                                      std::string& params) {
    files.clear();
    if (reply.empty()) return true;
    pugi::xml_document doc;
    if (!doc.load_string(reply.c_str())) return false;
    pugi::xml_node pkg = doc.document_element().child("Package");
    if (!pkg) return true;
    for (pugi::xml_node f : pkg.child("Files").children("File")) files.emplace_back(f.text().get());
    for (pugi::xml_node p : pkg.child("ParamList").children("Param")) {
        auto trim = [](std::string s) {
            size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        params = portal::SetParamListValue(params, trim(p.child("Name").text().get()),
                                           trim(p.child("Value").text().get()));
    }
    return true;
}

bool TBaseTaskDll::ParseResultFiles(const std::string& reply, std::vector<std::string>& files) {
    std::string scratch;
    return ParseResultPackage(reply, files, scratch);
}

bool TBaseTaskDll::IsConnected(const std::string& cfgFile, const std::string& second, std::string& params) {
    AddBasePaths(params);
    if (!isConnected_) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "任务组件Vovureza未安装或版本不符。");
        return false;
    }
    std::vector<char> buf;
    if (!FillBuffer(buf, kIsConnectedParamBytes, params)) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "任务参数过长。");
        return false;
    }
    char* p = buf.data();
    int r = isConnected_(AppHandle(), winsys::Utf8ToGbk(cfgFile).c_str(), winsys::Utf8ToGbk(second).c_str(), &p);
    params = ReadBuffer(buf.data(), buf.size());
    return r != 0;
}

int TBaseTaskDll::CallTransfer(DataTransferFn plain, DataTransferExFn ex, const char* routine,
                               const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                               const std::string& request, int first, int second, bool replyIn,
                               std::string& reply, std::string& params) {
    AddBasePaths(params);
    if ((first == 0 && !plain) || (first != 0 && !ex)) {
        // Callers show ResultMsgStr for any non-zero code.
        reply.clear();
        params = portal::SetParamListValue(params, "ResultMsgStr",
                                           std::string("任务组件Vovureza未安装或缺少例程") + routine + "。");
        return kTaskLibraryMissing;
    }
    std::vector<char> paramBuf, replyBuf;
    if (!FillBuffer(paramBuf, kTransferParamBytes, params) ||
        !FillBuffer(replyBuf, kTransferReplyBytes, replyIn ? reply : std::string())) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "任务参数或数据过长。");
        return kTaskLibraryMissing;
    }
    char* p = paramBuf.data();
    std::string gCfg = winsys::Utf8ToGbk(cfgFile), gTask = winsys::Utf8ToGbk(task),
                gNsr = winsys::Utf8ToGbk(nsrsbh), gReq = winsys::Utf8ToGbk(request);
    int r = first == 0 ? plain(AppHandle(), gCfg.c_str(), gTask.c_str(), gNsr.c_str(), gReq.c_str(), replyBuf.data(), &p)
                       : ex(AppHandle(), gCfg.c_str(), gTask.c_str(), gNsr.c_str(), gReq.c_str(), first, second,
                            replyBuf.data(), &p);
    reply = ReadBuffer(replyBuf.data(), replyBuf.size());
    params = ReadBuffer(paramBuf.data(), paramBuf.size());
    return r;
}

int TBaseTaskDll::DataTransmit(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                               const std::string& request, int first, int second, std::string& reply,
                               std::string& params) {
    return CallTransfer(transmit_, transmitEx_, "DataTransmit", cfgFile, task, nsrsbh, request, first, second,
                        false, reply, params);
}

int TBaseTaskDll::DataExport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                             const std::string& request, int first, int second, std::string& reply,
                             std::string& params) {
    return CallTransfer(export_, exportEx_, "DataExport", cfgFile, task, nsrsbh, request, first, second, true,
                        reply, params);
}

int TBaseTaskDll::DataImport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                             const std::string& request, int first, int second, std::string& reply,
                             std::string& params) {
    return CallTransfer(import_, importEx_, "DataImport", cfgFile, task, nsrsbh, request, first, second, false,
                        reply, params);
}

int TBaseTaskDll::ExecuteTask(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                              const std::string& request, std::string& reply, std::string& params) {
    return DataTransmit(cfgFile, task, nsrsbh, request, 0, 0, reply, params);
}

// ---- TJ3Task ----

TJ3Task::TJ3Task(std::string libraryPath) : TBaseTaskDll(std::move(libraryPath)) {}

std::string TJ3Task::NewTranSeq() {
    // A GUID's 32 hex digits with its hyphens as "0" and the last four cut.
    unsigned char b[16];
    RAND_bytes(b, sizeof b);
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    static const char* d = "0123456789ABCDEF";
    std::string g;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) g += '0';
        g += d[b[i] >> 4];
        g += d[b[i] & 15];
    }
    return g.substr(0, 32);
}

std::string TJ3Task::AddSessionParams(const std::string& base) {
    TranReqDate = TaskLocalTime("%Y-%m-%d");
    TranReqTime = TaskLocalTime("%H:%M:%S");
    std::string seq = NewTranSeq();
    std::string p = base;
    const std::pair<const char*, const std::string*> items[] = {
        {"sessionId", &SessionId}, {"clientNo", &ClientNo}, {"clientVersion", &ClientVersion}, {"tranSeq", &seq},
        {"repeatFlag", &RepeatFlag}, {"tranReqDate", &TranReqDate}, {"tranReqTime", &TranReqTime},
        {"unique", &Unique}, {"applicationId", &ApplicationId}, {"supplier", &Supplier}, {"version", &Version},
        {"application_authenticateType", &AppAuthType}, {"application_password", &AppPassword},
        {"application_cert", &AppCert}, {"customerId", &CustomerId},
        {"customer_authenticateType", &CustomerAuthType}, {"customer_password", &CustomerPassword},
        {"customer_cert", &CustomerCert}, {"nsrsbh", &Nsrsbh}, {"DJXH", &DJXH}};
    for (const auto& [key, value] : items) p = portal::SetParamListValue(p, key, *value);
    return p;
}

std::string TJ3Task::ReadReplyValue(const std::string& file, const std::string& name) {
    std::string bytes;
    if (file.empty() || !winsys::ReadFileBytes(winsys::ToNativePath(file), bytes)) return {};
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return {};
    return doc.document_element().child(name.c_str()).text().get();
}

bool TJ3Task::Login(const std::string& cfgFile, const std::string& nsrsbh, std::string& params) {
    SessionId.clear();
    std::string loginParams = AddSessionParams({});
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML xsi:type=\"NfnsrdlyzRequest\" bbh=\"String\" "
        "xmlbh=\"String\" xmlmc=\"String\" xsi:schemaLocation=\"http://www.chinatax.gov.cn/dataspec/ "
        "TaxMLBw_nsrdlyz_Resquest_V1.0.xsd\" xmlns=\"http://www.chinatax.gov.cn/dataspec/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><nsrsbh>" +
        winsys::XmlEscaped(Nsrsbh, "'") + "</nsrsbh><cert></cert><random></random><signValue></signValue></taxML>\r\n";
    // Resolved once: the folder maker matches an existing "Temp" in another
    // letter case, and every later step must name the folder it made.
    std::string folder = winsys::ToNativePath(portal::GetExePath() + "temp/" + NewTranSeq());
    std::string file = folder + "/login.xml";
    if (!winsys::ForcePrivateDirectories(folder) || ::chmod(folder.c_str(), 0700) != 0 ||
        !winsys::WriteFileAtomic(file, winsys::Utf8ToGbk(xml))) {
        params = portal::SetParamListValue(params, "ResultMsgStr", "无法写入登录请求文件。");
        return false;
    }
    std::string envelope = BuildPackageXml({file}, "login.zip", {});
    std::string reply;
    int code = TBaseTaskDll::DataTransmit(cfgFile, LoginTaskName, nsrsbh, envelope, 0, 0, reply, loginParams);
    portal::DeleteFolderTree(folder);
    std::vector<std::string> files;
    if (code == 0 && ParseResultFiles(reply, files) && !files.empty()) {
        SessionId = ReadReplyValue(files.front(), "sessionId");
        LoggedCfgFile = cfgFile;
    }
    params = portal::SetParamListValue(params, "ResultMsgStr", portal::GetParamListValue(loginParams, "ResultMsgStr"));
    return code == 0 && !SessionId.empty();
}

int TJ3Task::DataTransmit(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                          const std::string& request, int first, int second, std::string& reply,
                          std::string& params) {
    if (SessionId.empty() || cfgFile != LoggedCfgFile) {
        std::string scratch;
        if (!Login(cfgFile, nsrsbh, scratch)) {
            std::string msg = portal::GetParamListValue(scratch, "ResultMsgStr");
            if (msg.empty()) msg = "登录失败！无法发送数据请求！";
            params = portal::SetParamListValue(params, "ResultMsgStr", msg);
            return -1;
        }
    }
    params = AddSessionParams(params);
    return TBaseTaskDll::DataTransmit(cfgFile, task, nsrsbh, request, first, second, reply, params);
}

int TJ3Task::DataExport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                        const std::string& request, int first, int second, std::string& reply, std::string& params) {
    params = AddSessionParams(params);
    return TBaseTaskDll::DataExport(cfgFile, task, nsrsbh, request, first, second, reply, params);
}

int TJ3Task::DataImport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                        const std::string& request, int first, int second, std::string& reply, std::string& params) {
    params = AddSessionParams(params);
    return TBaseTaskDll::DataImport(cfgFile, task, nsrsbh, request, first, second, reply, params);
}

TBaseTaskDll& GetBaseTaskDll() {
    std::lock_guard<std::mutex> lock(g_taskMutex);
    if (!g_baseTask) g_baseTask = std::make_unique<TBaseTaskDll>(g_taskLibraryPath);
    return *g_baseTask;
}

TJ3Task& GetJ3Task() {
    std::lock_guard<std::mutex> lock(g_taskMutex);
    if (!g_j3Task) g_j3Task = std::make_unique<TJ3Task>(g_taskLibraryPath);
    return *g_j3Task;
}

void ResetTaskDlls(const std::string& libraryPath) {
    std::lock_guard<std::mutex> lock(g_taskMutex);
    g_baseTask.reset();
    g_j3Task.reset();
    g_taskLibraryPath = libraryPath;
}

}  // namespace keelhub
