// The runtime's message form with a detail pane (Tfrm_MsgDlg): an icon, the
// message, the buttons of a message-box style and a detail button that opens
// the pane below. The shell supplies two kinds of pane, rich text and an
// HTML page, registered as the form classes the runtime makes.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>

namespace kit {

class Tfrm_MsgDlg : public QDialog {
    Q_OBJECT
public:
    // msgKind: what the detail text is (0 plain text; the HTML form's kinds
    // 1 source, 2 file, 3 address, 4 solution JSON).
    explicit Tfrm_MsgDlg(QWidget* owner = nullptr, int msgKind = 0);

    // The message and the buttons of the style (as the message boxes).
    virtual void SetDlg(const std::string& text, int style);
    virtual std::string GetDetailMsg() const;
    virtual void SetDetailMsg(const std::string& text);
    virtual int PNL_DETAIL_Height() const { return 150; }
    virtual std::string GetShowDetailCaption() const { return "显示详细信息"; }
    virtual std::string GetHideDetailCaption() const { return "隐藏详细信息"; }
    // Opens or closes the detail pane.
    virtual void sBtnDetailClick();
    bool DetailShown() const { return detailShown_; }
    int MsgKind() const { return msgKind_; }
    // The button id pressed (IDOK 1 ... IDNO 7); the style's safe one until then.
    int Answer() const { return answer_; }

    QLabel* img1;
    QWidget* pnl_body;
    QLabel* lblLeft;
    QLabel* Label1;
    QWidget* pnlButton;
    QPushButton* sBtnLeft;
    QPushButton* sBtnCenter;
    QPushButton* sBtnRight;
    QPushButton* sBtnDetail;
    QWidget* pnlDetail;

protected:
    void LayoutDialog();

private:
    QLabel* plainDetail_ = nullptr;
    std::string detail_;
    bool detailShown_ = false;
    int msgKind_;
    int answer_ = 1;
    int style_ = 0;
};

// The runtime's two class references: makers of the rich-text form and of
// the HTML form (the shell registers both; unset, the plain form serves).
using TMsgDlgClass = std::function<Tfrm_MsgDlg*(QWidget* owner, int msgKind)>;
void SetMsgDlgRichClass(TMsgDlgClass make);
void SetMsgDlgHtmlClass(TMsgDlgClass make);
// Shows the message with its detail pane modally: kind 0 rich text, 1 to 4
// an HTML page; answers the pressed button's id.
int ShowDetailMessage(const std::string& text, const std::string& detail, int msgKind, int style);

}  // namespace kit
