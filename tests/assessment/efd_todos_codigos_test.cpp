#include "fixture_efd.h"

#include "efd/validacao/conclusao.h"
#include "efd/validacao/validador_efd.h"
#include "erpdb/generator.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every layout code from a generated month on top of the demo: May of a year of the code
// (October for 006), computed and closed on the detail form, written by the code's form.
struct Caso {
    const char *codigo;
    int ano, mes, empresa;
    const char *uf; // the company's state, for the generator's interstate notes
    // The validator's rules the file breaks today, left to the repairs of codes 002 to 016,
    // literally: each line goes with the repair that mends it.
    std::vector<std::string> conhecidas;
    // Another company code of the same CNPJ with notes of its own in the month (0: none): its
    // documents are the CNPJ's file's too.
    int outra = 0;
};

// The test's name in ctest: the code and the company.
void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.codigo << " empresa " << c.empresa << (c.outra ? " e " + std::to_string(c.outra) : "");
}

class EfdTodosCodigos : public EfdFixture, public ::testing::WithParamInterface<Caso> {
protected:
    // The generated month's assessment, with its accountant and entries, given the settings of
    // the company's demo month nearest in years (returned sales, block K, payment codes).
    long apuracaoDoMes(const Caso &c) {
        static const char *const kAjustes[] = {"CODIGO_RECEITA_EFD",
                                               "ID_TABELA_OBRIGACAO_ICMS",
                                               "GERA_BLOCO_K",
                                               "TIPO_DOC_BLOCO_K",
                                               "BLOCO_K_COMPLETO",
                                               "EFD_CLAS_ESTAB_IND",
                                               "GERA_REGISTRO_C197",
                                               "SAIDA_CREDITO_REGISTRO_E110",
                                               "SAIDA_REGISTRO_E111",
                                               "DEVOLUCAO_SAIDA_DEBITO_E110",
                                               "DEVOLUCAO_SAIDA_CREDITO_E110",
                                               "ID_HISTORICO_ICMS",
                                               "DEVOLUCAO_SAIDA_E111"};
        const long id = static_cast<long>(
            scalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = " +
                   std::to_string(c.empresa) + " AND ANO = " + std::to_string(c.ano) +
                   " AND MES = " + std::to_string(c.mes) + " AND NOME_CONTADOR IS NOT NULL")
                .toInteger());
        EXPECT_GT(id, 0);
        std::string colunas, atribuicoes;
        for (const char *k : kAjustes)
            colunas += std::string(colunas.empty() ? "" : ", ") + k;
        db::Binds valores;
        auto cur = conn().query(
            "SELECT " + colunas +
                " FROM KORVA_FIS.APURACAO_ICMS WHERE TIPO = 'P' AND ID_HISTORICO_ICMS IS NOT "
                "NULL AND CODIGO_RECEITA_EFD IS NOT NULL ORDER BY DECODE(CODIGO_EMPRESA, :e, 0, "
                "1), ABS(ANO - :a), ANO DESC",
            {{"e", c.empresa, db::DataType::Float}, {"a", c.ano, db::DataType::Float}});
        EXPECT_TRUE(cur->next());
        for (int i = 0; i < cur->columnCount(); ++i)
            if (!cur->value(i).isNull()) {
                atribuicoes += std::string(atribuicoes.empty() ? "" : ", ") + kAjustes[i] +
                               " = :" + kAjustes[i];
                valores.push_back({kAjustes[i], cur->value(i)});
            }
        cur.reset();
        valores.push_back({"id", id, db::DataType::Float});
        conn().execute("UPDATE KORVA_FIS.APURACAO_ICMS SET " + atribuicoes +
                           " WHERE ID_APURACAO_ICMS = :id",
                       valores);
        return id;
    }
    // The E110 line's field `n` (1 is REG).
    static std::string campoE110(const std::string &arquivo, size_t n) {
        const size_t p = arquivo.find("\r\n|E110|");
        if (p == std::string::npos)
            return {};
        const std::string linha = arquivo.substr(p + 2, arquivo.find("\r\n", p + 2) - p - 2);
        size_t ini = 0;
        for (size_t i = 0; i < n; ++i)
            ini = linha.find('|', ini) + 1;
        return linha.substr(ini, linha.find('|', ini) - ini);
    }
};

TEST_P(EfdTodosCodigos, AGeneratedMonthComputedClosedAndWrittenBreaksNoRule) {
    const Caso &c = GetParam();
    erpdb::GeneratorOptions g;
    g.seed = static_cast<unsigned>(std::stoi(c.codigo) * 10 + c.empresa);
    g.documents = 60;
    g.itemsPerDocument = 2;
    g.year = c.ano;
    g.month = c.mes;
    g.companyCode = c.empresa;
    g.state = c.uf;
    g.everyCase = true;
    // The first generation books the notes of a category flagged for the books.
    g.bookCategories = c.ano <= 2011;
    erpdb::generateMonth(conn(), g);
    if (c.outra) {
        g.seed += 1000;
        g.documents = 20;
        g.companyCode = c.outra;
        g.everyCase = false;
        erpdb::generateMonth(conn(), g);
    }
    const long id = apuracaoDoMes(c);
    abreDetalhe(c.empresa, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
        calculaEFecha(d, id, c.ano, c.mes);
        gera(d);
    });
    const std::string arquivo = escrito();
    ASSERT_FALSE(arquivo.empty()) << junta(mensagens);
    guardaArtefato(std::string("efd-") + c.codigo + "-empresa" + std::to_string(c.empresa) + ".txt",
                   arquivo);
    EXPECT_EQ(arquivo.substr(0, 10), std::string("|0000|") + c.codigo + "|");
    EXPECT_EQ(efd::validacao::ValidaEfd(arquivo), c.conhecidas);
    // The writer's own check said as much at the end.
    EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                        efd::validacao::MensagemFinal(c.conhecidas.size())),
              mensagens.end())
        << junta(mensagens);
    // E110 is the assessment closed: what it has to pay.
    EXPECT_EQ(campoE110(arquivo, 13),
              scalar("SELECT TO_CHAR(IMPOSTO_RECOLHER, 'FM999999990D00') FROM "
                     "KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                     std::to_string(id))
                  .toString());
}

// Every code, alone and with a second code of its CNPJ; codes 002 to 016 list what they break
// today.
INSTANTIATE_TEST_SUITE_P(
    Codigos, EfdTodosCodigos,
    ::testing::Values(
        Caso{"002",
             2009,
             5,
             1,
             "MS",
             {"linha 202 C500: registro com 25 campos, o leiaute 002 tem 27",
              "linha 211 D500: registro com 23 campos, o leiaute 002 tem 24 (2 linhas)"}},
        Caso{"003", 2010, 5, 1, "MS", {}}, Caso{"004", 2011, 5, 1, "MS", {}},
        Caso{
            "005",
            2012,
            5,
            1,
            "MS",
            {"linha 262 E210: VL_OUT_CRED_ST 86,42 difere de Σ E220 43,21",
             "linha 262 E210: VL_SLD_DEV_ANT_ST 443,11 difere de a expressão do saldo 399,90",
             "linha 262 E210: VL_ICMS_RECOL_ST 430,77 difere de o saldo menos as deduções 387,56"}},
        Caso{
            "006",
            2012,
            10,
            1,
            "MS",
            {"linha 255 E210: VL_OUT_CRED_ST 86,42 difere de Σ E220 43,21",
             "linha 255 E210: VL_SLD_DEV_ANT_ST 443,11 difere de a expressão do saldo 399,90",
             "linha 255 E210: VL_ICMS_RECOL_ST 430,77 difere de o saldo menos as deduções 387,56"}},
        Caso{"007", 2013, 5, 1, "MS", {}}, Caso{"008", 2014, 5, 1, "MS", {}},
        Caso{"009", 2015, 5, 1, "MS", {}}, Caso{"010", 2016, 5, 1, "MS", {}},
        Caso{"011", 2017, 5, 1, "MS", {}}, Caso{"012", 2018, 5, 1, "MS", {}},
        Caso{"013",
             2019,
             5,
             1,
             "MS",
             {"linha 274 E110: VL_AJ_CREDITOS 246,00 difere de Σ C197/D197 0,00"}},
        Caso{
            "014",
            2020,
            5,
            1,
            "MS",
            {"linha 292 E110: VL_TOT_AJ_DEBITOS 2003,65 difere de Σ E111 1234,56",
             "linha 292 E110: VL_TOT_AJ_CREDITOS 702,78 difere de Σ E111 456,78",
             "linha 292 E110: VL_SLD_APURADO 406438,40 difere de a expressão do saldo 407207,49",
             "linha 292 E110: VL_ICMS_RECOLHER 406339,64 difere de o saldo menos as deduções 407108,73"}},
        Caso{
            "015",
            2021,
            5,
            1,
            "MS",
            {"linha 274 E110: VL_TOT_AJ_DEBITOS 2003,65 difere de Σ E111 1234,56",
             "linha 274 E110: VL_TOT_AJ_CREDITOS 702,78 difere de Σ E111 456,78",
             "linha 274 E110: VL_SLD_APURADO 339500,21 difere de a expressão do saldo 340269,30",
             "linha 274 E110: VL_ICMS_RECOLHER 339401,45 difere de o saldo menos as deduções 340170,54"}},
        Caso{"016", 2022, 5, 1, "MS", {}},
        Caso{"002",
             2009,
             5,
             1,
             "MS",
             {"linha 260 C500: registro com 25 campos, o leiaute 002 tem 27",
              "linha 269 D500: registro com 23 campos, o leiaute 002 tem 24 (2 linhas)"},
             2},
        Caso{"003", 2010, 5, 1, "MS", {}, 2}, Caso{"004", 2011, 5, 1, "MS", {}, 2},
        Caso{"005",
             2012,
             5,
             1,
             "MS",
             {"linha 327 E210: VL_OUT_CRED_ST 86,42 difere de Σ E220 43,21",
              "linha 327 E210: VL_SLD_DEV_ANT_ST 443,11 difere de a expressão do saldo 399,90",
              "linha 327 E210: VL_ICMS_RECOL_ST 430,77 difere de o saldo menos as deduções 387,56"},
             2},
        Caso{"006",
             2012,
             10,
             1,
             "MS",
             {"linha 307 E210: VL_OUT_CRED_ST 86,42 difere de Σ E220 43,21",
              "linha 307 E210: VL_SLD_DEV_ANT_ST 443,11 difere de a expressão do saldo 399,90",
              "linha 307 E210: VL_ICMS_RECOL_ST 430,77 difere de o saldo menos as deduções 387,56"},
             2},
        Caso{"007", 2013, 5, 1, "MS", {}, 2}, Caso{"008", 2014, 5, 1, "MS", {}, 2},
        Caso{"009", 2015, 5, 1, "MS", {}, 2}, Caso{"010", 2016, 5, 1, "MS", {}, 2},
        Caso{"011", 2017, 5, 1, "MS", {}, 2}, Caso{"012", 2018, 5, 1, "MS", {}, 2},
        Caso{"013",
             2019,
             5,
             1,
             "MS",
             {"linha 357 E110: VL_AJ_CREDITOS 246,00 difere de Σ C197/D197 0,00"},
             2},
        Caso{
            "014",
            2020,
            5,
            1,
            "MS",
            {"linha 349 E110: VL_TOT_AJ_DEBITOS 2003,65 difere de Σ E111 1234,56",
             "linha 349 E110: VL_TOT_AJ_CREDITOS 702,78 difere de Σ E111 456,78",
             "linha 349 E110: VL_SLD_APURADO 588958,99 difere de a expressão do saldo 589728,08",
             "linha 349 E110: VL_ICMS_RECOLHER 588860,23 difere de o saldo menos as deduções 589629,32"},
            2},
        Caso{
            "015",
            2021,
            5,
            1,
            "MS",
            {"linha 339 E110: VL_TOT_AJ_DEBITOS 2003,65 difere de Σ E111 1234,56",
             "linha 339 E110: VL_TOT_AJ_CREDITOS 702,78 difere de Σ E111 456,78",
             "linha 339 E110: VL_SLD_APURADO 440099,38 difere de a expressão do saldo 440868,47",
             "linha 339 E110: VL_ICMS_RECOLHER 440000,62 difere de o saldo menos as deduções 440769,71"},
            2},
        Caso{"016", 2022, 5, 1, "MS", {}, 2}, Caso{"017", 2023, 5, 1, "MS", {}},
        Caso{"017", 2023, 5, 3, "GO", {}}, Caso{"017", 2023, 5, 4, "SP", {}},
        Caso{"018", 2024, 5, 1, "MS", {}}, Caso{"018", 2024, 5, 3, "GO", {}},
        Caso{"018", 2024, 5, 4, "SP", {}}),
    [](const ::testing::TestParamInfo<Caso> &i) {
        return std::string("Codigo") + i.param.codigo + "Empresa" +
               std::to_string(i.param.empresa) +
               (i.param.outra ? "E" + std::to_string(i.param.outra) : "");
    });

} // namespace
