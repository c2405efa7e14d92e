// The EFD writer of layout 3.1.6 on a generated month with its assessment: the file written
// through the engine, without the form, against two measures timed in the same run:
// - its reference: the same calls to the database engine alone (every query with its binds and
//   every row read, every insert and commit, in the writer's order), each field read as text,
//   nothing formatted or written. The writer's calls are recorded to a file as it runs; the
//   reference replays them on a copy of the database taken before the writer ran;
// - its floor: plain SQLite reading the month once, one ordered query per header table and per
//   item table with only the columns C100 and C170 write, each field formatted as the file
//   writes it, a line per row (the best of three runs; the writer's ratio is also printed for
//   the better of its two).
// Each run is a child process, so its memory is its own; the writer writes the file a second
// time in the same process, on a new connection. Prints, for the month asked (--documents,
// default 100,000) and for a 10,000-document month (a tenth of a smaller one): time, lines,
// lines per second, statements opened, rows read and memory of the runs, the replay's five
// costliest queries, its copies of the month and the rest of it each against the floor, the
// writer-to-reference and writer-to-floor ratios, the second write against the first, and the
// growth of the writer's private memory (RssAnon) between the two months. The writer and the
// floor are also measured in CPU time (user and system), which the machine's load moves less;
// both ratios are printed for the better of the writer's two writes, with the writer's growth
// from the smaller month to the larger in each. With --cases the month is the generator's
// month with every case (coupons under Z reductions, bills, SAT coupons, transport documents
// and the rest). With --year, March alone
// and March inside a year of months as large: the ratio of the writer's times, whether the two
// files are the same and the replay's costliest queries in each.
#include "efd/v018/layout.h"

#include "opcoes_mes.h"
#include "proc_status.h"

#include "common/texto_arquivo.h"
#include "erpdb/builders.h"
#include "erpdb/generator.h"
#include "erpdb/plans.h"
#include "erpdb/schema.h"
#include "platform/db/ascii.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/numtext.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Figuras {
    double segundos = 0;
    double cpu = 0;      // user and system seconds of the same span
    long linhas = 0;     // lines of the file (the writer only)
    long abertos = 0;    // statements opened: queries and executions
    long lidas = 0;      // rows read
    long preparados = 0; // distinct statement texts SQLite ran
    long picoKb = 0;
    long anonimaKb = 0; // private memory (RssAnon) at the end of the run
    bool falhou = false;
    char maiores[5][96] = {};   // the reference's five costliest query texts
    double segundosMaiores = 0; // their time together
    double segundosCopias = 0;  // the reference's copies of the month's views, made and dropped
};

// A statement's text on one line, blanks squeezed.
std::string umaLinha(const std::string &sql) {
    std::string s;
    for (char c : sql)
        if (!(db::ascii::isSpace(c) && (s.empty() || s.back() == ' ')))
            s += db::ascii::isSpace(c) ? ' ' : c;
    return s;
}

// ---- the record of the writer's calls

// One byte for the call, then its operands: numbers as 8 bytes, texts as a length and bytes.
enum Evento : char {
    Texto = 'T',    // a statement text first seen: id, text
    Consulta = 'Q', // cursor id, text id, binds
    Proxima = 'N',  // cursor id: a row read
    Fim = 'E',      // cursor id: no more rows
    Fecha = 'X',    // cursor id
    Executa = 'D',  // text id, binds, whether OUT values are asked for
    Nativo = 'V',   // text
    Inicia = 'B',
    Confirma = 'C',
    Desfaz = 'R',
    Ponto = 'S', // savepoint name
    PontoEscrita = 'W',
    Libera = 'L',
    VoltaPonto = 'K',
    ConfirmaTudo = 'A',
    Copia = 'M',    // view, its columns, dates and index lists, the period's two binds
    Descarta = 'U', // view
};

class Gravacao {
public:
    explicit Gravacao(const std::string &arquivo) : f_(std::fopen(arquivo.c_str(), "wb")) {
        if (!f_)
            throw db::Error("cannot write " + arquivo);
        std::setvbuf(f_, nullptr, _IOFBF, 1 << 20);
    }
    ~Gravacao() { std::fclose(f_); }
    void evento(Evento e) { std::fputc(e, f_); }
    void numero(std::uint64_t n) { std::fwrite(&n, sizeof n, 1, f_); }
    void texto(std::string_view s) {
        numero(s.size());
        std::fwrite(s.data(), 1, s.size(), f_);
    }
    std::uint64_t idTexto(std::string_view sql) {
        auto it = textos_.find(std::string(sql));
        if (it != textos_.end())
            return it->second;
        const std::uint64_t id = textos_.size();
        textos_.emplace(std::string(sql), id);
        evento(Texto);
        numero(id);
        texto(sql);
        return id;
    }
    void valor(const db::Value &v) {
        if (v.isNull()) {
            std::fputc('0', f_);
        } else if (v.isInteger()) {
            std::fputc('i', f_);
            numero(static_cast<std::uint64_t>(v.toInteger()));
        } else if (v.isFloat() || v.isDateTime()) {
            std::fputc(v.isFloat() ? 'f' : 'd', f_);
            double d = v.isFloat() ? v.toFloat() : v.toDateTime().days;
            std::uint64_t n;
            std::memcpy(&n, &d, sizeof n);
            numero(n);
        } else if (v.isText()) {
            std::fputc('t', f_);
            texto(v.toString());
        } else {
            std::fputc('b', f_);
            const db::Blob &b = v.blob();
            texto(std::string_view(reinterpret_cast<const char *>(b.data()), b.size()));
        }
    }
    void binds(const db::Binds &b) {
        numero(b.size());
        for (const db::Bind &x : b) {
            texto(x.name);
            valor(x.value);
            numero(static_cast<std::uint64_t>(x.type));
        }
    }

private:
    std::FILE *f_;
    std::unordered_map<std::string, std::uint64_t> textos_;
};

class Leitura {
public:
    explicit Leitura(const std::string &arquivo) : f_(std::fopen(arquivo.c_str(), "rb")) {
        if (!f_)
            throw db::Error("cannot read " + arquivo);
        std::setvbuf(f_, nullptr, _IOFBF, 1 << 20);
    }
    ~Leitura() { std::fclose(f_); }
    int evento() { return std::fgetc(f_); }
    std::uint64_t numero() {
        std::uint64_t n = 0;
        if (std::fread(&n, sizeof n, 1, f_) != 1)
            throw db::Error("truncated record of calls");
        return n;
    }
    std::string texto() {
        std::string s(numero(), '\0');
        if (!s.empty() && std::fread(s.data(), 1, s.size(), f_) != s.size())
            throw db::Error("truncated record of calls");
        return s;
    }
    db::Value valor() {
        const int tipo = std::fgetc(f_);
        switch (tipo) {
        case '0':
            return {};
        case 'i':
            return db::Value(static_cast<long long>(numero()));
        case 'f':
        case 'd': {
            const std::uint64_t n = numero();
            double d;
            std::memcpy(&d, &n, sizeof d);
            return tipo == 'd' ? db::Value(db::DateTime{d}) : db::Value(d);
        }
        case 't':
            return db::Value(texto());
        default: {
            const std::string s = texto();
            return db::Value(db::Blob(s.begin(), s.end()));
        }
        }
    }
    db::Binds binds() {
        db::Binds b(numero());
        for (db::Bind &x : b) {
            x.name = texto();
            x.value = valor();
            x.type = static_cast<db::DataType>(numero());
        }
        return b;
    }

private:
    std::FILE *f_;
};

// A cursor that counts and records the rows its reader takes.
class CursorGravado : public db::Cursor {
public:
    CursorGravado(std::unique_ptr<db::Cursor> c, Gravacao &g, std::uint64_t id, Figuras &f)
        : c_(std::move(c)), g_(g), id_(id), f_(f) {}
    ~CursorGravado() override {
        g_.evento(Fecha);
        g_.numero(id_);
    }
    int columnCount() const override { return c_->columnCount(); }
    const db::ColumnInfo &column(int i) const override { return c_->column(i); }
    bool next() override {
        const bool ha = c_->next();
        g_.evento(ha ? Proxima : Fim);
        g_.numero(id_);
        f_.lidas += ha;
        return ha;
    }
    db::Value value(int i) const override { return c_->value(i); }
    void read(int i, db::Value &into) const override { c_->read(i, into); }

private:
    std::unique_ptr<db::Cursor> c_;
    Gravacao &g_;
    std::uint64_t id_;
    Figuras &f_;
};

// The writer's connection: every call passed on to the backend's, recorded and counted.
class ConexaoGravada : public db::Connection {
public:
    ConexaoGravada(std::unique_ptr<db::Connection> c, Gravacao &g, Figuras &f)
        : c_(std::move(c)), g_(g), f_(f) {}
    db::Connection &interna() { return *c_; }
    std::unique_ptr<db::Cursor> query(std::string_view sql, const db::Binds &b) override {
        const std::uint64_t texto = g_.idTexto(sql), id = ++cursores_;
        g_.evento(Consulta);
        g_.numero(id);
        g_.numero(texto);
        g_.binds(b);
        ++f_.abertos;
        return std::make_unique<CursorGravado>(c_->query(sql, b), g_, id, f_);
    }
    long long execute(std::string_view sql, const db::Binds &b, db::Outs *outs) override {
        const std::uint64_t texto = g_.idTexto(sql);
        g_.evento(Executa);
        g_.numero(texto);
        g_.binds(b);
        g_.numero(outs != nullptr);
        ++f_.abertos;
        return c_->execute(sql, b, outs);
    }
    void executeNative(std::string_view sql) override {
        g_.evento(Nativo);
        g_.texto(sql);
        c_->executeNative(sql);
    }
    void begin() override {
        g_.evento(Inicia);
        c_->begin();
    }
    void commit() override {
        g_.evento(Confirma);
        c_->commit();
    }
    void rollback() override {
        g_.evento(Desfaz);
        c_->rollback();
    }
    bool inTransaction() const override { return c_->inTransaction(); }
    void savepoint(const std::string &n) override {
        nomeado(Ponto, n);
        c_->savepoint(n);
    }
    void writeSavepoint(const std::string &n) override {
        nomeado(PontoEscrita, n);
        c_->writeSavepoint(n);
    }
    void releaseSavepoint(const std::string &n) override {
        nomeado(Libera, n);
        c_->releaseSavepoint(n);
    }
    void rollbackToSavepoint(const std::string &n) override {
        nomeado(VoltaPonto, n);
        c_->rollbackToSavepoint(n);
    }
    void commitAll() override {
        g_.evento(ConfirmaTudo);
        c_->commitAll();
    }
    std::string user() const override { return c_->user(); }
    void copyView(std::string_view view, const std::vector<std::string> &columns,
                  const std::vector<std::string> &dates, const db::Bind &from, const db::Bind &to,
                  const std::vector<std::string> &indexes) override {
        g_.evento(Copia);
        g_.texto(view);
        for (const auto *lista : {&columns, &dates, &indexes}) {
            g_.numero(lista->size());
            for (const std::string &t : *lista)
                g_.texto(t);
        }
        g_.binds({from, to});
        ++f_.abertos;
        c_->copyView(view, columns, dates, from, to, indexes);
    }
    void dropViewCopy(std::string_view view) override {
        g_.evento(Descarta);
        g_.texto(view);
        c_->dropViewCopy(view);
    }

private:
    void nomeado(Evento e, const std::string &n) {
        g_.evento(e);
        g_.texto(n);
    }
    std::unique_ptr<db::Connection> c_;
    Gravacao &g_;
    Figuras &f_;
    std::uint64_t cursores_ = 0;
};

// ---- the runs

// User and system seconds of this process so far.
double cpuSegundos() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long picoKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long idApuracao(db::Connection &c) {
    auto cur = c.query("SELECT MAX(ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS", {});
    return cur->next() ? static_cast<long>(cur->value(0).toInteger()) : 0;
}

// The writer on `banco`, its calls recorded to `gravacao`.
Figuras escreve(const std::string &banco, const std::string &gravacao) {
    auto &s = db::Session::defaultSession();
    Figuras f;
    Gravacao g(gravacao);
    auto gravada = std::make_unique<ConexaoGravada>(
        db::defaultBackend().open({{"SERVER NAME", banco}, {"USER NAME", "GERENTE"}}), g, f);
    ConexaoGravada &conexao = *gravada;
    erpdb::prepareConnection(conexao.interna());
    const long id = idApuracao(conexao.interna());
    const db::Handle h = s.adopt(std::move(gravada));
    db::Database base;
    base.setDatabaseName("Data_Base");
    base.setHandle(h);
    const efd::Layout layout = efd::Layout316();
    common::TextFile arquivo;
    arquivo.abre(banco + ".txt");
    auto preparados = std::make_unique<erpdb::StatementRecorder>(conexao.interna());
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = cpuSegundos();
    efd::Execucao e(layout, arquivo);
    e.define("codigo_empresa", db::Value(1.0));
    e.define("data_inicial", db::Value(db::dates::encode(2024, 3, 1)));
    e.define("data_final", db::Value(db::dates::encode(2024, 3, 31)));
    e.define("id_apuracao_icms", db::Value(static_cast<double>(id)));
    e.define("codigo_finalidade", db::Value(0));
    e.escreveArquivo();
    f.linhas = e.linhasArquivo();
    arquivo.fecha();
    f.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpu = cpuSegundos() - cpu0;
    f.preparados = static_cast<long>(preparados->statements().size());
    preparados.reset();
    f.picoKb = picoKb();
    f.anonimaKb = statusKb("RssAnon:");
    base.setHandle(0);
    s.closeHandle(h);
    return f;
}

// The recorded calls replayed on `banco` through the database engine alone.
Figuras repete(const std::string &banco, const std::string &gravacao) {
    auto &s = db::Session::defaultSession();
    Figuras f;
    const db::Handle h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=GERENTE"});
    db::Connection &c = s.connection(h);
    erpdb::prepareConnection(c);
    idApuracao(c); // as the writer, with the schema read before the clock starts
    db::Database base;
    base.setDatabaseName("Data_Base");
    base.setHandle(h);
    Leitura l(gravacao);
    std::vector<std::string> textos;
    std::map<std::uint64_t, std::unique_ptr<db::Cursor>> cursores;
    // Where the replay's time goes: the opens and rows of each query text.
    std::map<std::uint64_t, std::uint64_t> textoDoCursor;
    std::map<std::uint64_t, std::chrono::steady_clock::duration> gasto;
    auto preparados = std::make_unique<erpdb::StatementRecorder>(c);
    const auto t0 = std::chrono::steady_clock::now();
    std::string campo;
    for (int e; (e = l.evento()) != EOF;) {
        switch (e) {
        case Texto: {
            const std::uint64_t id = l.numero();
            textos.resize(std::max<std::size_t>(textos.size(), id + 1));
            textos[id] = l.texto();
            break;
        }
        case Consulta: {
            const std::uint64_t id = l.numero(), texto = l.numero();
            const auto inicio = std::chrono::steady_clock::now();
            cursores[id] = c.query(textos.at(texto), l.binds());
            textoDoCursor[id] = texto;
            gasto[texto] += std::chrono::steady_clock::now() - inicio;
            ++f.abertos;
            break;
        }
        case Proxima:
        case Fim: {
            const std::uint64_t id = l.numero();
            const auto inicio = std::chrono::steady_clock::now();
            db::Cursor &cur = *cursores.at(id);
            if (cur.next()) {
                ++f.lidas;
                for (int i = 0; i < cur.columnCount(); ++i)
                    campo = cur.value(i).toString();
            }
            gasto[textoDoCursor[id]] += std::chrono::steady_clock::now() - inicio;
            break;
        }
        case Fecha:
            cursores.erase(l.numero());
            break;
        case Executa: {
            const std::string &sql = textos.at(l.numero());
            const db::Binds b = l.binds();
            db::Outs outs;
            c.execute(sql, b, l.numero() ? &outs : nullptr);
            ++f.abertos;
            break;
        }
        case Nativo:
            c.executeNative(l.texto());
            break;
        case Inicia:
            c.begin();
            break;
        case Confirma:
            c.commit();
            break;
        case Desfaz:
            c.rollback();
            break;
        case Ponto:
            c.savepoint(l.texto());
            break;
        case PontoEscrita:
            c.writeSavepoint(l.texto());
            break;
        case Libera:
            c.releaseSavepoint(l.texto());
            break;
        case VoltaPonto:
            c.rollbackToSavepoint(l.texto());
            break;
        case ConfirmaTudo:
            c.commitAll();
            break;
        case Copia: {
            const std::string view = l.texto();
            std::vector<std::string> listas[3];
            for (auto &lista : listas) {
                lista.resize(l.numero());
                for (std::string &t : lista)
                    t = l.texto();
            }
            const db::Binds b = l.binds();
            const auto inicio = std::chrono::steady_clock::now();
            c.copyView(view, listas[0], listas[1], b.at(0), b.at(1), listas[2]);
            f.segundosCopias +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            ++f.abertos;
            break;
        }
        case Descarta: {
            const auto inicio = std::chrono::steady_clock::now();
            c.dropViewCopy(l.texto());
            f.segundosCopias +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            break;
        }
        default:
            throw db::Error("unknown call in the record: " + std::to_string(e));
        }
    }
    cursores.clear();
    f.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<std::pair<double, std::uint64_t>> maiores;
    for (const auto &[texto, d] : gasto)
        maiores.emplace_back(std::chrono::duration<double>(d).count(), texto);
    std::sort(maiores.rbegin(), maiores.rend());
    maiores.resize(std::min<std::size_t>(maiores.size(), 5));
    for (std::size_t i = 0; i < maiores.size(); ++i) {
        std::snprintf(f.maiores[i], sizeof f.maiores[i], "%6.2f s  %.70s", maiores[i].first,
                      umaLinha(textos.at(maiores[i].second)).c_str());
        f.segundosMaiores += maiores[i].first;
    }
    f.preparados = static_cast<long>(preparados->statements().size());
    preparados.reset();
    f.picoKb = picoKb();
    f.anonimaKb = statusKb("RssAnon:");
    base.setHandle(0);
    s.closeHandle(h);
    return f;
}

// ---- the floor

// A field as the file writes it, by its kind: 't' text, 'i' a whole number, 'v' an amount with
// two decimals and a comma, 'q' a quantity with five, 'd' a date as ddmmyyyy.
void formata(sqlite3_stmt *st, int i, char tipo, std::string &linha) {
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return;
    char b[64];
    switch (tipo) {
    case 'i':
        std::snprintf(b, sizeof b, "%lld", static_cast<long long>(sqlite3_column_double(st, i)));
        break;
    case 'v':
    case 'q': {
        std::string t = db::numbers::pointFixed(sqlite3_column_double(st, i), tipo == 'v' ? 2 : 5);
        std::replace(t.begin(), t.end(), '.', ',');
        linha += t;
        return;
    }
    case 'd': {
        const db::dates::Parts d = db::dates::decode(db::DateTime{sqlite3_column_double(st, i)});
        std::snprintf(b, sizeof b, "%02d%02d%04d", d.day, d.month, d.year);
        break;
    }
    default:
        linha.append(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                     static_cast<size_t>(sqlite3_column_bytes(st, i)));
        return;
    }
    linha += b;
}

// The month read once by plain SQLite and written as lines: one ordered query per header table
// with the columns C100 writes, one per item table (joined to its headers for the period) with
// the columns C170 writes, each field formatted as the file writes it, a line per row.
Figuras piso(const std::string &banco) {
    Figuras f;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(banco.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw db::Error("cannot open " + banco);
    std::FILE *saida = std::fopen((banco + ".piso.txt").c_str(), "wb");
    std::setvbuf(saida, nullptr, _IOFBF, 1 << 16);
    const double inicio = db::dates::encode(2024, 3, 1).days,
                 fim = db::dates::encode(2024, 4, 1).days;
    struct Leitura {
        const char *tabela, *data, *itens, *chave;
    };
    // The columns and their kinds, in the order of the lines.
    const char *const cabecalho = "nota.EMISSAO_PROPRIA, nota.ID_ENTIDADE, nota.MODELO, "
                                  "nota.SITUACAO, nota.SERIE, nota.DOCUMENTO, nota.CHAVE_ACESSO, "
                                  "nota.DATA_EMISSAO, nota.DATA_SAIDA_ENTRADA, nota.VALOR_TOTAL, "
                                  "nota.MODALIDADE_FRETE";
    const char *const tiposCabecalho = "iittttiddvi";
    const char *const item =
        "item.SEQUENCIA, item.CODIGO_PRODUTO, item.CODIGO_MATERIAL, item.DESCRICAO, "
        "item.QUANTIDADE, item.UNIDADE_MEDIDA, item.TOTAL_ITEM, item.VALOR_DESCONTO, "
        "item.IND_MOV, item.CST_ICMS, item.CFOP, item.BASE_CALCULO_ICMS, item.ALIQUOTA_ICMS, "
        "item.VALOR_ICMS, item.BASE_CALCULO_ICMS_ST, item.ALIQUOTA_ICMS_ST, "
        "item.VALOR_ICMS_ST, item.CST_IPI, item.BASE_CALCULO_IPI, item.ALIQUOTA_IPI, "
        "item.VLR_IPI_ITEM, item.COD_CTA_ITEM";
    const char *const tiposItem = "iiitqtvvititvvvvvtvvvt";
    std::vector<std::pair<std::string, const char *>> consultas;
    char sql[2048];
    for (const Leitura &l : {Leitura{"KORVA_MAT.NOTA_ENTRADA", "DATA_SAIDA_ENTRADA",
                                     "KORVA_MAT.ITEM_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"},
                             Leitura{"KORVA_MAT.NOTA_SAIDA", "DATA_EMISSAO",
                                     "KORVA_VEN.ITEM_SAIDA_PRODUTO", "SEQUENCIAL_NOTA_SAIDA"},
                             Leitura{"KORVA_MAT.NOTA_SAIDA", "DATA_EMISSAO",
                                     "KORVA_MAT.ITEM_NOTA_SERVICO", "SEQUENCIAL_NOTA_SAIDA"}}) {
        if (std::strcmp(l.itens, "KORVA_MAT.ITEM_NOTA_SERVICO") != 0) {
            std::snprintf(sql, sizeof sql,
                          "SELECT %s FROM \"%s\" nota WHERE nota.CODIGO_EMPRESA = 1 AND "
                          "nota.%s >= ?1 AND nota.%s < ?2 ORDER BY nota.ID_NOTA_FISCAL",
                          cabecalho, l.tabela, l.data, l.data);
            consultas.emplace_back(sql, tiposCabecalho);
        }
        std::snprintf(sql, sizeof sql,
                      "SELECT %s FROM \"%s\" nota JOIN \"%s\" item ON item.%s = nota.%s WHERE "
                      "nota.CODIGO_EMPRESA = 1 AND nota.%s >= ?1 AND nota.%s < ?2 ORDER BY "
                      "nota.ID_NOTA_FISCAL, item.ID_ITEM_NOTA",
                      item, l.tabela, l.itens, l.chave, l.chave, l.data, l.data);
        consultas.emplace_back(sql, tiposItem);
    }
    const auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = cpuSegundos();
    std::string linha;
    for (const auto &[c, tipos] : consultas) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, c.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw db::Error(sqlite3_errmsg(db));
        if (sqlite3_column_count(st) != static_cast<int>(std::strlen(tipos)))
            throw db::Error("the floor's kinds do not match its columns: " + c);
        sqlite3_bind_double(st, 1, inicio);
        sqlite3_bind_double(st, 2, fim);
        ++f.abertos;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++f.lidas;
            linha = tipos == tiposCabecalho ? "|C100|" : "|C170|";
            for (int i = 0; tipos[i]; ++i) {
                formata(st, i, tipos[i], linha);
                linha += '|';
            }
            linha += "\r\n";
            std::fwrite(linha.data(), 1, linha.size(), saida);
            ++f.linhas;
        }
        sqlite3_finalize(st);
    }
    if (std::fclose(saida) != 0)
        throw db::Error("cannot write " + banco + ".piso.txt");
    f.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpu = cpuSegundos() - cpu0;
    f.preparados = static_cast<long>(consultas.size());
    f.picoKb = picoKb();
    f.anonimaKb = statusKb("RssAnon:");
    sqlite3_close(db);
    std::filesystem::remove(banco + ".piso.txt");
    return f;
}

// The first write and a second one in the same process, on a new connection.
struct DuasEscritas {
    Figuras primeira, segunda;
};

void falha(Figuras &f) {
    f.falhou = true;
}
void falha(DuasEscritas &d) {
    d.primeira.falhou = d.segunda.falhou = true;
}

// A database file with its write-ahead log and shared-memory index.
void removeBanco(const std::string &banco) {
    for (const char *sufixo : {"", "-wal", "-shm"})
        std::filesystem::remove(banco + sufixo);
}

// Runs `passo` in a child process and brings back its figures.
template <class Passo> auto filho(Passo passo) {
    using Resultado = decltype(passo());
    int canal[2];
    if (pipe(canal) != 0)
        std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(canal[0]);
        Resultado f{};
        try {
            f = passo();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "efd_bench: %s\n", e.what());
            falha(f);
        }
        if (write(canal[1], &f, sizeof f) != sizeof f)
            std::_Exit(1);
        std::_Exit(0);
    }
    close(canal[1]);
    Resultado f{};
    if (read(canal[0], &f, sizeof f) != sizeof f)
        falha(f);
    close(canal[0]);
    waitpid(pid, nullptr, 0);
    return f;
}

// The generator's month with every case (--cases).
bool casos = false;

// A month of `documentos` documents, March 2024, with its assessment; with `doAno` the other
// eleven months of the year after it, each as large, so March's rows are the same in both.
std::string gera(int documentos, bool doAno = false) {
    const std::string banco =
        (std::filesystem::temp_directory_path() /
         ("efd_bench_" + std::to_string(getpid()) + "_" + std::to_string(documentos) +
          (doAno ? "_ano" : "") + (casos ? "_casos" : "") + ".db"))
            .string();
    removeBanco(banco);
    auto &s = db::Session::defaultSession();
    db::Handle h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=KORVA", "CREATE=1"});
    erpdb::GeneratorOptions o;
    o.documents = documentos;
    o.everyCase = casos;
    erpdb::generateMonth(s.connection(h), o);
    for (int mes = 1; doAno && mes <= 12; ++mes)
        if (mes != o.month) {
            erpdb::GeneratorOptions outro = o;
            outro.month = mes;
            outro.seed = static_cast<unsigned>(mes + 100);
            erpdb::generateMonth(s.connection(h), outro);
        }
    erpdb::Builder(s.connection(h))
        .addAssessment(1, 2024, 3, {{"NOME_CONTADOR", "Contador"}, {"CPF_CONTADOR", 1234567890.0}});
    s.closeHandle(h);
    return banco;
}

std::string conteudo(const std::string &arquivo) {
    std::FILE *f = std::fopen(arquivo.c_str(), "rb");
    std::string s;
    if (!f)
        return s;
    char b[1 << 16];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;)
        s.append(b, n);
    std::fclose(f);
    return s;
}

void imprime(const char *nome, const Figuras &f) {
    std::printf("  %-13s %8.2f s, %7ld lines, %7.0f lines/s, %8ld statements opened, %9ld rows "
                "read, %4ld distinct texts, peak %7ld KiB, RssAnon %7ld KiB%s\n",
                nome, f.segundos, f.linhas, f.linhas / std::max(f.segundos, 1e-9), f.abertos,
                f.lidas, f.preparados, f.picoKb, f.anonimaKb, f.falhou ? " FAILED" : "");
}

// March written alone and inside its year: the ratio of the times and whether the files agree.
int doAno(int documentos) {
    const std::string so = gera(documentos), ano = gera(documentos, true);
    for (const std::string &banco : {so, ano})
        std::filesystem::copy_file(banco, banco + ".ref",
                                   std::filesystem::copy_options::overwrite_existing);
    const Figuras a = filho([&] { return escreve(so, so + ".calls"); });
    const Figuras b = filho([&] { return escreve(ano, ano + ".calls"); });
    // Where the year costs more: the replay's costliest queries in each database.
    const Figuras ra = filho([&] { return repete(so + ".ref", so + ".calls"); });
    const Figuras rb = filho([&] { return repete(ano + ".ref", ano + ".calls"); });
    const bool iguais = !a.falhou && !b.falhou && conteudo(so + ".txt") == conteudo(ano + ".txt");
    std::printf("March of %d documents:\n", documentos);
    imprime("alone", a);
    imprime("in its year", b);
    std::printf("  in its year / alone: %.2f (goal: at most 1.15); files %s\n",
                b.segundos / std::max(a.segundos, 1e-9), iguais ? "identical" : "DIFFER");
    for (const auto &[nome, r] : {std::pair{"alone", &ra}, std::pair{"in its year", &rb}}) {
        std::printf("  reference %-11s %8.2f s\n", nome, r->segundos);
        for (const auto &m : r->maiores)
            if (m[0])
                std::printf("    query %s\n", m);
    }
    for (const std::string &banco : {so, ano}) {
        removeBanco(banco);
        removeBanco(banco + ".ref");
        std::filesystem::remove(banco + ".calls");
        std::filesystem::remove(banco + ".txt");
    }
    return iguais ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    // --cases is this bench's own; the rest are the months' options.
    std::vector<char *> argumentos;
    for (int i = 0; i < argc; ++i)
        if (i > 0 && std::strcmp(argv[i], "--cases") == 0)
            casos = true;
        else
            argumentos.push_back(argv[i]);
    const auto [documentos, ano] = leOpcoesMes(static_cast<int>(argumentos.size()),
                                               argumentos.data(), 100000, 10, "efd_bench");
    if (ano)
        return doAno(documentos);
    const int base = std::min(10000, documentos / 10);
    Figuras escritorBase{}, escritor{};
    // The better of the writer's two writes, wall and CPU, at each month.
    double melhorBase = 0, melhor = 0, melhorCpuBase = 0, melhorCpu = 0;
    bool concordam = true;
    for (int n : {base, documentos}) {
        const std::string banco = gera(n), copia = banco + ".ref", gravacao = banco + ".calls";
        std::filesystem::copy_file(banco, copia, std::filesystem::copy_options::overwrite_existing);
        // The floor's best of three runs: on a shared machine one run can take three times
        // another.
        Figuras p = filho([&] { return piso(banco); });
        for (int i = 0; i < 2; ++i)
            if (const Figuras outro = filho([&] { return piso(banco); });
                !outro.falhou && outro.segundos < p.segundos)
                p = outro;
        const DuasEscritas d = filho([&] {
            DuasEscritas d;
            d.primeira = escreve(banco, gravacao);
            d.segunda = escreve(banco, gravacao + ".2");
            return d;
        });
        const Figuras &w = d.primeira;
        const Figuras r = filho([&] { return repete(copia, gravacao); });
        const bool iguais = !w.falhou && !r.falhou && w.abertos == r.abertos && w.lidas == r.lidas;
        auto razao = [](const Figuras &a, const Figuras &b) {
            return a.segundos / std::max(b.segundos, 1e-9);
        };
        std::printf("%d documents:\n", n);
        imprime("writer", w);
        imprime("second write", d.segunda);
        imprime("reference", r);
        imprime("floor", p);
        for (const auto &m : r.maiores)
            if (m[0])
                std::printf("    reference's query %s\n", m);
        // What the floor is measured against, part by part.
        const double resto = r.segundos - r.segundosCopias - r.segundosMaiores;
        std::printf("    reference's copies of the month %.2f s (%.2f times the floor); the rest "
                    "of the replay %.2f s (%.2f times the floor)\n",
                    r.segundosCopias, r.segundosCopias / std::max(p.segundos, 1e-9), resto,
                    resto / std::max(p.segundos, 1e-9));
        std::printf("  writer / reference: %.2f (goal: at most 2); statements and rows %s\n",
                    razao(w, r), iguais ? "agree" : "DIFFER");
        std::printf("  writer / floor: %.2f (goal: at most 4); the better of the two writes: "
                    "%.2f\n",
                    razao(w, p),
                    std::min(w.segundos, d.segunda.segundos) / std::max(p.segundos, 1e-9));
        std::printf("  second write / first: %.2f (goal: at most 1.2)\n", razao(d.segunda, w));
        const double cpuMelhor = std::min(w.cpu, d.segunda.cpu);
        std::printf("  CPU (user + system): writer %.2f s, second write %.2f s, floor %.2f s; "
                    "the better write / floor: %.2f (goal: at most %d)\n",
                    w.cpu, d.segunda.cpu, p.cpu, cpuMelhor / std::max(p.cpu, 1e-9), casos ? 8 : 6);
        (n == documentos ? melhor : melhorBase) = std::min(w.segundos, d.segunda.segundos);
        (n == documentos ? melhorCpu : melhorCpuBase) = cpuMelhor;
        std::fflush(stdout);
        concordam = concordam && iguais;
        (n == documentos ? escritor : escritorBase) = w;
        for (const std::string &b : {banco, copia})
            removeBanco(b);
        for (const std::string &f : {gravacao, gravacao + ".2", banco + ".txt"})
            std::filesystem::remove(f);
    }
    std::printf("writer's private memory (RssAnon) from %d to %d documents: %ld to %ld KiB, "
                "growth %ld KiB (goal: flat, under 32 MiB)\n",
                base, documentos, escritorBase.anonimaKb, escritor.anonimaKb,
                escritor.anonimaKb - escritorBase.anonimaKb);
    std::printf("writer's growth from %d to %d documents (the better of two writes): %.2f in "
                "wall time, %.2f in CPU time (goal: at most %.0f)\n",
                base, documentos, melhor / std::max(melhorBase, 1e-9),
                melhorCpu / std::max(melhorCpuBase, 1e-9), 1.1 * documentos / std::max(base, 1));
    return concordam ? 0 : 1;
}
