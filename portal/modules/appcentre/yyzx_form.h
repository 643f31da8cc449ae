// Tfrm_Yyzx ("应用中心"): the company's products as cards on three pages,
// all, installable and installed, each card with icon, name, version,
// description and one button that downloads the package (resumable, behind
// a progress window with cancel), checks it against the list's digest and
// opens it or hands it to the setup program.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <functional>
#include <vector>

#include "portal/kit/custom_dlg_new.h"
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

class Tfrm_Yyzx : public kit::Tfrm_CustomDlgNew {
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

    QListWidget* CorvaneListMenu1;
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
    const TCPXX* FindProductByUrl(const std::string& url) const;
    std::string nsrsbh_;
    std::vector<TCPXX> installed_, notInstalled_;
    bool built_ = false;
    QWidget* progressBar_ = nullptr;
};

// The opening check and the window (modal); false when nothing was shown
// (zndk=1 without the company's notice flag).
bool OpenYyzxWindow(const std::string& params);

}  // namespace keelhub
