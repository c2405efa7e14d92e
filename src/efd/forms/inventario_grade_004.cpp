// The saved inventory's grid of the first-generation writer (KORVA_FIS.INVENTARIO_EFD of the
// dispatched company, period and base date): each posted or deleted row is written and
// committed at once; an item code typed or searched brings its description and unit.
#include "efd/forms/exportacao_004.h"

#include "efd/forms/grade_inventario.h"
#include "efd/forms/itens_inventario_003.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "ui/dbgrid.h"
#include "ui/dialogs.h"
#include "ui/menu.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace efd {

namespace {

const char *const kSqlInventarioEFD =
    R"(SELECT I.ID_INVENTARIO_EFD, I.EMPRESA, I.DATA_INICIAL, I.DATA_FINAL, I.DATA_BASE,
       I.COD_ITEM, I.DESCRICAO, I.UNID, I.QTD, I.VL_UNIT,
       NVL(I.VL_ITEM, ROUND(I.QTD * I.VL_UNIT, 2)) VL_ITEM
  FROM KORVA_FIS.INVENTARIO_EFD I
 WHERE I.EMPRESA LIKE :empresa
   AND I.DATA_INICIAL = :data_inicial AND I.DATA_FINAL = :data_final
   AND I.DATA_BASE = :data_base
 ORDER BY I.ID_INVENTARIO_EFD)";

// clang-format off
// Every material with its products: a material of type "M" or "S" as "M" + its code, with its
// name; otherwise its product, by the product's code and description.
#define EFD1_ITENS_PESQUISA                                                                        \
    "SELECT CASE WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN 'M' || TO_CHAR(M.CODIGO_MATERIAL)\n"      \
    "            ELSE TO_CHAR(P.CODIGO_PRODUTO) END CODIGO,\n"                                     \
    "       CASE WHEN M.TIPO_MATERIAL IN ('M', 'S') THEN M.NOME ELSE P.DESCRICAO END DESCRICAO,\n" \
    "       M.UNIDADE_MEDIDA UNIDADE\n"                                                            \
    "  FROM KORVA_MAT.MATERIAL M\n"                                                                \
    "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
const char *const kSqlPesquisaItem = R"(SELECT X.CODIGO "Código", X.DESCRICAO "Descrição",
       X.UNIDADE "Unidade Medida"
  FROM ()" EFD1_ITENS_PESQUISA R"() X
 WHERE X.CODIGO IS NOT NULL
 ORDER BY X.CODIGO)";
const char *const kSqlDescricaoItem = R"(SELECT X.DESCRICAO, X.UNIDADE
  FROM ()" EFD1_ITENS_PESQUISA R"() X
 WHERE X.CODIGO = :codigo)";
// clang-format on

} // namespace

void TF_ExportacaoEFD203::MontaGradeInventario(QWidget *grupo) {
    auto *v = new QVBoxLayout(grupo);
    auto *botoes = new QHBoxLayout;
    b_AdicionaProduto = new ui::SpeedButton(grupo, "b_AdicionaProduto");
    b_AdicionaProduto->setCaption("Adicionar");
    b_AdicionaProduto->setHint("Inclui Item");
    b_AdicionaProduto->onClick = [this] { b_AdicionaProdutoClick(); };
    b_ExcluiProduto = new ui::SpeedButton(grupo, "b_ExcluiProduto");
    b_ExcluiProduto->setCaption("Excluir");
    b_ExcluiProduto->setHint("Exclui Item");
    b_ExcluiProduto->onClick = [this] { b_ExcluiProdutoClick(); };
    botoes->addWidget(b_AdicionaProduto);
    botoes->addWidget(b_ExcluiProduto);
    botoes->addStretch(1);
    v->addLayout(botoes);

    Q_InventarioEFD.setSql(kSqlInventarioEFD);
    grade::LigaAtualizacao(Q_InventarioEFD, Upd_InventarioEFD,
                           [this] { Q_InventarioEFDAfterInsert(); });

    cxGrid1 = new ui::DBGrid(grupo, "cxGrid1");
    cxGrid1->setDataSource(&DS_InventarioEFD);
    ui::GridColumn &codigo = cxGrid1->addColumn("COD_ITEM", "Código", 100);
    codigo.onButtonClick = [this] { cxGrid1DBTableView1COD_ITEMPropertiesButtonClick(); };
    codigo.onValidate = [this](ui::CellValidation &c) {
        cxGrid1DBTableView1COD_ITEMPropertiesValidate(c);
    };
    codigo.setSummary(ui::SummaryKind::Count, "0");
    cxGrid1->addColumn("DESCRICAO", "Descrição Item", 330).setReadOnly(true);
    cxGrid1->addColumn("UNID", "Unid", 50).setReadOnly(true);
    ui::GridColumn &qtd = cxGrid1->addColumn("QTD", "Qtde", 90);
    grade::LigaValores(Q_InventarioEFD, qtd, cxGrid1->addColumn("VL_UNIT", "Valor", 100));
    cxGrid1->addColumn("VL_ITEM", "Total Item", 100).setSummary(ui::SummaryKind::Sum, "0.00");
    cxGrid1->setFooterVisible(true);
    cxGrid1->setMinimumHeight(180);
    cxGrid1->onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        const int coluna = cxGrid1->selectedColumn();
        if (key == Qt::Key_F3 && coluna >= 0 && cxGrid1->column(coluna).fieldName() == "COD_ITEM") {
            key = 0;
            cxGrid1DBTableView1COD_ITEMPropertiesButtonClick();
        }
    };
    v->addWidget(cxGrid1, 1);

    PopupMenu4 = new ui::PopupMenu(this, "PopupMenu4");
    Adiciona3 = &PopupMenu4->addItem("Adiciona3", "Adiciona", QKeySequence(Qt::Key_Insert),
                                     [this] { Adiciona3Click(); });
    Modifica3 =
        &PopupMenu4->addItem("Modifica3", "Modifica", QKeySequence(Qt::ALT | Qt::Key_Return));
    Modifica3->setEnabled(false);
    Exclui3 = &PopupMenu4->addItem("Exclui3", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                   [this] { Exclui3Click(); });
    PopupMenu4->attachTo(cxGrid1);
}

void TF_ExportacaoEFD203::ReabreInventarioEFD() {
    Q_InventarioEFD.close();
    Q_InventarioEFD.paramByName("empresa").setAsString(std::to_string(EmpresaDespachada()));
    Q_InventarioEFD.paramByName("data_inicial").setAsDate(Data(Edit_Data_Inicial));
    Q_InventarioEFD.paramByName("data_final").setAsDate(Data(Edit_Data_Final));
    Q_InventarioEFD.paramByName("data_base").setAsDate(Data(cxDateEdit1));
    Q_InventarioEFD.open();
}

void TF_ExportacaoEFD203::Q_InventarioEFDAfterInsert() {
    grade::PreencheNovaLinha(Q_InventarioEFD, std::to_string(EmpresaDespachada()),
                             db::Value(Data(Edit_Data_Inicial)), db::Value(Data(Edit_Data_Final)),
                             db::Value(Data(cxDateEdit1)));
}

void TF_ExportacaoEFD203::b_AdicionaProdutoClick() {
    if (!Q_InventarioEFD.active())
        return;
    Q_InventarioEFD.insert();
    cxGrid1->setFocus();
}

void TF_ExportacaoEFD203::Adiciona3Click() {
    if (b_AdicionaProduto->isEnabled())
        b_AdicionaProdutoClick();
}

void TF_ExportacaoEFD203::b_ExcluiProdutoClick() {
    grade::ExcluiItem(Q_InventarioEFD);
}

void TF_ExportacaoEFD203::Exclui3Click() {
    if (b_ExcluiProduto->isEnabled())
        b_ExcluiProdutoClick();
}

void TF_ExportacaoEFD203::cxGrid1DBTableView1COD_ITEMPropertiesButtonClick() {
    if (const auto codigo = grade::EscolheItem(
            Q_InventarioEFD, versao_.codigo == "003" ? kSqlPesquisaItem003 : kSqlPesquisaItem))
        PreencheItem(*codigo);
}

// 2010 finds the code by its first letter, a product or a material; 2.0.3 among the search's
// rows.
void TF_ExportacaoEFD203::PreencheItem(const std::string &codigo) {
    if (versao_.codigo != "003") {
        grade::PreencheItem(Q_InventarioEFD, kSqlDescricaoItem, codigo);
        return;
    }
    const DescricaoItem item = DescricaoItem003(codigo);
    Q_InventarioEFD.fieldByName("DESCRICAO").setValue(item.descricao);
    Q_InventarioEFD.fieldByName("UNID").setValue(item.unidade);
}

// Only while a row is edited: an unknown code is taken and clears the description and unit.
void TF_ExportacaoEFD203::cxGrid1DBTableView1COD_ITEMPropertiesValidate(ui::CellValidation &v) {
    if (!grade::Editando(Q_InventarioEFD))
        return;
    const std::string codigo = common::AllTrim(v.text);
    Q_InventarioEFD.fieldByName("COD_ITEM")
        .setValue(codigo.empty() ? db::Value() : db::Value(codigo));
    PreencheItem(codigo);
    v.stored = true;
}

} // namespace efd
