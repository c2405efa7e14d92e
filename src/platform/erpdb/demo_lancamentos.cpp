// Demonstration adjustment entries: a history of every group for each kind of list, and on
// March 2024 of company 1 entries of each kind (ICMS with a refund, additional information and
// a document with items; IPI; ICMS ST, DIFAL and FCP of São Paulo). The ICMS, ST, DIFAL and FCP
// entries come in pairs that leave the month's tax to pay as it was; the IPI entries leave
// 200,00 to pay (docs/erpdb.md).
#include "demo_lancamentos.h"

#include "db/datetime.h"
#include "db/error.h"

namespace erpdb {
namespace {

db::Bind numero(const char *nome, long long v) {
    return {nome, static_cast<double>(v), db::DataType::Float};
}

long historico(Builder &b, const char *descricao, const char *tipo, bool estorno,
               const char *subitem, const char *ajuste, const char *fundamentacao,
               bool extra = false) {
    const long id = b.addHistory({.description = descricao,
                                  .type = tipo,
                                  .reversal = estorno,
                                  .extraAssessment = extra,
                                  .subitem = subitem,
                                  .adjustmentCode = ajuste});
    b.connection().execute("UPDATE KORVA_FIS.HISTORICO_ICMS SET DESCRICAO_FUNDAMENTACAO_LEGAL = "
                           ":f WHERE ID_HISTORICO_ICMS = :h",
                           {{"f", std::string(fundamentacao)}, numero("h", id)});
    return id;
}

struct Historicos {
    long ressarcimento, estornoDebito, outrosDebitos, stDebito, stCredito, difalDebito,
        difalCredito, fcpDebito, fcpCredito;
};

Historicos historicos(Builder &b) {
    Historicos h{};
    h.ressarcimento = historico(b, "Ressarcimento do ICMS retido por substituição tributária", "C",
                                false, "2.18", "MS020018", "Art. 23 do Anexo I do RICMS/MS");
    h.estornoDebito = historico(b, "Estorno de débito - venda cancelada após a saída", "D", true,
                                "6.01", "MS030001", "Art. 61 do RICMS/MS");
    h.outrosDebitos = historico(b, "Outros débitos - saída de amostras e brindes", "D", false,
                                "2.02", "MS000003", "Art. 40 do RICMS/MS");
    historico(b, "ICMS antecipado - recolhimento extra-apuração", "D", false, "1.80", "MS050003",
              "Art. 87 do RICMS/MS", true);
    h.stDebito = historico(b, "Outros débitos ST - complemento do imposto retido", "D", false, "",
                           "SP100001", "Art. 268 do RICMS/SP");
    h.stCredito = historico(b, "Outros créditos ST - imposto retido de mercadoria devolvida", "C",
                            false, "", "SP120001", "Art. 270 do RICMS/SP");
    historico(b, "Estorno de crédito ST - mercadoria perecida", "C", true, "", "SP110001",
              "Art. 271 do RICMS/SP");
    historico(b, "Dedução ST - imposto pago antecipadamente", "E", false, "", "SP140001",
              "Art. 426-A do RICMS/SP");
    h.difalDebito = historico(b, "Outros débitos DIFAL - complemento de alíquota", "D", false, "",
                              "SP200001", "EC 87/2015, art. 99 do ADCT");
    h.difalCredito = historico(b, "Outros créditos DIFAL - venda a consumidor cancelada", "C",
                               false, "", "SP220001", "Convênio ICMS 93/2015, cláusula nona");
    historico(b, "Estorno de débito DIFAL - valor lançado a maior", "D", true, "", "SP230001",
              "Convênio ICMS 93/2015, cláusula nona");
    historico(b, "Dedução DIFAL - recolhimento antecipado", "E", false, "", "SP240001",
              "Convênio ICMS 93/2015, cláusula quinta");
    h.fcpDebito = historico(b, "Outros débitos FCP - complemento do fundo de pobreza", "D", false,
                            "", "SP300001", "Lei 16.006/2015 de São Paulo");
    h.fcpCredito = historico(b, "Outros créditos FCP - venda a consumidor cancelada", "C", false,
                             "", "SP320001", "Lei 16.006/2015 de São Paulo");
    // The reference data's histories of the MS company get their legal basis too.
    const std::pair<const char *, const char *> bases[] = {
        {"MS020099", "Art. 59 do RICMS/MS"},
        {"MS010001", "Art. 62 do RICMS/MS"},
        {"MS020001", "Decreto 11.944/2005 de MS"},
        {"MS000002", "Art. 40 do RICMS/MS"},
        {"MS040001", "Lei Complementar 93/2001 de MS"},
    };
    for (const auto &[ajuste, fundamentacao] : bases)
        b.connection().execute("UPDATE KORVA_FIS.HISTORICO_ICMS SET DESCRICAO_FUNDAMENTACAO_LEGAL "
                               "= :f WHERE CODIGO_AJUSTE = :a AND DESCRICAO_FUNDAMENTACAO_LEGAL "
                               "IS NULL",
                               {{"f", std::string(fundamentacao)}, {"a", std::string(ajuste)}});
    // IPI: the two groups the reference data lacks, and the sub-items E530 writes.
    for (const auto &[id, texto, tipo, estorno] :
         {std::tuple<int, const char *, const char *, int>{4, "Estorno de débito de IPI", "D", 1},
          {5, "Dedução de IPI - depósito judicial", "E", 0}})
        b.insert("KORVA_FIS.HISTORICO_IPI",
                 {{"ID_HISTORICO_IPI", id},
                  {"DESCRICAO", texto},
                  {"TIPO", tipo},
                  {"ESTORNO", estorno},
                  {"DESCRICAO_FUNDAMENTACAO_LEGAL", "Art. 225 do RIPI/2010"}});
    b.connection().execute("UPDATE KORVA_FIS.HISTORICO_IPI SET CODIGO_SUBITEM = "
                           "DECODE(ID_HISTORICO_IPI, 1, '199', 2, '099', 3, '299', 4, '399', "
                           "'499') WHERE CODIGO_SUBITEM IS NULL",
                           {});
    return h;
}

void ipi(Builder &b, long marco, const Columns &assessment) {
    Columns row{{"ID_APURACAO_IPI", marco},
                {"CODIGO_EMPRESA", 1},
                {"ANO", 2024},
                {"MES", 3},
                {"DATA_INICIAL", db::dates::encode(2024, 3, 1)},
                {"DATA_FINAL", db::dates::encode(2024, 3, 31)},
                {"TIPO_ESCRITURACAO", 0},
                {"ATIVIDADE_PREPONDERANTE", 0}};
    for (const char *column :
         {"ESTORNO_CREDITO", "ESTORNO_DEBITO", "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO",
          "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR", "VALOR_SAIDA", "VALOR_ENTRADA",
          "SALDO_DEVEDOR", "TOTAL_DEBITO", "TOTAL_CREDITO"})
        row[column] = 0.0;
    for (const char *column :
         {"NOME_CONTADOR", "CPF_CONTADOR", "CRC_CONTADOR", "ID_ENTIDADE_ESCRITORIO"})
        if (auto it = assessment.find(column); it != assessment.end())
            row[column] = it->second;
    b.insert("KORVA_FIS.APURACAO_IPI", row);
    const std::tuple<int, double, const char *> entradas[] = {
        {1, 540.00, "Complemento de IPI - reajuste de preço de couro"},
        {2, 320.00, "Crédito de IPI - devolução de embalagens ao fornecedor"},
        {3, 90.00, "Estorno de crédito de IPI - insumo perdido em câmara fria"},
        {4, 60.00, "Estorno de débito de IPI - nota de couro cancelada"},
        {5, 50.00, "Dedução de IPI - depósito judicial do mês"},
    };
    for (const auto &[historico, valor, nota] : entradas)
        b.insert("KORVA_FIS.APURACAO_IPI_ITEM",
                 {{"ID_APURACAO_IPI_ITEM", b.nextval("KORVA_FIS.SQ_APURACAO_IPI_ITEM")},
                  {"ID_APURACAO_IPI", marco},
                  {"ID_HISTORICO_IPI", historico},
                  {"OBSERVACAO", nota},
                  {"VALOR", valor}});
}

// The refund of the ST retained on the sale to São Paulo, with its refund record, additional
// information and the sale as a document of two items.
void icms(Builder &b, long marco, const Historicos &h, long deducao) {
    db::Connection &c = b.connection();
    const long ressarcimento = b.addAdjustment(
        marco, h.ressarcimento, 1200.00,
        {{"CODIGO_AJUSTE", "MS020018"},
         {"OBSERVACAO", "Ressarcimento do ICMS retido na venda à Distribuidora Tietê Paulista"}});
    const std::string ie =
        demoValue(c, "SELECT E.RG_INSCRICAO FROM KORVA_VEN.ENTIDADE E WHERE E.NOME = "
                     "'Distribuidora de Carnes Tietê Paulista Ltda'")
            .toString();
    b.insert("KORVA_FIS.RESSARCIMENTO",
             {{"ID_RESSARCIMENTO", b.nextval("KORVA_FIS.SQ_RESSARCIMENTO")},
              {"ID_APURACAO_ICMS_ITEM", ressarcimento},
              {"TIPO_TABELA", "Q25"},
              {"IE", ie},
              {"DATA_INICIAL", db::dates::encode(2024, 3, 1)},
              {"DATA_FINAL", db::dates::encode(2024, 3, 31)},
              {"VALOR", 1200.00}});
    b.insert("KORVA_FIS.HISTORICO_ICMS_INF_ADICIONAIS",
             {{"ID_HIST_ICMS_ADICIONAIS", b.nextval("KORVA_FIS.SQ_HIST_ICMS_INF_ADICIONAL")},
              {"ID_APURACAO_ICMS_ITEM", ressarcimento},
              {"DOCUMENTO_ARRECADACAO", "DAEMS 2024030117"},
              {"NUMERO_PROCESSO", "SEFAZ-MS 27/2024"},
              {"ORIGEM_PROCESSO", 0},
              {"DESCRICAO", "Pedido de ressarcimento do ICMS retido"},
              {"DESCRICAO_COMPLEMENTAR", "Deferido em 28/03/2024"}});
    auto venda = c.query("SELECT N.ID_ENTIDADE, N.DOCUMENTO, N.SERIE, N.DATA_EMISSAO FROM "
                         "KORVA_MAT.NOTA_SAIDA N JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = "
                         "N.ID_ENTIDADE WHERE N.CODIGO_EMPRESA = 1 AND E.NOME = "
                         "'Distribuidora de Carnes Tietê Paulista Ltda' AND N.DATA_EMISSAO "
                         "BETWEEN TO_DATE('01/03/2024', 'DD/MM/YYYY') AND "
                         "TO_DATE('31/03/2024', 'DD/MM/YYYY')",
                         {});
    if (!venda->next())
        throw db::Error("demo: no sale to São Paulo in March");
    const long modelo =
        demoValue(
            c, "SELECT ID_MODELO_DOCUMENTO_EFD FROM KORVA_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = "
               "'55'")
            .toInteger();
    const long documento = b.nextval("KORVA_FIS.SQ_HIST_ICMS_DOCS");
    b.insert("KORVA_FIS.HISTORICO_ICMS_DOC", {{"ID_HISTORICO_ICMS_DOC", documento},
                                              {"ID_APURACAO_ICMS_ITEM", ressarcimento},
                                              {"ID_ENTIDADE_EMITENTE", venda->value(0)},
                                              {"NUMERO_DOCUMENTO", venda->value(1)},
                                              {"TIPO", "S"},
                                              {"SERIE", venda->value(2)},
                                              {"EMISSAO", venda->value(3)},
                                              {"MODELO", std::to_string(modelo)}});
    venda.reset();
    for (const auto &[material, valor] : {std::pair{1003, 900.00}, std::pair{1005, 300.00}})
        b.insert("KORVA_FIS.HISTORICO_ICMS_DOC_ITENS",
                 {{"ID_DOC_ITEM", b.nextval("KORVA_FIS.SQ_HIST_ICMS_DOC_ITENS")},
                  {"ID_HISTORICO_ICMS_DOC", documento},
                  {"CODIGO_MATERIAL", material},
                  {"VALOR_AJUSTE", valor}});

    // The reversal and the deduction are made up by the other debit: 1.200,00 + 410,00 +
    // 250,00 = 1.860,00.
    b.addAdjustment(marco, h.estornoDebito, 410.00,
                    {{"CODIGO_AJUSTE", "MS030001"},
                     {"OBSERVACAO", "Venda cancelada depois da saída da mercadoria"}});
    b.addAdjustment(marco, deducao, 250.00,
                    {{"CODIGO_AJUSTE", "MS040001"},
                     {"OBSERVACAO", "Incentivo à industrialização da carne - março/2024"}});
    b.addAdjustment(marco, h.outrosDebitos, 1860.00,
                    {{"CODIGO_AJUSTE", "MS000003"},
                     {"OBSERVACAO", "Amostras e brindes distribuídos na feira agropecuária"}});
}

// The state rows of São Paulo as the computation writes them, and a pair of entries on each.
void estados(Builder &b, long marco, const Historicos &h) {
    db::Connection &c = b.connection();
    for (const char *p : {"pkg_apuracao_icms_st.apurar_icms_st", "pkg_apuracao_difal.apurar_difal"})
        c.execute(std::string("begin korva_fis.") + p + "(p_id_apuracao_icms => :id); end;",
                  {numero("id", marco)});
    const long st = demoValue(c,
                              "SELECT ID_APURACAO_ICMS_ST FROM KORVA_FIS.APURACAO_ICMS_ST WHERE "
                              "ID_APURACAO_ICMS = :id AND UF = 'SP'",
                              {numero("id", marco)})
                        .toInteger();
    const std::tuple<long, double, const char *, const char *> stItens[] = {
        {h.stDebito, 240.00, "SP100001", "Complemento do ICMS retido - nota de 08/03"},
        {h.stCredito, 240.00, "SP120001", "ICMS retido de caixas devolvidas pelo cliente"},
    };
    for (const auto &[historico, valor, ajuste, nota] : stItens)
        b.insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM",
                 {{"ID_APURACAO_ICMS_ST_ITEM", b.nextval("KORVA_FIS.SQ_APURACAO_ICMS_ST_ITEM")},
                  {"ID_APURACAO_ICMS_ST", st},
                  {"ID_APURACAO_ICMS", marco},
                  {"ID_HISTORICO_ICMS", historico},
                  {"OBSERVACAO", nota},
                  {"VALOR", valor},
                  {"CODIGO_AJUSTE", ajuste}});
    const std::tuple<const char *, long, double, const char *, const char *> difalItens[] = {
        {"D", h.difalDebito, 15.00, "SP200001", "Complemento de alíquota da venda a consumidor"},
        {"D", h.difalCredito, 15.00, "SP220001", "Venda a consumidor cancelada em 20/03"},
        {"F", h.fcpDebito, 5.00, "SP300001", "Complemento do fundo da venda a consumidor"},
        {"F", h.fcpCredito, 5.00, "SP320001", "Venda a consumidor cancelada em 20/03"},
    };
    for (const auto &[origem, historico, valor, ajuste, nota] : difalItens) {
        const long linha = demoValue(c,
                                     "SELECT ID_APURACAO_DIFAL FROM KORVA_FIS.APURACAO_DIFAL WHERE "
                                     "ID_APURACAO_ICMS = :id AND UF = 'SP' AND ORIGEM = :o",
                                     {numero("id", marco), {"o", std::string(origem)}})
                               .toInteger();
        b.insert("KORVA_FIS.APURACAO_DIFAL_ITEM",
                 {{"ID_APURACAO_DIFAL_ITEM", b.nextval("KORVA_FIS.SQ_APURACAO_DIFAL_ITEM")},
                  {"ID_APURACAO_DIFAL", linha},
                  {"ID_HISTORICO_ICMS", historico},
                  {"OBSERVACAO", nota},
                  {"VALOR", valor},
                  {"CODIGO_AJUSTE", ajuste}});
    }
}

} // namespace

void addLancamentosDemo(Builder &b, const Columns &contador) {
    db::Connection &c = b.connection();
    const Historicos h = historicos(b);
    const long marco =
        demoValue(c, "SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                     "CODIGO_EMPRESA = 1 AND ANO = 2024 AND MES = 3 AND NOT EXISTS (SELECT 1 FROM "
                     "KORVA_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE "
                     "R.ID_APURACAO_ICMS_PARCIAL = ID_APURACAO_ICMS)")
            .toInteger();
    const long deducao =
        demoValue(c, "SELECT ID_HISTORICO_ICMS FROM KORVA_FIS.HISTORICO_ICMS WHERE "
                     "CODIGO_AJUSTE = 'MS040001'")
            .toInteger();
    ipi(b, marco, contador);
    icms(b, marco, h, deducao);
    estados(b, marco, h);
}

} // namespace erpdb
