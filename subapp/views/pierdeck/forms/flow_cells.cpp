// The owner-drawn cells of the main view.
#include "subapp/views/pierdeck/forms/flow_cells.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <exception>

#include "portal/kit/kit_skin.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck {
namespace {

// Draws the cells of the main view and turns mouse events into hover marks and clicks. Paint lays
// out frame, picture, title and elements in that order and stores in each element the box it was
// drawn in; the mouse code reads those boxes back, so element hits depend on an earlier paint.
// TCellMeasure supplies fonts, widths and heights to both NeededHeight and Paint. The cell classes
// further down have no drawing of their own: their constructors fill the cell model with texts,
// elements and handlers, and two of them refresh it later from callbacks.
constexpr uint32_t kFrameHotColor = 0x4285F4;
constexpr uint32_t kFrameColor = 0xF6F7F8;
constexpr int kPictureWidth = 48;
constexpr int kElementPicture = 16;
const char* const kCellFont = "微软雅黑";

// Shifts pick the bytes of 0xRRGGBB: 0x4285F4 gives red 66, green 133, blue 244.
QColor Rgb(uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

QFont CellFont(int size, int style = 0) {
    QFont f = kit::MakeFont(kCellFont, size);
    f.setUnderline(style == 1);
    f.setBold(style == 2);
    return f;
}

// Whole characters per line; a double-byte character is never split.
QStringList WrapWhole(const QString& text, const QFontMetrics& fm, int width) {
    QStringList lines;
    QString line;
    for (const QChar ch : text) {
        // An empty line takes its first character even when that is too wide, so a width of 1
        // yields one character per line and no empty lines.
        if (!line.isEmpty() && fm.horizontalAdvance(line + ch) > width) {
            lines << line;
            line.clear();
        }
        line += ch;
    }
    // Empty text yields no lines at all; callers that need one add it themselves.
    if (!line.isEmpty()) lines << line;
    return lines;
}

// How a cell's elements measure in a text area of a width: their fonts,
// widths, wrapped lines and heights, and the content's whole height.
struct TCellMeasure {
    // Held by reference, so a measure must not outlive the cell's list; both users build it for a
    // single call.
    const TSubList& list;
    bool wide;
    int textWidth;

    // The layout outranks the element's own size: a horizontal list uses 11, a wide parent 10, and
    // FontSize counts only when neither applies.
    QFont Font(const TSubElement& e) const { return CellFont(list.Horizontal ? 11 : (wide ? 10 : e.FontSize()), e.Style()); }
    int Width(const TSubElement& e) const {
        int w = QFontMetrics(Font(e)).horizontalAdvance(QString::fromStdString(e.Caption()));
        if (!e.Picture.empty()) w += kElementPicture + 4;
        return w;
    }
    // A description in a column of elements wraps at the cell's edge rather
    // than being cut there; a row of elements keeps each on one line.
    QStringList Lines(const TSubElement& e) const {
        const QString caption = QString::fromStdString(e.Caption());
        if (list.Horizontal) return QStringList{caption};
        const int room = textWidth - (e.Picture.empty() ? 0 : kElementPicture + 4);
        // The room can drop below zero: a text width of 12 less the 20 pixels of a picture and its
        // gap is -8, which is raised to 1.
        QStringList lines = WrapWhole(caption, QFontMetrics(Font(e)), std::max(1, room));
        // An empty caption still takes up one line, so the element keeps the height of its font.
        if (lines.isEmpty()) lines << QString();
        return lines;
    }
    int Height(const TSubElement& e) const {
        const int lines = static_cast<int>(Lines(e).size());
        return std::max(QFontMetrics(Font(e)).height() * lines, e.Picture.empty() ? 0 : kElementPicture);
    }
    // The title's lines and the elements' rows.
    int Content(const QStringList& titleLines, const QFontMetrics& tfm) const {
        // Each line adds 4 pixels of gap; the last gap is taken off and 8 put below the title
        // instead. Two lines of height 20 give 2 * 24 - 4 + 8 = 52, the distance Paint moves down.
        int content = titleLines.isEmpty() ? 0 : static_cast<int>(titleLines.size()) * (tfm.height() + 4) - 4 + 8;
        int rows = 0, rowHeight = 0, x = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const TSubElement* e = list.Get(i);
            if (!e->Visible()) continue;
            // Every row is counted at the height of the tallest visible element: a column with
            // heights 16, 16 and 32 gives 3 * (32 + 4) - 4 = 104.
            rowHeight = std::max(rowHeight, Height(*e));
            if (list.Horizontal) {
                if (rows == 0) rows = 1;
                x += Width(*e) + 4;
                // Same break test as in Paint: with a text width of 100, two elements of 46 bring
                // x to 50 and then 100, and the second one ends the row.
                if (textWidth - x < 2) {
                    x = 0;
                    ++rows;
                }
            } else {
                ++rows;
            }
        }
        if (rows > 0) content += rows * (rowHeight + 4) - 4;
        return content;
    }
};

}  // namespace

TFlowGridCell::TFlowGridCell(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is held, and the hover marks
    // would not follow the mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setMinimumSize(40, 30);
}

int TFlowGridCell::NeededHeight() const {
    // The frame's and the padding's rows as Paint takes them off.
    const int margins = cell_.Bordered ? 16 : 8;
    // Paint takes 8 pixels off each side with or without a border; only the vertical margins
    // differ. A width of 216 leaves 200, or 144 beside a picture (48 + 8).
    int textWidth = width() - 16;
    if (cell_.HasPicture) textWidth -= kPictureWidth + 8;
    // No room for text at this width, so no height can be worked out; 0 tells the caller so.
    if (textWidth <= 0) return 0;
    const TCellMeasure measure{cell_.Elements(), Wide(), textWidth};
    const QFontMetrics tfm(CellFont(12));
    const QStringList titleLines =
        cell_.Title.empty() ? QStringList() : WrapWhole(QString::fromStdString(cell_.Title), tfm, textWidth);
    return measure.Content(titleLines, tfm) + margins;
}

// The parent's width decides, not the cell's own, so cells under one parent switch font size
// together. A cell without a parent is never wide.
bool TFlowGridCell::Wide() const { return parentWidget() && parentWidget()->width() > 1000; }

// Runs the same Paint as the screen, so it also stores the elements' bounds. An exception goes
// through to the caller here, whereas paintEvent logs it.
QImage TFlowGridCell::Render() {
    QImage img(size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Paint(p);
    return img;
}

void TFlowGridCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Qt does not support exceptions leaving an event handler, and the picture callback may throw;
    // the error is logged and the cell stays as far as it was drawn.
    try {
        Paint(p);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFlowGridCell.Paint]") + e.what());
    }
}

void TFlowGridCell::Paint(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QRect r = rect().adjusted(4, 4, -4, -4);
    if (cell_.Bordered) {
        QPainterPath frame;
        // The half-pixel inset puts the one-pixel line on pixel centres, so antialiasing does not
        // smear it over two.
        frame.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setPen(QPen(Rgb(mouseInside_ ? kFrameHotColor : kFrameColor), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frame);
        r.adjust(4, 4, -4, -4);
    } else {
        r.adjust(4, 0, -4, 0);
    }
    QRect text = r;
    if (cell_.HasPicture) {
        const QRect pictureArea(r.left(), r.top(), kPictureWidth, r.height());
        // With no picture source, or a null picture, the area stays blank but keeps its width, so
        // the text does not move.
        const QPixmap pic = pictures_ ? pictures_(cell_.Name) : QPixmap();
        if (!pic.isNull()) {
            // A picture larger than the area is cropped to its middle, not scaled: 64 x 64 in an
            // area of 48 x 60 is drawn from source point (8, 2).
            const QSize s = pic.size().boundedTo(pictureArea.size());
            // The centre of an even width rounds down, hence the + 1: in a 48 pixel area it lies
            // at left + 23, and 23 - 24 + 1 = 0 starts a full-width picture at the left edge.
            const QRect at(pictureArea.center().x() - s.width() / 2 + 1, pictureArea.center().y() - s.height() / 2 + 1,
                           s.width(), s.height());
            p.drawPixmap(at, pic, QRect(QPoint((pic.width() - s.width()) / 2, (pic.height() - s.height()) / 2), s));
        }
        // QRect::right() is the last pixel inside the rectangle, so + 1 gives the edge after it;
        // the code below does the same for right and bottom.
        text.setLeft(pictureArea.right() + 1 + 8);
    }
    if (text.width() <= 0 || text.height() <= 0) return;

    const TSubList& list = cell_.Elements();
    const bool horizontal = list.Horizontal;
    const TCellMeasure measure{list, Wide(), text.width()};
    auto elementFont = [&](const TSubElement& e) { return measure.Font(e); };
    auto elementWidth = [&](const TSubElement& e) { return measure.Width(e); };
    auto elementLines = [&](const TSubElement& e) { return measure.Lines(e); };
    auto elementHeight = [&](const TSubElement& e) { return measure.Height(e); };

    // The content's height, for centring it vertically.
    const QFont titleFont = CellFont(12);
    const QFontMetrics tfm(titleFont);
    const QStringList titleLines =
        cell_.Title.empty() ? QStringList() : WrapWhole(QString::fromStdString(cell_.Title), tfm, text.width());
    const int content = measure.Content(titleLines, tfm);
    // The larger half of the spare height goes above; below only what is
    // left, so that an odd spare pixel never pushes the content out.
    const int free = text.height() - content;
    // With a height of 100 and content of 95, free is 5, above 3 and below 2. Content of 104 makes
    // free negative, both become 0, and the drawing starts at the top and runs out of room at the
    // bottom.
    const int above = std::min(std::max((free + 1) / 2, 0), text.height() / 2);
    const int below = std::min(std::max(free - above, 0), text.height() / 2);
    text.adjust(0, above, 0, -below);

    int y = text.top();
    if (!titleLines.isEmpty()) {
        p.setFont(titleFont);
        p.setPen(Rgb(kTitleColor));
        for (const QString& line : titleLines) {
            p.drawText(QRect(text.left(), y, text.width(), tfm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += tfm.height() + 4;
        }
        // The loop already left 4 pixels under the last line; 4 more make the gap of 8 that
        // Content counts.
        y += 4;
    }

    int x = text.left();
    int rowHeight = 0;
    // Once one element does not fit, none after it is drawn, even a shorter one, so the order
    // stays whole. Emptying their bounds also removes the boxes of an earlier paint.
    bool stopped = false;
    for (int i = 0; i < list.Count(); ++i) {
        TSubElement* e = list.Get(i);
        if (!e->Visible()) continue;
        if (stopped) {
            e->SetBounds({});
            continue;
        }
        const QFont f = elementFont(*e);
        const QFontMetrics fm(f);
        const QStringList lines = elementLines(*e);
        const int h = elementHeight(*e);
        int w = elementWidth(*e);
        // Width measures the caption as a single line; once wrapped, the box is as wide as its
        // widest line. Lines of 100, 98 and 52 give 100, plus 20 with a picture.
        if (lines.size() > 1) {
            w = 0;
            for (const QString& line : lines) w = std::max(w, fm.horizontalAdvance(line));
            if (!e->Picture.empty()) w += kElementPicture + 4;
        }
        if (y + h > text.bottom() + 1) {
            // No room left: the element is not drawn and not clickable.
            e->SetBounds({});
            stopped = true;
            continue;
        }
        // Right alignment works in a column only; in a row, x sets the place.
        int left = list.RightAligned && !horizontal ? text.right() + 1 - w : x;
        left = std::max(left, text.left());
        // Cut at the text area's right edge, so neither the drawing box nor the click bounds reach
        // into the margin.
        const QRect box(left, y, std::min(w, text.right() + 1 - left), h);
        int captionLeft = box.left();
        if (!e->Picture.empty()) {
            const QPixmap pic = pictures_ ? pictures_(e->Picture) : QPixmap();
            // A picture after the text takes the box's last 16 pixels and the caption starts at
            // its left; otherwise the caption moves 20 pixels right to make room.
            const int picLeft = e->PictureAfterText() ? box.right() + 1 - kElementPicture : box.left();
            if (!e->PictureAfterText()) captionLeft += kElementPicture + 4;
            if (!pic.isNull()) {
                const QRect at(picLeft, box.top() + (h - kElementPicture) / 2, kElementPicture, kElementPicture);
                p.drawPixmap(at, pic.scaled(kElementPicture, kElementPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
        }
        p.setFont(f);
        p.setPen(Rgb(e->Color()));
        if (lines.size() == 1) {
            p.drawText(QRect(captionLeft, box.top(), box.right() + 1 - captionLeft, h), Qt::AlignLeft | Qt::AlignVCenter,
                       lines.front());
        } else {
            for (int l = 0; l < lines.size(); ++l)
                p.drawText(QRect(captionLeft, box.top() + l * fm.height(), box.right() + 1 - captionLeft, fm.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, lines[l]);
        }
        if (e->Hot()) {
            QPen dotted(Rgb(e->Color()), 1, Qt::DotLine);
            p.setPen(dotted);
            // drawRect's outline lies one pixel past the right and bottom of its rectangle, so
            // moving only left and top by one puts the dots one pixel outside the box on every
            // side.
            p.drawRect(box.adjusted(-1, -1, 0, 0));
        }
        // Right and bottom are stored as the first pixel outside, since Contains tests with "less
        // than".
        e->SetBounds({box.left(), box.top(), box.right() + 1, box.bottom() + 1});
        if (horizontal) {
            rowHeight = std::max(rowHeight, h);
            x = box.right() + 1 + 4;
            // Less than 2 pixels left ends the row; the next one starts below the tallest element
            // of this row.
            if (text.right() + 1 - x < 2) {
                x = text.left();
                y += rowHeight + 4;
                rowHeight = 0;
            }
        } else {
            y += h + 1;
        }
    }
}

void TFlowGridCell::MouseMoveAt(const QPoint& pos) {
    bool overElement = false, changed = false;
    TSubList& list = cell_.Elements();
    for (int i = 0; i < list.Count(); ++i) {
        TSubElement* e = list.Get(i);
        if (!e->Visible()) continue;
        // Grown by one pixel to take in the dotted frame. A click is tested without this margin.
        const bool inside = e->Bounds().Contains(pos.x(), pos.y(), 1);
        if (inside) overElement = true;
        // An element with Hover off never turns hot, yet it still counts for the hand cursor.
        if (e->Hover() && inside != e->Hot()) {
            e->SetHot(inside);
            changed = true;
        }
    }
    setCursor(overElement || cell_.Clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Moves arrive in quick succession; repainting only when a mark flipped avoids drawing the
    // cell for each of them.
    if (changed) update();
}

void TFlowGridCell::ClickAt(const QPoint& p) {
    // Click handlers run code from outside the cell; what they throw is logged here and does not
    // reach Qt's event loop.
    try {
        cell_.Click(p.x(), p.y());
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TFlowGridCell.Click]") + e.what());
    }
}

void TFlowGridCell::mouseMoveEvent(QMouseEvent* e) {
    MouseMoveAt(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

void TFlowGridCell::mouseReleaseEvent(QMouseEvent* e) {
    // The click counts on release and only inside the cell, so dragging off before letting go
    // cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) ClickAt(e->position().toPoint());
    QWidget::mouseReleaseEvent(e);
}

void TFlowGridCell::enterEvent(QEnterEvent* e) {
    mouseInside_ = true;
    update();
    QWidget::enterEvent(e);
}

void TFlowGridCell::leaveEvent(QEvent* e) {
    mouseInside_ = false;
    // A point no element can contain, so every hot mark is cleared by the same path that sets it.
    MouseMoveAt(QPoint(-100, -100));
    update();
    QWidget::leaveEvent(e);
}

// ---- layout cells ----

TTitleCell::TTitleCell(QWidget* parent, const std::string& title, const std::string& picture) : TFlowGridCell(parent) {
    Cell().Title = title;
    Cell().Name = picture;
    // Set only for a named picture; otherwise the title would be indented by 56 pixels for
    // nothing.
    Cell().HasPicture = !picture.empty();
    Cell().Clickable = false;
    Cell().Bordered = false;
    setAccessibleName(QString::fromStdString(title));
}

TPlainCell::TPlainCell(QWidget* parent) : TFlowGridCell(parent) {
    Cell().Clickable = false;
    Cell().Bordered = false;
}

TSingleSubCell::TSingleSubCell(QWidget* parent, const std::string& caption) : TFlowGridCell(parent) {
    Cell().Clickable = false;
    Cell().Bordered = false;
    // A row layout keeps the caption on one line and draws it at size 11, whatever the element's
    // own size.
    Cell().Elements().Horizontal = true;
    Cell().Elements().Add(caption).SetColor(kTitleColor);
}

// ---- step cells ----

namespace {

// A step cell: picture, title, a grey description; a click opens the
// function.
void StepCell(TFlowGridCell& cell, const std::string& name, const std::string& title, const std::string& text,
              const std::string& funcCode, const TFunctionOpener& open) {
    TFlowCell& c = cell.Cell();
    c.Name = name;
    c.Title = title;
    c.HasPicture = true;
    if (!text.empty()) {
        TSubElement& d = c.Elements().Add(text);
        d.SetColor(kDescriptionColor);
        d.SetHover(false);
    }
    // With no function code the cell gets no handler, and clicks pass to its elements. The lambda
    // copies what it uses, since the parameters are references that need not outlive this call.
    if (!funcCode.empty())
        c.OnClick = [open, funcCode, title] {
            svcbase::MethodTrace trace(title + ".Click");
            if (open) open(funcCode);
        };
    cell.setObjectName(QString::fromStdString("cell" + name));
    cell.setAccessibleName(QString::fromStdString(title));
    cell.setToolTip(QString::fromStdString(text));
}

}  // namespace

TNaturalPersonCell::TNaturalPersonCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open,
                                       std::function<int()> realNameFailed, std::function<int()> notSent)
    : TFlowGridCell(parent) {
    StepCell(*this, "Clerk", "人员信息采集", "自然人基础信息登记、报送和公安系统身份验证", funcCode, open);
    // The description is element 0 and the count links follow as 1 and 2; RefreshMarks relies on
    // this order.
    Cell().Elements().Get(0)->SetVisible(false);
    auto countLink = [&](const char* format, std::function<int()> count) {
        TSubElement& e = Cell().Elements().Add("");
        e.SetFormatText(format);
        e.Picture = "imgWarn";
        e.SetStyle(1);
        e.OnFormat = [count](int, const std::string& fmt) {
            // A missing counter counts as 0. For a count of 3, "%d人未报送" becomes "3人未报送".
            const int n = count ? count() : 0;
            std::string s = fmt;
            const size_t at = s.find("%d");
            if (at != std::string::npos) s.replace(at, 2, std::to_string(n));
            return s;
        };
    };
    countLink("%d人实名认证未通过", std::move(realNameFailed));
    countLink("%d人未报送", std::move(notSent));
    // The links have empty captions until this first refresh, so it has to come after both are
    // added.
    RefreshMarks();
}

bool TNaturalPersonCell::RefreshMarks() {
    TSubList& list = Cell().Elements();
    // Captions first: the test below reads the counts back from their text.
    const bool changed = Cell().RefreshCaptions();
    bool allZero = true;
    // to_string writes no leading zeros, so a count of 10 starts with "1" and only zero itself
    // starts with "0".
    for (int i = 1; i < list.Count(); ++i)
        if (list.Get(i)->Caption().substr(0, 1) != "0") allZero = false;
    // Either the description or the links show, never both. Counts of 0 and 3 show both links.
    list.Get(0)->SetVisible(allZero);
    for (int i = 1; i < list.Count(); ++i) list.Get(i)->SetVisible(!allZero);
    update();
    return changed;
}

TIncomeTaxReportFillCell::TIncomeTaxReportFillCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open)
    : TFlowGridCell(parent) {
    StepCell(*this, "IncomeFill", "扣缴所得税报告表填写", "工资薪金、劳务报酬、稿酬、利股红等所得项目申报数据填写", funcCode,
             open);
}

TSuffixReportFillCell::TSuffixReportFillCell(QWidget* parent, const std::string& healthCode,
                                             const std::string& pensionCode, const std::string& reductionCode,
                                             TFunctionOpener open)
    : TFlowGridCell(parent) {
    // The empty function code matters: a handler on the cell would take every click, and the links
    // added below would never get one.
    StepCell(*this, "Suffix", "附表填写", "", "", open);
    Cell().Clickable = false;
    auto link = [&](const char* caption, const std::string& code) {
        TSubElement& e = Cell().Elements().Add(caption);
        e.SetStyle(1);
        // The caption is captured as a pointer, which holds because each call below passes a
        // string literal.
        e.OnClick = [open, code, caption](TSubElement&) {
            svcbase::MethodTrace trace(std::string(caption) + ".Click");
            if (open) open(code);
        };
    };
    link("商业健康保险附表", healthCode);
    // Only this link is optional; an empty code leaves it out and the next one moves up.
    if (!pensionCode.empty()) link("税延养老保险附表", pensionCode);
    link("减免事项附表", reductionCode);
}

namespace {

// The main view follows at most the three report kinds it knows.
constexpr int kDeclareStateLines = 3;

// States are matched by their exact text; any other one takes the grey of the descriptions.
uint32_t StateColor(const std::string& state) {
    if (state == "已报送") return 0x2BA245;
    if (state == "处理中") return 0xF39800;
    if (state == "将逾期" || state == "已逾期") return 0xE84C3D;
    return kDescriptionColor;
}

}  // namespace

TDeclareCell::TDeclareCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open, TDeclareStates states)
    : TFlowGridCell(parent), states_(std::move(states)) {
    StepCell(*this, "Declare", "申报表报送", "申报表一键报送和申报结果获取", funcCode, open);
    // The lines are made once, hidden, as elements 1 to 3 after the description. RefreshState only
    // fills and shows them, so the element count stays fixed.
    for (int i = 0; i < kDeclareStateLines; ++i) {
        TSubElement& e = Cell().Elements().Add("");
        e.SetHover(false);
        e.SetVisible(false);
    }
    RefreshState();
}

void TDeclareCell::RefreshState() {
    std::vector<std::pair<std::string, std::string>> lines;
    // Without a source the list stays empty and all state lines are hidden.
    if (states_) lines = states_();
    TSubList& list = Cell().Elements();
    for (int i = 0; i < kDeclareStateLines; ++i) {
        TSubElement* e = list.Get(i + 1);
        // Two states fill the first two lines and hide the third; a fourth state would be ignored.
        const bool shown = i < static_cast<int>(lines.size());
        e->SetVisible(shown);
        e->SetCaption(shown ? lines[i].first + "：" + lines[i].second : std::string());
        e->SetColor(shown ? StateColor(lines[i].second) : kDescriptionColor);
    }
    // StateText reads the visible captions back, so this has to follow the loop.
    setAccessibleDescription(QString::fromStdString(StateText()));
    update();
}

std::string TDeclareCell::StateText() const {
    std::string text;
    const TSubList& list = Cell().Elements();
    // Starts at 1 to skip the description. Hidden lines are left out, and "；" goes only between
    // entries, so one state gives no separator.
    for (int i = 1; i < list.Count(); ++i) {
        const TSubElement* e = list.Get(i);
        if (!e->Visible()) continue;
        if (!text.empty()) text += "；";
        text += e->Caption();
    }
    return text;
}

TPayTaxCell::TPayTaxCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open) : TFlowGridCell(parent) {
    // The handler sits on the cell, so a click on the picture, title or description opens the same
    // function.
    StepCell(*this, "PayTax", "网上缴款", "个人所得税税款在线缴纳", funcCode, open);
}

TIncomeQueryCell::TIncomeQueryCell(QWidget* parent, const std::string& funcCode, TFunctionOpener open)
    : TFlowGridCell(parent) {
    StepCell(*this, "IncomeQuery", "扣缴报告表查询", "扣缴所得税报告表申报数据查询、导出、打印", funcCode, open);
}

}  // namespace pierdeck
