#include "common/rotinas_banco.h"
#include "common/rotinas_texto.h"

#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/numtext.h"
#include "platform/db/param.h"

#include <limits>

namespace common {

bool LogAuditoriaAtivo = false;

namespace {

const char *const kSqlIncluirClausulaIN =
    R"(INSERT INTO /*PRG# 8819*/ KORVA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO ) VALUES ( :CHAVE , :CARACTER, :NUMERO))";

bool ehZero(const db::Value &v) {
    if (v.isNumber())
        return v.toFloat() == 0;
    if (v.isText()) {
        const auto n = db::numbers::parse(v.toString());
        return n && *n == 0;
    }
    return false;
}

} // namespace

void GravaLogAuditoria(const std::string &Texto, const std::string &Acao, const std::string &Form) {
    if (!ehZero(ValorConfiguracao("ativa_log_auditoria")))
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

std::string RazaoSocialEmpresa(double Empresa) {
    if (Empresa <= 0)
        return "<Todas>";
    db::Query q("Data_Base");
    q.sql().add("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.paramByName("empresa").setAsFloat(Empresa);
    q.open();
    return q.isEmpty() ? std::string() : db::upper(q.fieldByName("NOME").asString());
}

std::string UsuarioBanco() {
    db::Query q("Data_Base");
    q.sql().add("SELECT USER \"USER\" FROM DUAL");
    q.open();
    return q.fieldByName("USER").asString();
}

db::Value BuscaValor(const std::string &Tabela, const std::string &Campo, const std::string &Chave,
                     const std::string &Condicao, const db::Value &Valor) {
    db::Query q("Data_Base");
    q.sql().add("SELECT " + Campo + " FROM " + Tabela + " WHERE " + Chave + " = :1");
    if (!Condicao.empty())
        q.sql().add("AND (" + Condicao + ")");
    q.paramByName("1").setAsString(Valor.toString());
    q.open();
    return q.isEmpty() ? db::Value() : q.field(0).value();
}

db::Value ValorConfiguracao(const std::string &Coluna) {
    db::Query q("Data_Base");
    q.sql().add("SELECT " + Coluna + " FROM KORVA.CONFIG_KORVA");
    q.open();
    if (q.isEmpty())
        return {};
    return q.fieldByName(Coluna).value();
}

int EmpresaAtual() {
    db::Query q("Data_Base");
    q.sql().add("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual");
    q.open();
    const db::Value v = q.fieldByName("EMPRESA").value();
    return v.isNull() ? 0 : static_cast<int>(v.toInteger());
}

double ProximoSequencial(const std::string &Sequencia) {
    const std::string nome = TrimControle(Sequencia);
    try {
        db::Query q("Data_Base");
        q.sql().add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        q.open();
        return q.fieldByName("SEQUENCIAL").asFloat();
    } catch (const std::exception &) {
        throw db::Error("Sequence " + nome + " não existe!");
    }
}

db::DateTime DataHoraServidor() {
    db::Query q("Data_Base");
    q.sql().add("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    return q.fieldByName("Data").asDateTime();
}

bool RegistroAlterado(db::Query *Query) {
    // isEmpty counts the record being inserted as a current record, as an insert into an
    // empty dataset has one.
    if (Query == nullptr || !Query->active() || Query->isEmpty())
        return false;
    const db::DataSetState estado = Query->state();
    if (estado != db::DataSetState::Edit && estado != db::DataSetState::Insert)
        return false;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const db::Field &f = Query->field(i);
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

void LimpaClausulaIN(int Chave) {
    db::Query q("Data_Base");
    q.sql().add("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave");
    q.paramByName("Chave").setAsInteger(Chave);
    q.execSql();
}

void IncluirClausulaIN(int Chave, const db::Value &Caracter, const db::Value &Numero) {
    db::Query q;
    q.setSql(kSqlIncluirClausulaIN);
    q.paramByName("CHAVE").setAsInteger(Chave);
    q.paramByName("CARACTER").setValue(Caracter);
    q.paramByName("CARACTER").setDataType(db::DataType::Text);
    q.paramByName("NUMERO").setValue(Numero);
    q.paramByName("NUMERO").setDataType(db::DataType::Float);
    q.execSql();
}

void IncluirClausulaIN(int Chave, const std::string &Caracter, double Numero) {
    IncluirClausulaIN(Chave, db::Value(Caracter), db::Value(Numero));
}

ValorClausula::ValorClausula(const db::Value &v) {
    if (v.isInteger()) {
        const auto n = v.toInteger();
        if (n >= std::numeric_limits<std::int32_t>::min() &&
            n <= std::numeric_limits<std::int32_t>::max()) {
            coluna_ = Coluna::Numero;
            valor_ = v;
        }
    } else if (v.isFloat()) {
        coluna_ = Coluna::Numero;
        valor_ = v;
    } else if (v.isDateTime()) {
        coluna_ = Coluna::Data;
        valor_ = v;
    } else if (v.isText()) {
        coluna_ = Coluna::Caracter;
        valor_ = v;
    }
}

void GravaClausulaIN(int Chave, const ValorClausula &Valor) {
    const char *coluna = nullptr;
    switch (Valor.coluna()) {
    case ValorClausula::Coluna::Numero:
        coluna = "NUMERO ) ";
        break;
    case ValorClausula::Coluna::Data:
        coluna = "DATA )";
        break;
    case ValorClausula::Coluna::Caracter:
        coluna = "CARACTER ) ";
        break;
    case ValorClausula::Coluna::Invalida:
        throw db::Error("Tipo de dado inválido!");
    }
    db::Query q("Data_Base");
    q.sql().add("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , ");
    q.sql().add(coluna);
    q.sql().add("VALUES ( :CHAVE , :DADOS )");
    q.paramByName("CHAVE").setAsInteger(Chave);
    // The value keeps its own type: a text form would depend on the session's number and date
    // formats matching ours.
    db::Param &dados = q.paramByName("DADOS");
    switch (Valor.coluna()) {
    case ValorClausula::Coluna::Numero:
        if (Valor.valor().isInteger())
            dados.setAsInteger(Valor.valor().toInteger());
        else
            dados.setAsFloat(Valor.valor().toFloat());
        break;
    case ValorClausula::Coluna::Data:
        dados.setAsDateTime(Valor.valor().toDateTime());
        break;
    default:
        dados.setAsString(Valor.valor().toString());
        break;
    }
    q.execSql();
}

std::string SubstituiTexto(const std::string &Texto, const std::string &Antigo,
                           const std::string &Novo) {
    if (Antigo.empty())
        return Texto;
    std::string out;
    size_t de = 0;
    for (size_t p = Texto.find(Antigo); p != std::string::npos; p = Texto.find(Antigo, de)) {
        out.append(Texto, de, p - de);
        out += Novo;
        de = p + Antigo.size();
    }
    out.append(Texto, de, std::string::npos);
    return out;
}

std::string JuntaLinhas(const std::string &Texto) {
    std::string out;
    size_t de = 0;
    while (de < Texto.size()) {
        size_t fim = Texto.find_first_of("\r\n", de);
        if (fim == std::string::npos)
            fim = Texto.size();
        out += TrimControle(Texto.substr(de, fim - de)) + " ";
        // CR LF, a lone LF or a lone CR each end one line.
        de = fim;
        if (de < Texto.size() && Texto[de] == '\r')
            ++de;
        if (de < Texto.size() && Texto[de] == '\n')
            ++de;
    }
    const size_t b = out.find_first_not_of(' ');
    const size_t e = out.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

db::Value EscolheValor(const db::Value &Condicao, const db::Value &SeVerdadeiro,
                       const db::Value &SeFalso) {
    bool verdadeiro = false;
    if (Condicao.isNumber() || Condicao.isDateTime()) {
        verdadeiro = Condicao.toFloat() != 0;
    } else if (Condicao.isText()) {
        const std::string t = db::upper(TrimControle(Condicao.toString()));
        if (t == "TRUE") {
            verdadeiro = true;
        } else if (t == "FALSE") {
            verdadeiro = false;
        } else if (const auto n = db::numbers::parse(t)) {
            verdadeiro = *n != 0;
        } else {
            throw db::Error("Could not convert variant of type (String) into type (Boolean)");
        }
    } else {
        throw db::Error("Could not convert variant of type (Null) into type (Boolean)");
    }
    return verdadeiro ? SeVerdadeiro : SeFalso;
}

void AtivaBlocoSQL(db::Query &Query, const std::vector<std::string> &Blocos, bool Ativa) {
    std::string sql = Query.sql().text();
    for (const std::string &nome : Blocos) {
        const std::string ativoIni = "/*" + nome + "(I)*/", ativoFim = "/*" + nome + "(F)*/";
        const std::string inativoIni = "/*" + nome + "(R)", inativoFim = nome + "(R)*/";
        const std::string &deIni = Ativa ? inativoIni : ativoIni;
        const std::string &deFim = Ativa ? inativoFim : ativoFim;
        const std::string &paraIni = Ativa ? ativoIni : inativoIni;
        const std::string &paraFim = Ativa ? ativoFim : inativoFim;
        size_t busca = 0;
        for (;;) {
            const size_t ini = sql.find(deIni, busca);
            if (ini == std::string::npos)
                break;
            const size_t fim = sql.find(deFim, ini + deIni.size());
            if (fim == std::string::npos)
                break;
            std::string miolo = sql.substr(ini + deIni.size(), fim - ini - deIni.size());
            // An end of comment inside would close the hiding comment early and leave the
            // rest of the block live.
            if (!Ativa && miolo.find("*/") != std::string::npos)
                throw db::Error("Bloco " + nome +
                                " contém um fim de comentário e não pode ser desativado.");
            miolo = Ativa ? SubstituiTexto(miolo, "::", ":") : SubstituiTexto(miolo, ":", "::");
            const std::string trecho = paraIni + miolo + paraFim;
            sql.replace(ini, fim + deFim.size() - ini, trecho);
            busca = ini + trecho.size();
        }
    }
    Query.sql().setText(sql);
}

void EmTransacao(db::Database &banco, const std::function<void()> &passos) {
    banco.startTransaction();
    try {
        passos();
        banco.commit();
    } catch (...) {
        if (banco.inTransaction())
            banco.rollback();
        throw;
    }
}

} // namespace common
