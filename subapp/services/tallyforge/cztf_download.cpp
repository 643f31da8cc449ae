// The fiscal payroll download: the taxML request naming the month's
// regular-wage taxpayers in its service envelope (a private file, removed
// after the exchange), action 6064, the reply's khddkdj.xml, and its rows
// turned into new regular-wage items, all rows or none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "contracts/services/base_funcs.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/nsr_items.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_nsr_manager.h"
#include "contracts/services/tax_service.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/xml_text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/default_progress_view.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/cztf_manager.h"

namespace tallyforge {

namespace {

// The XML Schema instance namespace; the tax authority's own namespaces
// are the deployment's (CztfNamespaces).
constexpr const char* kCztfXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kCztfRequestName = "TaxMLBw_GSGL_SB_00351_Request_V1.0.xml";

// The 30 elements every detail row must carry, in the order they are checked.
constexpr const char* kCztfRowElements[] = {
    "sfmxsb", "nsrxm", "sfzjlxDm", "sfzjhm", "sdxmdm", "sdqjq", "sdqjz", "sre", "mssdje", "ylbxje",
    "yilbxje", "sybxje", "zfgjjje", "ccyzje", "yxkcdfye", "sqkcxmqtje", "sqkcxmjehj", "jcfye", "zykcdjze", "ynssde",
    "sl1", "sskcs", "ynse", "jmse", "yingkjse", "ykjse", "ybtse", "bz", "nj", "syjkx"};

// yyyyMMddHHmmsszzz of the present, taken once.
std::string CztfTimeStamp() {
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// The exchange's sequence text: the host's unique identifier, else a
// random one.
std::string CztfUniqueID() {
    try {
        if (auto f = globalvars::GetBaseFuncs()) {
            std::string id = f->CreateUniqueID();
            if (!id.empty()) return id;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxCZTFManager.DoBuildXML]") + e.what());
    }
    std::random_device rd;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", rd(), rd(), rd(), rd());
    return buf;
}

// First and last day of a "YYYYMM" month.
svcbase::TDateTime CztfMonthFirstDay(const std::string& sdyf) {
    return svcbase::EncodeDate(std::stoi(sdyf.substr(0, 4)), std::stoi(sdyf.substr(4, 2)), 1);
}
svcbase::TDateTime CztfMonthLastDay(const std::string& sdyf) {
    int y = std::stoi(sdyf.substr(0, 4)), m = std::stoi(sdyf.substr(4, 2));
    return (m == 12 ? svcbase::EncodeDate(y + 1, 1, 1) : svcbase::EncodeDate(y, m + 1, 1)) - 1;
}

// Writes the bytes to a new private (0600) file, replacing an old one.
void CztfWritePrivateFile(const std::string& path, const std::string& bytes) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("请求文件[" + path + "]无法创建。");
    ::fchmod(fd, 0600);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            throw std::runtime_error("请求文件[" + path + "]写入失败。");
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) throw std::runtime_error("请求文件[" + path + "]写入失败。");
}

std::string CztfFileNameOf(const std::string& path) {
    auto p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

bool CztfSameTextNoCase(const std::string& a, const char* b) {
    std::string bb(b);
    if (a.size() != bb.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(bb[i])))
            return false;
    return true;
}

std::string CztfTrim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string CztfChild(const pugi::xml_node& row, const char* name) { return CztfTrim(row.child(name).text().get()); }

// The taxpayer manager's loaded taxpayers (loaded first when it has not been).
svc::Ref<svc::INsrItems> CztfLoadedTaxpayers() {
    auto mgr = nsraccess::TaxNsrManager();
    if (!mgr) throw std::runtime_error("纳税人管理接口未提供。");
    try {
        return mgr->GetNsrItems();
    } catch (const std::exception&) {
        if (mgr->Init(0, nullptr) != 0) throw std::runtime_error(mgr->GetLastError()->GetErrorMsg());
        return mgr->GetNsrItems();
    }
}

svc::Ref<svc::ITaxItemManager> CztfWageManager() {
    auto m = svcbase::GetTaxService()->GetTaxZCGZXJManager();
    if (!m) throw std::runtime_error("正常工资薪金管理接口未提供。");
    return m;
}

// The tax authority's namespaces of the request as it publishes them: the
// service envelope's and the taxML document's, from the installation's
// Action.ini [6064]. Raises when either is not configured.
struct CztfNs {
    std::string service, data;
};
CztfNs CztfNamespaces() {
    const std::string ini = globalvars::GetSubAppInfo()->GetPath() + "Action.ini";
    auto funcs = globalvars::GetBaseFuncs();
    CztfNs ns{winsys::Trim(funcs->ReadIniString(ini, "6064", "ServiceNamespace", "")),
              winsys::Trim(funcs->ReadIniString(ini, "6064", "DataNamespace", ""))};
    if (ns.service.empty() || ns.data.empty())
        throw std::runtime_error("财政统发请求的命名空间未配置（Action.ini [6064] ServiceNamespace、DataNamespace）。");
    return ns;
}

// Removes the request file whatever way the exchange ends.
struct CztfRequestCleanup {
    std::string path;
    ~CztfRequestCleanup() {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

}  // namespace

int TTaxCZTFManager::DoBuildXML(const std::string& fileName) {
    svcbase::MethodTrace trace("TTaxCZTFManager.DoBuildXML");
    try {
        const CztfNs ns = CztfNamespaces();
        auto sdyf = globalvars::GetSBInfo()->GetSDYF();
        auto agent = globalvars::GetKjywrInfo();
        auto dict = svcbase::GetZZLXCodeDict();
        auto persons = CztfWageManager()->GetNsrInfos();
        std::string blocks;
        for (int i = 0; persons && i < persons->GetCount(); ++i) {
            auto p = persons->GetNsrItem(i);
            blocks += " <zrrmx>    <zrrxm>" + winsys::XmlEscaped(p->GetXM()) + "</zrrxm>    <sfzjlxDm>" +
                      winsys::XmlEscaped(dict->MapToExchangeCode(p->GetZZLX())) + "</sfzjlxDm>    <sfzjhm>" +
                      winsys::XmlEscaped(p->GetZZHM()) + "</sfzjhm>    <sdxmDm>0101</sdxmDm> </zrrmx> ";
        }
        std::string taxml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                            "<taxML xsi:type=\"cxbtfdwgrsdsdkdjxxrequest\" bbh=\"String\" xmlbh=\"String\" "
                            "xmlmc=\"String\" xsi:schemaLocation=\"" + winsys::XmlEscaped(ns.data) +
                            " TaxMLBw_GSGL_SB_00351_Request_V1.0.xsd\" xmlns=\"" + winsys::XmlEscaped(ns.data) +
                            "\" xmlns:xsi=\"" + kCztfXsiNs + "\">" + " <btfdwdjxh>" +
                            winsys::XmlEscaped(agent->GetDJXH()) + "</btfdwdjxh>  <skssqq>" +
                            svcbase::FormatDateTime("yyyy-MM-dd", CztfMonthFirstDay(sdyf)) +
                            "</skssqq>  <skssqz>" + svcbase::FormatDateTime("yyyy-MM-dd", CztfMonthLastDay(sdyf)) +
                            "</skssqz> " + "<zrrlb>" + blocks + "</zrrlb>" + "</taxML>";
        // A CDATA section cannot hold its own end marker: split it there.
        std::string cdata;
        for (size_t pos = 0;;) {
            auto hit = taxml.find("]]>", pos);
            if (hit == std::string::npos) {
                cdata += taxml.substr(pos);
                break;
            }
            cdata += taxml.substr(pos, hit - pos) + "]]]]><![CDATA[>";
            pos = hit + 3;
        }
        const std::string stamp = CztfTimeStamp();
        std::string envelope = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n") +
                               "<service xmlns=\"" + winsys::XmlEscaped(ns.service) + "\" xmlns:xsi=\"" + kCztfXsiNs + "\">" +
                               "\t<head> <tran_id>SWZJ.GSGL.SB.CXBTFDWDKDJXX</tran_id> "
                               "<channel_id>XMDS.ZJNB.GSDKDJKHD</channel_id> <tran_seq>" +
                               CztfUniqueID() + "</tran_seq> <tran_date>" + stamp.substr(0, 8) +
                               "</tran_date> <tran_time>" + stamp.substr(8, 9) +
                               "</tran_time> <expand><name>identityType</name><value/></expand> </head>" +
                               "<body><![CDATA[" + cdata + "]]></body></service>";
        CztfWritePrivateFile(winsys::ToNativePath(fileName), envelope);
        return 0;
    } catch (const std::exception& e) {
        return Fail("DoBuildXML", e);
    }
}

int TTaxCZTFManager::DoSendRequest(std::string& replyFile) {
    svcbase::MethodTrace trace("TTaxCZTFManager.DoSendRequest");
    replyFile.clear();
    answer_ = {};
    try {
        std::string request = globalvars::GetSubAppInfo()->GetTempPath() + kCztfRequestName;
        // The request names every person with the ID number: it lives only
        // for the exchange.
        CztfRequestCleanup cleanup{winsys::ToNativePath(request)};
        if (DoBuildXML(request) != 0) return -1;
        auto net = globalvars::GetNetManager();
        auto info = net->NewNetInfo("6064");
        if (!info) {
            error_->Assign(net->GetLastError().get());
            return -1;
        }
        auto item = info->GetRequestFiles()->NewItem();
        std::string zipName = kCztfRequestName;
        zipName = zipName.substr(0, zipName.size() - 4) + ".zip";
        item->SetFileName(zipName);
        item->SetFilePath(request);
        info->GetRequestFiles()->Add(item.get());
        int code = net->HttpPost(info.get());
        if (code == -1 || code == 8001 || code == 9001 || code == 9002 || code == 9999) {
            error_->Assign(net->GetLastError().get());
            svcbase::LogMessage("TTaxCZTFManager.DoSendRequest" + error_->GetErrorMsg());
            return -1;
        }
        // The network manager fails an answer without SB_HEAD.xml and takes
        // the head file out of the list once it has read it: reaching here
        // means the head was there, and the files left are the business ones.
        auto files = info->GetResponseFiles();
        answer_ = files;
        for (int i = 0; files && i < files->GetCount(); ++i) {
            auto f = files->GetItem(i);
            if (!CztfSameTextNoCase(CztfFileNameOf(f->GetFileName()), "SB_HEAD.xml")) replyFile = f->GetFilePath();
        }
        if (!replyFile.empty()) return 0;
        replyFile.clear();
        error_->SetError(svc::err::kUnexpected, "未查询到本月贵单位的申报信息，请确认财政局是否已经申报。");
        return -1;
    } catch (const std::exception& e) {
        replyFile.clear();
        return Fail("DoSendRequest", e);
    }
}

int TTaxCZTFManager::DoLoadXMLFiles(const std::string& fileName, pugi::xml_document& document) {
    svcbase::MethodTrace trace("TTaxCZTFManager.DoLoadXMLFiles");
    try {
        document.reset();
        std::string native = winsys::ToNativePath(fileName);
        if (!std::filesystem::exists(native)) {
            error_->SetError(svc::err::kUnexpected, "下载文件不存在");
            return -1;
        }
        if (!CztfSameTextNoCase(CztfFileNameOf(fileName), "khddkdj.xml")) {
            error_->SetError(svc::err::kMessage, "下载文件名称请确认是否正确！");
            return -1;
        }
        if (!document.load_file(native.c_str())) {
            document.reset();
            error_->SetError(svc::err::kMessage, "载入下载文件出错，请联系税局确认文件是否正确");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("DoLoadXMLFiles", e);
    }
}

int TTaxCZTFManager::SetTaxItemValue(const std::string& zzlx, const std::string& zzhm, svc::ITaxItemZCGZXJ* item,
                                     svc::INsrItem* nsr, const pugi::xml_node& row, std::string& badValue) {
    svcbase::MethodTrace trace("TTaxCZTFManager.SetTaxItemValue");
    try {
        // A text that is no number is an error, not 0 (an empty one is 0).
        auto money = [&](const char* name) {
            std::string text = CztfChild(row, name);
            if (text.empty()) return winsys::Currency();
            auto v = winsys::Currency::Parse(text);
            if (!v) throw std::invalid_argument(std::string("[") + name + "]" + text);
            return *v;
        };
        const std::string sdyf = globalvars::GetSBInfo()->GetSDYF();
        try {
            item->SetNsrItem(nsr);
            item->SetKJYWRID(globalvars::GetKjywrInfo()->GetKJYWRID());
            item->SetNSRID(nsr->GetNSRID());
            item->SetSDYF(sdyf);
            item->SetZZLX(zzlx);
            item->SetZZHM(zzhm);
            item->SetSDXM("0101");
            item->SetSJLY(0);
            item->SetQSRQ(svcbase::StrToDateDefEx(CztfChild(row, "sdqjq"), CztfMonthFirstDay(sdyf)));
            item->SetZZRQ(svcbase::StrToDateDefEx(CztfChild(row, "sdqjz"), CztfMonthLastDay(sdyf)));
            item->SetSRE_CJ(money("sre"));
            item->SetSKFDFS(svcbase::GetFDFSCodeDict()->GetSelfBorneCode());
            item->SetMSSD(money("mssdje"));
            item->SetYLBX(money("ylbxje"));
            item->SetYLOBX(money("yilbxje"));
            item->SetSYBX(money("sybxje"));
            item->SetZFGJJ(money("zfgjjje"));
            item->SetYXKCSF(money("yxkcdfye"));
            item->SetQTQTFY(money("sqkcxmqtje"));
            item->SetSJJZE(money("zykcdjze"));
            item->SetYXLZJZBL(svcbase::GetYXLZJZECodeDict()->GetMixedRatioCode());
            item->SetZYKCJZE(money("zykcdjze"));
            item->SetJMSE(money("jmse"));
            item->SetYSBSE(money("ykjse") + money("ybtse"));
            item->SetBZ(CztfChild(row, "bz"));
            item->SetQTNJ(money("nj"));
            item->SetQTSYJKBX(money("syjkx"));
        } catch (const std::invalid_argument& e) {
            badValue = e.what();
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail("SetTaxItemValue", e);
    }
}

int TTaxCZTFManager::DoAnalysisFiles(const pugi::xml_document& document, svc::ITaxItems* items) {
    svcbase::MethodTrace trace("TTaxCZTFManager.DoAnalysisFiles");
    try {
        auto list = document.document_element().child("dkdjmxlb");
        if (!list) {
            error_->SetError(svc::err::kMessage, "报文格式不正确");
            svcbase::LogMessage("TTaxCZTFManager.DoAnalysisFiles: 报文格式不正确");
            return -1;
        }
        if (!list.child("dkdjmx")) {
            error_->SetError(svc::err::kMessage,
                             "未下载到财政申报数据，可能以下原因：\r\n1、您所在的财政统发单位未使用财政统发系统；\r\n"
                             "2、您所在的财政统发单位未完成申报；\r\n"
                             "3、本系统的人员信息采集中无该人员或人员状态为非正常。");
            return -1;
        }
        auto dict = svcbase::GetZZLXCodeDict();
        auto taxpayers = CztfLoadedTaxpayers();
        auto wage = CztfWageManager();
        std::string messages;
        auto addLine = [&](const std::string& xm, const std::string& zzlx, const std::string& zzhm,
                           const std::string& reason) {
            if (!messages.empty()) messages += "\r\n";
            messages += "【姓名：" + xm + "，证照类型：" + dict->CodeToName(zzlx) + "，证照号码：" + zzhm + "】" + reason;
        };
        for (auto row : list.children()) {
            for (const char* name : kCztfRowElements) {
                if (!row.child(name)) {
                    // One malformed row spoils the reply: nothing of it is kept.
                    items->Clear();
                    error_->SetError(svc::err::kMessage, "报文明细数据格式不正确");
                    svcbase::LogMessage("TTaxCZTFManager.DoAnalysisFiles: 报文明细数据格式不正确");
                    return -1;
                }
            }
            const std::string xm = CztfChild(row, "nsrxm");
            const std::string zzlx = dict->MapFromExchangeCode(CztfChild(row, "sfzjlxDm"));
            const std::string zzhm = CztfChild(row, "sfzjhm");
            if (zzlx.empty() || zzhm.empty()) {
                addLine(xm, zzlx, zzhm, "证照类型或证照号码为空。");
                continue;
            }
            if (CztfChild(row, "sfmxsb") != "1") {
                addLine(xm, zzlx, zzhm, "是否明细申报标记错误。");
                continue;
            }
            const std::string sdxm = CztfChild(row, "sdxmdm");
            if (sdxm != "0101") {
                addLine(xm, zzlx, zzhm, "所得项目[" + sdxm + "]错误。");
                continue;
            }
            int at = taxpayers ? taxpayers->IndexOfZZLXZZHM(zzlx, zzhm) : -1;
            if (at < 0) {
                addLine(xm, zzlx, zzhm, " 【人员信息采集】中没有该纳税人信息！");
                continue;
            }
            svc::Ref<svc::ITaxItem> made;
            svc::Ref<svc::ITaxItemZCGZXJ> item;
            if (wage->NewTaxItem(made, sdxm) == 0) item = svc::QueryIntf<svc::ITaxItemZCGZXJ>(made);
            std::string badValue;
            if (!item || SetTaxItemValue(zzlx, zzhm, item.get(), taxpayers->GetNsrItem(at).get(), row, badValue) != 0) {
                addLine(xm, zzlx, zzhm,
                        " 根据下载报文新增工资信息失败!" + (badValue.empty() ? "" : "金额" + badValue + "不是数字。"));
                continue;
            }
            if (item->CalcTax("") != 0) {
                addLine(xm, zzlx, zzhm, item->GetLastError()->GetErrorMsg());
                continue;
            }
            items->AddTaxItem(item.get());
        }
        if (!messages.empty()) error_->SetError(svc::err::kMessage, messages);
        return 0;
    } catch (const std::exception& e) {
        items->Clear();
        return Fail("DoAnalysisFiles", e);
    }
}

int TTaxCZTFManager::DoGetCZTFSBData(svc::ITaxItems* items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxCZTFManager.GetCZTFSBData");
    try {
        auto taxpayers = CztfLoadedTaxpayers();
        if (!taxpayers || taxpayers->GetCount() == 0) {
            error_->SetError(svc::err::kPrecondition,
                             "请先在【人员信息采集】模块进添加或导入需要申报的人员信息，再进行下载");
            return -1;
        }
        progress->Show("正在下载信息,请等待...", 3, "进度");
        progress->SetPosition(1);
        std::string reply;
        if (DoSendRequest(reply) != 0) return -1;
        progress->SetPosition(2);
        progress->SetCaption("下载完成，正在处理文件");
        pugi::xml_document doc;
        const int loaded = DoLoadXMLFiles(reply, doc);
        answer_ = {};
        if (loaded != 0) return -1;
        progress->SetPosition(3);
        progress->SetCaption("处理文件完成，正在解析文件");
        return DoAnalysisFiles(doc, items) == 0 ? 0 : -1;
    } catch (const std::exception& e) {
        return Fail("GetCZTFSBData", e);
    }
}

int TTaxCZTFManager::GetCZTFSBData(svc::Ref<svc::ITaxItems>& items, svc::IProgressView* progress) {
    svcbase::MethodTrace trace("TTaxCZTFManager.GetCZTFSBData");
    svc::Ref<svc::IProgressView> view(progress);
    if (!view) view = new svcbase::TDefaultProgressView();
    int result = -1;
    try {
        if (!items) items = CztfWageManager()->CreateTaxItems();
        if (!items) throw std::runtime_error("正常工资薪金列表未提供。");
        items->Clear();
        result = DoGetCZTFSBData(items.get(), view.get());
    } catch (const std::exception& e) {
        result = Fail("GetCZTFSBData", e);
    }
    view->Close();
    return result;
}

}  // namespace tallyforge
