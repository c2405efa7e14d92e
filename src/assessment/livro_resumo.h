#pragma once

// The layout of "Resultado da Apuração" shared by the detail form's closing page and the partial
// form: the ICMS and IPI lines with their figures and "Detalhes" labels, and the per-state
// summaries with their captions, figures and payment blocks.

#include "assessment/controle_estados.h"
#include "assessment/detalhes_lancamentos.h"

#include "platform/db/query.h"
#include "ui/controls.h"
#include "ui/dbcontrols.h"

#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QComboBox;

namespace apuracao {

// What a per-state column shows: a tax of its own (ST, DIFAL and FCP), or a fund's single value
// where the tax to pay and the carried credit stand (FUNDERSUL, FUNDEINFRA).
enum class ColunaLivro { St, Difal, Fundo };

// The lines of a per-state column; each adjustable figure of `painel` gets its label's name.
std::vector<LinhaResumo> LinhasEstado(ColunaLivro c, PainelDetalhe painel);

// The captions column beside a per-state grid, as wide as its longest caption.
QWidget *LegendasEstado(QWidget *pai);

// The ICMS and IPI lines of the book, laid out in `livro`: the column titles in row 0, then
// each line's caption in column 0, the ICMS figure in 1 and the IPI figure in 3, each adjustable
// one with its "Detalhes" label beside it, which runs `abre`; the record's ICMS payment controls
// in a panel of their own over the three payment lines. In the partial form the IPI cell of
// "Saldo Devedor" shows the tax to pay, and the extra-assessment label is named apart.
struct LivroIcmsIpi {
    QWidget *pai = nullptr;
    QGridLayout *livro = nullptr;
    db::DataSource *resumo = nullptr;
    db::DataSource *registro = nullptr;   // its ICMS payment data
    db::DataSource *obrigacoes = nullptr; // the obligation table, for the drop-down
    const char *nomePagamento = "";       // the payment panel's name
    int largura = 130;
    bool parcial = false;
    std::function<void(const DetalheLancamento &)> abre;
};
struct ControlesLivro {
    ui::Panel *pagamento = nullptr;
    ui::DBLookupComboBox *obrigacao = nullptr;
    ui::DBEdit *receita = nullptr;
    ui::DBDateEdit *vencimento = nullptr;
    int linhas = 0; // the row after the last line
};
ControlesLivro MontaLivroIcmsIpi(const LivroIcmsIpi &l);

// Every amount of a summary shown as "#,0.00", keys, states, revenue codes, dates and the
// `excecoes` left as they are.
void MascaraResumo(db::Query &q, const std::vector<std::string> &excecoes = {});

// A state summary of the record whose id `id` gives: it keeps edits in its cache, and each post
// writes the row's payment data to `tabela` by its key `chave` in a committing block.
void PreparaResumoEstado(db::Query &q, const char *sql, db::UpdateSql &upd,
                         std::function<double()> id, const char *tabela, const char *chave);

// Fills an obligation drop-down of a state's column once from the obligation table query;
// a description wider than kLarguraObrigacaoEstado pixels is shortened, whole in its tooltip.
inline constexpr int kLarguraObrigacaoEstado = 220;
void PreencheListaObrigacao(QComboBox &comBo, db::Query &tabela);

} // namespace apuracao
