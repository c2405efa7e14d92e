#include "efd/engine/escritor_fixture.h"

#include "common/texto_arquivo.h"
#include "erpdb/demo.h"

#include <map>
#include <set>

namespace {

// Block C's records with the field counts of the published layout 3.1.6.
const std::map<std::string, int> kCamposBlocoC = {
    {"C001", 2},  {"C100", 29}, {"C101", 4},  {"C110", 3},  {"C113", 10}, {"C114", 6},
    {"C115", 10}, {"C116", 6},  {"C120", 6},  {"C130", 8},  {"C140", 7},  {"C141", 4},
    {"C160", 7},  {"C170", 38}, {"C172", 4},  {"C190", 12}, {"C191", 4},  {"C195", 3},
    {"C197", 8},  {"C400", 5},  {"C405", 7},  {"C410", 3},  {"C420", 5},  {"C460", 10},
    {"C470", 11}, {"C490", 8},  {"C500", 40}, {"C510", 21}, {"C590", 11}, {"C800", 17},
    {"C850", 8},  {"C855", 3},  {"C860", 6},  {"C890", 8},  {"C895", 3},  {"C990", 2}};

} // namespace

class BlocoCDemo : public EscritorFixture {
protected:
    // The lines of block C in the file of March 2024 of a company of the demo.
    std::vector<std::string> marco(int empresa) {
        const long id = escalar("SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS WHERE "
                                "CODIGO_EMPRESA = " +
                                std::to_string(empresa) +
                                " AND DATA_INICIAL = TO_DATE('01/03/2024', 'DD/MM/YYYY') "
                                "AND DATA_FINAL = TO_DATE('31/03/2024', 'DD/MM/YYYY')")
                            .toInteger();
        efd::TF_ExportacaoEFD316 f(nullptr, empresa, static_cast<int>(id), 1, data(2024, 3, 1),
                                   data(2024, 3, 31), caminho, std::nullopt);
        f.showModeless();
        ui::guarded([&] { f.B_Imprime->click(); });
        guardaArtefato();
        EXPECT_TRUE(f.ArquivoGerado()) << (mensagens.empty() ? "" : mensagens.back());
        std::vector<std::string> out;
        for (const std::string &l : linhas())
            if (l.rfind("|C", 0) == 0)
                out.push_back(common::Windows1252ParaUtf8(l));
        return out;
    }
};

TEST_F(BlocoCDemo, TheMarchFilesOfCompanies1And3HoldEveryRecordOfBlockCAtItsFieldCount) {
    erpdb::buildDemoDatabase(conn());
    std::set<std::string> vistos;
    for (int empresa : {1, 3})
        for (const std::string &l : marco(empresa)) {
            if (std::getenv("MOSTRA"))
                std::printf("%s\n", l.c_str());
            const std::string codigo = l.substr(1, 4);
            const long campos = std::count(l.begin(), l.end(), '|') - 1;
            ASSERT_TRUE(kCamposBlocoC.count(codigo)) << l;
            EXPECT_EQ(campos, kCamposBlocoC.at(codigo)) << l;
            vistos.insert(codigo);
        }
    std::set<std::string> todos;
    for (const auto &[codigo, campos] : kCamposBlocoC)
        todos.insert(codigo);
    EXPECT_EQ(vistos, todos);
}

// The six parts of C197 between the two files: company 1's gloves (rate differential,
// presumed credit under its own code and relief, an informative code, of an incoming item) and
// first sale (FUNDERSUL), company 3's sale with presumed credit and relieved ICMS.
TEST_F(BlocoCDemo, TheMarchFilesWriteEachPartOfC197) {
    erpdb::buildDemoDatabase(conn());
    std::vector<std::string> c197;
    for (int empresa : {1, 3})
        for (const std::string &l : marco(empresa))
            if (l.rfind("|C197|", 0) == 0)
                c197.push_back(l);
    EXPECT_EQ(c197, (std::vector<std::string>{
                        "|C197|MS10000001|CRÉDITO PRESUMIDO||11100,00|2,00|222,00|0,00|",
                        "|C197|MS40000001||1012|0,00|10,00|1110,00|0,00|",
                        "|C197|MS90000007|ICMS DESONERADO||11100,00|7,00|777,00|0,00|",
                        "|C197|MS70000002||1003|0,00|0,00|718,20|0,00|",
                        "|C197|MS70000002||1005|0,00|0,00|933,75|0,00|",
                        "|C197|GO10000001|CRÉDITO PRESUMIDO||32800,00|3,00|984,00|0,00|",
                        "|C197|GO90000007|ICMS DESONERADO||32800,00|12,00|3936,00|0,00|"}));
}
