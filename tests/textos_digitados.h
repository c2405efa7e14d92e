#pragma once

#include "declarations/fixture_declaracoes.h"

#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Texts a real office's registrations hold, typed into the ERP: a "|", line breaks (CR LF, a
// lone LF, a lone CR), tabs and another control character in the names and addresses of the
// parties and the companies, the descriptions of products, materials, units and operations,
// and the observations of the notes, the book and the assessment's entries.
namespace textos_digitados {

inline void Digita(db::Connection &c) {
    for (const char *sql : {
             "UPDATE KORVA_VEN.ENTIDADE SET NOME = 'Frigorífico | Boi' || CHR(10) || 'Ltda' || "
             "CHR(9) || TO_CHAR(ID_ENTIDADE), ENDERECO = 'Rua A' || CHR(13) || CHR(10) || "
             "'Fundos', BAIRRO = 'Centro' || CHR(9) || 'Sul', COMPLEMENTO = 'Sala|2' || CHR(13)",
             "UPDATE KORVA_FIS.EMPRESA SET RAZAO_SOCIAL = RAZAO_SOCIAL || CHR(13) || CHR(10) || "
             "'Filial|Sul', ENDERECO = 'Rua B' || CHR(10) || 'Galpão 3', BAIRRO = 'Distrito' || "
             "CHR(1) || '|Industrial', COMPLEMENTO = 'Doca' || CHR(9) || '4'",
             "UPDATE KORVA_VEN.PRODUTO SET DESCRICAO = 'Corte|bovino' || CHR(13) || CHR(10) || "
             "'resfriado ' || TO_CHAR(CODIGO_PRODUTO)",
             "UPDATE KORVA_MAT.MATERIAL SET NOME = NOME || CHR(9) || '|' || CHR(1) || 'kg'",
             "UPDATE KORVA_MAT.UNIDADE_MEDIDA SET DESCRICAO = DESCRICAO || CHR(13) || '|un'",
             "UPDATE KORVA_MAT.NATUREZA_OPERACAO SET DESCRICAO = DESCRICAO || CHR(10) || '|op'",
             "UPDATE KORVA_MAT.NOTA_ENTRADA SET OBSERVACAO = OBSERVACAO || CHR(13) || CHR(10) || "
             "'Entrega|fundos' || CHR(9) WHERE OBSERVACAO IS NOT NULL",
             "UPDATE KORVA_MAT.NOTA_SAIDA SET OBSERVACAO = OBSERVACAO || CHR(13) || CHR(10) || "
             "'Entrega|fundos' || CHR(9) WHERE OBSERVACAO IS NOT NULL",
             "UPDATE KORVA_FIS.OBSERVACAO_LIVRO SET DESCRICAO = 'Livro|' || CHR(13) || CHR(10) "
             "|| DESCRICAO || CHR(1)",
             "UPDATE KORVA_FIS.HISTORICO_ICMS SET DESCRICAO_FUNDAMENTACAO_LEGAL = 'Art. 1|' || "
             "CHR(13) || CHR(10) || 'RICMS' || CHR(9) || 'anexo'",
             "UPDATE KORVA_FIS.APURACAO_ICMS_ITEM SET OBSERVACAO = 'Ajuste|' || CHR(10) || "
             "OBSERVACAO WHERE OBSERVACAO IS NOT NULL",
         })
        c.execute(sql, {});
}

// The lines holding a control character (a line broken, a tab kept), with their numbers.
inline std::vector<std::string> LinhasComControle(const std::string &bytes) {
    std::vector<std::string> out;
    int n = 0;
    for (const std::string &l : teste_declaracoes::LinhasBrutas(bytes)) {
        ++n;
        for (char c : l)
            if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') {
                out.push_back(std::to_string(n) + ": " + l);
                break;
            }
    }
    return out;
}

// Each line's shape: its length, or with a delimiter the count of its fields.
inline std::vector<size_t> Forma(const std::string &bytes, char delimitador = 0) {
    std::vector<size_t> out;
    for (const std::string &l : teste_declaracoes::LinhasBrutas(bytes)) {
        size_t n = l.size();
        if (delimitador) {
            n = 1;
            for (char c : l)
                n += c == delimitador;
        }
        out.push_back(n);
    }
    return out;
}

// A file written again once the texts were typed (`depois`) against the file before
// (`antes`): the same lines, each of its width (`delimitador`: of its fields; neither, with
// `larguraFixa` false: as many lines), no control character in any, and `texto` in it (none:
// a file that holds no typed text, the same file).
inline void ConfereForma(const std::string &antes, const std::string &depois, char delimitador,
                         bool larguraFixa, const char *texto) {
    ASSERT_FALSE(antes.empty());
    if (!texto) {
        EXPECT_EQ(depois, antes);
        return;
    }
    EXPECT_EQ(LinhasComControle(depois), std::vector<std::string>{});
    if (larguraFixa || delimitador)
        EXPECT_EQ(Forma(depois, delimitador), Forma(antes, delimitador));
    else
        EXPECT_EQ(teste_declaracoes::LinhasBrutas(depois).size(),
                  teste_declaracoes::LinhasBrutas(antes).size());
    EXPECT_NE(depois.find(texto), std::string::npos);
}

} // namespace textos_digitados
