// Rendering reports to PDF with QPdfWriter and QPainter. Coordinates are
// device pixels at 300 dpi inside the page margins; every page repeats the
// title, the header lines and (for lists) the column captions, and ends
// with the footer lines, where {page} and {pages} count the pages.
#include "platform/reportkit/pdf_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/reportkit/mem_data_set.h"
#include "platform/tollbury/object.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"

namespace reportkit {

// Turns a page layout, a report definition and an optional data set into a PDF file. PrintReport
// loads the definitions, gathers the variables and picks the output path, then RenderReportPdf
// opens the writer and splits the records into pages. PdfPageRenderer measures the page once in
// its constructor and draws each page from those measures. FillVariables expands the title, header
// and footer texts: keys in the map must be lower case, an unknown {name} vanishes, an unclosed
// brace is copied as it stands, and inserted values are not expanded again.
std::string FillVariables(const std::string& text, const std::map<std::string, std::string>& vars) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        size_t close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        auto it = vars.find(winsys::AsciiLower(text.substr(open + 1, close - open - 1)));
        if (it != vars.end()) out += it->second;
        i = close + 1;
    }
    out.append(text, i, std::string::npos);
    return out;
}

namespace {

constexpr int kPdfDpi = 300;

QPageSize::PageSizeId PaperId(const std::string& paper) {
    if (winsys::SameText(paper, "A3")) return QPageSize::A3;
    if (winsys::SameText(paper, "A5")) return QPageSize::A5;
    if (winsys::SameText(paper, "B5")) return QPageSize::B5;
    if (winsys::SameText(paper, "Letter")) return QPageSize::Letter;
    // An unrecognised or empty paper name falls back to A4 rather than failing the print.
    return QPageSize::A4;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// One page painter's measures and drawing steps.
class PdfPageRenderer {
public:
    // Keeps references to the painter and the definition and a plain pointer to the data, so all
    // three must outlive the renderer. The variables are its own copy, because DrawPage changes
    // them.
    PdfPageRenderer(QPainter& p, const PageLayout& layout, const ReportDefinition& def, svc::IMemDataSet* data,
                    std::map<std::string, std::string> vars)
        : p_(p), def_(def), data_(data), vars_(std::move(vars)) {
        body_.setFamily(Q(layout.fontFamily));
        body_.setPointSizeF(layout.fontPt);
        title_ = body_;
        title_.setBold(true);
        title_.setPointSizeF(layout.fontPt * 1.6);
        width_ = p.device()->width();
        height_ = p.device()->height();
        // Fonts are measured against the PDF device, so heights come out in its pixels and match
        // the drawing coordinates.
        line_ = QFontMetricsF(body_, p.device()).height();
        row_ = line_ * 1.5;
        pad_ = line_ * 0.3;
        titleH_ = def.title.empty() ? 0 : QFontMetricsF(title_, p.device()).height() * 1.5;
        double total = 0;
        for (auto& c : def.columns) total += c.width;
        double x = 0;
        for (auto& c : def.columns) {
            // Column widths are shares, not absolute sizes: widths 1, 1 and 2 on a 2000 pixel page
            // become 500, 500 and 1000.
            double w = width_ * c.width / total;
            colX_.push_back(x);
            colW_.push_back(w);
            // Fields are looked up once here. Without data, or for an unknown field, the index is
            // -1 and the column prints blank.
            fieldIndex_.push_back(data ? data->IndexOfField(c.field) : -1);
            x += w;
        }
        // The 1.3 line step must match the one in DrawPage, or PerPage would reserve a different
        // height than the header and footer take up.
        headH_ = titleH_ + line_ * 1.3 * static_cast<double>(def.header.size());
        footH_ = line_ * 1.3 * static_cast<double>(def.footer.size());
    }

    int RecordCount() const { return data_ ? data_->GetRecordCount() : 0; }

    // Records per page of a list, cards per page of detail sheets.
    int PerPage() const {
        double room = height_ - headH_ - footH_;
        // A list repeats its caption row on each page, so that row is not available for records.
        if (def_.kind == "list") room -= row_;
        double each = def_.kind == "list" ? row_ : CardHeight();
        // With 2940 pixels of room and 60 pixel rows this gives 49. The minimum of 1 keeps the
        // page count's division valid and lets paging advance even when the header and footer
        // leave no room.
        return std::max(1, static_cast<int>(std::floor(room / each)));
    }

    void DrawPage(int page, int pages, int first, int count) {
        // These replace caller variables of the same names. The total can be printed on the first
        // page because it is computed before any drawing starts.
        vars_["page"] = std::to_string(page);
        vars_["pages"] = std::to_string(pages);
        p_.setPen(QPen(Qt::black, 2));
        double y = 0;
        if (titleH_ > 0) {
            p_.setFont(title_);
            p_.drawText(QRectF(0, 0, width_, titleH_), Qt::AlignCenter, Q(FillVariables(def_.title, vars_)));
            y = titleH_;
        }
        // Cell measures with body_ but draws with the painter's current font, so the title font
        // must be switched back before any cell is drawn.
        p_.setFont(body_);
        for (auto& h : def_.header) {
            p_.drawText(QRectF(0, y, width_, line_ * 1.3), Qt::AlignLeft | Qt::AlignVCenter,
                        Q(FillVariables(h, vars_)));
            y += line_ * 1.3;
        }
        if (def_.kind == "list") DrawList(y, first, count);
        else DrawCards(y, first, count);
        // The footer is placed from the bottom edge, so it stays at the same height on a page that
        // is only partly filled.
        double fy = height_ - footH_;
        for (auto& f : def_.footer) {
            p_.drawText(QRectF(0, fy, width_, line_ * 1.3), Qt::AlignCenter, Q(FillVariables(f, vars_)));
            fy += line_ * 1.3;
        }
    }

private:
    double CardHeight() const {
        int pairs = std::max(1, def_.cardColumns);
        // Rounds up so that a partly filled last line still gets its row: 7 columns in 3 pairs
        // need (7 + 2) / 3 = 3 lines. The added line_ is the gap between cards.
        int lines = (static_cast<int>(def_.columns.size()) + pairs - 1) / pairs;
        return lines * row_ + line_;
    }

    void Cell(const QRectF& r, const std::string& text, bool shaded, bool right) {
        // The fill comes before the border, which it would otherwise partly cover.
        if (shaded) p_.fillRect(r, QColor(0xD9, 0xD9, 0xD9));
        p_.drawRect(r);
        QRectF inner = r.adjusted(pad_, 0, -pad_, 0);
        // Text too wide for the padded cell is cut with an ellipsis at the right; cells do not
        // wrap or grow, so row heights stay fixed as PerPage assumes.
        QString shown = QFontMetricsF(body_, p_.device()).elidedText(Q(text), Qt::ElideRight, inner.width());
        p_.drawText(inner, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, shown);
    }

    std::string Value(int record, size_t col) const {
        int f = fieldIndex_[col];
        // This test also covers a missing data set, since all indexes are then -1 and data_ is not
        // touched.
        return f < 0 ? std::string() : data_->GetFieldText(record, f);
    }
    bool IsNumber(size_t col) const {
        int f = fieldIndex_[col];
        return f >= 0 && (data_->GetFieldType(f) == svc::kMemFieldFloat || data_->GetFieldType(f) == svc::kMemFieldInteger);
    }

    void DrawList(double y, int first, int count) {
        // Captions are drawn even when count is 0, so an empty list still shows its columns.
        for (size_t c = 0; c < def_.columns.size(); ++c)
            Cell(QRectF(colX_[c], y, colW_[c], row_), def_.columns[c].caption, true, false);
        y += row_;
        for (int r = first; r < first + count; ++r) {
            for (size_t c = 0; c < def_.columns.size(); ++c)
                Cell(QRectF(colX_[c], y, colW_[c], row_), Value(r, c), false, IsNumber(c));
            y += row_;
        }
    }

    void DrawCards(double y, int first, int count) {
        int pairs = std::max(1, def_.cardColumns);
        double pairW = width_ / pairs;
        // Each pair gives 40 percent of its width to the caption and the rest to the value.
        double capW = pairW * 0.4;
        for (int r = first; r < first + count; ++r) {
            for (size_t c = 0; c < def_.columns.size(); ++c) {
                // Fills left to right, then down: with 2 pairs, column index 3 lands in the second
                // pair of the second line.
                double x = pairW * static_cast<double>(c % pairs);
                double cy = y + row_ * static_cast<double>(c / pairs);
                Cell(QRectF(x, cy, capW, row_), def_.columns[c].caption, true, false);
                Cell(QRectF(x + capW, cy, pairW - capW, row_), Value(r, c), false, IsNumber(c));
            }
            // Must advance by the same height PerPage divides by, or the last card would run into
            // the footer.
            y += CardHeight();
        }
    }

    QPainter& p_;
    const ReportDefinition& def_;
    svc::IMemDataSet* data_;
    std::map<std::string, std::string> vars_;
    QFont body_, title_;
    double width_ = 0, height_ = 0, line_ = 0, row_ = 0, pad_ = 0, titleH_ = 0, headH_ = 0, footH_ = 0;
    std::vector<double> colX_, colW_;
    std::vector<int> fieldIndex_;
};

// Variables from "name=value" entries; names ignore letter case.
void AddVariables(svc::IStringList* list, std::map<std::string, std::string>& vars) {
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        std::string e = list->Get(i);
        // Splits at the first '=' only, so a value may contain more of them. The name is trimmed
        // and the value is not: "Total = a=b" sets "total" to " a=b". Entries without '=' are
        // skipped.
        auto eq = e.find('=');
        if (eq == std::string::npos) continue;
        vars[winsys::AsciiLower(winsys::Trim(e.substr(0, eq)))] = e.substr(eq + 1);
    }
}

// A new private file for the PDF in the folder: the definition's base name,
// the time and a counter.
std::string NewPdfPath(const std::string& folder, const std::string& definitionFile) {
    // Shared by the whole process and never reset, so prints within the same second still get
    // different names.
    static std::atomic<int> counter{0};
    std::string base = winsys::ExtractFileName(definitionFile);
    if (auto dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
    std::string stamp = QDateTime::currentDateTime().toString("yyyyMMddhhmmss").toStdString();
    for (int tries = 0; tries < 1000; ++tries) {
        std::string path = winsys::JoinPath(folder, base + "_" + stamp + "_" + std::to_string(++counter) + ".pdf");
        // O_EXCL makes the call fail if the name exists, so creating the empty file also reserves
        // it against other processes. Mode 0600 limits it to the owner before any content is
        // written. Any failure moves on to the next counter value, and after 1000 tries the
        // function returns an empty path.
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
    }
    return {};
}

class TPdfReportPrinter final : public tollbury::Object<svc::IReportPrinter> {
public:
    static std::string_view StaticClassName() { return "TReportPrinter"; }

    bool PrintReport(const std::string& templateFile, const std::string& definitionFile, svc::IStringList* extra,
                     std::string& message, svc::IStringList* variables, svc::IMemDataSet* data,
                     const std::string& printerSettingsFile, const std::string& outputFile) override {
        message.clear();
        PageLayout layout;
        ReportDefinition def;
        if (!LoadPageLayout(templateFile, layout, message) || !LoadReportDefinition(definitionFile, def, message))
            return false;
        std::map<std::string, std::string> vars;
        AddVariables(extra, vars);
        // Added second, so an entry in variables wins over one of the same name in extra.
        AddVariables(variables, vars);
        std::string path = outputFile;
        // A path given by the caller is used as it is; the folder search and the name reservation
        // apply only when there is none.
        if (path.empty()) {
            std::string folder = LoadOutputFolder(printerSettingsFile);
            if (folder.empty()) {
                std::string run = winsys::RuntimeFolder();
                folder = run.empty() ? std::string() : winsys::JoinPath(run, "print");
                // Without a configured folder, output goes to "print" under the runtime folder,
                // which is closed to other users. A configured folder keeps the permissions it
                // has.
                if (!folder.empty() && winsys::ForceDirectories(folder)) ::chmod(folder.c_str(), 0700);
            } else {
                folder = winsys::ToNativePath(folder);
                winsys::ForceDirectories(folder);
            }
            path = folder.empty() ? std::string() : NewPdfPath(folder, definitionFile);
            if (path.empty()) {
                message = "无法创建打印输出文件。";
                return false;
            }
        }
        // On false, message holds the error text; on success it carries the path of the file, so
        // callers must check the result before showing it.
        if (!RenderReportPdf(layout, def, data, vars, path, message)) return false;
        // The platform manager shows the file (or says where it is).
        message = path;
        return true;
    }
};

}  // namespace

bool RenderReportPdf(const PageLayout& layout, const ReportDefinition& def, svc::IMemDataSet* data,
                     const std::map<std::string, std::string>& vars, const std::string& pdfPath, std::string& error) {
    // Qt needs a running QGuiApplication for fonts and text drawing, so this is checked before any
    // font is created.
    if (!qGuiApp) {
        error = "打印需要图形界面环境。";
        return false;
    }
    QPdfWriter writer(Q(pdfPath));
    writer.setResolution(kPdfDpi);
    writer.setCreator(QStringLiteral("Mirova"));
    // Expanded outside DrawPage, so {page} and {pages} are normally unknown here and drop out of
    // the document title.
    writer.setTitle(Q(FillVariables(def.title, vars)));
    QPageLayout page(QPageSize(PaperId(layout.paper)),
                     layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(layout.marginMm, layout.marginMm, layout.marginMm, layout.marginMm),
                     QPageLayout::Millimeter);
    // Resolution and layout must be set before painting begins, because the renderer reads the
    // page size from the device once.
    writer.setPageLayout(page);
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "无法写入打印输出文件[" + pdfPath + "]。";
        return false;
    }
    PdfPageRenderer r(painter, layout, def, data, vars);
    int records = r.RecordCount();
    int per = r.PerPage();
    // Rounds up: 120 records at 49 per page give (120 + 48) / 49 = 3 pages, the last with 22. With
    // no records the result is raised to 1, so title, header and footer are still printed.
    int pages = std::max(1, (records + per - 1) / per);
    for (int pg = 0; pg < pages; ++pg) {
        // The writer starts with its first page open, so a new one is requested only from the
        // second on.
        if (pg) writer.newPage();
        int first = pg * per;
        r.DrawPage(pg + 1, pages, first, std::min(per, records - first));
    }
    // Ending the painter completes the document, so a failure here also counts as a failed print.
    if (!painter.end()) {
        error = "无法写入打印输出文件[" + pdfPath + "]。";
        return false;
    }
    ::chmod(pdfPath.c_str(), 0600);
    return true;
}

// A seam for tests: the program reaches the printer through its registered factory.
svc::Ref<svc::IReportPrinter> NewPdfReportPrinter() {
    return svc::Ref<svc::IReportPrinter>(new TPdfReportPrinter());
}

// Returns false when the factory, its list service or the class list is missing, and then
// registers nothing.
bool RegisterPdfReportPrinter(svc::IServiceFactory* factory) {
    if (!factory) return false;
    auto lists = factory->GetListService();
    auto classes = lists ? lists->GetNamedClassList(svc::kServiceClassListNo) : nullptr;
    if (!classes) return false;
    std::string name = svc::GuidKey(svc::IReportPrinter::kIID);
    int i = classes->IndexOf(name);
    // Adds the printer under its interface key or replaces the class already there, so repeated
    // registration leaves no second entry and the latest one wins.
    if (i < 0) classes->Add(name, svc::ClassOf<TPdfReportPrinter>());
    else classes->SetClassAt(i, svc::ClassOf<TPdfReportPrinter>());
    return true;
}

}  // namespace reportkit
