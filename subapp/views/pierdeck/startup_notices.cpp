// When the start-up notices and tips show.
#include "subapp/views/pierdeck/startup_notices.h"

#include <pugixml.hpp>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

namespace pierdeck {

bool ReadNoticePeriod(const std::string& file, svcbase::TDateTime& start, svcbase::TDateTime& end) {
    pugi::xml_document doc;
    if (!winsys::FileExists(file) || !doc.load_file(file.c_str())) return false;
    const pugi::xml_node root = doc.document_element();
    const svcbase::TDateTime none = svcbase::kMinDateTime;
    start = svcbase::StrToDateTimeDefEx(winsys::Trim(root.child_value("StartTime")), none);
    end = svcbase::StrToDateTimeDefEx(winsys::Trim(root.child_value("EndTime")), none);
    return start != none && end != none;
}

bool StartupNoticeDue(const std::string& file, const TNoticeContext& context) {
    svcbase::TDateTime start = 0, end = 0;
    if (!ReadNoticePeriod(file, start, end)) return false;
    return context.region.substr(0, 2) == "61" && context.stateFlag && context.runMode != "13" &&
           context.now > start && context.now < end;
}

int OnlineTipPicture(const std::string& taxOfficeCode, svcbase::TDateTime now) {
    struct Row {
        const char* codes[10];
        int year, month, picture;
    };
    static const Row kRows[] = {
        {{"23210"}, 2016, 10, 1},
        {{"23201", "23203", "23205", "23216", "23217", "23298", "23212", "23213", "23204", "23206"}, 2016, 11, 2},
        {{"23207", "23208", "23209", "23211", "23202"}, 2016, 12, 3},
    };
    const std::string office = taxOfficeCode.substr(0, 5);
    for (const Row& row : kRows)
        for (const char* code : row.codes)
            if (code && office == code) return now < svcbase::EncodeDate(row.year, row.month, 1) ? row.picture : 0;
    return 0;
}

std::string CAOverdueDateText(const std::string& d) {
    if (d.size() < 8) return d;
    return d.substr(0, 4) + "年" + d.substr(4, 2) + "月" + d.substr(6, 2) + "日";
}

}  // namespace pierdeck
