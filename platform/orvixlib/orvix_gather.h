// OrvixLib's pieces of the usage records: the user, software and network
// information objects, the machine's MAC list, and the portable companion
// device (generation, version text, its resource folder).
#pragma once
#include <functional>
#include <string>

namespace orvix {

// JSON object texts merged into every gathering object: user information
// (the user bag's "CZY_DM" and "CZY_MC"), software information of a kind
// ("01": the portal) and network information (host name).
std::string GetRdcjYhxx();
std::string GetRdcjRjxx(const std::string& kind);
std::string GetRdcjNetxx();
// The physical interfaces' MAC addresses, upper case, joined by ",".
std::string GetPhysicalMacAddressListStr();

// Generation of the portable device the portal runs from: 0 when it runs
// from a plain installation, else 4 or 5.
int GetTavrinGeneration();
void SetTavrinGeneration(int generation);
bool ISRunAtTavrin();
bool ISRunAtTavrin4();
bool ISRunAtTavrin5();
// Writes "Version=<text>;" into the buffer; 0 on success. The device driver
// installs the reader; without one the call answers -1 and an empty buffer.
int GetTavrinVersion(char* buffer, int size);
void SetTavrinVersionReader(std::function<int(std::string& params)> reader);
// "Tavrin/Resource/" on the drive of the device's user folder (with '/').
std::string GetTavrinResourceFolder();

}  // namespace orvix
