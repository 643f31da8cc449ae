// The exchange of a company's outside-application users with the maker's
// server through the task library: the upload (task "CQ04", the file
// "export.xml") and the download (task "CQ05", the request "downyhxx.xml"
// and the data file the server answers with). Passwords travel only in
// their enciphered stored form, and every exchange file is removed once the
// exchange is over.
#pragma once
#include <string>

namespace keelhub {

// Writes the upload file of the company's rows (all operators) of the
// applications a download can find again by their product code, GBK with CR
// LF lines; false with "没有需要上传的数据。" when there is none or the rows
// cannot be read.
bool ExportUsers(const std::string& company, const std::string& file, std::string& error);
// Writes the download request of the company.
bool WriteDownloadRequest(const std::string& company, const std::string& file);
// The data file named by the download's answer; empty when there is none.
std::string ReadDownloadFilePath(const std::string& reply);
// Stores every user of the data file (updating a user the operator already
// has for the application, else adding it). A failing statement gives
// "更新数据发生错误。" and the others are still stored; a user whose product
// code no sub-application has is left out and named in the error (false),
// the others are stored; an unreadable file gives "数据文件错误。".
bool ImportUsers(const std::string& file, const std::string& company, std::string& error);

// The upload file's place (the installation's "Temp" folder).
std::string UploadFilePath();
// Sends a written upload file (task "CQ04") and removes it.
bool SendUploadFile(const std::string& company, const std::string& file, std::string& error);
void RemoveExchangeFile(const std::string& file);

// The whole upload and download; false with the reason (the server's,
// possibly empty, after a failed task). The manager's form runs the download
// as it is but asks between writing and sending the upload, so UploadUsers
// (both steps without the question) is a seam for tests.
bool UploadUsers(const std::string& company, std::string& error);
bool DownloadUsers(const std::string& company, std::string& error);

}  // namespace keelhub
