// The monthly confirmation of a company's contact data with the tax
// authority ("联系方式更新"): a worker fetches the data through the task
// component of a sub-application that asks for it (individuation
// NeedContactPop), the clerk corrects or confirms them in a dialog, changed
// data are sent back, and the month is recorded so that the question comes
// again only in a later month. Request and upload files are private files
// of the temporary folder, their values XML-escaped.
#pragma once
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>
#include <string>

#include "portal/kit/custom_dlg_new.h"

namespace keelhub {

// The 13 contact values, in the order of the documents' elements.
struct TCompanyContact {
    std::array<std::string, 13> values;
    bool operator==(const TCompanyContact&) const = default;
};
// The element names of the values, in order (NSRSBH ... SCJYDZ).
const std::array<const char*, 13>& ContactElements();

// False with "移动电话必须全部是数字。" unless every character is a digit (an
// empty text fails), or "移动电话必须要求11位。" unless it has 11.
bool CheckMobileNumber(const std::string& text, std::string& reason);
// The agency's tax number when the company has one, else the company's,
// cut before the first "@".
std::string GetTaskSenderCode();
// "<application>/Temp/", created.
std::string GetAppTempFolder();
std::string GetTaskComponentCfgFile(const std::string& appCode);

class TContactBusiness {
public:
    explicit TContactBusiness(const std::string& nsrsbh);
    const std::string& SubAppCode() const { return subApp_; }
    const std::string& SenderCode() const { return sender_; }
    // A sub-application asks for the confirmation and none was recorded in
    // today's month.
    bool NeedPop(const QDate& today) const;
    std::string BuildDownloadRequestXml() const;
    bool DownloadContact(TCompanyContact& contact, std::string& error);
    static bool ParseContactFeedback(const std::string& fileName, TCompanyContact& contact);

private:
    std::string nsrsbh_, sender_, subApp_;
};

// The upload document of the values.
std::string BuildContactXml(const TCompanyContact& contact);
// Sends the values with "UploadCompanyInfo"; on success records the month.
bool UploadContact(const std::string& subApp, const std::string& sender, const std::string& nsrsbh,
                   const TCompanyContact& contact, std::string& error);
// LastUploadTime (today) and UploadSupAppCode under "Contact_" + tax number.
void RecordUploadTime(const std::string& subApp, const std::string& nsrsbh, const QDate& today);
// A tax number that can name the request files: letters and digits only.
bool UsableTaxNumber(const std::string& nsrsbh);

class Tfrm_UpdateContactnew : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    Tfrm_UpdateContactnew(const std::string& subApp, const std::string& sender, const std::string& nsrsbh,
                          const TCompanyContact& downloaded, QWidget* owner = nullptr);
    // "确定": true when the dialog closed (uploaded or confirmed unchanged).
    bool sBtnCloseClick();
    // The question on unchanged data; a seam for tests (default: a box).
    std::function<bool()> AskUnchanged;

    std::array<QLineEdit*, 13> edits{};
    QPushButton* sBtnClose;

private:
    std::string subApp_, sender_, nsrsbh_;
    TCompanyContact downloaded_;
};

// PopContactToRevenue: the worker for the tax number; returns at once.
void StartContactPop(const std::string& nsrsbh);
// The worker's body, run on its own thread by StartContactPop.
void RunContactPopThread(const std::string& nsrsbh);

}  // namespace keelhub
