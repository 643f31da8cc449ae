// Upcrane's reporter: shows the run's progress on the splash window and
// sends the outcome as a collection record (the company's identity from the
// sub-application's database, the machine's network adapter addresses, the
// result text and the mode of the run) through the environment-update
// object. Every failure here is logged and ignored: the upgrade does not
// depend on the splash or on the record.
#pragma once
#include <string>

#include "platform/orvixlib/orvix_services.h"

namespace upcrane {

class TLogger;

// The window that shows the run's progress.
class ISplash {
public:
    virtual ~ISplash() = default;
    // background: the picture to show behind the text.
    virtual void Status(const std::string& text, const std::string& background) = 0;
    virtual void Close() = 0;
};

// The product code the record carries.
inline constexpr char kUpgradeProductCode[] = "03210100020000";
inline constexpr char kUpgradeCollectKey[] = "DKDJ_UPGRADE_RESULT";
// The key setting whose value opens an older sub-application database that
// the installation's own key does not.
inline constexpr char kReportDBKeySetting[] = "UpgradeReportDBKey";
inline constexpr char kDefaultReportDBKey[] = "WPRTMQH3471Vobn5592";

// The permanent addresses of the machine's network cards (interfaces backed
// by a device; loopback, bridges and other virtual ones are no cards) as
// "AA-BB-CC-DD-EE-FF", sorted, joined with "|". netFolder is /sys/class/net.
std::string AdapterAddresses(const std::string& netFolder = "/sys/class/net");

class THotCollect {
public:
    // root: the installation folder with '/'. splash and updater may be
    // null (no display, no updater installed); both outlive the reporter.
    THotCollect(std::string root, TLogger& log, ISplash* splash, orvix::IOrvixEnvUpdate* updater);
    // Closes the splash session and removes the splash folder the run made.
    ~THotCollect();
    THotCollect(const THotCollect&) = delete;
    THotCollect& operator=(const THotCollect&) = delete;

    // -1 before the environment is known, 0 on the device, 1 on the disk.
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }

    void Report(const std::string& text);
    void SplashStatus(const std::string& text);
    void CloseSplash();

    // KJYWRBM of the sub-application's first company; read once.
    std::string CompanyNumber();
    // "gatherData=<document>;" for the result text.
    std::string BuildRecord(const std::string& text);
    // Seam for tests: the network folder the addresses come from.
    void SetNetFolder(const std::string& folder) { netFolder_ = folder; }

private:
    std::string root_;
    TLogger& log_;
    ISplash* splash_;
    orvix::IOrvixEnvUpdate* updater_;
    int mode_ = -1;
    bool splashStarted_ = false;
    bool madeSplashFolder_ = false;
    bool companyRead_ = false;
    std::string companyNumber_, companyName_, registration_;
    std::string netFolder_ = "/sys/class/net";
};

}  // namespace upcrane
