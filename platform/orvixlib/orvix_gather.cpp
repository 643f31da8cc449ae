// Pieces of the usage records that OrvixLib provides.
#include "platform/orvixlib/orvix_gather.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace orvix {
namespace {
std::mutex g_tavrinMutex;
int g_tavrinGeneration = 0;
std::function<int(std::string&)> g_tavrinVersionReader;
}  // namespace

std::string GetRdcjYhxx() {
    portal::TDataVO* user = basalt::GetUserInfoVO();
    nlohmann::json o = {{"yhxx", {{"czydm", user->getStringParameter("CZY_DM", "")},
                                  {"czymc", user->getStringParameter("CZY_MC", "")}}}};
    return o.dump();
}

std::string GetRdcjRjxx(const std::string& kind) {
    nlohmann::json o = {{"rjxx", {{"rjlx", kind}, {"cpdm", GetBaseAppProductCode()}}}};
    return o.dump();
}

std::string GetRdcjNetxx() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    nlohmann::json o = {{"netxx", {{"hostname", std::string(host)}, {"mac", GetPhysicalMacAddressListStr()}}}};
    return o.dump();
}

std::string GetPhysicalMacAddressListStr() {
    namespace fs = std::filesystem;
    std::vector<std::string> macs;
    std::error_code ec;
    for (auto& e : fs::directory_iterator("/sys/class/net", ec)) {
        // Only interfaces backed by a device; loopback and virtual ones have none.
        if (!fs::exists(e.path() / "device", ec)) continue;
        std::ifstream in(e.path() / "address");
        std::string mac;
        if (std::getline(in, mac) && !mac.empty() && mac != "00:00:00:00:00:00") macs.push_back(winsys::AsciiUpper(mac));
    }
    std::sort(macs.begin(), macs.end());
    std::string out;
    for (const auto& m : macs) out += (out.empty() ? "" : ",") + m;
    return out;
}

int GetTavrinGeneration() {
    std::lock_guard<std::mutex> lock(g_tavrinMutex);
    return g_tavrinGeneration;
}
void SetTavrinGeneration(int generation) {
    std::lock_guard<std::mutex> lock(g_tavrinMutex);
    g_tavrinGeneration = generation;
}
bool ISRunAtTavrin() { return GetTavrinGeneration() != 0; }
bool ISRunAtTavrin4() { return GetTavrinGeneration() == 4; }
bool ISRunAtTavrin5() { return GetTavrinGeneration() == 5; }

int GetTavrinVersion(char* buffer, int size) {
    if (!buffer || size <= 0) return -1;
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::function<int(std::string&)> reader;
    {
        std::lock_guard<std::mutex> lock(g_tavrinMutex);
        reader = g_tavrinVersionReader;
    }
    if (!reader) return -1;
    std::string params;
    int rc = reader(params);
    std::memcpy(buffer, params.data(), std::min(params.size(), static_cast<size_t>(size - 1)));
    return rc;
}

void SetTavrinVersionReader(std::function<int(std::string& params)> reader) {
    std::lock_guard<std::mutex> lock(g_tavrinMutex);
    g_tavrinVersionReader = std::move(reader);
}

std::string GetTavrinResourceFolder() { return winsys::ToNativePath(winsys::SystemDrive() + "\\Tavrin\\Resource") + "/"; }

}  // namespace orvix
