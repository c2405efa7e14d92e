#pragma once

#include "declarations/gia_pre_formatada.h"

#include <string>

namespace declaracoes {

class ArquivoDeclaracao;
struct Registro;

// The form's options as the MS records bind them: the texts of the combos and editors.
struct OpcoesGiaMS {
    std::string tipo;            // ComboBox_tipo: "1 - Normal", "3 - Retificadora"
    std::string tipoSubstituta;  // CB_Tipo_GIA_Substituta
    std::string anoSubstituida;  // edtAnoSubstituida
    std::string mesISubstituida; // cxSEMesISubstituida
    std::string mesFSubstituida; // cxSEMesFSubstituida
    std::string tipoSubstituida; // CB_Tipo_GIA_Substituida
    std::string formaEntrega;    // CB_Forma_Entr_Subst
    std::string anoMudanca;      // cxSEAnoMudanca
    std::string mesMudanca;      // cxSEMesMudanca
    std::string justificativa;   // CB_Justif_Codigo
};

struct ParametrosGiaMS : ParametrosGia {
    OpcoesGiaMS opcoes;
};

// Writes the typed records 00, 01, 02, 03, 04 and 51 of Mato Grosso do Sul; nothing when the
// company has no row. A value that does not fit or a database error throws.
void EscreveGiaMS(ArquivoDeclaracao &arquivo, const ParametrosGiaMS &p);

// The record tables by type ("00", "01", "02", "03", "04", "51"); those after 00 without the
// common head of 20 characters that each of their lines starts with.
const Registro &RegistroGiaMS(const std::string &tipo);

// The record queries of one layout variant.
struct SqlGiaMS {
    const char *cabecalhoGia;           // 00
    const char *operacoes;              // 01
    const char *apuracaoIcms;           // 02
    const char *apuracaoIcmsST;         // 03
    const char *diferencialAliquota;    // 04
    const char *apuracaoOutrosCreditos; // 51
};
extern const SqlGiaMS kSqlGiaMS;
extern const SqlGiaMS kSqlGiaMS0210;

} // namespace declaracoes
