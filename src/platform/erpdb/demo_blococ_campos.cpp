// The demo's rows for the header fields block C writes as stored (payment form, products total,
// the electricity bills' class, connection and voltage group, the energy's item class) and for
// the outgoing C197 parts: a sale of company 3 (GO) with presumed credit and relieved ICMS.
// Added after every other demo row, so the ids the expected files name stay as they were.
#include "demo_blococ.h"

#include "db/datetime.h"
#include "db/error.h"

namespace erpdb {
namespace {

void camposDoCabecalho(db::Connection &c) {
    // The distributor's bills of company 1: industrial class, three-phase, subgroup A4.
    c.execute("UPDATE KORVA_MAT.NOTA_ENTRADA SET CLASSE_CONSUMO = '04', TIPO_LIGACAO = 3, "
              "GRUPO_TENSAO = '05' WHERE CODIGO_EMPRESA = 1 AND MODELO = '06'",
              {});
    c.execute("UPDATE KORVA_MAT.MATERIAL SET CLASSE_COMUNICACAO = '0601' WHERE NOME = "
              "'Energia elétrica'",
              {});
    // The company's own entry notes (the cattle, the import) are on credit and record their
    // products total.
    c.execute("UPDATE KORVA_MAT.NOTA_ENTRADA SET FORMA_PAGAMENTO = 1, TOTAL_PRODUTOS = "
              "(SELECT SUM(I.TOTAL_ITEM) FROM KORVA_MAT.ITEM_ENTRADA I WHERE "
              "I.SEQUENCIAL_NOTA_ENTRADA = KORVA_MAT.NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) "
              "WHERE ORIGEM = 'FE' AND DATA_SAIDA_ENTRADA >= TO_DATE('01/03/2024', 'DD/MM/YYYY')",
              {});
}

// An exempt sale of company 3 whose relieved ICMS and presumed credit go into C197 after its
// book note. Its category carries no FUNDEINFRA; the credit enters the assessment under the
// presumed-credit history. FEEF is Mato Grosso's fund: the GO company pays none on them.
void vendaComBeneficios(Builder &b, db::Connection &c) {
    NoteData n;
    n.company = 3;
    n.entity =
        demoValue(
            c, "SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = 'Atacadista Pequi Dourado "
               "Ltda'")
            .toInteger();
    n.number = 9301;
    n.issued = db::dates::encode(2024, 3, 20);
    n.extra = {{"FORMA_PAGAMENTO", 0}};
    ItemData i;
    i.material = 1003;
    i.description = "Alcatra bovina resfriada";
    i.cfop = 5101;
    i.quantity = 800;
    i.unitPrice = 41.00;
    i.cstIcms = "040";
    i.icmsBase = 0;
    i.icmsValue = 0;
    const db::Value historico =
        demoValue(c, "SELECT ID_HISTORICO_ICMS FROM KORVA_FIS.HISTORICO_ICMS WHERE DESCRICAO = "
                     "'Crédito presumido - carne bovina'");
    i.extra = {{"COD_AJUSTE_CREDITO_PRESUMIDO", "GO10000001"},
               {"COD_AJUSTE_PRESUMIDO_APURACAO", "GO020001"},
               {"ID_HISTORICO_CRED_PRESUMIDO", historico},
               {"ALIQUOTA_CREDITO_PRESUMIDO", 3.0},
               {"BASE_CREDITO_PRESUMIDO", 32800.00},
               {"VALOR_CREDITO_PRESUMIDO", 984.00},
               {"COD_AJUSTE_ICMS_DESONERADO", "GO90000007"},
               {"MOTIVO_DESONERACAO_ICMS", "9"},
               {"ALIQUOTA_DESONERACAO_ICMS", 12.0},
               {"BASE_DESONERACAO_ICMS", 32800.00},
               {"VALOR_DESONERACAO_ICMS", 3936.00}};
    const long seq = b.addOutgoing(n, {i});
    const db::Value nota = demoValue(c, "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                                        "SEQUENCIAL_NOTA_SAIDA = " +
                                            std::to_string(seq));
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
             {{"ID_OBSERVACAO_LIVRO", 9301},
              {"ID_NOTA_FISCAL", nota},
              {"DESCRICAO", "Saída isenta com ICMS desonerado e crédito presumido"}});
    c.execute("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_C197 = 1 WHERE CODIGO_EMPRESA = 3", {});
    c.execute("UPDATE KORVA_FIS.PARAMETRO_LIVROS SET ID_HISTORICO_FEEF = NULL, PERCENTUAL_FEEF = "
              "NULL WHERE CODIGO_EMPRESA = 3",
              {});
    // Its month lists the credit in E111 as well.
    c.execute("UPDATE KORVA_FIS.APURACAO_ICMS SET SAIDA_REGISTRO_E111 = 1 WHERE CODIGO_EMPRESA = 3 "
              "AND DATA_INICIAL = TO_DATE('01/03/2024', 'DD/MM/YYYY')",
              {});
}

// Company 3's sale of the 9th within Goiás carries the state's poverty fund, 1% of the goods:
// a C191 line of its own (no interstate sharing) and the FCP of the state's E300.
void fundoPobrezaGoias(db::Connection &c) {
    c.execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET VALOR_COMBATE_POBREZA = "
              "ROUND(TOTAL_ITEM * 0.01, 2) WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT "
              "SEQUENCIAL_NOTA_SAIDA FROM KORVA_MAT.NOTA_SAIDA WHERE CODIGO_EMPRESA = 3 AND "
              "DOCUMENTO = 12010)",
              {});
}

} // namespace

void addBlocoCCamposDemo(Builder &b, db::Connection &c) {
    camposDoCabecalho(c);
    vendaComBeneficios(b, c);
    fundoPobrezaGoias(c);
}

} // namespace erpdb
