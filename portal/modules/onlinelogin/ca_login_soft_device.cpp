// The CA login's device on this platform: the software CA device of the CA
// area behind the control called by dispatch number and the USB-key library.
#include <exception>
#include <string>
#include <vector>

#include "portal/modules/ca/soft_ca_device.h"
#include "portal/modules/onlinelogin/ca_login_device.h"

namespace keelhub {
namespace {

class TSoftCALoginCtl : public ICACryptCtl {
public:
    TCryptCtlResult OpenDevice(const std::string& provider, const std::string& container, int flag,
                               const std::string& pin) override {
        return Run(5, {provider, container, std::to_string(flag), pin});
    }
    TCryptCtlResult GenRandom(int kind) override { return Run(14, {std::to_string(kind)}); }
    TCryptCtlResult ClientAuth(const std::string& serverResult) override { return Run(15, {serverResult}); }
    TCryptCtlResult GetCertInfo(const std::string& certificate, int command) override {
        return Run(18, {certificate, std::to_string(command)});
    }
    bool IsDevicePresent() override { return Run(19, {}).ok(); }
    TCryptCtlResult VerifyPin(const std::string& pin) override { return Run(20, {pin}); }
    TCryptCtlResult GetFileUserList() override { return Run(25, {}); }

private:
    TCryptCtlResult Run(int dispId, const std::vector<std::string>& args) {
        try {
            fCtl.Invoke(dispId, args);
            return {fCtl.ErrCode(), fCtl.ErrMsg(), fCtl.Result()};
        } catch (const std::exception& e) {
            return {-1, e.what(), ""};
        }
    }
    ca::TCryptCtlDispatch fCtl;
};

class TSoftCALoginUsbKey : public ICAUsbKey {
public:
    bool GetKeyNumber(const std::string& keyType, int index, std::string& keyNumber) override {
        try {
            keyNumber = fKey.GetKeyNumber(keyType, index);
            return true;
        } catch (const std::exception&) {
            keyNumber.clear();
            return false;
        }
    }
    bool GetCertSerial(const std::string& keyType, const std::string& keyNumber, const std::string& appId,
                       std::string& serial) override {
        try {
            serial = fKey.GetCertSerial(keyType, keyNumber, appId);
            return true;
        } catch (const std::exception&) {
            serial.clear();
            return false;
        }
    }

private:
    ca::TCoUSBKEY fKey;
};

}  // namespace

TCADeviceFactories DefaultCADeviceFactories() {
    return {[] { return std::unique_ptr<ICACryptCtl>(new TSoftCALoginCtl); },
            [] { return std::unique_ptr<ICAUsbKey>(new TSoftCALoginUsbKey); }};
}

}  // namespace keelhub
