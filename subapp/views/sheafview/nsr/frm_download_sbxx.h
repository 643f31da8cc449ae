// TfrmDownLoadSbxx_GD: the modal dialog of the declared information
// download. Its download button first proves that the clerk can use the
// agent's certificate or declaration password (the CA manager enciphers a
// small probe file), asks for the folder to write into and runs the
// download (sbxx_download.h); the dialog stays open until it is closed.
#pragma once
#include <QLabel>

#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/sheafview/nsr/sbxx_download.h"

namespace sheafview {

class TfrmDownLoadSbxx_GD : public viewfw::Tfrm_DKDJCustomDlg {
    Q_OBJECT
public:
    explicit TfrmDownLoadSbxx_GD(QWidget* owner = nullptr);

    QLabel* imgTop;
    viewfw::TITSSpeedButton* btnClose;
    viewfw::TITSSpeedButton* btnDownLoad;
    viewfw::TITSSpeedButton* PNGImageButtonEx1;

    // The certificate check: 0, or -1 after its message.
    int ShowSBMM();
    void btnDownLoadClick();
    TDownLoadNsr& Download() { return download_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Tell(const std::string& text);
    TDownLoadNsr download_;
};

}  // namespace sheafview
