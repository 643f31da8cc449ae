// Upcrane's reporter.
#include "tools/upgrade/hot_collect.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"
#include "tools/upgrade/file_services.h"
#include "tools/upgrade/sqlite_layer.h"
#include "tools/upgrade/upgrade_log.h"

namespace fs = std::filesystem;

namespace upcrane {
namespace {

constexpr char kSplashFolder[] = "AppModules/VADIZ/Startup/image/Splash";


}  // namespace

std::string AdapterAddresses(const std::string& netFolder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(netFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!fs::exists(it->path() / "device", ec)) continue;
        std::ifstream in(it->path() / "address");
        std::string mac;
        if (!std::getline(in, mac)) continue;
        std::string text;
        int digits = 0;
        for (char c : mac) {
            if (c == ':') {
                text += '-';
                continue;
            }
            if (!std::isxdigit(static_cast<unsigned char>(c))) break;
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (c != '0') ++digits;
        }
        if (text.size() == 17 && digits > 0) out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    std::string joined;
    for (const auto& a : out) joined += (joined.empty() ? "" : "|") + a;
    return joined;
}

THotCollect::THotCollect(std::string root, TLogger& log, ISplash* splash, orvix::IOrvixEnvUpdate* updater)
    : root_(std::move(root)), log_(log), splash_(splash), updater_(updater) {}

THotCollect::~THotCollect() {
    if (madeSplashFolder_) {
        std::error_code ec;
        fs::remove_all(root_ + kSplashFolder, ec);
    }
}

void THotCollect::SplashStatus(const std::string& text) {
    if (!splash_) return;
    std::string back = winsys::ToNativePath(root_ + "Image/Splash/SplashBack.png");
    if (!splashStarted_) {
        splashStarted_ = true;
        if (!fs::exists(back)) return;
        std::string startup = root_ + kSplashFolder;
        if (!fs::is_directory(startup)) {
            madeSplashFolder_ = true;
            if (!CopyDirInThread(winsys::ExtractFileDir(back), startup, {}, {}))
                log_.WriteLog("单升多异常，复制启动图片失败：" + startup);
        }
    }
    std::string shown = root_ + kSplashFolder + "/SplashBack.png";
    try {
        splash_->Status(text, fs::exists(shown) ? shown : back);
    } catch (...) {
    }
}

void THotCollect::CloseSplash() {
    if (!splash_) return;
    try {
        splash_->Close();
    } catch (...) {
    }
}

std::string THotCollect::CompanyNumber() {
    if (companyRead_ || !companyNumber_.empty()) return companyNumber_;
    std::string file = root_ + "DKDJ/Data/DKDJ.db";
    if (!fs::exists(file)) {
        log_.WriteLog("门户数据库【" + file + "】不存在。");
        return {};
    }
    companyRead_ = true;
    try {
        TSQLiteDatabase db;
        db.SetDatabaseFile(file);
        db.SetConnectionName("VADIZMainCon");
        db.SetDatabaseKey(winsys::ReadKeySetting(kReportDBKeySetting, kDefaultReportDBKey));
        db.OpenDatabase();
        db.OpenTransaction();
        ISQLiteResult rows = db.RunQuery("SELECT * FROM KJYWRXXB");
        if (!rows->AtEnd()) {
            companyNumber_ = rows->CellAsTextOrEmpty("KJYWRBM");
            registration_ = rows->CellAsTextOrEmpty("DJXH");
            companyName_ = rows->CellAsTextOrEmpty("KJYWRMC");
        }
        db.RollbackWork();
    } catch (const std::exception& e) {
        log_.WriteLog(std::string("单升多异常，读取企业信息失败：") + e.what());
    }
    return companyNumber_;
}

std::string THotCollect::BuildRecord(const std::string& text) {
    nlohmann::json result = {
        {"executeMsg", text},          {"macAddr", AdapterAddresses(netFolder_)},
        {"date", LocalTimeText()},           {"companyNUM", companyNumber_},
        {"companyName", companyName_}, {"registeSerialNUM", registration_},
        {"isRunOnTAVRIN", std::to_string(mode_)},
    };
    nlohmann::json param = {{"key", kUpgradeCollectKey}, {"value", {{"xncj_data", result.dump()}}}};
    nlohmann::json doc = {{"body", {{"params", {{"param", nlohmann::json::array({param})}}},
                                    {"files", {{"customField", nlohmann::json::array()}}}}}};
    return "gatherData=" + doc.dump() + ";";
}

void THotCollect::Report(const std::string& text) {
    log_.WriteLog(text);
    if (!updater_) {
        log_.WriteLog("单升多失败，获取热点采集接口异常。");
        return;
    }
    if (CompanyNumber().empty()) {
        log_.WriteLog("单升多失败，获取税号失败。");
        return;
    }
    std::string record = BuildRecord(text);
    log_.WriteLog("单升多结果采集：" + record);
    try {
        if (updater_->DataCollection(companyNumber_, kUpgradeProductCode, record, kUpgradeCollectKey) != 0)
            log_.WriteLog("单升多热点采集执行失败。");
    } catch (...) {
        log_.WriteLog("单升多热点采集执行失败。");
    }
}

}  // namespace upcrane
