// What the security settings share: where a sub-application's crypt and
// task configurations lie, the taxpayer number the certificates belong to,
// the calls of the crypt management library with the program folder as
// working folder, a crypt type's own library routine, the certificate tasks
// on the task library, the three requests sent to the tax server and the
// reply of the certificate download; and the download itself
// (DownloadRevenueCertRun) with the uploads and the password change the
// form runs.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "portal/modules/ca/crypt_manage_dll.h"

namespace keelhub {

// The further keys of a crypt information text.
struct TCryptInfoEx {
    bool UploadAllowed = true, DownloadAllowed = true, CaPwdChangeAllowed = false, RevokeAllowed = false,
         CertSettingsShown = true;
    std::string Description, GenerateCaption;
    std::string Reserved1, Reserved2, Reserved3;
    std::string DownloadFunc, PasswordFunc, ShowChangePasswordBtn, UploadFunc, AppVerType, CustomConfigFuncCode,
        ForgetPwdFuncCode, ForgetPwdCaption;
};
void ParseCryptInfoEx(const std::string& params, TCryptInfoEx& ex);

// A password change: the information (Password the old one, Extra3 the new
// one) and its extension.
struct TCryptInfoNew {
    TCryptInfo Info;
    TCryptInfoEx Ex;
};

// True for an empty list, else when the installation's edition code is one
// of the comma-separated codes.
bool IsEditionListed(const std::string& list);

std::string GetSystemCryptConfigFile(const std::string& appCode);
std::string GetComponentCfgFile(const std::string& appCode);
// The agency's taxpayer number when there is an agency, else the current
// company's; anything from the first "@" on is dropped.
std::string GetCertTaxNumber();

bool QueryCryptInfo(const std::string& cfgFile, const std::string& cryptType, const std::string& nsrsbh,
                    std::string& info);
bool CallGetCertFile(const std::string& cfgFile, const std::string& cryptType, std::string& params,
                     const std::string& nsrsbh);
bool CallSetCaFile(const std::string& cfgFile, const std::string& cryptType, std::string& params,
                   const std::string& nsrsbh);

// The folder of request and certificate files ("temp/" beside the module
// library), made private when it is made.
std::string CertTempFolder();
// Puts the folder elsewhere (empty: beside the module library again). A seam
// for tests, which run side by side from one test program's folder; the
// program keeps the library's folder.
void SetCertTempFolder(const std::string& folder);

// Writes a new file readable by the user alone; false (nothing left) on
// any error.
bool WritePrivateFile(const std::string& path, const std::string& bytes);

// A request or certificate file of one step: written readable by the user
// alone and removed when the step ends, however it ends.
class TCertTempFile {
public:
    explicit TCertTempFile(std::string path) : path_(std::move(path)) {}
    ~TCertTempFile();
    TCertTempFile(const TCertTempFile&) = delete;
    TCertTempFile& operator=(const TCertTempFile&) = delete;
    const std::string& Path() const { return path_; }
    // False when the file cannot be written (nothing is left behind).
    bool Write(const std::string& bytes);
    void Remove();

private:
    std::string path_;
};

// Writes a request (GBK, readable by the user alone) into the step's
// request file and runs the task with it; false, with "ResultMsgStr", when
// the file cannot be written or the task fails.
bool RunRequestTask(TCertTempFile& request, const std::string& xml, const std::string& appCode,
                    const std::string& task, const std::string& nsrsbh, std::string& params);

// The export name and the module file (full native path) of a function
// code, from the installation's function configuration; false for an empty
// code, a function without export or module, or a module file not on disk.
bool GetFuncConfigEntry(const std::string& funcCode, std::string& exportName, std::string& moduleFile);

// Calls the export of a crypt type's own library with the parameters in a
// 500-byte buffer and reads them back. The library must lie inside the
// installation folder (a relative name counts from there); a parameter
// string that does not fit the buffer is refused before any call.
bool ExecuteCustomFunc(const std::string& cryptType, const std::string& libPath, const std::string& exportName,
                       std::string& params);

// One certificate task of a sub-application on the task library, by the
// sub-application's protocol; 0 on success, else "ResultMsgStr" says why.
int RunCertTask(const std::string& appCode, const std::string& task, const std::string& nsrsbh, std::string& params,
                std::string& result, const std::string& packageXml);

// Replaces the task runner of the certificate tasks (empty: RunCertTask
// again). A seam for tests, which make a run end in an exception; the
// program keeps RunCertTask.
using CertTaskRunner = std::function<int(const std::string& appCode, const std::string& task,
                                         const std::string& nsrsbh, std::string& params, std::string& result,
                                         const std::string& packageXml)>;
void SetCertTaskRunner(CertTaskRunner runner);

// Writes a parameter string back into a caller's buffer of size bytes
// (GBK, zero-terminated). A string that does not fit is cut to its
// "ResultMsgStr" alone, and that to the buffer at a character boundary:
// the buffer is never written past its end.
void WriteBackCertParams(const std::string& params, char* buffer, size_t size);

std::string BuildCertDownloadRequest(const std::string& nsrsbh, const std::string& cryptType);
// Writes the Base64-decoded JMZS and QMZS of a download reply to the two
// files (empty names: the temp folder's RevenueEncCertFile.dat and
// RevenueSignCertFile.dat).
bool SaveCertReply(const std::string& replyFile, std::string& encFile, std::string& signFile);
std::string BuildCertInfoXml(const std::string& cryptType, bool twoCerts, const std::string& encFile,
                             const std::string& signFile);
std::string BuildSecurityInfoXml(const std::string& cryptType, const TCryptInfo& info, bool passwordChange,
                                 const std::string& nsrsbh);

// The server certificate download of a sub-application (empty: this
// library's) for a crypt type (empty: the saved one); on failure params
// holds "ResultMsgStr".
bool DownloadRevenueCertRun(const std::string& appCode, const std::string& cryptType, std::string& params);
bool DownloadRevenueCertByTask(const std::string& appCode, const std::string& cryptType, const std::string& encFile,
                               std::string& params, const std::string& signFile);

// The security information request file of a taxpayer (temp folder).
std::string SecurityInfoRequestFile(const std::string& nsrsbh);
std::string CertInfoRequestFile(const std::string& nsrsbh);

// The password change of a password type for a sub-application (empty: the
// common choice's first): through the type's own routine or the task
// "updateCryptInfo"; the new password is stored only after the server took
// it. False with the reason in message.
bool ChangeCryptPassword(const std::string& appCode, const std::string& cryptType, TCryptInfoNew& record,
                         const std::string& nsrsbh, std::string& message);

}  // namespace keelhub
