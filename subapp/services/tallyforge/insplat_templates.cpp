// The export form of the insurance platform's health insurance policies:
// one header row and a policy a row below it (shared by the template
// generator and the export).
#include "subapp/services/tallyforge/syylbx_templates.h"

namespace tallyforge {

const InsureTemplate& ZbxSyjkbxExportTemplate() {
    static const InsureTemplate t = [] {
        InsureTemplate x;
        x.fileName = "中保信商业健康保险导出模板.xlsx";
        x.sheetName = "商业健康保险";
        x.headerRow = 0;
        x.header = {"工号",     "姓名",   "国籍(地区)",   "证照类型", "证照号码", "税优识别码",  "年度保费",
                    "年度可抵扣保费", "月度保费", "月度可抵扣保费", "保单生效日期", "抵扣状态", "数据修改时间"};
        x.firstDataRow = 1;
        return x;
    }();
    return t;
}

}  // namespace tallyforge
