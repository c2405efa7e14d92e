#pragma once

#include "framework/print_form5.h"

#include "platform/db/query.h"
#include "report/report.h"

#include <string>

namespace framework {
class GrupoOpcoes;
}

namespace common {
class TextFile;
}

namespace declaracoes {

// The PGVAT file of layout version "01": the file's purpose, and the run that writes blocks 0,
// 5 and 9, checks the participants' registrations on the way and offers their report.
class TF_ExportacaoPGVAT : public framework::TF_Print_Form5 {
    Q_OBJECT
public:
    TF_ExportacaoPGVAT(QWidget *AOwner, int CodigoEmpresa, int IdApuracao, db::DateTime dataInicial,
                       db::DateTime dataFinal, const std::string &caminhoArquivo);
    ~TF_ExportacaoPGVAT() override;

    int v_CodigoEmpresa = 0;
    int v_idApuracaoIcms = 0;
    db::DateTime v_DataInicial{}, v_DataFinal{};
    std::string v_caminhoArquivo;
    std::string v_inscricao_estadual;
    double v_Registro0000 = 0, v_Registro0001 = 0, v_Registro0150 = 0, v_Registro0300 = 0,
           v_Registro5001 = 0, v_Registro5200 = 0, v_Registro5220 = 0, v_Registro5400 = 0,
           v_Registro5440 = 0, v_Registro5800 = 0, v_Registro9001 = 0, v_Registro9900 = 0;

    framework::GrupoOpcoes *cxRadioGroup1 = nullptr; // "Finalidade do Arquivo"

    db::Query &Q_Registro0000, &Q_Registro0001, &Q_Registro0150, &Q_Registro0300, &Q_Registro5001,
        &Q_Registro5200, &Q_Registro5220, &Q_Registro5400, &Q_Registro5440, &Q_Registro5800,
        &Q_Registro9001, &Q_Registro9900, &Q_Inscricao_0150, &Q_Inscricao;
    report::Report RB_Inscricao;

    void B_ImprimeClick() override;
    // The form's own insert of a key-set row (no commit).
    void IncluirClausulaIN(int chave, const std::string &caracter, double numero);

    // True when the last run wrote its whole file.
    bool ArquivoGerado() const { return arquivoGerado_; }

private:
    struct Contadores;
    void Gera(common::TextFile &arquivo);
    void Participantes();
    void Escreve(db::Query &q, int campos, double &registro, Contadores &c,
                 common::TextFile &arquivo);
    void Composta(const std::string &linha, Contadores &c, common::TextFile &arquivo);
    void MontaRelatorio();
    void Relatorio();
    void Periodo(db::Query &q);

    bool arquivoGerado_ = false;
};

} // namespace declaracoes
