// TCALogin_CQ, login type 3: the Chongqing unit-user login with a CA device.
// The device proves the company's identity to the withholding service in
// two signed requests; a listener thread reports plug-in and pull-out.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "portal/modules/onlinelogin/ca_login_device.h"
#include "portal/modules/onlinelogin/online_login_dsgr.h"

namespace keelhub {

class TCALogin_CQ : public TOnlineLoginDSGR_CQ, public ICAOnlineLogin {
public:
    TCALogin_CQ();
    ~TCALogin_CQ() override;

    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return TOnlineLoginDSGR_CQ::AddRef(); }
    int32_t Release() override { return TOnlineLoginDSGR_CQ::Release(); }

    // The user name is ignored; the password is the device PIN. 0 when the
    // PIN and then the server's two checks pass, else -1.
    int Login(const std::string& userName, const std::string& pin) override;
    uint8_t GetLoginType() override { return kLoginTypeCACQ; }
    bool initLogin() override;
    bool OpenChangeCAPwdPage() override;
    bool OpenCAHelpPage() override;
    bool doBeforeLogin() override;

    void SetCAEvents(std::function<void()> onDeviceIn, std::function<void()> onDeviceOut) override;
    void GetCANsrmc(std::string& taxpayerName) override;

    std::string GetCASerialNUM();
    std::string GetKJYWRBM();
    bool VerifyPin();
    bool VerifyAuth();
    std::string GetRandomInfo();
    bool GetServerData();
    bool GetCACompanyInfo();
    bool DoGetChangePasswordUrl(std::string& url);
    static std::string GetLocalIPs();

    // Time between two passes of the listener (tests shorten it).
    void SetListenInterval(int ms) { fListenIntervalMs = ms; }
    // Runs a handler on the main thread (tests run it in place).
    void SetHandlerRunner(std::function<void(std::function<void()>)> runner) { fHandlerRunner = std::move(runner); }

private:
    std::string ReadCertValue(int command, std::string& cache, const char* routine);
    void ListenLoop();
    void RunHandler(const std::function<void()>& handler);
    void ForgetDeviceValues();

    std::unique_ptr<ICACryptCtl> fDevice;
    std::unique_ptr<ICAUsbKey> fUsbKey;
    bool fDeviceInSignalled = false, fDeviceOutSignalled = false;
    std::string fVerifiedPin;
    std::string fSerialNumber, fTaxNumber, fTaxpayerName;
    std::atomic<bool> fListening{false};
    std::function<void()> fOnDeviceIn, fOnDeviceOut;
    std::vector<std::string> fUserList;
    bool fDeviceOpened = false;
    std::string fEnteredPin;
    std::string fServerResult, fAuthCode;
    std::mutex fLock;  // every device call and every cached device value
    bool fInitialised = false;

    std::thread fListener;
    std::mutex fListenMutex;  // handlers, stop flag
    std::condition_variable fListenWake;
    bool fStopListening = false;
    int fListenIntervalMs = 1000;
    std::function<void(std::function<void()>)> fHandlerRunner;
    // Shared with handlers posted to the main thread, which skip their work
    // once the object is gone.
    std::shared_ptr<std::atomic<bool>> fAlive = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace keelhub
