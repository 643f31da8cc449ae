// TfrmAppModeSet: the settings page choosing the single-company or the
// multi-company application mode (the latter with a desktop launcher).
#pragma once
#include <QTabWidget>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/base_forms.h"
#include "subapp/views/framework/its_speed_button.h"

namespace pierdeck {

class TfrmAppModeSet : public viewfw::Tfrm_DKDJCustomForm {
    Q_OBJECT
public:
    explicit TfrmAppModeSet(QWidget* owner = nullptr);

    viewfw::TITSSpeedButton* btnSave;
    QTabWidget* pgConfig = nullptr;
    kit::TPlovaPanel* pnlSimple;
    QRadioButton* rbSimpleMode;
    QLabel* lblSimple;
    kit::TPlovaPanel* pnlMulty;
    QRadioButton* rbMultyMode;
    QLabel* lblMulty;
    QTimer* tmrHint;

    void FormShow() override;
    void btnSaveClick();
    void SelectMode(bool multi);
    void tmrHintTimer();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace pierdeck
