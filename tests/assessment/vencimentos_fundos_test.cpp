#include "fixture_apuracao.h"

#include "efd/forms/exportacao.h"

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

// October to December 2024 of company 1 in MS, each month computed and closed on the detail
// form and written by the EFD button. FEEF: 10% of the ICMS relief of the month's sale;
// FUNDERSUL: 1,5% of the cattle bought in MS without ICMS. Both fall due in the next month,
// December's in January of the next year.
//
//                 relief      FEEF      cattle    FUNDERSUL
//   October     1.000,00    100,00   20.000,00       300,00
//   November    1.100,00    110,00   30.000,00       450,00
//   December    1.200,00    120,00   40.000,00       600,00
class VencimentosDosFundos : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::Builder b = builder();
        b.addCompany({.code = 1,
                      .name = "Frigorífico Teste Ltda",
                      .cnpj = "11222333000181",
                      .stateReg = "28.345.678-0",
                      .cep = "79100-000"});
        const long feef = b.addHistory({.description = "FEEF",
                                        .type = "D",
                                        .extraAssessment = true,
                                        .adjustmentCode = "MS050001"});
        const long fundersul = b.addHistory({.description = "FUNDERSUL",
                                             .type = "D",
                                             .extraAssessment = true,
                                             .adjustmentCode = "MS050002"});
        b.insert("KORVA_FIS.PARAMETRO_LIVROS", {{"CODIGO_EMPRESA", 1},
                                                {"ID_HISTORICO_FEEF", feef},
                                                {"PERCENTUAL_FEEF", 10.0},
                                                {"ID_HISTORICO_FUNDERSUL", fundersul},
                                                {"PERCENTUAL_FUNDERSUL", 1.5}});
        const long cliente = b.addEntity({.name = "Atacado Paulista Ltda",
                                          .cpfCnpj = "33444555000172",
                                          .stateReg = "110042490114",
                                          .uf = "SP",
                                          .municipality = 3550308,
                                          .customer = true});
        const long pecuarista = b.addEntity({.name = "Fazenda Boa Vista",
                                             .cpfCnpj = "12345678909",
                                             .stateReg = "283456787",
                                             .uf = "MS",
                                             .municipality = 5002704,
                                             .personType = "F",
                                             .supplier = true});
        for (const Mes &m : meses) {
            erpdb::ItemData vendido;
            vendido.cfop = 6101;
            vendido.unitPrice = 5000;
            vendido.extra = {{"VALOR_DESONERACAO_ICMS", m.desoneracao}};
            b.addOutgoing(
                {.entity = cliente, .number = 100 + m.mes, .issued = data(2024, m.mes, 10)},
                {vendido});
            erpdb::ItemData gado;
            gado.ncm = "01022990";
            gado.cfop = 1101;
            gado.unitPrice = m.gado;
            b.addIncoming(
                {.entity = pecuarista, .number = 200 + m.mes, .issued = data(2024, m.mes, 5)},
                {gado});
        }
        caminho = ::testing::TempDir() + "efd_vencimentos_" + std::to_string(getpid()) + ".txt";
        std::remove(caminho.c_str());
        respostaDialogo = [](const ui::DialogRequest &r) {
            if (auto *f = dynamic_cast<efd::TF_ExportacaoEFD316 *>(r.form)) {
                ui::guarded([f] { f->B_Imprime->click(); });
                return ui::ModalResult::Ok;
            }
            return respondeFechamento(r);
        };
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        ApuracaoFixture::TearDown();
    }
    // The due date of the month's automatic entry of `origem`, as another user reads it.
    std::string vencimento(long id, const char *origem) {
        return visto("SELECT TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM "
                     "KORVA_FIS.APURACAO_ICMS_ITEM WHERE AUTOMATICO = 1 AND ORIGEM = '" +
                     std::string(origem) + "' AND ID_APURACAO_ICMS = " + std::to_string(id));
    }

    struct Mes {
        int mes;
        double desoneracao, gado;
        const char *feef, *fundersul;
        std::vector<std::string> e116;
    };
    const std::vector<Mes> meses = {
        {10,
         1000.00,
         20000.00,
         "05/11/2024",
         "10/11/2024",
         {"|E116|090|100,00|05112024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso "
          "- FEEF/MT|102024|",
          "|E116|090|300,00|10112024|910||||Recolhimento da contribuição destinada ao "
          "FUNDERSUL|102024|"}},
        {11,
         1100.00,
         30000.00,
         "05/12/2024",
         "10/12/2024",
         {"|E116|090|110,00|05122024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso "
          "- FEEF/MT|112024|",
          "|E116|090|450,00|10122024|910||||Recolhimento da contribuição destinada ao "
          "FUNDERSUL|112024|"}},
        {12,
         1200.00,
         40000.00,
         "05/01/2025",
         "10/01/2025",
         {"|E116|090|120,00|05012025|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso "
          "- FEEF/MT|122024|",
          "|E116|090|600,00|10012025|910||||Recolhimento da contribuição destinada ao "
          "FUNDERSUL|122024|"}},
    };
    std::string caminho;
};

TEST_F(VencimentosDosFundos, FallInTheNextMonthAndTheDecembersInTheNextYear) {
    for (const Mes &m : meses) {
        SCOPED_TRACE(m.mes);
        const long id = builder().addAssessment(1, 2024, m.mes,
                                                {{"NOME_CONTADOR", "Luiz Fernando Prado"},
                                                 {"CPF_CONTADOR", 1234567890.0},
                                                 {"CRC_CONTADOR", "MS-012345/O-7"},
                                                 {"DEVOLUCAO_SAIDA_CREDITO_E110", 0}});
        std::remove(caminho.c_str());
        mensagens.clear();
        abreDetalhe(1, id, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            calculaEFecha(d, id);
            d.EdtSalvarEmEFD->setValue(caminho);
            clica(d.SpeedButton10);
        });
        EXPECT_EQ(vencimento(id, "F"), m.feef);
        EXPECT_EQ(vencimento(id, "U"), m.fundersul);
        EXPECT_EQ(visto("SELECT NVL2(DATA_FECHAMENTO, 'fechada', 'aberta') FROM "
                        "KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                        std::to_string(id)),
                  "fechada");
        copiaArtefato(caminho, "EFD_vencimentos-2024-" + std::to_string(m.mes) + ".txt");
        std::vector<std::string> e116;
        for (const std::string &l : linhasEfd(caminho))
            if (l.rfind("|E116|", 0) == 0)
                e116.push_back(l);
        EXPECT_EQ(e116, m.e116) << ::testing::PrintToString(mensagens);
    }
}
