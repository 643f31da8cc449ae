// Form skin: gives an ordinary bordered top-level form a frame the library
// draws itself (coloured title bar with icon and caption, picture buttons
// for minimise, maximise/restore and close, a thin border, a client picture,
// rounded corners, a drop shadow, fading on show and hide). It takes over
// the form's events through an event filter and gives them back when
// switched off. Also the edge fading of pictures and a message-pumping wait.
#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/lumaskin/png_object.h"
#include "platform/vcl/graphics.h"
#include "portal/kit/shadow_frame.h"

class QWidget;

namespace kit {

// A PNG picture that reports loads and assignments.
class TMyPNGObject : public lumaskin::TPNGObject {
public:
    void Assign(const lumaskin::TPNGObject* source) override;
    bool LoadFromStream(const std::string& bytes) override;
};

// Fades the right and bottom 100-pixel bands of a picture into its average
// colour; returns that colour (0x00BBGGRR).
vcl::TColor FadePngEdges(lumaskin::TPNGObject& picture);
// Processes pending events until ms milliseconds have passed; returns the
// milliseconds that passed.
unsigned DelayProcessMessages(unsigned ms);

enum TSysCommand { SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_RESTORE = 0xF120, SC_CLOSE = 0xF060 };

class TCommonFormSkin;

class ICommonFormSkin {
public:
    virtual ~ICommonFormSkin() = default;
    virtual bool GetActive() const = 0;
    virtual bool GetAnimate() const = 0;
    virtual vcl::TColor GetBorderColor() const = 0;
    virtual vcl::TColor GetClientColor() const = 0;
    virtual vcl::TColor GetTitleColor() const = 0;
    virtual int GetBorderWidth() const = 0;
    virtual int GetTitleHeight() const = 0;
    virtual bool GetShowClientImage() const = 0;
    virtual void SetActive(bool v) = 0;
    virtual void SetAnimate(bool v) = 0;
    virtual void SetShowClientImage(bool v) = 0;
    virtual void SetBorderColor(vcl::TColor v) = 0;
    virtual void SetBorderWidth(int v) = 0;
    virtual void SetClientColor(vcl::TColor v) = 0;
    virtual void SetTitleColor(vcl::TColor v) = 0;
    // Part of the skin's interface; no form of the program sets a title
    // height other than the default, so only tests call it today.
    virtual void SetTitleHeight(int v) = 0;
    virtual void Assign(QObject* source) = 0;
    virtual void AssignTo(QObject* dest) = 0;
    virtual TCommonFormSkin* GetSkinObject() = 0;
    virtual bool UpdateClientBmp(const std::string& fileName, bool withTitle) = 0;
    virtual bool UpdateTitleBmp(const std::string& fileName, bool stretch) = 0;
};

// For modules that skin a plain form of their own (the message history
// window); the caller keeps the skin for the form's life.
std::shared_ptr<ICommonFormSkin> NewCommonFormSkin(QWidget* form);
// What NewCommonFormSkin forwards to: a new skin for the form.
std::shared_ptr<ICommonFormSkin> CreateCommonFormSkin(QWidget* form);

class TCommonFormSkin : public QObject, public ICommonFormSkin {
    Q_OBJECT
public:
    explicit TCommonFormSkin(QWidget* form);
    ~TCommonFormSkin() override;

    // ICommonFormSkin
    bool GetActive() const override { return active_; }
    bool GetAnimate() const override { return animate_; }
    vcl::TColor GetBorderColor() const override { return borderColor_; }
    vcl::TColor GetClientColor() const override { return clientColor_; }
    vcl::TColor GetTitleColor() const override { return titleColor_; }
    int GetBorderWidth() const override { return borderWidth_; }
    int GetTitleHeight() const override { return titleHeight_; }
    bool GetShowClientImage() const override { return showClientImage_; }
    void SetActive(bool v) override;
    void SetAnimate(bool v) override;
    void SetShowClientImage(bool v) override;
    void SetBorderColor(vcl::TColor v) override;
    void SetBorderWidth(int v) override;
    void SetClientColor(vcl::TColor v) override { clientColor_ = v; }
    void SetTitleColor(vcl::TColor v) override { titleColor_ = v; }
    void SetTitleHeight(int v) override;
    void Assign(QObject* source) override;
    void AssignTo(QObject* dest) override;
    TCommonFormSkin* GetSkinObject() override { return this; }
    bool UpdateClientBmp(const std::string& fileName, bool withTitle) override;
    bool UpdateTitleBmp(const std::string& fileName, bool stretch) override;

    bool InEffect() const { return savedFramed_; }
    int HitMargin() const { return hitMargin_; }
    // Full and hit rectangles of the buttons (form coordinates).
    QRect CloseRect() const;
    QRect MaxRect() const;
    QRect MinRect() const;
    QRect HitRect(QRect full, bool isClose) const;
    int HitTest(QPoint pos) const;
    bool MinHover = false, MinDown = false, MaxHover = false, MaxDown = false, CloseHover = false, CloseDown = false;
    const std::vector<int>& SysCommands() const { return sysCommands_; }
    // Non-client events in form coordinates (the filter calls them).
    void NcMouseMove(QPoint pos);
    void NcButtonDown(int hitCode);
    void ButtonUp(QPoint pos);
    void NcDoubleClick(QPoint pos);
    // The frame as painted (title bar with buttons and border).
    QImage RenderFrame() const;
    void FadeIn();
    void FadeOut();
    // Private message 0x0800: copies another skin's look. Nothing in the
    // program sends that message today; only tests call it.
    void CopyLookFrom(TCommonFormSkin* other);

    TMyPNGObject TitleImage, ClientImage;
    TMyPNGObject MinDownImg, MinHoverImg, MinNormalImg, MaxDownImg, MaxHoverImg, MaxNormalImg;
    TMyPNGObject RestoreDownImg, RestoreHoverImg, RestoreNormalImg, CloseDownImg, CloseHoverImg, CloseNormalImg;
    bool StretchTitle = false;
    TFormShadow* Shadow() const { return shadow_.get(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // The form's events while the skin is in effect (its window procedure).
    virtual bool SkinWndProc(QEvent* e);
    virtual void DoFormShow();
    virtual void DoFormHide();
    virtual void ShowTimerTick();

private:
    bool Maximised() const;
    bool HasIcon(Qt::WindowType t) const { return (savedFlags_ & t) != 0; }
    void PaintNonClient(QPainter& p) const;
    void PaintClient(QPainter& p, const QRect& r) const;
    void RepaintFrame();
    void ClientImageChanged();
    void TitleImageChanged();
    void Shape();
    void SysCommand(int cmd);
    void HoverTimerTick();
    bool LoadPicture(TMyPNGObject& target, const std::string& fileName);

    QPointer<QWidget> form_;
    bool active_ = false, animate_ = true, showClientImage_ = true, savedFramed_ = false;
    Qt::WindowFlags savedFlags_;
    vcl::TColor borderColor_ = 0x00A2A2A2, titleColor_ = 0, clientColor_ = 0;
    int titleHeight_ = 25, borderWidth_ = 1, hitMargin_ = 5;
    QTimer hoverTimer_, showTimer_;
    std::unique_ptr<TFormShadow> shadow_;
    std::vector<int> sysCommands_;
    QPoint lastMouse_;
};

}  // namespace kit
