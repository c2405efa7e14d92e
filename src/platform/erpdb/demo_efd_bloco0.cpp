// Demo rows that make every record of EFD block 0 appear in March 2024 of company 1: the trade
// name and telephone (0005), a substitute registration in São Paulo for the ST sale there
// (0015), a product renamed in March (0205), a sale in boxes with a registered conversion
// (0220), an observation and a book note (0450, 0460), and a customer whose registration fails
// its state's check on its documents and on its own record, which the EFD report lists.
// Quantities and prices are rearranged, never changed in value: the month's figures stay.
#include "demo.h"

#include "builders.h"
#include "functions.h"

#include "db/datetime.h"

namespace erpdb::detail {

namespace {

constexpr const char *kVendaSp =
    "(SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KORVA_MAT.NOTA_SAIDA N JOIN KORVA_VEN.ENTIDADE E ON "
    "E.ID_ENTIDADE = N.ID_ENTIDADE WHERE N.CODIGO_EMPRESA = 1 AND E.NOME = 'Distribuidora de "
    "Carnes Tietê Paulista Ltda')";

constexpr const char *kVendaAcougue =
    "(SELECT N.SEQUENCIAL_NOTA_SAIDA FROM KORVA_MAT.NOTA_SAIDA N JOIN KORVA_VEN.ENTIDADE E ON "
    "E.ID_ENTIDADE = N.ID_ENTIDADE WHERE N.CODIGO_EMPRESA = 1 AND E.NOME = 'Açougue Ipê Roxo "
    "Ltda' AND N.DATA_EMISSAO = :dia)";

} // namespace

void addEfdBloco0Demo(db::Connection &conn) {
    Builder b(conn);
    conn.execute("UPDATE KORVA_FIS.EMPRESA SET FANTASIA = 'Boi Pantaneiro', "
                 "FONE = '(67) 3321-1234', E_MAIL = 'fiscal@boipantaneiro.com.br' "
                 "WHERE CODIGO_EMPRESA IN (1, 2)",
                 {});
    b.insert("KORVA_FIS.SUBSTITUTO_TRIBUTARIO",
             {{"CODIGO_EMPRESA", 1},
              {"UF", "SP"},
              {"INSCRICAO_ESTADUAL", stateRegistrationWithCheckDigits("SP", "1107654301")}});

    // Picanha renamed on 12 March.
    conn.execute("UPDATE KORVA_VEN.PRODUTO SET DESCRICAO = 'Picanha bovina congelada premium', "
                 "DATA_CADASTRO = :d WHERE CODIGO_PRODUTO = 1004",
                 {{"d", db::dates::encode(2020, 1, 15), db::DataType::Date}});
    b.insert("KORVA.PARAMETRO_LOG", {{"ID_PARAMETRO_LOG", 1},
                                     {"TABELA", "KORVA_VEN.PRODUTO"},
                                     {"CAMPO", "DESCRICAO"},
                                     {"CHAVE", "1004"},
                                     {"VALOR_ANTERIOR", "Picanha bovina congelada"},
                                     {"VALOR_NOVO", "Picanha bovina congelada premium"},
                                     {"DATA_ALTERACAO", db::dates::encode(2024, 3, 12, 10, 30, 0)},
                                     {"USUARIO", "GERENTE"}});

    // The ribs of the 5 March sale went in boxes of 20 kg: 125 boxes of 498,00.
    b.insert("KORVA_MAT.UNIDADE_MEDIDA", {{"UNIDADE_MEDIDA", "CX"}, {"DESCRICAO", "Caixa"}});
    b.insert("KORVA_MAT.CONVERSAO_UNIDADE",
             {{"CODIGO_MATERIAL", 1005}, {"UNIDADE_MEDIDA", "CX"}, {"FATOR_CONVERSAO", 20.0}});
    conn.execute(std::string("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET UNIDADE_MEDIDA = 'CX', "
                             "QUANTIDADE = 125, VALOR_UNITARIO = 498 WHERE CODIGO_MATERIAL = 1005 "
                             "AND SEQUENCIAL_NOTA_SAIDA = ") +
                     kVendaAcougue,
                 {{"dia", db::dates::encode(2024, 3, 5), db::DataType::Date}});

    // The ST sale to São Paulo carries an observation and a book note.
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO",
             {{"ID_OBSERVACAO_LIVRO", 1},
              {"CODIGO_OBSERVACAO", "ST01"},
              {"DESCRICAO", "ICMS retido por substituição tributária\r\nProtocolo ICMS 46/2021"}});
    conn.execute(std::string("UPDATE KORVA_MAT.NOTA_SAIDA SET OBSERVACAO = 'Mercadoria com ICMS "
                             "ST retido para SP', OBSERVACAO_LIVRO = '1' "
                             "WHERE SEQUENCIAL_NOTA_SAIDA = ") +
                     kVendaSp,
                 {});

    // The cattle producers' rural properties carry their producer registrations.
    long propriedade = 0;
    for (const char *produtor : {"João Batista Ferreira - Fazenda Santa Rita",
                                 "Maria Aparecida Nogueira - Fazenda Boa Vista"})
        conn.execute("INSERT INTO KORVA_VEN.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ID_ENTIDADE, "
                     "CPF_CNPJ_PRODUTOR, INSCRICAO_PRODUTOR) SELECT :id, E.ID_ENTIDADE, "
                     "E.CPF_CNPJ, E.RG_INSCRICAO FROM KORVA_VEN.ENTIDADE E WHERE E.NOME = :nome",
                     {{"id", static_cast<double>(++propriedade), db::DataType::Float},
                      {"nome", std::string(produtor), db::DataType::Text}});

    // The customer in Mato Grosso: its registration's last digit is wrong.
    std::string ie = stateRegistrationWithCheckDigits("MT", "0013456789");
    ie.back() = static_cast<char>('0' + (ie.back() - '0' + 1) % 10);
    conn.execute("UPDATE KORVA_VEN.ENTIDADE SET RG_INSCRICAO = :ie "
                 "WHERE NOME = 'Casa de Carnes Chapada Cuiabana Ltda'",
                 {{"ie", ie, db::DataType::Text}});
}

} // namespace erpdb::detail
