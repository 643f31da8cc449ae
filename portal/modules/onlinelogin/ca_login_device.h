// What the Chongqing CA-device login needs of the CA device: the CA
// control's operations (each answering error code, error text and result
// text) and the USB-key library's two queries. The CA area provides the
// device; until it is installed the CA login says so and cannot start.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace keelhub {

struct TCryptCtlResult {
    int errorCode = -1;  // 0 = success
    std::string errorText;
    std::string resultText;
    bool ok() const { return errorCode == 0; }
};

// The CA control, one operation per dispatch number it is called by.
class ICACryptCtl {
public:
    virtual ~ICACryptCtl() = default;
    // 5: open the device with provider and container of its user list.
    virtual TCryptCtlResult OpenDevice(const std::string& provider, const std::string& container, int flag,
                                       const std::string& pin) = 0;
    // 14: random verification data.
    virtual TCryptCtlResult GenRandom(int kind) = 0;
    // 15: client authentication over the server's result text.
    virtual TCryptCtlResult ClientAuth(const std::string& serverResult) = 0;
    // 18: a certificate value: command 1 serial number, 27 taxpayer name,
    // 71 taxpayer identification number.
    virtual TCryptCtlResult GetCertInfo(const std::string& certificate, int command) = 0;
    // 19: whether the device is plugged in.
    virtual bool IsDevicePresent() = 0;
    // 20: check the PIN.
    virtual TCryptCtlResult VerifyPin(const std::string& pin) = 0;
    // 25: the device's user list, lines separated by "||" (line 3 the
    // provider, line 4 the container).
    virtual TCryptCtlResult GetFileUserList() = 0;
};

// The USB-key library: the key's number and the certificate serial number.
// False when the library fails.
class ICAUsbKey {
public:
    virtual ~ICAUsbKey() = default;
    virtual bool GetKeyNumber(const std::string& keyType, int index, std::string& keyNumber) = 0;
    virtual bool GetCertSerial(const std::string& keyType, const std::string& keyNumber, const std::string& appId,
                               std::string& serial) = 0;
};

struct TCADeviceFactories {
    std::function<std::unique_ptr<ICACryptCtl>()> cryptCtl;
    std::function<std::unique_ptr<ICAUsbKey>()> usbKey;
};
// Installs the device's makers (the CA area at start, tests); empty makers
// leave the CA login without a device.
void SetCADeviceFactories(TCADeviceFactories factories);
TCADeviceFactories GetCADeviceFactories();

}  // namespace keelhub
