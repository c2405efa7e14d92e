#include "fixture.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// Rights and visibility per user, read on connections of different users to one file.
class RightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One file per process: ctest runs the tests of this file side by side.
        path = (std::filesystem::temp_directory_path() /
                ("erpdb_rights_test_" + std::to_string(::getpid()) + ".db"))
                   .string();
        std::remove(path.c_str());
        auto &s = db::Session::defaultSession();
        const auto h = s.openHandle({"SERVER NAME=" + path, "USER NAME=KORVA", "CREATE=1"});
        erpdb::createSchema(s.connection(h));
        erpdb::Builder b(s.connection(h));
        for (int code : {1, 2, 3}) {
            erpdb::CompanyData c;
            c.code = code;
            b.addCompany(c);
        }
        b.addUser("GERENTE", false, false, false, {}, true);
        b.addUser("ASSISTENTE", false, false, true, {1, 2});
        b.addUser("LEITOR", true, true, true, {3});
        s.closeHandle(h);
    }
    void TearDown() override { std::remove(path.c_str()); }

    std::string ask(const std::string &user, const std::string &sql) {
        auto &s = db::Session::defaultSession();
        const auto h = s.openHandle({"SERVER NAME=" + path, "USER NAME=" + user});
        erpdb::prepareConnection(s.connection(h));
        auto cur = s.connection(h).query(sql, {});
        std::string out;
        while (cur->next())
            out += (out.empty() ? "" : ",") + cur->value(0).toString();
        s.closeHandle(h);
        return out;
    }
    std::string path;
};

TEST_F(RightsTest, RightsComeFromTheConnectedUsersRow) {
    const char *sql = "SELECT NVL(KORVA.PKG_KORVA.get_NO_INSERT, 0) || NVL(KORVA.PKG_KORVA."
                      "get_NO_UPDATE, 0) || NVL(KORVA.PKG_KORVA.get_NO_DELETE, 0) FROM DUAL";
    struct Case {
        const char *user, *rights;
    } cases[] = {{"GERENTE", "000"}, {"ASSISTENTE", "001"}, {"LEITOR", "111"}, {"OUTRO", "000"}};
    for (const auto &c : cases)
        EXPECT_EQ(ask(c.user, sql), c.rights) << c.user;
}

TEST_F(RightsTest, EachUserSeesTheCompaniesGrantedToIt) {
    const char *sql = "SELECT CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA WHERE "
                      "korva.permissao_empresa(CODIGO_EMPRESA) = 1 ORDER BY CODIGO_EMPRESA";
    struct Case {
        const char *user, *companies;
    } cases[] = {{"KORVA", "1,2,3"},
                 {"GERENTE", "1,2,3"},
                 {"ASSISTENTE", "1,2"},
                 {"LEITOR", "3"},
                 {"OUTRO", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ask(c.user, sql), c.companies) << c.user;
}

TEST_F(RightsTest, TheSessionCompanyBelongsToTheConnection) {
    auto &s = db::Session::defaultSession();
    const auto a = s.openHandle({"SERVER NAME=" + path, "USER NAME=GERENTE"});
    const auto b = s.openHandle({"SERVER NAME=" + path, "USER NAME=GERENTE"});
    erpdb::prepareConnection(s.connection(a));
    erpdb::prepareConnection(s.connection(b));
    s.connection(a).execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:e); END;",
                            {{"e", 3, db::DataType::Float}});
    auto company = [&](db::Handle h) {
        auto cur = s.connection(h).query("SELECT KORVA.PKG_KORVA.Get_Empresa FROM DUAL", {});
        cur->next();
        return cur->value(0);
    };
    EXPECT_EQ(company(a).toInteger(), 3);
    EXPECT_TRUE(company(b).isNull());
    s.closeHandle(a);
    s.closeHandle(b);
}

} // namespace
