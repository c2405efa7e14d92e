#include "framework/rotinas_banco.h"

#include "platform/db/error.h"
#include "platform/db/param.h"

namespace common {

bool LogAuditoriaAtivo = false;

db::Value ValorConfiguracao(const std::string &Coluna) {
    db::Query q("Data_Base");
    q.sql().add("SELECT " + Coluna + " FROM KORVA.CONFIG_KORVA");
    q.open();
    if (q.isEmpty())
        return {};
    return q.fieldByName(Coluna).value();
}

std::string UsuarioBanco() {
    db::Query q("Data_Base");
    q.sql().add("SELECT USER \"USER\" FROM DUAL");
    q.open();
    return q.fieldByName("USER").asString();
}

void GravaLogAuditoria(const std::string &Texto, const std::string &Acao, const std::string &Form) {
    const db::Value ativa = ValorConfiguracao("ativa_log_auditoria");
    if (!ativa.isNumber() || ativa.toFloat() != 0)
        return;
    if (UsuarioBanco() == "KORVA" || !LogAuditoriaAtivo)
        return;

    db::Query q("Data_Base");
    for (const char *linha :
         {"begin", " begin",
          "  insert into KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)",
          "    values (USER, sysdate, :form, :action, :log ); ", "  commit;",
          " EXCEPTION WHEN others THEN", "   null;", " end;", "end;"})
        q.sql().add(linha);
    q.paramByName("form").setAsString(Form);
    q.paramByName("action").setAsString(Acao);
    q.paramByName("log").setAsString(Texto);
    q.execSql();
}

bool RegistroAlterado(db::Query *Query) {
    if (Query == nullptr || !Query->active() || Query->isEmpty()) {
        // An insert into an empty dataset still has a current record.
        if (Query == nullptr || Query->state() != db::DataSetState::Insert)
            return false;
    }
    const db::DataSetState estado = Query->state();
    if (estado != db::DataSetState::Edit && estado != db::DataSetState::Insert)
        return false;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        db::Field &f = Query->field(i);
        if (f.isBlob()) {
            if (f.blobModified())
                return true;
            continue;
        }
        if (estado == db::DataSetState::Edit) {
            if (f.value().toString() != f.oldValue().toString())
                return true;
        } else if (!f.isNull()) {
            return true;
        }
    }
    return false;
}

db::Value EscolheValor(const db::Value &Condicao, const db::Value &SeVerdadeiro,
                       const db::Value &SeFalso) {
    bool verdadeiro = false;
    if (Condicao.isNumber()) {
        verdadeiro = Condicao.toFloat() != 0;
    } else if (Condicao.isText()) {
        const std::string t = db::upper(Condicao.toString());
        if (t == "TRUE")
            verdadeiro = true;
        else if (t == "FALSE")
            verdadeiro = false;
        else
            throw db::Error("Could not convert variant of type (String) into type (Boolean)");
    } else {
        throw db::Error("Could not convert variant of type (Null) into type (Boolean)");
    }
    return verdadeiro ? SeVerdadeiro : SeFalso;
}

} // namespace common
