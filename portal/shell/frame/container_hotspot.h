// Usage records ("热点采集") the container hands to the environment-update
// object: track events of menu entries, channel switches, and failures to
// decipher a configuration file, which wait in a local file until sent.
#pragma once
#include <string>

namespace harrowport {

// Sends the track event the execution parameters carry under
// "trackeventParams" (nothing without a "themeId"); true when handed over.
bool GatherTrackEvent(const std::string& params);
// Sends a channel-switch record; false (logged) when it could not be sent.
bool ChannelSelectRDCJ(const std::string& channelId, const std::string& channelName, int oldSwitchTime,
                       int switchTime);
// Records a decryption failure (result 0 "解密失败", -1 "校验码不一致") in
// "TempDecrpty/DecrptyAppError.ini" of the program folder.
void SaveDecryptAppError(int result, const std::string& path, const std::string& message);
// Sends the recorded failures; each sent one leaves the file, the folder
// goes only when all were sent. Answers how many were sent.
int TrackDecryptAppCfg();
// The company key: the company's "qysbh", else the static area code padded
// with "0" to 16 characters.
std::string ReadStaticAreaKey();

}  // namespace harrowport
