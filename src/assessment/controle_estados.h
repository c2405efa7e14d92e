#pragma once

#include "platform/db/query.h"
#include "ui/controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QScrollArea;
namespace ui {
class DBText;
}

namespace apuracao {

// The height of a summary line: that of a drop-down, which the obligation lines need whole.
int AlturaLinha();

// The width a drop-down needs to show its current choice whole, at least `minima`.
int LarguraDaEscolha(const QComboBox &c, int minima);

// A figure of "Resultado da Apuração": the summary field, right-aligned in a framed box.
ui::DBText *FiguraLivro(QWidget *parent, const std::string &name, db::DataSource *ds,
                        const char *campo, int largura, int altura);

// One line of a per-state summary: its caption and what each state's column shows there.
struct LinhaResumo {
    enum class Tipo { Valor, Obrigacao, Receita, Vencimento };
    std::string caption;
    std::string campo; // the summary's field (Valor lines); empty: the line is blank
    Tipo tipo = Tipo::Valor;
    bool detalhes = false;   // a "Detalhes" label beside the figure
    std::string nomeDetalhe; // the label's name; without one no label is shown
};

// A label that runs onClick when clicked: the "Detalhes" links beside the figures.
class TLabelClicavel : public QLabel {
    Q_OBJECT
public:
    TLabelClicavel(QWidget *parent, const std::string &name, const std::string &caption);
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// The payment editors of one state's column.
struct ColunaEstado {
    QWidget *painel = nullptr;
    QLabel *cabecalho = nullptr; // the state, or the fund for a fund's rows
    QComboBox *obrigacao = nullptr;
    QLineEdit *receita = nullptr;
    QLineEdit *vencimento = nullptr;
};

// A control grid: one column per row of a dataset, side by side, each with the lines'
// figures and, on the payment lines, editors that write into that row. Typing in a column
// moves the dataset to its row and edits it; entering another column posts the row left.
class TControlGrid : public QWidget {
    Q_OBJECT
public:
    TControlGrid(QWidget *parent, const std::string &name, db::Query &dataset,
                 std::vector<LinhaResumo> linhas, std::string prefixo);

    // Rebuilds the columns from the dataset's rows (after it was reopened).
    void refresh();
    int columnCount() const { return static_cast<int>(colunas_.size()); }
    const ColunaEstado &coluna(int i) const { return colunas_.at(static_cast<size_t>(i)); }
    // What a column shows on a line, as the user reads it.
    std::string texto(int coluna, int linha) const;
    int lineCount() const { return static_cast<int>(linhas_.size()); }

    // A "Detalhes" label of a column was clicked: the dataset is on that column's row.
    std::function<void(const std::string &campo)> onDetalhes;
    // The first paint of each column (the obligation list is filled there).
    std::function<void(QComboBox &)> onPaintPanel;
    // Leaving a column's due date.
    std::function<void()> onVencimentoExit;
    // Names of the column's editors (from the documents: rcbCodigoObrigacaoSt…).
    std::string nomeObrigacao, nomeReceita, nomeVencimento;
    // The tax the grid shows ("FCP"), which names its fields in messages.
    std::string titulo;
    // The obligation and the revenue code come from the configuration: shown enabled but
    // read-only.
    bool pagamentoSomenteLeitura = false;
    // Where a fixed value stands in for a field on the payment lines (FUNDERSUL, FUNDEINFRA).
    std::string campoObrigacao = "ID_TABELA_OBRIGACAO_ICMS";
    std::string campoReceita = "CODIGO_RECEITA_EFD";
    std::string campoVencimento = "DATA_VENCIMENTO_RECOLHER";

private:
    void ativaLinha(int linha);
    // Leaving a due date: a date that does not exist is refused there, the field named, and
    // the focus stays; false then.
    bool confereVencimento(int linha, QLineEdit &e);
    void escreve(int linha, const std::string &campo, const db::Value &v);

    db::Query &dataset_;
    std::vector<LinhaResumo> linhas_;
    std::string prefixo_;
    QGridLayout *grade_ = nullptr;
    QScrollArea *rolagem_ = nullptr;
    std::vector<ColunaEstado> colunas_;
    std::vector<std::vector<std::string>> textos_;
    bool carregando_ = false;
};

} // namespace apuracao
