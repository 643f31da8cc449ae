// Tfrm_UnitMain, the add-company guide window ("Mirova － 向导"): builds the
// pages the guide type and edition call for, moves between them (checking,
// saving and reverting each), at the end sets the operator's account main
// id, and on the portable device watches for the device's removal.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <vector>

#include "portal/kit/plova_image_button.h"
#include "portal/modules/guide/guide_frame.h"

namespace keelhub {

class Tfrm_UnitMain : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_UnitMain(QWidget* owner = nullptr, std::shared_ptr<IOrvixAccountInterFace> account = nullptr);
    ~Tfrm_UnitMain() override;

    // Builds the pages for the switches; the number of pages.
    int BuildPages(const TConrtolParams& params);

    // On the portable device: registers the device's removal notice once a
    // process (the first guide window does; a removal ends the program).
    static void WatchTavrinRemoval();

    void NextPage();
    void PriorPage();
    void CancelGuide();
    bool FinishGuide();

    int PageCount() const { return static_cast<int>(infos_.size()); }
    int CurrentIndex() const { return current_; }
    TBaseGuideFrame* CurrentPage() const;
    TBaseGuideFrame* Page(int index) const;
    std::string PageCaption(int index) const;
    TGuideRecord& Record() { return record_; }
    const TConrtolParams& Params() const { return params_; }

    QLabel* lblCaption;
    QWidget* pnlClient;
    QPushButton* btnCancel;
    QPushButton* btnPrior;
    QPushButton* btnNext;
    QPushButton* btnClose;
    // The dialog's own close button (top right, always shown): Cancel.
    kit::TPNGImageButtonEx* sbtn_Close;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A press on the blue title band moves the borderless guide.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowCurrent();
    void UpdateNextCaption();
    TBaseGuideFrame* CreatePage(TGuideInfo& info);

    std::shared_ptr<IOrvixAccountInterFace> account_;
    std::vector<std::unique_ptr<TGuideInfo>> infos_;
    int current_ = 0;
    TGuideRecord record_;
    TConrtolParams params_;
    bool backAllowed_ = true;
    bool closing_ = false;
    bool autoPersonAdded_ = false;
};

}  // namespace keelhub
