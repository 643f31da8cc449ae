// The step guide of the Qt user-interface service: the steps of one guide
// of a step file, shown one after another in a window over the rectangle
// the caller gives (the application's main window), with a link to the
// study centre.
#pragma once
#include <QDialog>
#include <QRect>
#include <QString>
#include <QVector>
#include <functional>

class QLabel;
class QPushButton;

namespace hostui {

struct GuideStep {
    QString caption;
    QString text;
};

// The guide named name of a step file (UTF-8 XML:
// <StepGuide><Guide Name Title><Step Caption>text</Step>...</Guide>
// </StepGuide>); false when the file cannot be read or holds no step of it.
bool ReadStepGuide(const QString& file, const QString& name, QString& title, QVector<GuideStep>& steps);

class StepGuideDialog : public QDialog {
    Q_OBJECT
public:
    StepGuideDialog(const QString& title, QVector<GuideStep> steps, std::function<void()> studyCentre,
                    QWidget* owner = nullptr);

    QLabel* lblStep;      // "第1步/共3步"
    QLabel* lblCaption;
    QLabel* lblText;
    QLabel* lblStudy;     // the study centre link
    QPushButton* btnPrior;
    QPushButton* btnNext;
    QPushButton* btnDone;

    int Current() const { return current_; }

private:
    void ShowStep(int index);

    QVector<GuideStep> steps_;
    std::function<void()> studyCentre_;
    int current_ = 0;
};

// Shows the guide over the rectangle (centred on it, as large as fits);
// false, showing nothing, when the file holds no such guide.
bool ShowStepGuide(const QString& file, const QString& name, const QRect& over, std::function<void()> studyCentre);

}  // namespace hostui
