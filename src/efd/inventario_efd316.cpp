// The block H options of the EFD writer form: how the inventory query is bound for the run.
#include "efd/exportacao_efd316.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "ui/dialogs.h"

#include "platform/db/datetime.h"

namespace efd {

// Reads the form's controls into named values on the run. Being const, it takes nSeq_TabelaPreco
// as it stands, so PreparaInventario has to have resolved the price table beforehand.
void TF_ExportacaoEFD316::DefineOpcoesInventario(Execucao &e) const {
    // Text that does not parse as a date, blank or malformed, is not rejected here: data_base is
    // then defined as Null.
    const auto base = db::dates::parse(common::AllTrim(cxdDataBase->value()));
    e.define("data_base", base ? db::Value(*base) : db::Value());
    e.define("custo", db::Value(cxRadioGroup2ValorUnitario->itemIndex()));
    e.define("sequencial_tabela_preco", db::Value(nSeq_TabelaPreco));
    e.define("codigo_conta_contabil",
             vconta_contabil ? db::Value(*vconta_contabil) : db::Value());
    e.define("situacao", db::Value(chkItensInativos->isChecked() ? "B" : "T"));
    // The saved inventory is read only while its items are edited and the option asks for it.
    const bool salvo = chkRegistroH010->isChecked() && cxRadioGroup3->itemIndex() != 0;
    // Both conditions are needed: with the H010 box off, option 1 of cxRadioGroup3 still gives
    // "N".
    e.define("ultimo_processamento", db::Value(salvo ? "S" : "N"));
    e.define("empresa", db::Value(std::to_string(v_CodigoEmpresa)));
}

// Covers a price table number whose exit handler has not set the sequence yet; it matters only for
// unit value option 2.
void TF_ExportacaoEFD316::PreparaInventario() {
    if (CheckBox2->isChecked() && cxRadioGroup2ValorUnitario->itemIndex() == 2 &&
        nSeq_TabelaPreco == 0)
        Ed_TabelaPrecoExit();
}

void TF_ExportacaoEFD316::Ed_TabelaPrecoExit() {
    const std::string numero = common::AllTrim(Ed_TabelaPreco->value());
    // Blank and "0" both mean no table, so the sequence goes back to 0 without a lookup.
    if (numero.empty() || numero == "0") {
        L_DescricaoTabela->setCaption("<Nenhuma>");
        Ed_TabelaPreco->setValue("0");
        nSeq_TabelaPreco = 0;
        return;
    }
    const db::Value descricao = common::BuscaValor("KORVA_VEN.TABELA_PRECO", "DESCRICAO",
                                                   "NUMERO_TABELA", "CANCELADO = 0",
                                                   db::Value(numero));
    // The lines below count on silentAbort not returning, since they use the description found.
    if (descricao.isNull()) {
        ui::messageBox("Tabela de Preço não cadastrada ou está cancelada!", ui::MessageKind::Error);
        Ed_TabelaPreco->setValue("");
        Ed_TabelaPreco->setFocus();
        ui::silentAbort();
    }
    L_DescricaoTabela->setCaption(descricao.toString());
    // Same number and same filter as the description's lookup, so a cancelled table is not picked
    // here either.
    nSeq_TabelaPreco = common::BuscaValor("KORVA_VEN.TABELA_PRECO", "SEQUENCIAL_TABELA_PRECO",
                                          "NUMERO_TABELA", "CANCELADO = 0", db::Value(numero))
                           .toFloat();
}

} // namespace efd
