// Stand-in of the task library. The component configuration names a reply
// folder (<ComponentCfg><StandIn replyDir="replies"/>, relative to the
// configuration's folder). A task T for taxpayer N is answered from
// "T_N.xml" or "T.xml" there: the file is copied to a fresh reply file and
// listed in the reply envelope; "T.code" holds a result code other than 0.
// Each call is appended to "calls.log" (task, taxpayer, session), so tests
// can see what was asked. Each request file the envelope lists is copied to
// "requests/<n>_<task>.xml" with its permission bits in "<n>_<task>.mode"
// (octal), as it was while the task ran. No reply file: -1 with ResultMsgStr.
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/task_library.h"
#include "platform/tasklibs/standin_common.h"
#include "platform/winsys/paths.h"

using namespace portal::tasklib;

namespace {

std::atomic<int> g_seq{0};

std::string ReplyDir(const std::string& cfgFile) {
    pugi::xml_document doc;
    std::string bytes = standin::ReadFile(cfgFile);
    if (bytes.empty() || !doc.load_buffer(bytes.data(), bytes.size())) return {};
    std::string dir = doc.document_element().child("StandIn").attribute("replyDir").as_string();
    if (dir.empty()) return {};
    return dir.front() == '/' ? dir : winsys::JoinPath(standin::FolderOf(cfgFile), dir);
}

int Answer(const char* cfgFileG, const char* taskG, const char* nsrsbhG, const char* requestG, char* reply,
           char** params) {
    std::string cfgFile = standin::In(cfgFileG), task = standin::In(taskG), nsrsbh = standin::In(nsrsbhG);
    std::string p = params && *params ? standin::In(*params) : std::string();
    auto finish = [&](int code, const std::string& msg) {
        p = standin::SetParam(p, "ResultMsgStr", msg);
        if (params && *params) standin::Out(p, *params, kTransferParamBytes);
        return code;
    };
    std::string dir = ReplyDir(cfgFile);
    if (dir.empty()) return finish(-1, "组件配置文件无效：" + cfgFile);
    std::ofstream(winsys::JoinPath(dir, "calls.log"), std::ios::app)
        << task << "|" << nsrsbh << "|" << standin::GetParam(p, "sessionId") << "\n";
    pugi::xml_document req;
    std::string request = standin::In(requestG);
    if (!request.empty() && !req.load_string(request.c_str())) return finish(-2, "请求报文无法解析");
    const int seq = ++g_seq;
    for (pugi::xml_node f : req.document_element().child("Package").child("Files").children("File")) {
        std::string file = f.text().get();
        struct stat st {};
        if (file.empty() || ::stat(file.c_str(), &st) != 0) continue;
        std::string kept = winsys::JoinPath(dir, "requests");
        winsys::ForceDirectories(kept);
        std::string stem = winsys::JoinPath(kept, std::to_string(seq) + "_" + task);
        winsys::WriteFileAtomic(stem + ".xml", standin::ReadFile(file));
        char mode[16];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(st.st_mode & 07777));
        winsys::WriteFileAtomic(stem + ".mode", mode);
    }
    std::string source = winsys::JoinPath(dir, task + "_" + nsrsbh + ".xml");
    if (!winsys::FileExists(source)) source = winsys::JoinPath(dir, task + ".xml");
    if (!winsys::FileExists(source)) return finish(-1, "任务[" + task + "]没有应答");
    std::string out = winsys::JoinPath(dir, "out");
    winsys::ForceDirectories(out);
    std::string target = winsys::JoinPath(out, std::to_string(seq) + "_" + task + ".xml");
    if (!winsys::WriteFileAtomic(target, standin::ReadFile(source))) return finish(-1, "无法写入应答文件");
    std::string envelope = "<?xml version=\"1.0\" encoding=\"GBK\"?><Packages><Package><TargetName>" + task +
                           "</TargetName><Files><File>" + target + "</File></Files></Package></Packages>";
    if (!standin::Out(envelope, reply, kTransferReplyBytes)) return finish(-1, "应答过长");
    std::string codeText = standin::ReadFile(winsys::JoinPath(dir, task + ".code"));
    int code = codeText.empty() ? 0 : std::atoi(codeText.c_str());
    return finish(code, "");
}

}  // namespace

CORVANE_EXPORT int IsConnected(uintptr_t, const char* cfgFile, const char*, char** params) {
    bool ok = !ReplyDir(standin::In(cfgFile)).empty();
    if (params && *params) {
        std::string p = standin::SetParam(standin::In(*params), "ResultMsgStr", ok ? "" : "无法连接服务器");
        standin::Out(p, *params, kIsConnectedParamBytes);
    }
    return ok ? 1 : 0;
}

CORVANE_EXPORT int DataTransmit(uintptr_t, const char* cfg, const char* task, const char* nsr, const char* req,
                                char* reply, char** params) {
    return Answer(cfg, task, nsr, req, reply, params);
}
CORVANE_EXPORT int DataExport(uintptr_t, const char* cfg, const char* task, const char* nsr, const char* req,
                              char* reply, char** params) {
    return Answer(cfg, task, nsr, req, reply, params);
}
CORVANE_EXPORT int DataImport(uintptr_t, const char* cfg, const char* task, const char* nsr, const char* req,
                              char* reply, char** params) {
    return Answer(cfg, task, nsr, req, reply, params);
}
CORVANE_EXPORT int DataTransmitEx(uintptr_t, const char* cfg, const char* task, const char* nsr, const char* req, int,
                                  int, char* reply, char** params) {
    return Answer(cfg, task, nsr, req, reply, params);
}
CORVANE_EXPORT int DataExportEx(uintptr_t, const char* cfg, const char* task, const char* nsr, const char* req, int,
                                int, char* reply, char** params) {
    return Answer(cfg, task, nsr, req, reply, params);
}
CORVANE_EXPORT int DataImportEx(uintptr_t, const char* cfg, const char* task, const char* nsr, const char* req, int,
                                int, char* reply, char** params) {
    return Answer(cfg, task, nsr, req, reply, params);
}
