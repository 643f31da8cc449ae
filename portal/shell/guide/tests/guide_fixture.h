// A program folder with the guide's pictures and a guide file for the
// function guide's tests.
#pragma once
#include <QImage>
#include <QPainter>
#include <string>

#include "platform/testkit/scratch.h"

namespace guidetest {

inline void SavePicture(const std::string& file, int w, int h, const QColor& fill, const char* textRect = nullptr,
                        const QColor& inner = QColor()) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    if (inner.isValid()) {
        QPainter p(&img);
        p.fillRect(QRect(4, 4, w - 8, h - 8), inner);
    }
    if (textRect) img.setText(QStringLiteral("TextRect"), QString::fromLatin1(textRect));
    img.save(QString::fromStdString(file));
}

struct GuideFolder {
    testkit::ScratchDir dir;
    std::string root;
    GuideFolder() {
        root = dir.str() + "/";
        dir.write("Guide/Image/.keep", "");
        const std::string img = root + "Guide/Image/";
        SavePicture(img + "maskBackground.png", 10, 10, QColor(0, 0, 0));
        // A red frame whose white inside becomes the hole.
        SavePicture(img + "HighLight.png", 20, 20, QColor(255, 0, 0), "4,4,16,16", QColor(255, 255, 255));
        SavePicture(img + "Pointer.png", 30, 30, QColor(255, 200, 0));
        SavePicture(img + "MessageBox.png", 200, 120, QColor(250, 250, 250), "10,10,190,110");
        SavePicture(img + "button.png", 60, 90, QColor(30, 120, 220));
        SavePicture(img + "scrollBtn.png", 12, 36, QColor(90, 90, 90));
        SavePicture(img + "scrollMid.png", 12, 30, QColor(60, 60, 60));
    }
    std::string Write(const std::string& name, const std::string& xml) const { return dir.write(name, xml); }
};

// A face with the buttons next, back and finish, and steps over named
// controls of the form "frmGuideTarget".
inline std::string GuideXml(const std::string& steps, const std::string& extraFaces = {}) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<Guide ID="TestGuide"><Forms>
<!-- faces -->
<Face ID="F1"><HighLight/><MessageBox Width="260" Height="150">
  <Message FontName="NoSuchFontAnywhere" FontSize="10"/></MessageBox>
  <Buttons FontSize="9"><B Action="ACPreView" Caption="上一步" Container="RCMsgBox" VerAlign="VABottom" HorAlign="HALeft" x="10" y="-8" Width="60" Height="24"/>
  <B Action="ACNext" Caption="下一步" Container="RCMsgBox" VerAlign="VABottom" HorAlign="HARight" x="-10" y="-8" Width="60" Height="24"/>
  <B Action="ACFinished" Caption="完成" Container="RCForm" VerAlign="vatop" HorAlign="HARight" x="-4" y="4"/></Buttons></Face>
)" + extraFaces + R"(</Forms><GuideSteps>)" + steps + "</GuideSteps></Guide>";
}

}  // namespace guidetest
