// TFrameRegBase: the base frame of every step of the registration wizard.
// The wizard shows a step after its LoadInfo and moves on when SaveInfo
// answers true; a step that answers false has told the clerk why. A company
// step tells the wizard about the company it registered (CompanyRegistered)
// before it logs into it.
#pragma once
#include <QFrame>
#include <QLabel>
#include <functional>

#include "contracts/services/kjywr_info.h"
#include "subapp/views/rosterdeck/registe_company.h"

namespace rosterdeck {

class TFrameRegBase : public QFrame {
    Q_OBJECT
public:
    // The wizard's step panel is 855 x 307.
    static constexpr int kWidth = 855, kHeight = 307;

    explicit TFrameRegBase(QWidget* owner = nullptr);

    // Applies the host's skin to the frame's controls; overrides call it
    // first.
    virtual void LoadInfo();
    // True when the step is complete.
    virtual bool SaveInfo() = 0;
    // The class name of the step (its log labels and the wizard's list).
    virtual const char* ClassName() const = 0;

    QLabel* imgLeft;   // the common picture column

signals:
    void CompanyRegistered(svc::IKjywrInfo* company);

protected:
    // The company steps' registration: registers the request, makes the new
    // company current, runs beforeNotice, tells the wizard, runs
    // afterNotice, and logs in (a refused login is shown and the step still
    // counts as done). True when a company came back; an exception is
    // logged under the step's SaveInfo.
    bool RegisterStep(const TRegisteRequest& request, const std::function<void(svc::IKjywrInfo*)>& beforeNotice,
                      const std::function<void(svc::IKjywrInfo*)>& afterNotice = {});
    // The right-hand side's intro text.
    QLabel* Intro(const QString& text);
};

}  // namespace rosterdeck
