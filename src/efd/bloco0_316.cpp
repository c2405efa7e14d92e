#include "efd/layout316.h"

#include "common/rotinas_banco.h"

#include "ui/application.h"
#include "ui/dialogs.h"

namespace efd {

namespace {

// The company, its CEP and the CEP's city are inner joins: without one of them there is no row.
const char *const kSqlRegistro0000 = R"(SELECT /*PRG# 8819*/ '0000' REG,
       CASE WHEN API.DATA_INICIAL >= '01/01/2024' THEN '018' ELSE '017' END COD_VER,
       :codigo_finalidade COD_FIN,
       TO_CHAR(API.DATA_INICIAL, 'DDMMYYYY') DT_INI,
       TO_CHAR(API.DATA_FINAL, 'DDMMYYYY') DT_FIN,
       SUBSTR(EMP.RAZAO_SOCIAL, 1, 100) NOME,
       DECODE(EMP.TIPO_PESSOA, 'J', REPLACE(REPLACE(REPLACE(EMP.CGC, '.', ''), '-', ''), '/', ''), ' ') CNPJ,
       DECODE(EMP.TIPO_PESSOA, 'F', REPLACE(REPLACE(REPLACE(EMP.CGC, '.', ''), '-', ''), '/', ''), ' ') CPF,
       EMP.UF,
       NVL(REPLACE(REPLACE(REPLACE(EMP.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', ''), ' ') IE,
       LPAD(TO_CHAR(CID.CODIGO_MUNICIPIO_IBGE), 7, '0') COD_MUN,
       NVL(EMP.INSCRICAO_MUNICIPAL, ' ') IM,
       ' ' SUFRAMA,
       NVL(EMP.PERFIL_EFD, 'B') IND_PERFIL,
       DECODE(NVL(API.ATIVIDADE_PREPONDERANTE, 0), 0, '0', '1') IND_ATIV,
       NVL(API.GERA_BLOCO_1400, 0) GERA_BLOCO_1400,
       NVL(API.GERA_BLOCO_K, 0) GERA_BLOCO_K,
       NVL(API.TIPO_DOC_BLOCO_K, 0) TIPO_DOC_BLOCO_K,
       NVL(API.BLOCO_K_COMPLETO, 0) BLOCO_K_COMPLETO,
       NVL(API.GERA_REGISTRO_C197, 0) GERA_REGISTRO_C197,
       NVL(API.SAIDA_CREDITO_REGISTRO_E110, 0) SAIDA_CREDITO_REGISTRO_E110,
       NVL(API.SAIDA_REGISTRO_E111, 0) SAIDA_REGISTRO_E111,
       NVL(API.DEVOLUCAO_SAIDA_DEBITO_E110, 0) DEVOLUCAO_SAIDA_DEBITO_E110,
       NVL(API.DEVOLUCAO_SAIDA_CREDITO_E110, 0) DEVOLUCAO_SAIDA_CREDITO_E110,
       NVL(API.DEVOLUCAO_SAIDA_E111, 0) DEVOLUCAO_SAIDA_E111,
       DECODE(API.BLOCO_K_COMPLETO, 2, '0', 0, '1', '2') IND_TP_LEIAUTE
  FROM KORVA_FIS.APURACAO_ICMS API
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = API.CODIGO_EMPRESA
  JOIN KORVA_FIN.CEP CEP ON CEP.CEP = EMP.CEP
  JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms)";

const char *const kSqlRegistro0001 = R"(SELECT /*PRG# 8819*/ '0001' REG, '0' IND_MOV FROM DUAL)";

// Stops the run when 0000 has no line: the file would name no taxpayer.
void ConfereRegistro0000(Execucao &e) {
    if (e.contador("0000") > 0)
        return;
    db::Query q;
    q.setSql(kSqlFaltaRegistro0000);
    q.paramByName("id_apuracao_icms").setValue(e.valor("id_apuracao_icms"));
    q.paramByName("id_apuracao_icms").setDataType(db::DataType::Float);
    q.open();
    std::string falta = "a empresa da apuração não está cadastrada";
    if (!q.isEmpty()) {
        const std::string empresa = "da empresa " + q.fieldByName("CODIGO_EMPRESA").asString() +
                                    " - " + q.fieldByName("RAZAO_SOCIAL").asString();
        const std::string cep = q.fieldByName("CEP").asString();
        if (cep.empty())
            falta = "o CEP " + empresa + " não está informado";
        else if (q.fieldByName("CEP_CADASTRADO").isNull())
            falta = "o CEP " + cep + " " + empresa + " não está cadastrado";
        else
            falta = "a cidade do CEP " + cep + " " + empresa + " não está cadastrada";
    }
    ui::messageBox("Não foi possível gerar o registro 0000: " + falta + "!",
                   ui::MessageKind::Error);
    ui::silentAbort();
}

Registro registro(std::string codigo, const char *sql, int campos,
                  std::vector<Vinculo> vinculos = {}) {
    Registro r;
    r.codigo = std::move(codigo);
    r.sql = sql;
    r.campos = campos;
    r.vinculos = std::move(vinculos);
    return r;
}

} // namespace

// The accountant from the assessment, the office from its entity; the e-mail is the one of the
// entity carrying the accountant's CPF, else the office's.
const char *const kSqlRegistro0100 = R"(SELECT /*PRG# 8819*/ '0100' REG,
       SUBSTR(KORVA.RETIRA_ESPACOS(API.NOME_CONTADOR), 1, 100) NOME,
       LPAD(REPLACE(REPLACE(REPLACE(REPLACE(API.CPF_CONTADOR, '-', ''), '.', ''), '/', ''), ' ', ''), 11, '0') CPF,
       SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(API.CRC_CONTADOR, '-', ''), '.', ''), '/', ''), ' ', ''), 1, 15) CRC,
       DECODE(ESC.TIPO_ENTIDADE, 'J', KORVA.SO_NUMERO(ESC.CPF_CNPJ), ' ') CNPJ,
       SUBSTR(REPLACE(ESC.CEP, '-', ''), 1, 8) CEP,
       SUBSTR(ESC.ENDERECO, 1, 60) END_,
       SUBSTR(ESC.NUMERO, 1, 10) NUM,
       SUBSTR(ESC.COMPLEMENTO, 1, 60) COMPL,
       SUBSTR(ESC.BAIRRO, 1, 60) BAIRRO,
       SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(ESC.FONE, '-', ''), '.', ''), '(', ''), ')', ''), ' ', ''), 1, 11) FONE,
       SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(ESC.FAX, '-', ''), '.', ''), '(', ''), ')', ''), ' ', ''), 1, 11) FAX,
       SUBSTR(NVL(CONT.E_MAIL, ESC.E_MAIL), 1, 100) EMAIL,
       LPAD(TO_CHAR(NVL(CID_ESC.CODIGO_MUNICIPIO_IBGE, CID_EMP.CODIGO_MUNICIPIO_IBGE)), 7, '0') COD_MUN
  FROM KORVA_FIS.APURACAO_ICMS API
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = API.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIN.CIDADE CID_EMP ON CID_EMP.CODIGO_MUNICIPIO = EMP.CODIGO_MUNICIPIO
  LEFT JOIN KORVA_VEN.ENTIDADE ESC ON ESC.ID_ENTIDADE = API.ID_ENTIDADE_ESCRITORIO
  LEFT JOIN KORVA_FIN.CIDADE CID_ESC ON CID_ESC.CODIGO_MUNICIPIO = ESC.CODIGO_MUNICIPIO
  LEFT JOIN KORVA_VEN.ENTIDADE CONT
    ON KORVA.SO_NUMERO(CONT.CPF_CNPJ) = LPAD(TO_CHAR(API.CPF_CONTADOR), 11, '0')
   AND CONT.E_MAIL IS NOT NULL
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms)";

const char *const kSqlFaltaRegistro0000 = R"(SELECT /*PRG# 8819*/ EMP.CODIGO_EMPRESA,
       EMP.RAZAO_SOCIAL,
       EMP.CEP,
       CEP.CEP CEP_CADASTRADO,
       CID.CODIGO_MUNICIPIO
  FROM KORVA_FIS.APURACAO_ICMS API
  JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = API.CODIGO_EMPRESA
  LEFT JOIN KORVA_FIN.CEP CEP ON CEP.CEP = EMP.CEP
  LEFT JOIN KORVA_FIN.CIDADE CID ON CID.CODIGO_MUNICIPIO = CEP.CODIGO_MUNICIPIO
 WHERE API.ID_APURACAO_ICMS = :id_apuracao_icms)";

Bloco Bloco0_316() {
    Registro r0000 = registro("0000", kSqlRegistro0000, 15,
                              {daExecucao("id_apuracao_icms", db::DataType::Float),
                               daExecucao("codigo_finalidade", db::DataType::Integer)});
    // Later blocks read its extra columns.
    r0000.instantaneo = true;
    r0000.deixaAberta = true;

    Registro r0100 = registro("0100", kSqlRegistro0100, 14,
                              {daExecucao("id_apuracao_icms", db::DataType::Float)});
    r0100.primeiraLinha = true;

    // The later blocks' pre-pass steps run at these points (Bloco::noBloco0).
    PontoEncaixe inventario{Encaixe::Inventario, [](Execucao &e) {
                                return e.temValor("gera_inventario") &&
                                       e.valor("gera_inventario").toInteger() == 1;
                            }};
    PontoEncaixe blocoK{Encaixe::BlocoK, [](Execucao &e) {
                            return e.registro0000().fieldByName("GERA_BLOCO_K").asInteger() == 1;
                        }};

    Bloco b;
    b.antes = {inventario, r0000, Acao{"confere 0000", ConfereRegistro0000},
               PontoEncaixe{Encaixe::Unidades1400, {}}};
    b.abertura = {"0001", kSqlRegistro0001};
    b.corpo = {r0100,
               blocoK,
               PontoEncaixe{Encaixe::Registro1601, {}},
               PontoEncaixe{Encaixe::Exportacoes, {}},
               PontoEncaixe{Encaixe::ParticipantesC160, {}},
               PontoEncaixe{Encaixe::Registros0300, {}},
               PontoEncaixe{Encaixe::Registros0500, {}},
               Acao{"limpa a chave 3", [](Execucao &) { common::LimpaClausulaIN(3); }}};
    b.fechamento = {"0990"};
    return b;
}

} // namespace efd
