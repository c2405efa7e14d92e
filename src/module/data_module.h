#pragma once

#include "platform/db/database.h"
#include "ui/translator.h"

#include <string>

namespace modulo {

// The module's one database connection, "Data_Base", on which every query runs, with the
// language dispatcher of the base forms' texts.
class TDataModule_Library {
public:
    TDataModule_Library();
    TDataModule_Library(const TDataModule_Library &) = delete;
    TDataModule_Library &operator=(const TDataModule_Library &) = delete;

    db::Database Database1;
    ui::LanguageDispatcher &siLangDispatcher_Main;

    // Loads the grid texts from "traducaodevexpress.ini" beside the host program, when present.
    void DataModuleCreate();
    // Runs only when Database1 connects by itself: role, session formats, default company.
    void Database1AfterConnect(db::Database &database);
    void SetEmpresa(double codigo_empresa);
};

// The folder of the running program (the host's executable, not this library).
std::string PastaPrograma();
// The grid texts file the data module reads.
std::string ArquivoTraducaoGrid();

// The password of the application role, a setting of the installation: the environment
// variable KORVA_ROLE_PASSWORD, else the installation default. Never shown or logged.
std::string SenhaPapelAplicacao();

// A parameter read as a whole number; `padrao` when missing or not one.
long long ParametroInteiro(const db::Database &database, const std::string &nome, long long padrao);

} // namespace modulo
