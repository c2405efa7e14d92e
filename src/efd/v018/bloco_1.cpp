#include "efd/v018/layout.h"

#include "efd/sql/bloco_1.h"
#include "efd/sql/bloco_c.h"
#include "efd/sql/comum.h"

namespace efd {

namespace {

// Cancelled, denied and voided notes count only when the assessment keeps them for exports.
#define EFD_SITUACAO_1100(n)                                                                       \
    "(" n ".COD_SIT NOT IN ('02', '03', '04', '05') OR A.CONSIDERA_NOTA_CANCELADA_1100 = 1)"
// An invoice with a container of indirect export.
#define EFD_NAT_EXP(invoice)                                                                       \
    "CASE WHEN EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER CI WHERE CI.ID_INVOICE = " invoice        \
    " AND CI.EXPORTACAO_INDIRETA = 1) THEN 1 ELSE 0 END"

const char *const kSqlRegistro1001 =
    "SELECT /*PRG# 8819*/ '1001' REG, DECODE(:tem_movimento, 1, '0', '1') IND_MOV FROM DUAL";

const char *const kSqlRegistro1010 = R"(SELECT /*PRG# 8819*/ '1010' REG,
       :IND_EXP IND_EXP,
       'N' IND_CCRF,
       'N' IND_COMB,
       'N' IND_USINA,
       :IND_VA IND_VA,
       'N' IND_EE,
       :IND_CART IND_CART,
       :IND_FORM IND_FORM,
       'N' IND_AER,
       'N' IND_GIAF1,
       'N' IND_GIAF3,
       'N' IND_GIAF4,
       'N' IND_REST_RESSARC_COMPL_ICMS
  FROM DUAL)";

// Export invoices shipped in the period (by the bill of lading, or by the registration when
// the assessment asks for it) with a container of a shipped order invoiced by a valid note.
// clang-format off
const char *const kSqlRegistro1100 =
    "SELECT /*PRG# 8819*/ '1100' REG, "
    "INV.TIPO_DECLARACAO_EXP IND_DOC, "
    "INV.NUMERO_DECLARACAO_EXP NRO_DE, "
    "TO_CHAR(INV.DATA_DECLARACAO_EXP, 'DDMMYYYY') DT_DE, "
    "" EFD_NAT_EXP("INV.ID_INVOICE") " NAT_EXP, "
    "CASE WHEN INV.TIPO_DECLARACAO_EXP = 0 THEN SUBSTR(KORVA.SO_NUMERO(INV.NUMERO_RE), 1, 12) "
    "END NRO_RE, "
    "CASE WHEN INV.TIPO_DECLARACAO_EXP = 0 THEN TO_CHAR(INV.DATA_BL, 'DDMMYYYY') END DT_RE, "
    "INV.NUMERO_BL CHC_EMB, "
    "TO_CHAR(INV.DATA_BL, 'DDMMYYYY') DT_CHC, "
    "TO_CHAR(INV.DATA_AVERBACAO_SD, 'DDMMYYYY') DT_AVB, "
    "'10' TP_CHC, "
    "NVL(PA.CODIGO_SISCOMEX, SUBSTR(PA.CODIGO_BACEN, 1, 3)) PAIS, "
    "INV.ID_INVOICE "
    "FROM KORVA_VEN.INVOICE INV "
    "JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms "
    "LEFT JOIN KORVA_VEN.ORDEM_VENDA OV ON OV.ID_ORDEM_VENDA = INV.ID_ORDEM_VENDA "
    "LEFT JOIN KORVA_VEN.PAIS PA ON PA.CODIGO_PAIS = OV.PAIS_DESTINO "
    "WHERE TRUNC(CASE WHEN A.UTILIZA_DATA_AVERBACAO_1100 = 1 THEN INV.DATA_AVERBACAO_SD "
    "ELSE INV.DATA_BL END) BETWEEN :data_inicial AND :data_final "
    "AND EXISTS (SELECT 1 FROM KORVA_VEN.CONTAINER C "
    "JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO "
    "JOIN KORVA_FIS.V_NOTA_SAIDA_ICMS N ON N.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO "
    "WHERE C.ID_INVOICE = INV.ID_INVOICE AND P.SITUACAO = 'F' "
    "AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "
    "AND N.COD_SIT NOT IN ('02', '03', '04', '05')) "
    "ORDER BY INV.ID_INVOICE";
// clang-format on

// The outgoing note items of the invoice's containers, under block 0's code rule; the extra
// columns bind 1110 and list the item for 0200.
// clang-format off
const char *const kSqlRegistro1105 =
    "SELECT /*PRG# 8819*/ DISTINCT '1105' REG, "
    "NVL(N.MODELO, '55') COD_MOD, "
    "SUBSTR(N.SERIE, 1, 3) SERIE, "
    "SUBSTR(TO_CHAR(N.DOCUMENTO), 1, 9) NUM_DOC, "
    "N.CHAVE_ACESSO CHV_NFE, "
    "TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') DT_DOC, "
    "" EFD_COD_ITEM_DA_LINHA("N") " COD_ITEM, "
    "CASE WHEN " EFD_PRODUTO_DO_ITEM("N") " IS NULL THEN 'M' ELSE 'P' END TIPO_MATERIAL, "
    "N.CODIGO_MATERIAL, TO_CHAR(N.CODIGO_MATERIAL) MATERIAL, "
    "(SELECT M.UNIDADE_MEDIDA FROM KORVA_MAT.MATERIAL M "
    "WHERE M.CODIGO_MATERIAL = N.CODIGO_MATERIAL) UNIDADE, "
    "C.ID_CONTAINER, "
    "A.ID_APURACAO_ICMS, "
    "" EFD_NAT_EXP("C.ID_INVOICE") " NAT_EXP, N.DOCUMENTO "
    "FROM KORVA_VEN.CONTAINER C "
    "JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms "
    "JOIN KORVA_FIS.V_NOTA_SAIDA_ICMS N ON N.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO "
    "WHERE C.ID_INVOICE = :id_invoice "
    "AND " EFD_GRUPO_CNPJ_APURACAO("N.CODIGO_EMPRESA") " "
    "AND " EFD_SITUACAO_1100("N") " "
    "ORDER BY C.ID_CONTAINER, N.DOCUMENTO, "
    "COD_ITEM";
// clang-format on

// The incoming notes bought for the container's indirect export of the 1105 item.
// clang-format off
const char *const kSqlRegistro1110 =
    "SELECT /*PRG# 8819*/ '1110' REG, "
    "TO_CHAR(NVL(C.ID_ENTIDADE_FORNECEDOR, N.ID_ENTIDADE)) COD_PART, "
    "NVL(N.MODELO, '55') COD_MOD, "
    "SUBSTR(N.SERIE, 1, 3) SER, "
    "N.DOCUMENTO NUM_DOC, "
    "TO_CHAR(N.DATA_EMISSAO, 'DDMMYYYY') DT_DOC, "
    "N.CHAVE_ACESSO CHV_NFE, "
    "' ' NR_MEMO, "
    "SUM(N.QUANTIDADE) QTD, "
    "N.UNIDADE_MEDIDA UNID "
    "FROM KORVA_VEN.CONTAINER_EXPORT_INDIRETA CE "
    "JOIN KORVA_VEN.CONTAINER C ON C.ID_CONTAINER = CE.ID_CONTAINER "
    "JOIN KORVA_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :ID_APURACAO_ICMS "
    "JOIN KORVA_FIS.V_NOTA_ENTRADA_ICMS N ON N.SEQUENCIAL_NOTA = CE.SEQUENCIAL_NOTA_ENTRADA "
    "WHERE CE.ID_CONTAINER = :ID_CONTAINER "
    "AND " EFD_COD_ITEM_DA_LINHA("N") " = :CODIGO_PRODUTO "
    "AND " EFD_SITUACAO_1100("N") " "
    "GROUP BY NVL(C.ID_ENTIDADE_FORNECEDOR, N.ID_ENTIDADE), "
    "N.MODELO, N.SERIE, N.DOCUMENTO, "
    "N.DATA_EMISSAO, N.CHAVE_ACESSO, N.UNIDADE_MEDIDA "
    "ORDER BY 5";
// clang-format on

} // namespace

// Layout 3.1.6 takes only the transport documents whose category has a DIPAM parameter of the
// company's book parameters; layout 3.1.2 takes them all.
const char *const kSqlRegistro1400 =
    EFD_REGISTRO_1400("AND DP.CODIGO_IPM IS NOT NULL AND EXISTS (SELECT 1 FROM "
                      "KORVA_FIS.PARAMETRO_LIVROS PL WHERE PL.CODIGO_EMPRESA = DP.CODIGO_EMPRESA)");

namespace {

// Card receipts of the point-of-sale coupons per operator and intermediary, and the bank
// receipts of the histories the company lists, per agency.
// clang-format off
const char *const kSqlRegistro1601 =
    "SELECT /*PRG# 8819*/ '1601' REG, X.COD_PART, X.COD_PART2, "
    "" EFD_VALOR("SUM(X.VALOR)") " TOT_VS, '0,00' TOT_ISS, '0,00' TOT_OUTROS "
    "FROM (SELECT CU.ID_ENTIDADE_OPERADORA COD_PART, CU.ID_ENTIDADE_INTERMEDIADOR COD_PART2, CU.VALOR_TOTAL VALOR "
    "FROM KORVA_PDV.CUPOM CU JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CU.CODIGO_EMPRESA "
    "WHERE " EFD_GRUPO_CNPJ("CU.CODIGO_EMPRESA") " AND E.GERAR_REGISTRO_1601 = 1 "
    "AND TRUNC(CU.DATA_EMISSAO) BETWEEN :data_inicial "
    "AND :data_final "
    "AND CU.ID_TARIFA_CARTAO IS NOT NULL "
    "AND (CU.STATUS = 'A' OR (CU.STATUS = 'D' AND NVL(CU.TIPO_NFCE, 0) <> 1)) "
    "UNION ALL "
    "SELECT AG.ID_ENTIDADE, NULL, MB.VALOR "
    "FROM KORVA_FIN.MOVIMENTO_BANCARIO MB "
    "JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = MB.CODIGO_EMPRESA "
    "JOIN KORVA_FIS.EMPRESA_HISTORICO_BANCARIO_EFD EH "
    "ON EH.CODIGO_EMPRESA = MB.CODIGO_EMPRESA AND EH.ID_HISTORICO_BANCARIO = MB.ID_HISTORICO_BANCARIO "
    "JOIN KORVA_FIN.AGENCIA AG ON AG.CODIGO_AGENCIA = MB.CODIGO_AGENCIA "
    "WHERE " EFD_GRUPO_CNPJ("MB.CODIGO_EMPRESA") " AND E.GERAR_REGISTRO_1601 = 1 "
    "AND TRUNC(MB.DATA_MOVIMENTO) BETWEEN :data_inicial "
    "AND :data_final) X "
    "GROUP BY X.COD_PART, "
    "X.COD_PART2 "
    "ORDER BY 2, 3";
// clang-format on

// NF-e issued in contingency, one line per form, series and run of numbers.
// clang-format off
const char *const kSqlRegistro1700 =
    "SELECT /*PRG# 8819*/ '1700' REG, "
    "DECODE(N.FORMA_EMISSAO, '2', '02', '01') COD_DISP, "
    "'55' COD_MOD, "
    "SUBSTR(N.SERIE, 1, 4) SER, "
    "' ' SUB, MIN(N.DOCUMENTO) NUM_DOC_INI, "
    "NVL(S.NUMERO_FINAL, MAX(N.DOCUMENTO)) NUM_DOC_FIN, "
    "NVL(S.AUTORIZACAO, '0') NUM_AUT "
    "FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N "
    "LEFT JOIN KORVA_NFE.SEQUENCIA_CONTINGENCIA S "
    "ON S.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND S.SERIE = N.SERIE "
    "AND N.DOCUMENTO BETWEEN S.NUMERO_INICIAL AND S.NUMERO_FINAL "
    "WHERE " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "
    "AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final "
    "AND N.MODELO = '55' AND N.FORMA_EMISSAO IN ('2', '5') "
    "GROUP BY N.FORMA_EMISSAO, N.SERIE, S.NUMERO_FINAL, S.AUTORIZACAO "
    "ORDER BY 2, 4, 6";
// clang-format on

// Inside the 1700 run: the cancelled or denied contingency notes and the voided NF-e and
// CT-e numbers of the period.
// clang-format off
const char *const kSqlRegistro1710 =
    "SELECT /*PRG# 8819*/ '1710' REG, MIN(X.INICIAL) NUM_DOC_INI, X.FINAL NUM_DOC_FIN "
    "FROM (SELECT N.DOCUMENTO INICIAL, N.DOCUMENTO FINAL FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N "
    "WHERE " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") " "
    "AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final "
    "AND N.MODELO = '55' AND N.FORMA_EMISSAO IN ('2', '5') AND N.SITUACAO IN ('C', 'G') "
    "UNION ALL "
    "SELECT I.NUMERO_INICIAL, I.NUMERO_FINAL FROM KORVA_MAT.INUTILIZACAO_NFE I "
    "WHERE " EFD_GRUPO_CNPJ("I.CODIGO_EMPRESA") " "
    "AND TRUNC(I.DATA_INUTILIZACAO) BETWEEN :data_inicial AND :data_final "
    "UNION ALL "
    "SELECT I.NUMERO_INICIAL, I.NUMERO_FINAL FROM KORVA_FIS.CTE_INUTILIZACAO I "
    "WHERE " EFD_GRUPO_CNPJ("I.CODIGO_EMPRESA") " "
    "AND TRUNC(I.DATA_INUTILIZACAO) BETWEEN :data_inicial AND :data_final) X "
    "WHERE X.INICIAL >= :NUM_DOC_INI AND X.FINAL <= :NUM_DOC_FIM "
    "GROUP BY X.FINAL "
    "ORDER BY 2";
// clang-format on

// 1400 groups by unit only for the unit step of block 0.
Gancho listaUnidades(const char *lista) {
    return [lista](db::Query &q, Execucao &) {
        q.paramByName("lista_unidade_medida").setAsString(lista);
    };
}

std::vector<Vinculo> periodo() {
    return {daExecucao("codigo_empresa", db::DataType::Float),
            daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date)};
}

std::vector<Vinculo> vinculos1400() {
    std::vector<Vinculo> v = periodo();
    v.push_back(do0000("gera_bloco_1400", "GERA_BLOCO_1400", db::DataType::Float));
    return v;
}

bool exportacaoIndireta(Execucao &e) {
    return e.pai() && e.pai()->fieldByName("NAT_EXP").asInteger() == 1;
}

// The item of the 1105 row is a text: a material without product is "M" and its code.
void Q_Registro1110BeforeOpen(db::Query &q, Execucao &e) {
    db::Query &r1105 = *e.pai();
    q.paramByName("CODIGO_PRODUTO").setAsString(r1105.fieldByName("COD_ITEM").asString());
    q.paramByName("ID_CONTAINER").setAsFloat(r1105.fieldByName("ID_CONTAINER").asFloat());
    q.paramByName("ID_APURACAO_ICMS").setAsFloat(r1105.fieldByName("ID_APURACAO_ICMS").asFloat());
}

} // namespace

std::string IndicadorRegistro1010(Execucao &e, const std::string &codigo) {
    if (!e.temConsulta(codigo))
        return "N";
    db::Query &q = e.consulta(codigo);
    return q.active() && !q.eof() ? "S" : "N";
}

Gancho Indicadores1010(std::string cartoes) {
    return [cartoes](db::Query &q, Execucao &e) {
        q.paramByName("IND_EXP").setAsString(IndicadorRegistro1010(e, "1100"));
        q.paramByName("IND_VA").setAsString(IndicadorRegistro1010(e, "1400"));
        q.paramByName("IND_CART").setAsString(IndicadorRegistro1010(e, cartoes));
        q.paramByName("IND_FORM").setAsString(IndicadorRegistro1010(e, "1700"));
    };
}

Bloco Bloco1_316() {
    std::vector<Vinculo> exportacoes = periodo();
    exportacoes.push_back(daExecucao("id_apuracao_icms", db::DataType::Float));
    const std::vector<Vinculo> invoice = {doPai("id_invoice", "ID_INVOICE", db::DataType::Float),
                                          daExecucao("id_apuracao_icms", db::DataType::Float)};

    Registro r1110 = DeclaraRegistro("1110", kSqlRegistro1110, 10, {});
    r1110.antesDeAbrir = Q_Registro1110BeforeOpen;
    r1110.condicao = exportacaoIndireta;
    r1110.rotulo = "indirect export (NAT_EXP); bound from the 1105 row";
    Registro r1100 =
        DeclaraRegistro("1100", kSqlRegistro1100, 12, exportacoes,
                        {DeclaraRegistro("1105", kSqlRegistro1105, 7, invoice, {r1110})});

    Registro r1400 = DeclaraRegistro("1400", kSqlRegistro1400, 4, vinculos1400());
    r1400.antesDeAbrir = listaUnidades("N");
    r1400.rotulo = "lista_unidades N";
    Registro r1601 = DeclaraRegistro("1601", kSqlRegistro1601, 6, periodo());

    std::vector<Vinculo> faixa = periodo();
    faixa.push_back(doPai("NUM_DOC_INI", "NUM_DOC_INI", db::DataType::Float));
    faixa.push_back(doPai("NUM_DOC_FIM", "NUM_DOC_FIN", db::DataType::Float));
    Registro r1700 = DeclaraRegistro("1700", kSqlRegistro1700, 8, periodo(),
                                     {DeclaraRegistro("1710", kSqlRegistro1710, 3, faixa)});

    Registro r1010 = DeclaraRegistro("1010", kSqlRegistro1010, 14, {});
    r1010.rotulo = "indicators from the queries of 1100, 1400, 1601, 1700";
    r1010.antesDeAbrir = Indicadores1010("1601");

    // The pre-pass: the units of 1400, the participants of 1601 and the participants and units
    // of the indirect exports, with the queries of the records and their binds.
    PrePasso unidades;
    unidades.nome = "1400_0190";
    unidades.sql = kSqlRegistro1400;
    unidades.vinculos = vinculos1400();
    unidades.antesDeAbrir = listaUnidades("S");
    unidades.rotulo = "lista_unidades S";
    unidades.regras = {NaChave(11, "UNIDADE_MEDIDA", true, true)};
    unidades.fecha = true;

    PrePasso cartoes;
    cartoes.nome = "1601_0150";
    cartoes.sql = kSqlRegistro1601;
    cartoes.vinculos = periodo();
    cartoes.regras = {RegraParticipante("COD_PART"), RegraParticipante("COD_PART2")};
    cartoes.fecha = true;

    PrePasso p1110;
    p1110.nome = "1110_0150";
    p1110.sql = kSqlRegistro1110;
    p1110.condicao = exportacaoIndireta;
    p1110.antesDeAbrir = Q_Registro1110BeforeOpen;
    p1110.rotulo = r1110.rotulo;
    p1110.regras = {RegraParticipante("COD_PART"), NaChave(11, "UNID", true, true)};
    p1110.fecha = true;
    PrePasso p1105;
    p1105.nome = "1105_0150";
    p1105.sql = kSqlRegistro1105;
    p1105.vinculos = invoice;
    // The exported items are named by 1105 only: block 0 lists them from here.
    p1105.regras = {RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "MATERIAL", "COD_ITEM"),
                    NaChave(11, "UNIDADE", true, true)};
    p1105.filhos = {p1110};
    p1105.fecha = true;
    PrePasso p1100;
    p1100.nome = "1100_0150";
    p1100.sql = kSqlRegistro1100;
    p1100.vinculos = exportacoes;
    p1100.filhos = {p1105};
    p1100.fecha = true;

    Bloco b;
    b.noBloco0 = {{Encaixe::Unidades1400, unidades},
                  {Encaixe::Registro1601, cartoes},
                  {Encaixe::Exportacoes, p1100}};
    // 1010 is opened last among the main records: its indicators read the others' first rows.
    b.abertura = {"1001", kSqlRegistro1001, {"1100", "1400", "1601", "1700", "1010"}};
    b.corpo = {r1010, r1100, r1400, r1601, r1700};
    b.fechamento = {"1990"};
    return b;
}

} // namespace efd
