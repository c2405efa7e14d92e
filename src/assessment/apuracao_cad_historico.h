#pragma once

#include "framework/entry_grid5.h"

#include "ui/dbgrid.h"

#include <string>

namespace apuracao {

class TF_ApuracaoICMSInserirCadHistorico;

// The adjustment entries of one kind and group of one assessment (or of one state's ST, DIFAL or
// FCP row). The entry form, created with the list, adds and changes them.
class TF_ApuracaoICMSCadHistorico : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    enum class Especie { ICMS, FEEF, IPI, ST, DIFAL };

    // Throws, before anything is shown, for a missing or unknown argument.
    TF_ApuracaoICMSCadHistorico(QWidget *AOwner, const std::string &Tipo,
                                const std::string &Detalhe, int CodigoEmpresa, long long IdApuracao,
                                int Parcial);
    ~TF_ApuracaoICMSCadHistorico() override;

    ui::DBGrid *dbgrid_Pricipal = nullptr;

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void FormShow() override;
    void MainTableAfterOpen() override;
    void dbgrid_PricipalDblClick();
    void MainTableNewRecord();
    void MainTableBeforePost();
    void MainTableBeforeDelete();

    // The kind a Tipo names (the first word found, in the order of the kinds); throws for none.
    static Especie EspecieDe(const std::string &Tipo);
    // TIPO, ESTORNO and EXTRA_APURACAO of the histories a group title shows.
    struct Filtro {
        std::string Tipo;
        int Estorno = 0;
        int ExtraApuracao = 0;
    };
    static Filtro FiltroDe(const std::string &Detalhe);

    Especie especie() const { return vEspecie; }
    const std::string &tipo() const { return vTipo; }
    int parcial() const { return vParcial; }
    long long idApuracao() const { return vIdApuracao; }
    TF_ApuracaoICMSInserirCadHistorico &Inserir() const { return *Inserir_; }

private:
    bool ApuracaoAberta(long long IdApuracao, int CodigoEmpresa);
    // The assessment the list's key belongs to (the key itself for ICMS, FEEF and IPI).
    long long ApuracaoDaChave() const;
    bool RecusaSeFechada();
    void AjustaBotoesItemParcial();

    std::string vTipo, vDetalhe;
    int vCodigoEmpresa = 0;
    long long vIdApuracao = 0;
    int vParcial = 0;
    Especie vEspecie = Especie::ICMS;
    TF_ApuracaoICMSInserirCadHistorico *Inserir_ = nullptr;
};

// The list being shown, while it is shown.
extern TF_ApuracaoICMSCadHistorico *F_ApuracaoICMSCadHistorico;

// Creates the list, shows it modally and frees it (the "Detalhes" labels).
void MostraLancamentos(const std::string &Tipo, const std::string &Detalhe, int CodigoEmpresa,
                       long long IdApuracao, int Parcial);

} // namespace apuracao
