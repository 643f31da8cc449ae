// The tool-bar button that drops down a list of commands under itself (the
// lists' "更多操作", "导入", "导出"), and the folder chooser of the views.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/vcl/graphics.h"

class QLabel;

namespace viewfw {

struct TPopRec {
    QString Caption;   // the row text
    QString Name;      // the item's key for the owner
    bool Visible = true;
    bool Enabled = true;
};

enum TButtonKind : uint8_t { bkUsually, bkUnUsually };

class TPopControl;

// The list form: rebuilt on every showing, one row per visible item.
class TFrmPopMenuControl : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPopMenuControl(TPopControl* owner);
    std::vector<TPopRec>& Items() { return items_; }
    // The rows of the last showing: their panels and the items they show.
    int RowCount() const { return int(rows_.size()); }
    QWidget* RowPanel(int i) const { return rows_[size_t(i)].panel; }
    QLabel* RowLabel(int i) const { return rows_[size_t(i)].label; }
    const TPopRec& RowItem(int i) const { return shown_[size_t(i)]; }
    void Build();
    void ClickRow(QObject* sender);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Row {
        QWidget* panel;
        QLabel* label;
    };
    TPopControl* owner_;
    std::vector<TPopRec> items_, shown_;
    std::vector<Row> rows_;
};

class TPopControl : public QWidget {
    Q_OBJECT
public:
    explicit TPopControl(QWidget* parent = nullptr);
    ~TPopControl() override;

    QString Text() const { return text_; }
    void SetText(const QString& t);
    QString DefaultText() const { return defaultText_; }
    void SetDefaultText(const QString& t);
    TButtonKind ButtonKind() const { return kind_; }
    void SetButtonKind(TButtonKind k);
    vcl::TColor BorderColor = vcl::RGB(65, 133, 242);
    int ItemHeight = 32;
    int ShowMaxCount = 1000;
    vcl::TColor FontColor() const { return fontColor_; }

    // Appends an item (a null one is ignored).
    void AddItem(const TPopRec& item);
    void AddItem(const TPopRec* item);
    // Hides the shown list, or shows it under the control when there are items.
    void DropDown();
    TFrmPopMenuControl* ListForm() const { return list_; }
    bool ListShowing() const;
    QImage Render() const;

    std::function<void(QObject* sender, const TPopRec& item)> OnPopSelect;
    std::function<void(QObject*)> OnCustomClick, OnDblClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QString text_, defaultText_;
    TButtonKind kind_ = bkUsually;
    vcl::TColor fontColor_ = vcl::RGB(65, 133, 242);
    QPointer<TFrmPopMenuControl> list_;
};

// Asks for a folder with the program's folder chooser (the one the
// user-interface service's folder dialog runs): title, an optional root the
// choice stays inside, and in folder the preselected folder (cleared when it
// does not exist), the chosen one on return. False when cancelled.
bool SelectFolder(const QString& title, const QString& root, QString& folder);

}  // namespace viewfw
