#pragma once

#include "framework/detail_grid5.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"
#include "ui/dbgrid.h"

#include <string>

namespace apuracao {

class TF_ApuracaoICMSInserirCadHistorico;

// One document of an ICMS adjustment entry (a row of the entry form's Q_Documentos) and its
// items, which are written one by one as they are typed.
class TF_ApuracaoICMSInserirDocumentos : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_ApuracaoICMSInserirDocumentos(TF_ApuracaoICMSInserirCadHistorico &AOwner);
    ~TF_ApuracaoICMSInserirDocumentos() override;

    TF_ApuracaoICMSInserirCadHistorico &Lancamento;
    db::Query &Q_Itens;
    db::UpdateSql &UPD_Itens;
    db::DataSource &DS_Itens;

    ui::DBEdit *DBEDocumento = nullptr;
    ui::DBRadioGroup *DBRDG_Tipo = nullptr;
    ui::Label *LBLEmitente = nullptr;
    ui::DBEdit *DBEEmitente = nullptr;
    ui::SpeedButton *B_Emitente = nullptr;
    ui::DBText *DBTEmitente = nullptr;
    ui::DBEdit *DBESerie = nullptr;
    ui::DBEdit *DBESubSerie = nullptr;
    ui::DBEdit *DBEModelo = nullptr;
    ui::SpeedButton *B_Modelo = nullptr;
    ui::DBText *DBTModelo = nullptr;
    ui::DBDateEdit *CXD_Emissao = nullptr;
    ui::DBEdit *DBEChaveAcesso = nullptr;
    ui::GroupBox *GB_Itens = nullptr;
    ui::DBGrid *CXG_Itens = nullptr;
    ui::SpeedButton *B_Add = nullptr;
    ui::SpeedButton *B_Remove = nullptr;

    void FormShow() override;
    void B_GravaClick() override;
    void B_SairClick() override;
    void DBRDG_TipoClick();
    void DBEEmitenteExit();
    void DBEModeloExit();
    void B_EmitenteClick();
    void B_ModeloClick();
    void B_AddClick();
    void B_RemoveClick();
    void Q_ItensBeforeOpen();
    void Q_ItensAfterOpen();
    void CXG_ItensDBTableView1Column1PropertiesValidate(ui::CellValidation &v);
    void CXG_ItensDBTableView1Column3PropertiesValidate(ui::CellValidation &v);

private:
    void HabilitaChaveAcesso(const db::Value &Modelo);
    void ValidaValorAjusteItens();
    db::Query &Documento() const;
    double SomaItens() const;
};

extern TF_ApuracaoICMSInserirDocumentos *F_ApuracaoICMSInserirDocumentos;

} // namespace apuracao
