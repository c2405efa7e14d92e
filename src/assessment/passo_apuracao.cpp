#include "assessment/passo_apuracao.h"

#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"
#include "platform/db/database.h"
#include "platform/db/error.h"

#include <set>

namespace apuracao {

bool Editando(const db::Query &q) {
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

void MontaBlocoProcedimento(db::Query &bloco, const std::string &procedimento,
                            const std::vector<ArgumentoBloco> &argumentos) {
    std::string sql = "begin\n  " + procedimento + "(";
    for (size_t i = 0; i < argumentos.size(); ++i)
        sql += std::string(i ? ",\n    " : "") + argumentos[i].nome + " => :" + argumentos[i].nome;
    bloco.setSql(sql + ");\nend;");
    for (const ArgumentoBloco &a : argumentos) {
        db::Param &p = bloco.paramByName(a.nome);
        if (a.data) {
            p.setDataType(db::DataType::Date);
            if (a.valor.isNull())
                p.clear();
            else
                p.setAsDate(a.valor.toDateTime());
        } else {
            p.setAsFloat(a.valor.toFloat());
        }
    }
}

namespace {

// The save of the whole computation running now; null outside one.
const std::function<void()> *gravaDaApuracao = nullptr;
// The assessments whose last computation in this session failed, the database's mark aside:
// one refused before it could write anything (the database busy, the disk full) marks none.
std::set<long long> &inacabadas() {
    static std::set<long long> ids;
    return ids;
}

const char *const kSqlDesmarcaInacabada =
    "DELETE FROM KORVA_FIS.APURACAO_ICMS_INACABADA WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS";
const char *const kSqlMarcaInacabada = R"(INSERT INTO KORVA_FIS.APURACAO_ICMS_INACABADA
      (ID_APURACAO_ICMS, USUARIO_APURACAO, DATA_APURACAO)
VALUES (:ID_APURACAO_ICMS, :USUARIO_APURACAO, :DATA_APURACAO))";
const char *const kSqlInacabada = R"(SELECT COUNT(1) TOTAL
  FROM KORVA_FIS.APURACAO_ICMS_INACABADA
 WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS)";

void PreparaComId(const char *sql, long long id, db::Query &q) {
    q.setSql(sql);
    q.paramByName("ID_APURACAO_ICMS").setAsFloat(static_cast<double>(id));
}

void DesmarcaInacabada(long long id) {
    db::Query q("Data_Base");
    PreparaComId(kSqlDesmarcaInacabada, id, q);
    q.execSql();
}

// The mark of a computation begun, committed before it runs: a kill, a power cut or a failure
// whose rollback cannot run leaves it, and only a computation that ends removes it.
void MarcaInacabada(db::Database &banco, long long id) {
    banco.startTransaction();
    try {
        DesmarcaInacabada(id);
        db::Query q("Data_Base");
        PreparaComId(kSqlMarcaInacabada, id, q);
        q.paramByName("USUARIO_APURACAO").setAsString(common::UsuarioBanco());
        q.paramByName("DATA_APURACAO").setAsDateTime(common::DataHoraServidor());
        q.execSql();
        banco.commit();
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        throw;
    }
}

void Carimba(db::Query &registro) {
    if (!Editando(registro))
        registro.edit();
    registro.fieldByName("USUARIO_APURACAO").setAsString(common::UsuarioBanco());
    registro.fieldByName("DATA_APURACAO").setAsDateTime(common::DataHoraServidor());
    registro.post();
    registro.applyUpdates();
}

} // namespace

void ExecutaPassoApuracao(db::Query &registro, const std::function<void()> &grava,
                          db::Query &bloco) {
    if (gravaDaApuracao) {
        if (Editando(registro))
            (*gravaDaApuracao)();
        bloco.execSql();
        Carimba(registro);
        registro.edit();
        return;
    }
    if (Editando(registro))
        grava();
    db::Database &banco = registro.database();
    if (!banco.inTransaction())
        banco.startTransaction();
    try {
        bloco.execSql();
        Carimba(registro);
        if (banco.inTransaction())
            banco.commit();
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        try {
            if (!Editando(registro))
                registro.edit();
        } catch (...) {
            // The step's own error is the one to report.
        }
        throw;
    }
    registro.commitUpdates();
    if (!Editando(registro))
        registro.edit();
}

void ExecutaApuracaoInteira(db::Query &registro, const std::function<void()> &gravaSemCommit,
                            const std::function<void()> &passos) {
    const long long id = registro.fieldByName("ID_APURACAO_ICMS").asInteger();
    ValoresAntes antes(registro);
    db::Database &banco = registro.database();
    // Marked before anything can fail: a computation refused at its start is unfinished too.
    inacabadas().insert(id);
    const bool propria = !banco.inTransaction();
    try {
        // A record not saved yet has no id: its computation's failure takes the record too.
        if (propria && id != 0)
            MarcaInacabada(banco, id);
        if (propria)
            banco.startTransaction();
        gravaDaApuracao = &gravaSemCommit;
        passos();
        gravaDaApuracao = nullptr;
        // A step that committed on its own would have ended the transaction: the mark stays and
        // the month is not taken as computed.
        if (propria && !banco.inTransaction())
            throw db::Error("A apuração do período não terminou e parte dela foi gravada. Apure "
                            "o período novamente antes de fechá-lo.");
        if (id != 0)
            DesmarcaInacabada(id);
        if (propria)
            banco.commit();
    } catch (...) {
        gravaDaApuracao = nullptr;
        try {
            if (propria && banco.inTransaction())
                banco.rollback();
        } catch (...) {
            // The computation's own error is the one to report.
        }
        antes.restaura();
        throw;
    }
    inacabadas().erase(id);
    registro.commitUpdates();
}

bool ApuracaoInacabada(long long id) {
    if (inacabadas().count(id) > 0)
        return true;
    db::Query q("Data_Base");
    PreparaComId(kSqlInacabada, id, q);
    q.open();
    return q.fieldByName("TOTAL").asInteger() > 0;
}

ValoresAntes::ValoresAntes(db::Query &registro) : registro_(registro) {
    for (int i = 0; i < registro.fieldCount(); ++i)
        valores_.push_back(registro.field(i).value());
}

void ValoresAntes::restaura() noexcept {
    try {
        const bool postado = registro_.updateStatus() != db::UpdateStatus::Unmodified;
        if (!Editando(registro_))
            registro_.edit();
        for (int i = 0; i < registro_.fieldCount(); ++i)
            if (!(registro_.field(i).value() == valores_[static_cast<size_t>(i)]))
                registro_.field(i).setValue(valores_[static_cast<size_t>(i)]);
        if (postado) {
            registro_.post();
            registro_.edit();
        }
    } catch (...) {
        // The operation's own error is the one to report.
    }
}

void CopiaTotaisResumo(db::Query &registro, db::Query &resumo) {
    for (auto [coluna, origem] :
         {std::pair{"SALDO_CREDOR_PERIODO_ANTERIOR", "SALDO_CREDOR_ICMS"},
          std::pair{"SALDO_CREDOR_TRANSPORTAR", "SALDOCR_TRANS_SEGUINTE_ICMS"},
          std::pair{"TOTAL_DEBITO", "TOTAL_DEBITO_IMPOSTO_ICMS"},
          std::pair{"TOTAL_CREDITO", "TOTAL_CREDITO_IMPOSTO_ICMS"},
          std::pair{"SALDO_DEVEDOR", "SALDO_DEVEDOR_ICMS"},
          std::pair{"IMPOSTO_RECOLHER", "IMPOSTO_RECOLHER_ICMS"},
          std::pair{"DEDUCAO", "DEDUCAO_ICMS"},
          std::pair{"ESTORNO_CREDITO", "ESTORNOS_CREDITO_ICMS"},
          std::pair{"ESTORNO_DEBITO", "ESTORNOS_DEBITO_ICMS"},
          std::pair{"VALOR_SAIDA", "VALOR_IMPOSTO_ICMS_DEBITO"},
          std::pair{"VALOR_ENTRADA", "VALOR_IMPOSTO_ICMS_CREDITO"}})
        registro.fieldByName(coluna).setValue(resumo.fieldByName(origem).value());
}

void ConfereDadosPagamento(const db::Value &obrigacao, const db::Value &receita,
                           const db::Value &vencimento, const std::string &tributo) {
    const std::string inicio = "Operação não permitida! Por favor informe ";
    if (obrigacao.isNull() || obrigacao.toFloat() == 0)
        throw db::Error(inicio + "o Código Obrigação para o " + tributo + ".");
    if (receita.isNull() || common::AllTrim(receita.toString()).empty())
        throw db::Error(inicio + "o Código Receita para o " + tributo + ".");
    if (vencimento.isNull() || vencimento.toFloat() == 0)
        throw db::Error(inicio + "a Data do Vencimento do recolhimento para o " + tributo + ".");
}

void ConfereEstados(db::Query &resumo, const char *campoImposto, const std::string &tributo) {
    if (!resumo.active())
        return;
    resumo.disableControls();
    struct Religa {
        db::Query &q;
        ~Religa() { q.enableControls(); }
    } religa{resumo};
    for (resumo.first(); !resumo.eof(); resumo.next()) {
        if (resumo.fieldByName(campoImposto).asFloat() <= 0)
            continue;
        ConfereDadosPagamento(resumo.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                              resumo.fieldByName("CODIGO_RECEITA_EFD").value(),
                              resumo.fieldByName("DATA_VENCIMENTO_RECOLHER").value(),
                              tributo + " (" + resumo.fieldByName("UF").asString() + ")");
    }
    resumo.first();
}

void ConferePagamentos(db::Query &livro, db::Query &registro,
                       std::initializer_list<EstadoAPagar> estados) {
    if (livro.active() && livro.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat() > 0)
        ConfereDadosPagamento(registro.fieldByName("ID_TABELA_OBRIGACAO_ICMS").value(),
                              registro.fieldByName("CODIGO_RECEITA_EFD").value(),
                              registro.fieldByName("DATA_VENCIMENTO_RECOLHER").value(),
                              "ICMS Próprio");
    for (const EstadoAPagar &e : estados)
        ConfereEstados(e.resumo, e.campoImposto, e.tributo);
}

} // namespace apuracao
