#pragma once

#include "platform/db/query.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The pieces shared by the computations of an assessment and of a partial assessment.
namespace apuracao {

bool Editando(const db::Query &q);

// One named bind of a procedure block: numbers bind as floating point, dates as dates.
struct ArgumentoBloco {
    const char *nome;
    db::Value valor;
    bool data = false;
};

// "begin <procedimento>(a => :a, ...); end;" with its binds, ready to run.
void MontaBlocoProcedimento(db::Query &bloco, const std::string &procedimento,
                            const std::vector<ArgumentoBloco> &argumentos);

// One procedure step: saves the record first when it is being edited (`grava`), runs the block
// in a transaction (started unless one is open) together with the record's stamp of the
// database user and the server's clock, and commits. A failure rolls back, leaves the record
// in edit and propagates. The record is left in edit. Inside a whole computation (below) the
// step saves with the computation's own save and commits nothing.
void ExecutaPassoApuracao(db::Query &registro, const std::function<void()> &grava,
                          db::Query &bloco);

// A whole computation of the assessment `registro`: `passos` run in one transaction (started
// unless one is open), every save and step inside it saving with `gravaSemCommit`; committed
// when all of them ran. Before it starts, a transaction of its own commits the assessment's
// mark of a computation unfinished (KORVA_FIS.APURACAO_ICMS_INACABADA), which the
// computation's commit removes. Any failure rolls the steps back, gives the record back the
// values it held before and propagates; the mark stays, in the database and in this process
// (which also remembers a computation refused before it could write its mark).
void ExecutaApuracaoInteira(db::Query &registro, const std::function<void()> &gravaSemCommit,
                            const std::function<void()> &passos);
// Whether the last computation of the assessment `id` did not finish: its mark in the database
// (left by any process) or a failure in this one.
bool ApuracaoInacabada(long long id);

// A record's values before an operation that posts it, to give them back when it fails.
class ValoresAntes {
public:
    explicit ValoresAntes(db::Query &registro);
    // Puts the record back in edit with the values it held; when the cache holds a posted row,
    // the row is posted again as it was, so the next save writes what the user sees.
    void restaura() noexcept;

private:
    db::Query &registro_;
    std::vector<db::Value> valores_;
};

// The parameters of an IPI row's update or insert, from the record and its summary.
void GravaValoresApuracaoIPI(db::Query &q, db::Query &registro, db::Query &resumo,
                             db::DateTime dataApuracao);

// The ICMS totals of a summary copied into an assessment row being edited.
void CopiaTotaisResumo(db::Query &registro, db::Query &resumo);
// Reopens a state summary and runs `sql` for each of its rows with the row's totals (the
// summary's columns named after `tributo`: "icms", "difal") and its key `chave`.
// With `pagamento` the row's payment data go along as they stand (a null stays null).
void GravaTotaisEstados(db::Query &resumo, const char *sql, const char *chave,
                        const std::string &tributo, bool devolucao, bool pagamento = false);
// The IPI row's insert and update, keyed by ID_APURACAO_IPI and CODIGO_EMPRESA.
const char *SqlInsereApuracaoIPI();
const char *SqlAtualizaApuracaoIPI();

// The payment checks of a tax to pay; each missing item raises its "Operação não permitida!"
// text (`tributo` is "ICMS Próprio", "ICMS ST (SP)"...).
void ConfereDadosPagamento(const db::Value &obrigacao, const db::Value &receita,
                           const db::Value &vencimento, const std::string &tributo);
// Walks a state summary from its first row with its controls detached, checking the payment
// data of each row whose `campoImposto` is above 0; stays on a failing row.
void ConfereEstados(db::Query &resumo, const char *campoImposto, const std::string &tributo);

// A state summary that the payment checks walk: its tax-to-pay field and the tax's name.
struct EstadoAPagar {
    db::Query &resumo;
    const char *campoImposto;
    const char *tributo;
};
// The payment checks before an assessment's totals are written: the record's own ICMS payment
// data when its book has ICMS to pay, then the rows of each state summary in order.
void ConferePagamentos(db::Query &livro, db::Query &registro,
                       std::initializer_list<EstadoAPagar> estados);

} // namespace apuracao
