// The main window's guides: its own function guide (the one the export
// GetFunNavigation hands out without a new instance), the assistant's guide
// built from the assistant's steps into "Guide/AntGuide.xml", the custom
// guide a function configures, the device guide, and the assistant's
// context and click records.
#pragma once
#include <QWidget>
#include <string>

#include "portal/shell/guide/fun_navigation.h"

namespace harrowport::guide {

// Created on first use, attached to the window; live until FreeMainGuides.
TFunNavigation* GetFunctionGuide(QWidget* mainWindow);
TFunNavigation* GetFunctionGuideEx(QWidget* mainWindow);
void FreeMainGuides();

// The assistant's notification parameters as of its last notice; the
// assistant's guide shows only the steps of their "AntCode".
void SetAntNotifyParams(const std::string& params);
const std::string& AntNotifyParams();
bool AntStepFilter(const std::string& showParams);

// One "Step" element per entry of the assistant's guide data (a JSON array
// whose entries hold a "GuideInfo" object), every value escaped for XML;
// agentShowParams are appended to each step's ShowParams.
std::string BuildAntGuideSteps(const std::string& guideData, const std::string& agentShowParams);
// The template "Guide/AntGuide_Template.xml" with the steps in its
// "<GuideSteps></GuideSteps>", written to "Guide/AntGuide.xml" under the
// application folder; false when it cannot be written.
bool WriteAntGuideFile(const std::string& appPath, const std::string& steps);
// The assistant's guide data (a JSON array) and show parameters, kept until
// its guide is built.
void SetAntGuideData(const std::string& guideData, const std::string& agentShowParams);
// Message 3033: the assistant's guide over the main window, unless running;
// the kept guide data is used up.
void ShowAntGuide(QWidget* mainWindow);
// Message 3034: the guide file [CustomGuideFile] <function code> of the
// micro portal's system configuration for the function in front (empty:
// the runtime's current function), from the micro portal's folder.
void ShowCustomGuide(QWidget* mainWindow, const std::string& funcCode = {});
// Message 3023: the device guide on the maker's device.
void ShowTavrinMainGuide(QWidget* mainWindow);

// The assistant's context text ("Nsrsbh", "Path", "CurAppCode",
// "Navigation", "CurFuncCode", "runmode", "areaCode").
std::string GetAntContextParams(const std::string& appCode, const std::string& funcCode,
                                const std::string& navigation, const std::string& areaCode);
// The assistant's click: recorded as a usage record unless its
// "ActionType" is "4"; an item text that is no JSON records nothing.
// True when a record was sent.
bool AgentClickCallBack(const std::string& itemText, const std::string& otherParams, const std::string& styleCode);

// The device panel flag (micro portal [SysConfig] ShowTavrinPanel, else the
// system configuration's [SysCofig]); def when neither has the key.
bool TavrinPanelFlag(bool def);
// The maker's own device: the static "EXECDEVICETYPE" equals the device
// type marker the device set-up writes.
bool IsMakerDevice();

}  // namespace harrowport::guide
