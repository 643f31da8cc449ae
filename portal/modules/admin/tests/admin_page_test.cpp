// The administration pages' hosting: a page handed over through the
// function's buffer is found by the handle it answers, and the container's
// embedding makes it a child of the container at the container's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "portal/modules/admin/admin_page.h"

namespace {

TEST(AdminPage, HandedOverPageIsFoundByItsHandleAndEmbedsInTheContainer) {
    QWidget container;
    container.resize(640, 420);
    container.setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(777));
    auto* page = new keelhub::TAdminPage();
    page->CompleteConstruction();
    std::vector<char> buffer(portal::kExportBufferSize, '\0');
    keelhub::HandOverAdminPage(page, buffer.data(), buffer.size());
    const std::string answer(buffer.data());
    const std::string handle = portal::GetFuncParamsValue(answer, portal::kViewFormHandleKey);
    ASSERT_EQ(handle, std::to_string(page->Handle()));
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        const QVariant v = w->property(portal::kWidgetHandleProperty);
        if (v.isValid() && std::to_string(v.toULongLong()) == handle) found = w;
    }
    EXPECT_EQ(found, page);
    EXPECT_EQ(page->WndProc(portal::kEmbedViewMsg, 0, 777), 1);
    EXPECT_EQ(page->parentWidget(), &container);
    EXPECT_EQ(page->size(), container.size());
}

}  // namespace
