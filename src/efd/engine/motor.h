#pragma once

#include "common/rotinas_banco.h"
#include "common/texto_arquivo.h"

#include "platform/db/query.h"
#include "platform/db/value.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// The EFD record engine: a layout code is a declaration (blocks of records with their queries,
// binds, children, conditions and counting rules) and one engine walks it, writing each row as
// one line. docs/efd-engine.md describes the declaration format.
namespace efd {

class Execucao;

// A run its data refuses, with the Portuguese text that says why: the engine writes no more and
// the form that started it shows the text.
class Recusa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a parameter's value comes from.
struct Vinculo {
    enum class Origem { Execucao, Registro0000, Pai, Irmao };
    std::string parametro;
    Origem origem = Origem::Execucao;
    std::string nome;  // the run value, or the column of the row read
    std::string irmao; // the sibling record whose current row is read
    db::DataType tipo = db::DataType::Float;
    db::Value padrao; // the sibling's query has no row
};

// A run value (codigo_empresa, data_inicial, ...) under the parameter's own name.
Vinculo daExecucao(std::string parametro, db::DataType tipo, std::string valor = {});
// A column of the open Q_Registro0000 row.
Vinculo do0000(std::string parametro, std::string coluna, db::DataType tipo);
// A column of the parent's current row.
Vinculo doPai(std::string parametro, std::string coluna, db::DataType tipo);
// A column of a sibling's current row, or `padrao` when the sibling's query has no row.
Vinculo doIrmao(std::string parametro, std::string irmao, std::string coluna, db::DataType tipo,
                db::Value padrao);

// When a record's count goes under key 2 of KORVA.CLAUSULA_IN, after its family was walked.
enum class Arquivamento {
    Sempre,           // also with no line
    QuandoEscrito,    // only with a line
    QuandoSecaoRodou, // on a block's top record: the whole family only when it had a row
    SobTeste,         // only when the named test (Registro::teste) holds
};

using Condicao = std::function<bool(Execucao &)>;
using Gancho = std::function<void(db::Query &, Execucao &)>;

// A published field of a record written field by field: the column read for it by name (case
// ignored; empty: the field's name). The field is blank when `vazio` is set (a
// field the writer leaves blank) or when column `seCampo`'s text is one of `vazioCom`.
struct Campo {
    std::string nome;
    std::string coluna;
    std::string seCampo;
    std::vector<std::string> vazioCom;
    bool vazio = false;
    // Texts of `seCampo` that blank the field only in periods before a yyyymm (a field a Guia
    // asks of those documents from that period on).
    std::vector<std::pair<std::string, int>> vazioAntesDe;
    // yyyymm: a field the layout takes in from that period on; a line of an earlier period
    // leaves it out, separator and all (0: always written).
    int desde = 0;
};

// A field the writer leaves blank: no column is read for it.
Campo Vazio(std::string nome);
// `c` written from period `anoMes` (yyyymm) on.
Campo APartirDe(int anoMes, Campo c);

// One record type: a query whose rows become lines.
struct Registro {
    std::string codigo;
    const char *sql = nullptr;
    int campos = 0; // 0: the columns before the one holding "#FIM#"; with `colunas` their count
    // The fields written one by one, each column's text as the query gives it (Null empty, a
    // number as the line writer writes it, untrimmed); without, the line writer (trimmed).
    std::vector<Campo> colunas;
    std::vector<Vinculo> vinculos;
    bool primeiraLinha = false;   // only the first row is written
    std::vector<Registro> filhos; // walked under each written row, depth first, in order
    Condicao condicao;            // checked before the query is opened; empty: always
    Gancho antesDeAbrir;          // after the binds, before the open
    Gancho aposFilhos;            // for each written row, after its children (0200's keys 8, 9)
    Arquivamento arquivamento = Arquivamento::Sempre;
    std::string teste;        // the named test of Arquivamento::SobTeste
    bool instantaneo = false; // read whole at open (a snapshot); otherwise forward-only
    bool deixaAberta = false; // later steps read its row: not closed with its block
    // The merge walk of a child: `sqlIntercalada` reads the rows of every parent row at once
    // (bound by `vinculosIntercalada`), ascending by the numeric column `chave`, which the
    // parent's rows carry in the same ascending order; each parent row is handed the run whose
    // `chave` equals its own, the rows its own query would have read, in the same order.
    const char *sqlIntercalada = nullptr;
    std::vector<Vinculo> vinculosIntercalada;
    std::string chave;
    // Checked on each row: false writes no line of it (nor its children).
    std::function<bool(db::Query &, Execucao &)> linhaSe;
    // The per-row query the merged one was written beside, when set: a layout that changes
    // `sql` and not the merged query walks the child per row, by its own query.
    const char *sqlDaIntercalada = nullptr;
    // What the condition and hooks do, in words: the declaration's dump shows it, so a layout
    // that changes a condition says so here too.
    std::string rotulo;
};

// What one row of a pre-pass query puts under the keys of KORVA.CLAUSULA_IN. Every value is
// one insert and duplicates go in as they come: the readers use the keys as sets.
using RegraChave = std::function<void(db::Query &, Execucao &)>;

// The column's value under the key: as text in CARACTER or as a number in NUMERO; with
// `pulaVazio` a Null or blank value is skipped.
RegraChave NaChave(int chave, std::string coluna, bool caracter = true, bool pulaVazio = false);
// The item rule: a `tipo_material` of "M" puts the material under key 6 (NUMERO the material
// code, CARACTER the text column: the item code for K200, the material code elsewhere); any
// other type puts the item code under key 10.
RegraChave RegraItem(std::string colunaTipo, std::string colunaMaterial, std::string colunaTexto,
                     std::string colunaItem);
// The participant rule: the code's number under key 13. A code empty after trimming is
// skipped; with `soAcimaDeZero` so is one of 0 or less; a code that is not a number ends the
// run.
RegraChave RegraParticipante(std::string coluna, bool soAcimaDeZero = true);

// The rules as plain calls, for steps written by hand.
void ChaveItem(const db::Value &tipoMaterial, const db::Value &codigoMaterial,
               const db::Value &texto, const db::Value &codigoItem);
void ChaveParticipante(const db::Value &codigo, bool soAcimaDeZero = true);

// A query walked to fill key sets: each row puts columns under keys, then its children are
// opened under it (bound from it by doPai). The query is a snapshot; unless `fecha` says
// otherwise it stays open and a record of the same code in a later block walks it again from
// its first row (the inventory, block K).
struct PrePasso {
    struct Coluna {
        std::string coluna;
        int chave = 0;
        bool caracter = true; // the value goes to CARACTER, else to NUMERO
    };
    std::string nome; // the query, e.g. "H005_H010"
    const char *sql = nullptr;
    std::vector<Vinculo> vinculos;
    std::vector<Coluna> colunas;
    std::vector<RegraChave> regras; // after the columns, in order
    std::vector<PrePasso> filhos;   // for each row, after its rules
    Condicao condicao;              // checked before the query is opened
    Gancho antesDeAbrir;
    // Checked once the query is open: false walks no row (an inventory worth nothing).
    std::function<bool(db::Query &, Execucao &)> percorreSe;
    bool fecha = false; // closed once walked
    // Checked on each row: false passes the row over (no key, no rule, no child).
    std::function<bool(db::Query &, Execucao &)> linhaSe;
    std::string rotulo; // the condition and hooks in words, as Registro::rotulo
};

// A line composed by the writer (G110, H005): the field texts, written untrimmed.
struct LinhaManual {
    std::string codigo;
    std::function<std::vector<std::string>(Execucao &)> campos;
    Condicao condicao;
    Arquivamento arquivamento = Arquivamento::Sempre;
    std::string rotulo; // the fields in words, when a layout composes them otherwise
};

// A step of its own (emptying a key, a check between records).
struct Acao {
    std::string nome;
    std::function<void(Execucao &)> executa;
};

// The points of block 0 where later blocks put their steps (docs/efd-engine.md), in file order.
enum class Encaixe {
    Inventario,        // before 0000, only when the run's gera_inventario is 1 (block H)
    Unidades1400,      // right after 0000 (block 1)
    BlocoK,            // after 0100 and the emptying of the 0150 table, when GERA_BLOCO_K is 1
    Registro1601,      // then the card payments (block 1)
    Exportacoes,       // then the exports, 1100 to 1110 (block 1)
    ParticipantesC160, // then the carriers of C160, last before 0150 (block C)
    Registros0300,     // after the 0200 family: the G110 test, 0300 and 0305 (block G)
    Registros0500,     // after 0460: 0500 and 0600 (block G)
};

// Block 0's mark of a point: the steps that the layout's blocks give for it run here, in
// block order, when the condition holds.
struct PontoEncaixe {
    Encaixe encaixe{};
    Condicao condicao;
};

using Passo = std::variant<Registro, PrePasso, LinhaManual, Acao, PontoEncaixe>;

// A step that a block puts at a point of block 0.
struct PassoEncaixado {
    Encaixe encaixe;
    Passo passo;
};

// A block's first line: "|X001|IND_MOV|". With no main record and no test, the SQL holds the
// indicator; otherwise :tem_movimento is bound 1 when any main record's query (opened first
// with its own binds and walked later by the body) has a row and the test holds.
struct Abertura {
    std::string codigo;
    const char *sql = nullptr;
    std::vector<std::string> principais;
    Condicao teste;
    bool corpoSoComMovimento = false; // the body runs only when IND_MOV is "0"
};

// A block's last line: by hand "|X990|lines|", or from a query that gets the block's line
// count, itself included, as `parametro` (K990).
struct Fechamento {
    std::string codigo;
    const char *sql = nullptr;
    std::string parametro;
};

struct Bloco {
    std::vector<Passo> antes; // before the opener, counted in the block (0000 before 0001)
    Abertura abertura;
    std::vector<Passo> corpo;
    Fechamento fechamento;
    // Steps this block puts into block 0 (its pre-pass), each at its point.
    std::vector<PassoEncaixado> noBloco0;
    // Checked before the block: false writes no line of it, opener and closer included.
    Condicao condicao;
};

// Block 9's queries: 9001 with :tem_movimento, and the 9900 lines read back from key 2.
extern const char *const kSqlRegistro9001;
extern const char *const kSqlRegistro9900;

// A named test of a layout, evaluated once per run ("completo", "G110").
struct Teste {
    Teste(Condicao c = {}, std::string r = {}) : condicao(std::move(c)), rotulo(std::move(r)) {}
    Condicao condicao;
    std::string rotulo;
};

struct Layout {
    std::string codigo;        // "018"
    std::vector<Bloco> blocos; // 0 to 1; block 9 is the engine's
    const char *sqlRegistro9001 = kSqlRegistro9001;
    const char *sqlRegistro9900 = kSqlRegistro9900;
    std::map<std::string, Teste> testes; // evaluated once per run
    // The queries that are no record, by name (Q_Inscricao, Q_ValidaRegistroC400, ...): the
    // writer form and the steps of its own read them here.
    std::map<std::string, const char *> consultas;
};

// A condition holding in periods from `anoMes` (yyyymm) on.
Condicao APartirDoPeriodo(int anoMes);

// The fields a record writes: its `colunas`' count, else `campos`.
int CamposDe(const Registro &r);

// A layout code's edits over its neighbour's declaration are in efd/engine/edicoes.h.

// The writer's insert into KORVA.CLAUSULA_IN, without commit.
using common::IncluirClausulaIN;

// One run over a layout: the line counts, the record counters, the queries, the file.
class Execucao {
public:
    Execucao(const Layout &layout, common::TextFile &arquivo);
    ~Execucao();
    const Layout &layout() const { return layout_; }
    // A named query of the layout (Layout::consultas); throws when it has none.
    const char *sqlConsulta(const std::string &nome) const;
    Execucao(const Execucao &) = delete;
    Execucao &operator=(const Execucao &) = delete;

    // Run values bound by Vinculo::Origem::Execucao.
    void define(const std::string &nome, db::Value valor);
    const db::Value &valor(const std::string &nome) const;
    bool temValor(const std::string &nome) const;
    // The run's period as yyyymm of its data_inicial (0 when none is set).
    int anoMes() const;

    // Writes blocks 0 to 1 and block 9.
    void escreveArquivo();
    void escreveBloco(const Bloco &bloco);
    void escreveBloco9();

    // The record's query (created on first use); its current row is what conditions read.
    db::Query &consulta(const std::string &codigo);
    bool temConsulta(const std::string &codigo) const;
    // The records and pre-passes of the code walk `q` (a form's open query, its rows as the
    // user left them) from its first row instead of opening their own; the block's end closes
    // it. A closed `q` ends the run.
    void adota(const std::string &codigo, db::Query &q);
    // The open Q_Registro0000; throws when block 0 has not written it.
    db::Query &registro0000();
    // The row under which the current record is walked; nullptr at a block's top.
    db::Query *pai() const { return pilha_.empty() ? nullptr : pilha_.back(); }
    // State kept across rows by conditions (the last document of C197, say).
    std::map<std::string, db::Value> estado;
    // A named test of the layout, evaluated once per run.
    bool teste(const std::string &nome);

    // Writes a composed line and counts it under the code.
    void escreveCampos(const std::string &codigo, const std::vector<std::string> &campos);
    // Writes the query's current row and counts it under the code.
    void escreveLinha(const std::string &codigo, db::Query &q, int campos);
    // Writes the query's current row field by field and counts it under the code.
    void escreveColunas(const std::string &codigo, db::Query &q, const std::vector<Campo> &campos);

    double contador(const std::string &codigo) const;
    int linhasBloco() const { return linhasBloco_; }
    int linhasArquivo() const { return linhasArquivo_; }
    double totalInventario = 0;

private:
    // The columns the layout's queries read through the document views' aliases: those a
    // copy of the month keeps (a query naming another reads the view).
    std::vector<std::string> colunasDasVistas() const;
    void conta(const std::string &codigo);
    void abre(const std::string &codigo, const char *sql, const std::vector<Vinculo> &vinculos,
              const Gancho &antesDeAbrir, bool instantaneo);
    void bindVinculos(db::Query &q, const std::vector<Vinculo> &vinculos);
    bool escreveAbertura(const Bloco &b);
    void escreveFechamento(const Fechamento &f);
    int percorre(const Registro &r);
    int percorreIntercalada(const Registro &r);
    void escreveComFilhos(const Registro &r, db::Query &q);
    void arquivaFamilia(const Registro &r, bool secaoRodou);
    void fechaConsultas(const Registro &r);
    void executaPasso(const Passo &p);
    void prePasso(const PrePasso &p);
    void encaixe(const PontoEncaixe &p);
    void fechaPasso(const Passo &p);

    const Layout &layout_;
    common::TextFile &arquivo_;
    std::map<std::string, db::Value> valores_;
    std::map<std::string, std::unique_ptr<db::Query>> consultas_;
    std::map<std::string, db::Query *> adotadas_;
    std::map<std::string, bool> abertasParaTeste_;
    std::map<std::string, bool> abertasNoPrePasso_; // walked again by a later block's record
    std::map<std::string, bool> intercaladas_;      // merged children open over their parents
    std::map<std::string, bool> testes_;
    std::map<std::string, double> contadores_;
    std::vector<db::Query *> pilha_;
    int linhasBloco_ = 0;
    int linhasArquivo_ = 0;
};

} // namespace efd
