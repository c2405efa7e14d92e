#include "module/data_module.h"

#include "platform/db/error.h"
#include "platform/db/query.h"
#include "ui/application.h"
#include "ui/gridtexts.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace modulo {

namespace {

// The design-time parameters; the host's list replaces them all at DBSync. The server, the
// login and its password are the installation's and are never kept here.
const char *const kParametrosProjeto[] = {
    "NET PROTOCOL=TNS",          "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8",
    "LANGDRIVER=BLLT1PT0",       "SQLQRYMODE=SERVER",    "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
    "SCHEMA CACHE TIME=-1",      "MAX ROWS=-1",          "BATCH COUNT=200",
    "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=",    "ENABLE BCD=FALSE",
    "ENABLE INTEGERS=FALSE",     "LIST SYNONYMS=NONE",   "ROWSET SIZE=20",
    "BLOBS TO CACHE=6144",       "BLOB SIZE=8192",       "DEFAULT COMPANY=1",
};

const char *const kSenhaPapelPadrao = "korva_user";

void DefineEmpresa(double empresa) {
    db::Query q("Data_Base");
    q.sql().add("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(empresa);
    q.execSql();
}

} // namespace

std::string PastaPrograma() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path().string() : exe.parent_path().string();
}

std::string ArquivoTraducaoGrid() {
    return (std::filesystem::path(PastaPrograma()) / "traducaodevexpress.ini").string();
}

std::string SenhaPapelAplicacao() {
    const char *s = std::getenv("KORVA_ROLE_PASSWORD");
    return s && *s ? std::string(s) : std::string(kSenhaPapelPadrao);
}

long long ParametroInteiro(const db::Database &database, const std::string &nome,
                           long long padrao) {
    const std::string texto = database.paramValue(nome);
    long long n = 0;
    const char *fim = texto.data() + texto.size();
    auto [p, ec] = std::from_chars(texto.data(), fim, n);
    return texto.empty() || ec != std::errc() || p != fim ? padrao : n;
}

TDataModule_Library::TDataModule_Library()
    : siLangDispatcher_Main(ui::LanguageDispatcher::global()) {
    Database1.setDatabaseName("Data_Base");
    Database1.setDriverName("ORACLE");
    Database1.setParams({std::begin(kParametrosProjeto), std::end(kParametrosProjeto)});
    Database1.afterConnect = [this](db::Database &d) { Database1AfterConnect(d); };
    siLangDispatcher_Main.setLanguage(ui::Language::Portuguese);
    DataModuleCreate();
}

void TDataModule_Library::DataModuleCreate() {
    const std::string arquivo = ArquivoTraducaoGrid();
    std::error_code ec;
    if (!std::filesystem::exists(arquivo, ec))
        return;
    ui::guarded([&] {
        if (!ui::loadGridTexts(arquivo))
            throw db::Error("Cannot read the grid texts file " + arquivo);
    });
}

void TDataModule_Library::Database1AfterConnect(db::Database &) {
    db::Query q("Data_Base");
    q.sql().add("SET ROLE KORVA_USER IDENTIFIED BY " + SenhaPapelAplicacao());
    q.execSql();
    q.setSql("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    q.execSql();
    const std::string texto = Database1.paramValue("DEFAULT COMPANY");
    double empresa = 1;
    const char *fim = texto.data() + texto.size();
    auto [p, ec] = std::from_chars(texto.data(), fim, empresa);
    if (texto.empty() || ec != std::errc() || p != fim)
        empresa = 1;
    DefineEmpresa(empresa);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    DefineEmpresa(codigo_empresa);
}

} // namespace modulo
