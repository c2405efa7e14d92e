#pragma once

#include "platform/db/query.h"
#include "platform/db/value.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The shared database routines. Each runs its one statement on a query of its own on
// "Data_Base", released on every path; none starts, commits or rolls back a transaction but the
// audit log. Table, column, key and condition arguments are program text pasted into the SQL;
// values always travel as bound parameters.
namespace common {

// Allows GravaLogAuditoria to write; set by the list base's creation and the EFD inventory
// buttons, never cleared.
extern bool LogAuditoriaAtivo;

// Inserts the audit row and commits the session's pending work, when ativa_log_auditoria is 0,
// the user is not KORVA and LogAuditoriaAtivo is set; a failing insert is swallowed by the block.
void GravaLogAuditoria(const std::string &Texto, const std::string &Acao, const std::string &Form);

// The company's name in upper case; "<Todas>" for 0 or less, empty for an unknown company.
std::string RazaoSocialEmpresa(double Empresa);
// The connected database user, as the database spells it.
std::string UsuarioBanco();
// SELECT Campo FROM Tabela WHERE Chave = :1 [AND (Condicao)], Valor bound as text; Null when
// no row.
db::Value BuscaValor(const std::string &Tabela, const std::string &Campo, const std::string &Chave,
                     const std::string &Condicao, const db::Value &Valor);
// One column of the one-row configuration table; Null when the table has no row.
db::Value ValorConfiguracao(const std::string &Coluna);
// The session company (KORVA.PKG_KORVA.Get_Empresa); 0 when none.
int EmpresaAtual();
// The next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const std::string &Sequencia);
// The database server's clock.
db::DateTime DataHoraServidor();
// True when the current record of an edit or insert differs from what it was.
bool RegistroAlterado(db::Query *Query);

// The key-set table KORVA.CLAUSULA_IN, never committed here.
void LimpaClausulaIN(int Chave);
// The writers' insert into it: CARACTER and NUMERO as given (either may be Null).
void IncluirClausulaIN(int Chave, const db::Value &Caracter, const db::Value &Numero);
void IncluirClausulaIN(int Chave, const std::string &Caracter, double Numero);

// A value for GravaClausulaIN with the column its kind fills: whole numbers of 8, 16 and 32 bits
// and floats go to NUMERO, dates to DATA, texts to CARACTER. Booleans, null, 64-bit and unsigned
// 16/32-bit integers and signed bytes are kinds the table refuses.
class ValorClausula {
public:
    enum class Coluna { Numero, Data, Caracter, Invalida };

    template <class T>
    requires(!std::same_as<std::remove_cvref_t<T>, db::Value>) ValorClausula(const T &v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::same_as<U, bool> || std::same_as<U, std::nullptr_t>) {
            coluna_ = Coluna::Invalida;
        } else if constexpr (std::same_as<U, std::int16_t> || std::same_as<U, std::int32_t> ||
                             std::same_as<U, std::uint8_t>) {
            coluna_ = Coluna::Numero;
            valor_ = db::Value(static_cast<long long>(v));
        } else if constexpr (std::same_as<U, float> || std::same_as<U, double>) {
            coluna_ = Coluna::Numero;
            valor_ = db::Value(static_cast<double>(v));
        } else if constexpr (std::same_as<U, db::DateTime>) {
            coluna_ = Coluna::Data;
            valor_ = db::Value(v);
        } else if constexpr (std::is_convertible_v<const T &, std::string_view>) {
            coluna_ = Coluna::Caracter;
            valor_ = db::Value(std::string(std::string_view(v)));
        } else {
            coluna_ = Coluna::Invalida;
        }
    }
    // A field's value: integers that fit 32 bits and floats are numbers, a Null or a blob is
    // refused.
    ValorClausula(const db::Value &v);

    Coluna coluna() const { return coluna_; }
    const db::Value &valor() const { return valor_; }

private:
    Coluna coluna_ = Coluna::Invalida;
    db::Value valor_;
};

// Inserts one value under Chave; "Tipo de dado inválido!" for a refused kind, before anything
// is written.
void GravaClausulaIN(int Chave, const ValorClausula &Valor);

// Every occurrence of Antigo, left to right, without searching the replacement again.
std::string SubstituiTexto(const std::string &Texto, const std::string &Antigo,
                           const std::string &Novo);
// The lines trimmed and joined by one blank each, the whole trimmed.
std::string JuntaLinhas(const std::string &Texto);
// SeVerdadeiro when Condicao converts to true; a Null or a non-Boolean text throws.
db::Value EscolheValor(const db::Value &Condicao, const db::Value &SeVerdadeiro,
                       const db::Value &SeFalso);

// Switches the named optional blocks of the query's SQL on ("/*N(I)*/ ... /*N(F)*/") or off
// ("/*N(R) ... N(R)*/", colons doubled so no parameter is seen there), then sets the SQL back.
void AtivaBlocoSQL(db::Query &Query, const std::vector<std::string> &Blocos, bool Ativa);

// Runs `passos` in one transaction of `banco`: committed, or rolled back on any error and the
// error passed on.
void EmTransacao(db::Database &banco, const std::function<void()> &passos);

} // namespace common
