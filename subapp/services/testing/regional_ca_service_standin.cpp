// Stand-in of the regional CA's service program (never shipped): run with
// one argument, the mode, in the folder of its parameter file CAParam.ini.
// It answers from a software device described by SallowenDevice.ini beside
// it ([Device] PIN, CAXLH, CADate, HangMs) and records each run's mode and
// whether a PIN arrived in SallowenCalls.log.
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "platform/winsys/ini_file.h"

namespace {

std::map<std::string, std::string> StandinParams(const std::string& text) {
    std::map<std::string, std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(at, end - at);
        size_t eq = pair.find('=');
        if (eq != std::string::npos) {
            std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
            for (auto [from, to] : {std::pair<std::string, std::string>{"&eq%", "="}, {"&lim%", ";"}})
                for (size_t p = value.find(from); p != std::string::npos; p = value.find(from, p + to.size()))
                    value.replace(p, from.size(), to);
            for (auto& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out[key] = value;
        }
        at = end + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string mode = argv[1];
    winsys::IniFile param("CAParam.ini");
    winsys::IniFile device("SallowenDevice.ini");
    auto init = StandinParams(param.ReadString("CONFIG", "initParam", ""));
    auto in = StandinParams(param.ReadString("CONFIG", "InParam", ""));
    std::ofstream("SallowenCalls.log", std::ios::app) << mode << " pin=" << (init.count("USERPIN") ? "yes" : "no") << "\n";
    int hang = device.ReadInteger("Device", "HangMs", 0);
    if (hang > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hang));
    std::string pin = init.count("USERPIN") ? init["USERPIN"] : in["USERPIN"];
    std::string out;
    bool ok = pin == device.ReadString("Device", "PIN", "");
    if (!ok) {
        out = "ResultMsgStr=CA密码错误\\r\\n请重试;LastCode=82040037;";
    } else if (mode == "2") {
        out = "CAXLH=" + device.ReadString("Device", "CAXLH", "") + ";";
    } else if (mode == "5") {
        out = "CADate=" + device.ReadString("Device", "CADate", "") + ";";
    } else if (mode == "0") {
        std::ifstream src(in["SOURCEFILE"], std::ios::binary);
        std::ofstream dst(in["TARGETFILE"], std::ios::binary);
        dst << "SHCA[" << init["REVENUEENCCERTFILE"] << "]" << src.rdbuf();
        ok = static_cast<bool>(src) && static_cast<bool>(dst);
        if (!ok) out = "ResultMsgStr=加密失败;LastCode=1;";
    }
    param.WriteString("CONFIG", "outParam", out);
    param.WriteString("CONFIG", "Return", ok ? "0" : "1");
    // The exit code says nothing: only Return counts.
    return 7;
}
