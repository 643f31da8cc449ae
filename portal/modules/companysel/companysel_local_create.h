// Creating on the portal side a company that only another source holds (the
// portable device's taxpayers, an outside program's registration): an agent
// company of the tax person in the accounting edition, a unit in the
// single-company edition. Company sync calls these through its creator hook.
#pragma once
#include <string>

namespace keelhub {

struct TLocalCompanyData {
    std::string nsrsbh;
    std::string nsrmc;
    std::string zonecode;     // tax office code
    std::string officePhone;  // stored as the tax clerk's office telephone
};

// Edition "50": finds (or registers, or asks the tax-person guide for) the
// tax person, then adds the company under that person. False with the
// message when a step fails; the user has then been told.
bool CreateLocalAgentCompany(const TLocalCompanyData& company, std::string& message);
// Edition "10": registers the unit and its portal row together, makes it the
// account's main company and adds the tax person the login parameters
// name; a failure after the registration deletes the company again.
bool CreateLocalUnit(const TLocalCompanyData& company, std::string& message);

}  // namespace keelhub
