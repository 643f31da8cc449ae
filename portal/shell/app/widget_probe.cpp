// The end-to-end tests' view of the program's windows (see widget_probe.h).
#include "portal/shell/app/widget_probe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "platform/winsys/paths.h"
#include "portal/kit/listmenu_panel.h"
#include "portal/shell/menus/menubar_control.h"
#include "portal/shell/menus/menubar_items.h"
#include "platform/vcl/controls.h"

namespace harrowport {

namespace {

// Tabs and line breaks would split a field.
std::string ProbeField(QString text) {
    text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    return text.toStdString();
}

void ProbeRect(std::ostringstream& out, const QRect& r) {
    out << '\t' << r.x() << '\t' << r.y() << '\t' << r.width() << '\t' << r.height();
}

// A text area's text, up to kProbeTextChars: a result of a hundred thousand
// lines (ten million characters) taken whole at every write kept the
// window's thread from its events for a tenth of a second, and no test
// reads that far into one.
constexpr qsizetype kProbeTextChars = 256 * 1024;

QString LeadingText(const QTextDocument* doc) {
    if (doc->characterCount() <= kProbeTextChars) return doc->toPlainText();
    QString text;
    for (QTextBlock b = doc->begin(); b.isValid() && text.size() < kProbeTextChars; b = b.next()) {
        if (b != doc->begin()) text += QChar('\n');
        text += b.text();
    }
    text.truncate(kProbeTextChars);
    // As the whole text would read.
    text.replace(QChar::Nbsp, QChar(' ')).replace(QChar::LineSeparator, QChar('\n'));
    return text;
}

// What a control shows as its text; a password field shows only as many
// stars as it holds characters, as on the screen.
QString ProbeText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString(e->text().size(), QChar('*'));
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return LeadingText(t->document());
    // Owner-drawn controls name what they show for assistive tools.
    return w->accessibleName();
}

void ProbeMenuItems(std::ostringstream& out, const std::string& bar, const menubar::TQoxMenus& menus) {
    QWidget* host = menus.HostControl();
    for (int i = 0; i < menus.Count(); ++i) {
        const menubar::TQoxMenuItem* item = menus.Items(i);
        if (!item->Visible()) continue;
        const vcl::TRect& r = item->ItemRect();
        if (host && host->isVisible() && r.Width() > 0 && r.Height() > 0) {
            const QPoint at = host->mapToGlobal(QPoint(r.Left, r.Top));
            out << "M\t" << bar << '\t' << ProbeField(QString::fromStdString(item->Name())) << '\t'
                << ProbeField(QString::fromStdString(item->Title())) << '\t' << item->Enabled() << '\t'
                << item->Selected();
            ProbeRect(out, QRect(at, QSize(r.Width(), r.Height())));
            out << '\n';
        }
        ProbeMenuItems(out, bar, item->SubMenus());
    }
}

void ProbeWidget(std::ostringstream& out, QWidget* w, const std::string& window) {
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QString text = ProbeText(w);
    if (!w->objectName().isEmpty() || !text.isEmpty()) {
        out << "W\t" << w->metaObject()->className() << '\t' << ProbeField(w->objectName()) << '\t'
            << ProbeField(text) << '\t' << w->isEnabled();
        ProbeRect(out, r);
        out << '\t' << window;
        if (!w->accessibleDescription().isEmpty()) out << '\t' << ProbeField(w->accessibleDescription());
        out << '\n';
    }
    if (auto* bar = qobject_cast<menubar::TMenuBar*>(w)) ProbeMenuItems(out, ProbeField(w->objectName()), bar->Menus());
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        const std::string name = ProbeField(tabs->parentWidget() ? tabs->parentWidget()->objectName() : QString());
        for (int i = 0; i < tabs->count(); ++i) {
            out << "B\t" << name << '\t' << i << '\t' << ProbeField(tabs->tabText(i)) << '\t'
                << (tabs->currentIndex() == i);
            ProbeRect(out, QRect(tabs->mapToGlobal(tabs->tabRect(i).topLeft()), tabs->tabRect(i).size()));
            out << '\n';
            // A tab's own close button has neither name nor text: it is
            // named after its tab ("<tab bar>.close.<index>").
            for (auto side : {QTabBar::RightSide, QTabBar::LeftSide}) {
                QWidget* b = tabs->tabButton(i, side);
                if (!b || !b->isVisible() || b->width() <= 0 || b->height() <= 0) continue;
                out << "W\t" << b->metaObject()->className() << '\t' << name << ".close." << i << "\t\t"
                    << b->isEnabled();
                ProbeRect(out, QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
                out << '\t' << window << '\n';
            }
        }
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        // The rows in sight, their columns joined by "|": the top-level ones
        // by their number, those of an opened branch of a tree by the path
        // ("2.0"); a row with a check box tells its tick.
        const QAbstractItemModel* model = view->model();
        auto* tree = qobject_cast<QTreeView*>(view);
        std::function<void(const QModelIndex&, const std::string&)> rows = [&](const QModelIndex& parent,
                                                                               const std::string& path) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex first = model->index(row, 0, parent);
                const std::string at = path.empty() ? std::to_string(row) : path + "." + std::to_string(row);
                const QRect r = view->visualRect(first);
                if (r.isValid() && view->viewport()->rect().intersects(r)) {
                    QStringList columns;
                    for (int col = 0; col < model->columnCount(parent); ++col)
                        columns << model->index(row, col, parent).data().toString();
                    // A row is the view's width, an item of a list laid out
                    // from left to right only its own.
                    auto* list = qobject_cast<QListView*>(view);
                    const bool across = list && list->flow() == QListView::LeftToRight;
                    const QRect line(view->viewport()->mapToGlobal(QPoint(across ? r.left() : 0, r.top())),
                                     QSize(across ? r.width() : view->viewport()->width(), r.height()));
                    out << "R\t" << ProbeField(w->objectName()) << '\t' << at << '\t' << ProbeField(columns.join('|'));
                    ProbeRect(out, line);
                    const QVariant tick = first.data(Qt::CheckStateRole);
                    if (tick.isValid()) out << '\t' << (tick.toInt() == Qt::Checked ? 1 : 0);
                    out << '\n';
                }
                if (tree && tree->isExpanded(first)) rows(first, at);
            }
        };
        rows(QModelIndex(), std::string());
    }
    if (auto* list = dynamic_cast<kit::listmenu::TCorvaneMenuPanel*>(w); list && list->Menus() && list->isVisible()) {
        // The list menu's items in sight, as rows by their number (dividers
        // are not listed).
        const kit::listmenu::TCorvaneMenus* items = list->Menus();
        for (int i = 0; i < items->Count(); ++i) {
            const kit::listmenu::TCorvaneMenuItem* item = items->Item(i);
            const vcl::TRect b = item->Bounds();
            if (!item->Visible() || item->MenuType() != kit::listmenu::mtMenu || b.Width() <= 0 || b.Height() <= 0)
                continue;
            out << "R\t" << ProbeField(w->objectName()) << '\t' << i << '\t'
                << ProbeField(QString::fromStdString(item->Caption()));
            ProbeRect(out, QRect(list->mapToGlobal(QPoint(b.Left, b.Top)), QSize(b.Width(), b.Height())));
            out << '\t' << (item->Selected() ? 1 : 0) << '\n';
        }
    }
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        const auto actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (!actions[i]->isVisible() || actions[i]->isSeparator()) continue;
            const QRect g = menu->actionGeometry(actions[i]);
            out << "A\t" << ProbeField(menu->objectName()) << '\t' << i << '\t'
                << ProbeField(actions[i]->text().remove('&')) << '\t' << actions[i]->isEnabled();
            ProbeRect(out, QRect(menu->mapToGlobal(g.topLeft()), g.size()));
            out << '\n';
        }
    }
}

// Every enabled button the window shows, named or not, with the part of it
// its parents leave in sight (one scrolled out of its view is not listed):
// Qt's buttons and the kits' own drawn ones (the dialogs' 保存 and 关闭 are
// speed buttons).
bool IsButton(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || w->inherits("viewfw::TITSSpeedButton") ||
           w->inherits("kit::TPNGImageButton");
}

void ProbeButtons(std::ostringstream& out, QWidget* top, const std::string& window) {
    for (QWidget* b : top->findChildren<QWidget*>()) {
        if (!IsButton(b) || b->window() != top || !b->isVisible() || !b->isEnabled() || b->width() <= 0 ||
            b->height() <= 0)
            continue;
        QRect shown(b->mapToGlobal(QPoint(0, 0)), b->size());
        for (QWidget* p = b->parentWidget(); p && !shown.isEmpty(); p = p->isWindow() ? nullptr : p->parentWidget())
            shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (shown.isEmpty()) continue;
        out << "K\t" << b->metaObject()->className() << '\t' << ProbeField(b->objectName()) << '\t'
            << ProbeField(ProbeText(b));
        ProbeRect(out, shown);
        out << '\t' << window << '\n';
    }
}

}  // namespace

std::string DescribeVisibleWidgets() {
    std::ostringstream out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        const std::string window =
            ProbeField(top->objectName().isEmpty() ? QString(top->metaObject()->className()) : top->objectName());
        out << "T\t" << top->metaObject()->className() << '\t' << window << '\t' << ProbeField(top->windowTitle())
            << '\t' << top->isActiveWindow();
        ProbeRect(out, vcl::ShownFrame(top));
        // The part of its screen a window may take (the whole screen where
        // no window manager keeps panels).
        if (const QScreen* screen = top->screen()) ProbeRect(out, screen->availableGeometry());
        out << '\n';
        ProbeWidget(out, top, window);
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible() && w->width() > 0 && w->height() > 0) ProbeWidget(out, w, window);
        ProbeButtons(out, top, window);
    }
    return out.str();
}

void InstallWidgetProbe() {
    const char* file = std::getenv("CORVANE_TEST_WIDGETS");
    if (!file || !*file) return;
    const std::string path = file;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [path] {
        // Written whole and renamed, so a reader never sees half a state.
        winsys::WriteFileAtomic(path, DescribeVisibleWidgets());
    });
    timer->start(200);
}

}  // namespace harrowport
