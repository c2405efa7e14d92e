#include "efd/v018/bloco_c_fixture.h"

#include "efd/versoes.h"

#include "erpdb/completion.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Codes 010 to 016, in that order, each written on the same data of March 2021.
const efd::VersaoEfd *const kCodigos[] = {&efd::kVersao218, &efd::kVersao219, &efd::kVersao221,
                                          &efd::kVersao301, &efd::kVersao303, &efd::kVersao306,
                                          &efd::kVersao308};

class Geracoes010A016 : public BlocoCFixture {
protected:
    // The lines of the records, in file order, of the version's file of March 2021; the file
    // keeps every sum between its records.
    std::vector<std::string> registros(const efd::VersaoEfd &v, long id,
                                       const std::vector<std::string> &codigos) {
        const std::vector<std::string> todas =
            linhasDaVersao(v, id, data(2021, 3, 1), data(2021, 3, 31));
        ExpectValidaEfd(bytes());
        std::vector<std::string> out;
        for (const std::string &l : todas)
            for (const std::string &c : codigos)
                if (l.rfind("|" + c + "|", 0) == 0)
                    out.push_back(l);
        return out;
    }
    // A history of debits (an extra-assessment one when `extra`).
    long debito(const char *descricao, bool extra = false) {
        return builder().addHistory(
            {.description = descricao, .type = "D", .extraAssessment = extra});
    }
};

using Linhas = std::vector<std::string>;

struct Caso {
    const char *nome;
    erpdb::Columns apuracao;
    std::function<void(long id)> prepara;
    std::vector<std::string> registros;
    // 010 to 016; a code without lines (nullopt) does not run the case.
    std::array<std::optional<Linhas>, 7> linhas;
};

TEST_F(Geracoes010A016, EachCodeWritesTheSameMonth) {
    // The sale, the denied NF-e (its key, no amounts), the voided numbers; D100 of 23 fields
    // (010, 011) or 25.
    const Linhas docs23 = {
        "|C100|1|0|1|55|00|1|1004|50210311222333000181550010000010041080554184|04032021|04032021|"
        "100,00|0|0,00|0|100,00|9|0,00|0|0,00|100,00|12,00|0,00|0,00|0,00|0,00|0,00|0|0|",
        "|C190|000|5101|12,00|100,00|100,00|12,00|0,00|0,00|0,00|0,00||",
        "|C100|1|0||55|04|1|1005|50210311222333000181550010000010051080633375|||||||||||||||||||"
        "||",
        "|C100|1|0||55|05|1|1011||||||||||||||||||||||",
        "|C100|1|0||55|05|1|1012||||||||||||||||||||||",
        "|D100|1|0||57|05|1||34009|||||||||||||||"};
    Linhas docs25 = docs23;
    docs25.back() = "|D100|1|0||57|05|1||34009|||||||||||||||||";
    // Both debits in the adjustment total, as E111 lists them.
    const Linhas extra = {
        "|E110|0,00|0,00|65,50|0,00|0,00|0,00|0,00|0,00|0,00|65,50|0,00|65,50|0,00|0,00|",
        "|E111|MS000001|Débito extra-apuração|55,50|", "|E111|MS000001|Outros débitos|10,00|",
        "|E116||65,50|09042021|1120|||||032021|"};
    // The special debits in DEB_ESP, each due date with its obligation line; the other code's
    // debit in the adjustment total, paid with the ICMS to collect.
    const Linhas especial = {
        "|E110|0,00|0,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00|10,00|0,00|10,00|0,00|72,45|",
        "|E111|MS056002|Débito especial extra-apuração|67,89|",
        "|E111|MS056002|Débito especial extra-apuração|4,56|",
        "|E111|MS000001|Débito extra-apuração|10,00|",
        "|E116||10,00|09042021|1120|||||032021|",
        "|E116|090|67,89|09042021|1120||||Valores recolhidos ou a recolher extra-apuração|032021|",
        "|E116|090|4,56|20042021|1120||||Valores recolhidos ou a recolher extra-apuração|032021|"};
    // The differential in C197's VL_ICMS, which E110's document adjustments add up; 014 to 016
    // write no base.
    const Linhas difal = {
        "|C197|MS40000001||M1|62,50|10,00|6,25|0,00|",
        "|E110|0,00|6,25|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,25|0,00|6,25|0,00|0,00|"};
    const Linhas difal014 = {
        "|C197|MS40000001||M1|0,00|10,00|6,25|0,00|",
        "|E110|0,00|6,25|0,00|0,00|0,00|0,00|0,00|0,00|0,00|6,25|0,00|6,25|0,00|0,00|"};
    // The sale's presumed credit in C197 and among E110's document adjustments.
    const Linhas presumido = {
        "|C197|MS10006001|CRÉDITO PRESUMIDO||150,00|2,00|3,00|0,00|",
        "|E110|18,00|0,00|0,00|0,00|0,00|3,00|0,00|0,00|0,00|15,00|0,00|15,00|0,00|0,00|"};
    const Caso casos[] = {
        // A sale at 12% without a base reduction, a denied NF-e, a voided range of two NF-e
        // numbers and a voided CT-e number: the denied and voided ones by their identification.
        {"Documentos",
         {},
         [this](long) {
             const long cliente = participante("MS");
             saida(nota(cliente, 4, "55", 3, 2021), {item(1, 100)});
             erpdb::NoteData negada = nota(cliente, 5, "55", 3, 2021);
             negada.situation = "G";
             saida(negada, {item(1, 70)});
             insere("KORVA_MAT.INUTILIZACAO_NFE", {{"ID_INUTILIZACAO_NFE", 1},
                                                   {"CODIGO_EMPRESA", 1},
                                                   {"SERIE", "1"},
                                                   {"NUMERO_INICIAL", 1011},
                                                   {"NUMERO_FINAL", 1012},
                                                   {"DATA_INUTILIZACAO", data(2021, 3, 20)}});
             insere("KORVA_FIS.CTE_INUTILIZADO", {{"CODIGO_EMPRESA", 1},
                                                  {"SERIE", "1"},
                                                  {"NUMERO", 34009},
                                                  {"DATA_CRIACAO", data(2021, 3, 15)}});
         },
         {"C100", "C190", "D100"},
         {docs23, docs23, docs25, docs25, docs25, docs25, docs25}},
        // An extra-assessment debit of 55,50 beside one of 10,00, both under an adjustment
        // code of the debits' total; the balance typed with both.
        {"DebitoExtraApuracao",
         {{"SALDO_DEVEDOR", 65.5},
          {"IMPOSTO_RECOLHER", 65.5},
          {"DATA_VENCIMENTO_RECOLHER", data(2021, 4, 9)},
          {"CODIGO_RECEITA_EFD", "1120"}},
         [this](long id) {
             builder().addAdjustment(id, debito("Débito extra-apuração", true), 55.5,
                                     {{"CODIGO_AJUSTE", "MS000001"}});
             builder().addAdjustment(id, debito("Outros débitos"), 10.0,
                                     {{"CODIGO_AJUSTE", "MS000001"}});
         },
         {"E110", "E111", "E116"},
         {extra, extra, extra, extra, extra, extra, extra}},
        // Two extra-assessment debits under the special-debit code, 67,89 without a due date and
        // 4,56 due 20/04, beside one of 10,00 under the debits' total code; the balance typed
        // with the last alone.
        {"DebitoEspecialExtraApuracao",
         {{"SALDO_DEVEDOR", 10.0},
          {"IMPOSTO_RECOLHER", 10.0},
          {"DATA_VENCIMENTO_RECOLHER", data(2021, 4, 9)},
          {"CODIGO_RECEITA_EFD", "1120"}},
         [this](long id) {
             const long especial = debito("Débito especial extra-apuração", true);
             builder().addAdjustment(id, especial, 67.89, {{"CODIGO_AJUSTE", "MS056002"}});
             builder().addAdjustment(
                 id, especial, 4.56,
                 {{"CODIGO_AJUSTE", "MS056002"}, {"DATA_VENCIMENTO", data(2021, 4, 20)}});
             builder().addAdjustment(id, debito("Débito extra-apuração", true), 10.0,
                                     {{"CODIGO_AJUSTE", "MS000001"}});
         },
         {"E110", "E111", "E116"},
         {especial, especial, especial, especial, especial, especial, especial}},
        // A glove bought from SP whose rate differential of 6,25 goes under its category's
        // debit code, booked by the assessment as a document adjustment.
        {"DiferencialSobCodigoDeDebito",
         {{"SALDO_DEVEDOR", 6.25},
          {"IMPOSTO_RECOLHER", 6.25},
          {"DATA_VENCIMENTO_RECOLHER", data(2021, 4, 9)},
          {"CODIGO_RECEITA_EFD", "1120"}},
         [this](long id) {
             executa("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1");
             insere("KORVA_MAT.CATEGORIA_NOTA_ENTRADA",
                    {{"SEQUENCIAL_CATEGORIA_ENTRADA", 8},
                     {"DESCRICAO", "Uso e consumo"},
                     {"CODIGO_AJUSTE_DIF_ALIQUOTA", "MS40000001"},
                     {"LIVRO_FISCAL", 1}});
             erpdb::NoteData n = nota(fornecedorSp(), 2, "55", 3, 2021);
             n.category = 8;
             erpdb::ItemData luvas = luvasComDifal(6.25);
             luvas.extra.erase("COD_AJUSTE_DIFAL");
             luvas.extra["BASE_CALCULO_ICMS_DIFERENCIAL"] = 62.5;
             luvas.extra["ALIQUOTA_ICMS_DIFERENCIAL"] = 10.0;
             insere("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 41},
                                                   {"ID_NOTA_FISCAL", entrada(n, {luvas})},
                                                   {"DESCRICAO", "Dif. Aliquota"}});
             builder().addAdjustment(
                 id, debito("Diferencial de alíquota"), 6.25,
                 {{"CODIGO_AJUSTE", "MS40000001"}, {"TIPO_AJUSTE", "AD"}, {"AUTOMATICO", 1}});
         },
         {"C197", "E110", "E111"},
         {difal, difal, difal, difal, difal014, difal014, difal014}},
        // A sale with a presumed credit of 3,00 under a document's credit code, which the
        // assessment's C197 setting books as a document adjustment. 010 to 012 write no
        // presumed credit: their years book a sale's under the assessment's code.
        {"CreditoPresumidoDaVenda",
         {{"GERA_REGISTRO_C197", 1},
          {"VALOR_SAIDA", 18.0},
          {"SALDO_DEVEDOR", 15.0},
          {"IMPOSTO_RECOLHER", 15.0},
          {"DATA_VENCIMENTO_RECOLHER", data(2021, 4, 9)},
          {"CODIGO_RECEITA_EFD", "1120"}},
         [this](long id) {
             erpdb::ItemData alcatra = item(10, 15);
             alcatra.extra = {{"COD_AJUSTE_CREDITO_PRESUMIDO", "MS10006001"},
                              {"BASE_CREDITO_PRESUMIDO", 150.0},
                              {"ALIQUOTA_CREDITO_PRESUMIDO", 2.0},
                              {"VALOR_CREDITO_PRESUMIDO", 3.0}};
             insere(
                 "KORVA_FIS.OBSERVACAO_LIVRO",
                 {{"ID_OBSERVACAO_LIVRO", 42},
                  {"ID_NOTA_FISCAL", saida(nota(participante("MS"), 6, "55", 3, 2021), {alcatra})},
                  {"DESCRICAO", "Crédito presumido"}});
             builder().addAdjustment(
                 id, builder().addHistory({.description = "Crédito presumido", .type = "C"}), 3.0,
                 {{"CODIGO_AJUSTE", "MS10006001"}, {"TIPO_AJUSTE", "AD"}, {"AUTOMATICO", 1}});
         },
         {"C197", "E110", "E111"},
         {std::nullopt, std::nullopt, std::nullopt, presumido, presumido, presumido, presumido}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        const long id = apuracao(2021, 3, c.apuracao);
        c.prepara(id);
        for (int cfop : {5101, 2556})
            insere("KORVA_MAT.NATUREZA_OPERACAO",
                   {{"CFOP", cfop}, {"DESCRICAO", "Natureza " + std::to_string(cfop)}});
        erpdb::completeRegistrations(conn());
        for (size_t i = 0; i < std::size(kCodigos); ++i) {
            SCOPED_TRACE(kCodigos[i]->codigo);
            if (c.linhas[i]) {
                EXPECT_EQ(registros(*kCodigos[i], id, c.registros), *c.linhas[i]);
            }
        }
    }
}

} // namespace
