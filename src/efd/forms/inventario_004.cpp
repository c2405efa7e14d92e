// The saved inventory of the first-generation writer: the load of "Opção de Inclusão" with its
// confirmation and audit entry, and the rebuild of the dispatched company's rows of the period
// and base date.
#include "efd/forms/exportacao_004.h"

#include "efd/forms/grade_inventario.h"

#include "efd/v004/layout.h"
#include "efd/v018/consultas.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "ui/dialogs.h"

namespace efd {

namespace {

const char *const kSqlApagaInventario = R"(DELETE FROM KORVA_FIS.INVENTARIO_EFD
 WHERE EMPRESA LIKE :empresa
   AND DATA_INICIAL = TRUNC(:data_inicial) AND DATA_FINAL = TRUNC(:data_final)
   AND DATA_BASE = TRUNC(:data_base))";

// Total Item rounded to two: H005 is the sum of its H010 lines.
const char *const kSqlInsereInventario = R"(INSERT INTO KORVA_FIS.INVENTARIO_EFD
       (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_BASE, COD_ITEM, DESCRICAO,
        UNID, QTD, VL_UNIT, VL_ITEM)
VALUES (KORVA_FIS.SQ_INVENTARIO_EFD.NEXTVAL, :empresa, TRUNC(:data_inicial), TRUNC(:data_final),
        TRUNC(:data_base), :cod_item, :descricao, :unid, :qtd, :vl_unit, ROUND(:vl_item, 2)))";

} // namespace

void TF_ExportacaoEFD203::CheckBox1Click() {
    if (Selecao()) {
        CheckBox1ClickSelecao();
        return;
    }
    const bool edita = CheckBox1->isChecked();
    // Company, period and base date may change again.
    for (QWidget *w : std::initializer_list<QWidget *>{MemoEmpresa, Edit_Data_Inicial,
                                                       Edit_Data_Final, cxDateEdit1}) {
        w->setEnabled(true);
        ui::paintReadOnly(w, false);
    }
    inventarioCarregado_ = false;
    Q_InventarioEFD.close();
    GroupBox1->setVisible(edita);
    Label5->setVisible(edita);
    cxRadioGroup3->setVisible(edita);
    SpeedButton1->setEnabled(edita);
    b_AdicionaProduto->setEnabled(false);
    b_ExcluiProduto->setEnabled(false);
    B_Imprime->setEnabled(!edita);
    Redimensiona(edita ? 621 : 350);
}

void TF_ExportacaoEFD203::cxRadioGroup3Click() {
    inventarioCarregado_ = false;
    Q_InventarioEFD.close();
}

void TF_ExportacaoEFD203::SpeedButton1Click() {
    if (Selecao()) {
        SpeedButton1ClickSelecao();
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{MemoEmpresa, Edit_Data_Inicial,
                                                       Edit_Data_Final, cxDateEdit1}) {
        w->setEnabled(false);
        ui::paintReadOnly(w, true);
    }
    B_Imprime->setEnabled(true);
    const int opcao = cxRadioGroup3->itemIndex();
    if (opcao < 0 || opcao > 2)
        return;
    if (ui::messageBox(kPerguntasInventario[opcao], ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) != ui::ModalResult::Yes)
        ui::silentAbort();
    const std::string empresa = std::to_string(EmpresaDespachada());
    common::LogAuditoriaAtivo = true;
    common::GravaLogAuditoria(" Empresa: " + empresa + " Período: " + Edit_Data_Inicial->value() +
                                  " a " + Edit_Data_Final->value() +
                                  " Data Base: " + cxDateEdit1->value() +
                                  " Opção de Inclusão: " + kOpcoesInventario[opcao],
                              "Insert", "F_ExportacaoEFD");
    if (opcao == 1) {
        // Saved rows with a quantity stay as they are; without, the stock fills them.
        db::Query salvas;
        salvas.setSql(R"(SELECT 1 FROM KORVA_FIS.INVENTARIO_EFD
 WHERE EMPRESA = :empresa
   AND DATA_INICIAL = TRUNC(:data_inicial) AND DATA_FINAL = TRUNC(:data_final)
   AND DATA_BASE = TRUNC(:data_base)
 GROUP BY COD_ITEM
HAVING SUM(QTD) > 0)");
        salvas.paramByName("empresa").setAsString(empresa);
        salvas.paramByName("data_inicial").setAsDate(Data(Edit_Data_Inicial));
        salvas.paramByName("data_final").setAsDate(Data(Edit_Data_Final));
        salvas.paramByName("data_base").setAsDate(Data(cxDateEdit1));
        salvas.open();
        if (salvas.isEmpty())
            gera_inventario(empresa);
    } else {
        gera_inventario(empresa);
    }
    ReabreInventarioEFD();
    inventarioCarregado_ = true;
    b_AdicionaProduto->setEnabled(true);
    b_ExcluiProduto->setEnabled(true);
    B_Imprime->setEnabled(true);
}

// The base date's rows are replaced in one transaction: a failure keeps the saved inventory.
void TF_ExportacaoEFD203::gera_inventario(const std::string &empresa) {
    const db::DateTime inicio = Data(Edit_Data_Inicial), fim = Data(Edit_Data_Final),
                       base = Data(cxDateEdit1);
    auto periodo = [&](db::Query &q) {
        q.paramByName("empresa").setAsString(empresa);
        q.paramByName("data_inicial").setAsDate(inicio);
        q.paramByName("data_final").setAsDate(fim);
        q.paramByName("data_base").setAsDate(base);
    };
    db::Query estoque;
    common::EmTransacao(estoque.database(), [&] {
        db::Query apaga;
        apaga.setSql(kSqlApagaInventario);
        periodo(apaga);
        apaga.execSql();
        if (cxRadioGroup3->itemIndex() != 2) {
            // A layout of its own item codes brings its own rebuild.
            const auto proprio = layout_.consultas.find("Q_Inventario");
            estoque.setSql(proprio != layout_.consultas.end() ? proprio->second
                                                              : EstoqueDaEmpresa(kSqlInventario));
            periodo(estoque);
            estoque.paramByName("codigo_empresa").setAsFloat(EmpresaDespachada());
            estoque.paramByName("custo").setAsInteger(0);
            estoque.paramByName("sequencial_tabela_preco").setValue(db::Value());
            estoque.paramByName("ultimo_processamento").setAsString("N");
            estoque.paramByName("situacao").setAsString("#");
            estoque.open();
            db::Query insere;
            insere.setSql(kSqlInsereInventario);
            for (; !estoque.eof(); estoque.next()) {
                periodo(insere);
                for (const char *c : {"cod_item", "descricao", "unid"})
                    insere.paramByName(c).setAsString(estoque.fieldByName(c).asString());
                for (const char *c : {"qtd", "vl_unit", "vl_item"})
                    insere.paramByName(c).setAsFloat(estoque.fieldByName(c).asFloat());
                insere.execSql();
            }
        }
    });
}

} // namespace efd
