// Rows and a grid fixture for the grid viewer's tests: a small business
// object with a text, an amount, an integer, a yes/no text and a date, and
// a shown grid over a list of them.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/winsys/window.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/views/framework/grid_footer.h"
#include "subapp/views/framework/grid_frame.h"
#include "subapp/views/framework/grid_viewer.h"
#include "vf_test_util.h"

namespace gridtest {

// Gives the grid tests real row objects and a live grid to show them in. A test adds columns bound
// by property name, turns short specs into row objects with SetRows, and then reads texts back or
// sends mouse events through the grid's main tree. The same objects are held twice: the fixture's
// rows keep the references, while the grid's DataList gets plain pointers, so the two lists must
// be filled and cleared together. Columns come before rows, and Show before clicks and painting.
class TRow : public svcbase::TBusinessObject {
    SVC_CLASS(TRow, svcbase::TBusinessObject)
public:
    std::string XM;
    winsys::Currency SRE;
    int NL = 0;
    std::string SFBZ;
    svcbase::TDateTime RQ = 0;
    std::string BZ;
};

// The names given here are what a column's PropName must match. The list is built once, on the
// first call, and starts from the inherited properties.
inline const svcbase::PropList& TRow::StaticProps() {
    static const auto list = svcbase::DeriveProps<TRow>(Inherited::StaticProps(), [](auto& b) {
        b.String("XM", &TRow::XM)
            .Money("SRE", &TRow::SRE)
            .Integer("NL", &TRow::NL)
            .String("SFBZ", &TRow::SFBZ)
            .Date("RQ", &TRow::RQ)
            .String("BZ", &TRow::BZ);
    });
    return list;
}

// The defaults let a test give only what it needs: {"a"} makes a row with amount 0, age 0 and an
// empty SFBZ. RQ and BZ keep the row's own defaults.
struct RowSpec {
    std::string xm;
    const char* sre = "0";
    int nl = 0;
    std::string sfbz;
};

// The parse result is dereferenced directly, so the text must be a valid amount.
inline winsys::Currency Money(const char* text) { return *winsys::Currency::Parse(text); }

// A grid in a shown parent over rows the fixture keeps alive.
class GridFixture {
public:
    explicit GridFixture(int width = 600, int height = 300) : parent(vftest::ShownForm(width, height)) {
        grid = std::make_unique<viewfw::TVSTGridViewer>(parent.get());
    }
    // Left to the default order, rows would go first, being declared last. Resetting by hand takes
    // the grid down while its parent and the rows it points to still exist.
    ~GridFixture() {
        grid.reset();
        parent.reset();
    }

    viewfw::TVSTColumn* AddColumn(const std::string& caption, const std::string& prop, int width = 120) {
        viewfw::TVSTColumn* c = grid->Columns.Add();
        c->Caption = caption;
        c->PropName = prop;
        c->Width = width;
        return c;
    }
    void SetRows(const std::vector<RowSpec>& specs) {
        grid->BeginUpdate();
        // The plain pointers go before the references that keep their objects alive, so the list
        // never holds a dead row.
        grid->DataList.clear();
        rows.clear();
        for (const auto& s : specs) {
            auto* r = new TRow();
            rows.emplace_back(r);
            r->XM = s.xm;
            r->SRE = Money(s.sre);
            r->NL = s.nl;
            r->SFBZ = s.sfbz;
            grid->DataList.push_back(r);
        }
        grid->EndUpdate();
        grid->ShowData();
    }
    void Show() {
        vftest::Activate(parent.get());
        vftest::Pump(20);
    }
    viewfw::TVSTStringTree* Main() const { return grid->vstMain(); }
    viewfw::TVSTStringTree* Footer() const { return grid->vstFooter(); }
    // The index counts displayed rows. After a sort, Row(0) need not be DataList[0].
    viewfw::TVSTNode* Row(int i) const { return Main()->Model()->Root(uint32_t(i)); }
    std::string Cell(int row, int column) const { return Main()->Model()->Text(Row(row), column).toStdString(); }
    std::string FooterCell(int column) const {
        auto* node = Footer()->Model()->Root(0);
        // The marker differs from an empty cell, so a missing footer row shows up clearly in a
        // failed comparison.
        return node ? Footer()->Model()->Text(node, column).toStdString() : std::string("<no footer row>");
    }
    // The XM texts in display order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < Main()->RootNodeCount(); ++i) out.push_back(Cell(int(i), 0));
        return out;
    }
    TRow* RowObject(int i) const { return static_cast<TRow*>(viewfw::RowOf(Row(i))->GetObject()); }

    // A double click is sent as four events: press, release, double click, release. A release
    // carries no held button, as Qt reports it. Delivery is synchronous, but work the grid posts
    // for later still needs a pump.
    void ClickCell(int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier, bool dbl = false) {
        QRect r = Main()->CellRect(Row(row), column);
        QPointF at(r.center().x(), r.center().y());
        auto send = [&](QEvent::Type t, Qt::MouseButtons held) {
            QMouseEvent e(t, at, Main()->mapToGlobal(at), Qt::LeftButton, held, mods);
            QApplication::sendEvent(Main(), &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (dbl) {
            send(QEvent::MouseButtonDblClick, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        }
    }
    void ClickHeader(int column) {
        QRect r = Main()->HeaderColumnRect(column);
        QPointF at(r.center().x(), r.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, at, Main()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Main(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Main()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(Main(), &release);
    }

    std::unique_ptr<QWidget> parent;
    std::unique_ptr<viewfw::TVSTGridViewer> grid;
    std::vector<svc::Ref<svc::IBusinessObject>> rows;
};

}  // namespace gridtest
