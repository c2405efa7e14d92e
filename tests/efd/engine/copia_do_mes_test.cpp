#include "efd/engine/motor_fixture.h"

#include "efd/v018/layout.h"

#include "erpdb/generator.h"
#include "platform/db/error.h"

#include <algorithm>
#include <functional>

// The run reads its month's documents once: what another user does to the month while it runs
// is not in its file, and once it ends (also when it fails) its connection reads the
// documents as they are.
class CopiaDoMes : public MotorFixture {
protected:
    CopiaDoMes() {
        servidor = ::testing::TempDir() + "copia_do_mes_" + std::to_string(::getpid()) + ".db";
    }
    void SetUp() override {
        MotorFixture::SetUp();
        erpdb::GeneratorOptions marco;
        marco.documents = 40;
        erpdb::generateMonth(conn(), marco);
        erpdb::Builder(conn()).addAssessment(
            1, 2024, 3, {{"NOME_CONTADOR", "Contador"}, {"CPF_CONTADOR", 1234567890.0}});
        id.setSql("SELECT MAX(ID_APURACAO_ICMS) FROM KORVA_FIS.APURACAO_ICMS");
        id.open();
        valores = {{"codigo_empresa", db::Value(1.0)},
                   {"data_inicial", db::Value(db::dates::encode(2024, 3, 1))},
                   {"data_final", db::Value(db::dates::encode(2024, 3, 31))},
                   {"id_apuracao_icms", db::Value(id.field(0).asFloat())},
                   {"codigo_finalidade", db::Value(0)}};
        id.close();
    }
    std::string escreve(const efd::Layout &layout) {
        conn().execute("DELETE FROM KORVA.CLAUSULA_IN", {});
        return gera(layout, valores);
    }
    // An outgoing note of 15/03/2024 numbered `numero`, added by another user.
    void outroUsuarioLanca(long numero) {
        auto outra = db::defaultBackend().open({{"SERVER NAME", servidor}});
        auto entidade = outra->query("SELECT MIN(ID_ENTIDADE) FROM KORVA_VEN.ENTIDADE", {});
        ASSERT_TRUE(entidade->next());
        erpdb::NoteData n;
        n.entity = static_cast<long>(entidade->value(0).toInteger());
        n.number = numero;
        n.issued = db::dates::encode(2024, 3, 15);
        erpdb::ItemData item;
        item.unitPrice = 123.45;
        item.icmsRate = 12;
        erpdb::Builder(*outra).addOutgoing(n, {item});
    }
    // The items of the note of that number the run's connection reads in March.
    long long itensNoMes(long numero) {
        db::Query q;
        q.setSql("SELECT COUNT(*) FROM KORVA_FIS.V_NOTA_SAIDA_ICMS N WHERE N.DOCUMENTO = :n "
                 "AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < :data_final + 1");
        q.paramByName("n").setAsFloat(static_cast<double>(numero));
        q.paramByName("data_inicial").setAsDateTime(db::dates::encode(2024, 3, 1));
        q.paramByName("data_final").setAsDateTime(db::dates::encode(2024, 3, 31));
        q.open();
        return q.field(0).asInteger();
    }
    long long copias() {
        db::Query q;
        q.setSql("SELECT COUNT(*) FROM SQLITE_TEMP_SCHEMA WHERE NAME LIKE 'KORVA_FIS.V_NOTA%'");
        q.open();
        return q.field(0).asInteger();
    }
    // Layout 3.1.6 with a step of its own at the start of block C.
    static efd::Layout comPassoNoBlocoC(std::function<void()> passo) {
        efd::Layout l = efd::Layout316();
        auto c = std::find_if(l.blocos.begin(), l.blocos.end(),
                              [](const efd::Bloco &b) { return b.abertura.codigo == "C001"; });
        EXPECT_NE(c, l.blocos.end());
        c->antes.insert(c->antes.begin(),
                        efd::Acao{"teste", [passo](efd::Execucao &) { passo(); }});
        return l;
    }
    db::Query id;
    std::vector<std::pair<std::string, db::Value>> valores;
};

TEST_F(CopiaDoMes, ANoteAnotherUserAddsDuringTheRunIsNotInItsFileAndStaysInTheDatabase) {
    const std::string antes = escreve(efd::Layout316());
    ASSERT_NE(antes.find("|C100|"), std::string::npos);
    const std::string durante = escreve(comPassoNoBlocoC([this] { outroUsuarioLanca(987654); }));
    EXPECT_EQ(durante, antes);
    EXPECT_EQ(itensNoMes(987654), 1);
    EXPECT_EQ(copias(), 0);
    const std::string depois = escreve(efd::Layout316());
    EXPECT_NE(depois.find("|987654|"), std::string::npos);
    EXPECT_EQ(antes.find("|987654|"), std::string::npos);
}

TEST_F(CopiaDoMes, AFailedRunLeavesNoCopyAndTheNextRunWritesTheSameFile) {
    const std::string antes = escreve(efd::Layout316());
    EXPECT_THROW(escreve(comPassoNoBlocoC([] { throw db::Error("disco cheio"); })), db::Error);
    EXPECT_EQ(copias(), 0);
    outroUsuarioLanca(987655);
    EXPECT_EQ(itensNoMes(987655), 1);
    const std::string depois = escreve(efd::Layout316());
    EXPECT_NE(depois.find("|987655|"), std::string::npos);
    EXPECT_EQ(escreve(comPassoNoBlocoC([] {})), depois);
}
