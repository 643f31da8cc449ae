// TSearchFrame: the base of the query-condition frames above the income and
// query grids, with the "查询" and "重置" buttons on its right. A descendant
// adds its condition controls and answers InitConditions and CheckConditions.
#pragma once
#include <QWidget>
#include <functional>
#include <utility>

#include "contracts/services/interface.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/its_speed_button.h"

namespace viewfw {

class TSearchFrame : public QWidget {
    Q_OBJECT
public:
    // Makes a frame that keeps the owning view's item manager, then runs
    // InitConditions, takes its owner's size and the skin of GetSkinStyle
    // (the descendant's overrides, now that it is built).
    template <class T = TSearchFrame, class... A>
    static T* Create(QWidget* owner, svc::IInterface* manager, A&&... args) {
        T* f = new T(owner, manager, std::forward<A>(args)...);
        f->Setup();
        return f;
    }
    TSearchFrame(QWidget* owner, svc::IInterface* manager);

    kit::TPlovaPanel* pnlSearchCZ;
    kit::TPlovaPanel* pnlSearchCZRight;
    TITSSpeedButton* btnSearch;
    TITSSpeedButton* btnClear;

    svc::IInterface* Manager() const { return manager_.get(); }
    std::function<void(QObject* sender)> OnSearch;

    virtual void ApplyStyle();
    virtual void InitConditions() {}
    virtual bool CheckConditions() { return true; }
    // 1 in the "Tavrin2" run mode and the tax-management mode, else 33.
    virtual uint16_t GetSkinStyle();
    // The frame becomes the container's child; the container is made 15
    // pixels taller than the frame.
    virtual void AttachTo(QWidget* container);

    void ClearConditions();
    void btnSearchClick();
    void btnClearClick() { ClearConditions(); }

protected:
    // The creation steps that need the finished frame.
    void Setup();
    void resizeEvent(QResizeEvent* e) override;

private:
    svc::Ref<svc::IInterface> manager_;
};

}  // namespace viewfw
