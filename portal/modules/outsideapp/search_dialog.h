// Tfrm_search3rdProgram ("第三方软件自动搜索"): runs the installed-software
// search once the dialog shows, lists each new program ticked, and on "确定"
// hands the ticked ones back to be added.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QImage>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <vector>

#include "portal/kit/custom_dlg_new.h"
#include "portal/modules/outsideapp/trd_search.h"

namespace keelhub {

// The search's progress bar: with a picture, a white plate with curved
// corners whose done part is tiled with the picture, framed, and the
// percentage done in white outlined in black; without one a plain gauge.
class TTGaugeEx : public QProgressBar {
    Q_OBJECT
public:
    explicit TTGaugeEx(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage picture_;
};

class Tfrm_search3rdProgram : public kit::Tfrm_CustomDlgNew {
    Q_OBJECT
public:
    explicit Tfrm_search3rdProgram(QWidget* owner = nullptr);
    ~Tfrm_search3rdProgram() override;
    void RunSearch();
    void btnOkClick();
    TAutoSearch3rdPro& Search() { return *search_; }
    // The ticked entries once OK was chosen.
    const std::vector<T3rdProInfo>& Selected() const { return selected_; }
    int SelCount() const { return static_cast<int>(selected_.size()); }
    // The ticked entry i; std::out_of_range past the ticked ones.
    const T3rdProInfo& getselItems(int i) const;

    // The information panel: the search picture Image1, lblHint and the gauge.
    QFrame* plovaSearchInfo;
    QLabel* Image1;
    QLabel* lblHint;
    // The designed gauge, hidden; the tiled one takes its place.
    QProgressBar* gauProgressTemp;
    TTGaugeEx* gauProgress;
    // The progress tile (hidden).
    QLabel* Image2;
    QListWidget* XPTree;
    QPushButton* btnOk;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    std::unique_ptr<TAutoSearch3rdPro> search_;
    std::vector<T3rdProInfo> shown_, selected_;
    bool started_ = false;
};

// The search dialog, then an outside application for each ticked program;
// true when at least one was added.
bool RunAutoSearch();

}  // namespace keelhub
