// The closing inconsistency report of the EFD writer: Q_Inscricao over the run's key sets and
// a few direct checks, shown as RB_Inscricao grouped by title.
#include "efd/forms/exportacao.h"

#include "efd/v018/consultas.h"

#include "efd/sql/comum.h"

#include "ui/dialogs.h"

namespace efd {

// A C100 NF-e or NFC-e of the period without its access key, which the authority requires.
#define EFD_SEM_CHAVE(data)                                                                        \
    "N.REGISTRO_EFD = 'C100' AND N.MODELO IN ('55', '65') AND N.COD_SIT <> '05'\n"                 \
    "           AND TRIM(N.CHAVE_ACESSO) IS NULL\n"                                                \
    "           AND " EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") "\n"                                      \
                                                         "           AND " data                    \
                                                         " >= :data_inicial AND " data             \
                                                         " < :data_final + 1"

// Ordered by title first: kinds that share a code caption would otherwise interleave and split
// a title's group and its count.
const char *const kSqlInscricao = EFD_INSCRICAO_INICIO R"(        UNION ALL
        SELECT DISTINCT 'Inconsistências NCM', 'Código', 'Nome', ' ', ' ',
               TO_CHAR(N.CODIGO_MATERIAL), N.DESCRICAO, ' ', ' '
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
          JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CAT
            ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.CATEGORIA
         WHERE N.DESCRICAO IN (SELECT K.CARACTER FROM KORVA.CLAUSULA_IN K WHERE K.CHAVE = 9)
           AND N.TIPO_DOCUMENTO = 0
           AND CAT.EFD_REGISTRO0200 = 1
           AND KORVA.SO_NUMERO(N.NCM) IS NULL
           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial
           AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :data_final + 1
           AND )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
        UNION ALL
)" EFD_INSCRICAO_ECF "\n"
                                                     R"(        UNION ALL
        SELECT 'Notas de Entrada com Diferencial de Alíquota aonde na Categoria não está Parametrizado o Código de Ajuste',
               'Nota Entrada', 'Serie Nota', 'Categoria Entrada', ' ',
               TO_CHAR(NE.DOCUMENTO), NE.SERIE, TO_CHAR(NE.SEQUENCIAL_CATEGORIA_ENTRADA), ' '
          FROM KORVA.CLAUSULA_IN C
          JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = C.NUMERO
         WHERE C.CHAVE = 16
        UNION ALL
        SELECT 'CIAP: Registro G110 sem Bens no Registro G125', 'Período', ' ', ' ', ' ',
               TO_CHAR(:data_inicial, 'MM/YYYY'), ' ', ' ', ' '
          FROM KORVA.CLAUSULA_IN C
         WHERE C.CHAVE = 17
        UNION ALL
        SELECT DISTINCT 'Documentos Eletrônicos sem Chave de Acesso', 'Documento', 'Série',
               'Modelo', ' ', TO_CHAR(N.DOCUMENTO), N.SERIE, N.MODELO, ' '
          FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
         WHERE )" EFD_SEM_CHAVE("N.DATA_SAIDA_ENTRADA") R"(
        UNION ALL
        SELECT DISTINCT 'Documentos Eletrônicos sem Chave de Acesso', 'Documento', 'Série',
               'Modelo', ' ', TO_CHAR(N.DOCUMENTO), N.SERIE, N.MODELO, ' '
          FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
         WHERE )" EFD_SEM_CHAVE("N.DATA_EMISSAO") R"(
        UNION ALL
        SELECT 'Unidades de Medida sem Cadastro', 'Unidade', ' ', ' ', ' ', X.UNID, ' ', ' ', ' '
          FROM (SELECT NVL(N.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA) UNID
                  FROM KORVA_FIS.V_NOTA_ENTRADA_ICMS N
                  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL
                 WHERE )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
                   AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < :data_final + 1
                UNION
                SELECT NVL(N.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA)
                  FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N
                  LEFT JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = N.CODIGO_MATERIAL
                 WHERE )" EFD_GRUPO_CNPJ("N.CODIGO_EMPRESA") R"(
                   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1
                UNION
                SELECT C.CARACTER FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 11) X
         WHERE TRIM(X.UNID) IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.UNIDADE_MEDIDA U WHERE U.UNIDADE_MEDIDA = X.UNID)
        UNION ALL
        SELECT 'CNPJ do Intermediador sem Cadastro de Entidade', 'Cupom', 'CNPJ',
               'Categoria Saída', ' ',
               TO_CHAR(CP.ID_CUPOM), CAT.CNPJ_INTERMEDIADOR, TO_CHAR(CAT.CATEGORIA), ' '
          FROM KORVA_PDV.CUPOM CP
          JOIN KORVA_VEN.CATEGORIA_PEDIDO CAT ON CAT.CATEGORIA = CP.CATEGORIA
         WHERE )" EFD_GRUPO_CNPJ("CP.CODIGO_EMPRESA") R"(
           AND CP.DATA_EMISSAO >= :data_inicial AND CP.DATA_EMISSAO < :data_final + 1
           AND (CP.STATUS = 'A' OR (CP.STATUS = 'D' AND NVL(CP.CONTINGENCIA, 0) = 0))
           AND CP.ID_TARIFA_CARTAO IS NOT NULL
           AND CAT.CNPJ_INTERMEDIADOR IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM KORVA_VEN.ENTIDADE EI
                            WHERE KORVA.SO_NUMERO(EI.CPF_CNPJ) =
                                  KORVA.SO_NUMERO(CAT.CNPJ_INTERMEDIADOR))
        UNION ALL
        SELECT DECODE(KORVA.VALIDA_CNPJ(A.CNPJ), 0, 'Agência do Intermediador com CNPJ inválido ',
                      'Agência do Intermediador sem Cadastro de CNPJ  '),
               'Código', 'Nome', DECODE(KORVA.VALIDA_CNPJ(A.CNPJ), 0, 'CNPJ', ' '), ' ',
               TO_CHAR(A.CODIGO_AGENCIA), A.NOME, NVL(A.CNPJ, ' '), ' '
          FROM KORVA_FIN.MOVIMENTO_BANCARIO MB
          JOIN KORVA_FIN.AGENCIA A ON A.CODIGO_AGENCIA = MB.CODIGO_AGENCIA
          JOIN KORVA_FIN.HISTORICO_BANCARIO H
            ON H.ID_HISTORICO_BANCARIO = MB.ID_HISTORICO_BANCARIO
          JOIN KORVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = MB.CODIGO_EMPRESA
         WHERE MB.ORIGEM = 'R'
           AND MB.TIPO = 'C'
           AND MB.DATA_MOVIMENTO >= :data_inicial AND MB.DATA_MOVIMENTO < :data_final + 1
           AND NVL(EMP.GERAR_REGISTRO_1601, 0) = 1
           AND NVL(H.GERA_EFD, 0) = 1
           AND )" EFD_GRUPO_CNPJ("MB.CODIGO_EMPRESA") R"(
           AND (A.CNPJ IS NULL OR KORVA.VALIDA_CNPJ(A.CNPJ) = 0))" EFD_INSCRICAO_FIM;

void TF_ExportacaoEFD316::MontaRelatorio() {
    Q_Inscricao.setSql(layout_.consultas.at("Q_Inscricao"));
    MontaRelatorioInscricao(RB_Inscricao, Q_Inscricao);
}

void MontaRelatorioInscricao(report::Report &RB_Inscricao, db::Query &Q_Inscricao) {
    RB_Inscricao.setDataset(&Q_Inscricao);
    RB_Inscricao.pageHeader(24).label(0, 0, 700, 20, "Inconsistências do arquivo EFD").bold();
    report::Group &g = RB_Inscricao.addGroup("RELATORIO");
    report::Band &cabecalho = g.header(48);
    cabecalho.field(0, 0, 700, 18, "RELATORIO").bold().right();
    cabecalho.line(0, 20, 700);
    cabecalho.field(0, 26, 130, 16, "COLUNA_CODIGO").bold();
    cabecalho.field(135, 26, 290, 16, "COLUNA_NOME").bold();
    cabecalho.field(430, 26, 200, 16, "COLUNA_DETALHE").bold();
    cabecalho.field(640, 26, 60, 16, "COLUNA_UF").bold();
    report::Band &detalhe = RB_Inscricao.detail(17);
    detalhe.field(0, 0, 130, 16, "CODIGO");
    // A long name, and a validator's rule, wraps and the line grows to show it whole.
    detalhe.field(135, 0, 290, 16, "NOME").wrap().stretch = true;
    detalhe.field(430, 0, 200, 16, "RG_INSCRICAO");
    detalhe.field(640, 0, 60, 16, "UF");
    report::Band &rodape = g.footer(30);
    rodape.line(0, 2, 700);
    rodape.label(0, 6, 300, 16, "Número de inconsistências encontradas: ");
    rodape.sum(300, 6, 100, 16, "CONTADOR");
    rodape.line(0, 26, 700);
}

void TF_ExportacaoEFD316::RelatorioInconsistencias() {
    Q_Inscricao.close();
    Q_Inscricao.paramByName("codigo_empresa").setAsFloat(v_CodigoEmpresa);
    Q_Inscricao.paramByName("data_inicial").setAsDate(v_DataInicial);
    Q_Inscricao.paramByName("data_final").setAsDate(v_DataFinal);
    if (OfereceInconsistencias(Q_Inscricao))
        Preview(RB_Inscricao);
}

bool OfereceInconsistencias(db::Query &Q_Inscricao, const std::string &pergunta) {
    Q_Inscricao.open();
    if (Q_Inscricao.isEmpty())
        return false;
    return ui::messageBox(pergunta, ui::MessageKind::Information, ui::Buttons::YesNo) ==
           ui::ModalResult::Yes;
}

} // namespace efd
