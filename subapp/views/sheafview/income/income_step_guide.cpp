// The normal wages' step guide and its window.
#include "subapp/views/sheafview/income/income_step_guide.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <fstream>
#include <pugixml.hpp>

#include "platform/winsys/paths.h"

namespace sheafview::income {

// Decides which wage guide applies, reads its text from an XML file and shows it in a modal
// dialog. WageGuideStep yields a step name, or an empty string when no guide is due; ShowStepInfo
// takes such a name, loads the step with ReadGuideStep and runs TfrmStepInfo. The clerk's choice
// comes back as one string that joins the function to open with the mark for not showing the guide
// again.
std::string WageGuideStep(const std::string& region, const std::string& tipSetting, const std::string& startupFile,
                          const std::string& taxNumber) {
    const std::string prefix = region.substr(0, 2);
    // Only regions starting with "11" or "31" have a guide, and a setting of "1" turns it off for
    // both.
    if ((prefix != "11" && prefix != "31") || tipSetting == "1") return {};
    if (prefix == "11") return "ZZGZXJ1";
    // Reached only for prefix "31". Both marks of this tax number must be found to get the first
    // step; a file that cannot be opened leaves the count at 0 and gives the second.
    int marked = 0;
    std::ifstream in(winsys::ToNativePath(startupFile));
    const std::string first = "0_" + taxNumber + "=True", second = "1_" + taxNumber + "=True";
    for (std::string line; in && std::getline(in, line);) {
        if (line.find(first) != std::string::npos) ++marked;
        if (line.find(second) != std::string::npos) ++marked;
    }
    return marked == 2 ? "ZZGZXJ1" : "ZZGZXJ2";
}

// Finds the first step with the given name and joins its Line elements with line breaks. If the
// file does not load or has no such step, found keeps its default; pugixml gives empty text for
// missing attributes, which the dialog replaces with its own captions.
TGuideStep ReadGuideStep(const std::string& file, const std::string& step) {
    TGuideStep out;
    pugi::xml_document doc;
    if (!doc.load_file(winsys::ToNativePath(file).c_str())) return out;
    for (pugi::xml_node s : doc.child("StepInfo").children("Step")) {
        if (step != s.attribute("Name").value()) continue;
        out.found = true;
        out.caption = s.attribute("Caption").value();
        out.function = s.attribute("Function").value();
        out.button = s.attribute("Button").value();
        for (pugi::xml_node line : s.children("Line")) {
            if (!out.text.empty()) out.text += "\n";
            out.text += line.text().get();
        }
        break;
    }
    return out;
}

// Builds the dialog from a step that was already read; an empty caption or button text gets a
// default.
TfrmStepInfo::TfrmStepInfo(const TGuideStep& step, QWidget* owner)
    : viewfw::Tfrm_DKDJCustomDlg(owner), function_(step.function) {
    setObjectName(QStringLiteral("frmStepInfo"));
    const QString caption = QString::fromStdString(step.caption.empty() ? "操作指引" : step.caption);
    setWindowTitle(caption);
    SetSysTitle(caption);
    SetClientSize(460, 220);
    RealignBody();
    lblText = new QLabel(pnlDlgClient);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setText(QString::fromStdString(step.text));
    lblText->setGeometry(20, 14, 420, 150);
    chkNoMore = new viewfw::TITSCheckBox(pnl_bottom);
    chkNoMore->setObjectName(QStringLiteral("chkNoMore"));
    chkNoMore->setText(QStringLiteral("不再提示"));
    chkNoMore->setGeometry(14, 14, 120, 24);
    btnOpen = new viewfw::TITSSpeedButton(pnl_bottom);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->SetCaption(QString::fromStdString(step.button.empty() ? "前往" : step.button));
    btnOpen->setGeometry(220, 11, 130, 30);
    // A step without a function has nothing to open, so only the closing button remains.
    btnOpen->setVisible(!function_.empty());
    btnOpen->OnClick = [this](QObject*) {
        // Set before done ends the dialog, because Result reads this flag and not the dialog code.
        open_ = true;
        done(QDialog::Accepted);
    };
    btnClose = new viewfw::TITSSpeedButton(pnl_bottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("我知道了"));
    btnClose->setGeometry(360, 11, 80, 30);
    btnClose->OnClick = [this](QObject*) { done(QDialog::Rejected); };
    // The check box would take Return as a move to the next control.
    chkNoMore->installEventFilter(this);
}

// Return on the check box closes the guide just as keyPressEvent does elsewhere in the dialog.
// Returning true keeps the key from reaching the check box.
bool TfrmStepInfo::eventFilter(QObject* o, QEvent* e) {
    if (o == chkNoMore && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            done(QDialog::Rejected);
            return true;
        }
    }
    return viewfw::Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

// With function "F", opening with the box checked gives "F,CheckEd", closing with it checked gives
// ",CheckEd", and closing unchecked gives an empty string.
std::string TfrmStepInfo::Result() const {
    return (open_ ? function_ : std::string()) + (chkNoMore->isChecked() ? ",CheckEd" : "");
}

void TfrmStepInfo::showEvent(QShowEvent* e) {
    viewfw::Tfrm_DKDJCustomDlg::showEvent(e);
    // The zero timer sets the focus once control is back in the event loop, after the show event
    // has been handled.
    QTimer::singleShot(0, this, [this] { chkNoMore->setFocus(); });
}

void TfrmStepInfo::keyPressEvent(QKeyEvent* e) {
    // Return closes the guide, which is what it mostly asks of the clerk;
    // only the buttons take it for themselves.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        done(QDialog::Rejected);
        return;
    }
    viewfw::Tfrm_DKDJCustomDlg::keyPressEvent(e);
}

// An empty answer means either that the step was not found or that the clerk closed the guide
// without checking the box.
std::string ShowStepInfo(const std::string& file, const QRect& mainWindow, const std::string& step) {
    const TGuideStep found = ReadGuideStep(file, step);
    if (!found.found) return {};
    TfrmStepInfo dialog(found);
    if (mainWindow.isValid()) {
        // The size must be settled before it is used for centring: a 460 by 300 dialog over a
        // centre of (499, 399) goes to (269, 249).
        dialog.adjustSize();
        dialog.move(mainWindow.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    dialog.ShowModal();
    return dialog.Result();
}

}  // namespace sheafview::income
