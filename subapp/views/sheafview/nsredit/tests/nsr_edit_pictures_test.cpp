// Pictures of the taxpayer edit dialogs as they paint: each must show its
// title and fields (a blank or one-colour frame fails), and is written to
// $CORVANE_PICTURE_DIR when that is set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <cstdlib>

#include "subapp/views/sheafview/nsredit/frm_add_ry_pzxx.h"
#include "subapp/views/sheafview/nsredit/frm_nsr_change_id.h"
#include "subapp/views/sheafview/nsredit/frm_nsr_edit_view.h"
#include "subapp/views/sheafview/nsredit/nsr_edit_view.h"
#include "subapp/views/sheafview/nsredit/tests/nsr_edit_fixture.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace {

// Shows the edit form, the number-change dialog and the certificate upload dialog in turn and
// checks that each paints something. The test builds each dialog on the fixture's services, gives
// the form and the upload dialog content worth painting, and hands each to one helper. The helper
// shows the widget, runs the event loop for a while, grabs the result and counts its colours.
class NsrEditPictures : public nsredittest::NsrEditFixture {
protected:
    // The widget as it paints, checked for content and kept when asked.
    void Picture(QWidget* w, const char* name) {
        w->show();
        QElapsedTimer t;
        // Layout, painting and timers need the event loop, so it runs for 400 ms before the grab.
        t.start();
        while (t.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QImage image = w->grab().toImage();
        // A null grab ends this helper alone; the calling test goes on to its next dialog.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), w->size());
        // Every third pixel in both directions is sampled, about a ninth of the image; a plain
        // frame would put one colour in the set, and more than 20 are required.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 20) << name << ": the picture holds next to nothing";
        if (const char* folder = std::getenv("CORVANE_PICTURE_DIR"))
            image.save(QString::fromUtf8(folder) + "/" + name + ".png");
    }
};

TEST_F(NsrEditPictures, EditFormAndDialogsPaintTheirContent) {
    sheafview::TfrmNsrEditView form(sheafview::kNsrEditAdd, nullptr, false);
    form.show();
    QElapsedTimer t;
    // The snapshot stays empty until the form has loaded its data, so typing waits for it, at most
    // 3 seconds.
    t.start();
    while (form.Snapshot().isEmpty() && t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    form.edtEdtXM->setText("张三");
    // The number ends in 4 where its first 17 digits call for 3, so leaving the field sets a hint
    // and the picture includes it.
    form.edtEdtZZHM->setText("110101199003071234");
    form.onITSEditExit(form.edtEdtZZHM);
    form.edtEdtLXDH->setText("13912345678");
    ASSERT_FALSE(form.edtEdtZZHM->CustomedHintText().isEmpty());
    Picture(&form, "nsr_edit_form");

    sheafview::TfrmNsrChangeID change(manager.get());
    std::string error;
    // Starting from true, a call that never writes the flag fails the test.
    bool failed = true;
    change.DoFormInit(error, failed);
    ASSERT_FALSE(failed);
    Picture(&change, "nsr_change_id");

    auto certs = svcbase::GetCqwjrPzxxManager();
    auto person = manager->NewNsrItem();
    person->SetZZLX("208");
    person->SetZZHM("P1234567");
    auto record = certs->NewRyxxItem();
    // The record takes its person here, before the dialog is built on both.
    ASSERT_EQ(certs->LoadRyxx(person.get(), record.get()), 0);
    sheafview::TfrmAddRyPzxx upload(record.get(), person.get());
    const std::string file = dir.file("passport.png");
    QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(file));
    upload.AddFile(file);
    Picture(&upload, "nsr_add_ry_pzxx");
}

}  // namespace
