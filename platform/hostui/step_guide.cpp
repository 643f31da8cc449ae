// The step guide window and its file.
#include "platform/hostui/step_guide.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <utility>

namespace hostui {

// Reads one named guide from an XML step file and shows its steps one at a time in a modal window.
// ShowStepGuide drives it: ReadStepGuide fills the title and the list, and only a list with steps
// in it reaches a StepGuideDialog. The dialog owns that list, and its buttons move through it by
// way of ShowStep, which redraws the labels and sets the buttons from current_.
bool ReadStepGuide(const QString& file, const QString& name, QString& title, QVector<GuideStep>& steps) {
    steps.clear();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&f);
    bool inGuide = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Guide")) {
            // A guide of another name turns this false, so its steps are skipped.
            inGuide = xml.attributes().value(QLatin1String("Name")) == name;
            if (inGuide) title = xml.attributes().value(QLatin1String("Title")).toString();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("Guide")) {
            // Reading stops at the end of the wanted guide; what follows it in the file is never
            // parsed.
            if (inGuide) break;
        } else if (inGuide && xml.isStartElement() && xml.name() == QLatin1String("Step")) {
            GuideStep step;
            // Read before the text: readElementText moves the reader on to the step's end tag,
            // where the attributes are gone.
            step.caption = xml.attributes().value(QLatin1String("Caption")).toString();
            step.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            steps.push_back(step);
        }
    }
    // A guide cut short by broken XML counts as none, rather than showing its first steps alone.
    if (xml.hasError()) steps.clear();
    return !steps.isEmpty();
}

StepGuideDialog::StepGuideDialog(const QString& title, QVector<GuideStep> steps, std::function<void()> studyCentre,
                                 QWidget* owner)
    : QDialog(owner), steps_(std::move(steps)), studyCentre_(std::move(studyCentre)) {
    setObjectName(QStringLiteral("StepGuide"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("操作指引") : title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 16);
    layout->setSpacing(10);
    lblStep = new QLabel(this);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    lblStep->setStyleSheet(QStringLiteral("color: #999999;"));
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont big = lblCaption->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    lblCaption->setFont(big);
    lblCaption->setWordWrap(true);
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStudy = new QLabel(QStringLiteral("<a href=\"study\">进入学习中心观看视频</a>"), this);
    lblStudy->setObjectName(QStringLiteral("lblStudy"));
    lblStudy->setCursor(Qt::PointingHandCursor);
    connect(lblStudy, &QLabel::linkActivated, this, [this] {
        // An empty function would throw when called, so without a callback the link does nothing.
        // The window stays open either way.
        if (studyCentre_) studyCentre_();
    });
    btnPrior = new QPushButton(QStringLiteral("上一步"), this);
    btnPrior->setObjectName(QStringLiteral("btnPrior"));
    btnNext = new QPushButton(QStringLiteral("下一步"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnDone = new QPushButton(QStringLiteral("我知道了"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    connect(btnPrior, &QPushButton::clicked, this, [this] { ShowStep(current_ - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { ShowStep(current_ + 1); });
    connect(btnDone, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(lblStudy);
    buttons->addStretch(1);
    buttons->addWidget(btnPrior);
    buttons->addWidget(btnNext);
    buttons->addWidget(btnDone);
    layout->addWidget(lblStep);
    layout->addWidget(lblCaption);
    layout->addWidget(lblText, 1);
    layout->addLayout(buttons);
    // Comes last, since ShowStep writes to the labels and buttons made above.
    ShowStep(0);
}

void StepGuideDialog::ShowStep(int index) {
    // With no steps the clamp's upper bound would be -1, below its lower one, which std::clamp
    // does not allow.
    if (steps_.isEmpty()) return;
    // Of three steps, index 3 stays at 2 and -1 at 0.
    current_ = std::clamp(index, 0, static_cast<int>(steps_.size()) - 1);
    const GuideStep& step = steps_[current_];
    lblStep->setText(QStringLiteral("第%1步/共%2步").arg(current_ + 1).arg(steps_.size()));
    lblCaption->setText(step.caption);
    lblText->setText(step.text);
    btnPrior->setEnabled(current_ > 0);
    btnNext->setVisible(current_ + 1 < steps_.size());
    // Enter moves on with btnNext until the last step, where btnNext is hidden and btnDone takes
    // over as default.
    btnDone->setDefault(current_ + 1 == steps_.size());
    btnNext->setDefault(current_ + 1 < steps_.size());
}

bool ShowStepGuide(const QString& file, const QString& name, const QRect& over, std::function<void()> studyCentre) {
    QString title;
    QVector<GuideStep> steps;
    if (!ReadStepGuide(file, name, title, steps)) return false;
    StepGuideDialog dlg(title, std::move(steps), std::move(studyCentre), QApplication::activeWindow());
    // Over the main window: centred on it, as large as its area allows.
    if (over.isValid()) {
        // An area of 1000x800 gives 560x340; one of 400x300 is filled whole.
        const QSize size(std::min(over.width(), 560), std::min(over.height(), 340));
        dlg.resize(size);
        // For 1000x800 at the origin the centre is (499, 399), so the window goes to (219, 229).
        dlg.move(over.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    // Blocks until the window closes; how it was closed does not alter the answer, which says only
    // that the guide was shown.
    dlg.exec();
    return true;
}

}  // namespace hostui
