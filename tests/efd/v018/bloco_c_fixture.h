/*
 * Gives the block C and block D tests a stored company, short builders for participants, notes and
 * items, and readers for the file that results. A test creates a participant, builds a note with
 * its items, stores it with saida() or entrada(), and then calls blocoC(), which generates the
 * file. The readers de() and campo() work on lines passed to them, while contagem() looks in the
 * generated file and so makes sense only after a run.
 */
#pragma once

#include "efd/engine/escritor_fixture.h"

#include "common/texto_arquivo.h"

// Documents of company 1 (MS) for block C, written by the writer over March 2024 unless a test
// says otherwise.
class BlocoCFixture : public EscritorFixture {
protected:
    void SetUp() override {
        EscritorFixture::SetUp();
        empresa();
    }
    // The entity is both customer and supplier, so the same one can serve outgoing and incoming
    // notes.
    long participante(const std::string &uf, const std::string &cnpj = "11444777000161") {
        erpdb::EntityData e;
        e.name = "Cliente " + uf;
        e.cpfCnpj = cnpj;
        e.uf = uf;
        e.stateReg = "ISENTO";
        e.customer = e.supplier = true;
        return builder().addEntity(e);
    }
    // The number derives from the day: day 5 gives 1005, the number seen in expected lines. Two
    // notes of one day share it unless the test sets its own.
    static erpdb::NoteData nota(long entidade, int dia, const std::string &modelo = "55",
                                int mes = 3, int ano = 2024) {
        erpdb::NoteData n;
        n.entity = entidade;
        n.model = modelo;
        n.number = 1000 + dia;
        n.issued = data(ano, mes, dia);
        return n;
    }
    // The material is fixed at 1001, but no MATERIAL row is stored here; tests that depend on its
    // data insert one.
    static erpdb::ItemData item(double quantidade, double preco, double aliquota = 12,
                                const std::string &cst = "000", int cfop = 5101) {
        erpdb::ItemData i;
        i.material = 1001;
        i.description = "Alcatra bovina";
        i.quantity = quantidade;
        i.unitPrice = preco;
        i.icmsRate = aliquota;
        i.cstIcms = cst;
        i.cfop = cfop;
        return i;
    }
    // The note's ID_NOTA_FISCAL.
    long saida(const erpdb::NoteData &n, const std::vector<erpdb::ItemData> &itens,
               const std::vector<erpdb::ItemData> &servicos = {}) {
        // The builder returns the sequence of the outgoing note, which is a different key from the
        // ID_NOTA_FISCAL that titles and book notes refer to, hence the lookup.
        const long seq = builder().addOutgoing(n, itens, servicos);
        return escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_SAIDA WHERE "
                       "SEQUENCIAL_NOTA_SAIDA = " +
                       std::to_string(seq))
            .toInteger();
    }
    long entrada(const erpdb::NoteData &n, const std::vector<erpdb::ItemData> &itens) {
        const long seq = builder().addIncoming(n, itens);
        return escalar("SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                       "SEQUENCIAL_NOTA_ENTRADA = " +
                       std::to_string(seq))
            .toInteger();
    }
    // Runs March 2024 (or the given month) and returns block C's lines between its opener and
    // its closer, in UTF-8.
    std::vector<std::string> blocoC(int ano = 2024, int mes = 3) {
        // Made on the first call and reused afterwards, so a test may run the writer repeatedly
        // for the same month.
        if (!apuracao_)
            apuracao_ = apuracao(ano, mes);
        const int dias = db::dates::daysInMonth(ano, mes);
        const bool gerado = gera(apuracao_, data(ano, mes, 1), data(ano, mes, dias));
        std::string avisos;
        for (const std::string &m : mensagens)
            avisos += m + "\n";
        // EXPECT, since GoogleTest's ASSERT macros need a function that returns void. The
        // collected messages explain a failed run.
        EXPECT_TRUE(gerado) << avisos;
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|C", 0) == 0 && l.rfind("|C001|", 0) != 0 && l.rfind("|C990|", 0) != 0)
                out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
    // The lines of one record among `linhas`.
    static std::vector<std::string> de(const std::vector<std::string> &linhas,
                                       const std::string &registro) {
        std::vector<std::string> out;
        // The closing bar in the prefix makes the match exact, so a shorter code cannot pick up a
        // longer one.
        for (const std::string &l : linhas)
            if (l.rfind("|" + registro + "|", 0) == 0)
                out.push_back(l);
        return out;
    }
    // Field n of a line (REG is field 1).
    static std::string campo(const std::string &linha, int n) {
        // After n steps p stands just past the nth bar. In "|C190|000|" field 2 moves p to 1 and
        // then 6, and the next bar at 9 ends "000". Keep n within the line's fields: a search that
        // finds no bar returns npos, and npos + 1 wraps to 0.
        size_t p = 0;
        for (int i = 0; i < n; ++i)
            p = linha.find('|', p) + 1;
        return linha.substr(p, linha.find('|', p) - p);
    }
    // The count block 9 files for a record; -1 when it has no 9900 line.
    long long contagem(const std::string &registro) const {
        const std::string l = linha("9900|" + registro);
        if (l.empty())
            return -1;
        // The count sits between the last two bars: "|9900|C190|14|" gives 14.
        const size_t fim = l.rfind('|');
        const size_t inicio = l.rfind('|', fim - 1);
        return std::stoll(l.substr(inicio + 1, fim - inicio - 1));
    }
    void insere(const std::string &tabela, const erpdb::Columns &colunas) {
        builder().insert(tabela, colunas);
    }
    // Zero until the first run creates the record.
    long apuracao_ = 0;
};
