// Tests of the channel "more" pop-up filled by the navigation dispatch over
// the kit's list pop-up menu: items, channel names, the look, selection
// closing the pop-up, and the execution models given back.
#include <QWidget>

#include "../../tests/nav_test_util.h"
#include "platform/testkit/qt_modal.h"
#include "portal/shell/nav/qt/nav_popup_adapter.h"

namespace navtest {
namespace {

// Puts the dispatch, the adapter and a real kit pop-up together in one process. SetPopMenuMore
// turns a node list into kit menu items through the adapter, and a click on an open item travels
// back through the dispatch's select handler. The execution models are counted by the dispatch but
// tied to the adapter's items, so the count is followed from fill to destruction.
class NavPopupAdapterTest : public NavEnvTest {};

class PopupWindow : public RecordingWindow {
public:
    harrowport::INavPopupMenu* PopMenuMore() override { return more; }
    harrowport::INavPopupMenu* more = nullptr;
};

TEST_F(NavPopupAdapterTest, ChannelPopupFilledSelectedAndClosed) {
    QWidget host;
    host.resize(400, 300);
    host.show();
    harrowport::TNavigateDispatch dispatch;
    PopupWindow window;
    dispatch.SetMainWindow(&window);
    std::vector<void*> selected;
    dispatch.SetOnMenuSelect([&](void* sender, bool&) { selected.push_back(sender); });
    kit::listmenu::TCorvanePopupMenu popup(&host);
    {
        // Created after popup and dispatch and inside its own block, so it goes away while both
        // still exist and the last count can show what its items released.
        harrowport::TNavListPopupMenu more(&popup, &dispatch);
        window.more = &more;
        NodeActionList list;
        list.Add("CH1");
        list.Add("CH2", "", false);
        list.Add("CH3");
        dispatch.SetPopMenuMore(&more, &list, 0);
        ASSERT_EQ(popup.Menus().Count(), 3);
        EXPECT_EQ(popup.Menus().Item(0)->Caption(), "CH1");
        EXPECT_FALSE(popup.Menus().Item(1)->Visible());
        // CH2 is declared hidden: it keeps its place as a menu item but is missing from the names,
        // so three items give two names.
        EXPECT_EQ(window.channelNames, (std::vector<std::string>{"CH1", "CH3"}));
        EXPECT_EQ(popup.MenuOptions().ContainerOptions().Size(), 80);
        EXPECT_EQ(popup.MenuOptions().ContainerOptions().Color(), 13801808u);
        auto* data = static_cast<portal::TExecPropModel*>(popup.Menus().Item(2)->Data);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(portal::GetFuncParamsValue(data->GetParams(), "PopMenuId"), "CH3");
        EXPECT_EQ(dispatch.ExecPropCount(), 3u);

        bool shownWhileSelecting = false;
        // Has to be armed before Popup is called, since the checks directly after that call
        // already expect the selection.
        testkit::When(
            "the pop-up shown", [&] { return popup.Shown() && popup.Panel()->isVisible(); },
            [&] {
                shownWhileSelecting = true;
                popup.Menus().Item(2)->ClickItem();
            },
            [&] { popup.Hide(); });
        QPoint at = host.mapToGlobal(QPoint(5, 5));
        popup.Popup(at.x(), at.y());
        EXPECT_TRUE(shownWhileSelecting);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0], static_cast<harrowport::INavPopupItem*>(more.Item(2)));
        EXPECT_FALSE(popup.Shown()) << "selecting an entry closes the pop-up";

        // Refilling replaces the items and their models.
        dispatch.SetPopMenuMore(&more, &list, 0);
        EXPECT_EQ(popup.Menus().Count(), 3);
        EXPECT_EQ(dispatch.ExecPropCount(), 3u);
    }
    EXPECT_EQ(dispatch.ExecPropCount(), 0u) << "the adapter's items give their models back";
}

}  // namespace
}  // namespace navtest
