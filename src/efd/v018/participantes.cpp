#include "efd/v018/participantes.h"

#include "efd/v018/consultas.h"

#include "efd/sql/comum.h"

#include "common/inscricao_estadual.h"
#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <functional>

namespace efd {

// clang-format off
// A registration or a CNPJ without ".", "-" and "/".
#define EFD_SEM_SEPARADORES(x) "REPLACE(REPLACE(REPLACE(" x ", '.', ''), '-', ''), '/', '')"

// Documents of the period that carry ICMS ST, one source of 0015 each: own incoming documents
// (dated by the later of entry and issue) and outgoing ones, with the registration of the
// establishment in the document's state or the substitute registration held there.
// clang-format off
#define EFD_FONTE_0015(fonte, visao, data, filtro, juncao)                                         \
    "SELECT " fonte " FONTE, N.ID_NOTA_FISCAL, X.UF UF_ST,\n"                                      \
    "       " EFD_SEM_SEPARADORES("X.INSCRICAO_ESTADUAL") " ID_ST,\n"                              \
    "       N.TIPO_PESSOA TIPO_DEST, N.ID_ENTIDADE, N.ID_ENTIDADE ID_ENTIDADE_DEST, 'NF' ORIGEM\n" \
    "  FROM " visao " N\n"                                                                         \
    "  JOIN " juncao " X ON X.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND X.UF = NVL(N.UF_ST, N.UF)\n"   \
    " WHERE " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND " data " >= :data_inicial AND " data " < :data_final + 1\n"                            \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "   AND NVL(N.ALIQUOTA_ICMS_ST, 0) > 0" filtro "\n"
// clang-format on

#define EFD_ENTRADA_0015(fonte, juncao)                                                            \
    EFD_FONTE_0015(fonte, "KORVA_FIS.V_NOTA_ENTRADA_ICMS",                                         \
                   "GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)",                               \
                   " AND NVL(N.EMISSAO_PROPRIA, 0) = 1", juncao)
#define EFD_SAIDA_0015(fonte, juncao)                                                              \
    EFD_FONTE_0015(fonte, "KORVA_FIS.V_NOTA_SAIDA_ICMS", "N.DATA_EMISSAO", "", juncao)

// The first row of each state; the sources in the order above.
const char *const kSqlInscricaoEstadual0015 =
    R"(SELECT /*PRG# 8819*/ UF_ST, ID_ST, TIPO_DEST, ID_ENTIDADE, ID_ENTIDADE_DEST, ORIGEM
  FROM (SELECT F.*,
               ROW_NUMBER() OVER (PARTITION BY F.UF_ST ORDER BY F.FONTE, F.ID_NOTA_FISCAL) LINHA
          FROM ()" EFD_ENTRADA_0015("1", "KORVA_FIS.EMPRESA") R"(UNION ALL
)" EFD_SAIDA_0015("2", "KORVA_FIS.EMPRESA") R"(UNION ALL
)" EFD_ENTRADA_0015("3", "KORVA_FIS.SUBSTITUTO_TRIBUTARIO") R"(UNION ALL
)" EFD_SAIDA_0015("4", "KORVA_FIS.SUBSTITUTO_TRIBUTARIO") R"() F)
 WHERE LINHA = 1
 ORDER BY UF_ST)";

const char *const kSqlLimpa0015 =
    "DELETE FROM /*PRG# 8819*/ KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0015";
const char *const kSqlLimpa0150 =
    "DELETE FROM /*PRG# 8819*/ KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150";

const char *const kSqlIncluirInscricaoEstadual0015 =
    "INSERT INTO /*PRG# 8819*/ KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0015 (UF_DEST, "
    "INSCRICAO_ESTADUAL_DEST) VALUES (:UF_DEST, :INSCRICAO_ESTADUAL_DEST)";

// The later of two dates falls in the period: one of them in it and the other not after it,
// each side a range over one column, so an index on either reaches the period alone.
#define EFD_DIA_DO_PERIODO(data, outra)                                                            \
    "(" data " >= :data_inicial AND " data " < :data_final + 1 AND " outra " < :data_final + 1)"

// The document entities of the period (C100, C500, D100, D500; situations 02 to 05 left out,
// outgoing model 65 too).
// clang-format off
#define EFD_ENTIDADES_DOCUMENTOS                                                                   \
    "SELECT N.ID_ENTIDADE FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N\n"                                  \
    " WHERE N.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')\n"                                  \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND (" EFD_DIA_DO_PERIODO("N.DATA_SAIDA_ENTRADA", "N.DATA_EMISSAO") "\n"                    \
    "        OR " EFD_DIA_DO_PERIODO("N.DATA_EMISSAO", "N.DATA_SAIDA_ENTRADA") ")\n"                \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "UNION SELECT N.ID_ENTIDADE FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N\n"                              \
    " WHERE N.REGISTRO_EFD IN ('C100', 'C500', 'D100', 'D500')\n"                                  \
    "   AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                              \
    "   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1\n"                \
    "   AND N.COD_SIT NOT IN ('02', '03', '04', '05')\n"                                           \
    "   AND N.MODELO <> '65'"
// clang-format on

#define EFD_CNPJ_ENTIDADE EFD_SEM_SEPARADORES("E.CPF_CNPJ")
#define EFD_INSCRICAO_PRODUTOR(onde)                                                               \
    "(SELECT MIN(" EFD_SEM_SEPARADORES(                                                            \
        "R.INSCRICAO_PRODUTOR") ")\n"                                                              \
                                "   FROM KORVA_VEN.PROPRIEDADE_RURAL R WHERE " onde ")"

// The participants: entities of the period's documents and of key 13 (the codes the later
// blocks collected, origin "FE"; one list, so the entities are sought by their codes, not
// read whole), and the bank agencies whose CNPJ is in key 13. The documents' entities are read
// once (DOCUMENTOS) for the three tests that name them. First row per
// participant code, by code. A natural person's registration is its rural property's, found
// by the producer's CPF or CNPJ, else by the entity.
const char *const kSqlInscricao0150 =
    R"(SELECT /*PRG# 8819*/ COD_PART, ID_ENTIDADE, NOME, COD_PAIS, CNPJ, CPF, IE, COD_MUN, SUFRAMA,
       END_, NUM, TIPO, COMPL, UF, ORIGEM, BAIRRO, CODIGO_CLIENTE
  FROM (WITH DOCUMENTOS AS ()" EFD_ENTIDADES_DOCUMENTOS R"()
        SELECT P.*, ROW_NUMBER() OVER (PARTITION BY P.COD_PART ORDER BY P.FONTE) LINHA
          FROM (
SELECT CASE WHEN E.ID_ENTIDADE IN (SELECT D.ID_ENTIDADE FROM DOCUMENTOS D) THEN 1 ELSE 2 END FONTE,
       E.ID_ENTIDADE COD_PART,
       E.ID_ENTIDADE,
       SUBSTR(TRIM(E.NOME), 1, 100) NOME,
       LPAD(NVL(TO_CHAR(E.CODIGO_PAIS), '1058'), 5, '0') COD_PAIS,
       CASE WHEN NVL(E.TIPO_PESSOA, 'J') <> 'E' AND LENGTH()" EFD_CNPJ_ENTIDADE R"() = 14
            THEN )" EFD_CNPJ_ENTIDADE R"( ELSE ' ' END CNPJ,
       CASE WHEN NVL(E.TIPO_PESSOA, 'J') <> 'E' AND LENGTH()" EFD_CNPJ_ENTIDADE R"() < 14
            THEN )" EFD_CNPJ_ENTIDADE R"( ELSE ' ' END CPF,
       CASE WHEN UPPER(TRIM(E.RG_INSCRICAO)) = 'ISENTO' THEN ' '
            WHEN E.TIPO_PESSOA = 'J' THEN NVL()" EFD_SEM_SEPARADORES("E.RG_INSCRICAO") R"(, ' ')
            ELSE NVL(NVL()" EFD_INSCRICAO_PRODUTOR(
        "KORVA.SO_NUMERO(R.CPF_CNPJ_PRODUTOR) = KORVA.SO_NUMERO(E.CPF_CNPJ)") R"(,
                         )" EFD_INSCRICAO_PRODUTOR("R.ID_ENTIDADE = E.ID_ENTIDADE") R"(), ' ') END IE,
       CASE WHEN E.TIPO_PESSOA = 'E' THEN ' '
            ELSE LPAD(TO_CHAR(NVL(CID.CODIGO_MUNICIPIO_IBGE, E.CODIGO_MUNICIPIO)), 7, '0') END COD_MUN,
       ' ' SUFRAMA,
       TRIM(E.ENDERECO) END_,
       SUBSTR(E.NUMERO, 1, 10) NUM,
       E.TIPO_PESSOA TIPO,
       ' ' COMPL,
       E.UF,
       CASE WHEN E.ID_ENTIDADE IN (SELECT D.ID_ENTIDADE FROM DOCUMENTOS D) THEN 'NF' ELSE 'FE' END ORIGEM,
       E.BAIRRO,
       (SELECT TO_CHAR(MIN(C.CODIGO_CLIENTE)) FROM KORVA_FIN.CLIENTE C
         WHERE C.ID_ENTIDADE = E.ID_ENTIDADE) CODIGO_CLIENTE
  FROM KORVA_VEN.ENTIDADE E
  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = E.CODIGO_MUNICIPIO
 WHERE E.ID_ENTIDADE IN (SELECT D.ID_ENTIDADE FROM DOCUMENTOS D
                         UNION SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 13)
UNION ALL
SELECT 3 FONTE,
       TO_NUMBER(KORVA.SO_NUMERO(A.CNPJ)) COD_PART,
       A.SEQUENCIAL_AGENCIA ID_ENTIDADE,
       SUBSTR(TRIM(A.NOME), 1, 100) NOME,
       LPAD(NVL(TO_CHAR(A.CODIGO_PAIS), '1058'), 5, '0') COD_PAIS,
       CASE WHEN NVL(A.CODIGO_PAIS, 1058) = 1058 THEN KORVA.SO_NUMERO(A.CNPJ) ELSE ' ' END CNPJ,
       ' ' CPF,
       ' ' IE,
       CASE WHEN NVL(A.CODIGO_PAIS, 1058) = 1058
            THEN LPAD(TO_CHAR(NVL(CID.CODIGO_MUNICIPIO_IBGE, A.CODIGO_MUNICIPIO)), 7, '0')
            ELSE ' ' END COD_MUN,
       ' ' SUFRAMA,
       TRIM(A.ENDERECO) END_,
       SUBSTR(A.NUMERO, 1, 10) NUM,
       'J' TIPO,
       ' ' COMPL,
       A.UF,
       'FE' ORIGEM,
       A.BAIRRO,
       KORVA.SO_NUMERO(TO_CHAR(A.CODIGO_AGENCIA)) CODIGO_CLIENTE
  FROM KORVA_FIN.AGENCIA A
  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = A.CODIGO_MUNICIPIO
 WHERE KORVA.SO_NUMERO(A.CNPJ) IN (SELECT LPAD(TO_CHAR(C.NUMERO), 14, '0')
                                    FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 13)) P)
 WHERE LINHA = 1
 ORDER BY COD_PART)";

// One row per participant; name, address, number and district cut to 60.
const char *const kSqlIncluirInscricao0150 =
    "INSERT INTO /*PRG# 8819*/ KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150 "
    "(INSCRICAO_ESTADUAL_DEST, ID_ENTIDADE_DEST, TIPO_DEST, NOME_DEST, CODIGO_PAIS_DEST, "
    "CNPJ_DEST, CPF_DEST, CODIGO_MUNICIPIO_DEST, SUFRAMA_DEST, LOGRADOURO_DEST, NUMERO_DEST, "
    "BAIRRO_DEST, CODIGO_CLIENTE) VALUES (:INSCRICAO_ESTADUAL_DEST, :ID_ENTIDADE_DEST, "
    ":TIPO_DEST, SUBSTR(:NOME_DEST, 1, 60), :CODIGO_PAIS_DEST, :CNPJ_DEST, :CPF_DEST, "
    ":CODIGO_MUNICIPIO_DEST, :SUFRAMA_DEST, SUBSTR(:LOGRADOURO_DEST, 1, 60), "
    "SUBSTR(:NUMERO_DEST, 1, 60), SUBSTR(:BAIRRO_DEST, 1, 60), :CODIGO_CLIENTE)";

// The work tables' distinct rows; 0015 in state order so that a file can be reproduced.
const char *const kSqlRegistro0015 =
    R"(SELECT DISTINCT /*PRG# 8819*/ '0015' REG, T.UF_DEST UF_ST, T.INSCRICAO_ESTADUAL_DEST IE_ST
  FROM KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T
 ORDER BY 2, 3)";

const char *const kSqlRegistro0150 =
    R"(SELECT DISTINCT /*PRG# 8819*/ '0150' REG, T.ID_ENTIDADE_DEST COD_PART, T.NOME_DEST NOME,
       T.CODIGO_PAIS_DEST COD_PAIS, T.CNPJ_DEST CNPJ, T.CPF_DEST CPF,
       T.INSCRICAO_ESTADUAL_DEST IE, T.CODIGO_MUNICIPIO_DEST COD_MUN, T.SUFRAMA_DEST SUFRAMA,
       T.LOGRADOURO_DEST END_, T.NUMERO_DEST NUM, ' ' COMPL, T.BAIRRO_DEST BAIRRO,
       T.TIPO_DEST, T.CODIGO_CLIENTE
  FROM KORVA_NFE.TEMP_INSCRICAO_ESTADUAL_0150 T
 ORDER BY 2)";
// clang-format on

namespace {

void executa(const char *sql) {
    db::Query q;
    q.setSql(sql);
    q.execSql();
}

void periodo(db::Query &q, Execucao &e) {
    // The first generation's queries take the company list of key 1 instead.
    if (db::Param *empresa = q.params().find("codigo_empresa")) {
        empresa->setValue(e.valor("codigo_empresa"));
        empresa->setDataType(db::DataType::Float);
    }
    q.paramByName("data_inicial").setValue(e.valor("data_inicial"));
    q.paramByName("data_inicial").setDataType(db::DataType::Date);
    q.paramByName("data_final").setValue(e.valor("data_final"));
    q.paramByName("data_final").setDataType(db::DataType::Date);
}

// A work table's rows are committed together: one transaction for the table, unless the run
// is inside a transaction of its caller.
void numaTransacao(db::Query &q, const std::function<void()> &passos) {
    db::Database &banco = q.database();
    const bool propria = !banco.inTransaction();
    if (propria)
        banco.startTransaction();
    try {
        passos();
    } catch (...) {
        if (propria)
            banco.rollback();
        throw;
    }
    if (propria)
        banco.commit();
}

void texto(db::Query &q, const char *parametro, const std::string &valor) {
    q.paramByName(parametro).setValue(db::Value(valor));
    q.paramByName(parametro).setDataType(db::DataType::Text);
}

} // namespace

void PassoInscricao0015(Execucao &e) {
    executa(kSqlLimpa0015);
    e.estado["v_inscricao_estadual"] = db::Value();
    db::Query &q = e.consulta("inscricao_estadual_0015");
    q.close();
    q.setSql(e.sqlConsulta("Q_inscricao_estadual_0015"));
    periodo(q, e);
    db::Query inclui;
    inclui.setSql(kSqlIncluirInscricaoEstadual0015);
    numaTransacao(inclui, [&] {
        q.open();
        for (; !q.eof(); q.next()) {
            const std::string inscricao = DecideInscricaoEstadual(
                {q.fieldByName("TIPO_DEST").asString(), q.fieldByName("ORIGEM").asString(),
                 q.fieldByName("UF_ST").asString(), q.fieldByName("ID_ST").asString(),
                 q.fieldByName("ID_ENTIDADE_DEST").value()});
            e.estado["v_inscricao_estadual"] = db::Value(inscricao);
            texto(inclui, "UF_DEST", q.fieldByName("UF_ST").asString());
            texto(inclui, "INSCRICAO_ESTADUAL_DEST", inscricao);
            inclui.execSql();
        }
        q.close();
    });
}

void LimpaTabela0150(Execucao &) {
    executa(kSqlLimpa0150);
}

void PassoInscricao0150(Execucao &e) {
    e.estado["v_inscricao_estadual"] = db::Value();
    db::Query &q = e.consulta("Inscricao_0150");
    q.close();
    q.setSql(e.sqlConsulta("Q_Inscricao_0150"));
    periodo(q, e);
    db::Query inclui;
    inclui.setSql(e.sqlConsulta("Q_Incluir_Inscricao_0150"));
    numaTransacao(inclui, [&] {
        q.open();
        for (; !q.eof(); q.next()) {
            const std::string inscricao = DecideInscricaoEstadual(
                {q.fieldByName("TIPO").asString(), q.fieldByName("ORIGEM").asString(),
                 q.fieldByName("UF").asString(), q.fieldByName("IE").asString(),
                 q.fieldByName("ID_ENTIDADE").value()});
            e.estado["v_inscricao_estadual"] = db::Value(inscricao);
            texto(inclui, "INSCRICAO_ESTADUAL_DEST", inscricao);
            texto(inclui, "ID_ENTIDADE_DEST", q.fieldByName("COD_PART").asString());
            texto(inclui, "TIPO_DEST", q.fieldByName("TIPO").asString());
            texto(inclui, "NOME_DEST", q.fieldByName("NOME").asString());
            texto(inclui, "CODIGO_PAIS_DEST", q.fieldByName("COD_PAIS").asString());
            texto(inclui, "CNPJ_DEST", q.fieldByName("CNPJ").asString());
            texto(inclui, "CPF_DEST", q.fieldByName("CPF").asString());
            texto(inclui, "CODIGO_MUNICIPIO_DEST", q.fieldByName("COD_MUN").asString());
            texto(inclui, "SUFRAMA_DEST", q.fieldByName("SUFRAMA").asString());
            texto(inclui, "LOGRADOURO_DEST", q.fieldByName("END_").asString());
            texto(inclui, "NUMERO_DEST", q.fieldByName("NUM").asString());
            texto(inclui, "BAIRRO_DEST", q.fieldByName("BAIRRO").asString());
            texto(inclui, "CODIGO_CLIENTE", q.fieldByName("CODIGO_CLIENTE").asString());
            inclui.execSql();
        }
        q.close();
    });
}

} // namespace efd
