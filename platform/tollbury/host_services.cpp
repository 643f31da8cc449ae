// Host services of the library. The hot-spot collector writes its records
// to the monthly "RDCJ" log; nothing is sent anywhere. The platform manager
// and the user-interface service have units of their own; the spreadsheet
// and text-table services come from sheetkit.
#include "platform/tollbury/host_services.h"

#include <string_view>

#include "platform/tollbury/host_stand_ins.h"
#include "platform/tollbury/http_client.h"
#include "platform/tollbury/object.h"
#include "platform/sheetkit/sheetkit.h"
#include "platform/winsys/log.h"
#include "contracts/services/class_ref.h"
#include "contracts/services/excel_service.h"
#include "contracts/services/http_client.h"
#include "contracts/services/rdcj_manager.h"
#include "contracts/services/text_service.h"

namespace tollbury {
namespace {

class HostRDCJManager final : public Object<svc::IRDCJManager> {
public:
    static std::string_view StaticClassName() { return "TRDCJManager"; }
    void Record(const std::string& key, const std::string& value, int flag) override {
        winsys::LogLineTo("RDCJ", winsys::LogLevel::Info, key + "=" + value + (flag ? " (" + std::to_string(flag) + ")" : ""));
    }
};

template <class Intf, class Cls>
void Put(svc::INamedClassList& list) {
    std::string name = svc::GuidKey(Intf::kIID);
    if (list.IndexOf(name) < 0) list.Add(name, svc::ClassOf<Cls>());
}

}  // namespace

void RegisterHostServices(svc::INamedClassList& list) {
    Put<svc::IRDCJManager, HostRDCJManager>(list);
    RegisterPlatformManager(list);
    RegisterUIService(list);
    // A new client per request: each manager keeps its own settings.
    std::string http = svc::GuidKey(svc::IHttpClient::kIID);
    if (list.IndexOf(http) < 0) list.Add(http, HttpClientClass());
    // A new spreadsheet or text table per request: each holds its own file.
    std::string excel = svc::GuidKey(svc::IExcelService::kIID);
    if (list.IndexOf(excel) < 0) list.Add(excel, sheetkit::ExcelServiceClass());
    std::string text = svc::GuidKey(svc::ITextService::kIID);
    if (list.IndexOf(text) < 0) list.Add(text, sheetkit::TextServiceClass());
}

}  // namespace tollbury
