// The search box for long lists of names (banks, countries and regions,
// places of birth): it shows the chosen text; clicking or entering it opens a
// pop-up with an edit and a list that typing filters by the text or by the
// pinyin initials of its Chinese characters.
#pragma once
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "subapp/views/framework/control_palette.h"
#include "subapp/views/framework/pinyin.h"

class QLineEdit;
class QListWidget;

namespace viewfw {

class TIntelligentSearch;

// Where the pop-up goes: over the box (its edit in the box's place), kept
// inside the work area, above the box when there is more room there, as
// wide as the box.
QRect PlaceSearchPopup(const QRect& box, const QSize& popup, const QRect& workArea);

class Tfrm_IntelligentSearchPop : public QWidget {
    Q_OBJECT
public:
    Tfrm_IntelligentSearchPop();
    ~Tfrm_IntelligentSearchPop() override;

    QLineEdit* Edit;
    QListWidget* lstListView;

    THintType HintType() const { return hint_.Type(); }
    QString HintText() const { return hint_.Text(); }
    TCustomedHint& Hint() { return hint_; }
    TPinyinSearchList& SearchItems() { return items_; }
    const std::vector<size_t>& SearchMatches() const { return matches_; }
    bool Navigating() const { return navigating_; }

    void Filter();
    void FillList();
    void Choose();
    void Close();
    // The list's row texts as shown.
    QStringList Rows() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Layout();
    void ShowErrorBubble();
    TIntelligentSearch* Box() const;

    TCustomedHint hint_;
    TPinyinSearchList items_;
    std::vector<size_t> matches_;
    bool navigating_ = false;
};

class TIntelligentSearch : public QWidget {
    Q_OBJECT
public:
    explicit TIntelligentSearch(QWidget* parent = nullptr);
    ~TIntelligentSearch() override;

    QString Text() const { return text_; }
    void SetText(const QString& t);
    QString DefaultText() const { return defaultText_; }
    void SetDefaultText(const QString& t);
    vcl::TColor BorderColor = vcl::clBlack;
    const QImage& BitMap() const { return bitmap_; }
    void SetBitMap(const QImage& b);
    int ShowMaxCount = 1000;
    const std::string& ExtraTag() const { return extraTag_; }
    void SetExtraTag(const std::string& t) { extraTag_ = t; }
    THintType CustomedHintType() const { return pop_ ? pop_->HintType() : htErr; }
    void SetCustomedHintType(THintType t);
    QString CustomedHintText() const { return pop_ ? pop_->HintText() : QString(); }
    void SetCustomedHintText(const QString& t);

    // A row text with the owner's object; ignored when only blanks.
    void AddItem(const QString& text, void* data);
    void ClearItems();
    // Opens the pop-up over the box.
    void Open();
    Tfrm_IntelligentSearchPop* Popup() const { return pop_; }
    bool Hot() const { return hot_; }
    QImage Render() const;

    std::function<void(QObject* sender, void* data)> OnCompleteSelect;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QString text_, defaultText_;
    QImage bitmap_;
    std::string extraTag_;
    QPointer<Tfrm_IntelligentSearchPop> pop_;
    bool hot_ = false;
};

// The search box whose pop-up was opened last. The pop-up reads it itself;
// this accessor is a seam for tests.
TIntelligentSearch* ActiveSearch();

}  // namespace viewfw
