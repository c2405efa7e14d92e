/*
 * Writes the monthly declaration as lines of fixed-width text, whose layouts are the Registro
 * constants near the top. The constructor sets the company, month, assessment id and path, and
 * GerarArquivo then checks the declarants, writes the records and marks the run as done. Consultas
 * runs each SQL text with those values, and MontaLinha joins a layout with the current row and any
 * extra values. Records 10, 11 and 13 are first summed in maps, in whole cents, under groups
 * derived from the CFOP. The checks have to come first, because the writer takes the rows for
 * records 00 and 21 without testing that there is one.
 */
#include "declarations/exportacao_dma.h"

#include "declarations/arquivo_declaracao.h"
#include "declarations/campos.h"
#include "declarations/dma_grupos.h"
#include "declarations/dma_sql.h"
#include "declarations/parametros_periodo.h"

#include "common/rotinas_texto.h"

#include "platform/db/query.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace declaracoes {

namespace {

using F = Forma;

// The name is also the key for the amount: it must be spelled exactly like the query column or the
// Valores key that supplies it.
Campo valor(const char *nome, int largura = 12) {
    return {nome, largura, F::Valor};
}

// A constant run of '0' characters as wide as the field, so no column or value has to exist for
// it; zeros("NUMERO_EMPREGADOS", 6) gives "000000".
Campo zeros(const char *nome, int largura = 12) {
    return {nome, largura, F::Fixo, std::string(static_cast<size_t>(largura), '0')};
}

// Record type, reference year and month, and the declarant's registration.
Registro registro(const std::string &codigo, std::vector<Campo> campos) {
    // These four fields take the first 16 positions (2 + 4 + 2 + 8) of each record built here, and
    // the record's own fields follow in the order given. Year and month come from the values
    // passed to MontaLinha, so a caller has to supply them along with the row.
    std::vector<Campo> c = {
        {"TIPO_REGISTRO", 2, F::Fixo, codigo},
        {"ANO_REFERENCIA", 4, F::Digitos},
        {"MES_REFERENCIA", 2, F::Digitos},
        {"INSCRICAO_ESTADUAL", 8, F::Digitos, {}, 2, Negativo::MenosPrimeiro, true}};
    c.insert(c.end(), campos.begin(), campos.end());
    return {codigo, std::move(c)};
}

// Built without registro() because this record carries no reference month or registration; that is
// why it is the one line assembled without the reference values.
const Registro kTipo00{"00",
                       {{"TIPO_REGISTRO", 2, F::Fixo, "00"},
                        {"ID_ARQUIVO", 5, F::Fixo, "DMA  "},
                        {"INF_PADRAO", 1, F::Fixo, "O"},
                        {"CPF_RESPONSAVEL", 11, F::Digitos, {}, 2, Negativo::MenosPrimeiro, true},
                        {"NOME_RESPONSAVEL", 35, F::Texto},
                        {"ANO_LAYOUT", 4, F::Fixo, "2000"}}};

// DATA_ENCERRACAO_BALANCO is filled by EscreveRegistros under this exact spelling, so a rename
// must be made in both places.
const Registro kTipo01 = registro("01", {{"RETIFICACAO", 1, F::Fixo, "N"},
                                         {"BAIXA_EMPRESA", 1, F::Fixo, "N"},
                                         {"INSC_UNICA", 1, F::Fixo, "N"},
                                         {"MUDANCA_CONDICAO", 1, F::Fixo, "N"},
                                         {"DATA_ENCERRACAO_BALANCO", 8, F::Digitos},
                                         {"RAZAO_SOCIAL", 50, F::Texto},
                                         {"CODIGO_MUNICIPIO", 5, F::Digitos},
                                         {"CNAE", 7, F::Fixo, "1511301"},
                                         {"CODIGO_INSPETORIA", 2, F::Fixo, "51"},
                                         {"CONSOLADACAO_PERIODO", 1, F::Fixo, "N"}});

const Registro kTipo08 = registro("08", {{"UF", 2, F::Texto},
                                         valor("VALOR_CONTABIL"),
                                         valor("BASE_ICMS"),
                                         valor("OUTRA"),
                                         zeros("ICMS_ST_PRODUTOS_ESPECIFICOS"),
                                         valor("ICMS_ST_OUTROS_PRODUTOS")});

const Registro kTipo09 = registro("09", {{"UF", 2, F::Texto},
                                         valor("VALOR_CONTABIL_NAO_CONTR"),
                                         valor("VALOR_CONTABIL_CONTR"),
                                         valor("BASE_CALCULO_NAO_CONTRIBUINTE"),
                                         valor("BASE_CALCULO_CONTRIBUINTE"),
                                         valor("OUTRA"),
                                         valor("ICMS_ST")});

// Records 10 and 11 share one layout and differ only in the code and the fixed status letter, "E"
// for entries and "S" for outputs.
Registro detalhamento(const std::string &codigo, const std::string &status) {
    return registro(codigo, {{"STATUS", 1, F::Fixo, status},
                             {"NUMERO_DETALHAMENTO", 1, F::Digitos},
                             {"TIPO_DETALHAMENTO", 2, F::Digitos},
                             valor("VALOR_CONTABIL"),
                             valor("BASE_CALCULO"),
                             valor("ISENTA"),
                             valor("OUTRA")});
}

const Registro kTipo10 = detalhamento("10", "E");
const Registro kTipo11 = detalhamento("11", "S");

// STATUS is a text field here, not a fixed one, because the same layout serves both the "S" and
// the "E" line of a registration. OUTRAS is 11 positions wide while the other amounts have 12, so
// the width has to be given explicitly.
const Registro kTipo13 = registro("13", {{"STATUS", 1, F::Texto},
                                         valor("COMPRA_ATIVO_IMOBILIZADO"),
                                         valor("AQUISICAO_MATERIAL_USO"),
                                         zeros("TRANSF_ATIVO_IMOBILIZADO"),
                                         zeros("TRANSF_MAT_USO_CONSUMO"),
                                         zeros("ENTRADA_RETORNO"),
                                         valor("OUTRAS", 11),
                                         valor("TOTAL")});

const Registro kTipo14 =
    registro("14", {valor("TRIBUTADO_SAIDA"), valor("OUTRAS_SAIDA"), valor("ESTORNO_CREDITO"),
                    valor("TRIBUTADO_ENTRADA"), valor("OUTRAS_ENTRADA"), valor("ESTORNO_DEBITO"),
                    valor("SALDO_CREDOR_ANTERIOR")});

const Registro kTipo15 =
    registro("15", {valor("CC_DEDUCOES"), valor("CC_IMPOSTO_RECOLHER"), valor("IMPOSTO_DEBITADO"),
                    valor("IMPOSTO_CREDITADO"), valor("SALDO_DEVEDOR"), valor("SALDO_CREDOR"),
                    zeros("DIFERENCA_ALIQUOTA")});

const Registro kTipo16 = registro("16", {valor("ICMS_ST_ANTECIPACAO"), valor("ICMS_ST_RETENCAO"),
                                         zeros("ICMS_IMPORT_IND"), zeros("ICMS_IMPORT_IMOB"),
                                         zeros("VALOR_INDEFERIMENTO"), zeros("IMPOSTO_RECOLHIDO")});

// Past the common header the line is constant: 6 + 7 + 11 + 5 x 12 = 84 zeros. The query therefore
// only decides how many lines there are and for which registrations.
const Registro kTipo17 =
    registro("17", {zeros("NUMERO_EMPREGADOS", 6), zeros("KWH_CONSUMIDOS", 7),
                    zeros("VALOR_RECOLHIDO_COFINS", 11), zeros("VALOR_ICMS_ATIVO_7"),
                    zeros("VALOR_ICMS_ATIVO_12"), zeros("VALOR_ICMS_ATIVO_17"),
                    zeros("VALOR_ICMS_USO_7"), zeros("VALOR_ICMS_USO_12")});

const Registro kTipo21 = registro("21", {{"CRC_CONTABILISTA", 7, F::Texto},
                                         {"UF_CONTABILISTA", 2, F::Texto},
                                         {"NOME_CONTABILISTA", 35, F::Texto},
                                         {"TIPO_LOGRADOURO_CONTABILISTA", 3, F::Fixo, "   "},
                                         {"ENDERECO_CONTABILISTA", 30, F::Texto},
                                         {"UF_ENDERECO", 2, F::Texto}});

// Continues record 21 and is filled from the same query row, so that query must return the columns
// of both layouts.
const Registro kTipo22 = registro("22", {{"BAIRRO_LOGRADOURO", 16, F::Texto},
                                         {"NUMERO_LOGRADOURO", 9, F::Texto},
                                         {"TELEFONE_CONTABILISTA", 16, F::Texto},
                                         {"CEP_CONTABILISTA", 8, F::Texto},
                                         {"CODIGO_GIA_CONTABILISTA", 5, F::Texto},
                                         {"MUNICIPIO_CONTABILISTA", 30, F::Texto}});

// Pads on the left with zeros and never truncates: digitos(3, 2) gives "03", while a number longer
// than largura comes out whole and would widen the line. The max with 0 keeps the padding length
// from going negative in that case.
std::string digitos(int n, int largura) {
    std::string s = std::to_string(n);
    return std::string(static_cast<size_t>(std::max(0, largura - static_cast<int>(s.size()))),
                       '0') +
           s;
}

// Amounts are added as whole cents so that long sums gather no binary fractions. Rounding is
// needed because 1.15 * 100 is slightly below 115 in floating point, and a plain cast would give
// 114. Null counts as zero.
long long centavos(const db::Value &v) {
    return v.isNull() ? 0 : std::llround(v.toFloat() * 100);
}

// Inverse of centavos, applied once after the summing: 1535 becomes 15.35.
db::Value emReais(long long centavos) {
    return db::Value(static_cast<double>(centavos) / 100);
}

// Sums of records 10 and 11 by registration, detail number and operation group.
using ChaveDetalhe = std::tuple<std::string, int, int>;
using SomasDetalhe = std::map<ChaveDetalhe, std::array<long long, 4>>;

// Record 13's amounts: fixed assets, materials for use, others.
struct Somas13 {
    long long ativo = 0, uso = 0, outras = 0;
};

} // namespace

// The final date is ignored: only the year and month of dataInicial are kept, so a start of
// 15/03/2024 still declares the whole of 03/2024.
TF_ExportacaoDMA::TF_ExportacaoDMA(QWidget *AOwner, int CodigoEmpresa, int IdApuracao,
                                   db::DateTime dataInicial, db::DateTime,
                                   const std::string &caminhoArquivo)
    : TF_Print_Form5(AOwner, "F_ExportacaoDMA") {
    setCaption("DMA");
    created();
    v_CodigoEmpresa = CodigoEmpresa;
    const common::DataHoraDecodificada d = common::DecodificaDataHora(dataInicial);
    v_Ano = d.Ano;
    v_Mes = d.Mes;
    v_idApuracaoIcms = IdApuracao;
    v_caminhoArquivo = common::AllTrim(caminhoArquivo);
}

namespace {

// Runs the queries of one company and month through a single db::Query. Only one result is open at
// a time, so each must be read to its end before the next call to abre.
class Consultas {
public:
    // fim_ is computed from inicio_, which works because inicio_ is declared first and members are
    // initialised in declaration order. Swapping the two declarations would read an unset date.
    Consultas(int empresa, int ano, int mes, int apuracao)
        : empresa_(empresa), apuracao_(apuracao), inicio_(db::dates::encode(ano, mes, 1)),
          fim_(common::UltimoDiaMes(inicio_)) {}

    // Returns a reference to the shared query, not a copy; the next call closes it and replaces
    // its rows. Parameters are bound after setSql and before open.
    db::Query &abre(const char *sql) {
        q_.close();
        q_.setSql(sql);
        DefineEmpresaPeriodo(q_, empresa_, inicio_, fim_);
        // Not every SQL text has this parameter, so it is looked up and set only where it exists.
        if (db::Param *p = q_.params().find("id_apuracao_icms"))
            p->setAsInteger(apuracao_);
        q_.open();
        return q_;
    }

private:
    db::Query q_;
    int empresa_, apuracao_;
    db::DateTime inicio_, fim_;
};

// Shows the reason and then aborts without returning. The callers rely on this, as they have no
// return or else after the call.
[[noreturn]] void recusa(const std::string &mensagem) {
    ui::messageBox(mensagem + " A DMA não foi gerada.", ui::MessageKind::Warning);
    ui::silentAbort();
}

std::string mesAno(int mes, int ano) {
    return digitos(mes, 2) + "/" + std::to_string(ano);
}

} // namespace

// Stops at the first problem found, so one run reports a single company even if several are
// incomplete.
void TF_ExportacaoDMA::VerificaDeclarantes() {
    Consultas c(v_CodigoEmpresa, v_Ano, v_Mes, v_idApuracaoIcms);
    for (db::Query &q = c.abre(kSqlDmaDeclarantes); !q.eof(); q.next()) {
        const std::string empresa = q.fieldByName("CODIGO_EMPRESA").asString();
        const std::string cep = common::AllTrim(q.fieldByName("CEP").asString());
        // The tests go from the most basic cause to the most specific: no postal code, then a code
        // not found, then a code without a city. In another order a company with a blank code
        // could get a message about a code that has no text to show.
        if (cep.empty())
            recusa("A empresa " + empresa + " não tem CEP cadastrado.");
        if (q.fieldByName("CEP_ENCONTRADO").isNull())
            recusa("O CEP " + cep + " da empresa " + empresa + " não está cadastrado.");
        if (q.fieldByName("ID_CIDADE").isNull())
            recusa("A cidade do CEP " + cep + " da empresa " + empresa + " não está cadastrada.");
    }
    const std::string semExercicio =
        "Nenhuma configuração de exercício cobre o mês " + mesAno(v_Mes, v_Ano) + " ";
    // This is the query that later supplies record 00; an empty result here would leave that line
    // without a row.
    if (c.abre(kSqlDmaTipo00).isEmpty())
        recusa(semExercicio + "nas empresas declarantes da empresa " +
               std::to_string(v_CodigoEmpresa) + ".");
    // The same guard for the row that fills records 21 and 22.
    if (c.abre(kSqlDmaTipo21).isEmpty())
        recusa(semExercicio + "na empresa principal da empresa " + std::to_string(v_CodigoEmpresa) +
               ", que informa o contabilista.");
}

// The order of the calls is the order of the lines in the file. All of them share the one query of
// Consultas, so no loop may open another query while its own rows are still being read.
void TF_ExportacaoDMA::EscreveRegistros(ArquivoDeclaracao &arquivo) {
    Consultas c(v_CodigoEmpresa, v_Ano, v_Mes, v_idApuracaoIcms);
    const Valores referencia{{"ANO_REFERENCIA", db::Value(v_Ano)},
                             {"MES_REFERENCIA", db::Value(v_Mes)}};
    // One line per row, in the order the SQL returns them, with no summing; an empty result writes
    // nothing.
    auto todas = [&](const Registro &r, const char *sql) {
        for (db::Query &q = c.abre(sql); !q.eof(); q.next())
            arquivo.escreveLinha(MontaLinha(r, q, referencia));
    };
    // Takes the values by copy, so the reference pair is added to that copy and referencia stays
    // unchanged for later lines.
    auto comReferencia = [&](Valores v) {
        v.insert(referencia.begin(), referencia.end());
        return v;
    };
    const Campo &campoInscricao = kTipo10.campo("INSCRICAO_ESTADUAL");
    // Formats the registration just as the record will print it and uses that text as the map key.
    // Values that differ only in how they are stored but print alike thus fall into one sum.
    auto inscricao = [&](db::Query &q) {
        return Formata(kTipo10, campoInscricao, q.fieldByName("INSCRICAO_ESTADUAL").value());
    };

    {
        db::Query &q = c.abre(kSqlDmaTipo00);
        arquivo.escreveLinha(MontaLinha(kTipo00, q));
    }
    // Counts the record 01 lines, one for each row, for the closing record 99.
    int declarantes = 0;
    // First day of the reference month as day, month, year: March 2024 gives "01032024".
    const std::string encerramento = "01" + digitos(v_Mes, 2) + digitos(v_Ano, 4);
    for (db::Query &q = c.abre(kSqlDmaTipo01); !q.eof(); q.next(), ++declarantes)
        arquivo.escreveLinha(MontaLinha(
            kTipo01, q, comReferencia({{"DATA_ENCERRACAO_BALANCO", db::Value(encerramento)}})));
    todas(kTipo08, kSqlDmaTipo08);
    todas(kTipo09, kSqlDmaTipo09);

    // Several CFOPs can belong to one group, so rows are added up before anything is written. Two
    // rows of 10.10 and 5.25 with the same registration, detail number and group become 1010 + 525
    // = 1535 cents and one line of 15.35.
    auto detalhes = [&](const Registro &r, const char *sql, bool entrada) {
        SomasDetalhe somas;
        for (db::Query &q = c.abre(sql); !q.eof(); q.next()) {
            const int cfop = static_cast<int>(q.fieldByName("CFOP").asInteger());
            const GrupoDMA g = entrada ? GrupoEntradaDMA(cfop) : GrupoSaidaDMA(cfop);
            // A key seen for the first time gets an array of four zeros from the map, so the
            // additions below need no special case.
            auto &s = somas[{inscricao(q),
                             static_cast<int>(q.fieldByName("NUMERO_DETALHAMENTO").asInteger()),
                             g.grupo}];
            // The position in this column list is the index into the sums; the s[0] to s[3] used
            // when writing follow the same order.
            int i = 0;
            for (const char *coluna : {"VALOR_CONTABIL", "BASE_CALCULO", "ISENTA", "OUTRA"})
                s[static_cast<size_t>(i++)] += centavos(q.fieldByName(coluna).value());
        }
        // The map is sorted by registration, then detail number, then group, so the lines come out
        // in that order whatever the order of the rows.
        for (const auto &[chave, s] : somas)
            arquivo.escreveLinha(
                MontaLinha(r, comReferencia({{"INSCRICAO_ESTADUAL", db::Value(std::get<0>(chave))},
                                             {"NUMERO_DETALHAMENTO", db::Value(std::get<1>(chave))},
                                             {"TIPO_DETALHAMENTO", db::Value(std::get<2>(chave))},
                                             {"VALOR_CONTABIL", emReais(s[0])},
                                             {"BASE_CALCULO", emReais(s[1])},
                                             {"ISENTA", emReais(s[2])},
                                             {"OUTRA", emReais(s[3])}})));
    };
    detalhes(kTipo10, kSqlDmaTipo10, true);
    detalhes(kTipo11, kSqlDmaTipo11, false);

    // Record 13: a registration's outputs ("S") before its entries ("E").
    std::map<std::string, std::map<std::string, Somas13, std::greater<>>> somas13;
    for (db::Query &q = c.abre(kSqlDmaTipo13Saidas); !q.eof(); q.next()) {
        const GrupoDMA g = GrupoSaidaDMA(static_cast<int>(q.fieldByName("CFOP").asInteger()));
        // The entry is created before the group is tested, so a registration with output rows gets
        // its "S" line even if none of them counts and all amounts are zero.
        Somas13 &s = somas13[inscricao(q)]["S"];
        // The group number to match depends on the exterior flag: 4 when it is set, 7 when it is
        // not. Outputs only feed "outras"; the other two sums stay at zero.
        if (g.grupo == (g.exterior ? 4 : 7))
            s.outras += centavos(q.fieldByName("VALOR_CONTABIL").value());
    }
    for (db::Query &q = c.abre(kSqlDmaTipo13Entradas); !q.eof(); q.next()) {
        const GrupoDMA g = GrupoEntradaDMA(static_cast<int>(q.fieldByName("CFOP").asInteger()));
        Somas13 &s = somas13[inscricao(q)]["E"];
        const long long v = centavos(q.fieldByName("VALOR_CONTABIL").value());
        // Entries use three consecutive groups, 4, 5 and 6 with the exterior flag set and 7, 8 and
        // 9 without it, for fixed assets, materials for use and others. A row in any other group
        // adds nothing, but its registration still gets an "E" line.
        if (g.grupo == (g.exterior ? 4 : 7))
            s.ativo += v;
        else if (g.grupo == (g.exterior ? 5 : 8))
            s.uso += v;
        else if (g.grupo == (g.exterior ? 6 : 9))
            s.outras += v;
    }
    // Writes a line only for a status that had rows. TOTAL is added up from the three sums in
    // cents, so it always agrees with them: 10000 + 2500 + 300 gives 128.00.
    for (const auto &[ie, porStatus] : somas13)
        for (const auto &[status, s] : porStatus)
            arquivo.escreveLinha(MontaLinha(
                kTipo13, comReferencia({{"INSCRICAO_ESTADUAL", db::Value(ie)},
                                        {"STATUS", db::Value(status)},
                                        {"COMPRA_ATIVO_IMOBILIZADO", emReais(s.ativo)},
                                        {"AQUISICAO_MATERIAL_USO", emReais(s.uso)},
                                        {"OUTRAS", emReais(s.outras)},
                                        {"TOTAL", emReais(s.ativo + s.uso + s.outras)}})));

    todas(kTipo14, kSqlDmaTipo14);
    todas(kTipo15, kSqlDmaTipo15);
    todas(kTipo16, kSqlDmaTipo16);
    todas(kTipo17, kSqlDmaTipo17);
    {
        // Both lines are written from the same row, with no next() between them.
        db::Query &q = c.abre(kSqlDmaTipo21);
        arquivo.escreveLinha(MontaLinha(kTipo21, q, referencia));
        arquivo.escreveLinha(MontaLinha(kTipo22, q, referencia));
    }
    // Closes the file with the number of record 01 lines in five digits; three declarants give
    // "9900003".
    arquivo.escreveLinha("99" + digitos(declarantes, 5));
}

// The flag is cleared first and set only after conclui(), so a run that aborts midway leaves
// ArquivoGerado() false even if an earlier one succeeded. The checks come before the
// ArquivoDeclaracao is created, so a refusal happens before any output begins.
void TF_ExportacaoDMA::GerarArquivo() {
    arquivoGerado_ = false;
    VerificaDeclarantes();
    ArquivoDeclaracao arquivo(v_caminhoArquivo);
    EscreveRegistros(arquivo);
    arquivo.conclui();
    arquivoGerado_ = true;
    ui::messageBox("Processamento Concluído!", ui::MessageKind::Information);
}

} // namespace declaracoes
