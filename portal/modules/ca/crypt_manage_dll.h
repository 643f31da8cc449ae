// The module library's binding of the outside crypt management library
// (crypt lists, crypt information, certificate files and passwords of the
// sub-applications' crypt types), the crypt information record and the
// parameter builders the security settings use. One binding per process.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "contracts/portal/task_library.h"
#include "portal/modules/security/base_dll.h"

namespace keelhub {

// The crypt information of one crypt type: sixteen keyed texts and three
// spare ones.
struct TCryptInfo {
    std::string DESC, MODE, CAMODE, CAISMULTI, RootCertFile, RevenueEncCertFile, RevenueSignCertFile, EncCertFile,
        SignCertFile, EncKeyFile, SignKeyFile, EncKeyPwd, SignKeyPwd, Password, UserName, LibPath;
    std::string Extra1, Extra2, Extra3;
};

void ParseCryptInfo(const std::string& params, TCryptInfo& info);
std::string BuildCaFileParams(const TCryptInfo& info, const std::string& base);
std::string BuildRevenueCertParams(const TCryptInfo& info, const std::string& base);
std::string BuildCryptPasswordParams(const TCryptInfo& info, const std::string& base);

// The leading underscore of the original class name is reserved in C++.
class TCryptManageDll : public TBaseDll {
public:
    TCryptManageDll(std::string libraryPath, const std::string& basePath);
    ~TCryptManageDll() override;

    void SetCryptCfgBasePath(const std::string& path);
    const std::string& CryptCfgBasePath() const { return cryptBase_; }

    // list receives one "crypt type=value" item a line.
    bool GetCryptList(const std::string& cfgFile, std::vector<std::string>& list, std::string& params);
    bool GetCryptInfo(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                      std::string& params);
    bool SetCaFile(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                   std::string& params);
    bool SetCryptParams(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                        std::string& params);
    bool CreateCAFile(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                      std::string& params);
    bool GetCertFile(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                     std::string& params);
    bool ChangeCAPassword(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                          std::string& params);
    bool ValidateCert(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                      std::string& params);
    bool SetRevenueCAFile(const std::string& cfgFile, const std::string& cryptType, std::string& params);

protected:
    void Bind(winsys::ModuleHandle module) override;
    void Clear() override;

private:
    bool CallCryptType(portal::tasklib::CryptTypeCallFn fn, const char* routine, size_t bufferBytes,
                       const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                       std::string& params);

    std::string cryptBase_;
    portal::tasklib::GetCryptListFn getCryptList_ = nullptr;
    portal::tasklib::CryptTypeCallFn getCryptInfo_ = nullptr, setCaFile_ = nullptr, setCryptParams_ = nullptr,
                                     createCAFile_ = nullptr, getCertFile_ = nullptr, changeCAPassword_ = nullptr,
                                     validateCert_ = nullptr;
    portal::tasklib::SetRevenueCAFileFn setRevenueCAFile_ = nullptr;
};

// "Rededov.dll" of the program folder when it is there, else the task
// library file that carries the same routines.
std::string GetCryptManageLibPath();
TCryptManageDll& GetCryptManageDll();
// Frees the binding; the next use loads `libraryPath` (empty: the default).
// A seam only tests need: the program keeps the default library.
void ResetCryptManageDll(const std::string& libraryPath = {});

}  // namespace keelhub
