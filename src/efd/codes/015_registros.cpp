#include "efd/codes/015.h"

#include "efd/sql/comum.h"

#include <string>

namespace efd {

const char *const kSqlRegistro0210 = R"(SELECT /*PRG# 8819*/ '0210' REG,
       SUBSTR(C.COD_ITEM_COMP, 1, 60) COD_ITEM_COMP,
       TO_CHAR(SUM(C.QUANTIDADE), 'FM9999999999990D000000') QTD_COMP,
       TO_CHAR(SUM(C.PERDA), 'FM9999999999990D0000') PERDA,
       C.CODIGO_MATERIAL,
       C.CODIGO_UNIDADE_MEDIDA,
       C.TIPO_MATERIAL
  FROM (SELECT CASE WHEN M.TIPO_MATERIAL = 'P'
                    THEN TO_CHAR((SELECT MIN(PP.CODIGO_PRODUTO) FROM KORVA_VEN.PRODUTO PP
                                   WHERE PP.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(PP.PRINCIPAL, 1) = 1))
                    ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END COD_ITEM_COMP,
               CASE WHEN NVL(FI.CODIGO_UNIDADE_MEDIDA, PM.UNIDADE_MEDIDA) <> PM.UNIDADE_MEDIDA AND NVL(P.PESO_LIQUIDO, 0) <> 0
                    THEN FI.QUANTIDADE / P.PESO_LIQUIDO
                    ELSE FI.QUANTIDADE END QUANTIDADE,
               0 PERDA,
               M.CODIGO_MATERIAL,
               M.UNIDADE_MEDIDA CODIGO_UNIDADE_MEDIDA,
               M.TIPO_MATERIAL
          FROM KORVA_VEN.PRODUTO P
          JOIN KORVA_MAT.MATERIAL PM ON PM.CODIGO_MATERIAL = P.CODIGO_MATERIAL
          JOIN KORVA_PCP.FICHA_TECNICA FT ON FT.CODIGO_PRODUTO = P.CODIGO_PRODUTO
          JOIN KORVA_PCP.FICHA_TECNICA_ITEM FL ON FL.ID_FICHA_TECNICA = FT.ID_FICHA_TECNICA
          JOIN KORVA_PCP.FICHA_TECNICA_ITEM FI
            ON (FL.ID_FICHA_TECNICA_COMPONENTE IS NULL AND FI.ID_FICHA_TECNICA_ITEM = FL.ID_FICHA_TECNICA_ITEM)
            OR FI.ID_FICHA_TECNICA = FL.ID_FICHA_TECNICA_COMPONENTE
          JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = FI.CODIGO_MATERIAL
         WHERE TO_CHAR(P.CODIGO_PRODUTO) = :codigo_produto
           AND NVL(FL.TIPO, ' ') <> 'G'
           AND NVL(FI.TIPO, ' ') <> 'G') C
 GROUP BY C.COD_ITEM_COMP, C.CODIGO_MATERIAL, C.CODIGO_UNIDADE_MEDIDA, C.TIPO_MATERIAL
 ORDER BY C.COD_ITEM_COMP)";

// The totals are the numbers' plain text ("150,25").
const char *const kSqlRegistro1600 = R"(SELECT /*PRG# 8819*/ '1600' REG,
       R.ID_ENTIDADE_OPERADORA COD_PART,
       TO_CHAR(SUM(DECODE(R.TIPO_CARTAO, 'C', R.VALOR, 0))) TOT_CREDITO,
       TO_CHAR(SUM(DECODE(R.TIPO_CARTAO, 'D', R.VALOR, 0))) TOT_DEBITO
  FROM KORVA_PDV.CUPOM CU
  JOIN KORVA_PDV.CUPOM_RECEBIMENTO R ON R.ID_CUPOM = CU.ID_CUPOM
 WHERE )" EFD_GRUPO_CNPJ("CU.CODIGO_EMPRESA") R"(
   AND TRUNC(CU.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final
   AND (CU.STATUS = 'A' OR (CU.STATUS = 'D' AND NVL(CU.TIPO_NFCE, 0) <> 1))
 GROUP BY R.ID_ENTIDADE_OPERADORA
 ORDER BY 2)";

namespace {

std::vector<Vinculo> periodo() {
    return {daExecucao("codigo_empresa", db::DataType::Float),
            daExecucao("data_inicial", db::DataType::Date),
            daExecucao("data_final", db::DataType::Date)};
}

// Block K on (GERA_BLOCO_K of 0000) with its complete layout (the layout's test).
bool estrutura(Execucao &e) {
    return e.registro0000().fieldByName("GERA_BLOCO_K").asInteger() == 1 && e.teste("completo");
}

// An item of type "03" or "04" (the current 0200 row).
bool produzido(db::Query &item) {
    const std::string tipo = item.fieldByName("TIPO_ITEM").asString();
    return tipo == "03" || tipo == "04";
}

std::vector<Vinculo> doItem() {
    return {doPai("codigo_produto", "COD_ITEM", db::DataType::Text)};
}

} // namespace

Registro Registro0210_306() {
    Registro r;
    r.codigo = "0210";
    r.sql = kSqlRegistro0210;
    r.campos = 4;
    r.vinculos = doItem();
    r.condicao = [](Execucao &e) { return estrutura(e) && produzido(*e.pai()); };
    r.rotulo = "GERA_BLOCO_K 1, completo, TIPO_ITEM of 0200 03 or 04";
    return r;
}

PrePasso EstruturaProduto_306(const Registro &r0200) {
    PrePasso componentes;
    componentes.nome = "0210_0190";
    componentes.sql = kSqlRegistro0210;
    componentes.vinculos = doItem();
    componentes.regras = {
        RegraItem("TIPO_MATERIAL", "CODIGO_MATERIAL", "CODIGO_MATERIAL", "COD_ITEM_COMP"),
        NaChave(11, "CODIGO_UNIDADE_MEDIDA", true, true)};
    componentes.condicao = [](Execucao &e) { return produzido(*e.pai()); };
    componentes.rotulo = "TIPO_ITEM of 0200 03 or 04";
    componentes.fecha = true;

    PrePasso itens;
    itens.nome = "0200_0210";
    itens.sql = r0200.sql;
    itens.vinculos = r0200.vinculos;
    itens.condicao = estrutura;
    itens.rotulo = "GERA_BLOCO_K 1, completo";
    itens.filhos = {componentes};
    itens.fecha = true;
    return itens;
}

Registro Registro1600_306() {
    Registro r;
    r.codigo = "1600";
    r.sql = kSqlRegistro1600;
    r.campos = 4;
    r.vinculos = periodo();
    return r;
}

PrePasso Participantes1600_306() {
    PrePasso p;
    p.nome = "1600_0150";
    p.sql = kSqlRegistro1600;
    p.vinculos = periodo();
    p.regras = {RegraParticipante("COD_PART")};
    p.fecha = true;
    return p;
}

} // namespace efd
