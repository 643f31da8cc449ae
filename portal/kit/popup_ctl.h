// Popup control: shows an existing control (the content) as a drop-down
// under another control (the anchor) and runs a modal loop until it is
// closed by a choice (ClosePopup) or dismissed (escape, a click outside,
// loss of focus, deactivation, CancelPopup). The content is lent to a borderless host
// panel and given back to its own parent afterwards.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kit {

using TNotify = std::function<void(QObject* sender)>;

class IPopupControl {
public:
    virtual ~IPopupControl() = default;
    virtual bool IsPoppedUp() const = 0;
    virtual QWidget* GetAnchor() const = 0;
    virtual QWidget* GetContent() const = 0;
    virtual TNotify GetOnCloseUp() const = 0;
    virtual TNotify GetOnPopup() const = 0;
    virtual void SetContent(QWidget* value) = 0;
    virtual IPopupControl* SetOnCloseUp(TNotify value) = 0;
    virtual IPopupControl* SetOnPopup(TNotify value) = 0;
    virtual bool Popup(QWidget* anchor, int alignment) = 0;
    virtual void ClosePopup() = 0;
    virtual void CancelPopup() = 0;
};

std::shared_ptr<IPopupControl> NewPopupControl();
void CreatePopupControl(QWidget* content, std::shared_ptr<IPopupControl>& intf);

// Where the drop-down goes (screen coordinates) for an anchor rectangle.
QPoint PopupPosition(const QRect& anchor, int w, int h, int alignment, const QSize& screen);

class TPopupPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPopupPanel(QWidget* content);
    ~TPopupPanel() override;
    bool PopupAt(QWidget* anchor, int alignment);
    void PostClose();
    bool Cancelled = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> anchorControl_, hostedContent_, content_, oldParent_;
    QRect oldBounds_;
    bool loopDone_ = false;
};

class TPopupControl : public IPopupControl {
public:
    ~TPopupControl() override;
    bool IsPoppedUp() const override { return panel_ != nullptr; }
    QWidget* GetAnchor() const override { return anchor_; }
    QWidget* GetContent() const override { return content_; }
    TNotify GetOnCloseUp() const override { return onCloseUp_; }
    TNotify GetOnPopup() const override { return onPopup_; }
    void SetContent(QWidget* v) override { content_ = v; }
    IPopupControl* SetOnCloseUp(TNotify v) override {
        onCloseUp_ = std::move(v);
        return this;
    }
    IPopupControl* SetOnPopup(TNotify v) override {
        onPopup_ = std::move(v);
        return this;
    }
    bool Popup(QWidget* anchor, int alignment) override;
    void ClosePopup() override;
    void CancelPopup() override;

private:
    QPointer<QWidget> anchor_, content_;
    TNotify onCloseUp_, onPopup_;
    TPopupPanel* panel_ = nullptr;
};

}  // namespace kit
