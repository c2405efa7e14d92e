#include "kit_fixture.h"

#include "platform/db/fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"

#include "db/datetime.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// KORVA_FIS.ITEM shown on a form with an edit per field and a plain edit to move the focus to.
class DataControls : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        kit.SetUp();
        query = std::make_unique<db::Query>();
        query->setSql("SELECT ID, NOME, VALOR, DATA FROM KORVA_FIS.ITEM ORDER BY ID");
        query->open();
        source = std::make_unique<db::DataSource>(query.get());
        form = std::make_unique<ui::Form>(nullptr, "F_Item");
        layout = new QVBoxLayout(form.get());
        other = add(new ui::Edit(form.get(), "Edit_Outro"));
    }
    void TearDown() override {
        form.reset();
        source.reset();
        query.reset();
        kit.TearDown();
        DbFixture::TearDown();
    }
    template <class T> T *add(T *w) {
        layout->addWidget(w);
        return w;
    }
    void show() { KitFixture::showActive(*form); }
    db::Field &field(const char *name) { return query->fieldByName(name); }

    struct Kit : KitFixture {
        void TestBody() override {}
        using KitFixture::SetUp;
        using KitFixture::TearDown;
    } kit;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::DataSource> source;
    std::unique_ptr<ui::Form> form;
    QVBoxLayout *layout = nullptr;
    ui::Edit *other = nullptr;
};

TEST_F(DataControls, AnEditPostsItsTextWhenItLosesTheFocus) {
    auto *edit = add(new ui::DBEdit(form.get(), "DBEdit_Nome"));
    edit->bind(source.get(), "NOME");
    int exits = 0;
    edit->onExit = [&] { ++exits; };
    show();
    EXPECT_EQ(edit->value(), "Alcatra");

    KitFixture::focus(edit);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, " Bovina");
    EXPECT_EQ(query->state(), db::DataSetState::Edit);
    EXPECT_EQ(field("NOME").asString(), "Alcatra"); // not before the exit
    KitFixture::focus(other);
    EXPECT_EQ(field("NOME").asString(), "Alcatra Bovina");
    EXPECT_EQ(exits, 1);
}

TEST_F(DataControls, ClearingTheActiveControlPostsThePendingText) {
    auto *edit = add(new ui::DBEdit(form.get(), "DBEdit_Nome"));
    edit->bind(source.get(), "NOME");
    show();
    KitFixture::focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "Fraldinha");
    form->setActiveControl(nullptr);
    EXPECT_EQ(field("NOME").asString(), "Fraldinha");
}

TEST_F(DataControls, AnEditFollowsTheRecordAndTheCancel) {
    auto *edit = add(new ui::DBEdit(form.get(), "DBEdit_Nome"));
    edit->bind(source.get(), "NOME");
    show();
    query->next();
    EXPECT_EQ(edit->value(), "Picanha");
    KitFixture::focus(edit);
    QTest::keyClicks(edit, "X");
    query->cancel();
    EXPECT_EQ(edit->value(), "Picanha");
    query->edit();
    field("NOME").setAsString("Maminha");
    EXPECT_EQ(edit->value(), "Maminha");
}

TEST_F(DataControls, AReadOnlyEditOrFieldRefusesTyping) {
    auto *edit = add(new ui::DBEdit(form.get(), "DBEdit_Nome"));
    edit->bind(source.get(), "NOME");
    show();
    KitFixture::focus(edit);
    edit->setReadOnly(true);
    QTest::keyClicks(edit, "X");
    edit->setReadOnly(false);
    field("NOME").setReadOnly(true);
    QTest::keyClicks(edit, "Y");
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
    EXPECT_EQ(edit->value(), "Alcatra");
}

// The texts of the message boxes shown so far.
std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (const ui::DialogRequest &r : ui::DialogSeam::recorded())
        out.push_back((r.kind == ui::MessageKind::Warning ? "warning: " : "") + r.text);
    return out;
}

// Tab to the next control, as the user leaves a field.
void tabOut(QWidget *from) {
    QTest::keyClick(from, Qt::Key_Tab);
    QApplication::processEvents();
}

TEST_F(DataControls, ATextTheFieldCannotTakeIsRefusedNamingTheFieldAndKeepsTheFocus) {
    auto *edit = add(new ui::DBEdit(form.get(), "DBEdit_Valor"));
    edit->bind(source.get(), "VALOR");
    edit->setCaption("Valor");
    int exits = 0;
    edit->onExit = [&] { ++exits; };
    show();
    KitFixture::focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "abc");
    tabOut(edit);
    EXPECT_EQ(shownTexts(),
              std::vector<std::string>{"warning: Valor: 'abc' não é um valor numérico válido."});
    EXPECT_TRUE(kit.errors.empty());
    EXPECT_EQ(edit->value(), "abc");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText().toStdString(), "abc");
    EXPECT_TRUE(edit->refusedTextPending());
    EXPECT_EQ(exits, 0);
    EXPECT_DOUBLE_EQ(field("VALOR").asFloat(), 10.5);

    // The form's own step leaving it says nothing more of the same text; the user leaving it
    // again is told again.
    form->setActiveControl(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(shownTexts().size(), 1u);
    EXPECT_TRUE(edit->hasFocus());
    tabOut(edit);
    EXPECT_EQ(shownTexts().size(), 2u);

    // Corrected, it is left without a word.
    edit->selectAll();
    QTest::keyClicks(edit, "7,25");
    tabOut(edit);
    EXPECT_EQ(shownTexts().size(), 2u);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(edit->refusedTextPending());
    EXPECT_DOUBLE_EQ(field("VALOR").asFloat(), 7.25);
    EXPECT_EQ(exits, 1);
}

TEST_F(DataControls, AnIncompleteDateIsRefusedQuotedAsTheUserSeesIt) {
    auto *date = add(new ui::DBDateEdit(form.get(), "DBDateEdit_Data"));
    date->bind(source.get(), "DATA");
    date->setCaption("Data");
    show();
    KitFixture::focus(date);
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, "010320");
    QTest::keyClick(date, Qt::Key_Right); // one digit left blank
    QTest::keyClicks(date, "4");
    ASSERT_EQ(date->displayText().toStdString(), "01/03/20_4");
    tabOut(date);
    EXPECT_EQ(shownTexts(),
              std::vector<std::string>{"warning: Data: '01/03/20_4' não é uma data válida."});
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(date->selectedText().toStdString(), "01/03/20_4");
    EXPECT_EQ(field("DATA").value(), db::Value(db::DateTime{46000}));
}

TEST_F(DataControls, ADateIsTypedUnderItsMaskWithoutTime) {
    auto *date = add(new ui::DBDateEdit(form.get(), "DBDateEdit_Data"));
    date->bind(source.get(), "DATA");
    show();
    EXPECT_EQ(date->value(), db::dates::formatDate(db::DateTime{46000}));
    KitFixture::focus(date);
    date->selectAll();
    QTest::keyClicks(date, "01022024");
    KitFixture::focus(other);
    EXPECT_EQ(field("DATA").value(), db::Value(db::dates::encode(2024, 2, 1)));

    KitFixture::focus(date);
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    KitFixture::focus(other);
    EXPECT_TRUE(field("DATA").isNull());
}

TEST_F(DataControls, ChoiceControlsWriteTheirValues) {
    auto *check = add(new ui::DBCheckBox(form.get(), "DBCheckBox_Nome", "Alcatra?"));
    check->setValues("Alcatra", "Outra");
    check->bind(source.get(), "NOME");
    auto *combo =
        add(new ui::DBComboBox(form.get(), "DBComboBox_Nome", ui::DBComboBox::Style::DropDownList));
    combo->setItems({"Alcatra", "Cupim", "Picanha"});
    combo->bind(source.get(), "NOME");
    auto *radio = add(new ui::DBRadioGroup(form.get(), "DBRadioGroup_Id"));
    radio->setItems({"Um", "Dois", "Três"}, {"1", "2", "3"});
    radio->bind(source.get(), "ID");
    show();
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(combo->value(), "Alcatra");
    EXPECT_EQ(radio->itemIndex(), 0);

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    EXPECT_EQ(field("NOME").asString(), "Outra");
    EXPECT_EQ(combo->currentIndex(), -1);
    int changes = 0;
    combo->onChange = [&] { ++changes; };
    combo->choose("Cupim");
    EXPECT_EQ(field("NOME").asString(), "Cupim");
    EXPECT_EQ(changes, 1);
    radio->choose(2);
    EXPECT_EQ(field("ID").asInteger(), 3);
    query->cancel();
    EXPECT_EQ(combo->value(), "Alcatra");
    EXPECT_EQ(radio->itemIndex(), 0);
}

TEST_F(DataControls, ALookupComboShowsTheListFieldAndWritesTheKey) {
    native("CREATE TABLE \"KORVA_FIS.PEDIDO\" (ID INTEGER PRIMARY KEY, ID_ITEM INTEGER)");
    native("INSERT INTO \"KORVA_FIS.PEDIDO\" VALUES (10, 2)");
    db::Query pedido;
    pedido.setSql("SELECT ID, ID_ITEM FROM KORVA_FIS.PEDIDO");
    pedido.open();
    db::DataSource pedidos(&pedido);
    auto *lookup = add(new ui::DBLookupComboBox(form.get(), "DBLookup_Item"));
    lookup->setList(source.get(), "ID", "NOME");
    lookup->bind(&pedidos, "ID_ITEM");
    show();
    EXPECT_EQ(lookup->currentText().toStdString(), "Picanha");
    EXPECT_EQ(query->recNo(), 1); // reading the list does not move it
    lookup->chooseKey(db::Value(3));
    EXPECT_EQ(pedido.fieldByName("ID_ITEM").asInteger(), 3);
    EXPECT_EQ(lookup->currentText().toStdString(), "Costela");
    form.reset();
}

TEST_F(DataControls, ALookupComboReadsItsListInPlace) {
    query->setRecNo(2);
    query->edit();
    field("NOME").setAsString("Maminha");
    int scrolls = 0;
    query->afterScroll = [&](db::Query &) { ++scrolls; };
    db::DataSource outside(query.get());
    std::vector<db::DataEvent> heard;
    outside.addListener([&](db::DataEvent e, db::Field *) { heard.push_back(e); });

    auto *lookup = add(new ui::DBLookupComboBox(form.get(), "DBLookup_Item"));
    lookup->setList(source.get(), "ID", "NOME");
    std::vector<std::string> items;
    for (int i = 0; i < lookup->count(); ++i)
        items.push_back(lookup->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"Alcatra", "Maminha", "Costela"}));
    EXPECT_EQ(query->state(), db::DataSetState::Edit);
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(heard.empty()) << heard.size() << " notifications";

    db::Query forward;
    forward.setUniDirectional(true);
    forward.setSql("SELECT ID, NOME FROM KORVA_FIS.ITEM ORDER BY ID");
    forward.open();
    db::DataSource forwardSource(&forward);
    EXPECT_THROW(lookup->setList(&forwardSource, "ID", "NOME"), db::Error);
    EXPECT_EQ(lookup->count(), 0);
    EXPECT_EQ(forward.fieldByName("ID").asInteger(), 1);
    lookup->setList(nullptr, {}, {});
}

TEST_F(DataControls, ALookupComboGoneBeforeItsListLeavesTheListSourceQuiet) {
    int heard = 0;
    source->addListener([&](db::DataEvent, db::Field *) { ++heard; });
    auto *lookup = new ui::DBLookupComboBox(form.get(), "DBLookup_Item");
    lookup->setList(source.get(), "ID", "NOME");
    delete lookup;
    query->close();
    query->open(); // would reach the deleted combo if it still listened
    EXPECT_GT(heard, 0);
}

TEST_F(DataControls, ALabelShowsTheDisplayText) {
    field("VALOR").setDisplayFormat(",0.00");
    auto *text = add(new ui::DBText(form.get(), "DBText_Valor"));
    text->bind(source.get(), "VALOR");
    EXPECT_EQ(text->text().toStdString(), "10,50");
    query->last();
    EXPECT_EQ(text->text().toStdString(), "");
}

// One notch of the wheel, down, over the middle of `w`; true when `w` or the kit took it,
// false when it goes on to the parents, as Qt passes an ignored wheel to the page.
bool wheelDown(QWidget *w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
    return e.isAccepted();
}

TEST_F(DataControls, TheWheelOverAControlWithoutTheFocusScrollsThePageAndChangesNothing) {
    auto *area = add(new QScrollArea(form.get()));
    area->setFixedHeight(120);
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->addSpacing(300);
    auto *combo = new ui::DBComboBox(page, "DBComboBox_Nome", ui::DBComboBox::Style::DropDownList);
    combo->setItems({"Alcatra", "Cupim", "Picanha"});
    combo->bind(source.get(), "NOME");
    auto *valor = new ui::DBEdit(page, "DBEdit_Valor");
    valor->bind(source.get(), "VALOR");
    auto *data = new ui::DBDateEdit(page, "DBDateEdit_Data");
    data->bind(source.get(), "DATA");
    for (QWidget *w : std::initializer_list<QWidget *>{combo, valor, data})
        v->addWidget(w);
    v->addSpacing(300);
    area->setWidget(page);
    area->setWidgetResizable(true);
    show();
    KitFixture::focus(other);
    EXPECT_NE(combo->focusPolicy(), Qt::WheelFocus); // the wheel does not go into it

    QScrollBar *bar = area->verticalScrollBar();
    const int before = bar->value();
    wheelDown(combo);
    EXPECT_GT(bar->value(), before); // the page under it scrolled
    for (QWidget *w : std::initializer_list<QWidget *>{valor, data})
        EXPECT_FALSE(wheelDown(w)) << w->objectName().toStdString(); // left to the page
    EXPECT_EQ(combo->value(), "Alcatra");
    EXPECT_EQ(valor->value(), "10,5");
    EXPECT_EQ(data->value(), db::dates::formatDate(db::DateTime{46000}));
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
    EXPECT_TRUE(other->hasFocus());

    // Gone into, the drop-down turns with the wheel as before.
    KitFixture::focus(combo);
    const int scrolled = bar->value();
    wheelDown(combo);
    EXPECT_EQ(combo->value(), "Cupim");
    EXPECT_EQ(bar->value(), scrolled);
}

} // namespace
