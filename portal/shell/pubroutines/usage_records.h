// Usage-statistics records of the shell: start-up timings, the installation's
// product combination, the use of a menu function and a company switch, each
// a parameter text holding a JSON document handed to the runtime's
// environment-update object, which queues and sends it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace harrowport {

// The start-up sequence's own measurements (tick counts in ms), which the
// timings record subtracts.
struct StartupTimings {
    uint32_t programStartTick = 0;
    uint32_t startProgramsTime = 0;
    uint32_t companySelectTime = 0;
    uint32_t guideTime = 0;
    uint32_t modalTime = 0;
    uint32_t updateScriptTime = 0;
    uint32_t doFirstDiffTime = 0;
    uint32_t getUserAppPathTime = 0;
};
void SetStartupTimings(const StartupTimings& timings);
StartupTimings GetStartupTimings();

// Product code and version of the base application first, then of every
// sub-application; the container installs the reader of its records.
using ProductVersions = std::vector<std::pair<std::string, std::string>>;
void SetProductVersionsReader(std::function<ProductVersions()> reader);

// "areaCode" of the static configuration with "0" appended to 16 characters.
std::string GetPaddedStaticAreaCode();
// "Version" of the portable device's version text; empty (and one run-time
// log line) when it cannot be read.
std::string GetTavrinVersionText();
// Appends "<product>=<version>;" per application, and on the portable
// device its own item ("07040100050000= <version>" on the fifth generation,
// "07040100030000= <version>" on the fourth).
void GetCPList(std::string& text);

// Sends the start-up timings once: the main-frame values "LoginTime",
// "BeginMainFrameTime" and "AfterMainFrameTime" are removed afterwards.
// Nothing is sent without "BeginMainFrameTime".
void GatherOrvixPortalRuningTime();
void GatherOrvixPortalInstallInfo();
void GatherOrvixPortalAnt(const std::string& funcCode, const std::string& menuName, const std::string& extText,
                          const std::string& userType);
void GatherOrvixPortalSwtichCompany(int64_t switchTime);

}  // namespace harrowport
