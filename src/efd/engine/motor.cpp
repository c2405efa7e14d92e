#include "efd/engine/motor.h"

#include "efd/engine/edicoes.h"

#include "common/rotinas_texto.h"

#include "platform/db/blockparser.h"
#include "platform/db/database.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace efd {

const char *const kSqlRegistro9001 = R"(SELECT /*PRG# 8819*/ '9001' REG,
       DECODE(:tem_movimento, 1, '0', '1') IND_MOV
  FROM DUAL)";

// In the database's text order: digits before letters.
const char *const kSqlRegistro9900 = R"(SELECT /*PRG# 8819*/ '9900' REG,
       C.CARACTER REG_BLC,
       C.NUMERO QTD_REG_BLC
  FROM KORVA.CLAUSULA_IN C
 WHERE C.CHAVE = 2
   AND C.NUMERO > 0
 ORDER BY C.CARACTER)";

namespace {

bool mesmoTexto(const char *a, const char *b) {
    return a && b && std::strcmp(a, b) == 0;
}

const Registro *principal(const Bloco &b, const std::string &codigo) {
    for (const Passo &p : b.corpo)
        if (const auto *r = std::get_if<Registro>(&p); r && r->codigo == codigo)
            return r;
    return nullptr;
}

std::string inteiro(double n) {
    return std::to_string(static_cast<long long>(n));
}

bool vazio(const db::Value &v) {
    return v.isNull() || common::AllTrim(v.toString()).empty();
}

// Puts the snapshot `q`, ascending by the numeric column `coluna` (no Null), on its first row of
// key `chave`; false when it has none.
bool buscaSequencia(db::Query &q, const std::string &coluna, double chave) {
    const int c = q.fieldByName(coluna).index();
    int inicio = 0, fim = q.recordCount();
    while (inicio < fim) {
        const int meio = inicio + (fim - inicio) / 2;
        if (q.valueAt(meio, c).toFloat() < chave)
            inicio = meio + 1;
        else
            fim = meio;
    }
    if (inicio == q.recordCount() || q.valueAt(inicio, c).toFloat() != chave)
        return false;
    q.setRecNo(inicio + 1);
    return true;
}

} // namespace

RegraChave NaChave(int chave, std::string coluna, bool caracter, bool pulaVazio) {
    return [=](db::Query &q, Execucao &) {
        const db::Value v = q.fieldByName(coluna).value();
        if (pulaVazio && vazio(v))
            return;
        if (caracter)
            common::IncluirClausulaIN(chave, db::Value(v.toString()), db::Value());
        else
            common::IncluirClausulaIN(chave, db::Value(),
                                      v.isNumber() || v.isNull() ? v : db::Value(v.toFloat()));
    };
}

RegraChave RegraItem(std::string colunaTipo, std::string colunaMaterial, std::string colunaTexto,
                     std::string colunaItem) {
    return [=](db::Query &q, Execucao &) {
        ChaveItem(q.fieldByName(colunaTipo).value(), q.fieldByName(colunaMaterial).value(),
                  q.fieldByName(colunaTexto).value(), q.fieldByName(colunaItem).value());
    };
}

RegraChave RegraParticipante(std::string coluna, bool soAcimaDeZero) {
    return [=](db::Query &q, Execucao &) {
        ChaveParticipante(q.fieldByName(coluna).value(), soAcimaDeZero);
    };
}

void ChaveItem(const db::Value &tipoMaterial, const db::Value &codigoMaterial,
               const db::Value &texto, const db::Value &codigoItem) {
    if (tipoMaterial.toString() == "M")
        common::IncluirClausulaIN(6, db::Value(texto.toString()),
                                  db::Value(codigoMaterial.toFloat()));
    else
        common::IncluirClausulaIN(10, db::Value(codigoItem.toString()), db::Value());
}

void ChaveParticipante(const db::Value &codigo, bool soAcimaDeZero) {
    if (vazio(codigo))
        return;
    double numero = 0;
    try {
        numero = codigo.isText() ? db::Value(common::AllTrim(codigo.toString())).toFloat()
                                 : codigo.toFloat();
    } catch (const db::Error &) {
        throw db::Error("Código de participante inválido: '" + codigo.toString() + "'!");
    }
    if (soAcimaDeZero && numero <= 0)
        return;
    common::IncluirClausulaIN(13, db::Value(), db::Value(numero));
}

Vinculo daExecucao(std::string parametro, db::DataType tipo, std::string valor) {
    Vinculo v;
    v.nome = valor.empty() ? db::lower(parametro) : std::move(valor);
    v.parametro = std::move(parametro);
    v.tipo = tipo;
    return v;
}

Vinculo do0000(std::string parametro, std::string coluna, db::DataType tipo) {
    Vinculo v;
    v.parametro = std::move(parametro);
    v.origem = Vinculo::Origem::Registro0000;
    v.nome = std::move(coluna);
    v.tipo = tipo;
    return v;
}

Vinculo doPai(std::string parametro, std::string coluna, db::DataType tipo) {
    Vinculo v = do0000(std::move(parametro), std::move(coluna), tipo);
    v.origem = Vinculo::Origem::Pai;
    return v;
}

Vinculo doIrmao(std::string parametro, std::string irmao, std::string coluna, db::DataType tipo,
                db::Value padrao) {
    Vinculo v = do0000(std::move(parametro), std::move(coluna), tipo);
    v.origem = Vinculo::Origem::Irmao;
    v.irmao = std::move(irmao);
    v.padrao = std::move(padrao);
    return v;
}

Campo Vazio(std::string nome) {
    Campo c;
    c.nome = std::move(nome);
    c.vazio = true;
    return c;
}

int CamposDe(const Registro &r) {
    return r.colunas.empty() ? r.campos : static_cast<int>(r.colunas.size());
}

// The run reads each document view's rows of its period once, into a copy that its connection
// reads in place of the view for the queries of that period: the records group and sort those
// narrow local rows instead of working the view's lookups out again for each query, and the
// file holds the month as it was when the run started. A row is the period's when either of
// its dates is (incoming documents are dated by the later of the two).
namespace {

const char *const kVistasDoMes[] = {"KORVA_FIS.V_NOTA_ENTRADA_ICMS", "KORVA_FIS.V_NOTA_SAIDA_ICMS"};

// The copy's indexes: the note, which the records of the notes group and merge on, and the
// record kind with the note, so a record of few documents (D100, C500, C800) finds its rows
// without reading the month, still in note order.
const std::vector<std::string> kIndicesDaCopia = {"ID_NOTA_FISCAL", "REGISTRO_EFD, ID_NOTA_FISCAL"};

class CopiaDoMes {
public:
    CopiaDoMes(db::Connection &c, const std::vector<std::string> &colunas, const db::Value &inicio,
               const db::Value &fim)
        : c_(c) {
        try {
            for (const char *vista : kVistasDoMes) {
                c_.copyView(vista, colunas, {"DATA_EMISSAO", "DATA_SAIDA_ENTRADA"},
                            {"data_inicial", inicio, db::DataType::Date},
                            {"data_final", fim, db::DataType::Date}, kIndicesDaCopia);
                copiadas_.push_back(vista);
            }
        } catch (...) {
            solta();
            throw;
        }
    }
    ~CopiaDoMes() { solta(); }
    CopiaDoMes(const CopiaDoMes &) = delete;
    CopiaDoMes &operator=(const CopiaDoMes &) = delete;

private:
    // The connection reads the views again; a copy under a cursor still open (not the run's)
    // goes with the connection's next copy.
    void solta() noexcept {
        for (const char *vista : copiadas_)
            try {
                c_.dropViewCopy(vista);
            } catch (const std::exception &) {
                // Nothing reads it any more.
            }
    }
    db::Connection &c_;
    std::vector<const char *> copiadas_;
};

} // namespace

Execucao::Execucao(const Layout &layout, common::TextFile &arquivo)
    : layout_(layout), arquivo_(arquivo) {
    // Record 0000's COD_VER.
    define("cod_ver", db::Value(layout.codigo));
}

Execucao::~Execucao() = default;

void Execucao::define(const std::string &nome, db::Value valor) {
    valores_[db::lower(nome)] = std::move(valor);
}

const db::Value &Execucao::valor(const std::string &nome) const {
    const auto it = valores_.find(db::lower(nome));
    if (it == valores_.end())
        throw db::Error("EFD: no run value '" + nome + "'");
    return it->second;
}

bool Execucao::temValor(const std::string &nome) const {
    return valores_.count(db::lower(nome)) > 0;
}

db::Query &Execucao::consulta(const std::string &codigo) {
    if (const auto a = adotadas_.find(codigo); a != adotadas_.end())
        return *a->second;
    std::unique_ptr<db::Query> &q = consultas_[codigo];
    if (!q)
        q = std::make_unique<db::Query>();
    return *q;
}

bool Execucao::temConsulta(const std::string &codigo) const {
    return consultas_.count(codigo) > 0 || adotadas_.count(codigo) > 0;
}

void Execucao::adota(const std::string &codigo, db::Query &q) {
    adotadas_[codigo] = &q;
}

const char *Execucao::sqlConsulta(const std::string &nome) const {
    const auto it = layout_.consultas.find(nome);
    if (it == layout_.consultas.end())
        throw db::Error("EFD: the layout has no query " + nome);
    return it->second;
}

db::Query &Execucao::registro0000() {
    if (!temConsulta("0000") || !consulta("0000").active())
        throw db::Error("EFD: Q_Registro0000 is not open");
    return consulta("0000");
}

bool Execucao::teste(const std::string &nome) {
    if (const auto it = testes_.find(nome); it != testes_.end())
        return it->second;
    const auto t = layout_.testes.find(nome);
    if (t == layout_.testes.end())
        throw db::Error("EFD: no test '" + nome + "'");
    return testes_[nome] = t->second.condicao(*this);
}

double Execucao::contador(const std::string &codigo) const {
    const auto it = contadores_.find(codigo);
    return it == contadores_.end() ? 0 : it->second;
}

void Execucao::conta(const std::string &codigo) {
    ++linhasBloco_;
    ++linhasArquivo_;
    contadores_[codigo] += 1;
}

void Execucao::escreveLinha(const std::string &codigo, db::Query &q, int campos) {
    common::GravaLinhaRegistro(q, campos, "|", arquivo_, 1);
    conta(codigo);
}

void Execucao::escreveColunas(const std::string &codigo, db::Query &q,
                              const std::vector<Campo> &campos) {
    // The line is built whole first: a row that cannot be written leaves nothing in the file.
    std::string linha = "|";
    for (const Campo &c : campos) {
        bool vazio = c.vazio;
        if (!vazio && !c.seCampo.empty()) {
            const std::string teste = q.fieldByName(c.seCampo).value().toString();
            for (const std::string &v : c.vazioCom)
                vazio = vazio || teste == v;
        }
        if (!vazio) {
            // Names compare without regard to case: the field's name is its column's.
            linha += q.fieldByName(c.coluna.empty() ? c.nome : c.coluna).value().toString();
        }
        linha += "|";
    }
    arquivo_.escreveLinha(linha);
    conta(codigo);
}

void Execucao::escreveCampos(const std::string &codigo, const std::vector<std::string> &campos) {
    std::string linha = "|";
    for (const std::string &c : campos)
        linha += c + "|";
    arquivo_.escreveLinha(linha);
    conta(codigo);
}

void Execucao::bindVinculos(db::Query &q, const std::vector<Vinculo> &vinculos) {
    for (const Vinculo &v : vinculos) {
        db::Value valor;
        switch (v.origem) {
        case Vinculo::Origem::Execucao:
            valor = this->valor(v.nome);
            break;
        case Vinculo::Origem::Registro0000:
            valor = registro0000().fieldByName(v.nome).value();
            break;
        case Vinculo::Origem::Pai:
            if (!pai())
                throw db::Error("EFD: '" + v.parametro + "' is bound from a parent it lacks");
            valor = pai()->fieldByName(v.nome).value();
            break;
        case Vinculo::Origem::Irmao: {
            db::Query *irmao = temConsulta(v.irmao) ? &consulta(v.irmao) : nullptr;
            valor = irmao && irmao->active() && !irmao->eof() ? irmao->fieldByName(v.nome).value()
                                                              : v.padrao;
            break;
        }
        }
        db::Param &p = q.paramByName(v.parametro);
        p.setValue(valor);
        p.setDataType(v.tipo);
    }
}

void Execucao::abre(const std::string &codigo, const char *sql,
                    const std::vector<Vinculo> &vinculos, const Gancho &antesDeAbrir,
                    bool instantaneo) {
    db::Query &q = consulta(codigo);
    if (adotadas_.count(codigo)) {
        if (!q.active())
            throw db::Error("EFD: a consulta de " + codigo + " não está aberta");
        q.first();
        return;
    }
    q.close();
    if (q.sql().text() != sql)
        q.setSql(sql);
    q.setUniDirectional(!instantaneo);
    bindVinculos(q, vinculos);
    if (antesDeAbrir)
        antesDeAbrir(q, *this);
    q.open();
}

// The current row's line, then its children under it and the record's hook.
void Execucao::escreveComFilhos(const Registro &r, db::Query &q) {
    if (r.colunas.empty())
        escreveLinha(r.codigo, q, r.campos);
    else
        escreveColunas(r.codigo, q, r.colunas);
    for (const Registro &f : r.filhos)
        percorre(f);
    if (r.aposFilhos)
        r.aposFilhos(q, *this);
}

int Execucao::percorre(const Registro &r) {
    if (r.condicao && !r.condicao(*this))
        return 0;
    if (r.sqlIntercalada && pai() &&
        (!r.sqlDaIntercalada || r.sql == r.sqlDaIntercalada ||
         mesmoTexto(r.sql, r.sqlDaIntercalada)))
        return percorreIntercalada(r);
    db::Query &q = consulta(r.codigo);
    if ((abertasParaTeste_[r.codigo] || abertasNoPrePasso_[r.codigo]) && q.active()) {
        abertasParaTeste_[r.codigo] = false;
        abertasNoPrePasso_[r.codigo] = false;
        if (!q.uniDirectional())
            q.first();
    } else {
        abre(r.codigo, r.sql, r.vinculos, r.antesDeAbrir, r.instantaneo);
    }
    int linhas = 0;
    pilha_.push_back(&q);
    while (!q.eof()) {
        if (r.linhaSe && !r.linhaSe(q, *this)) {
            q.next();
            continue;
        }
        escreveComFilhos(r, q);
        ++linhas;
        if (r.primeiraLinha)
            break;
        q.next();
    }
    pilha_.pop_back();
    return linhas;
}

// The merged child's query is opened once, under its first parent row. Forward-only, it is read
// forward: the rows of parents before this one (or not walked) are passed over. As a snapshot
// (Registro::instantaneo) each parent row seeks its run, so its parents may come in any order
// and share a key; a parent row whose key is Null has none.
int Execucao::percorreIntercalada(const Registro &r) {
    db::Query &q = consulta(r.codigo);
    bool &aberta = intercaladas_[r.codigo];
    if (!aberta || !q.active()) {
        abre(r.codigo, r.sqlIntercalada, r.vinculosIntercalada, r.antesDeAbrir, r.instantaneo);
        aberta = true;
    }
    const db::Field &doPai = pai()->fieldByName(r.chave);
    if (r.instantaneo && (doPai.isNull() || !buscaSequencia(q, r.chave, doPai.asFloat())))
        return 0;
    const double chave = doPai.asFloat();
    db::Field &campo = q.fieldByName(r.chave);
    while (!q.eof() && campo.asFloat() < chave)
        q.next();
    int linhas = 0;
    pilha_.push_back(&q);
    for (; !q.eof() && campo.asFloat() == chave; q.next()) {
        if (r.primeiraLinha && linhas > 0)
            continue;
        escreveComFilhos(r, q);
        ++linhas;
    }
    pilha_.pop_back();
    return linhas;
}

void Execucao::arquivaFamilia(const Registro &r, bool secaoRodou) {
    bool arquiva = true;
    switch (r.arquivamento) {
    case Arquivamento::Sempre:
        break;
    case Arquivamento::QuandoEscrito:
        arquiva = contador(r.codigo) > 0;
        break;
    case Arquivamento::QuandoSecaoRodou:
        if (!secaoRodou)
            return;
        break;
    case Arquivamento::SobTeste:
        arquiva = teste(r.teste);
        break;
    }
    if (arquiva)
        IncluirClausulaIN(2, r.codigo, contador(r.codigo));
    for (const Registro &f : r.filhos)
        arquivaFamilia(f, secaoRodou);
}

void Execucao::fechaConsultas(const Registro &r) {
    if (!r.deixaAberta && temConsulta(r.codigo))
        consulta(r.codigo).close();
    intercaladas_.erase(r.codigo);
    for (const Registro &f : r.filhos)
        fechaConsultas(f);
}

void Execucao::prePasso(const PrePasso &p) {
    if (p.condicao && !p.condicao(*this))
        return;
    abre(p.nome, p.sql, p.vinculos, p.antesDeAbrir, true);
    db::Query &q = consulta(p.nome);
    if (!p.percorreSe || p.percorreSe(q, *this)) {
        pilha_.push_back(&q);
        for (; !q.eof(); q.next()) {
            if (p.linhaSe && !p.linhaSe(q, *this))
                continue;
            for (const PrePasso::Coluna &c : p.colunas) {
                const db::Value v = q.fieldByName(c.coluna).value();
                if (c.caracter)
                    common::IncluirClausulaIN(c.chave, db::Value(v.toString()), db::Value());
                else
                    common::IncluirClausulaIN(c.chave, db::Value(), v);
            }
            for (const RegraChave &r : p.regras)
                r(q, *this);
            for (const PrePasso &f : p.filhos)
                prePasso(f);
        }
        pilha_.pop_back();
    }
    if (p.fecha) {
        q.close();
        return;
    }
    q.first();
    abertasNoPrePasso_[p.nome] = true;
}

void Execucao::encaixe(const PontoEncaixe &p) {
    if (p.condicao && !p.condicao(*this))
        return;
    for (const Bloco &b : layout_.blocos)
        for (const PassoEncaixado &pe : b.noBloco0)
            if (pe.encaixe == p.encaixe)
                executaPasso(pe.passo);
}

void Execucao::executaPasso(const Passo &p) {
    if (const auto *r = std::get_if<Registro>(&p)) {
        arquivaFamilia(*r, percorre(*r) > 0);
    } else if (const auto *pp = std::get_if<PrePasso>(&p)) {
        prePasso(*pp);
    } else if (const auto *l = std::get_if<LinhaManual>(&p)) {
        if (!l->condicao || l->condicao(*this))
            escreveCampos(l->codigo, l->campos(*this));
        const bool arquiva =
            l->arquivamento == Arquivamento::Sempre ||
            (l->arquivamento == Arquivamento::QuandoEscrito && contador(l->codigo) > 0);
        if (arquiva)
            IncluirClausulaIN(2, l->codigo, contador(l->codigo));
    } else if (const auto *pe = std::get_if<PontoEncaixe>(&p)) {
        encaixe(*pe);
    } else {
        std::get<Acao>(p).executa(*this);
    }
}

// Records put into block 0 by later blocks are closed with block 0.
void Execucao::fechaPasso(const Passo &p) {
    if (const auto *r = std::get_if<Registro>(&p)) {
        fechaConsultas(*r);
    } else if (const auto *pe = std::get_if<PontoEncaixe>(&p)) {
        for (const Bloco &b : layout_.blocos)
            for (const PassoEncaixado &x : b.noBloco0)
                if (x.encaixe == pe->encaixe)
                    fechaPasso(x.passo);
    }
}

bool Execucao::escreveAbertura(const Bloco &b) {
    const Abertura &a = b.abertura;
    const bool constante = a.principais.empty() && !a.teste;
    bool temMovimento = a.principais.empty();
    for (const std::string &codigo : a.principais) {
        // A main record not declared yet has no row.
        const Registro *r = principal(b, codigo);
        if (!r)
            continue;
        abre(r->codigo, r->sql, r->vinculos, r->antesDeAbrir, r->instantaneo);
        abertasParaTeste_[r->codigo] = true;
        temMovimento = temMovimento || !consulta(r->codigo).eof();
    }
    if (temMovimento && a.teste)
        temMovimento = a.teste(*this);

    db::Query &q = consulta(a.codigo);
    q.close();
    if (q.sql().text() != a.sql)
        q.setSql(a.sql);
    if (!constante)
        q.paramByName("tem_movimento").setAsInteger(temMovimento ? 1 : 0);
    q.open();
    escreveLinha(a.codigo, q, 2);
    IncluirClausulaIN(2, a.codigo, contador(a.codigo));
    const bool comMovimento = q.field(1).asString() == "0";
    q.close();
    return comMovimento;
}

void Execucao::escreveFechamento(const Fechamento &f) {
    if (!f.sql) {
        arquivo_.escreveLinha("|" + f.codigo + "|" + std::to_string(linhasBloco_ + 1) + "|");
        ++linhasArquivo_;
        IncluirClausulaIN(2, f.codigo, 1);
        return;
    }
    db::Query &q = consulta(f.codigo);
    q.close();
    if (q.sql().text() != f.sql)
        q.setSql(f.sql);
    ++linhasBloco_;
    q.paramByName(f.parametro).setAsInteger(linhasBloco_);
    q.open();
    common::GravaLinhaRegistro(q, 2, "|", arquivo_, 1);
    ++linhasArquivo_;
    contadores_[f.codigo] += 1;
    IncluirClausulaIN(2, f.codigo, contador(f.codigo));
    q.close();
}

void Execucao::escreveBloco(const Bloco &b) {
    if (b.condicao && !b.condicao(*this))
        return;
    linhasBloco_ = 0;
    for (const Passo &p : b.antes)
        executaPasso(p);
    const bool comMovimento = escreveAbertura(b);
    if (comMovimento || !b.abertura.corpoSoComMovimento)
        for (const Passo &p : b.corpo)
            executaPasso(p);
    escreveFechamento(b.fechamento);
    arquivo_.descarrega();
    for (const auto *passos : {&b.antes, &b.corpo})
        for (const Passo &p : *passos)
            fechaPasso(p);
    abertasParaTeste_.clear();
}

void Execucao::escreveBloco9() {
    db::Query &abertura = consulta("9001");
    abertura.close();
    abertura.setSql(layout_.sqlRegistro9001);
    abertura.paramByName("tem_movimento").setAsInteger(1);
    abertura.open();
    linhasBloco_ = 0;
    escreveLinha("9001", abertura, 2);
    IncluirClausulaIN(2, "9001", contador("9001"));
    abertura.close();

    db::Query &q = consulta("9900");
    q.close();
    q.setSql(layout_.sqlRegistro9900);
    q.open();
    for (; !q.eof(); q.next())
        escreveLinha("9900", q, 3);
    q.close();

    // The three 9900 lines written by hand count themselves: this one and the next two.
    auto linha = [this](const std::string &texto) {
        arquivo_.escreveLinha(texto);
        ++linhasBloco_;
        ++linhasArquivo_;
    };
    linha("|9900|9900|" + inteiro(contador("9900") + 3) + "|");
    linha("|9900|9990|1|");
    linha("|9900|9999|1|");
    linha("|9990|" + std::to_string(linhasBloco_ + 2) + "|");
    linha("|9999|" + std::to_string(linhasArquivo_ + 1) + "|");
    arquivo_.descarrega();
}

std::vector<std::string> Execucao::colunasDasVistas() const {
    // Each column with the times the texts name it.
    std::map<std::string, int> colunas;
    // The aliases a text gives the document views, then the columns it reads through them
    // (strings and comments are no names: the engine's own tokenizer drops them).
    auto le = [&](const char *sql) {
        if (!sql)
            return;
        const std::vector<db::plsql::Token> t = db::plsql::tokenize(sql);
        auto nome = [&](std::size_t i) { return t[i].kind == db::plsql::Token::Kind::Word; };
        // "A.B" at i: the two words and the dot between them.
        auto qualificado = [&](std::size_t i) {
            return i + 2 < t.size() && nome(i) && t[i + 1].isSymbol(".") && nome(i + 2);
        };
        std::set<std::string> apelidos;
        for (std::size_t i = 0; i + 3 < t.size(); ++i) {
            if (!qualificado(i))
                continue;
            const std::string vista = t[i].upper + "." + t[i + 2].upper;
            if (std::none_of(std::begin(kVistasDoMes), std::end(kVistasDoMes),
                             [&](const char *v) { return vista == v; }))
                continue;
            std::size_t a = i + 3;
            if (t[a].is("AS") && a + 1 < t.size())
                ++a;
            if (nome(a))
                apelidos.insert(t[a].upper);
        }
        for (std::size_t i = 0; i < t.size(); ++i)
            if (qualificado(i) && apelidos.count(t[i].upper))
                ++colunas[t[i + 2].upper];
    };
    // Read only: the walk is the one the layout's edits use.
    VisitaPassos(
        const_cast<Layout &>(layout_),
        [&](Registro &r) {
            le(r.sql);
            le(r.sqlIntercalada);
        },
        [&](PrePasso &p) { le(p.sql); });
    for (const auto &[nome, sql] : layout_.consultas)
        le(sql);
    for (const Bloco &b : layout_.blocos) {
        le(b.abertura.sql);
        le(b.fechamento.sql);
    }
    // The most named first: the copy keeps them at the start of its rows, where a row's
    // columns cost least to reach.
    std::vector<std::pair<int, std::string>> ordem;
    for (const auto &[coluna, vezes] : colunas)
        ordem.emplace_back(-vezes, coluna);
    std::sort(ordem.begin(), ordem.end());
    std::vector<std::string> out;
    for (const auto &o : ordem)
        out.push_back(o.second);
    return out;
}

void Execucao::escreveArquivo() {
    std::optional<CopiaDoMes> copia;
    if (temValor("data_inicial") && temValor("data_final"))
        copia.emplace(db::Query().database().connection(), colunasDasVistas(),
                      valor("data_inicial"), valor("data_final"));
    // The run's queries are closed with it, also when it fails, before its copies go.
    struct Fecha {
        const std::optional<CopiaDoMes> &copia;
        std::map<std::string, std::unique_ptr<db::Query>> &consultas;
        ~Fecha() {
            if (copia)
                for (auto &[codigo, q] : consultas)
                    q->close();
        }
    } fecha{copia, consultas_};
    // Written a buffer at a time; each block's end (and the close) reports a failing disk.
    arquivo_.acumulaLinhas();
    for (const Bloco &b : layout_.blocos)
        escreveBloco(b);
    escreveBloco9();
}

} // namespace efd
