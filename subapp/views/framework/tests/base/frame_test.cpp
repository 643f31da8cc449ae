// Frames bound to business objects: the combo box that shows a value it does
// not list, the registry with region keys, the manager's unknown frame,
// change propagation, the date edit's empty date, verification answers,
// the query-condition frame, and the grid's value objects.
#include <gtest/gtest.h>

#include <QImage>

#include <QLabel>
#include <QVBoxLayout>

#include "platform/vcl/qt_color.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/views/framework/base_dialogs.h"
#include "subapp/views/framework/calendar_info.h"
#include "subapp/views/framework/control_palette.h"
#include "subapp/views/framework/date_edit.h"
#include "subapp/views/framework/frame_base.h"
#include "subapp/views/framework/frame_manager.h"
#include "subapp/views/framework/its_check_box.h"
#include "subapp/views/framework/its_combo.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/prop_value.h"
#include "subapp/views/framework/search_frame.h"
#include "vfbase_fixture.h"

using namespace viewfw;

namespace {

// An income row as the frames see it: texts, an amount, a computed tax, a
// date and a flag.
class TIncomeRow : public svcbase::TBusinessObject {
    SVC_CLASS(TIncomeRow, svcbase::TBusinessObject)
public:
    std::string name, sex, day;
    winsys::Currency sre;
    bool foreign = false;
    std::string Tax() const { return winsys::Currency::FromRaw(sre.raw() / 5).ToString(2); }
};

const svcbase::PropList& TIncomeRow::StaticProps() {
    static const auto list = svcbase::DeriveProps<TIncomeRow>(Inherited::StaticProps(), [](auto& b) {
        b.String("NSRMC", &TIncomeRow::name)
            .String("XB", &TIncomeRow::sex)
            .String("RZRQ", &TIncomeRow::day)
            .Money("SRE", &TIncomeRow::sre)
            .StringAccessor("YNSE", &TIncomeRow::Tax, nullptr)
            .Bool("SFWJ", &TIncomeRow::foreign);
    });
    return list;
}

// An income frame: name, sex, income, tax (computed), entry date, flag.
class TIncomeFrame : public TFrameBase {
    Q_OBJECT
public:
    explicit TIncomeFrame(QWidget* owner) : TFrameBase(owner) {
        setObjectName("IncomeFrame");
        edtName = new TITSEdit(this);
        edtName->setObjectName("edtName");
        cbbSex = new TITSComboBox(this);
        cbbSex->setObjectName("cbbSex");
        cbbSex->SetStyle(csDropDownList);
        cbbSex->addItems({"男", "女"});
        edtSRE = new TITSEdit(this);
        edtSRE->setObjectName("edtSRE");
        edtSRE->SetInputStyle(ISNumber);
        edtSRE->SetDecimalLength(2);
        lblYNSE = new QLabel(this);
        lblYNSE->setObjectName("lbl_YNSE");
        dteRZRQ = new TgsLumaskinDateEdit(this);
        dteRZRQ->setObjectName("dteRZRQ");
        chkSFWJ = new TITSCheckBox(this);
        chkSFWJ->setObjectName("chkSFWJ");
        resize(420, 260);
        connect(edtSRE, &QLineEdit::textEdited, this, [this] { DoDataChangeEvent(edtSRE); });
    }
    void BindControls() override {
        BindControl("NSRMC", edtName);
        BindControl("XB", cbbSex);
        BindControl("SRE", edtSRE);
        BindControl("YNSE", lblYNSE);
        BindControl("RZRQ", dteRZRQ);
        BindControl("SFWJ", chkSFWJ);
    }
    int DoVerify(std::string& propName, std::string& errorText) override {
        propName = verifyProp;
        errorText = verifyText;
        return verifyResult;
    }
    TITSEdit* edtName;
    TITSComboBox* cbbSex;
    TITSEdit* edtSRE;
    QLabel* lblYNSE;
    TgsLumaskinDateEdit* dteRZRQ;
    TITSCheckBox* chkSFWJ;
    int verifyResult = 0;
    std::string verifyProp, verifyText;
};

class TRegionFrame : public TIncomeFrame {
    Q_OBJECT
public:
    using TIncomeFrame::TIncomeFrame;
};

class FrameTest : public vfbasetest::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        row_ = new TIncomeRow();
        row_->name = "张三";
        row_->sex = "男";
        row_->day = "2024-03-05";
        row_->sre = winsys::Currency::FromInt(1000);
        frame_ = TFrameBase::Create<TIncomeFrame>(nullptr);
        frame_->Data = svc::Ref<svc::IBusinessObject>(row_.get());
    }
    void TearDown() override {
        delete frame_;
        ServicesTest::TearDown();
    }
    svc::Ref<TIncomeRow> row_;
    TIncomeFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(FrameTest, ComboBoundToAValueItDoesNotListShowsItAndSavesItBackUnchanged) {
    row_->sex = "未说明的性别";
    frame_->SetDataToView();
    EXPECT_EQ(frame_->cbbSex->Text(), "未说明的性别") << "the combo shows the stored value";
    EXPECT_EQ(frame_->cbbSex->count(), 3) << "appended once";
    frame_->SetViewToData();
    EXPECT_EQ(row_->sex, "未说明的性别") << "saving without a change writes the same value back";
    // A listed value is selected as it is.
    row_->sex = "女";
    frame_->SetDataToView();
    EXPECT_EQ(frame_->cbbSex->ItemIndex(), 1);
    EXPECT_EQ(frame_->cbbSex->count(), 3);
}

TEST_F(FrameTest, EditingOneControlRefreshesTheOthersButNeverTheOneBeingEdited) {
    frame_->SetDataToView();
    EXPECT_EQ(frame_->lblYNSE->text(), "200.00");
    int changes = 0;
    frame_->OnDataChange = [&](QWidget* sender) {
        ++changes;
        EXPECT_EQ(sender, frame_->edtSRE);
    };
    frame_->edtSRE->setText("1500.5");
    frame_->edtSRE->setCursorPosition(3);
    emit frame_->edtSRE->textEdited(frame_->edtSRE->text());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(row_->sre, winsys::Currency::ParseOr("1500.5"));
    EXPECT_EQ(frame_->lblYNSE->text(), "300.10") << "the computed tax appears at once";
    EXPECT_EQ(frame_->edtSRE->text(), "1500.5") << "the field under the caret is not rewritten";
    EXPECT_EQ(frame_->edtSRE->cursorPosition(), 3);
    // The frame's own writes are no user change.
    frame_->SetDataToView();
    EXPECT_EQ(changes, 1);
}

TEST_F(FrameTest, EmptyDateEditStoresTheMinimumDateAndThatValueEmptiesItAgain) {
    frame_->SetDataToView();
    EXPECT_EQ(frame_->dteRZRQ->Date(), QDate(2024, 3, 5));
    frame_->dteRZRQ->SetText("");
    frame_->SetViewToData();
    EXPECT_EQ(row_->day, "0100-01-01");
    row_->day = "2023-01-02";
    frame_->SetDataToView();
    EXPECT_EQ(frame_->dteRZRQ->Date(), QDate(2023, 1, 2));
    row_->day = "0100-01-01";
    frame_->SetDataToView();
    EXPECT_TRUE(frame_->dteRZRQ->Text().isEmpty());
    // An empty text is no date: the edit keeps what it shows.
    row_->day = "2022-06-30";
    frame_->SetDataToView();
    row_->day = "";
    frame_->SetDataToView();
    EXPECT_EQ(frame_->dteRZRQ->Date(), QDate(2022, 6, 30));
}

TEST_F(FrameTest, CheckBoxAndEditTakeTheirTextsBothWays) {
    row_->foreign = true;
    frame_->SetDataToView();
    EXPECT_TRUE(frame_->chkSFWJ->isChecked());
    EXPECT_EQ(frame_->edtName->text(), "张三");
    frame_->chkSFWJ->setChecked(false);
    frame_->edtName->setText("  李四 ");
    frame_->SetViewToData();
    EXPECT_FALSE(row_->foreign);
    EXPECT_EQ(row_->name, "李四") << "the edit's text is trimmed";
}

TEST_F(FrameTest, VerificationAnswersAsTheFrameAndTheUserSay) {
    frame_->show();
    frame_->verifyResult = -1;
    frame_->verifyProp = "SRE";
    frame_->verifyText = "收入额不能为负数";
    EXPECT_FALSE(frame_->VerfiyData());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"message|收入额不能为负数"}));
    EXPECT_TRUE(vfbasetest::PumpUntil([&] { return frame_->edtSRE->hasFocus(); }, 300) ||
                QApplication::focusWidget() == frame_->edtSRE || frame_->focusWidget() == frame_->edtSRE)
        << "the offending field takes the focus";

    frame_->verifyResult = 4;
    frame_->verifyText = "收入额较大，是否继续？";
    (*ui_)->QueueAnswer(svc::kAnswerNo);
    EXPECT_FALSE(frame_->VerfiyData());
    (*ui_)->QueueAnswer(svc::kAnswerYes);
    EXPECT_TRUE(frame_->VerfiyData());

    frame_->verifyResult = 0;
    EXPECT_TRUE(frame_->VerfiyData());
}

TEST_F(FrameTest, ReadOnlyAndClearedFrames) {
    frame_->SetDataToView();
    frame_->ClearControls();
    EXPECT_EQ(frame_->edtName->text(), "");
    EXPECT_EQ(frame_->edtSRE->Value(), 0);
    EXPECT_EQ(frame_->cbbSex->ItemIndex(), 0);
    EXPECT_EQ(frame_->lblYNSE->text(), "");
    EXPECT_TRUE(frame_->Editable());
    frame_->SetReadOnly();
    EXPECT_FALSE(frame_->Editable());
    EXPECT_TRUE(frame_->edtName->isReadOnly());
    EXPECT_FALSE(frame_->cbbSex->isEnabled());
    EXPECT_FALSE(frame_->chkSFWJ->isEnabled());
    EXPECT_EQ(frame_->edtSRE->maxLength(), 16) << "numeric edits with decimals";
}

TEST_F(FrameTest, UnboundControlHasNoPropertyName) {
    QWidget stray;
    stray.setObjectName("stray");
    EXPECT_EQ(frame_->GetControlPropName(frame_->edtSRE), "SRE");
    try {
        frame_->GetControlPropName(&stray);
        FAIL() << "an unbound control has no property";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "获取属性出错：stray");
    }
}

// The form's set-up gives an open field the window colour and leaves a
// disabled or read-only one its dull fill, so that it does not look editable.
TEST(UIInit, OpenFieldsTakeTheWindowColourAndClosedOnesKeepTheirFill) {
    QWidget form;
    auto* open = new viewfw::TITSEdit(&form);
    auto* disabled = new viewfw::TITSEdit(&form);
    disabled->setEnabled(false);
    auto* readOnly = new viewfw::TITSEdit(&form);
    readOnly->setReadOnly(true);
    auto* list = new viewfw::TITSComboBox(&form);
    auto* closedList = new viewfw::TITSComboBox(&form);
    closedList->setEnabled(false);
    viewfw::TUIInit().InitHostForm(&form);
    const QColor window = vcl::ToQColor(vcl::clWindow);
    const QColor dull = vcl::ToQColor(viewfw::kDisabledFill);
    // A panel disabled and enabled again leaves a read-only field closed.
    form.setEnabled(false);
    form.setEnabled(true);
    EXPECT_EQ(open->palette().color(QPalette::Base), window);
    EXPECT_EQ(list->palette().color(QPalette::Base), window);
    EXPECT_EQ(disabled->palette().color(QPalette::Base), dull);
    EXPECT_EQ(readOnly->palette().color(QPalette::Base), dull);
    EXPECT_EQ(closedList->palette().color(QPalette::Base), dull);
}

// Below a window with a style sheet (as the main window is) a closed field
// still paints its dull fill, and a field given a fill of its own keeps it
// through read-only and enabled changes, where an open one paints white.
TEST(UIInit, ClosedFieldsBelowAStyleSheetPaintTheirFillNotWhite) {
    QWidget window;
    window.setStyleSheet(QStringLiteral("#pnlElsewhere { background: white; }"));
    window.resize(400, 40);
    auto* open = new viewfw::TITSEdit(&window);
    auto* readOnly = new viewfw::TITSEdit(&window);
    readOnly->setReadOnly(true);
    auto* own = new viewfw::TITSEdit(&window);
    const vcl::TColor formColour = 16118255;
    own->SetColor(formColour);
    own->setReadOnly(true);
    own->setEnabled(false);
    own->setEnabled(true);
    own->setReadOnly(false);
    own->setReadOnly(true);
    int x = 0;
    for (auto* e : {open, readOnly, own}) {
        e->setGeometry(x, 8, 120, 24);
        x += 130;
    }
    const QImage shot = window.grab().toImage();
    auto middle = [&](QWidget* e) { return shot.pixelColor(e->geometry().center()); };
    EXPECT_EQ(middle(open), vcl::ToQColor(vcl::clWindow));
    EXPECT_EQ(middle(readOnly), vcl::ToQColor(viewfw::kDisabledFill));
    EXPECT_EQ(middle(own), vcl::ToQColor(formColour));
    EXPECT_EQ(own->Color(), formColour);
}

TEST(FrameRegistry, RegionKeysFallBackToTheIdentifierAndTheFirstRegistrationStays) {
    ClearFrameClasses();
    RegFrameClass("0101", FrameClassOf<TIncomeFrame>());
    RegFrameClass("0102", FrameClassOf<TIncomeFrame>());
    RegFrameClass("0102", FrameClassOf<TRegionFrame>(), "4400");
    RegFrameClass("0101", FrameClassOf<TRegionFrame>());   // refused
    RegFrameClass("", FrameClassOf<TRegionFrame>());       // nothing
    struct Case {
        const char* id;
        const char* region;
        int result;
        const char* cls;
    } cases[] = {
        {"0102", "4400", 0, "TRegionFrame"}, {"0102", "1100", 0, "TIncomeFrame"}, {"0102", "", 0, "TIncomeFrame"},
        {"0101", "", 0, "TIncomeFrame"},     {"0103", "4400", -1, ""},            {"01024400", "", 0, "TRegionFrame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "+" + c.region);
        TFrameClass cls = nullptr;
        EXPECT_EQ(FindFrameClass(c.id, cls, c.region), c.result);
        EXPECT_EQ(cls ? cls->className : std::string(), c.cls);
    }
    ClearFrameClasses();
    TFrameClass none = nullptr;
    EXPECT_EQ(FindFrameClass("0101", none), -1) << "an emptied registry finds nothing";
}

TEST_F(FrameTest, ManagerShowsTheRegisteredFrameSizesTheDialogAndKeepsItForAnUnknownId) {
    ClearFrameClasses();
    RegFrameClass("0101", FrameClassOf<TIncomeFrame>());
    Tfrm_DKDJCustomDlg dialog;
    dialog.resize(500, 400);
    dialog.RealignBody();
    TFrameManager manager(dialog.pnlDlgClient);
    manager.Init(kEditModeAdd, "正常工资薪金");
    manager.AssignData(row_.get());
    ASSERT_TRUE(manager.ShowFrame("0101")) << manager.LastError();
    TFrameBase* shown = manager.CurrentFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parentWidget(), dialog.pnlDlgClient);
    EXPECT_EQ(shown->EditMode, kEditModeAdd);
    EXPECT_EQ(shown->ItemCaption, "正常工资薪金");
    manager.SetDataToView();
    EXPECT_EQ(static_cast<TIncomeFrame*>(shown)->edtName->text(), "张三");

    EXPECT_FALSE(manager.ShowFrame("0199"));
    EXPECT_EQ(manager.LastError(), "窗体ID[0199]未注册！");
    EXPECT_EQ(manager.CurrentFrame(), shown) << "the previous frame stays";
    EXPECT_EQ(manager.CurrentFrameId(), "0101");
    ClearFrameClasses();
}

namespace {
class TNameSearch : public TSearchFrame {
public:
    TNameSearch(QWidget* owner, svc::IInterface* manager) : TSearchFrame(owner, manager) {
        edtName = new TITSEdit(pnlSearchCZ);
        cbbKind = new TITSComboBox(pnlSearchCZ);
        cbbKind->addItems({"全部", "正常", "非正常"});
        resize(600, 40);
    }
    void InitConditions() override { ++inits; }
    bool CheckConditions() override { return !edtName->text().isEmpty(); }
    TITSEdit* edtName;
    TITSComboBox* cbbKind;
    int inits = 0;
};
}  // namespace

TEST_F(FrameTest, SearchFrameSearchesOnlyWithValidConditionsAndClearsThem) {
    for (const char* mode : {"", "97"}) {
        SetRunMode(mode);
        QWidget host;
        auto* search = TSearchFrame::Create<TNameSearch>(&host, nullptr);
        EXPECT_EQ(search->inits, 1);
        EXPECT_EQ(search->GetSkinStyle(), std::string(mode) == "97" ? 1 : 33);
        int searches = 0;
        search->OnSearch = [&](QObject*) { ++searches; };
        search->btnSearch->Click();
        EXPECT_EQ(searches, 0) << "conditions not met";
        search->edtName->setText("张");
        search->cbbKind->SetItemIndex(2);
        search->btnSearch->Click();
        EXPECT_EQ(searches, 1);
        search->btnClear->Click();
        EXPECT_EQ(search->edtName->text(), "");
        EXPECT_EQ(search->cbbKind->ItemIndex(), 0);
        QWidget container;
        container.resize(640, 10);
        search->AttachTo(&container);
        EXPECT_EQ(search->parentWidget(), &container);
        EXPECT_EQ(container.height(), search->height() + 15);
    }
}

TEST(PropValueObjects, PublishedPropertiesReadByTypeAndBlankValuesWriteAsZero) {
    svc::Ref<TIncomeRow> row(new TIncomeRow());
    row->sre = winsys::Currency::ParseOr("12.34");
    row->name = "王五";
    svc::Ref<IPropValueObject> values(new TPropValueObject());
    EXPECT_EQ(std::get<winsys::Currency>(values->GetPropValue(row.get(), "SRE")), winsys::Currency::ParseOr("12.34"));
    EXPECT_EQ(std::get<std::string>(values->GetPropValue(row.get(), "nsrmc")), "王五");
    EXPECT_TRUE(IsNull(values->GetPropValue(row.get(), "NOSUCH")));
    values->SetPropValue(row.get(), "SRE", TPropVariant());
    EXPECT_TRUE(row->sre.IsZero());
    values->SetPropValue(row.get(), "SFWJ", std::string(""));
    EXPECT_FALSE(row->foreign);
    values->SetPropValue(row.get(), "SFWJ", int64_t{1});
    EXPECT_TRUE(row->foreign);
    values->SetPropValue(row.get(), "YNSE", std::string("9"));   // read-only: skipped
    EXPECT_EQ(row->Tax(), "0.00");

    svc::Ref<IPropValueObject> texts(new TBusinessValueObject());
    texts->SetPropValue(row.get(), "SRE", std::string("100"));
    EXPECT_EQ(std::get<std::string>(texts->GetPropValue(row.get(), "YNSE")), "20.00");
}

#include "frame_test.moc"
