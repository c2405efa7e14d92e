/*
 * Types into the numeric edit key by key and checks its text, caret, beeps, value and the way it
 * holds on to the focus. The control has two faces: text() is the plain number being edited, and
 * TextoExibido is what it shows without the focus, with grouped thousands. The tests therefore
 * move the focus between it and a plain edit, and process events after each move so that the
 * control has reacted before anything is checked.
 */
#include "framework/num_edit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using framework::TNumEdit;

// A window with the numeric edit and a plain edit to move the focus to.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        janela = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(janela.get());
        // Both edits are children of the window and are deleted with it.
        num = new TNumEdit(janela.get());
        outro = new QLineEdit(janela.get());
        layout->addWidget(num);
        layout->addWidget(outro);
        janela->show();
        janela->activateWindow();
        // Without an active window the focus would not arrive, and every test here starts with the
        // numeric edit focused.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        num->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(num->hasFocus());
    }
    // Puts text into the focused control and places the caret, nothing selected.
    void prepara(const QString &texto, int caret) {
        num->setText(texto);
        // A selection left in place would be replaced by the next key instead of the key acting at
        // the caret.
        num->deselect();
        num->setCursorPosition(caret);
    }

    std::unique_ptr<QWidget> janela;
    TNumEdit *num = nullptr;
    QLineEdit *outro = nullptr;
};

TEST_F(NumEditTest, TypingKeepsDigitsSeparatorAndSignInBounds) {
    struct Caso {
        const char *nome;
        int decimals;
        const char *texto; // nullptr: the text the focus leaves, all selected
        int caret;
        const char *teclas;
        const char *esperado;
        int bipes;
    };
    // One beep stands for one refused key: "1a b2" loses a letter, a blank and another letter,
    // which makes three. A digit typed into a full decimal part pushes the last one out, so 5
    // between the 2 and the 3 of 1,23 gives 1,25. In 12,50 with the caret after the 1, the comma
    // only moves the caret behind the existing one, and the 9 then gives 12,95.
    const Caso casos[] = {
        {"the third decimal beeps", 2, nullptr, 0, "1,234", "1,23", 1},
        {"a point is the separator", 2, nullptr, 0, "1.5", "1,5", 0},
        {"letters and blanks are refused", 2, nullptr, 0, "1a b2", "12", 3},
        {"a digit inside a full decimal part replaces the last", 2, "1,23", 3, "5", "1,25", 0},
        {"the sign goes in front and keeps the caret", 2, "12,50", 5, "-", "-12,50", 0},
        {"the sign toggles back", 2, "-12,50", 6, "-", "12,50", 0},
        {"zero takes no sign", 2, "0,00", 4, "-", "0,00", 0},
        {"a typed sign replaces a selected text", 2, nullptr, 0, "-3", "-3", 0},
        {"nothing may go before the sign", 2, "-12,50", 0, "3", "-12,50", 1},
        {"a second separator jumps behind the first", 2, "12,50", 1, ",9", "12,95", 0},
        {"a separator cuts the excess decimals", 2, "12345", 1, ",", "1,23", 0},
        {"no decimals refuse the separator", 0, nullptr, 0, "7,", "7", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        num->setDecimals(c.decimals);
        if (c.texto) {
            prepara(QString::fromUtf8(c.texto), c.caret);
        } else {
            // Mimics a box just entered, with its whole text selected, so the first accepted key
            // replaces the zero.
            num->setValue(0);
            num->selectAll();
        }
        // Created after the text is in place and anew for each case, so it counts only the beeps
        // caused by the keys below.
        QSignalSpy bipes(num, &TNumEdit::bipou);
        QTest::keyClicks(num, QString::fromUtf8(c.teclas));
        EXPECT_EQ(num->text().toStdString(), c.esperado);
        EXPECT_EQ(bipes.count(), c.bipes);
    }
}

TEST_F(NumEditTest, TheSignKeepsTheCaretBesideTheSameDigit) {
    // The sign adds a character in front, so the caret moves from 2 to 3 to stay before the comma,
    // and back to 2 when the sign goes.
    prepara("12,50", 2); // before the separator
    QTest::keyClick(num, '-');
    EXPECT_EQ(num->cursorPosition(), 3);
    QTest::keyClick(num, '-');
    EXPECT_EQ(num->cursorPosition(), 2);
}

TEST_F(NumEditTest, BackspaceInAFullDecimalPartRemovesOneCharacter) {
    // The caret stands between the 2 and the 3. Deleting takes away the 2 and does not fill up
    // with a zero.
    prepara("1,23", 3);
    QTest::keyClick(num, Qt::Key_Backspace);
    EXPECT_EQ(num->text().toStdString(), "1,3");
}

TEST_F(NumEditTest, ValueReadsDigitsAndTheFirstSeparatorOnly) {
    struct Caso {
        const char *texto;
        // Points are skipped as thousands marks, unlike a typed point, which acts as the
        // separator. A second comma is dropped but its digits stay, so 12,5,7 reads as 12.57, and
        // text without digits reads as 0.
        double valor;
    } casos[] = {{"-1.234,5", -1234.5}, {"12,5,7", 12.57}, {"abc", 0}, {"-", 0}, {"", 0},
                 {"-,5", -0.5}};
    for (const Caso &c : casos) {
        num->setText(QString::fromUtf8(c.texto));
        EXPECT_DOUBLE_EQ(num->Value(), c.valor) << c.texto;
    }
    // A text equal to the object's own name counts as no number, although it ends in a digit that
    // would otherwise read as 1.
    num->setObjectName("NumEdit1");
    num->setText("NumEdit1");
    EXPECT_EQ(num->Value(), 0);
}

TEST_F(NumEditTest, UnfocusedTextIsGroupedWhenAsked) {
    // Setting a value fills the decimals up to two places. Grouping affects only the displayed
    // text, so text() stays free of points and can be edited as it is.
    num->setValue(1234567.5);
    outro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(num->TextoExibido().toStdString(), "1.234.567,50");
    EXPECT_EQ(num->text().toStdString(), "1234567,50");
    num->setShowSeparator(false);
    EXPECT_EQ(num->TextoExibido().toStdString(), "1234567,50");
    num->setShowSeparator(true);
    num->setValue(-1234.5);
    EXPECT_EQ(num->TextoExibido().toStdString(), "-1.234,50");
    num->setValue(123);
    EXPECT_EQ(num->TextoExibido().toStdString(), "123,00");
    num->setDecimals(0);
    EXPECT_EQ(num->TextoExibido().toStdString(), "123");
    num->setValue(0);
    EXPECT_EQ(num->TextoExibido().toStdString(), "0");
    num->clear(); // an emptied box shows nothing, not a zero, and stays empty in the focus
    EXPECT_EQ(num->TextoExibido().toStdString(), "");
    num->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(num->text().toStdString(), "");
    outro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(num->text().toStdString(), "");
    // Painting unfocused must not fail and shows a picture.
    QImage img(num->size(), QImage::Format_ARGB32);
    num->render(&img);
}

TEST_F(NumEditTest, EnteringSelectsTheWholePlainNumber) {
    num->setValue(1234.5);
    outro->setFocus();
    QApplication::processEvents();
    num->setFocus();
    QApplication::processEvents();
    // On entry the plain text is selected, without the point shown a moment before, so typing
    // replaces the whole number.
    EXPECT_EQ(num->selectedText().toStdString(), "1234,50");
}

TEST_F(NumEditTest, AnOutOfRangeValueKeepsTheFocus) {
    num->setMinValue(1);
    num->setMaxValue(10);
    QSignalSpy bipes(num, &TNumEdit::bipou);
    // 11 is above the maximum, so the move to the other edit is undone, the text is selected for
    // correction and one beep sounds.
    num->setValue(11);
    outro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(num->hasFocus());
    EXPECT_EQ(num->selectedText(), num->text());
    EXPECT_EQ(bipes.count(), 1);

    int chamadas = 0;
    // Once a handler is set it is called in place of the beep, which is why the beep count stays
    // at 1 while the focus still comes back.
    num->OnOutOfRange = [&](TNumEdit &) { ++chamadas; };
    num->setValue(0.5);
    outro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(num->hasFocus());
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(bipes.count(), 1);

    // The bounds themselves are allowed, so 10 lets the focus go.
    num->setValue(10);
    outro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(outro->hasFocus());
}

TEST_F(NumEditTest, NoRangeWhenBothBoundsAreZero) {
    // No bounds have been set here, and with both at zero the range check is off, so even -999 may
    // leave the control.
    num->setValue(-999);
    outro->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(outro->hasFocus());
}
