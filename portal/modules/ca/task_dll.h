// The module library's binding of the outside task library: TBaseTaskDll
// fills the task parameters, builds and reads the package envelopes and calls
// the seven routines with their fixed-size buffers; TJ3Task logs in to a
// server session first and adds the session keys to every call. One of each
// per process (GetBaseTaskDll, GetJ3Task).
#pragma once
#include <string>
#include <vector>

#include "contracts/portal/task_library.h"
#include "portal/modules/security/base_dll.h"

namespace keelhub {

// Code returned when the library or the routine is missing.
inline constexpr int kTaskLibraryMissing = -99;

class TBaseTaskDll : public TBaseDll {
public:
    // An empty path is the program folder's "Vovureza.dll".
    explicit TBaseTaskDll(std::string libraryPath = {});
    ~TBaseTaskDll() override;

    void SetCryptCfgBasePath(const std::string& path);
    void SetUserCfgBasePath(const std::string& path);
    const std::string& CryptCfgBasePath() const { return cryptBase_; }
    const std::string& UserCfgBasePath() const { return userBase_; }

    static std::string BuildTaskParams(const std::string& productCode, const std::string& version,
                                       const std::string& password, const std::string& base);
    void AddBasePaths(std::string& params) const;
    // The request envelope listing files (empty list: empty text). Contents
    // are XML-escaped, so a path or value holding "<" or "&" stays one element.
    static std::string BuildPackageXml(const std::vector<std::string>& files, const std::string& targetName,
                                       const std::string& paramList);
    static std::string BuildFilePackageXml(const std::string& file, const std::string& targetName,
                                           const std::string& paramList);
    static bool ParseResultPackage(const std::string& reply, std::vector<std::string>& files, std::string& params);
    static bool ParseResultFiles(const std::string& reply, std::vector<std::string>& files);

    virtual bool IsConnected(const std::string& cfgFile, const std::string& second, std::string& params);
    virtual int DataTransmit(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                             const std::string& request, int first, int second, std::string& reply,
                             std::string& params);
    virtual int DataExport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                           const std::string& request, int first, int second, std::string& reply,
                           std::string& params);
    virtual int DataImport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                           const std::string& request, int first, int second, std::string& reply,
                           std::string& params);
    int ExecuteTask(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                    const std::string& request, std::string& reply, std::string& params);

protected:
    void Bind(winsys::ModuleHandle module) override;
    void Clear() override;
    // Runs one transfer routine (plain or Ex form) with the buffers; a
    // missing routine answers kTaskLibraryMissing with a message.
    int CallTransfer(portal::tasklib::DataTransferFn plain, portal::tasklib::DataTransferExFn ex,
                     const char* routine, const std::string& cfgFile, const std::string& task,
                     const std::string& nsrsbh, const std::string& request, int first, int second,
                     bool replyIn, std::string& reply, std::string& params);

private:
    portal::tasklib::IsConnectedFn isConnected_ = nullptr;
    portal::tasklib::DataTransferFn transmit_ = nullptr, export_ = nullptr, import_ = nullptr;
    portal::tasklib::DataTransferExFn transmitEx_ = nullptr, exportEx_ = nullptr, importEx_ = nullptr;
    std::string cryptBase_, userBase_;
};

class TJ3Task : public TBaseTaskDll {
public:
    explicit TJ3Task(std::string libraryPath = {});

    // Session fields; callers set the identity fields before a call.
    std::string LoggedCfgFile, SessionId, ClientNo = "99999999999", ClientVersion, RepeatFlag = "0", TranReqDate,
        TranReqTime, Unique, ApplicationId = "CorvaneClient", Supplier, Version, AppAuthType = "2", AppPassword,
        AppCert, CustomerId, CustomerAuthType = "2", CustomerPassword, CustomerCert, Nsrsbh, DJXH,
        LoginTaskName = "login";

    // 32 hexadecimal characters, a fresh one per call.
    static std::string NewTranSeq();
    std::string AddSessionParams(const std::string& base);
    bool Login(const std::string& cfgFile, const std::string& nsrsbh, std::string& params);

    int DataTransmit(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                     const std::string& request, int first, int second, std::string& reply,
                     std::string& params) override;
    int DataExport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                   const std::string& request, int first, int second, std::string& reply,
                   std::string& params) override;
    int DataImport(const std::string& cfgFile, const std::string& task, const std::string& nsrsbh,
                   const std::string& request, int first, int second, std::string& reply,
                   std::string& params) override;

    // The child "sessionId" of the document element of a reply file; empty
    // when the file is missing or unreadable.
    static std::string ReadReplyValue(const std::string& file, const std::string& name);
};

TBaseTaskDll& GetBaseTaskDll();
TJ3Task& GetJ3Task();
// Frees both objects; the next use loads the library from `libraryPath`
// (empty: the program folder's). A seam for tests (nothing in the program
// replaces the library at run time).
void ResetTaskDlls(const std::string& libraryPath = {});

}  // namespace keelhub
