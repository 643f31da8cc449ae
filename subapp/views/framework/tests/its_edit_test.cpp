// The in-house edit: numeric styles, key filter, Enter, frame and bubble.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <QVBoxLayout>

#include "subapp/views/framework/control_msg_hint.h"
#include "subapp/views/framework/intelligent_search.h"
#include "subapp/views/framework/its_edit.h"
#include "vf_test_util.h"

using namespace viewfw;
using vftest::Px;
using vftest::Rgb;

namespace {
// Owns the form, which in turn owns both edits. The plain line edit is created second, so it is
// the next stop in the tab order, and it serves as the place to leave to, because many of the
// numeric rules only take effect when the focus goes.
struct EditForm {
    std::unique_ptr<QWidget> form = vftest::ShownForm();
    TITSEdit* edit = new TITSEdit(form.get());
    QLineEdit* next = new QLineEdit(form.get());
    EditForm() {
        edit->setGeometry(20, 20, 150, 26);
        next->setGeometry(20, 60, 150, 26);
        vftest::Activate(form.get());
        vftest::Focus(next);   // activation focused the edit; start outside it
    }
    // A failed ASSERT in a helper like this returns from the helper only; the test is marked as
    // failed but runs on.
    void Leave() { ASSERT_TRUE(vftest::Focus(next)); }
    void Enter() { ASSERT_TRUE(vftest::Focus(edit)); }
};
}  // namespace

// Decoration adds the percent or yuan sign and nothing else. The number itself is rounded to the
// fixed decimals and gets no thousands separators: 1234567.8 with 0 decimals becomes 1234568.
TEST(InputValue, FormatsWithFixedDecimalsAndDecoration) {
    struct Case {
        double v;
        int decimals;
        TInputStyle style;
        bool decorated;
        const char* text;
    };
    const Case cases[] = {
        {3.456, 2, ISNumber, true, "3.46"},       {12.5, 1, ISPercent, true, "12.5%"},
        {12.5, 2, ISPercent, true, "12.50%"},     {12.5, 1, ISPercent, false, "12.5"},
        {1000, 2, IsCurrency, true, "￥1000.00"},  {1000, 2, IsCurrency, false, "1000.00"},
        {1234567.8, 0, ISNumber, true, "1234568"}, {-2.5, 1, ISNumber, true, "-2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The table holds UTF-8 bytes, which matter for the yuan sign.
        EXPECT_EQ(FormatInputValue(c.v, c.decimals, c.style, c.decorated), QString::fromUtf8(c.text));
    }
}

// An empty text is a valid 0, while a lone point is an error, although "3." and ".5" both pass. A
// percent sign is accepted in the percent style only. "inf" needs a refusal of its own, because
// Qt's number conversion would take it.
TEST(InputValue, ParsesTheNumberOfAStyledText) {
    struct Case {
        const char* text;
        TInputStyle style;
        bool ok;
        double v;
    };
    const Case cases[] = {
        {"", ISNumber, true, 0},         {"3.46", ISNumber, true, 3.46},  {"12.5%", ISPercent, true, 12.5},
        {"￥1000.00", IsCurrency, true, 1000}, {"3.", ISNumber, true, 3},  {".5", ISNumber, true, 0.5},
        {"-4", ISNumber, true, -4},      {".", ISNumber, false, 0},       {"abc", ISNumber, false, 0},
        {"inf", ISNumber, false, 0},     {"12.5%", ISNumber, false, 0},   {"1,000", ISNumber, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a value that no row expects, so a parser that reports success without
        // writing its result is caught.
        double v = -99;
        EXPECT_EQ(ParseInputValue(QString::fromUtf8(c.text), c.style, v), c.ok);
        // For a refused text the result is left unchecked; callers can rely on the return value
        // only.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v);
        }
    }
}

// The decimals are enforced in two ways. Typing drops the digit that would be one too many, so
// 3.456 ends as 3.45. An assigned text is let through as it is and rounded on leaving, so the same
// figure ends as 3.46.
TEST(ItsEdit, NumberWithTwoDecimalsRefusesATypedThirdAndRoundsAnAssignedOne) {
    EditForm f;
    f.edit->SetInputStyle(ISNumber);
    f.edit->SetDecimalLength(2);
    f.Enter();
    vftest::Type(f.edit, "3.456");
    EXPECT_EQ(f.edit->text(), "3.45");   // the 6 is refused as it is typed
    f.Leave();
    EXPECT_EQ(f.edit->text(), "3.45");
    EXPECT_DOUBLE_EQ(f.edit->Value(), 3.45);
    // A text the program assigns is written out with the field's decimals
    // on leaving, and what is stored is what then shows.
    f.edit->setText("3.456");
    f.Enter();
    EXPECT_EQ(f.edit->text(), "3.456");
    f.Leave();
    EXPECT_EQ(f.edit->text(), "3.46");
    EXPECT_DOUBLE_EQ(f.edit->Value(), 3.46);
    // Entering again shows the rounded figure, so the third decimal is gone for good and not
    // merely hidden.
    f.Enter();
    EXPECT_EQ(f.edit->text(), "3.46");
}

// What a clerk does to an amount of 8000.00 (two decimals, at most 16
// characters, as the income frames have it): each edit checked on the text
// while typing and on the stored value after leaving, which is the figure
// the field then shows.
TEST(ItsEdit, EveryEditOfAnAmountStoresTheFigureTyped) {
    // The ways the focus can arrive. The switch further down turns each into its Qt focus reason,
    // and every one of them must select the whole amount.
    enum How { Tab, Opened, Clicked };
    // One row of the table. The edit function runs while the field has the focus; its text is
    // compared before leaving, and the shown text and stored value afterwards.
    struct Case {
        const char* what;
        How how;
        std::function<void(TITSEdit*)> edit;
        const char* typed;   // the text before leaving
        const char* shown;   // after leaving
        double stored;
    };
    // Keeps only the pointer, which is fine for string literals as they last for the whole run.
    auto type = [](const char* t) { return [t](TITSEdit* e) { vftest::Type(e, QString::fromUtf8(t)); }; };
    // Sends the control character along with the key, as a keyboard does: Ctrl+V arrives with the
    // text 0x16, not with the letter. The field's key filter thus has to let control characters
    // through.
    auto ctrl = [](TITSEdit* e, int key, char c) { vftest::Key(e, key, QString(QChar(c)), Qt::ControlModifier); };
    auto paste = [ctrl](const char* clip) {
        return [clip, ctrl](TITSEdit* e) {
            // This is the system clipboard, so its content is replaced and carries over to the
            // rows that follow. A row that pastes therefore sets or copies its own text first.
            QGuiApplication::clipboard()->setText(QString::fromUtf8(clip));
            ctrl(e, Qt::Key_V, 0x16);
        };
    };
    auto commit = [](const char* text) {
        return [text](TITSEdit* e) {
            // An input method delivers its text in this event and not as key presses, so a check
            // on keys alone would not see it.
            QInputMethodEvent im;
            im.setCommitString(QString::fromUtf8(text));
            QApplication::sendEvent(e, &im);
        };
    };
    // Typing is judged one character at a time, pasted or committed text as a whole. Typed, 12.345
    // loses only its 5 and leaves 12.34; pasted or committed, it is refused entirely and 8000.00
    // stays. Spaces and line ends around a pasted figure are no reason to refuse it.
    const Case cases[] = {
        {"entered by Tab, typed over", Tab, type("9500"), "9500", "9500.00", 9500},
        {"the dialog's first field, typed over", Opened, type("9500"), "9500", "9500.00", 9500},
        {"clicked, typed over", Clicked, type("10000"), "10000", "10000.00", 10000},
        {"select all and type", Opened,
         [&](TITSEdit* e) {
             // Drops the selection made on entering, so that it is Ctrl+A that has to select the
             // text again.
             e->deselect();
             e->end(false);
             ctrl(e, Qt::Key_A, 0x01);
             vftest::Type(e, "10000");
         },
         "10000", "10000.00", 10000},
        {"backspace to empty and type", Opened,
         [](TITSEdit* e) {
             e->end(false);
             // "8000.00" has seven characters, one backspace for each.
             for (int i = 0; i < 7; ++i) vftest::Key(e, Qt::Key_Backspace, "\b");
             vftest::Type(e, "20000");
         },
         "20000", "20000.00", 20000},
        {"a third decimal", Tab, type("12.345"), "12.34", "12.34", 12.34},
        {"a digit past the decimals at the caret", Opened,
         [](TITSEdit* e) {
             // The caret now stands behind two decimals, and nothing is selected that the digit
             // could replace.
             e->end(false);
             vftest::Type(e, "5");
         },
         "8000.00", "8000.00", 8000},
        {"over part of the figure", Opened,
         [](TITSEdit* e) {
             // Selects "8000" and leaves ".00" in place, so typing 12 gives 12.00. The check has
             // to judge the text as it would be after the replacement.
             e->setSelection(0, 4);
             vftest::Type(e, "12");
         },
         "12.00", "12.00", 12},
        {"paste over the selection", Tab, paste("9500"), "9500", "9500.00", 9500},
        {"paste of a copied sheet cell", Tab, paste(" 9500.5\n"), "9500.5", "9500.50", 9500.5},
        {"paste of a third decimal", Tab, paste("12.345"), "8000.00", "8000.00", 8000},
        {"paste of a word", Tab, paste("九千"), "8000.00", "8000.00", 8000},
        {"paste of a negative figure", Tab, paste("-5"), "8000.00", "8000.00", 8000},
        {"paste past the decimals at the caret", Opened,
         [paste](TITSEdit* e) {
             e->end(false);
             paste("5")(e);
         },
         "8000.00", "8000.00", 8000},
        {"an input method's figure", Tab, commit("9500"), "9500", "9500.00", 9500},
        {"an input method's third decimal", Tab, commit("12.345"), "8000.00", "8000.00", 8000},
        {"an input method's word", Tab, commit("九千"), "8000.00", "8000.00", 8000},
        {"cut, then undo", Tab,
         [ctrl](TITSEdit* e) {
             ctrl(e, Qt::Key_X, 0x18);
             EXPECT_EQ(e->text(), "");
             EXPECT_EQ(QGuiApplication::clipboard()->text(), "8000.00");
             // Undo has to bring back the whole amount, with the selection's removal by the cut
             // taken as one step.
             ctrl(e, Qt::Key_Z, 0x1A);
         },
         "8000.00", "8000.00", 8000},
        {"copy, then paste behind a new figure", Tab,
         [ctrl](TITSEdit* e) {
             ctrl(e, Qt::Key_C, 0x03);
             // Copying leaves the amount selected, so this replaces it.
             vftest::Type(e, "1.");
             ctrl(e, Qt::Key_V, 0x16);   // "1.8000.00": a second point
             EXPECT_EQ(e->text(), "1.");
             // With the point gone the text is "1", and the same clipboard now gives "18000.00",
             // which has a single point and is accepted.
             vftest::Key(e, Qt::Key_Backspace, "\b");
             ctrl(e, Qt::Key_V, 0x16);
         },
         "18000.00", "18000.00", 18000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each row, so no text, selection or undo step is carried from one to the
        // next.
        EditForm f;
        f.edit->SetInputStyle(ISNumber);
        f.edit->SetDecimalLength(2);
        f.edit->setMaxLength(16);
        // Set after the style and the decimals, so it shows as 8000.00 at once, the text the rows
        // start from.
        f.edit->SetValue(8000);
        switch (c.how) {
            case Tab:
                f.edit->setFocus(Qt::TabFocusReason);
                break;
            case Opened:
                f.edit->setFocus(Qt::OtherFocusReason);
                break;
            case Clicked:   // the window gives the focus on the press, then the click lands
                f.edit->setFocus(Qt::MouseFocusReason);
                vftest::Click(f.edit, QPoint(30, 12));
                break;
        }
        // The selection is made when the focus arrives, so it cannot be checked before that.
        ASSERT_TRUE(vftest::PumpUntil([&] { return f.edit->hasFocus(); }, 300));
        EXPECT_EQ(f.edit->selectedText(), "8000.00") << "entering selects the amount";
        c.edit(f.edit);
        EXPECT_EQ(f.edit->text(), QString::fromUtf8(c.typed));
        f.Leave();
        EXPECT_EQ(f.edit->text(), QString::fromUtf8(c.shown));
        EXPECT_DOUBLE_EQ(f.edit->Value(), c.stored);
        // Reads the shown text back and compares it with the stored value. This catches a field
        // that rounds what it displays but keeps the longer figure.
        double shown = -1;
        ASSERT_TRUE(ParseInputValue(f.edit->text(), ISNumber, shown));
        EXPECT_DOUBLE_EQ(f.edit->Value(), shown) << "stored and shown differ";
    }
}

// A dialog that opens on an amount (its focus set before it is active)
// selects it when it comes up: the clerk types over it at once.
TEST(ItsEdit, AWindowOpeningOnAnAmountSelectsIt) {
    auto form = vftest::ShownForm();
    // The window is hidden before the edit exists, so the setFocus below is only remembered by Qt.
    // The focus event itself comes with the activation, as when a dialog opens.
    form->hide();
    auto* edit = new TITSEdit(form.get());
    edit->SetInputStyle(ISNumber);
    edit->SetDecimalLength(2);
    edit->SetValue(8000);
    edit->setFocus(Qt::TabFocusReason);
    vftest::Activate(form.get());
    ASSERT_TRUE(vftest::PumpUntil([&] { return edit->hasFocus(); }, 300));
    EXPECT_EQ(edit->selectedText(), "8000.00");
    vftest::Type(edit, "9500");
    EXPECT_EQ(edit->text(), "9500");
}

TEST(ItsEdit, AGlanceAtAnotherWindowLeavesTheTypingAsItStands) {
    EditForm f;
    f.edit->SetInputStyle(ISNumber);
    f.edit->SetDecimalLength(2);
    f.edit->SetValue(8000);
    f.Enter();
    vftest::Type(f.edit, "12.5");
    // The events are sent by hand, as switching real windows is up to the desktop. The reason is
    // what counts: with ActiveWindowFocusReason the field must not write out 12.50, though 12.5 is
    // already its value.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.edit, &out);
    EXPECT_EQ(f.edit->text(), "12.5");
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.edit, &in);
    EXPECT_EQ(f.edit->text(), "12.5");
    // A selection here would let the next key wipe out the figure already typed.
    EXPECT_FALSE(f.edit->hasSelectedText()) << "coming back selected the figure being typed";
    EXPECT_DOUBLE_EQ(f.edit->Value(), 12.5);
}

TEST(ItsEdit, TextFieldsKeepTheirCaretAndTakeAnyPaste) {
    EditForm f;
    f.edit->setText("abc");
    f.edit->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(vftest::PumpUntil([&] { return f.edit->hasFocus(); }, 300));
    EXPECT_FALSE(f.edit->hasSelectedText());
    f.edit->end(false);
    // A minus, a third decimal and a letter: a number field refuses each of these, a text field
    // must take them all.
    QGuiApplication::clipboard()->setText("-12.345x");
    vftest::Key(f.edit, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(f.edit->text(), "abc-12.345x");
}

// The stored number is the percentage as shown, 12.5 and not 0.125. The sign is there only while
// the field is not being edited: entering removes it, leaving puts it back.
TEST(ItsEdit, PercentShowsTheStoredNumberAndLeavesEmptyAsZero) {
    EditForm f;
    f.edit->SetInputStyle(ISPercent);
    f.edit->SetDecimalLength(1);
    f.edit->SetValue(12.5);
    EXPECT_EQ(f.edit->text(), "12.5%");
    EXPECT_DOUBLE_EQ(f.edit->Value(), 12.5);
    f.Enter();
    EXPECT_EQ(f.edit->text(), "12.5");
    f.edit->clear();
    // Leaving writes an emptied field out as a formatted zero, with its one decimal and the sign.
    f.Leave();
    EXPECT_EQ(f.edit->text(), "0.0%");
    EXPECT_DOUBLE_EQ(f.edit->Value(), 0);
}

// The field never has the focus here, so the decorated text appears as soon as the value is set,
// without entering and leaving.
TEST(ItsEdit, CurrencyShowsTheYuanSign) {
    TITSEdit e;
    e.SetInputStyle(IsCurrency);
    e.SetDecimalLength(2);
    e.SetValue(1000);
    EXPECT_EQ(e.text(), QString::fromUtf8("￥1000.00"));
    EXPECT_DOUBLE_EQ(e.Value(), 1000);
    e.SetDecimalLength(0);   // reformats the value
    EXPECT_EQ(e.text(), QString::fromUtf8("￥1000"));
}

// In the text style the value and the text are separate: SetValue changes neither, and a typed
// number is not read. Going back to the text style clears the text but keeps the last number, here
// 7, which Value() still returns.
TEST(ItsEdit, TextStyleIgnoresValueAndSwitchingBackEmptiesTheText) {
    TITSEdit e;
    e.setText("abc");
    e.SetValue(5);
    EXPECT_EQ(e.text(), "abc");
    EXPECT_DOUBLE_EQ(e.Value(), 0);
    e.SetInputStyle(ISNumber);
    e.SetValue(7);
    EXPECT_EQ(e.text(), "7");
    e.SetInputStyle(ISText);
    EXPECT_EQ(e.text(), "");
    e.setText("12");
    EXPECT_DOUBLE_EQ(e.Value(), 7);   // a text edit leaves Value alone
}

TEST(ItsEdit, NumericStylesSwallowASecondPointLettersAndMinus) {
    EditForm f;
    f.edit->SetInputStyle(ISNumber);
    f.edit->SetDecimalLength(2);
    f.Enter();
    f.edit->clear();
    vftest::Type(f.edit, "1.5");
    // Each of these is refused on its own, so the text has to be the same after all five.
    for (const char* k : {".", "a", "-", "+", " "}) vftest::Type(f.edit, k);
    EXPECT_EQ(f.edit->text(), "1.5");
    vftest::Key(f.edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(f.edit->text(), "1.");
    // From "1." the caret moves to between the digit and the point, and Delete then removes the
    // point. Neither key carries a text, so a filter that judged them by their character would
    // block them.
    vftest::Key(f.edit, Qt::Key_Left);   // keys that type nothing pass
    vftest::Key(f.edit, Qt::Key_Delete);
    EXPECT_EQ(f.edit->text(), "1");
}

// The value follows the text while it is edited: clearing replaces the 8 with 0. The point alone
// is no number, so it changes nothing further, and on leaving it is neither stored nor formatted.
TEST(ItsEdit, LoneFullStopKeepsTheValueAndTheText) {
    EditForm f;
    f.edit->SetInputStyle(ISNumber);
    f.edit->SetValue(8);
    f.Enter();
    f.edit->clear();
    vftest::Type(f.edit, ".");
    f.Leave();
    EXPECT_EQ(f.edit->text(), ".");
    EXPECT_DOUBLE_EQ(f.edit->Value(), 0);   // the empty text on the way counted as 0
}

// With TabOnEnter the key is used up for the focus move and returnPressed stays silent. Without it
// Enter acts as in a plain QLineEdit: the signal comes once and the focus stays.
TEST(ItsEdit, EnterMovesTheFocusAndNeverReachesTheEdit) {
    for (bool tabOnEnter : {true, false}) {
        SCOPED_TRACE(tabOnEnter);
        EditForm f;
        f.edit->SetTabOnEnter(tabOnEnter);
        int returns = 0;
        QObject::connect(f.edit, &QLineEdit::returnPressed, [&] { ++returns; });
        f.Enter();
        vftest::Key(f.edit, Qt::Key_Return, "\r");
        // Runs the event loop for a fixed time instead of waiting for a condition, because one of
        // the two cases has to show that the focus does not move.
        vftest::Pump(30);
        EXPECT_EQ(QApplication::focusWidget() == f.next, tabOnEnter);
        EXPECT_EQ(returns, tabOnEnter ? 0 : 1);
    }
}

TEST(ItsEdit, MaxLengthStopsTyping) {
    EditForm f;
    f.edit->setMaxLength(4);
    f.Enter();
    vftest::Type(f.edit, "abcdef");
    EXPECT_EQ(f.edit->text(), "abcd");
}

TEST(ItsEdit, OnKeyPressSeesKeysFirstAndCanSwallowThem) {
    EditForm f;
    QString seen;
    // The handler gets the key by reference and before the field does; setting it to a null
    // character drops it. That is why "x" is in the seen text but not in the field.
    f.edit->OnKeyPress = [&](QObject*, QChar& k) {
        seen += k;
        if (k == 'x') k = QChar();
    };
    f.Enter();
    vftest::Type(f.edit, "axb");
    EXPECT_EQ(seen, "axb");
    EXPECT_EQ(f.edit->text(), "ab");
}

TEST(ItsEdit, FirstClickAfterEnteringSelectsAll) {
    EditForm f;
    f.edit->setText("hello");
    f.Enter();
    // Removes the selection, so that the one found after the click must come from the click.
    f.edit->deselect();
    vftest::Click(f.edit, QPoint(10, 10));
    EXPECT_EQ(f.edit->selectedText(), "hello");
    // Only the first click after entering selects. The second just places the caret, or the mouse
    // could not be used to put it anywhere.
    vftest::Click(f.edit, QPoint(10, 10));
    EXPECT_EQ(f.edit->selectedText(), "");
}

// Focus alone is not enough for the active frame; the field must also be editable. Row 0 holds the
// glow and row 1 the border, both in the idle colours while it is read-only.
TEST(ItsEdit, ReadOnlyAndDisabledTurnGreyAndDrawTheIdleFrame) {
    EditForm f;
    f.edit->setReadOnly(true);
    EXPECT_EQ(f.edit->Color(), 0xF5F2F0u);
    f.Enter();   // hot, but read-only
    QImage img = f.edit->Render();
    EXPECT_EQ(Px(img, 10, 0), Rgb(ControlPalette().NormalGlow));
    EXPECT_EQ(Px(img, 10, 1), Rgb(ControlPalette().NormalBorder));
    f.edit->setReadOnly(false);
    EXPECT_EQ(f.edit->Color(), uint32_t(vcl::clWindow));
    // The focus has not moved since, so lifting read-only is enough to bring the active border
    // back.
    img = f.edit->Render();
    EXPECT_EQ(Px(img, 10, 1), Rgb(ControlPalette().ActiveBorder));
    f.edit->setEnabled(false);
    EXPECT_EQ(f.edit->Color(), 0xF5F2F0u);
}

// With only some sides the border sits on the outermost pixels, row 0 and column 0, where a full
// frame has its glow. The missing sides are column 99 and row 23 of the 100 by 24 field.
TEST(ItsEdit, PartialSideLinesPaintTheMissingSidesWhite) {
    TITSEdit e;
    e.resize(100, 24);
    e.SetSideLines(SL_LEFT | SL_TOP);
    const QImage img = e.Render();
    EXPECT_EQ(Px(img, 0, 10), Rgb(ControlPalette().NormalBorder));
    EXPECT_EQ(Px(img, 50, 0), Rgb(ControlPalette().NormalBorder));
    EXPECT_EQ(Px(img, 99, 10), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 50, 23), 0xFFFFFFu);
}

TEST(ItsEdit, ErrorMessageRepaintsOnlyWhenItAppearsAndShowsTheBubbleAtTheNextFocus) {
    EditForm f;
    f.edit->SetCustomedHintText("a");
    // The count after the first message, which turned the frame red. A second message changes only
    // the words, so it must not ask for another repaint.
    const int afterA = f.edit->RepaintRequests();
    QImage img = f.edit->Render();
    EXPECT_EQ(Px(img, 10, 0), Rgb(ControlPalette().ErrorGlow));
    EXPECT_EQ(Px(img, 10, 1), Rgb(ControlPalette().ErrorBorder));
    f.edit->SetCustomedHintText("b");
    EXPECT_EQ(f.edit->RepaintRequests(), afterA);
    EXPECT_EQ(f.edit->MsgHint(), nullptr);
    // The bubble is created on entering, with the message as it stands at that moment, so it shows
    // "b".
    f.Enter();
    ASSERT_NE(f.edit->MsgHint(), nullptr);
    TControlMsgHint* bubble = f.edit->MsgHint();
    EXPECT_EQ(bubble->HintText(), "b");
    EXPECT_TRUE(vftest::PumpUntil([&] { return bubble->isVisible(); }, 300));
    EXPECT_EQ(bubble->Placement(), 1);
    f.Leave();
    EXPECT_EQ(f.edit->MsgHint(), nullptr);   // released on leaving
    // The message text is still set; the type alone decides that entering brings up no bubble.
    f.edit->SetCustomedHintType(htNull);
    f.Enter();
    EXPECT_EQ(f.edit->MsgHint(), nullptr);   // not an error: no bubble
}

// Each crossing of the edge fires its event once, and the hot state follows the mouse even without
// the focus.
TEST(ItsEdit, MouseOverMakesItHotAndFiresTheEvents) {
    TITSEdit e;
    int in = 0, out = 0;
    e.OnMouseMoveIn = [&](QObject*) { ++in; };
    e.OnMouseMoveOut = [&](QObject*) { ++out; };
    vftest::Enter(&e);
    EXPECT_TRUE(e.Hot());
    EXPECT_EQ(e.palette().color(QPalette::Text).rgb() & 0xFFFFFF, Rgb(0x333333));
    vftest::Leave(&e);
    EXPECT_FALSE(e.Hot());
    // What it holds stays dark when it is no longer hot (grey would read
    // as an empty field's prompt).
    EXPECT_EQ(e.palette().color(QPalette::Text).rgb() & 0xFFFFFF, Rgb(0x333333));
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
}

// A filled field reads as entered text, hot or not; only the prompt of an
// empty field is light: the darkest pixel of each tells them apart.
TEST(ItsEdit, AFilledFieldReadsAsEnteredTextAndOnlyAnEmptyFieldsPromptIsLight) {
    auto form = vftest::ShownForm(360, 200);
    // Gives the lowest grey value, 0 being black, inside a margin of 3 pixels so that the frame is
    // not counted. Strokes are blurred at their edges, so the darkest pixel tells more about the
    // text colour than an average would.
    auto darkest = [](const QImage& img) {
        int least = 255;
        for (int y = 3; y < img.height() - 3; ++y)
            for (int x = 3; x < img.width() - 3; ++x) least = std::min(least, qGray(img.pixel(x, y)));
        return least;
    };
    auto* filled = new TITSEdit(form.get());
    filled->setGeometry(10, 10, 150, 26);
    filled->setText(QStringLiteral("张三"));
    auto* prompt = new TITSEdit(form.get());
    prompt->setGeometry(10, 50, 150, 26);
    prompt->setPlaceholderText(QStringLiteral("请输入申报密码"));
    auto* search = new TIntelligentSearch(form.get());
    search->setGeometry(10, 90, 150, 26);
    auto* searchPrompt = new TIntelligentSearch(form.get());
    searchPrompt->setGeometry(10, 130, 150, 26);
    searchPrompt->SetDefaultText(QStringLiteral("请选择"));
    // Takes the focus, so that none of the four fields under test is drawn as the one being
    // edited.
    auto* elsewhere = new QLineEdit(form.get());
    elsewhere->setGeometry(200, 10, 100, 26);
    form->show();
    search->SetText(QStringLiteral("中国"));
    vftest::Focus(elsewhere);
    QApplication::processEvents();
    EXPECT_FALSE(filled->Hot());
    // Text must come out below 0x70 and a prompt above 0xA0. The gap between the two limits leaves
    // room for differences in font rendering.
    EXPECT_LT(darkest(filled->grab().toImage()), 0x70) << "a filled field's text is grey";
    EXPECT_GT(darkest(prompt->grab().toImage()), 0xA0) << "an empty field's prompt is dark";
    EXPECT_LT(darkest(search->Render()), 0x70) << "a chosen search entry is grey";
    EXPECT_GT(darkest(searchPrompt->Render()), 0xA0) << "the search's prompt is dark";
}

TEST(ItsEdit, Snapshot) {
    auto form = vftest::ShownForm(360, 260);
    form->setStyleSheet("background: white");
    auto* layout = new QVBoxLayout(form.get());
    // Creates an edit, lets the caller set it up and puts it into the layout; the form owns it.
    // The parameter is auto, so each lambda is taken as it is.
    auto add = [&](auto setup) {
        auto* e = new TITSEdit(form.get());
        setup(e);
        layout->addWidget(e);
        return e;
    };
    add([](TITSEdit* e) { e->setText("普通文本"); });
    add([](TITSEdit* e) {
        e->SetInputStyle(ISNumber);
        e->SetDecimalLength(2);
        e->SetValue(3.456);
    });
    add([](TITSEdit* e) {
        e->SetInputStyle(IsCurrency);
        e->SetDecimalLength(2);
        e->SetValue(1000);
    });
    add([](TITSEdit* e) {
        e->SetInputStyle(ISPercent);
        e->SetDecimalLength(1);
        e->SetValue(12.5);
    });
    add([](TITSEdit* e) {
        e->setText("错误");
        e->SetCustomedHintText("请输入正确的值");
    });
    add([](TITSEdit* e) {
        e->setText("只读");
        e->setReadOnly(true);
    });
    add([](TITSEdit* e) {
        e->setText("左上两边");
        e->SetSideLines(SL_LEFT | SL_TOP);
    });
    vftest::Activate(form.get());
    const std::string path = kit::SaveSnapshot(form.get(), vftest::SnapshotFolder(), "vf_its_edit");
    // Fails only if the picture was not written or cannot be loaded; its content is not compared.
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}
