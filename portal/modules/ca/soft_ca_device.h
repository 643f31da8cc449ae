// The software CA device that stands in for a USB key on this platform, and
// the three control facades the CA code talks to: the automation control
// (OpenDevice/ReadCert/GetCertInfo/signData ...), the same vendor's control
// called by dispatch number, and the USB-key library. A device is a folder
// "device" under the device root: "device.ini" (serial, provider, container,
// PIN salt and PBKDF2 hash), "cert.pem" (subject serialNumber = taxpayer
// number, CN = taxpayer name) and "key.pem" (RSA key enciphered under the
// PIN). Plugged in = that folder exists; driver installed = the root exists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace keelhub::ca {

// $CORVANE_SOFT_CA_DIR when set, else "<private runtime folder>/ca-device".
std::string SoftCaDeviceRoot();
// The device folder under the root ("<root>/device").
std::string SoftCaDeviceFolder();

// A seam only tests need (the program only opens a device that is there):
// creates a device with a fresh 2048-bit key and a self-signed certificate
// whose subject carries the taxpayer number (item 71), the name (item 27)
// and the serial (item 1). Files are private (0600, folder 0700). False with
// a reason when anything fails.
bool CreateSoftCaDevice(const std::string& folder, const std::string& nsrsbh, const std::string& name,
                        const std::string& pin, const std::string& serial, std::string& error);

// Certificate items read by number: 1 serial number, 27 holder name,
// 71 holder taxpayer number. Empty when the PEM or the item is missing.
std::string CertItem(const std::string& certPem, int item);

// Asks the user for a new PIN when a device's factory PIN is changed; the
// default (no prompt installed) gives up. Answers false when the user gave up.
using ChangePinPrompt = bool (*)(std::string& newPin);
void SetChangePinPrompt(ChangePinPrompt prompt);

// "Cryp_Ctl.CryptCtl": each member leaves ErrCode (0 = success), ErrMsg and
// strResult. Error 167 means no device was found.
class TCryptCtl {
public:
    static constexpr int kErrNoDevice = 167;
    // The driver (device root) is present.
    static bool IsRegistered();

    int OpenDevice(const std::string& provider, const std::string& container, int flags, const std::string& pin);
    int ReadCert(int kind, int flags);
    int GetCertInfo(const std::string& certPem, int item);
    int ChangePinEx();
    int signData(const std::string& data, int length, const std::string& algorithm, const std::string& reserved,
                 int flags);
    void CloseDevice();

    int ErrCode() const { return errCode_; }
    const std::string& ErrMsg() const { return errMsg_; }
    const std::string& strResult() const { return result_; }

private:
    int Fail(int code, const std::string& msg);
    int Ok(std::string result);
    bool opened_ = false;
    std::string pin_;
    int errCode_ = 0;
    std::string errMsg_, result_;
};

// The same vendor's control reached by dispatch number: property 1 error
// code, 2 error text, 3 result text. Numbers: 5 open (provider, container,
// 1, PIN), 14 random data, 15 client authentication (server text), 18 read
// a certificate item ("", item), 19 device present, 20 verify PIN, 25 user
// list ("a||b||provider||container").
class TCryptCtlDispatch {
public:
    // Runs one dispatch number; answers the error code (0 = success).
    int Invoke(int dispId, const std::vector<std::string>& args);
    int ErrCode() const { return errCode_; }
    const std::string& ErrMsg() const { return errMsg_; }
    const std::string& Result() const { return result_; }

private:
    int Fail(int code, const std::string& msg);
    int Ok(std::string result);
    bool opened_ = false;
    std::string pin_, challenge_;
    int errCode_ = 0;
    std::string errMsg_, result_;
};

// The USB-key library: slot 8 gives the key's number, slot 25 the
// certificate serial number of a key; failures throw std::runtime_error.
class TCoUSBKEY {
public:
    std::string GetKeyNumber(const std::string& app, int index);
    std::string GetCertSerial(const std::string& app, const std::string& keyNumber, const std::string& kind);
};

}  // namespace keelhub::ca
