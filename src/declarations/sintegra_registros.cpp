#include "declarations/sintegra_registros.h"

namespace declaracoes::sintegra {

namespace {

using F = Forma;

Campo fixo(const char *texto) {
    return {texto, 0, F::Fixo};
}
Campo brancos(int n) {
    static const std::string b(126, ' ');
    return {b.c_str() + (126 - n), n, F::Fixo};
}
Campo dec(const char *coluna, int largura, int decimais) {
    return {coluna, largura, F::Decimais, decimais};
}

} // namespace

const Tabela kRegistro10 = {
    fixo("10"),
    {"CGC", 14, F::Texto},
    {"INSCRICAO_ESTADUAL", 14, F::InscricaoEmpresa},
    {"RAZAO_SOCIAL", 35, F::Texto},
    {"CIDADE", 30, F::Texto},
    {"UF", 2, F::Texto},
    {"FAX", 10, F::Texto},
    {"DATA_INICIAL", 8, F::Data},
    {"DATA_FINAL", 8, F::Data},
    fixo("3"),
    {"IDENT_NATUREZA", 1, F::Texto},
    {"FINALIDADE", 1, F::Texto},
};

const Tabela kRegistro11 = {
    fixo("11"),
    {"ENDERECO", 34, F::Texto},
    fixo("00000"),
    {"COMPLEMENTO", 22, F::Texto},
    {"BAIRRO", 15, F::Texto},
    {"CEP", 8, F::Zeros},
    {"CONTATO", 28, F::Texto},
    {"FONE", 12, F::Zeros},
};

const Tabela kRegistro50 = {
    fixo("50"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"RG_INSCRICAO", 14, F::Inscricao},
    {"DATA", 8, F::Data},
    {"UF", 2, F::Texto},
    {"ESPECIE", 2, F::Modelo},
    {"SERIE", 3, F::Serie3},
    {"DOCUMENTO", 6, F::Numero6},
    {"CFOP", 4, F::Cfop},
    {"EMITENTE", 1, F::Texto},
    {"VALOR_CONTABIL", 13, F::Montante},
    {"BASE_ICMS", 13, F::Montante},
    {"VALOR_ICMS", 13, F::Montante},
    {"ISENTAS", 13, F::Montante},
    {"OUTRAS", 13, F::Montante},
    dec("ALIQUOTA", 4, 2),
    {"SITUACAO_NFE", 1, F::Situacao},
};

const Tabela kRegistro51 = {
    fixo("51"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"RG_INSCRICAO", 14, F::Inscricao},
    {"DATA", 8, F::Data},
    {"UF", 2, F::Texto},
    {"SERIE", 3, F::Serie3},
    {"DOCUMENTO", 6, F::Numero6},
    {"CFOP", 4, F::Cfop},
    {"VALOR_CONTABIL", 13, F::Montante},
    {"IPI", 13, F::Montante},
    {"ISENTAS", 13, F::Montante},
    {"OUTRAS", 13, F::Montante},
    brancos(20),
    {"SITUACAO_NFE", 1, F::Situacao},
};

const Tabela kRegistro53 = {
    fixo("53"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"RG_INSCRICAO", 14, F::Inscricao},
    {"DATA", 8, F::Data},
    {"UF", 2, F::Texto},
    {"ESPECIE", 2, F::Modelo},
    {"SERIE", 3, F::Serie3},
    {"DOCUMENTO", 6, F::Numero6},
    {"CFOP", 4, F::Cfop},
    {"EMITENTE", 1, F::Texto},
    dec("BASE_ST", 13, 2),
    dec("VALOR_ST", 13, 2),
    fixo("0000000000000"),
    {"SITUACAO_NFE", 1, F::Situacao},
    brancos(30),
};

// The writer's record-54 log reads fields 4 to 7 (series, number, CFOP, CST) of the line.
const Tabela kRegistro54 = {
    fixo("54"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"ESPECIE", 2, F::Modelo},
    {"SERIE", 3, F::Serie3},
    {"DOCUMENTO", 6, F::Numero6},
    {"CFOP", 4, F::Cfop},
    {"CST_ITEM", 3, F::Texto},
    {"ITEM", 3, F::Zeros},
    {"CODIGO_PRODUTO", 14, F::Texto},
    dec("QUANTIDADE", 11, 3),
    dec("TOTAL_ITEM", 12, 2),
    dec("DESCONTO", 12, 2),
    dec("BASE_ICMS", 12, 2),
    dec("BASE_ST", 12, 2),
    dec("IPI", 12, 2),
    dec("ALIQUOTA", 4, 2),
};

const Tabela kRegistro61 = {
    fixo("61"),
    brancos(14),
    brancos(14),
    {"DATA", 8, F::Data},
    fixo("02"),
    {"SERIE", 3, F::Texto},
    brancos(2),
    {"PRIMEIRO", 6, F::Numero6},
    {"ULTIMO", 6, F::Numero6},
    {"VALOR_CONTABIL", 13, F::Montante},
    {"BASE_ICMS", 13, F::Montante},
    {"VALOR_ICMS", 12, F::Montante},
    {"ISENTAS", 13, F::Montante},
    {"OUTRAS", 13, F::Montante},
    dec("ALIQUOTA", 4, 2),
    brancos(1),
};

const Tabela kRegistro70 = {
    fixo("70"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"RG_INSCRICAO", 14, F::Inscricao},
    {"DATA", 8, F::Data},
    {"UF", 2, F::Texto},
    {"MODELO", 2, F::Zeros},
    {"SERIE", 1, F::Serie1},
    {"SERIE", 2, F::Subserie},
    {"NUMERO", 6, F::Numero6},
    {"CFOP", 4, F::Cfop},
    {"VALOR_CONTABIL", 13, F::Montante},
    {"BASE_ICMS", 14, F::Montante},
    {"VALOR_ICMS", 14, F::Montante},
    {"ISENTAS", 14, F::Montante},
    {"OUTRAS", 14, F::Montante},
    {"CIF_FOB", 1, F::Texto},
    {"SITUACAO", 1, F::Texto},
};

// The writer's record-71 log reads field 8 (the transport number) of the line.
const Tabela kRegistro71 = {
    fixo("71"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"RG_DIGITOS", 14, F::Inscricao},
    {"DATA", 8, F::Data},
    {"UF", 2, F::Texto},
    {"MODELO", 2, F::Zeros},
    {"SERIE", 1, F::Serie1},
    {"SERIE", 2, F::Subserie},
    {"DOCUMENTO", 6, F::Numero6},
    {"UF", 2, F::Texto},
    {"CPF_CNPJ", 14, F::Cnpj},
    {"RG_NOTA", 14, F::Inscricao, 0, "UF", "TIPO_NOTA"},
    {"NOTA_DATA", 8, F::Data},
    {"MODELO_NOTA", 2, F::Zeros},
    {"SERIE_NOTA", 3, F::Texto},
    {"NOTA_DOCUMENTO", 6, F::Numero6},
    dec("TOTAL", 14, 2),
    brancos(12),
};

const Tabela kRegistro74 = {
    fixo("74"),
    {"DATA_BASE", 8, F::Data},
    {"CODIGO_PRODUTO", 14, F::Texto},
    dec("ESTOQUE", 13, 3),
    dec("VALOR", 13, 2),
    fixo("1"),
    fixo("00000000000000"),
    brancos(14),
    brancos(2),
    brancos(45),
};

const Tabela kRegistro75 = {
    fixo("75"),
    {"DATA_INICIAL", 8, F::Data},
    {"DATA_FINAL", 8, F::Data},
    {"CODIGO_PRODUTO", 14, F::Texto},
    {"NCM", 8, F::Texto},
    {"DESCRICAO", 53, F::Descricao},
    {"UNIDADE", 6, F::Texto},
    dec("ALIQUOTA_IPI", 5, 2),
    dec("ALIQUOTA_ICMS", 4, 2),
    dec("REDUCAO", 5, 2),
    dec("BASE_ST", 13, 2),
};

const Tabela kRegistro76 = {
    fixo("76"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"RG_INSCRICAO", 14, F::Inscricao},
    {"MODELO", 2, F::Texto},
    {"SERIE", 2, F::Serie1},
    {"SERIE", 2, F::Subserie},
    {"DOCUMENTO", 10, F::Numero6},
    {"CFOP", 4, F::Cfop},
    fixo("1"),
    {"DATA", 8, F::Data},
    {"UF", 2, F::Texto},
    dec("VALOR_CONTABIL", 13, 2),
    dec("BASE_ICMS", 13, 2),
    dec("VALOR_ICMS", 12, 2),
    dec("ISENTAS", 12, 2),
    dec("OUTRAS", 12, 2),
    {"ALIQUOTA", 2, F::Zeros},
    {"SITUACAO_NFE", 1, F::Situacao},
};

const Tabela kRegistro77 = {
    fixo("77"),
    {"CPF_CNPJ", 14, F::Cnpj},
    {"MODELO", 2, F::Texto},
    {"SERIE", 2, F::Serie1},
    {"SERIE", 2, F::Subserie},
    {"DOCUMENTO", 10, F::Numero6},
    {"CFOP", 4, F::Cfop},
    fixo("1"),
    {"ITEM", 3, F::Zeros},
    {"CODIGO_PRODUTO", 11, F::Texto},
    dec("QUANTIDADE", 13, 3),
    dec("TOTAL_ITEM", 12, 2),
    dec("DESCONTO", 12, 2),
    dec("BASE_ICMS", 12, 2),
    {"ALIQUOTA", 2, F::Zeros},
    fixo("00000000000000"),
    fixo("0000000000"),
};

// The writer reads field 3 (the nature) and field 12 (the note's number) for key 3.
const Tabela kRegistro85 = {
    fixo("85"),
    {"NUMERO_SD", 11, F::Zeros},
    {"DATA_SD", 8, F::Data},
    fixo("1"),
    {"NUMERO_RE", 12, F::Zeros},
    {"DATA_APROVACAO_DOCUMENTO", 8, F::Data},
    {"NUMERO_BL", 16, F::Texto},
    {"DATA_BL", 8, F::Data},
    fixo("99"),
    {"CODIGO_BACEN", 4, F::Zeros},
    fixo("00000000"),
    {"DATA_AVERBACAO_SD", 8, F::Data},
    {"DOCUMENTO", 6, F::Numero6},
    {"DATA", 8, F::Data},
    {"MODELO", 2, F::Zeros},
    {"SERIE", 3, F::Serie3},
    brancos(19),
};

const Tabela kRegistro86 = {
    fixo("86"),
    {"NUMERO_RE", 12, F::Zeros},
    {"DATA_APROVACAO_DOCUMENTO", 8, F::Data},
    {"CNPJ_EMPRESA", 14, F::Cnpj, 0, "UF_EMPRESA"},
    {"INSCRICAO_EMPRESA", 14, F::Inscricao, 0, "UF_EMPRESA", "TIPO_PESSOA_EMPRESA"},
    {"UF_EMPRESA", 2, F::Texto},
    {"DOCUMENTO", 6, F::Numero6},
    {"DATA", 8, F::Data},
    {"MODELO", 2, F::Zeros},
    {"SERIE", 3, F::Serie3},
    {"CODIGO_PRODUTO", 14, F::Texto},
    dec("QUANTIDADE", 11, 3),
    dec("VALOR_UNITARIO", 12, 2),
    dec("TOTAL_ITEM", 12, 2),
    fixo("1"),
    brancos(5),
};

const Tabela kRegistro8801 = {
    fixo("88"),
    fixo("01"),
    {"DATA", 6, F::AnoMes},
    fixo("E"),
    {"DESCRICAO", 49, F::Texto},
    {"CFOP", 4, F::Cfop},
    {"UF", 2, F::Texto},
    {"UNIDADE_MEDIDA", 6, F::Texto},
    dec("QUANTIDADE", 11, 3),
    dec("VALOR_CONTABIL", 13, 2),
    dec("BASE_ICMS", 13, 2),
    dec("VALOR_ICMS", 13, 2),
    dec("ALIQUOTA", 4, 2),
};

const Tabela kRegistro8802 = {
    fixo("88"),
    fixo("02"),
    {"DATA", 6, F::AnoMes},
    fixo("S"),
    {"DESCRICAO", 50, F::Texto},
    {"CFOP", 4, F::Cfop},
    {"UNIDADE_MEDIDA", 6, F::Texto},
    dec("QUANTIDADE", 11, 3),
    fixo("S"),
    dec("VALOR_CONTABIL", 13, 2),
    dec("BASE_ICMS", 13, 2),
    dec("VALOR_ICMS", 13, 2),
    dec("ALIQUOTA", 4, 2),
};

const Tabela kRegistro88ST = {
    fixo("88"),
    fixo("ST"),
    {"DOCUMENTO", 6, F::Numero6},
    {"DATA", 8, F::Data},
    {"NOTA_PRODUTOR", 7, F::Zeros},
    {"INSCRICAO", 9, F::Texto},
    {"PRODUTO", 5, F::Texto},
    {"DESCRICAO", 25, F::Texto},
    {"CABECAS", 8, F::Zeros},
    dec("TOTAL_ITEM", 9, 2),
    {"UNIDADE", 2, F::Texto},
    dec("QUANTIDADE", 10, 3),
    fixo("0000000"),
    fixo("000000000"),
    dec("VALOR_ICMS", 9, 2),
    dec("VALOR_ICMS", 8, 2),
};

// "-" names no column: the registration is never zero-padded here.
#define SIN_SEM_MOVIMENTO(tipo)                                                                    \
    {                                                                                              \
        fixo("88"), fixo(tipo), {"CGC", 14, F::Texto},                                             \
            {"INSCRICAO_ESTADUAL", 14, F::InscricaoEmpresa, 0, "-"}, {"MENSAGEM", 34, F::Texto},   \
            brancos(59),                                                                           \
    }
const Tabela kRegistroSME = SIN_SEM_MOVIMENTO("SME");
const Tabela kRegistroSMS = SIN_SEM_MOVIMENTO("SMS");

const Tabela kRegistro88EC = {
    fixo("88"),
    fixo("EC"),
    {"CONTADOR_NOME", 39, F::Texto},
    {"CPF", 11, F::Zeros},
    {"CONTADOR_CRC", 10, F::Texto},
    {"FONE", 11, F::Zeros},
    {"E_MAIL", 50, F::Texto},
    fixo("1"),
};

const Tabela kRegistro88SF = {
    fixo("88"),
    fixo("SF"),
    {"SINTEGRA_DESENVOLVEDOR_NOME", 35, F::Texto},
    {"SINTEGRA_DESENVOLVEDOR_CNPJ", 14, F::Zeros},
    {"SINTEGRA_DESENVOLVEDOR_CPF", 11, F::Zeros},
    {"SINTEGRA_DESENVOLVEDOR_FONE", 11, F::Zeros},
    {"SINTEGRA_DESENVOLVEDOR_EMAIL", 50, F::Texto},
    fixo("1"),
};

const Tabela kRegistro88C = {
    fixo("88"),
    fixo("C"),
    {"CNPJ_CPF", 14, F::Texto},
    {"MODELO", 2, F::Zeros},
    {"SERIE", 3, F::Texto},
    {"DOCUMENTO", 6, F::Numero6},
    {"CFOP", 4, F::Cfop},
    {"NUMERO_ITEM", 3, F::Zeros},
    {"CODIGO_PRODUTO", 14, F::Texto},
    dec("QUANTIDADE", 11, 3),
    dec("BC_ST_ORIGEM", 12, 2),
    dec("ICMS_ST", 12, 2),
    fixo("000000000000"),
    fixo("000000000000"),
    fixo("000000000000"),
    brancos(6),
};

const Tabela kRegistro88D = {
    fixo("88"),
    fixo("D"),
    {"CNPJ_CPF", 14, F::Texto},
    {"IE", 14, F::Texto},
    {"UF", 2, F::Texto},
    {"MODELO", 2, F::Zeros},
    {"SERIE", 3, F::Texto},
    {"DOCUMENTO", 6, F::Numero6},
    fixo("P"),
    {"DATA", 8, F::Data},
    {"DATA", 8, F::Data},
    {"CNPJ_CPF", 14, F::Texto},
    {"UF", 2, F::Texto},
    {"IE", 14, F::Texto},
    {"CNPJ_EMPRESA", 14, F::Texto},
    {"UF_EMPRESA", 2, F::Texto},
    {"INSCRICAO_EMPRESA", 14, F::Texto},
    brancos(5),
};

const Tabela kRegistro88E = {
    fixo("88"),
    fixo("E"),
    {"CNPJ_EMPRESA", 14, F::Texto},
    {"INSCRICAO_EMPRESA", 14, F::Texto},
    {"CODIGO_PRODUTO", 14, F::Texto},
    {"CODIGO_PRODUTO_GRF", 14, F::Texto},
    brancos(67),
};

const Tabela kRegistro88T = {
    fixo("88"),
    fixo("T"),
    {"CNPJ_CPF", 14, F::Texto},
    {"DATA_RECEBIMENTO", 8, F::Data},
    {"UF", 2, F::Texto},
    {"ESPECIE", 2, F::Modelo},
    {"SERIE", 3, F::Texto},
    {"NOTA_ENTRADA", 6, F::Numero6},
    fixo("P"),
    {"CIF_FOB", 1, F::Texto},
    {"CNPJCPF_FRETE", 14, F::Texto},
    {"UF_FRETE", 2, F::Texto},
    {"IE_FRETE", 14, F::Texto},
    {"MODAL", 1, F::Zeros},
    {"PLACA_1", 7, F::Texto},
    {"UF_1", 2, F::Texto},
    brancos(7),
    brancos(2),
    brancos(7),
    brancos(2),
    brancos(28),
};

const Tabela kRegistro88M = {
    fixo("88"),  fixo("M"), {"CNPJ_CPF", 14, F::Texto}, fixo("Sem Movimento de Entradas/Saídas"),
    brancos(77),
};

} // namespace declaracoes::sintegra
