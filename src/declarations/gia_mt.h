#pragma once

#include "declarations/gia_pre_formatada.h"

#include "platform/db/query.h"

#include <string>

namespace declaracoes {

class ArquivoDeclaracao;

// The form's options as the MT XML binds them: the combos' texts, the texts the four edits
// show, and the two movement groups.
struct OpcoesGiaMT {
    std::string tipo, motivo, periodicidade, tipoContabilista;
    std::string caixaInicio, caixaFinal, funcionariosInicio, funcionariosFinal;
    bool movimentacaoPeriodo = true, movimentacaoExercicio = true;
};

struct ParametrosGiaMT : ParametrosGia {
    OpcoesGiaMT opcoes;
};

struct SqlGiaMT {
    const char *geral, *geralFalta, *exercicios;
    const char *estoque, *apuracao, *recolhimento, *entradasSaidas;
    const char *anexoI, *anexoIIIEntrada, *anexoIIISaida, *anexoVI;
};
extern const SqlGiaMT kSqlGiaMT;
extern const SqlGiaMT kSqlGiaMT0210;

// A value as the XML holds it: "&", "<", ">" and quotes escaped; a control character (a line
// break, a tab) a blank, so that the element keeps its line; a character outside ISO-8859-1
// (or one of its C1 controls) as a numeric character reference, so that the Windows-1252 file
// writes exactly the ISO-8859-1 bytes the declaration names.
std::string TextoXml(const std::string &utf8);

// The Mato Grosso GIA XML. The constructor opens every record query; Falta() says what the
// general block lacks (an empty text when it is complete); escreve() writes the document.
class GiaMT {
public:
    explicit GiaMT(const ParametrosGiaMT &p);
    std::string Falta();
    void escreve(ArquivoDeclaracao &arquivo);

private:
    void abre(db::Query &q, const char *sql);

    const ParametrosGiaMT &p_;
    const SqlGiaMT &sql_;
    db::Query Q_GERAL, Q_ESTOQUE, Q_APURACAO, Q_RECOLHIMENTO, Q_ENTRADASSAIDAS, Q_AnexoI,
        Q_ANEXOIII_ENTRADA, Q_ANEXOIII_SAIDA, Q_ANEXOVI;
};

} // namespace declaracoes
