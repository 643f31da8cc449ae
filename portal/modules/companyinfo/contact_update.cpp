// The contact data confirmation (see contact_update.h).
#include "portal/modules/companyinfo/contact_update.h"

#include "portal/common/thread_trace.h"

#include <QLabel>
#include <QRegularExpressionValidator>
#include <pugixml.hpp>

#include <exception>
#include <filesystem>
#include <sstream>
#include <thread>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/custom_progress.h"
#include "portal/modules/ca/task_dll.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_info.h"

namespace keelhub {

namespace {

constexpr const char* kContactDeclaration = "<?xml version=\"1.0\" encoding=\"GBK\"?>";

std::string ContactSection(const std::string& nsrsbh) { return "Contact_" + nsrsbh; }

// The user configuration the state is kept in: the current sub-application's.
std::string StateApp() {
    std::string code;
    basalt::GetCurSubAppCode(code);
    return code;
}

// A document of the declaration and the root's lines, CR LF separated, GBK.
std::string GbkLines(const std::string& body) {
    std::string text = std::string(kContactDeclaration) + "\r\n" + body;
    return winsys::Utf8ToGbk(text);
}

// One element line with its value escaped.
std::string ElementLine(const std::string& name, const std::string& value) {
    pugi::xml_document doc;
    doc.append_child(name.c_str()).text().set(value.c_str());
    std::ostringstream out;
    doc.document_element().print(out, "", pugi::format_raw);
    return out.str() + "\r\n";
}

void RemoveTemp(const std::string& fileName) {
    std::error_code ec;
    std::filesystem::remove(winsys::ToNativePath(fileName), ec);
}

bool WritePrivateFile(const std::string& fileName, const std::string& bytes) {
    return WriteStrToFile(fileName, bytes);
}

int RunContactTask(const std::string& subApp, const std::string& sender, const std::string& task,
                   const std::string& file, std::string& reply, std::string& params) {
    basalt::SubAppInfo* info = basalt::GetpSubAppInfo(subApp);
    params = TBaseTaskDll::BuildTaskParams(info ? info->productCode : std::string(),
                                           info ? info->version : std::string(), "", "");
    const std::string package = TBaseTaskDll::BuildFilePackageXml(file, "", "");
    return GetBaseTaskDll().ExecuteTask(GetTaskComponentCfgFile(subApp), task, sender, package, reply, params);
}

}  // namespace

const std::array<const char*, 13>& ContactElements() {
    static const std::array<const char*, 13> names = {"NSRSBH",    "NSRMC",  "FRXM",      "FRGDDH",   "FRYDDH",
                                                      "CWFZRXM",   "CWFZRGDDH", "CWFZRYDDH", "BSRXM", "BSRGDDH",
                                                      "BSRYDDH",   "ZCDZ",   "SCJYDZ"};
    return names;
}

bool CheckMobileNumber(const std::string& text, std::string& reason) {
    bool digits = !text.empty();
    for (char c : text)
        if (c < '0' || c > '9') digits = false;
    if (!digits) {
        reason = "移动电话必须全部是数字。";
        return false;
    }
    if (text.size() != 11) {
        reason = "移动电话必须要求11位。";
        return false;
    }
    return true;
}

std::string GetTaskSenderCode() {
    std::string code;
    if (portal::TDataVO* company = basalt::GetCompanyInfoVO()) {
        auto* agency = company->getObjectAs<TBaseAgencyMgr>("DLJGXX");
        code = agency && !agency->GetCode().empty() ? agency->GetCode() : company->getStringParameter("QYSBH", "");
    }
    return code.substr(0, code.find('@'));
}

std::string GetAppTempFolder() {
    const std::string folder = basalt::GetAppPath() + "Temp/";
    winsys::ForceDirectories(winsys::ToNativePath(folder));
    return folder;
}

std::string GetTaskComponentCfgFile(const std::string& appCode) {
    std::string path = winsys::Trim(basalt::GetSubAppPath(appCode));
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "appcoms/Task/ComponentCfg.xml";
}

bool UsableTaxNumber(const std::string& nsrsbh) {
    if (nsrsbh.empty() || nsrsbh.size() > 30) return false;
    for (char c : nsrsbh)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

TContactBusiness::TContactBusiness(const std::string& nsrsbh) : nsrsbh_(nsrsbh), sender_(GetTaskSenderCode()) {
    for (const std::string& code : basalt::GetEnabledSubAppCodeList()) {
        if (basalt::GetSubAppIndividuationParam(code, "NeedContactPop", "0") != "1") continue;
        if (!winsys::FileExists(GetTaskComponentCfgFile(code))) continue;
        subApp_ = code;
        break;
    }
}

bool TContactBusiness::NeedPop(const QDate& today) const {
    if (subApp_.empty()) return false;
    const int64_t last = winsys::StrToInt64Def(
        basalt::GetSubAppUserConfigParam(StateApp(), ContactSection(nsrsbh_), "LastUploadTime", "0"), 0);
    const int64_t now = today.toString("yyyyMMdd").toLongLong();
    return last / 100 < now / 100;
}

std::string TContactBusiness::BuildDownloadRequestXml() const {
    return GbkLines("<REQUEST>\r\n" + ElementLine("NSRSBH", nsrsbh_) +
                    "<SSSQ>000000</SSSQ>\r\n<SCRQ_Q></SCRQ_Q>\r\n<SCRQ_Z></SCRQ_Z>\r\n<QQWJ></QQWJ>\r\n"
                    "<YHQBZ></YHQBZ>\r\n</REQUEST>");
}

bool TContactBusiness::DownloadContact(TCompanyContact& contact, std::string& error) {
    error.clear();
    if (!UsableTaxNumber(nsrsbh_)) {
        error = "纳税人识别号不正确";
        return false;
    }
    const std::string request = GetAppTempFolder() + "taxML_JBKZXX_" + nsrsbh_ + ".xml";
    std::string feedback;
    bool ok = false;
    if (WritePrivateFile(request, BuildDownloadRequestXml())) {
        std::string reply, params;
        const int code = RunContactTask(subApp_, sender_, "DownloadCompanyInfo", request, reply, params);
        std::vector<std::string> files;
        if (code != 0) {
            error = portal::GetFuncParamsValue(params, "ResultMsgStr");
        } else if (!TBaseTaskDll::ParseResultFiles(reply, files)) {
            error = "解析反馈文件出现异常";
        } else if (files.empty()) {
            error = "没有找到反馈文件";
        } else {
            feedback = files.front();
            ok = ParseContactFeedback(feedback, contact);
            if (!ok) error = "反馈文件不符合格式";
        }
    } else {
        error = "请求文件无法写入";
    }
    RemoveTemp(request);
    if (!feedback.empty()) RemoveTemp(feedback);
    return ok;
}

bool TContactBusiness::ParseContactFeedback(const std::string& fileName, TCompanyContact& contact) {
    pugi::xml_document doc;
    if (!doc.load_file(winsys::ToNativePath(fileName).c_str())) return false;
    const pugi::xml_node kz = doc.document_element().child("KZ");
    if (!kz) return false;
    for (size_t i = 0; i < ContactElements().size(); ++i) contact.values[i] = kz.child(ContactElements()[i]).text().get();
    return true;
}

std::string BuildContactXml(const TCompanyContact& contact) {
    std::string body = "<JBXX>\r\n<KZ>\r\n";
    for (size_t i = 0; i < ContactElements().size(); ++i) body += ElementLine(ContactElements()[i], contact.values[i]);
    return GbkLines(body + "</KZ>\r\n</JBXX>");
}

void RecordUploadTime(const std::string& subApp, const std::string& nsrsbh, const QDate& today) {
    basalt::SetSubAppUserConfigParam(StateApp(), ContactSection(nsrsbh), "LastUploadTime",
                                     today.toString("yyyyMMdd").toStdString());
    basalt::SetSubAppUserConfigParam(StateApp(), ContactSection(nsrsbh), "UploadSupAppCode", subApp);
}

bool UploadContact(const std::string& subApp, const std::string& sender, const std::string& nsrsbh,
                   const TCompanyContact& contact, std::string& error) {
    if (!UsableTaxNumber(nsrsbh)) {
        error = "纳税人识别号不正确";
        return false;
    }
    const std::string file = GetAppTempFolder() + "taxML_SCJBKZXX_" + nsrsbh + ".xml";
    bool ok = false;
    if (WritePrivateFile(file, BuildContactXml(contact))) {
        std::string reply, params;
        ok = RunContactTask(subApp, sender, "UploadCompanyInfo", file, reply, params) == 0;
        if (!ok) error = portal::GetFuncParamsValue(params, "ResultMsgStr");
    }
    RemoveTemp(file);
    if (ok) RecordUploadTime(subApp, nsrsbh, QDate::currentDate());
    return ok;
}

// ----- the dialog ---------------------------------------------------------------

Tfrm_UpdateContactnew::Tfrm_UpdateContactnew(const std::string& subApp, const std::string& sender,
                                             const std::string& nsrsbh, const TCompanyContact& downloaded,
                                             QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), subApp_(subApp), sender_(sender), nsrsbh_(nsrsbh), downloaded_(downloaded) {
    setObjectName("frm_UpdateContactnew");
    SetSysTitle(QString::fromStdString("联系方式更新[" + downloaded.values[1] + "]"));
    // No system buttons: the clerk answers with "确定".
    sbtn_Close->hide();
    SetClientSize(600, 430);
    auto* note = new QLabel(
        QString::fromUtf8("按照税务机关的要求，请对以下信息进行核对，若已更新，请填写最新的基本信息"), pnl_client);
    note->setGeometry(16, 8, 570, 22);
    static const char* const kNames[] = {"edt_nrsbhh", "edt_nsrmc", "edt_frxm",   "edt_frgddh",  "edt_fryddh",
                                         "edt_cwxm",   "edt_cwgddh", "edt_cwyddh", "edt_bsrxm", "edt_bsrgddh",
                                         "edt_bsryddh", "edt_zcdz", "edt_scjydz"};
    static const char* const kCaptions[] = {"*纳税人识别号：", "*纳税人名称：", "*姓名：",   "*固定电话：",
                                            "*移动电话：",     "*姓名：",       "*固定电话：", "*移动电话：",
                                            "*姓名：",         "*固定电话：",   "*移动电话：", "*注册地址：",
                                            "*生产经营地址："};
    static const int kLimits[] = {20, 80, 40, 13, 11, 40, 13, 11, 40, 13, 11, 80, 80};
    // Groups: base (0, 1, 11, 12), legal representative (2-4), head of
    // finance (5-7), tax clerk (8-10).
    struct Group {
        const char* caption;
        std::array<int, 4> fields;
        int count;
    } groups[] = {{"企业基本信息", {0, 1, 11, 12}, 4},
                  {"法人联系信息", {2, 3, 4, 0}, 3},
                  {"财务负责人联系信息", {5, 6, 7, 0}, 3},
                  {"办税人员联系信息", {8, 9, 10, 0}, 3}};
    int y = 36;
    for (const Group& g : groups) {
        auto* caption = new QLabel(QString::fromUtf8(g.caption), pnl_client);
        caption->setGeometry(16, y, 300, 20);
        y += 22;
        for (int k = 0; k < g.count; ++k) {
            const int i = g.fields[k];
            auto* l = new QLabel(QString::fromUtf8(kCaptions[i]), pnl_client);
            l->setGeometry(16 + (k % 2) * 290, y, 110, 24);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* e = new QLineEdit(pnl_client);
            e->setObjectName(kNames[i]);
            e->setMaxLength(kLimits[i]);
            e->setGeometry(130 + (k % 2) * 290, y, 160, 24);
            edits[i] = e;
            if (k % 2 == 1 || k == g.count - 1) y += 28;
        }
        y += 4;
    }
    for (int i : {4, 7, 10})
        edits[i]->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edits[i]));
    edits[0]->setEnabled(false);
    edits[1]->setEnabled(false);
    sBtnClose = new QPushButton(QString::fromUtf8("确定"), pnl_bottom);
    sBtnClose->setObjectName("sBtnClose");
    sBtnClose->setGeometry(250, 6, 90, 28);
    sBtnClose->setDefault(true);
    connect(sBtnClose, &QPushButton::clicked, this, [this] { sBtnCloseClick(); });
    for (size_t i = 0; i < edits.size(); ++i) edits[i]->setText(QString::fromStdString(downloaded.values[i]));
    edits[2]->setFocus();
    AskUnchanged = [] {
        return basalt::InfoMsgBox("您的联系人信息没做任何修改，您确定不做任何修改么？", 0x24) == 6;
    };
}

bool Tfrm_UpdateContactnew::sBtnCloseClick() {
    struct Check {
        int field;
        const char* empty;
        const char* mobile;  // null: no mobile rule
    } checks[] = {{0, "纳税人识别号不能为空！", nullptr},
                  {1, "纳税人名称不能为空！", nullptr},
                  {11, "企业注册地址不能为空！", nullptr},
                  {12, "企业生产经营地址不能为空！", nullptr},
                  {2, "法人姓名不能为空！", nullptr},
                  {3, "法人固定电话不能为空！", nullptr},
                  {4, "法人移动电话不能为空！", "法人移动电话不符合移动电话规则！"},
                  {5, "财务经理姓名不能为空！", nullptr},
                  {6, "财务经理固定电话不能为空！", nullptr},
                  {7, "财务经理移动电话不能为空！", "财务经理移动电话不符合移动电话规则！"},
                  {8, "办税人员姓名不能为空！", nullptr},
                  {9, "办税人员固定电话不能为空！", nullptr},
                  {10, "办税人员移动电话不能为空！", "办税人员移动电话不符合移动电话规则！"}};
    for (const Check& c : checks) {
        const std::string text = edits[c.field]->text().toStdString();
        std::string reason;
        const char* message = winsys::Trim(text).empty()                    ? c.empty
                              : c.mobile && !CheckMobileNumber(text, reason) ? c.mobile
                                                                            : nullptr;
        if (message) {
            basalt::InfoMsgBox(message);
            edits[c.field]->setFocus();
            return false;
        }
    }
    TCompanyContact edited;
    for (size_t i = 0; i < edits.size(); ++i) edited.values[i] = edits[i]->text().toStdString();
    if (!(edited == downloaded_)) {
        kit::TMyProgress progress("上传企业联系人", true, true, false, false, 0);
        kit::TProgressItem item;
        item.Caption = "上传企业联系人数据";
        item.Proc = [&](kit::TMyProgress*, void*, kit::TDispResultList& results, int16_t& position, std::string&) {
            position = 10;
            std::string error;
            const bool ok = UploadContact(subApp_, sender_, nsrsbh_, edited, error);
            if (ok)
                results.AddMsg("上传企业联系人信息成功。");
            else
                results.AddMsgEx("上传企业联系人信息失败。", 255);
            position = 100;
            return ok;
        };
        progress.Steps.Add(item);
        progress.Execute();
        accept();
        return true;
    }
    if (!AskUnchanged || !AskUnchanged()) return false;
    RecordUploadTime(subApp_, nsrsbh_, QDate::currentDate());
    accept();
    return true;
}

void RunContactPopThread(const std::string& nsrsbh) {
    // A worker thread of the module library: its birth and end are traced
    // as the thread base does.
    portal::TraceThreadCreated("TContactBusinessThread", false);
    struct EndTrace {
        ~EndTrace() { portal::TraceThreadDestroyed("TContactBusinessThread"); }
    } endTrace;
    try {
        TContactBusiness business(nsrsbh);
        if (!business.NeedPop(QDate::currentDate())) return;
        TCompanyContact contact;
        std::string error;
        if (!business.DownloadContact(contact, error)) {
            basalt::WriteDebugLog("下载企业联系人失败:" + error);
            return;
        }
        vcl::RunOnMainThread(
            [&] {
                Tfrm_UpdateContactnew dialog(business.SubAppCode(), business.SenderCode(), nsrsbh, contact);
                dialog.CompleteConstruction();
                dialog.ShowModal();
            },
            true);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("PopContactToRevenue err:") + e.what());
    }
}

void StartContactPop(const std::string& nsrsbh) { std::thread([nsrsbh] { RunContactPopThread(nsrsbh); }).detach(); }

}  // namespace keelhub
