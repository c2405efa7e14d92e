// Deductions against the balance due, in the three books that have them: the ICMS book
// (QryResumo), the ICMS ST and the DIFAL state columns. The same figures go into each book.
#include "fixture.h"

#include "assessment/resumo_sql.h"

namespace {

db::Bind num(const char *nome, double v) {
    return {nome, v, db::DataType::Float};
}
db::Bind dia(const char *nome, db::DateTime v) {
    return {nome, v, db::DataType::Date};
}

struct Caso {
    const char *nome;
    double debito, credito, deducao;
    double recolher, transportar; // the tax to pay and the credit carried to April
};

const Caso kCasos[] = {
    // Balance due 20.276,44: the deduction pays it and the rest is carried.
    {"deducao_acima_do_saldo_devedor", 30276.44, 10000.00, 25050.00, 0, 4773.56},
    {"deducao_abaixo_do_saldo_devedor", 1234.56, 400.00, 250.00, 584.56, 0},
    {"deducao_igual_ao_saldo_devedor", 900.00, 150.00, 750.00, 0, 0},
    // Credits above the debits: the excess is carried, and the deduction with it.
    {"saldo_credor_com_deducao", 300.00, 1000.00, 120.00, 0, 820.00},
};

void PrintTo(const Caso &c, std::ostream *os) {
    *os << c.nome;
}

class Deducoes : public AssessmentFixture, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        AssessmentFixture::SetUp();
        empresa(1);
        erpdb::Builder b = builder();
        erpdb::EntityData e;
        e.name = "Cliente Paulista";
        e.uf = "SP";
        e.stateReg = "ISENTO";
        cliente = b.addEntity(e);
        erpdb::HistoryData h;
        h.description = "Dedução";
        h.type = "E";
        deducao = b.addHistory(h);
        marco = b.addAssessment(1, 2024, 3);
    }
    // A note of one item carrying `valores`, issued in March unless told.
    void nota(bool saida, int cfop, double icms, double st, const erpdb::Columns &valores,
              db::DateTime emissao = data(2024, 3, 10)) {
        erpdb::NoteData n;
        n.entity = cliente;
        n.number = ++numero;
        n.issued = emissao;
        erpdb::ItemData i;
        i.cfop = cfop;
        i.unitPrice = 100000;
        i.icmsValue = icms;
        i.stValue = st;
        i.extra = valores;
        if (saida)
            builder().addOutgoing(n, {i});
        else
            builder().addIncoming(n, {i});
    }
    void executa(const std::string &procedimento, long id) {
        conn().execute("begin korva_fis." + procedimento + "(p_id_apuracao_icms => :id); end;",
                       {num("id", id)});
    }
    std::map<std::string, db::Value> linha(const std::string &sql, const db::Binds &binds) {
        std::map<std::string, db::Value> r;
        auto cur = conn().query(sql, binds);
        if (cur->next())
            for (int i = 0; i < cur->columnCount(); ++i)
                r[cur->column(i).name] = cur->value(i);
        return r;
    }
    static double n(const db::Value &v) { return v.isNull() ? 0.0 : v.toFloat(); }

    long cliente = 0, deducao = 0, marco = 0, numero = 0;
};

TEST_P(Deducoes, BringTheTaxToPayToZeroAtMostAndCarryTheirExcess) {
    const Caso &c = GetParam();
    // Debits: a sale to São Paulo with ICMS, ST and the destination's DIFAL; credits: a refund
    // of ST (CFOP 2.603) with ICMS and a purchase with DIFAL from there.
    nota(true, 6401, c.debito, c.debito, {{"VALOR_ICMS_INTER_UF_DESTINO", c.debito}});
    nota(false, 2603, c.credito, c.credito, {});
    nota(false, 2556, 0, 0, {{"VALOR_ICMS_INTER_UF_DESTINO", c.credito}});
    executa("pkg_apuracao_icms_st.apurar_icms_st", marco);
    executa("pkg_apuracao_difal.apurar_difal", marco);
    const long st =
        scalar("SELECT ID_APURACAO_ICMS_ST FROM KORVA_FIS.APURACAO_ICMS_ST").toInteger();
    const long difal = scalar("SELECT ID_APURACAO_DIFAL FROM KORVA_FIS.APURACAO_DIFAL WHERE "
                              "ORIGEM = 'D'")
                           .toInteger();
    builder().addAdjustment(marco, deducao, c.deducao);
    builder().insert("KORVA_FIS.APURACAO_ICMS_ST_ITEM", {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                                                         {"ID_APURACAO_ICMS_ST", st},
                                                         {"ID_APURACAO_ICMS", marco},
                                                         {"ID_HISTORICO_ICMS", deducao},
                                                         {"VALOR", c.deducao}});
    builder().insert("KORVA_FIS.APURACAO_DIFAL_ITEM", {{"ID_APURACAO_DIFAL_ITEM", 1},
                                                       {"ID_APURACAO_DIFAL", difal},
                                                       {"ID_HISTORICO_ICMS", deducao},
                                                       {"VALOR", c.deducao}});
    executa("pkg_apuracao_difal.apurar_difal", marco);

    auto icms = linha(apuracao::kSqlQryResumo,
                      {dia("DATA_INICIAL", data(2024, 3, 1)), dia("DATA_FINAL", data(2024, 3, 31)),
                       num("CODIGO_EMPRESA", 1), num("ID_APURACAO", marco)});
    const db::Binds id{num("p_id_apuracao_icms", marco)};
    auto icmsSt = linha(apuracao::kSqlQ_ResumoIcmsST, id);
    auto difalSp = linha(apuracao::kSqlQ_ResumoDIFAL, id);
    struct Livro {
        const char *nome;
        double recolher, transportar;
    } livros[] = {
        {"ICMS", n(icms["IMPOSTO_RECOLHER_ICMS"]), n(icms["SALDOCR_TRANS_SEGUINTE_ICMS"])},
        {"ICMS ST", n(icmsSt["IMPOSTO_RECOLHER_ICMS"]), n(icmsSt["SALDOCR_TRANS_SEGUINTE_ICMS"])},
        {"DIFAL", n(difalSp["IMPOSTO_RECOLHER_DIFAL"]), n(difalSp["SALDOCR_TRANS_SEGUINTE_DIFAL"])},
    };
    for (const Livro &l : livros) {
        SCOPED_TRACE(l.nome);
        EXPECT_DOUBLE_EQ(l.recolher, c.recolher);
        EXPECT_DOUBLE_EQ(l.transportar, c.transportar);
    }

    // April's DIFAL brings forward exactly the credit carried.
    const long abril = builder().addAssessment(1, 2024, 4);
    nota(true, 6401, 0, 0, {{"VALOR_ICMS_INTER_UF_DESTINO", 1.00}}, data(2024, 4, 2));
    executa("pkg_apuracao_difal.apurar_difal", abril);
    EXPECT_DOUBLE_EQ(n(scalar("SELECT SALDO_CREDOR_PERIODO_ANTERIOR FROM KORVA_FIS.APURACAO_DIFAL "
                              "WHERE ORIGEM = 'D' AND ID_APURACAO_ICMS = " +
                              std::to_string(abril))),
                     c.transportar);
}

INSTANTIATE_TEST_SUITE_P(Livros, Deducoes, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
