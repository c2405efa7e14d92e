/*
 * Gives each engine test its own database and output path, and turns a run of a layout into bytes
 * and lines that can be compared. SetUp opens the connection, creates the schema on it and
 * attaches it to a named Database; TearDown releases them in the opposite order. A test calls
 * gera, splits the result with linhas and reads the filed counts with chave2. A test that compares
 * the counts of two runs deletes the rows of KORVA.CLAUSULA_IN between them.
 */
#pragma once

#include "efd/engine/motor.h"

#include "common/texto_arquivo.h"
#include "erpdb/builders.h"
#include "erpdb/schema.h"
#include "platform/db/database.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A fresh stand-in database as "Data_Base" and an output file for the engine.
class MotorFixture : public ::testing::Test {
protected:
    // servidor is read here, so a fixture that wants a database file must set it before SetUp
    // runs, for example in its constructor.
    void SetUp() override {
        handle = db::Session::defaultSession().openHandle(
            {"SERVER NAME=" + servidor, "USER NAME=TESTE", "CREATE=1"});
        erpdb::createSchema(conn());
        database = std::make_unique<db::Database>();
        database->setDatabaseName("Data_Base");
        database->setHandle(handle);
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests hold a slash, which would be taken for a directory in the
        // path; the process id keeps parallel runs apart.
        std::replace(nome.begin(), nome.end(), '/', '_');
        caminho =
            ::testing::TempDir() + "motor_" + nome + "_" + std::to_string(::getpid()) + ".txt";
    }
    void TearDown() override {
        // The Database refers to the handle, so it goes before the handle is closed.
        database.reset();
        db::Session::defaultSession().closeHandle(handle);
        std::remove(caminho.c_str());
        if (servidor != ":memory:")
            std::remove(servidor.c_str());
    }
    db::Connection &conn() { return db::Session::defaultSession().connection(handle); }
    // The database file; a test that looks through a second connection names a file.
    std::string servidor = ":memory:";

    // Runs the whole layout (blocks and block 9) and returns the file's bytes.
    std::string gera(const efd::Layout &layout,
                     const std::vector<std::pair<std::string, db::Value>> &valores = {}) {
        {
            // The inner block destroys the run and then the text file before the path is opened
            // again for reading.
            common::TextFile arquivo(caminho);
            efd::Execucao e(layout, arquivo);
            for (const auto &[nome, valor] : valores)
                e.define(nome, valor);
            e.escreveArquivo();
        }
        // Binary mode keeps the CR LF pairs and the single-byte accented letters as written.
        std::ifstream in(caminho, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> linhas(const std::string &bytes) {
        std::vector<std::string> out;
        size_t p = 0;
        // p stays just after the last CR LF: "a\r\nb\r\n" gives a and b and leaves p at 6, the
        // size. An unfinished last line is left out and fails the check below.
        for (size_t q; (q = bytes.find("\r\n", p)) != std::string::npos; p = q + 2)
            out.push_back(bytes.substr(p, q - p));
        EXPECT_EQ(p, bytes.size()) << "the file ends with CR LF";
        return out;
    }
    // Key-2 rows in the order they were filed.
    std::vector<std::string> chave2() {
        db::Query q;
        q.setSql("SELECT CARACTER, NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY ROWID");
        q.open();
        std::vector<std::string> out;
        for (; !q.eof(); q.next())
            out.push_back(q.field(0).asString() + "=" + q.field(1).asString());
        return out;
    }

    db::Handle handle = 0;
    std::unique_ptr<db::Database> database;
    std::string caminho;
};
