// The saved inventory of the EFD writer form (KORVA_FIS.INVENTARIO_EFD): its grid, where each
// posted or deleted row is written and committed at once, and its rebuild from the stock.
#include "efd/forms/exportacao.h"

#include "efd/forms/grade_inventario.h"
#include "efd/v018/consultas.h"

#include "efd/sql/inventario.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "framework/pesquisa_global5.h"

#include "ui/datalink.h"
#include "ui/dbgrid.h"
#include "ui/dialogs.h"
#include "ui/menu.h"

#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/numtext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace efd {

namespace {

const char *const kSqlInventarioEFD =
    R"(SELECT I.ID_INVENTARIO_EFD, I.EMPRESA, I.DATA_INICIAL, I.DATA_FINAL, I.DATA_BASE,
       I.COD_ITEM, I.DESCRICAO, I.UNID, I.QTD, I.VL_UNIT, I.VL_ITEM, I.IND_PROP,
       I.COD_PART, I.CODIGO_ALMOXARIFADO,
       )" EFD_TIPO_ESTOQUE("I.IND_PROP") R"( TIPO,
       E.NOME NOME_ENTIDADE_TERCEIRO
  FROM KORVA_FIS.INVENTARIO_EFD I
  LEFT JOIN KORVA_VEN.ENTIDADE E ON TO_CHAR(E.ID_ENTIDADE) = I.COD_PART
 WHERE I.EMPRESA = :empresa
   AND I.DATA_INICIAL = :data_inicial AND I.DATA_FINAL = :data_final
   AND I.DATA_BASE = :data_base
 ORDER BY I.COD_ITEM, I.ID_INVENTARIO_EFD)";

} // namespace

namespace {

// The base date's saved inventory of the period goes before the new rows come in.
const char *const kSqlApagaInventario = R"(DELETE FROM KORVA_FIS.INVENTARIO_EFD
 WHERE EMPRESA = :empresa
   AND DATA_INICIAL = :data_inicial AND DATA_FINAL = :data_final
   AND DATA_BASE = :data_base)";

const char *const kSqlInsereInventario = R"(INSERT INTO KORVA_FIS.INVENTARIO_EFD
       (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO,
        UNID, QTD, VL_UNIT, VL_ITEM, IND_PROP, COD_PART, CODIGO_ALMOXARIFADO)
VALUES (KORVA_FIS.SQ_INVENTARIO_EFD.NEXTVAL, :empresa, TRUNC(:data_inicial), TRUNC(:data_final),
        TRUNC(:data_base), :cod_item, :descricao, :unid, :qtd, :vl_unit, :vl_item, :ind_prop,
        :cod_part, :codigo_almoxarifado))";

// Every material of type "M" or "S" as "M" + its code, and every product.
const char *const kSqlPesquisaItem = R"(SELECT 'M' || TO_CHAR(M.CODIGO_MATERIAL) "Código",
       M.NOME "Descrição", M.UNIDADE_MEDIDA "Unidade"
  FROM KORVA_MAT.MATERIAL M
 WHERE M.TIPO_MATERIAL IN ('M', 'S')
UNION ALL
SELECT TO_CHAR(P.CODIGO_PRODUTO), P.DESCRICAO, M.UNIDADE_MEDIDA
  FROM KORVA_VEN.PRODUTO P
  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL)";

const char *const kSqlDescricaoItem = R"(SELECT DESCRICAO, UNIDADE FROM (
SELECT 'M' || TO_CHAR(M.CODIGO_MATERIAL) CODIGO, M.NOME DESCRICAO, M.UNIDADE_MEDIDA UNIDADE
  FROM KORVA_MAT.MATERIAL M
 WHERE M.TIPO_MATERIAL IN ('M', 'S')
UNION ALL
SELECT TO_CHAR(P.CODIGO_PRODUTO), P.DESCRICAO, M.UNIDADE_MEDIDA
  FROM KORVA_VEN.PRODUTO P
  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL)
 WHERE CODIGO = :codigo)";

void ligaPeriodo(db::Query &q, const std::string &empresa, db::DateTime inicio, db::DateTime fim,
                 const std::optional<db::DateTime> &base) {
    q.paramByName("empresa").setAsString(empresa);
    q.paramByName("data_inicial").setAsDate(inicio);
    q.paramByName("data_final").setAsDate(fim);
    db::Param &b = q.paramByName("data_base");
    if (base) {
        b.setAsDate(*base);
    } else {
        b.setDataType(db::DataType::Date);
        b.clear();
    }
}

void texto(db::Param &p, const db::Value &v) {
    p.setDataType(db::DataType::Text);
    if (v.isNull())
        p.clear();
    else
        p.setAsString(v.toString());
}

void numero(db::Param &p, const db::Value &v) {
    p.setDataType(db::DataType::Float);
    if (v.isNull())
        p.clear();
    else
        p.setAsFloat(v.toFloat());
}

} // namespace

void TF_ExportacaoEFD316::MontaGradeInventario() {
    auto *v = new QVBoxLayout(GroupBox1);
    auto *botoes = new QHBoxLayout;
    b_AdicionaProduto = new ui::SpeedButton(GroupBox1, "b_AdicionaProduto");
    b_AdicionaProduto->setCaption("Inclui Item");
    b_AdicionaProduto->onClick = [this] { b_AdicionaProdutoClick(); };
    b_ExcluiProduto = new ui::SpeedButton(GroupBox1, "b_ExcluiProduto");
    b_ExcluiProduto->setCaption("Exclui Item");
    b_ExcluiProduto->onClick = [this] { b_ExcluiProdutoClick(); };
    botoes->addWidget(b_AdicionaProduto);
    botoes->addWidget(b_ExcluiProduto);
    botoes->addStretch(1);
    v->addLayout(botoes);

    Q_InventarioEFD.setSql(kSqlInventarioEFD);
    grade::LigaAtualizacao(Q_InventarioEFD, Upd_InventarioEFD,
                           [this] { Q_InventarioEFDAfterInsert(); });
    Q_Inventario.setSql(layout_.consultas.at("Q_Inventario"));

    cxGrid1 = new ui::DBGrid(GroupBox1, "cxGrid1");
    cxGrid1->setDataSource(&DS_InventarioEFD);
    ui::GridColumn &codigo = cxGrid1->addColumn("COD_ITEM", "Código", 90);
    codigo.onButtonClick = [this] { cxGrid1DBTableView1COD_ITEMPropertiesButtonClick(); };
    codigo.onValidate = [this](ui::CellValidation &c) {
        cxGrid1DBTableView1COD_ITEMPropertiesValidate(c);
    };
    codigo.setSummary(ui::SummaryKind::Count, "0");
    // 2.0.11 and older fill the description and unit from the item's code alone.
    cxGrid1->addColumn("DESCRICAO", "Descrição Item", 260).setReadOnly(SemConta());
    // 2.0.18, 2.0.19 and 2.0.11 and older save no owner: their grid shows none.
    if (versao_.codigo != kVersao218.codigo && versao_.codigo != kVersao219.codigo && !SemConta()) {
        cxGrid1->addColumn("TIPO", "Tipo Estoque", 150).setReadOnly(true);
        cxGrid1->addColumn("NOME_ENTIDADE_TERCEIRO", "Entidade Terceiro", 150).setReadOnly(true);
    }
    cxGrid1->addColumn("UNID", "Unid", 45).setReadOnly(SemConta());
    ui::GridColumn &qtd = cxGrid1->addColumn("QTD", "Qtde", 80);
    grade::LigaValores(Q_InventarioEFD, qtd, cxGrid1->addColumn("VL_UNIT", "Valor", 90));
    cxGrid1->addColumn("VL_ITEM", "Total Item", 90).setSummary(ui::SummaryKind::Sum, "0.00");
    cxGrid1->setFooterVisible(true);
    cxGrid1->setMinimumHeight(160);
    cxGrid1->onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        const int coluna = cxGrid1->selectedColumn();
        if (key == Qt::Key_F3 && !cxGrid1->readOnly() && coluna >= 0 &&
            cxGrid1->column(coluna).fieldName() == "COD_ITEM") {
            key = 0;
            cxGrid1DBTableView1COD_ITEMPropertiesButtonClick();
        }
    };
    v->addWidget(cxGrid1, 1);

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    Adiciona3 = &PopupMenu1->addItem("Adiciona3", "Adiciona", QKeySequence(Qt::Key_Insert),
                                     [this] { Adiciona3Click(); });
    Modifica3 = &PopupMenu1->addItem("Modifica3", "Modifica");
    Modifica3->setEnabled(false);
    Exclui3 = &PopupMenu1->addItem("Exclui3", "Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                   [this] { Exclui3Click(); });
    PopupMenu1->attachTo(cxGrid1);

    // The block H options' handlers.
    chkRegistroH010->onClick = [this] { chkRegistroH010Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    cxRadioGroup3->onClick = [this] { cxRadioGroup3Click(); };
    cxRadioGroup2ValorUnitario->onClick = [this] { cxRadioGroup2ValorUnitarioClick(); };
    Btn_TabelaPreco->onClick = [this] { Btn_TabelaPrecoClick(); };
    b_conta_contabil->onClick = [this] { b_conta_contabilClick(); };
    DBEdtConta->onExit = [this] { DBEdtContaExit(); };
    onKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && activeControl() == Ed_TabelaPreco) {
            key = 0;
            Btn_TabelaPrecoClick();
        } else if (key == Qt::Key_F3 && activeControl() == DBEdtConta) {
            key = 0;
            b_conta_contabilClick();
        }
    };
}

void TF_ExportacaoEFD316::ReabreInventarioEFD() {
    Q_InventarioEFD.close();
    ligaPeriodo(Q_InventarioEFD, std::to_string(v_CodigoEmpresa), v_DataInicial, v_DataFinal,
                DataBase());
    Q_InventarioEFD.open();
}

void TF_ExportacaoEFD316::AbrirQueryInventario(db::Query &q, const std::string &ultimo) {
    q.close();
    ligaPeriodo(q, std::to_string(v_CodigoEmpresa), v_DataInicial, v_DataFinal, DataBase());
    q.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
    // 2.0.11 and older read no inactive items' option, 2.0.9B and 2.0.4B no basis either.
    if (db::Param *p = q.params().find("custo"))
        p->setAsInteger(cxRadioGroup2ValorUnitario->itemIndex());
    if (db::Param *p = q.params().find("sequencial_tabela_preco"))
        p->setAsFloat(nSeq_TabelaPreco);
    q.paramByName("ultimo_processamento").setAsString(ultimo);
    if (db::Param *p = q.params().find("situacao"))
        p->setAsString(chkItensInativos->isChecked() ? "B" : "T");
    q.open();
}

void TF_ExportacaoEFD316::cxRadioGroup3Click() {
    Q_InventarioEFD.close();
}

void TF_ExportacaoEFD316::SpeedButton1Click() {
    cxdDataBase->setEnabled(false);
    B_Imprime->setEnabled(true);
    const int opcao = cxRadioGroup3->itemIndex();
    if (opcao < 0 || opcao > 2)
        return;
    const auto base = DataBase();
    if (!base) {
        ui::messageBox("Informe a Data Base do inventário!", ui::MessageKind::Warning);
        cxdDataBase->setEnabled(true);
        ui::silentAbort();
    }
    if (ui::messageBox(kPerguntasInventario[opcao], ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) != ui::ModalResult::Yes)
        ui::silentAbort();

    common::LogAuditoriaAtivo = true;
    // Layouts 2.0.14 and 2.0.13 name the writer's company, the others the session's.
    const int daLinha =
        Leiaute214OuAnterior() && !SemConta() ? v_CodigoEmpresa : common::EmpresaAtual();
    common::GravaLogAuditoria(" Empresa: " + std::to_string(daLinha) +
                                  " Período: " + db::dates::formatDate(v_DataInicial) + " a " +
                                  db::dates::formatDate(v_DataFinal) +
                                  " Data Base: " + cxdDataBase->value() +
                                  " Opção de Inclusão: " + kOpcoesInventario[opcao],
                              "Insert", "F_ExportacaoEFD");
    const std::string empresa = std::to_string(v_CodigoEmpresa);
    if (opcao == 1) {
        // Saved rows stay as they are; an empty saved inventory is filled from the stock.
        AbrirQueryInventario(Q_Inventario, "S");
        if (Q_Inventario.isEmpty()) {
            AbrirQueryInventario(Q_Inventario, "N");
            gera_inventario(empresa);
        }
    } else {
        if (opcao == 0)
            AbrirQueryInventario(Q_Inventario, "N");
        gera_inventario(empresa);
    }
    Q_Inventario.close();
    ReabreInventarioEFD();
    b_AdicionaProduto->setEnabled(true);
    b_ExcluiProduto->setEnabled(true);
    B_Imprime->setEnabled(true);
}

// The base date's rows are replaced in one transaction: a failure keeps the saved inventory.
void TF_ExportacaoEFD316::gera_inventario(const std::string &empresa) {
    const auto base = DataBase();
    common::EmTransacao(Q_InventarioEFD.database(), [&] {
        db::Query apaga("Data_Base");
        apaga.setSql(kSqlApagaInventario);
        ligaPeriodo(apaga, empresa, v_DataInicial, v_DataFinal, base);
        apaga.execSql();
        if (cxRadioGroup3->itemIndex() != 2 && Q_Inventario.active()) {
            db::Query insere("Data_Base");
            insere.setSql(kSqlInsereInventario);
            for (Q_Inventario.first(); !Q_Inventario.eof(); Q_Inventario.next()) {
                ligaPeriodo(insere, empresa, v_DataInicial, v_DataFinal, base);
                auto campo = [this](const char *nome) {
                    return Q_Inventario.fieldByName(nome).value();
                };
                texto(insere.paramByName("cod_item"), campo("COD_ITEM"));
                texto(insere.paramByName("descricao"), campo("DESCRICAO"));
                texto(insere.paramByName("unid"), campo("UNID"));
                numero(insere.paramByName("qtd"), campo("QTD"));
                numero(insere.paramByName("vl_unit"), campo("VL_UNIT"));
                numero(insere.paramByName("vl_item"), campo("VL_ITEM"));
                numero(insere.paramByName("ind_prop"), campo("IND_PROP"));
                const db::Value parte = campo("COD_PART");
                const auto n = parte.isNull() ? std::nullopt : db::numbers::parse(parte.toString());
                const bool terceiro = n && *n > 0;
                texto(insere.paramByName("cod_part"), terceiro ? parte : db::Value());
                // The warehouse as the query gives it: a third party's, or every one where
                // the layout saves a line per warehouse.
                texto(insere.paramByName("codigo_almoxarifado"), campo("CODIGO_ALMOXARIFADO"));
                insere.execSql();
            }
        }
    });
}

void TF_ExportacaoEFD316::Q_InventarioEFDAfterInsert() {
    const auto base = DataBase();
    grade::PreencheNovaLinha(Q_InventarioEFD, std::to_string(v_CodigoEmpresa),
                             db::Value(v_DataInicial), db::Value(v_DataFinal),
                             base ? db::Value(*base) : db::Value());
}

void TF_ExportacaoEFD316::b_AdicionaProdutoClick() {
    Q_InventarioEFD.insert();
    cxGrid1->setFocus();
}

void TF_ExportacaoEFD316::Adiciona3Click() {
    if (b_AdicionaProduto->isEnabled())
        b_AdicionaProdutoClick();
}

void TF_ExportacaoEFD316::b_ExcluiProdutoClick() {
    grade::ExcluiItem(Q_InventarioEFD);
}

void TF_ExportacaoEFD316::Exclui3Click() {
    if (b_ExcluiProduto->isVisible())
        b_ExcluiProdutoClick();
}

void TF_ExportacaoEFD316::BuscaDescricaoItem(const std::string &codigo) {
    grade::PreencheItem(Q_InventarioEFD, kSqlDescricaoItem, codigo);
}

void TF_ExportacaoEFD316::cxGrid1DBTableView1COD_ITEMPropertiesButtonClick() {
    if (const auto codigo = grade::EscolheItem(Q_InventarioEFD, kSqlPesquisaItem))
        BuscaDescricaoItem(*codigo);
}

void TF_ExportacaoEFD316::cxGrid1DBTableView1COD_ITEMPropertiesValidate(ui::CellValidation &v) {
    if (!grade::Editando(Q_InventarioEFD))
        Q_InventarioEFD.edit();
    const std::string codigo = common::AllTrim(v.text);
    Q_InventarioEFD.fieldByName("COD_ITEM")
        .setValue(codigo.empty() ? db::Value() : db::Value(codigo));
    BuscaDescricaoItem(codigo);
    v.stored = true;
}

// The confirmation of each inclusion option and its name in the audit text.
const char *const kPerguntasInventario[] = {
    "A Opção de Inclusão escolhida irá sobrepor os Valores do Último Processamento feito para "
    "esta Empresa e Período, com os Valores do Sistema. Deseja Continuar?",
    "A Opção de Inclusão escolhida irá trazer os dados do Último Processamento feito para esta "
    "Empresa e Período. Deseja Continuar?",
    "A Opção de Inclusão escolhida irá APAGAR os dados do Último Processamento feito para esta "
    "Empresa e Período. Deseja Continuar?"};
const char *const kOpcoesInventario[] = {"Valores do Sistema", "Último Processamento", "Vazio"};

} // namespace efd
