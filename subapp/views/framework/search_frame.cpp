// The query-condition frame base.
#include "subapp/views/framework/search_frame.h"

#include <QLabel>
#include <QResizeEvent>
#include <exception>

#include "portal/kit/kit_skin.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/view_services.h"

namespace viewfw {

// Lays out the query-condition frame: a white panel that fills it and a right-hand panel with two
// buttons, which run the search callback or reset the conditions. Creation has two steps: the
// constructor builds the controls, then Setup calls the virtual functions, so that a descendant's
// overrides answer. Marking the frame as a component owner lets the skin manager give it the font
// and text colour. Resetting, styling and skinning all reach the controls through
// ForEachOwnedComponent.
TSearchFrame::TSearchFrame(QWidget* owner, svc::IInterface* manager) : QWidget(owner), manager_(manager) {
    setObjectName(QStringLiteral("SearchFrame"));
    MarkComponentOwner(this);
    resize(800, 40);
    pnlSearchCZ = new kit::TPlovaPanel(this);
    pnlSearchCZ->setObjectName(QStringLiteral("pnlSearchCZ"));
    pnlSearchCZ->SetColor(vcl::clWhite);
    pnlSearchCZRight = new kit::TPlovaPanel(pnlSearchCZ);
    pnlSearchCZRight->setObjectName(QStringLiteral("pnlSearchCZRight"));
    pnlSearchCZRight->SetColor(vcl::clWhite);
    btnSearch = new TITSSpeedButton(pnlSearchCZRight);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->SetCaption(QStringLiteral("查询"));
    btnSearch->setGeometry(8, 6, 70, 28);
    btnSearch->OnClick = [this](QObject*) { btnSearchClick(); };
    btnClear = new TITSSpeedButton(pnlSearchCZRight);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->SetCaption(QStringLiteral("重置"));
    btnClear->SetButtonKind(mbkCancel);
    btnClear->setGeometry(86, 6, 70, 28);
    btnClear->OnClick = [this](QObject*) { btnClearClick(); };
}

void TSearchFrame::Setup() {
    // Comes first so that the controls a descendant adds here exist when the skin walk below runs.
    InitConditions();
    if (parentWidget()) resize(parentWidget()->size());
    GetSkinManage().SetSkinTheme(this, true, GetSkinStyle());
}

void TSearchFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    pnlSearchCZ->setGeometry(rect());
    // The button panel stays at the right edge: in a frame 800 wide it starts at 630.
    pnlSearchCZRight->setGeometry(width() - 170, 0, 170, height());
}

uint16_t TSearchFrame::GetSkinStyle() { return IsTavrin2Mode() || IsTaxManagementMode() ? 1 : 33; }

void TSearchFrame::btnSearchClick() {
    // A false answer from CheckConditions ends the click here without a message, so an override
    // must tell the user itself.
    if (CheckConditions() && OnSearch) OnSearch(this);
}

void TSearchFrame::ClearConditions() {
    ForEachOwnedComponent(this, [](QObject* o) {
        // Only edits and combo boxes are reset; other kinds, such as check boxes, keep their
        // state.
        if (auto* e = qobject_cast<TITSEdit*>(o)) e->clear();
        else if (auto* c = qobject_cast<TITSComboBox*>(o)) c->SetItemIndex(0);
    });
}

void TSearchFrame::AttachTo(QWidget* container) {
    if (!container) return;
    const int h = height();
    setParent(container);
    move(0, 0);
    resize(container->width(), h);
    // A frame 40 high makes the container 55 high.
    container->resize(container->width(), h + 15);
    // Qt hides a widget when its parent changes, so it must be shown again.
    show();
}

void TSearchFrame::ApplyStyle() {
    try {
        const QString face = kit::QtFontFamily(kViewFontName);
        ForEachOwnedComponent(this, [&face](QObject* o) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w) return;
            if (qobject_cast<TITSCheckBox*>(w) || qobject_cast<TITSComboBox*>(w) || qobject_cast<QLabel*>(w) ||
                qobject_cast<TITSEdit*>(w) || qobject_cast<TITSSpeedButton*>(w)) {
                // Starts from the control's own font, so size and weight stay and only the family
                // changes.
                QFont f = w->font();
                f.setFamily(face);
                w->setFont(f);
            }
            if (auto* b = qobject_cast<TITSSpeedButton*>(w)) b->SetButtonKind(mbkNo);
        });
    } catch (const std::exception&) {
        // The frame keeps the look it has.
    }
}

}  // namespace viewfw
