#include "kit_fixture.h"

#include "platform/db/fixture.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/gridtexts.h"
#include "platform/ui/keys.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <clocale>
#include <fstream>

namespace {

// Amounts on a grid with a mask and footer summaries.
class GridTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        kit.SetUp();
        native("CREATE TABLE \"KORVA_FIS.VALOR\" (ID INTEGER PRIMARY KEY, HISTORICO VARCHAR2(20), "
               "VALOR NUMBER(15,2))");
        native("INSERT INTO \"KORVA_FIS.VALOR\" VALUES (1, 'Entrada', 1234.56), "
               "(2, 'Saida', -34.5), (3, 'Ajuste', NULL)");
        query = std::make_unique<db::Query>();
        query->setSql("SELECT ID, HISTORICO, VALOR FROM KORVA_FIS.VALOR ORDER BY ID");
        query->setCachedUpdates(true);
        query->open();
        source = std::make_unique<db::DataSource>(query.get());
        form = std::make_unique<ui::Form>(nullptr, "F_Grade");
        auto *layout = new QVBoxLayout(form.get());
        grid = new ui::DBGrid(form.get(), "cxGrid1");
        layout->addWidget(grid);
        grid->addColumn("ID", "Código", 60).setSummary(ui::SummaryKind::Count, "Total:,0");
        grid->addColumn("HISTORICO", "Histórico", 120);
        grid->addColumn("VALOR", "Valor", 100).setDisplayMask(" ,0.00;- ,0.00");
        grid->column(2).setSummary(ui::SummaryKind::Sum, " ,0.00;- ,0.00");
        grid->setFooterVisible(true);
        grid->setDataSource(source.get());
    }
    void TearDown() override {
        form.reset();
        source.reset();
        query.reset();
        kit.TearDown();
        DbFixture::TearDown();
    }
    QRect cell(int row, int column) {
        return grid->tableView()->visualRect(grid->tableView()->model()->index(row, column));
    }

    struct Kit : KitFixture {
        void TestBody() override {}
        using KitFixture::SetUp;
        using KitFixture::TearDown;
    } kit;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::DataSource> source;
    std::unique_ptr<ui::Form> form;
    ui::DBGrid *grid = nullptr;
};

TEST_F(GridTest, AmountsAndFootersRenderWithBrazilianSeparatorsWhateverTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cellText(0, 2), " 1.234,56");
    EXPECT_EQ(grid->cellText(1, 2), "- 34,50");
    EXPECT_EQ(grid->cellText(2, 2), "");
    EXPECT_EQ(grid->cellText(1, 1), "Saida");
    EXPECT_EQ(grid->footerText(2), " 1.200,06");
    EXPECT_EQ(grid->footerText(0), "Total:3");
    EXPECT_EQ(grid->footerText(1), "");
    const auto align = grid->tableView()->model()->index(0, 2).data(Qt::TextAlignmentRole);
    EXPECT_TRUE(align.value<Qt::Alignment>() & Qt::AlignRight);
    QLocale::setDefault(before);
}

TEST_F(GridTest, FootersFollowPostedChanges) {
    query->edit();
    query->fieldByName("VALOR").setAsFloat(100);
    EXPECT_EQ(grid->footerText(2), " 65,50");
    query->post();
    query->append();
    query->fieldByName("ID").setAsInteger(4);
    query->fieldByName("VALOR").setAsFloat(0.5);
    query->post();
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->footerText(2), " 66,00");
    EXPECT_EQ(grid->footerText(0), "Total:4");
    // A cancelled change and a deleted row leave the footer as the rows are.
    query->edit();
    query->fieldByName("VALOR").setAsFloat(10);
    EXPECT_EQ(grid->footerText(2), " 75,50");
    query->cancel();
    EXPECT_EQ(grid->footerText(2), " 66,00");
    query->first();
    query->deleteRecord();
    EXPECT_EQ(grid->footerText(2), "- 34,00");
    EXPECT_EQ(grid->footerText(0), "Total:3");
}

// Over a keyed window the view gets the rows whose keys are read and asks for the rest at its
// end; a sum footer comes from the totals statement, a count reads every key.
TEST_F(GridTest, AKeyedWindowGrowsAsTheViewAsksAndItsFootersCoverEveryRow) {
    query->close();
    query->setSql("SELECT ID, HISTORICO, VALOR FROM KORVA_FIS.VALOR WHERE ID IN (/*KEYS*/)");
    query->setKeyedWindow("SELECT ID FROM KORVA_FIS.VALOR ORDER BY ID", "ID", 1,
                          "SELECT SUM(VALOR) VALOR FROM KORVA_FIS.VALOR");
    query->open();
    QAbstractItemModel &m = *grid->tableView()->model();
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(grid->footerText(2), " 1.200,06");
    EXPECT_EQ(query->keysRead(), 1);
    ASSERT_TRUE(m.canFetchMore({}));
    m.fetchMore({});
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_FALSE(m.canFetchMore({}));
    EXPECT_EQ(grid->cellText(1, 1), "Saida");
    // An edit counts in the footer as it shows in its row, until cancelled.
    query->first();
    query->edit();
    query->fieldByName("VALOR").setAsFloat(1000);
    EXPECT_EQ(grid->footerText(2), " 965,50");
    query->post();
    EXPECT_EQ(grid->footerText(2), " 965,50");
    query->cancelUpdates();
    EXPECT_EQ(grid->footerText(2), " 1.200,06");
    query->close();
    query->open();
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(grid->footerText(0), "Total:3");
    EXPECT_TRUE(query->allKeysRead());
    query->close();
    query->open();
    // What the forms walk: every row.
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(m.rowCount(), 3);
}

// A total the dataset gives is measured into its column once it is read, not clipped.
TEST_F(GridTest, AColumnWidensForTheTotalAKeyedWindowGives) {
    native("INSERT INTO \"KORVA_FIS.VALOR\" VALUES (4, 'Venda', 999999.99), "
           "(5, 'Venda', 999999.99)");
    grid->column(2).setWidth(40);
    query->close();
    query->setSql("SELECT ID, HISTORICO, VALOR FROM KORVA_FIS.VALOR WHERE ID IN (/*KEYS*/)");
    query->setKeyedWindow("SELECT ID FROM KORVA_FIS.VALOR ORDER BY ID", "ID", 1,
                          "SELECT SUM(VALOR) VALOR FROM KORVA_FIS.VALOR");
    query->open();
    const int before = grid->tableView()->columnWidth(2);
    const int need = grid->fontMetrics().horizontalAdvance(QString(" 2.001.200,04")) + 14;
    ASSERT_LT(before, need);
    EXPECT_EQ(grid->footerText(2), " 2.001.200,04");
    QApplication::processEvents();
    EXPECT_GE(grid->tableView()->columnWidth(2), need);
    EXPECT_EQ(query->keysRead(), 1);
}

TEST_F(GridTest, ATitleClickReportsTheColumn) {
    std::vector<std::string> clicked;
    grid->onTitleClick = [&](ui::GridColumn &c) {
        clicked.push_back(c.fieldName());
        c.setSortOrder(c.sortOrder() == ui::SortOrder::Ascending ? ui::SortOrder::Descending
                                                                 : ui::SortOrder::Ascending);
    };
    KitFixture::showActive(*form);
    QHeaderView *header = grid->tableView()->horizontalHeader();
    auto titleOf = [&](int c) { return QPoint(header->sectionViewportPosition(c) + 10, 5); };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleOf(1));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleOf(1));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleOf(2));
    EXPECT_EQ(clicked, (std::vector<std::string>{"HISTORICO", "HISTORICO", "VALOR"}));
    // The titles show the order the handler set.
    auto title = [&](int c) {
        return header->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(title(0), "Código");
    EXPECT_EQ(title(1), QString::fromUtf8("Histórico \u25BC"));
    EXPECT_EQ(title(2), QString::fromUtf8("Valor \u25B2"));
}

TEST_F(GridTest, TheSelectedRowFollowsTheDatasetBothWays) {
    KitFixture::showActive(*form);
    query->last();
    EXPECT_EQ(grid->tableView()->currentIndex().row(), 2);
    QTest::mouseClick(grid->tableView()->viewport(), Qt::LeftButton, {}, cell(1, 1).center());
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_EQ(query->fieldByName("HISTORICO").asString(), "Saida");
}

TEST_F(GridTest, ACellsValidateEventRefusesStoresOrLetsTheGridStore) {
    KitFixture::showActive(*form);
    auto *model = grid->tableView()->model();
    std::string visto;
    grid->column(1).onValidate = [&](ui::CellValidation &v) {
        visto = v.text;
        v.refuse = v.text == "Recusa";
        if (v.text == "Proprio") {
            query->edit();
            query->fieldByName("HISTORICO").setValue(db::Value("Gravado"));
            query->post();
            v.stored = true;
        }
    };
    EXPECT_FALSE(model->setData(model->index(1, 1), "Recusa", Qt::EditRole));
    EXPECT_EQ(visto, "Recusa");
    EXPECT_EQ(query->recNo(), 2); // the handler sees the row being typed in
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
    EXPECT_EQ(query->fieldByName("HISTORICO").asString(), "Saida");

    EXPECT_TRUE(model->setData(model->index(1, 1), "Proprio", Qt::EditRole));
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
    EXPECT_EQ(query->fieldByName("HISTORICO").asString(), "Gravado");

    EXPECT_TRUE(model->setData(model->index(0, 1), "Aceito", Qt::EditRole));
    EXPECT_EQ(query->state(), db::DataSetState::Edit);
    EXPECT_EQ(query->fieldByName("HISTORICO").asString(), "Aceito");
}

TEST_F(GridTest, AnEditableCellWritesIntoTheField) {
    KitFixture::showActive(*form);
    auto *model = grid->tableView()->model();
    EXPECT_TRUE(model->setData(model->index(1, 1), "Estorno", Qt::EditRole));
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_EQ(query->state(), db::DataSetState::Edit);
    EXPECT_EQ(query->fieldByName("HISTORICO").asString(), "Estorno");
    EXPECT_EQ(grid->cellText(1, 1), "Estorno");

    grid->setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    grid->setReadOnly(false);
    grid->column(1).setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, EnterMovesToTheNextColumnAndWrapsOnTheSameRow) {
    KitFixture::showActive(*form);
    query->setRecNo(2);
    grid->column(1).setVisible(false);
    KitFixture::focus(grid->tableView());
    grid->setSelectedColumn(0);
    ASSERT_EQ(form->activeControl(), grid->tableView());
    std::vector<int> columns;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ui::applyEnterRule(*form, ui::MemoRule::EnterStaysInMemo));
        columns.push_back(grid->selectedColumn());
    }
    EXPECT_EQ(columns, (std::vector<int>{2, 0, 2}));
    EXPECT_EQ(query->recNo(), 2);
}

TEST_F(GridTest, ABandedViewKeepsItsBands) {
    grid->setView(ui::DBGrid::View::Banded);
    const int band = grid->addBand("Lançamento");
    grid->column(0).setBand(band);
    grid->column(1).setBand(band);
    KitFixture::showActive(*form);
    // The band strip sits above the titles only in the banded view.
    const int bandedTop = grid->tableView()->geometry().top();
    grid->setView(ui::DBGrid::View::Table);
    QApplication::processEvents();
    const int normalTop = grid->tableView()->geometry().top();
    EXPECT_GT(bandedTop, normalTop);
    grid->setView(ui::DBGrid::View::Banded);
    EXPECT_EQ(grid->bandCaption(grid->column(1).band()), "Lançamento");
    EXPECT_EQ(grid->column(2).band(), -1);
    EXPECT_EQ(grid->cellText(0, 2), " 1.234,56");
}

// Nothing is cut: a column widens to its longest value, its caption (with room for the sort
// arrow when a title click may sort), its footer and its band's caption, and keeps its own width
// when that is wider; a width the user drags stays.
TEST_F(GridTest, ColumnsAreSizedToTheirTextsUnlessTheUserSizedThem) {
    const std::string longo = "Ajuste de crédito presumido do período anterior";
    native("INSERT INTO \"KORVA_FIS.VALOR\" VALUES (4, '" + longo + "', 98765432.1)");
    grid->addColumn("VALOR", "Valor do IPI a Recolher no Período", 30);
    grid->column(3).setSummary(ui::SummaryKind::Sum, " ,0.00;- ,0.00");
    grid->addColumn("ID", "Id", 300);
    grid->onTitleClick = [](ui::GridColumn &) {};
    grid->setView(ui::DBGrid::View::Banded);
    const std::string banda = "Crédito Presumido / Crédito Outorgado do Período";
    grid->column(0).setBand(grid->addBand(banda));
    query->close();
    query->open();
    KitFixture::showActive(*form);

    QHeaderView *h = grid->tableView()->horizontalHeader();
    QStyle *st = grid->tableView()->style();
    const int margem = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const QFontMetrics fm = grid->tableView()->fontMetrics();
    EXPECT_GE(h->sectionSize(1), fm.horizontalAdvance(QString::fromStdString(longo)) + margem);
    EXPECT_GE(h->sectionSize(3),
              h->fontMetrics().horizontalAdvance("Valor do IPI a Recolher no Período ▲") +
                  2 * st->pixelMetric(QStyle::PM_HeaderMargin));
    EXPECT_GE(h->sectionSize(3),
              grid->fontMetrics().horizontalAdvance(QString::fromStdString(grid->footerText(3))));
    EXPECT_GE(h->sectionSize(0),
              grid->fontMetrics().horizontalAdvance(QString::fromStdString(banda)));
    EXPECT_EQ(h->sectionSize(4), 300); // wider than its texts need
    EXPECT_EQ(grid->column(1).shownWidth(), h->sectionSize(1));
    EXPECT_EQ(grid->column(1).width(), 120);

    h->resizeSection(1, 50); // as the user drags it
    query->close();
    query->open();
    EXPECT_EQ(h->sectionSize(1), 50);
    EXPECT_EQ(grid->column(1).width(), 50);
}

TEST_F(GridTest, WithoutColumnsTheGridShowsEveryField) {
    ui::DBGrid plain(form.get(), "DBGrid1");
    plain.setDataSource(source.get());
    ASSERT_EQ(plain.columnCount(), 3);
    EXPECT_EQ(plain.column(1).fieldName(), "HISTORICO");
    EXPECT_EQ(plain.cellText(0, 2), "1234,56");
}

TEST(GridTexts, BuiltInTextsArePortuguese) {
    ui::resetGridTexts();
    EXPECT_EQ(ui::gridText("NoDataToDisplay"), "<Não há dados para exibir>");
    EXPECT_EQ(ui::gridText("SortAscending"), "Classificar em ordem crescente");
    EXPECT_EQ(ui::gridTextsLanguage(), "");
}

TEST(GridTexts, TheFileGivesTheTextsOfItsSecondLanguageOrOfItsOnlyOne) {
    struct Caso {
        const char *nome, *arquivo, *idioma, *semDados, *ordem;
    } casos[] = {
        {"tres idiomas: o segundo",
         "; grade\n[1033]\nNoDataToDisplay=<No data to display>\n"
         "[1046]\nnodatatodisplay = <Nada a exibir>\nSortAscending=Crescente\n"
         "[3082]\nNoDataToDisplay=<No hay datos>\n",
         "1046", "<Nada a exibir>", "Crescente"},
        {"um idioma: o unico", "[1034]\nNoDataToDisplay=<Sin datos>\n", "1034", "<Sin datos>",
         "Classificar em ordem crescente"},
        {"sem idioma: os proprios", "NoDataToDisplay=<solto>\n", "", "<Não há dados para exibir>",
         "Classificar em ordem crescente"},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("traducaodevexpress.ini").toStdString();
    EXPECT_FALSE(ui::loadGridTexts(path));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::ofstream(path) << c.arquivo;
        ASSERT_TRUE(ui::loadGridTexts(path));
        EXPECT_EQ(ui::gridTextsLanguage(), c.idioma);
        EXPECT_EQ(ui::gridText("NoDataToDisplay"), c.semDados);
        EXPECT_EQ(ui::gridText("sortascending"), c.ordem);
        EXPECT_EQ(ui::gridText("ClearSorting"), "Remover classificação"); // in no file
    }
    ui::resetGridTexts();
    EXPECT_EQ(ui::gridText("NoDataToDisplay"), "<Não há dados para exibir>");
}

std::vector<std::string> columnTexts(const ui::DBGrid &grid, int column) {
    std::vector<std::string> texts;
    for (int r = 0; r < grid.rowCount(); ++r)
        texts.push_back(grid.cellText(r, column));
    return texts;
}

TEST_F(GridTest, ShowingTheRowsNeitherScrollsTheDatasetNorTellsOtherListeners) {
    query->setRecNo(2);
    int scrolls = 0;
    query->beforeScroll = [&](db::Query &) { ++scrolls; };
    query->afterScroll = [&](db::Query &) { ++scrolls; };
    db::DataSource outside(query.get());
    std::vector<db::DataEvent> heard;
    outside.addListener([&](db::DataEvent e, db::Field *) { heard.push_back(e); });

    KitFixture::showActive(*form);
    form->grab(); // paints the table, the bands and the footer
    grid->refresh();
    EXPECT_EQ(columnTexts(*grid, 1), (std::vector<std::string>{"Entrada", "Saida", "Ajuste"}));
    EXPECT_EQ(grid->footerText(2), " 1.200,06");
    ui::DBGrid late(form.get(), "cxGrid2");
    late.setDataSource(source.get());
    EXPECT_EQ(late.rowCount(), 3);

    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(heard.empty()) << heard.size() << " notifications";
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_EQ(grid->tableView()->currentIndex().row(), 1);
    query->next(); // the scroll handlers stayed attached
    EXPECT_EQ(scrolls, 2);
}

TEST_F(GridTest, WhileTheDatasetEditsOrInsertsEveryRowStaysOnShow) {
    struct Case {
        const char *what;
        std::function<void(db::Query &)> start;
        std::vector<std::string> histories;
        int currentRow;
        std::string count, sum;
    };
    const Case cases[] = {
        {"editing the second row",
         [](db::Query &q) {
             q.setRecNo(2);
             q.edit();
             q.fieldByName("HISTORICO").setAsString("Estorno");
             q.fieldByName("VALOR").setAsFloat(100);
         },
         {"Entrada", "Estorno", "Ajuste"},
         1,
         "Total:3",
         " 1.334,56"},
        {"inserting before the second row",
         [](db::Query &q) {
             q.setRecNo(2);
             q.insert();
             q.fieldByName("HISTORICO").setAsString("Novo");
             q.fieldByName("VALOR").setAsFloat(1);
         },
         {"Entrada", "Novo", "Saida", "Ajuste"},
         1,
         "Total:4",
         " 1.201,06"},
        {"inserting before the last row",
         [](db::Query &q) {
             q.last();
             q.insert();
         },
         {"Entrada", "Saida", "", "Ajuste"},
         2,
         "Total:4",
         " 1.200,06"},
    };
    KitFixture::showActive(*form);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.start(*query);
        ui::DBGrid late(form.get(), "cxGrid2"); // bound while the dataset edits
        late.setDataSource(source.get());
        for (ui::DBGrid *g : {grid, &late}) {
            EXPECT_EQ(columnTexts(*g, 1), c.histories);
            EXPECT_EQ(g->tableView()->currentIndex().row(), c.currentRow);
        }
        EXPECT_EQ(grid->footerText(0), c.count);
        EXPECT_EQ(grid->footerText(2), c.sum);
        query->cancel();
        EXPECT_EQ(columnTexts(*grid, 1), (std::vector<std::string>{"Entrada", "Saida", "Ajuste"}));
        EXPECT_EQ(grid->footerText(2), " 1.200,06");
    }
    EXPECT_TRUE(kit.errors.empty());
}

TEST_F(GridTest, AForwardOnlyDatasetIsRefusedWithoutBeingUsedUp) {
    db::Query forward;
    forward.setUniDirectional(true);
    forward.setSql("SELECT ID, HISTORICO, VALOR FROM KORVA_FIS.VALOR ORDER BY ID");
    forward.open();
    db::DataSource forwardSource(&forward);
    ui::DBGrid plain(form.get(), "DBGridForward");
    try {
        plain.setDataSource(&forwardSource);
        ADD_FAILURE() << "a forward-only dataset was shown";
    } catch (const db::Error &e) {
        EXPECT_EQ(std::string(e.what()), "Grid 'DBGridForward' cannot show a forward-only dataset");
    }
    EXPECT_EQ(plain.rowCount(), 0);
    EXPECT_EQ(forward.fieldByName("ID").asInteger(), 1);
    forward.next();
    EXPECT_EQ(forward.fieldByName("ID").asInteger(), 2);

    forward.close();
    EXPECT_TRUE(kit.errors.empty());
    forward.open(); // reopened under the grid: the refusal goes to the exception handler
    EXPECT_EQ(kit.errors.size(), 1u);
    EXPECT_EQ(plain.rowCount(), 0);
}

TEST_F(GridTest, ACheckBoxClickStoresTheOtherValueAndPostsAtOnce) {
    native("ALTER TABLE \"KORVA_FIS.VALOR\" ADD MARCA NUMBER(1)");
    native("UPDATE \"KORVA_FIS.VALOR\" SET MARCA = CASE ID WHEN 2 THEN 1 ELSE 0 END");
    query->close();
    query->setSql("SELECT ID, HISTORICO, VALOR, MARCA FROM KORVA_FIS.VALOR ORDER BY ID");
    int posts = 0;
    query->afterPost = [&](db::Query &) { ++posts; };
    query->open();
    ui::GridColumn &marca = grid->addColumn("MARCA", "", 20);
    marca.setCheckBox(db::Value(1), db::Value(0));
    KitFixture::showActive(*form);
    auto *model = grid->tableView()->model();
    const QModelIndex first = model->index(0, marca.index());
    EXPECT_EQ(model->data(first, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->data(model->index(1, marca.index()), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(model->flags(first) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->flags(first) & Qt::ItemIsEditable);

    QTest::mouseClick(grid->tableView()->viewport(), Qt::LeftButton, {},
                      cell(0, marca.index()).center());
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
    EXPECT_EQ(query->recNo(), 1);
    EXPECT_EQ(query->fieldByName("MARCA").asInteger(), 1);
    grid->toggleCheck(1, marca.index());
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(query->recNo(), 2);
    EXPECT_EQ(query->fieldByName("MARCA").asInteger(), 0);
}

TEST_F(GridTest, TheUsersFilterNarrowsTheRowsTheirFootersAndTheSelection) {
    grid->setFilterRowVisible(true);
    KitFixture::showActive(*form);
    auto *box = grid->findChild<QLineEdit *>("Filtro1");
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, "S");
    EXPECT_TRUE(grid->filtered());
    ASSERT_EQ(grid->rowCount(), 2); // "Saida" and "Ajuste" (letter case aside), not "Entrada"
    EXPECT_EQ(grid->cellText(0, 1), "Saida");
    EXPECT_EQ(grid->cellText(1, 1), "Ajuste");
    EXPECT_EQ(grid->recordIndex(0), 1);
    EXPECT_EQ(grid->recordIndex(1), 2);
    EXPECT_EQ(grid->footerText(2), "- 34,50");
    EXPECT_EQ(grid->footerText(0), "Total:2");

    QTest::mouseClick(grid->tableView()->viewport(), Qt::LeftButton, {}, cell(1, 1).center());
    EXPECT_EQ(query->fieldByName("HISTORICO").asString(), "Ajuste");
    query->first(); // hidden by the filter: no row is current
    EXPECT_FALSE(grid->tableView()->currentIndex().isValid());

    grid->column(1).setFilterText("");
    EXPECT_FALSE(grid->filtered());
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(box->text(), "");
}

TEST_F(GridTest, ACellButtonClosesTheEditorWithoutStoringItAndRunsItsHandler) {
    int clicks = 0;
    grid->column(1).onButtonClick = [&] {
        ++clicks;
        query->edit();
        query->fieldByName("HISTORICO").setValue(db::Value("Escolhido"));
    };
    grid->column(1).setBackground(QColor(255, 255, 204));
    KitFixture::showActive(*form);
    auto *model = grid->tableView()->model();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 255, 204));
    EXPECT_FALSE(model->data(model->index(0, 2), Qt::BackgroundRole).isValid());
    grid->tableView()->setCurrentIndex(model->index(0, 1));
    grid->tableView()->edit(model->index(0, 1));
    auto *editor = grid->tableView()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Digitado");
    auto *button = editor->findChild<QAction *>("CellButton");
    ASSERT_NE(button, nullptr);
    button->trigger();
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(query->fieldByName("HISTORICO").asString(), "Escolhido");
}

TEST_F(GridTest, MasksFormatRatesDatesRegistrationsAndNumbersHeldAsText) {
    native("CREATE TABLE \"KORVA_FIS.ITEM_GRADE\" (ID INTEGER PRIMARY KEY, ALIQUOTA NUMBER(7,4), "
           "EMISSAO DATE, IE VARCHAR2(20), DESPESAS VARCHAR2(20))");
    native("INSERT INTO \"KORVA_FIS.ITEM_GRADE\" VALUES (1, 12, NULL, '285678906', "
           "'1598'), (2, 0.5, NULL, '28.567.890-6', '0')");
    const std::pair<int, const char *> emissoes[] = {{1, "05/03/2024 14:30:00"},
                                                     {2, "06/03/2024 00:00:00"}};
    for (const auto &[id, data] : emissoes) {
        db::Query u;
        u.setSql("UPDATE KORVA_FIS.ITEM_GRADE SET EMISSAO = TO_DATE('" + std::string(data) +
                 "', 'DD/MM/YYYY HH24:MI:SS') WHERE ID = " + std::to_string(id));
        u.execSql();
    }
    db::Query q;
    q.setSql("SELECT ID, ALIQUOTA, EMISSAO, IE, DESPESAS FROM KORVA_FIS.ITEM_GRADE ORDER BY ID");
    q.open();
    db::DataSource ds(&q);
    ui::DBGrid g(form.get(), "cxGrid2");
    g.addColumn("ID", "Id", 30);
    g.addColumn("ALIQUOTA", "Alíquota", 60).setDisplayMask(" ,0.00%;- ,0.00%");
    g.addColumn("EMISSAO", "Emissão", 80).setDisplayMask(ui::kDateMask);
    g.addColumn("IE", "I.E.", 110).setDisplayMask("9999.999.99");
    g.addColumn("DESPESAS", "Despesas", 80).setDisplayMask(",0.00");
    g.setDataSource(&ds);
    const char *esperado[2][4] = {{" 12,00%", "05/03/2024", "2856.789.06", "1.598,00"},
                                  {" 0,50%", "06/03/2024", "28.567.890-6", "0,00"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(g.cellText(r, c), esperado[r][c - 1]) << r << "," << c;
    const auto align = g.tableView()->model()->index(0, 4).data(Qt::TextAlignmentRole);
    EXPECT_TRUE(align.value<Qt::Alignment>() & Qt::AlignRight);
}

TEST_F(GridTest, AFixedColumnKeepsItsWidthAndAStretchingOneTakesWhatIsLeft) {
    const std::string longo(80, 'x');
    native("INSERT INTO \"KORVA_FIS.VALOR\" VALUES (4, '" + longo.substr(0, 20) + "', 1)");
    grid->column(1).setFitsValues(false);
    grid->column(1).setWidth(40);
    query->close();
    query->open();
    KitFixture::showActive(*form);
    QHeaderView *h = grid->tableView()->horizontalHeader();
    EXPECT_EQ(h->sectionSize(1), 40);
    form->resize(600, 300);
    grid->column(1).setStretches(true);
    QApplication::processEvents();
    const int largura = grid->tableView()->viewport()->width();
    EXPECT_EQ(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2), largura);
    form->resize(700, 300);
    QApplication::processEvents();
    EXPECT_EQ(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2),
              grid->tableView()->viewport()->width());
    EXPECT_GT(grid->tableView()->viewport()->width(), largura);
}

} // namespace
