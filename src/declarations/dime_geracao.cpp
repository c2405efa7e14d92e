// The DIME run: the checks of the typed quadros, then the file in the declaration's order, the
// records the database computes and those built from the answers and the editors.
#include "declarations/arquivo_declaracao.h"
#include "declarations/dime_registros.h"
#include "declarations/dime_sql.h"
#include "declarations/exportacao_dime.h"

#include "common/rotinas_banco.h"
#include "framework/erro.h"
#include "platform/db/datetime.h"
#include "platform/db/numtext.h"
#include "ui/dialogs.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace declaracoes {

namespace {

using dime::Padrao;

// A typed column and the pattern its value is written in.
struct ColunaDigitada {
    const char *campo, *titulo;
    // A digitos of 0 switches off the width check in confereValores; decimais is the number of
    // decimals handed to Padrao along with it.
    int digitos, decimais;
};

struct QuadroDigitado {
    int quadro;
    std::vector<ColunaDigitada> colunas;
};

// ORIGEM has digitos 0 because registro33 writes it through PadraoLivre, not at a fixed width;
// confereValores demands a value above zero instead. The other widths must match those registro33
// passes to padrao, or a value could pass the check and still stop the run.
const QuadroDigitado kQuadro12{12,
                               {{"ORIGEM", "Origem", 0, 0},
                                {"CODIGO_RECEITA", "Receita", 4, 0},
                                {"VALOR", "Valor", 17, 2},
                                {"CLASSE", "Classe", 5, 0},
                                {"ACORDO", "Nº Acordo", 15, 0}}};
const QuadroDigitado kQuadro46{46,
                               {{"IDENT_COD_REG", "Identificação Regime Especial", 15, 0},
                                {"VALOR", "Valor", 17, 2},
                                {"ORIGEM", "Origem", 2, 0}}};
const QuadroDigitado kQuadro47{
    47, {{"COD_MUNICIPIO", "Código Municipio", 5, 0}, {"VALOR_COMPRA", "Valor Compra", 17, 2}}};
// One column list serves the five annual editors, 80 to 84; the quadro number shown in messages
// comes from the caller of confereValores.
const QuadroDigitado kQuadroAnual{0, {{"ITEM", "Item", 3, 0}, {"CONTEUDO", "Contéudo", 17, 2}}};

// A pattern the checks already made sure of; a run total past it is a failure of the run.
std::string padrao(double v, int digitos, int decimais = 0) {
    // Padrao gives back nothing when the value does not fit. The exception thrown then climbs to
    // B_VisualizaClick, which reports it and leaves arquivoGerado_ false.
    if (auto s = Padrao(v, digitos, decimais))
        return *s;
    throw std::runtime_error("O valor " + db::numbers::toText(v) + " não cabe em " +
                             std::to_string(digitos) + " dígitos.");
}

// Posts a row being typed, or drops a blank one nobody touched.
void confirmaLinha(db::Query &q) {
    // Only a row in edit or insert has something to settle; any other state is left as it is.
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        return;
    if (q.modified())
        q.post();
    else
        q.cancel();
}

bool temLinhas(const db::Query &q) {
    return q.active() && !q.isEmpty();
}

// Visits every row of an editor, as the current one.
template <class F> void cadaLinha(db::Query &q, F &&f) {
    if (!temLinhas(q))
        return;
    q.disableControls();
    // The destructor turns the controls back on even when the callback throws, as padrao does for
    // a value that does not fit.
    struct Reativa {
        db::Query &q;
        ~Reativa() { q.enableControls(); }
    } reativa{q};
    // Rows count from 1. The number goes into the messages of confereValores and is the sequence
    // that registro46 writes.
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        f(++n);
}

[[noreturn]] void recusa(const std::string &texto) {
    ui::messageBox(texto, ui::MessageKind::Warning);
    ui::silentAbort();
}

// Walks the rows in order and stops at the first bad column. The ORIGEM test of quadro 12 comes
// first, so that a zero or negative origin gets its own message and not the general one for
// negative values.
void confereValores(db::Query &q, const QuadroDigitado &d, int quadro) {
    cadaLinha(q, [&](int linha) {
        const std::string onde =
            "Quadro " + std::to_string(quadro) + ", linha " + std::to_string(linha) + ", coluna \"";
        for (const ColunaDigitada &c : d.colunas) {
            const double v = TF_ExportacaoDIME::ValorCampo(q.fieldByName(c.campo));
            if (quadro == 12 && std::string(c.campo) == "ORIGEM" && v <= 0)
                recusa(onde + c.titulo + "\": informe a origem, um número maior que zero.");
            if (v < 0)
                recusa(onde + c.titulo + "\": o valor não pode ser negativo.");
            if (c.digitos > 0 && !Padrao(v, c.digitos, c.decimais))
                recusa(onde + c.titulo + "\": o valor não cabe em " + std::to_string(c.digitos) +
                       " dígitos.");
        }
    });
}

} // namespace

// The state of one run. It borrows the form and the file, so it must not outlive EscreveArquivo,
// which creates it. The record methods append in the order they are called, and that order is the
// order of the file.
struct TF_ExportacaoDIME::Execucao {
    TF_ExportacaoDIME &f;
    ArquivoDeclaracao &arquivo;
    double dcip = 0;
    int linhas = 0;

    // Each line of the file has to pass through here, since records 98 and 99 are built from this
    // count; a line written straight to arquivo would make them wrong.
    void escreve(const std::string &linha) {
        arquivo.escreveLinha(linha);
        ++linhas;
    }

    // Returns an open query owned by the caller. Each parameter is bound only if the SQL mentions
    // it, so a single method serves all the record queries. The value of dcip is taken at this
    // moment and must already be summed.
    std::unique_ptr<db::Query> abre(const char *sql) {
        auto q = std::make_unique<db::Query>();
        q->setSql(sql);
        const auto define = [&](const char *nome, const db::Value &v) {
            if (db::Param *p = q->params().find(nome))
                p->setValue(v);
        };
        define("MES", db::Value(static_cast<double>(f.v_Mes)));
        define("ANO", db::Value(static_cast<double>(f.v_Ano)));
        define("CODIGO_EMPRESA", db::Value(static_cast<double>(f.v_CodigoEmpresa)));
        define("ID_APURACAO_ICMS", db::Value(static_cast<double>(f.v_idApuracaoIcms)));
        define("DCIP", db::Value(dcip));
        // The parameter is looked up before define, so that Resposta is called only for answers
        // this query uses.
        for (const char *resposta :
             {"TIPO_DECLARACAO", "REGIME_APURACAO", "PORTE_EMPRESA", "APURACAO_CONSOLIDADA",
              "TRANSFERENCIA_CREDITO", "CREDITOS_PRESUMIDOS", "CREDITOS_INCENTIVOS_FISCAIS",
              "MOVIMENTO", "SUBSTITUTO_TRIBUTARIO", "ESCRITA_CONTABIL"})
            if (q->params().find(resposta))
                define(resposta, db::Value(static_cast<long long>(f.Resposta(resposta))));
        define("APURACAO_CENTRALIZADA", db::Value(1LL));
        define("QUANTIDADE_TRABALHADORES",
               db::Value(static_cast<long long>(f.cxSpinEdit1->value())));
        q->open();
        // An empty result would give a maximum of 0; the bar keeps at least 1.
        f.ProgressBar1->setMaximum(std::max(q->recordCount(), 1));
        return q;
    }

    // One line per row; records 49 and 50 add their total line.
    void registroLinhas(const std::string &codigo, const char *sql) {
        // Each row becomes a line through MontaLinha, with proprios supplying values that the form
        // knows. Only record 21 fills it.
        auto q = abre(sql);
        const Registro &r = dime::RegistroLinha(codigo);
        const bool comTotal = codigo == "49" || codigo == "50";
        std::vector<long long> centavos;
        Valores proprios;
        if (codigo == "21") {
            // The period is the month in two digits followed by the year: month 3 of 2024 gives
            // 032024.
            const std::string mes = (f.v_Mes < 10 ? "0" : "") + std::to_string(f.v_Mes);
            proprios["PERIODO_REFERENCIA"] = db::Value(mes + std::to_string(f.v_Ano));
        }
        for (q->first(); !q->eof(); q->next()) {
            f.ProgressBar1->setValue(q->recNo());
            escreve(MontaLinha(r, *q, proprios));
            if (!comTotal)
                continue;
            // The amounts after the state, in cents as the line wrote them.
            centavos.resize(r.campos.size() - 3, 0);
            // Sums are kept in whole cents to avoid the drift of adding doubles: 0.10 and 0.20 add
            // up as 10 + 20 = 30 and return as 0.30. The first three fields are not summed, so
            // field i goes to position i - 3. A null amount adds nothing.
            for (size_t i = 3; i < r.campos.size(); ++i) {
                const db::Value &v = q->fieldByName(r.campos[i].nome).value();
                if (!v.isNull())
                    centavos[i - 3] +=
                        std::llround(db::numbers::roundDecimal(v.toFloat(), 2) * 100);
            }
        }
        // With no rows centavos stays empty, and no total line is written.
        if (!comTotal || centavos.empty())
            return;
        // The total layout is matched to the row layout by position, not by name. From the fourth
        // field on, both must list the same amounts in the same order, and the total may not have
        // more fields than the row.
        const Registro &t = dime::RegistroLinha(codigo + "TT");
        Valores totais;
        for (size_t i = 3; i < t.campos.size(); ++i)
            totais[t.campos[i].nome] = db::Value(static_cast<double>(centavos[i - 3]) / 100.0);
        escreve(MontaLinha(t, totais));
    }

    // One line per item column whose amount is above zero.
    void registroItens(const std::string &codigo, const char *sql) {
        auto q = abre(sql);
        const dime::RegistroItens &r = dime::RegistroItem(codigo);
        int linha = 0;
        // The zero-based row position selects the item list, so the row order of the query is part
        // of the layout: a changed ORDER BY would put amounts under other items.
        for (q->first(); !q->eof(); q->next(), ++linha) {
            f.ProgressBar1->setValue(q->recNo());
            for (const dime::Item &item : r.itens(linha))
                if (auto l = dime::LinhaItem(r, item, q->fieldByName(item.coluna).value()))
                    escreve(*l);
        }
    }

    void registro33() {
        db::Query &q = f.Q_Tipo33;
        cadaLinha(q, [&](int) {
            // The result of parse is used without a test because ConfereQuadros has already
            // refused any row whose DATA does not parse.
            const db::DateTime vencimento = *db::dates::parse(q.fieldByName("DATA").asString());
            const db::dates::Parts d = db::dates::decode(vencimento);
            char data[16];
            // Day, month and year without separators: 5 March 2024 becomes 05032024.
            std::snprintf(data, sizeof data, "%02d%02d%04d", d.day, d.month, d.year);
            escreve("3312" + dime::PadraoLivre(ValorCampo(q.fieldByName("ORIGEM"))) +
                    padrao(ValorCampo(q.fieldByName("CODIGO_RECEITA")), 4) + data +
                    padrao(ValorCampo(q.fieldByName("VALOR")), 17, 2) +
                    padrao(ValorCampo(q.fieldByName("CLASSE")), 5) +
                    padrao(ValorCampo(q.fieldByName("ACORDO")), 15));
        });
    }

    void registro46() {
        db::Query &q = f.Q_Tipo46;
        double total = 0;
        // The row number fills a three-digit field, which is why ConfereQuadros stops at 999 rows.
        cadaLinha(q, [&](int n) {
            const double valor = ValorCampo(q.fieldByName("VALOR"));
            total += db::numbers::roundDecimal(valor, 4);
            escreve("4646" + padrao(n, 3) + padrao(ValorCampo(q.fieldByName("IDENT_COD_REG")), 15) +
                    padrao(valor, 17, 2) + padrao(ValorCampo(q.fieldByName("ORIGEM")), 2));
        });
        if (total > 0)
            escreve("4646990000000000000000" + padrao(total, 17, 2) + "00");
    }

    void registro47() {
        db::Query &q = f.Q_Tipo47;
        double total = 0;
        cadaLinha(q, [&](int) {
            const double valor = ValorCampo(q.fieldByName("VALOR_COMPRA"));
            total += db::numbers::roundDecimal(valor, 4);
            escreve("4747" + padrao(ValorCampo(q.fieldByName("COD_MUNICIPIO")), 5) +
                    padrao(valor, 17, 2));
        });
        // The total line has 99999 in the five digits where a row has its municipality. It is left
        // out when the sum is zero, as with an empty editor.
        if (total > 0)
            escreve("474799999" + padrao(total, 17, 2));
    }

    // The quadro number is written twice at the start, so quadro 80 gives lines beginning with
    // 8080. An editor without rows adds no line.
    void registroAnual(int quadro) {
        db::Query &q = f.QuadroAnual(quadro);
        const std::string codigo = std::to_string(quadro);
        cadaLinha(q, [&](int) {
            escreve(codigo + codigo + padrao(ValorCampo(q.fieldByName("ITEM")), 3) +
                    padrao(ValorCampo(q.fieldByName("CONTEUDO")), 17, 2));
        });
    }
};

void TF_ExportacaoDIME::ConfereQuadros() {
    // Pending rows are settled first, so that the checks below and the later writing see the same
    // posted rows.
    for (db::Query *q :
         {&Q_Tipo33, &Q_Tipo46, &Q_Tipo47, &Q_Tipo80, &Q_Tipo81, &Q_Tipo82, &Q_Tipo83, &Q_Tipo84})
        if (q->active())
            confirmaLinha(*q);

    // The annual checkbox and the annual editors must agree: ticked with no rows, or unticked with
    // rows in any of the five, ends the run.
    bool algumAnual = false;
    for (int quadro = 80; quadro <= 84; ++quadro)
        algumAnual = algumAnual || temLinhas(QuadroAnual(quadro));
    if (CheckBox2->isChecked() && !algumAnual) {
        ui::messageBox("Por favor Preencher a Declaração Complementar Anual",
                       ui::MessageKind::Information);
        ui::silentAbort();
    }
    if (!CheckBox2->isChecked() && algumAnual) {
        ui::messageBox("Por favor selecionar a Declaração Complementar Anual e Excluir os "
                       "Lançamentos \rRealizados Caso Não Queira Entregar a Declaração Anual.",
                       ui::MessageKind::Information);
        ui::silentAbort();
    }

    // registro33 depends on this test, as it reads the parsed date directly.
    cadaLinha(Q_Tipo33, [&](int) {
        if (!db::dates::parse(Q_Tipo33.fieldByName("DATA").asString())) {
            ui::messageBox(
                "Por favor verifique a data de vencimento informada nos registros do quadro 12!",
                ui::MessageKind::Error);
            ui::silentAbort();
        }
    });

    confereValores(Q_Tipo33, kQuadro12, 12);
    confereValores(Q_Tipo46, kQuadro46, 46);
    if (Q_Tipo46.recordCount() > 999)
        recusa("Quadro 46: no máximo 999 linhas.");
    confereValores(Q_Tipo47, kQuadro47, 47);
    for (int quadro = 80; quadro <= 84; ++quadro)
        confereValores(QuadroAnual(quadro), kQuadroAnual, quadro);
}

void TF_ExportacaoDIME::B_VisualizaClick() {
    TF_Print_Form5::B_VisualizaClick();
    // Stays false through the checks and the writing, and turns true only after conclui returns.
    arquivoGerado_ = false;
    common::LimpaClausulaIN(1);
    common::GravaClausulaIN(1, v_CodigoEmpresa);
    // Runs before the file object exists and outside the try, so a refused quadro neither touches
    // the file nor shows the process error message.
    ConfereQuadros();

    // A path that cannot be written is the system's error, as any file error.
    ArquivoDeclaracao arquivo(v_caminhoArquivo);
    try {
        // Both the writing and conclui are inside the try, so a failure while finishing the file
        // is reported like one in a record.
        EscreveArquivo(arquivo);
        arquivo.conclui();
    } catch (const std::exception &e) {
        // The run ends here; the file goes with `arquivo`, so nobody sends a partial one.
        ui::messageBox("Erro no Processo! O arquivo " + v_caminhoArquivo + " não foi gerado.\n" +
                           framework::MensagemUsuario(e.what()),
                       ui::MessageKind::Information);
        return;
    }
    arquivoGerado_ = true;
    ui::messageBox("Processamento Concluído!", ui::MessageKind::Information);
    ProgressBar1->setValue(0);
}

void TF_ExportacaoDIME::EscreveArquivo(ArquivoDeclaracao &arquivo) {
    Execucao e{*this, arquivo};
    // Must come before the first abre, which binds this sum as DCIP. It is taken even when
    // CheckBox1 is unticked, since records 50 and 51 are opened by the same method.
    cadaLinha(Q_Tipo46, [&](int) { e.dcip += ValorCampo(Q_Tipo46.fieldByName("VALOR")); });
    // This box governs records 20 to 49; 50 and 51 are written either way.
    if (CheckBox1->isChecked()) {
        e.registroLinhas("20", dime::kSqlQ_Tipo20);
        e.registroLinhas("21", dime::kSqlQ_Tipo21);
        e.registroLinhas("22", dime::kSqlQ_Tipo22);
        e.registroLinhas("23", dime::kSqlQ_Tipo23);
        e.registroItens("24", dime::kSqlQ_Tipo24);
        e.registroItens("25", dime::kSqlQ_Tipo25);
        e.registroItens("26", dime::kSqlQ_Tipo26);
        e.registroItens("30", dime::kSqlQ_Tipo30);
        // Answer 2 leaves record 32 out; any other answer writes it.
        if (Resposta("SUBSTITUTO_TRIBUTARIO") != 2)
            e.registroItens("32", dime::kSqlQ_Tipo32);
        e.registro33();
        e.registro46();
        e.registro47();
        e.registroLinhas("49", dime::kSqlQ_Tipo49);
    }
    e.registroLinhas("50", dime::kSqlQ_Tipo50);
    e.registroItens("51", dime::kSqlQ_Tipo51);
    if (CheckBox2->isChecked())
        for (int quadro = 80; quadro <= 84; ++quadro)
            e.registroAnual(quadro);
    // The argument is built before escreve raises the count, so record 98 counts the lines above
    // it and not itself. With 20 lines written, it carries 20.
    e.escreve("98  " + padrao(e.linhas, 5));
    // By now record 98 is counted too, and the + 1 adds this line itself: after 20 records it
    // carries 22, the full number of lines in the file.
    e.escreve("99  " + padrao(e.linhas + 1, 5) + "00001");
}

} // namespace declaracoes
