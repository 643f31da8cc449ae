// The user behaviour log.
#include "subapp/views/echodesk/behaviour_log.h"

#include <QUuid>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace echodesk {

namespace {

constexpr const char* kEntryKeys[] = {"sjid", "gndm", "gnmc", "czsj", "djxh", "xhsj", "zt", "gjz"};

std::string LogFolder(const std::string& folder) {
    if (!folder.empty()) return winsys::IncludeTrailingSlash(folder);
    auto info = globalvars::GetSubAppInfo();
    return info ? winsys::IncludeTrailingSlash(info->GetTempPath()) : std::string();
}

}  // namespace

void WriteYHXWRZ(const std::string& params, const std::string& folder) {
    svcbase::MethodTrace trace("WriteYHXWRZ");
    try {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["uuid"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
        for (const char* key : kEntryKeys) entry[key] = portal::GetFuncParamsValue(params, key);

        const std::string dir = LogFolder(folder);
        if (dir.empty()) throw std::runtime_error("临时目录未知");
        const std::string file = dir + kBehaviourLogFile;
        nlohmann::ordered_json doc;
        std::string bytes;
        bool fresh = true;
        if (winsys::FileExists(file) && winsys::ReadFileBytes(file, bytes)) {
            doc = nlohmann::ordered_json::parse(winsys::GbkToUtf8(bytes), nullptr, false);
            if (!doc.is_discarded() && doc.is_object() && doc.contains("rzList") && doc["rzList"].is_array()) {
                fresh = false;
            } else {
                // An unreadable log would swallow every later entry: keep it
                // aside for whoever wants to mend it and start a new one.
                svcbase::LogMessage("[WriteYHXWRZ] JOSN格式错误！原文件另存为" + std::string(kBehaviourLogFile) +
                                    ".bad");
                const std::string aside = file + ".bad";
                std::remove(aside.c_str());
                if (std::rename(file.c_str(), aside.c_str()) != 0)
                    throw std::runtime_error("无法移开格式错误的日志文件");
            }
        }
        if (fresh) doc = nlohmann::ordered_json{{"rzList", nlohmann::ordered_json::array()}};
        doc["rzList"].push_back(std::move(entry));
        const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        winsys::ForceDirectories(dir);
        if (!winsys::WriteFileAtomic(file, winsys::Utf8ToGbk(text))) throw std::runtime_error("写入失败：" + file);
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

}  // namespace echodesk
