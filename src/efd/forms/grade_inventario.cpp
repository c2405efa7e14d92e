#include "efd/forms/grade_inventario.h"

#include "common/rotinas_banco.h"
#include "framework/pesquisa_global5.h"

#include "ui/datalink.h"
#include "ui/dbgrid.h"
#include "ui/dialogs.h"

#include "platform/db/numtext.h"

namespace efd::grade {

namespace {

const char *const kSqlInsere =
    R"(INSERT INTO KORVA_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL,
       DATA_BASE, COD_ITEM, DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM)
VALUES (:ID_INVENTARIO_EFD, :EMPRESA, TRUNC(:DATA_INICIAL), TRUNC(:DATA_FINAL),
        TRUNC(:DATA_BASE), :COD_ITEM, :DESCRICAO, :UNID, :QTD, :VL_UNIT, :VL_ITEM))";
const char *const kSqlAltera = R"(UPDATE KORVA_FIS.INVENTARIO_EFD
   SET COD_ITEM = :COD_ITEM, DESCRICAO = :DESCRICAO, UNID = :UNID, QTD = :QTD,
       VL_UNIT = :VL_UNIT, VL_ITEM = :VL_ITEM
 WHERE ID_INVENTARIO_EFD = :OLD_ID_INVENTARIO_EFD)";
const char *const kSqlExclui =
    "DELETE FROM KORVA_FIS.INVENTARIO_EFD WHERE ID_INVENTARIO_EFD = :OLD_ID_INVENTARIO_EFD";

} // namespace

void FormataValores(db::Query &inventario) {
    inventario.setFieldDisplayFormat("QTD", ",0.000");
    inventario.setFieldDisplayFormat("VL_UNIT", ",0.000000");
    inventario.setFieldDisplayFormat("VL_ITEM", ",0.00");
}

void PreencheNovaLinha(db::Query &inventario, const std::string &empresa, const db::Value &inicio,
                       const db::Value &fim, const db::Value &base) {
    inventario.fieldByName("ID_INVENTARIO_EFD")
        .setAsFloat(common::ProximoSequencial("KORVA_FIS.SQ_INVENTARIO_EFD"));
    inventario.fieldByName("EMPRESA").setAsString(empresa);
    inventario.fieldByName("DATA_INICIAL").setValue(inicio);
    inventario.fieldByName("DATA_FINAL").setValue(fim);
    inventario.fieldByName("DATA_BASE").setValue(base);
}

void LigaAtualizacao(db::Query &inventario, db::UpdateSql &atualizacao,
                     std::function<void()> novaLinha) {
    atualizacao.insertSql().setText(kSqlInsere);
    atualizacao.modifySql().setText(kSqlAltera);
    atualizacao.deleteSql().setText(kSqlExclui);
    inventario.setCachedUpdates(true);
    inventario.setUpdateObject(&atualizacao);
    inventario.afterOpen = [](db::Query &q) { FormataValores(q); };
    inventario.afterInsert = [novaLinha = std::move(novaLinha)](db::Query &) { novaLinha(); };
    inventario.afterPost = [](db::Query &q) { GravaAlteracao(q); };
    inventario.afterDelete = [](db::Query &q) { GravaAlteracao(q); };
}

void LigaValores(db::Query &inventario, ui::GridColumn &qtd, ui::GridColumn &unitario) {
    qtd.onValidate = [&inventario](ui::CellValidation &c) { DigitaValor(inventario, "QTD", c); };
    unitario.onValidate = [&inventario](ui::CellValidation &c) {
        DigitaValor(inventario, "VL_UNIT", c);
    };
}

void GravaAlteracao(db::Query &inventario) {
    inventario.applyUpdates();
    inventario.commitUpdates();
}

bool Editando(const db::Query &inventario) {
    return inventario.state() == db::DataSetState::Edit ||
           inventario.state() == db::DataSetState::Insert;
}

void PreencheItem(db::Query &inventario, const char *sql, const std::string &codigo) {
    db::Query q("Data_Base");
    q.setSql(sql);
    q.paramByName("codigo").setAsString(codigo);
    q.open();
    inventario.fieldByName("DESCRICAO")
        .setValue(q.isEmpty() ? db::Value() : q.fieldByName("DESCRICAO").value());
    inventario.fieldByName("UNID").setValue(q.isEmpty() ? db::Value()
                                                        : q.fieldByName("UNIDADE").value());
}

std::optional<std::string> EscolheItem(db::Query &inventario, const char *pesquisa) {
    if (!inventario.active())
        return std::nullopt;
    const db::Value codigo =
        framework::F_PesquisaGlobal5->Open(pesquisa, 1, 2, 3, framework::pgWordSearch);
    if (codigo.isNull())
        return std::nullopt;
    if (!Editando(inventario))
        inventario.edit();
    inventario.fieldByName("COD_ITEM").setAsString(codigo.toString());
    return codigo.toString();
}

void DigitaValor(db::Query &inventario, const char *campo, ui::CellValidation &v) {
    if (!Editando(inventario))
        inventario.edit();
    ui::storeTyped(inventario.fieldByName(campo), v.text);
    const double qtd = inventario.fieldByName("QTD").asFloat();
    const double unitario = inventario.fieldByName("VL_UNIT").asFloat();
    inventario.fieldByName("VL_ITEM").setAsFloat(db::numbers::roundDecimal(qtd * unitario, 2));
    v.stored = true;
}

void ExcluiItem(db::Query &inventario) {
    if (!inventario.active() || inventario.isEmpty())
        return;
    if (ui::messageBox("Deseja excluir registro?", ui::MessageKind::Confirmation,
                       ui::Buttons::YesNo) == ui::ModalResult::Yes)
        inventario.deleteRecord();
}

} // namespace efd::grade
