// Writes the import workbooks that the income lists hand out with
// "模板下载" from the help folder (zy/<item name>.xlsx), one per list whose
// template the person and wage generator does not write: the caption row is
// the import columns of the list's column file, in its order, "*" marking a
// column the import requires. The stock-option list hands out one archive
// (zy/<item name>.zip) with a template per income type instead.
// Usage: sheafview_income_templategen <column source folder> <output folder>
#include <pugixml.hpp>
#include <zip.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sheetkit/template_book.h"

namespace {

// The template's name (the item name the list's manager answers, from the
// income-item dictionary) and the column file of its list.
struct Template {
    const char* name;
    const char* columns;
};

constexpr Template kTemplates[] = {
    {"全年一次性奖金收入", "qnycxsr"},
    {"劳务派遣员工工资", "wzsgrsyjjb"},
    {"解除劳动合同一次性补偿金", "ntbcb"},
    {"单位低价向职工售房", "tqtxbtb"},
    {"提前退休一次性补贴", "jchtbcb"},
    {"央企负责人绩效薪金延期兑现收入和任期奖励", "qynjb"},
    {"年金领取", "njlqb"},
    {"非工资薪金", "fgzxjb"},
    {"劳务报酬所得", "lwbcsd"},
    {"稿酬所得", "gcsd"},
    {"特许权使用费所得", "txqsyfsd"},
    {"利息股息红利所得", "lxgxhlsd"},
    {"财产租赁所得", "cczlsd"},
    {"财产转让所得", "cczrsd"},
    {"偶然所得", "orsd"},
    {"其他所得", "qtsd"},
    {"财产拍卖所得及回流文物拍卖所得", "ccpmsdhlwwpmsd"},
    {"个人房屋出租所得", "grfwczsd"},
    {"其他财产租赁所得", "qtcczlsd"},
    {"个人房屋转让所得", "grfwzrsd"},
    {"股权转让所得", "gqzrsd"},
    {"个人转让股票所得", "gpzrsd"},
    {"其他财产转让所得", "qtcczrsd"},
    {"税收递延型商业养老金", "syylj"},
    {"扣缴所得税报告表国内人员", "kjsdsbgb"},
    {"扣缴所得税报告表外籍人员", "kjsdsbgb"},
    {"特定行业工资", "tshygzxjb"},
    {"限售股转让所得", "xsgzrsdb"},
};

// The stock-option list's item name, column file and income types.
constexpr const char* kStockItem = "个人股票期权行权收入";
constexpr const char* kStockColumns = "gpqqxqsrmxb";
constexpr const char* kStockTypes[] = {"股票期权", "股票增值权", "限制性股票"};

// The captions of the import columns of a column file; false when the file
// cannot be read or offers none.
bool ImportCaptions(const std::string& file, std::vector<std::string>& captions) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    for (pugi::xml_node c : doc.child("Columns").children("Column")) {
        if (std::string(c.attribute("IsImport").value()) != "1") continue;
        const bool must = std::string(c.attribute("IsMust").value()) == "1";
        captions.push_back((must ? "*" : "") + std::string(c.attribute("Caption").value()));
    }
    if (captions.empty()) std::fprintf(stderr, "%s has no import column\n", file.c_str());
    return !captions.empty();
}

bool WriteBook(const std::string& path, const std::vector<std::string>& captions) {
    sheetkit::TemplateBook book(path, "Sheet1");
    if (!book.ok()) return false;
    book.CaptionRow(0, captions, 16);
    return book.Close();
}

// The stock-option archive: one workbook per type, written beside it first.
bool WriteStockPackage(const std::string& source, const std::string& folder) {
    std::vector<std::string> captions;
    if (!ImportCaptions(source + "/" + kStockColumns + ".xml", captions)) return false;
    const std::string package = folder + "/" + kStockItem + ".zip";
    int error = 0;
    zip_t* zip = zip_open(package.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        std::fprintf(stderr, "cannot create %s\n", package.c_str());
        return false;
    }
    std::vector<std::string> written;
    for (const char* type : kStockTypes) {
        const std::string name = std::string(kStockItem) + "-" + type + ".xlsx";
        const std::string path = folder + "/" + name + ".part";
        if (!WriteBook(path, captions)) break;
        written.push_back(path);
        zip_source_t* file = zip_source_file(zip, path.c_str(), 0, -1);
        if (!file || zip_file_add(zip, name.c_str(), file, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (file) zip_source_free(file);
            break;
        }
    }
    const bool ok = written.size() == std::size(kStockTypes) && zip_close(zip) == 0;
    if (!ok) {
        zip_discard(zip);
        std::fprintf(stderr, "cannot write %s\n", package.c_str());
    }
    for (const std::string& path : written) std::remove(path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sheafview_income_templategen <column source folder> <output folder>\n");
        return 2;
    }
    const std::string source = argv[1], folder = argv[2];
    for (const Template& t : kTemplates) {
        std::vector<std::string> captions;
        if (!ImportCaptions(source + "/" + t.columns + ".xml", captions)) return 1;
        if (!WriteBook(folder + "/" + t.name + ".xlsx", captions)) return 1;
    }
    return WriteStockPackage(source, folder) ? 0 : 1;
}
