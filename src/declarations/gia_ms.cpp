#include "declarations/gia_ms.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/campos.h"

#include "platform/db/query.h"

#include <stdexcept>
#include <utility>

namespace declaracoes {

namespace {

using F = Forma;

std::string zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

Campo valor(const char *nome) {
    return {nome, 15, F::Valor};
}
Campo zerado(const char *nome) {
    return {nome, 15, F::Fixo, zeros(15)};
}

const Registro kRegistro00{
    "00",
    {{"Contrib_InscEstad", 9, F::Digitos, "", 2, Negativo::MenosPrimeiro, true},
     {"Gia_AnoRef", 4, F::Digitos},
     {"Gia_MesIRef", 2, F::Digitos},
     {"Gia_MesFRef", 2, F::Digitos},
     {"TipoGia_Codigo", 1, F::Texto},
     {"Gia_TipoNumero", 2, F::Fixo, "00"},
     {"Gia_TipoGiaSubstituta", 1, F::Texto},
     {"Gia_AnoSubstituida", 4, F::Texto},
     {"Gia_MesISubstituida", 2, F::Texto},
     {"Gia_MesFSubstituida", 2, F::Texto},
     {"Gia_TipoGiaSubstituida", 1, F::Texto},
     {"Gia_FormaEntrSubstituida", 1, F::Texto},
     {"Gia_AnoMudanca", 4, F::Texto},
     {"Gia_MesMudanca", 2, F::Texto},
     {"Justif_Codigo", 1, F::Texto}}};

// The head of every later record: fields 1 to 5 of 00 (18 characters) and the record's type.
constexpr size_t kCabecalhoComum = 18;

const Registro kRegistro01{"01",
                           {{"Cfop_Codigo", 4, F::Digitos},
                            {"CargaTribLiquida", 5, F::Taxa},
                            {"UF_Sigla", 2, F::Texto},
                            valor("ValorContabil"),
                            valor("BaseCalcIntegral"),
                            valor("Imposto"),
                            valor("IsentaNaoTributada"),
                            valor("Outras"),
                            valor("BaseCalcSubstTrib"),
                            valor("ImpostoRetidoSubstTrib")}};

const Registro kRegistro02{
    "02",
    {valor("SaidPrestDebImposto"), valor("OutrosDeb"), zerado("EstornoCredSaidBCeCP"),
     valor("EstornoCred"), valor("TotalDeb"), valor("EntrAquisCredImposto"),
     valor("SaldoCredorExAnterior"), valor("OutrosCred"), valor("EstornoDeb"), valor("TotalCred"),
     valor("SaldoDevedor"), zerado("SaldoCredor"), valor("Deducoes"), valor("ImpostoRecolher"),
     valor("SaldoCredorTransportar"), zerado("SaldoCredorTransferir")}};

const Registro kRegistro03{
    "03",
    {zerado("BaseCalcSubsTrib"), zerado("ICMSSubsTrib"), zerado("SaldoCredorAnterior"),
     zerado("Devolucoes"), zerado("ImpostoRecolher"), zerado("SaldoCredorTransportar"),
     zerado("OutrosCred"), zerado("BaseCalcSTTransp"), zerado("ImpostoDevidoTransp")}};

const Registro kRegistro04{"04",
                           {{"AliquotaX", 5, F::Taxa},
                            {"AliquotaY", 5, F::Taxa},
                            valor("BaseCalculoX"),
                            valor("BaseCalculoY"),
                            valor("ICMSApuradoX"),
                            valor("ICMSApuradoY")}};

const Registro kRegistro51{"51", {{"Credito_Codigo", 2, F::Digitos}, valor("Valor")}};

class Execucao {
public:
    Execucao(ArquivoDeclaracao &arquivo, const ParametrosGiaMS &p)
        : arquivo_(arquivo), p_(p), sql_(p.v0210 ? kSqlGiaMS0210 : kSqlGiaMS) {}

    void escreve() {
        abre(Q_CabecalhoGia, sql_.cabecalhoGia);
        abre(Q_Operacoes, sql_.operacoes);
        abre(Q_ApuracaoICMS, sql_.apuracaoIcms);
        abre(Q_ApuracaoIcmsST, sql_.apuracaoIcmsST);
        abre(Q_DiferencialAliquota, sql_.diferencialAliquota);
        abre(Q_ApuracaoOutrosCreditos, sql_.apuracaoOutrosCreditos);
        if (Q_CabecalhoGia.isEmpty())
            return;

        const std::string cabecalho = MontaLinha(kRegistro00, Q_CabecalhoGia);
        arquivo_.escreveLinha(cabecalho);
        const std::string comum = cabecalho.substr(0, kCabecalhoComum);
        for (; !Q_Operacoes.eof(); Q_Operacoes.next())
            linha(comum, kRegistro01, Q_Operacoes);
        // At most one line each: the period's own assessment row.
        if (!Q_ApuracaoICMS.isEmpty())
            linha(comum, kRegistro02, Q_ApuracaoICMS);
        if (!Q_ApuracaoIcmsST.isEmpty())
            linha(comum, kRegistro03, Q_ApuracaoIcmsST);
        if (!Q_DiferencialAliquota.isEmpty())
            linha(comum, kRegistro04, Q_DiferencialAliquota);
        for (; !Q_ApuracaoOutrosCreditos.eof(); Q_ApuracaoOutrosCreditos.next())
            linha(comum, kRegistro51, Q_ApuracaoOutrosCreditos);
    }

private:
    void abre(db::Query &q, const char *sql) {
        q.close();
        q.setSql(sql);
        DefineParametrosGia(q, p_);
        const OpcoesGiaMS &o = p_.opcoes;
        const std::pair<const char *, const std::string *> textos[] = {
            {"TipoGia_Codigo", &o.tipo},
            {"tipo", &o.tipo},
            {"TipoEntrega", &o.formaEntrega},
            {"Gia_TipoGiaSubstituta", &o.tipoSubstituta},
            {"Gia_AnoSubstituida", &o.anoSubstituida},
            {"Gia_MesISubstituida", &o.mesISubstituida},
            {"Gia_MesFSubstituida", &o.mesFSubstituida},
            {"Gia_TipoGiaSubstituida", &o.tipoSubstituida},
            {"Gia_FormaEntrSubstituida", &o.formaEntrega},
            {"Gia_AnoMudanca", &o.anoMudanca},
            {"Gia_MesMudanca", &o.mesMudanca},
            {"Justif_Codigo", &o.justificativa}};
        for (const auto &[nome, texto] : textos)
            if (db::Param *par = q.params().find(nome))
                par->setAsString(*texto);
        q.open();
    }

    void linha(const std::string &comum, const Registro &r, db::Query &q) {
        arquivo_.escreveLinha(comum + r.codigo + MontaLinha(r, q));
    }

    ArquivoDeclaracao &arquivo_;
    const ParametrosGiaMS &p_;
    const SqlGiaMS &sql_;
    db::Query Q_CabecalhoGia, Q_Operacoes, Q_ApuracaoICMS, Q_ApuracaoIcmsST, Q_DiferencialAliquota,
        Q_ApuracaoOutrosCreditos;
};

} // namespace

void EscreveGiaMS(ArquivoDeclaracao &arquivo, const ParametrosGiaMS &p) {
    Execucao(arquivo, p).escreve();
}

const Registro &RegistroGiaMS(const std::string &tipo) {
    for (const Registro *r :
         {&kRegistro00, &kRegistro01, &kRegistro02, &kRegistro03, &kRegistro04, &kRegistro51})
        if (r->codigo == tipo)
            return *r;
    throw std::logic_error("Registro GIA-MS desconhecido: " + tipo);
}

} // namespace declaracoes
