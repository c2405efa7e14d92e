// The EFD writer of layout 3.1.6 on a generated month with its assessment: the file written
// through the engine, without the form, against its reference: the same calls to the database
// engine alone (every query with its binds and every row read, every insert and commit, in
// the writer's order), each field read as text, nothing formatted or written. The writer's
// calls are recorded to a file as it runs; the reference replays them on a copy of the
// database taken before the writer ran. Each run is a child process, so its peak memory is its
// own. Prints, for the month asked (--documents, default 100,000) and for a 10,000-document
// month (a tenth of a smaller one): time, lines, lines per second, statements opened, rows
// read and peak memory of both runs, the writer-to-reference ratio and the growth of the
// writer's peak between the two months.
#include "efd/layout316.h"

#include "common/texto_arquivo.h"
#include "erpdb/builders.h"
#include "erpdb/generator.h"
#include "erpdb/plans.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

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
    long linhas = 0;     // lines of the file (the writer only)
    long abertos = 0;    // statements opened: queries and executions
    long lidas = 0;      // rows read
    long preparados = 0; // distinct statement texts SQLite ran
    long picoKb = 0;
    bool falhou = false;
};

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
    erpdb::StatementRecorder preparados(conexao.interna());
    const auto t0 = std::chrono::steady_clock::now();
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
    f.preparados = static_cast<long>(preparados.statements().size());
    f.picoKb = picoKb();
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
    erpdb::StatementRecorder preparados(c);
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
            const std::uint64_t id = l.numero();
            const std::string &sql = textos.at(l.numero());
            cursores[id] = c.query(sql, l.binds());
            ++f.abertos;
            break;
        }
        case Proxima:
        case Fim: {
            db::Cursor &cur = *cursores.at(l.numero());
            if (cur.next()) {
                ++f.lidas;
                for (int i = 0; i < cur.columnCount(); ++i)
                    campo = cur.value(i).toString();
            }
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
        default:
            throw db::Error("unknown call in the record: " + std::to_string(e));
        }
    }
    cursores.clear();
    f.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.preparados = static_cast<long>(preparados.statements().size());
    f.picoKb = picoKb();
    return f;
}

// Runs `passo` in a child process and brings back its figures.
template <class Passo> Figuras filho(Passo passo) {
    int canal[2];
    if (pipe(canal) != 0)
        std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(canal[0]);
        Figuras f;
        try {
            f = passo();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "efd_bench: %s\n", e.what());
            f.falhou = true;
        }
        if (write(canal[1], &f, sizeof f) != sizeof f)
            std::_Exit(1);
        std::_Exit(0);
    }
    close(canal[1]);
    Figuras f;
    if (read(canal[0], &f, sizeof f) != sizeof f)
        f.falhou = true;
    close(canal[0]);
    waitpid(pid, nullptr, 0);
    return f;
}

std::string gera(int documentos) {
    const std::string banco = (std::filesystem::temp_directory_path() /
                               ("efd_bench_" + std::to_string(documentos) + ".db"))
                                  .string();
    std::filesystem::remove(banco);
    auto &s = db::Session::defaultSession();
    db::Handle h = s.openHandle({"SERVER NAME=" + banco, "USER NAME=KORVA", "CREATE=1"});
    erpdb::GeneratorOptions o;
    o.documents = documentos;
    erpdb::generateMonth(s.connection(h), o);
    erpdb::Builder(s.connection(h))
        .addAssessment(1, 2024, 3, {{"NOME_CONTADOR", "Contador"}, {"CPF_CONTADOR", 1234567890.0}});
    s.closeHandle(h);
    return banco;
}

void imprime(const char *nome, const Figuras &f) {
    std::printf("  %-10s %8.2f s, %7ld lines, %7.0f lines/s, %8ld statements opened, %9ld rows "
                "read, %4ld distinct texts, peak %7ld KiB%s\n",
                nome, f.segundos, f.linhas, f.linhas / std::max(f.segundos, 1e-9), f.abertos,
                f.lidas, f.preparados, f.picoKb, f.falhou ? " FAILED" : "");
}

} // namespace

int main(int argc, char **argv) {
    int documentos = 100000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--documents") == 0)
            documentos = std::atoi(argv[i + 1]);
    if (documentos < 10) {
        std::fprintf(stderr, "usage: efd_bench [--documents N] (N at least 10)\n");
        return 2;
    }
    const int base = std::min(10000, documentos / 10);
    Figuras escritorBase{}, escritor{};
    bool concordam = true;
    double pior = 0;
    for (int n : {base, documentos}) {
        const std::string banco = gera(n), copia = banco + ".ref", gravacao = banco + ".calls";
        std::filesystem::copy_file(banco, copia, std::filesystem::copy_options::overwrite_existing);
        const Figuras w = filho([&] { return escreve(banco, gravacao); });
        const Figuras r = filho([&] { return repete(copia, gravacao); });
        const double razao = w.segundos / std::max(r.segundos, 1e-9);
        const bool iguais = !w.falhou && !r.falhou && w.abertos == r.abertos && w.lidas == r.lidas;
        std::printf("%d documents:\n", n);
        imprime("writer", w);
        imprime("reference", r);
        std::printf("  writer / reference: %.2f (goal: at most 2); statements and rows %s\n", razao,
                    iguais ? "agree" : "DIFFER");
        std::fflush(stdout);
        concordam = concordam && iguais;
        pior = std::max(pior, razao);
        (n == documentos ? escritor : escritorBase) = w;
        for (const std::string &f : {banco, copia, gravacao, banco + ".txt"})
            std::filesystem::remove(f);
    }
    std::printf("writer's peak memory growth from %d to %d documents: %ld KiB (goal: under "
                "32 MiB)\n",
                base, documentos, escritor.picoKb - escritorBase.picoKb);
    return concordam ? 0 : 1;
}
