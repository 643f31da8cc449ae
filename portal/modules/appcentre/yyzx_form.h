// Tfrm_Yyzx ("应用中心"): the company's products as cards on three pages,
// all, installable and installed, each card with icon, name, version,
// description and one button that downloads the package (resumable, behind
// a progress window with cancel), checks it against the list's digest and
// opens it or hands it to the setup program.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <functional>
#include <memory>
#include <vector>

#include "portal/kit/listmenu_panel.h"
#include "portal/modules/admin/admin_page.h"
#include "portal/modules/outsideapp/trd_search.h"
#include "portal/modules/appcentre/yyzx_business.h"

namespace keelhub {

// A card's description as its label shows it: the caption (one line, cut
// with "..." to the label's width) and the hint (wrapped at wrapWidth
// pixels when the description is wider and holds no line break). Widths
// are measured by measure.
struct TFittedDescription {
    QString caption;
    QString hint;
};
TFittedDescription FitDescription(const QString& description, int labelWidth,
                                  const std::function<int(const QString&)>& measure, int wrapWidth = 380);
// The longest start of text narrower than width, found by halving and then
// adding characters back while the line is narrower (the last one added
// may make it reach the width); at most 2,000 characters are looked at.
QString SplitToWidth(const QString& text, int width, const std::function<int(const QString&)>& measure);

// A module page: in a tab of the main window, or filling the control a host
// places it in.
class Tfrm_Yyzx : public TAdminPage {
    Q_OBJECT
public:
    explicit Tfrm_Yyzx(QWidget* owner = nullptr);
    void BuildProductLists();
    void BuildPages();
    // 0 all, 1 installable, 2 installed.
    void ShowPage(int index);
    // The card button: downloads the address's product. True when the
    // package was opened or handed over.
    bool DownloadProduct(const std::string& url);

    const std::vector<TCPXX>& Installed() const { return installed_; }
    const std::vector<TCPXX>& NotInstalled() const { return notInstalled_; }
    // A seam for tests: the card buttons a page of the list shows, in card order.
    std::vector<QPushButton*> PageButtons(int page) const;

    // The page menu across the top: 全部产品, 可安装产品, 已安装产品, each
    // followed by a divider; its items are drawn by CorvaneListMenu1Menus0Paint.
    kit::listmenu::TCorvaneListMenu* CorvaneListMenu1;
    // Drawn behind the selected menu item.
    QImage Image1;
    void CorvaneListMenu1Menus0Paint(kit::listmenu::TCorvaneMenuItem* item, QPainter& canvas, vcl::TRect rect);
    // The menu item that shows a page (0 all, 1 installable, 2 installed).
    kit::listmenu::TCorvaneMenuItem* PageItem(int page) const;
    QStackedWidget* pages;
    QScrollArea* scrollBox_all;
    QScrollArea* ScrollBox_Kaz;
    // On the installable page when nothing is offered: why, and where an
    // offer comes from.
    QLabel* lblNoOffer = nullptr;
    QScrollArea* ScrollBox_Yaz;
    // "相同情况下不再弹出重复提醒", kept hidden: ticked when the "tx"
    // setting is not "0" as the window is built; its tick is the setting.
    QCheckBox* chk_tx;
    void chk_txClick();

    // How a finished package is used (the system's opener, the setup
    // program); a seam for tests.
    std::function<bool(const std::string& file)> openPackage;
    std::function<bool(const std::string& file)> runSetup;
    // The progress window of the running download (none between downloads).
    QWidget* DownloadProgressWindow() const { return progressBar_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AddProductCard(QScrollArea* page, int row, const TCPXX& product, bool installed);
    // The product of the address: an other maker's by the product list
    // (its name, browser flag and file name), else the name of the first
    // card of that address (installed, then not installed).
    TCPXX FindProductByUrl(const std::string& url) const;
    std::string nsrsbh_;
    std::vector<TCPXX> installed_, notInstalled_;
    std::unique_ptr<T3rdSoftMgnt> products_;
    bool built_ = false;
    QWidget* progressBar_ = nullptr;
};

// The opening check: false when the window is not to be shown (zndk=1
// without the company's notice flag); otherwise a set notice flag is
// cleared.
bool YyzxMayOpen(const std::string& params);
// OpenYyzxForm: after the check, the page handed to the container through
// the caller's parameter buffer (size bytes); null when not shown.
Tfrm_Yyzx* OpenYyzxPage(char* params, size_t size);
// OpenYyzxFormEx: after the check, the page inside the parent, filling it,
// shown; null when not shown.
Tfrm_Yyzx* PlaceYyzxPage(QWidget* parent, const std::string& params);

}  // namespace keelhub
