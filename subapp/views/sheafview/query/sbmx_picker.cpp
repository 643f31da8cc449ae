// The detail query's report choice and its drop-down check tree.
#include "subapp/views/sheafview/query/sbmx_picker.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <exception>

#include "contracts/services/report_fill_mode_manager.h"
#include "portal/kit/plova_panel.h"
#include "platform/winsys/text.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/sheafview/query/query_support.h"

namespace sheafview::query {

namespace {

// Used for the style sheet of the tree and for the panel height in Rebuild; both have to agree or
// rows are cut off.
constexpr int kPickerRowHeight = 25;
constexpr int kPickerStripHeight = 20;
constexpr int kPickerWidth = 267;
// Node data: the category and item a node stands for (-1 for none).
constexpr int kCategoryRole = Qt::UserRole + 1;
constexpr int kItemRole = Qt::UserRole + 2;

// A null manager gives an empty name, which ChosenNames leaves out.
std::string ManagerNameOf(const svc::Ref<svc::ITaxItemManager>& m) { return m ? m->GetManagerName() : std::string(); }

// Turns a missing tax service into an exception, so callers need no null test. ChosenNames catches
// it; IncomeItemFilter lets it through to its caller.
svc::Ref<svc::ITaxService> PickerTax() {
    auto tax = svcbase::GetTaxService();
    if (!tax) throw std::runtime_error("税务服务不可用。");
    return tax;
}

// Adds the codes of a comma list that are not there yet, keeping the order of first appearance.
// With "A" already held, "B, A,,C" leaves A, B, C: blanks are trimmed, empty parts dropped and the
// repeated A skipped.
void AddCodes(std::vector<std::string>& codes, const std::string& list) {
    for (std::string& code : winsys::Split(list, ',', false)) {
        code = winsys::Trim(code);
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
}

std::string JoinCodes(const std::vector<std::string>& codes) {
    std::string out;
    // The comma is decided by whether anything was written yet, which works because AddCodes never
    // stores an empty code.
    for (const std::string& c : codes) out += (out.empty() ? "" : ",") + c;
    return out;
}

}  // namespace

// ---- the choice ----

void TSBMXReportChoice::LoadCategories() {
    // Copies the fill-mode categories and starts with every item enabled, so a reload drops
    // earlier ticks. Tree nodes hold indexes into this list; a tree filled before a reload no
    // longer matches it. Without a manager service or category list the result is simply empty.
    categories_.clear();
    auto modes = svcbase::GetReportFillModeManager();
    svc::Ref<svc::IRFModeCategoryItems> source = modes ? modes->GetCategory() : nullptr;
    for (int i = 0; source && i < source->GetCount(); ++i) {
        svc::Ref<svc::IRFModeCategoryItem> cat = source->GetCategory(i);
        if (!cat) continue;
        Category copy{cat->GetCategoryName(), {}};
        svc::Ref<svc::IRFModeReportItems> reports = cat->GetReportItems();
        for (int j = 0; reports && j < reports->GetCount(); ++j) {
            svc::Ref<svc::IRFModeReportItem> report = reports->GetReport(j);
            if (!report) continue;
            Item item{report->GetReportName(), nullptr, true};
            try {
                // Caught per item, so one failing manager costs only its own codes and name while
                // the report stays in the list.
                item.manager = report->GetTaxManager();
            } catch (const std::exception& e) {
                // An item without a manager adds no code and no name.
                svcbase::LogMessage(std::string("[TfrmSBMXQuery.InitView]") + e.what());
            }
            copy.items.push_back(std::move(item));
        }
        categories_.push_back(std::move(copy));
    }
}

void TSBMXReportChoice::CheckAllReportItems() {
    for (Category& c : categories_)
        for (Item& i : c.items) i.enable = true;
}

// Marks the tree as not built, so the next Toggle fills it for the new report. The item ticks and
// the two tdhy flags are left as they were.
void TSBMXReportChoice::SetReport(const std::string& report) {
    report_ = report;
    treeBuilt_ = false;
}

// Builds the text of the choice. Until the tree is built, the whole report counts as chosen;
// afterwards only what is ticked does. An exception is logged and the names gathered so far are
// kept; with no name at all the prompt is returned.
std::string TSBMXReportChoice::ChosenNames() const {
    std::string out;
    try {
        auto add = [&out](const std::string& name) {
            if (!name.empty()) out += name + ",";
        };
        if (report_ == kReportKJSDS) {
            if (treeBuilt_) {
                for (const Category& c : categories_)
                    for (const Item& i : c.items)
                        if (i.enable) add(ManagerNameOf(i.manager));
            } else {
                for (const auto& m : PickerTax()->GetTaxItemManagers()) add(ManagerNameOf(m));
            }
        } else if (report_ == kReportTDHY) {
            auto tax = PickerTax();
            if (!treeBuilt_ || tdhyNormal) add(ManagerNameOf(tax->GetTaxZCGZXJManager()));
            if (!treeBuilt_ || tdhyForeign) add(ManagerNameOf(tax->GetTaxWJRYGZXJManager()));
        } else if (report_ == kReportXSG) {
            add(ManagerNameOf(PickerTax()->GetTaxXSGManager()));
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBMXQuery.GetSDXMListByVST]") + e.what());
    }
    // Each name was added with a comma behind it: "A,B," becomes "A,B".
    if (!out.empty()) out.pop_back();
    return out.empty() ? std::string(kSelectPrompt) : out;
}

// Returns the income item codes as a comma list and puts the person filter into sfjwry. No usable
// tick yields kNoIncomeItem rather than an empty string, which is kept for reports not handled
// here.
std::string TSBMXReportChoice::IncomeItemFilter(uint8_t& sfjwry) const {
    // Set before anything can return or throw, so the caller gets a defined value on every path.
    sfjwry = kAllPersons;
    if (report_ == kReportKJSDS) {
        std::vector<std::string> codes;
        try {
            // Reads the enable flags whether or not the tree was built; LoadCategories and
            // CheckAllReportItems set them all to true. Managers may share codes, and AddCodes
            // keeps each code once.
            for (const Category& c : categories_)
                for (const Item& i : c.items)
                    if (i.enable && i.manager) AddCodes(codes, i.manager->GetSDXMList());
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TfrmSBMXQuery.GetKJSDSQueryCondition]") + e.what());
        }
        return codes.empty() ? std::string(kNoIncomeItem) : JoinCodes(codes);
    }
    if (report_ == kReportXSG) {
        auto m = PickerTax()->GetTaxXSGManager();
        return m ? m->GetSDXMList() : std::string(kNoIncomeItem);
    }
    if (report_ == kReportTDHY) {
        auto m = PickerTax()->GetTaxTDHYManager();
        const std::string codes = m ? m->GetSDXMList() : std::string(kNoIncomeItem);
        // The two flags count only once the tree is built; before that the codes go with
        // kAllPersons.
        if (!treeBuilt_) return codes;
        if (tdhyNormal && tdhyForeign) return codes;
        // Both ticks select the same codes and differ only in the person filter: normal alone
        // gives kResidents, foreign alone kOverseas, both kAllPersons, neither kNoIncomeItem.
        if (tdhyNormal) sfjwry = kResidents;
        else if (tdhyForeign) sfjwry = kOverseas;
        else return kNoIncomeItem;
        return codes;
    }
    return {};
}

// ---- the drop-down ----

TSBMXPicker::TSBMXPicker(QWidget* host, TSBMXReportChoice& choice) : choice_(choice) {
    panel_ = new kit::TPlovaPanel(host);
    panel_->setObjectName(QStringLiteral("pnlReportTree"));
    panel_->setGeometry(626, 143, kPickerWidth, 0);
    panel_->hide();
    auto* strip = new kit::TPlovaPanel(panel_);
    strip->setObjectName(QStringLiteral("pnlReportTreeTitle"));
    strip->setGeometry(0, 0, kPickerWidth, kPickerStripHeight);
    strip->setStyleSheet(QStringLiteral("background: white; border: 1px solid #C8C8C8; border-bottom: none;"));
    auto* close = new QToolButton(strip);
    close->setObjectName(QStringLiteral("imgReportTreeClose"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setGeometry(kPickerWidth - 20, 0, 20, kPickerStripHeight);
    connect(close, &QToolButton::clicked, this, [this] { Hide(); });
    tree_ = new QTreeWidget(panel_);
    tree_->setObjectName(QStringLiteral("vstReportTree"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setColumnWidth(0, 247);
    tree_->setUniformRowHeights(true);
    tree_->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(kPickerRowHeight));
    tree_->setGeometry(0, kPickerStripHeight, kPickerWidth, 0);
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int) {
        // itemChanged fires for any change of a node, including those made while Fill builds the
        // tree; only changes outside a fill are taken over and reported.
        if (filling_) return;
        TakeTicks();
        if (OnChanged) OnChanged();
    });
}

TSBMXPicker::~TSBMXPicker() {
    qApp->removeEventFilter(this);
    // The panel lives on the host form; it goes with the controller.
    delete panel_.data();
}

// Fits the drop-down to the report now chosen, so it belongs after SetReport. It only empties the
// tree; the nodes come with the next Toggle that finds the tree not built.
void TSBMXPicker::Rebuild() {
    filling_ = true;
    tree_->clear();
    filling_ = false;
    const std::string& report = choice_.Report();
    // Visible rows, not nodes: a longer tree scrolls. 0 means that the report has no tree, and
    // Toggle then refuses to open.
    rows_ = report == kReportKJSDS ? 9 : report == kReportTDHY ? 2 : 0;
    // Nine rows give 9 * 25 + 25 = 250, of which the strip takes 20 and the tree 230; two rows
    // give 75 and 55.
    const int height = rows_ == 0 ? 0 : rows_ * kPickerRowHeight + 25;
    panel_->resize(kPickerWidth, height);
    tree_->setGeometry(0, kPickerStripHeight, kPickerWidth, std::max(0, height - kPickerStripHeight));
    if (rows_ == 0) Hide();
}

void TSBMXPicker::Fill() {
    // Without this flag, setData on a new node would run TakeTicks before the node has its tick,
    // and the saved choice would be overwritten with false.
    filling_ = true;
    tree_->clear();
    auto node = [](QTreeWidgetItem* parent, const std::string& text, int cat, int item, bool check) {
        auto* n = new QTreeWidgetItem(parent, QStringList(Q(text)));
        n->setData(0, kCategoryRole, cat);
        n->setData(0, kItemRole, item);
        // Such a node gets no check state either, so it shows as plain text without a box.
        if (!check) n->setFlags(n->flags() & ~Qt::ItemIsUserCheckable);
        return n;
    };
    auto tick = [](QTreeWidgetItem* n, bool on) { n->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); };
    try {
        if (choice_.Report() == kReportKJSDS) {
            auto* root = new QTreeWidgetItem(tree_, QStringList(Q(kReportKJSDS)));
            root->setData(0, kCategoryRole, -1);
            root->setData(0, kItemRole, -1);
            root->setFlags(root->flags() | Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable);
            // Ticked while it still has no children. An auto-tristate node passes its state down,
            // so ticking it after them would overwrite their saved ticks; later its own state
            // follows from the children.
            tick(root, true);
            auto& cats = choice_.Categories();
            for (int c = 0; c < int(cats.size()); ++c) {
                auto& items = cats[size_t(c)].items;
                // An empty category becomes a plain label, a category with one item is shown as
                // that item directly, and only a larger one gets a level of its own. The single
                // item keeps its category index with item 0, so TakeTicks finds it like the
                // others.
                if (items.empty()) {
                    node(root, cats[size_t(c)].name, -1, -1, false);
                } else if (items.size() == 1) {
                    tick(node(root, items[0].name, c, 0, true), items[0].enable);
                } else {
                    QTreeWidgetItem* cat = node(root, cats[size_t(c)].name, c, -1, true);
                    cat->setFlags(cat->flags() | Qt::ItemIsAutoTristate);
                    // Before the children are added, for the same reason as at the root.
                    tick(cat, true);
                    for (int i = 0; i < int(items.size()); ++i)
                        tick(node(cat, items[size_t(i)].name, c, i, true), items[size_t(i)].enable);
                }
            }
            tree_->expandAll();
        } else if (choice_.Report() == kReportTDHY) {
            auto tax = svcbase::GetTaxService();
            const std::string names[2] = {tax ? ManagerNameOf(tax->GetTaxZCGZXJManager()) : std::string(),
                                          tax ? ManagerNameOf(tax->GetTaxWJRYGZXJManager()) : std::string()};
            for (int i = 0; i < 2; ++i) {
                auto* n = new QTreeWidgetItem(tree_, QStringList(Q(names[i])));
                n->setData(0, kCategoryRole, -1);
                // Here the item role is the index of the flag: 0 for tdhyNormal, 1 for
                // tdhyForeign.
                n->setData(0, kItemRole, i);
                n->setFlags(n->flags() | Qt::ItemIsUserCheckable);
                tick(n, i == 0 ? choice_.tdhyNormal : choice_.tdhyForeign);
            }
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TfrmSBMXQuery.ReportTreeInitNode]") + e.what());
    }
    filling_ = false;
    // Also reached after a logged failure; Toggle does not fill again until SetReport clears the
    // mark.
    choice_.SetTreeBuilt(true);
}

// Copies the whole tree back into the choice instead of the one changed node. A click on a parent
// changes several children and fires several times, and reading everything gives the right state
// each time.
void TSBMXPicker::TakeTicks() {
    const bool tdhy = choice_.Report() == kReportTDHY;
    auto& cats = choice_.Categories();
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        QTreeWidgetItem* n = *it;
        const int item = n->data(0, kItemRole).toInt();
        // A partly checked node counts as off, which matters to no one: only parents can be
        // partial, and they are skipped below.
        const bool on = n->checkState(0) == Qt::Checked;
        if (tdhy) {
            (item == 0 ? choice_.tdhyNormal : choice_.tdhyForeign) = on;
            continue;
        }
        const int cat = n->data(0, kCategoryRole).toInt();
        // The root, the category nodes and the plain labels carry -1 and are skipped; the upper
        // bounds guard against indexes that no longer fit the list.
        if (cat < 0 || item < 0 || cat >= int(cats.size()) || item >= int(cats[size_t(cat)].items.size())) continue;
        cats[size_t(cat)].items[size_t(item)].enable = on;
    }
}

// Opens or closes the drop-down. The tree is filled before the first showing only, so closing and
// reopening keeps the ticks.
void TSBMXPicker::Toggle() {
    if (panel_->isVisible()) {
        Hide();
        return;
    }
    if (rows_ == 0) return;
    if (!choice_.TreeBuilt()) Fill();
    if (QWidget* host = panel_->parentWidget(); anchor_ && host) {
        // Under its edit, kept inside the view: an edit near the right edge
        // leaves the drop-down and its close image within reach; without
        // room below, it opens above the edit.
        QPoint at = anchor_->mapTo(host, QPoint(0, anchor_->height()));
        // at.y() is the lower edge of the edit. With a host 400 high, a panel of 250 and a 24 high
        // edit ending at 300, 550 exceeds 400 and 300 - 24 - 250 = 26 fits, so it opens at 26. If
        // neither side has room, it stays below.
        if (at.y() + panel_->height() > host->height() && at.y() - anchor_->height() - panel_->height() >= 0)
            at.setY(at.y() - anchor_->height() - panel_->height());
        // The inner max keeps the upper bound from falling under 0 in a host narrower than the
        // panel; clamp requires ordered bounds. In a host 800 wide, x = 626 becomes 533.
        at.setX(std::clamp(at.x(), 0, std::max(0, host->width() - panel_->width())));
        panel_->move(at);
    }
    panel_->show();
    panel_->raise();
    // The filter sits on the application to see presses in every widget, and only while the
    // drop-down is open; Hide takes it off again.
    qApp->installEventFilter(this);
}

void TSBMXPicker::Hide() {
    panel_->hide();
    qApp->removeEventFilter(this);
}

bool TSBMXPicker::eventFilter(QObject* watched, QEvent* event) {
    // A press outside the drop-down and its edit, or leaving the program,
    // closes the drop-down.
    if (event->type() == QEvent::ApplicationDeactivate) {
        Hide();
    } else if (event->type() == QEvent::MouseButtonPress && panel_->isVisible()) {
        // Global coordinates are compared because the press may belong to any widget, each with
        // its own origin.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        auto inside = [&global](QWidget* w) {
            return w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(global);
        };
        // A press on the edit is left alone: hiding here first would make a Toggle caused by the
        // same click open the drop-down again.
        if (!inside(panel_) && !inside(anchor_)) Hide();
    }
    // The base returns false, so the press still reaches the widget it was meant for.
    return QObject::eventFilter(watched, event);
}

}  // namespace sheafview::query
