// What the portal answers the sub-applications' platform manager about
// itself: its registered companies, read through the routine the shell
// installs, and its state flag.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace basalt {

// The portal's companies, one parameter text each ("QYID=..;QYSBH=..;.."),
// through the reader the shell installs; false (logged with the reader's
// reason) without one or when they could not be read.
using PortalCompaniesReader = std::function<bool(std::vector<std::string>& companies, std::string& message)>;
void SetPortalCompaniesReader(PortalCompaniesReader reader);
bool GetPortalCompanies(std::vector<std::string>& companies);

// The portal's tax clerks (the filer users of its account service), through
// the routines the shell installs. Each answers 0 when done; without the
// shell's routine it answers -1 with a logged line.
struct PortalTaxClerks {
    // The portal's tax-clerk user into user; non-zero when it has none.
    std::function<int(std::string& user)> get;
    // Adds a tax clerk with its contact address under the portal company
    // qyid ("SyncType=2" in params); the new user's key into user.
    std::function<int(const std::string& params, const std::string& mobile, const std::string& qyid,
                      const std::string& userCode, const std::string& userName, const std::string& address,
                      std::string& user)>
        add;
    // Rewrites the tax clerk under the key user with the filer's data.
    std::function<int(const std::string& user, const std::string& mobile, const std::string& name,
                      const std::string& userCode, const std::string& address, const std::string& params)>
        update;
};
void SetPortalTaxClerks(PortalTaxClerks clerks);
int GetPortalTaxClerk(std::string& user);
int AddPortalTaxClerk(const std::string& params, const std::string& mobile, const std::string& qyid,
                      const std::string& userCode, const std::string& userName, const std::string& address,
                      std::string& user);
int UpdatePortalTaxClerk(const std::string& user, const std::string& mobile, const std::string& name,
                         const std::string& userCode, const std::string& address, const std::string& params);

// The frame's company caption a sub-application sets (kind 1: the company
// it works for, which the main window's status line names), through the
// routine the shell installs; a logged line without one.
using FrameCompanyCaption = std::function<void(const std::string& caption, int kind)>;
void SetFrameCompanyCaptionRoutine(FrameCompanyCaption routine);
void SetFrameCompanyCaption(const std::string& caption, int kind);

// Makes the portal's current company the one of the request's "Nsrsbh"
// (a parameter text, "UseCache" as the main window reads it): the main
// window's company-context request (copy-data 2304). False when there is no
// main window or it refused the switch.
bool SwitchCompanyContext(const std::string& request);

// The portal's copy of the current company's data, which a sub-application
// writes back after its own company changed: the base data (names, address,
// contacts) and the tax-office data, each a parameter text, under the
// portal's company key (its QYID). Through the routines the shell installs;
// false (logged) without them or when the portal could not store the data.
struct PortalCompanyWriters {
    std::function<bool(const std::string& key, const std::string& data, std::string& message)> base;
    std::function<bool(const std::string& key, const std::string& data, std::string& message)> taxOffice;
    // The portal's change of a company's taxpayer number: 0 or -1, the
    // portal's answer in params ("key=value;" options in, answer out).
    std::function<int(const std::string& oldNumber, const std::string& newNumber, std::string& params)> taxNumber;
};
void SetPortalCompanyWriters(PortalCompanyWriters writers);
bool WritePortalCompanyBaseData(const std::string& key, const std::string& data);
bool WritePortalCompanyTaxOfficeData(const std::string& key, const std::string& data);
// -1 (logged) without the shell's routine.
int ChangePortalTaxNumber(const std::string& oldNumber, const std::string& newNumber, std::string& params);

// The time server's current time (a date-time, days since 1899-12-30), or 0
// while no time server has answered; through the routine the shell installs.
void SetServerTimeReader(std::function<double()> reader);
double GetCorvaneServTime();

// The portal's state flag: on while the program has not yet shown a
// sub-application's view since the clerk reached the main window, so that
// what a sub-application shows at its start (its start-up notice) shows once
// per start of the program. Off until the shell sets it.
void SetPortalStateFlag(bool on);
bool GetPortalStateFlag();

}  // namespace basalt
