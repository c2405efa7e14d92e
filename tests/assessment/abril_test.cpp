// April of company 1 worked by hand: a deduction above the balance due, reversals of ICMS, IPI
// and ST credits and debits, a presumed credit and the FEEF it owes. The month is computed and
// closed on the detail form and written by the EFD button; the closing page, the assessment
// row, the book's figures, E110 with its details, E210 and E520 with its E530 lines carry the
// same amounts, and May brings forward what April carries.
//
//                                         ICMS          IPI      ICMS ST (SP)
//   sales                             15.400,00       900,00       2.000,00
//   other debits                       1.200,00       120,00
//   credit reversals                     330,00        45,00          50,00
//   total debit                       16.930,00     1.065,00       2.050,00
//   purchases                          6.100,00       400,00
//   other credits (presumed credit)      600,00        80,00
//   debit reversals                      250,00        35,00
//   credit brought from March          1.650,00
//   total credit                       8.600,00       515,00
//   balance due                        8.330,00       550,00       2.050,00
//   deductions                        10.000,00       700,00
//   tax to pay                             0,00         0,00       2.050,00
//   credit carried to May              1.670,00       150,00
//   FEEF (10% of the presumed credit)     60,00 outside the assessment, on a line of its own
#include "fixture_apuracao.h"

#include "assessment/apuracao_detalhe.h"
#include "assessment/livro_apuracao_sql.h"
#include "assessment/resumo_sql.h"
#include "common/rotinas_texto.h"
#include "efd/forms/exportacao.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

namespace {

db::Bind num(const char *nome, double v) {
    return {nome, v, db::DataType::Float};
}
db::Bind dia(const char *nome, db::DateTime v) {
    return {nome, v, db::DataType::Date};
}

class Abril : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::CompanyData c;
        c.name = "Frigorífico Teste Ltda";
        c.cnpj = "11222333000181";
        c.stateReg = "28.345.678-0";
        c.cep = "79100-000";
        builder().addCompany(c);
        erpdb::Builder b = builder();
        const long cliente = b.addEntity({.name = "Atacado Paulista Ltda",
                                          .cpfCnpj = "33444555000172",
                                          .stateReg = "110042490114",
                                          .uf = "SP",
                                          .municipality = 3550308,
                                          .customer = true});
        const long fornecedor = b.addEntity({.name = "Embalagens Pantanal Ltda",
                                             .cpfCnpj = "44555666000103",
                                             .stateReg = "283456787",
                                             .uf = "MS",
                                             .municipality = 5002704,
                                             .supplier = true});
        auto historico = [&](const char *descricao, const char *tipo, bool estorno,
                             const char *codigo, bool extra = false) {
            return b.addHistory({.description = descricao,
                                 .type = tipo,
                                 .reversal = estorno,
                                 .extraAssessment = extra,
                                 .efdGia = true,
                                 .subitem = "",
                                 .adjustmentCode = codigo});
        };
        const long outrosDebitos = historico("Saída de amostras", "D", false, "MS000003");
        const long estornoCredito = historico("Estorno de crédito", "C", true, "MS010001");
        const long presumido = historico("Crédito presumido", "C", false, "MS020018");
        const long estornoDebito = historico("Estorno de débito", "D", true, "MS030001");
        const long deducao = historico("Dedução - incentivo", "E", false, "MS040001");
        const long feef = historico("FEEF", "D", false, "MS050001", true);
        estornoSt = historico("Estorno de crédito ST", "C", true, "MS110001");
        b.insert("KORVA_FIS.PARAMETRO_LIVROS",
                 {{"CODIGO_EMPRESA", 1}, {"ID_HISTORICO_FEEF", feef}, {"PERCENTUAL_FEEF", 10.0}});

        b.addAssessment(1, 2024, 3,
                        {{"SALDO_CREDOR_TRANSPORTAR", 1650.00},
                         {"DATA_FECHAMENTO", db::dates::encode(2024, 4, 5)},
                         {"USUARIO_FECHAMENTO", "KORVA"}});
        abril = b.addAssessment(1, 2024, 4,
                                {{"NOME_CONTADOR", "Luiz Fernando Prado"},
                                 {"CPF_CONTADOR", 1234567890.0},
                                 {"CRC_CONTADOR", "MS-012345/O-7"},
                                 {"DEVOLUCAO_SAIDA_DEBITO_E110", 0}});

        erpdb::NoteData venda;
        venda.entity = cliente;
        venda.number = 101;
        venda.issued = data(2024, 4, 10);
        erpdb::ItemData v;
        v.cfop = 6401;
        v.unitPrice = 100000;
        v.icmsValue = 15400.00;
        v.ipiValue = 900.00;
        v.stValue = 2000.00;
        v.extra = {{"VALOR_CREDITO_PRESUMIDO", 600.00},
                   {"ID_HISTORICO_CRED_PRESUMIDO", presumido},
                   {"COD_AJUSTE_PRESUMIDO_APURACAO", "MS020018"}};
        b.addOutgoing(venda, {v});
        erpdb::NoteData compra;
        compra.entity = fornecedor;
        compra.number = 7001;
        compra.issued = data(2024, 4, 8);
        erpdb::ItemData cp;
        cp.cfop = 1101;
        cp.unitPrice = 50000;
        cp.icmsValue = 6100.00;
        cp.ipiValue = 400.00;
        b.addIncoming(compra, {cp});

        b.addAdjustment(abril, outrosDebitos, 1200.00, {{"CODIGO_AJUSTE", "MS000003"}});
        b.addAdjustment(abril, estornoCredito, 330.00, {{"CODIGO_AJUSTE", "MS010001"}});
        b.addAdjustment(abril, estornoDebito, 250.00, {{"CODIGO_AJUSTE", "MS030001"}});
        b.addAdjustment(abril, deducao, 10000.00, {{"CODIGO_AJUSTE", "MS040001"}});

        // IPI: other debit, other credit, credit reversal, debit reversal, deduction.
        const std::tuple<int, const char *, const char *, int, const char *, double> ipi[] = {
            {1, "Complemento de IPI", "D", 0, "199", 120.00},
            {2, "Crédito de IPI", "C", 0, "099", 80.00},
            {3, "Estorno de crédito de IPI", "C", 1, "299", 45.00},
            {4, "Estorno de débito de IPI", "D", 1, "399", 35.00},
            {5, "Dedução de IPI", "E", 0, "499", 700.00}};
        for (const auto &[id, texto, tipo, estorno, subitem, valor] : ipi) {
            b.insert("KORVA_FIS.HISTORICO_IPI", {{"ID_HISTORICO_IPI", id},
                                                 {"DESCRICAO", texto},
                                                 {"TIPO", tipo},
                                                 {"ESTORNO", estorno},
                                                 {"CODIGO_SUBITEM", subitem}});
            b.insert("KORVA_FIS.APURACAO_IPI_ITEM", {{"ID_APURACAO_IPI_ITEM", id},
                                                     {"ID_APURACAO_IPI", abril},
                                                     {"ID_HISTORICO_IPI", id},
                                                     {"OBSERVACAO", texto},
                                                     {"VALOR", valor}});
        }
        caminho = ::testing::TempDir() + "efd_abril_" + std::to_string(getpid()) + ".txt";
        std::remove(caminho.c_str());
    }
    void TearDown() override {
        std::remove(caminho.c_str());
        ApuracaoFixture::TearDown();
    }

    // Computes and closes April on the detail form (the ST state's credit reversal typed on
    // its row once the computation made it), then writes the EFD file.
    void calculaFechaEGera() {
        EspiaoProcedimentos espiao({"KORVA_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST"});
        espiao.depois["KORVA_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST"] = [this] {
            builder().insert(
                "KORVA_FIS.APURACAO_ICMS_ST_ITEM",
                {{"ID_APURACAO_ICMS_ST_ITEM", 1},
                 {"ID_APURACAO_ICMS_ST",
                  scalar("SELECT ID_APURACAO_ICMS_ST FROM KORVA_FIS.APURACAO_ICMS_ST")},
                 {"ID_APURACAO_ICMS", abril},
                 {"ID_HISTORICO_ICMS", estornoSt},
                 {"CODIGO_AJUSTE", "MS110001"},
                 {"VALOR", 50.00}});
        };
        respostaDialogo = [](const ui::DialogRequest &r) {
            if (auto *f = dynamic_cast<efd::TF_ExportacaoEFD316 *>(r.form)) {
                ui::guarded([f] { f->B_Imprime->click(); });
                return ui::ModalResult::Ok;
            }
            return respondeFechamento(r);
        };
        abreDetalhe(1, abril, [&](TF_ApuracaoIcmsIPIDetalhe &d) {
            calculaEFecha(d, abril);
            for (const auto &[campo, valor] : paginaFechamento)
                fechamento[campo] = texto(d, campo);
            d.EdtSalvarEmEFD->setValue(caminho);
            clica(d.SpeedButton10);
        });
        std::ifstream in(caminho, std::ios::binary);
        ASSERT_TRUE(in) << "no file; messages: " << ::testing::PrintToString(mensagens);
        copiaArtefato(caminho, "EFD_abril-2024.txt");
        linhas = linhasEfd(caminho);
    }
    static std::string texto(TF_ApuracaoIcmsIPIDetalhe &d, const std::string &nome) {
        return ui::require<ui::DBText>(d, nome).text().toStdString();
    }
    std::vector<std::string> registros(std::initializer_list<const char *> codigos) const {
        std::vector<std::string> out;
        for (const std::string &l : linhas)
            for (const char *c : codigos)
                if (l.rfind("|" + std::string(c) + "|", 0) == 0)
                    out.push_back(l);
        return out;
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

    long abril = 0, estornoSt = 0;
    std::string caminho;
    std::vector<std::string> linhas;
    // The closing page's ICMS and IPI lines and what they show.
    const std::vector<std::pair<std::string, std::string>> paginaFechamento = {
        {"txtVALOR_IMPOSTO_ICMS_DEBITOIcms", "15.400,00"},
        {"txtOUTROS_DEBITOS_ICMSIcms", "1.200,00"},
        {"txtESTORNOS_CREDITO_ICMSIcms", "330,00"},
        {"txtTOTAL_DEBITO_IMPOSTO_ICMSIcms", "16.930,00"},
        {"txtVALOR_IMPOSTO_ICMS_CREDITOIcms", "6.100,00"},
        {"txtOUTROS_CREDITO_ICMSIcms", "600,00"},
        {"txtESTORNOS_DEBITO_ICMSIcms", "250,00"},
        {"txtSALDO_CREDOR_ICMSIcms", "1.650,00"},
        {"txtTOTAL_CREDITO_IMPOSTO_ICMSIcms", "8.600,00"},
        {"txtSALDO_DEVEDOR_ICMSIcms", "8.330,00"},
        {"txtDEDUCAO_ICMSIcms", "10.000,00"},
        {"txtIMPOSTO_RECOLHER_ICMSIcms", "0,00"},
        {"txtSALDOCR_TRANS_SEGUINTE_ICMSIcms", "1.670,00"},
        {"txtDEBITOS_EXTRA_APURACAOIcms", "60,00"},
        {"txtTOTAL_DEBITO_IMPOSTO_IPIIpi", "1.065,00"},
        {"txtTOTAL_CREDITO_IMPOSTO_IPIIpi", "515,00"},
        {"txtSALDO_DEVEDOR_IPIIpi", "550,00"},
        {"txtDEDUCAO_IPIIpi", "700,00"},
        {"txtIMPOSTO_RECOLHER_IPIIpi", "0,00"},
        {"txtSALDOCR_TRANS_SEGUINTE_IPIIpi", "150,00"},
    };
    std::map<std::string, std::string> fechamento;
};

TEST_F(Abril, TheClosingPageTheRowTheBookAndTheFileCarryTheSameFigures) {
    calculaFechaEGera();
    for (const auto &[campo, valor] : paginaFechamento)
        EXPECT_EQ(fechamento[campo], valor) << campo;

    // The assessment row as the closing wrote it.
    const auto icms = linha("SELECT * FROM KORVA_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :ID",
                            {num("ID", abril)});
    const std::pair<const char *, double> linhaIcms[] = {{"VALOR_SAIDA", 15400.00},
                                                         {"ESTORNO_CREDITO", 330.00},
                                                         {"TOTAL_DEBITO", 16930.00},
                                                         {"VALOR_ENTRADA", 6100.00},
                                                         {"ESTORNO_DEBITO", 250.00},
                                                         {"SALDO_CREDOR_PERIODO_ANTERIOR", 1650.00},
                                                         {"TOTAL_CREDITO", 8600.00},
                                                         {"SALDO_DEVEDOR", 8330.00},
                                                         {"DEDUCAO", 10000.00},
                                                         {"IMPOSTO_RECOLHER", 0.00},
                                                         {"SALDO_CREDOR_TRANSPORTAR", 1670.00}};
    for (const auto &[coluna, valor] : linhaIcms)
        EXPECT_DOUBLE_EQ(n(icms.at(coluna)), valor) << coluna;
    const auto ipi = linha("SELECT * FROM KORVA_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = :ID",
                           {num("ID", abril)});
    const std::pair<const char *, double> linhaIpi[] = {
        {"VALOR_SAIDA", 900.00},    {"VALOR_ENTRADA", 400.00},           {"TOTAL_DEBITO", 1065.00},
        {"TOTAL_CREDITO", 515.00},  {"SALDO_DEVEDOR", 550.00},           {"DEDUCAO", 700.00},
        {"IMPOSTO_RECOLHER", 0.00}, {"SALDO_CREDOR_TRANSPORTAR", 150.00}};
    for (const auto &[coluna, valor] : linhaIpi)
        EXPECT_DOUBLE_EQ(n(ipi.at(coluna)), valor) << coluna;

    // The book: the FEEF on its own line, outside the other debits.
    const db::Binds periodo{dia("DATA_INICIAL", data(2024, 4, 1)),
                            dia("DATA_FINAL", data(2024, 4, 30)), num("ID_APURACAO", abril),
                            num("CODIGO_EMPRESA", 1)};
    const auto livro = linha(apuracao::kSqlQ_Relatorio, periodo);
    const std::pair<const char *, double> linhasLivro[] = {{"VALOR_IMPOSTO_ICMS_DEBITO", 15400.00},
                                                           {"OUTROS_DEBITOS_ICMS", 1200.00},
                                                           {"ESTORNOS_CREDITO_ICMS", 330.00},
                                                           {"TOTAL_DEBITO_IMPOSTO_ICMS", 16930.00},
                                                           {"VALOR_IMPOSTO_ICMS_CREDITO", 6100.00},
                                                           {"OUTROS_CREDITO_ICMS", 600.00},
                                                           {"ESTORNOS_DEBITO_ICMS", 250.00},
                                                           {"SALDO_CREDOR_ICMS", 1650.00},
                                                           {"TOTAL_CREDITO_IMPOSTO_ICMS", 8600.00},
                                                           {"SALDO_DEVEDOR_ICMS", 8330.00},
                                                           {"DEDUCAO_ICMS", 10000.00},
                                                           {"IMPOSTO_RECOLHER_ICMS", 0.00},
                                                           {"SALDOCR_TRANS_SEGUINTE_ICMS", 1670.00},
                                                           {"DEBITOS_EXTRA_APURACAO", 60.00},
                                                           {"TOTAL_DEBITO_IMPOSTO_IPI", 1065.00},
                                                           {"TOTAL_CREDITO_IMPOSTO_IPI", 515.00},
                                                           {"SALDO_DEVEDOR_IPI", 550.00},
                                                           {"DEDUCAO_IPI", 700.00},
                                                           {"IMPOSTO_RECOLHER_IPI", 0.00},
                                                           {"SALDOCR_TRANS_SEGUINTE_IPI", 150.00}};
    for (const auto &[coluna, valor] : linhasLivro)
        EXPECT_DOUBLE_EQ(n(livro.count(coluna) ? livro.at(coluna) : db::Value(-1.0)), valor)
            << coluna;
    const auto livroSt = linha(apuracao::kSqlQ_RelatorioIcmsST, {num("p_id_apuracao_icms", abril)});
    EXPECT_DOUBLE_EQ(n(livroSt.at("TOTAL_DEBITO_IMPOSTO_ICMS")), 2050.00);
    EXPECT_DOUBLE_EQ(n(livroSt.at("IMPOSTO_RECOLHER_ICMS")), 2050.00);

    // The file: E110 and each of its sums' details, E210, E520 and its adjustments.
    const std::vector<std::string> esperado = {
        "|E110|15400,00|0,00|1200,00|330,00|6100,00|0,00|600,00|250,00|1650,00|8330,00|"
        "10000,00|0,00|1670,00|60,00|",
        "|E111|MS000003|Saída de amostras|1200,00|",
        "|E111|MS010001|Estorno de crédito|330,00|",
        "|E111|MS030001|Estorno de débito|250,00|",
        "|E111|MS040001|Dedução - incentivo|10000,00|",
        "|E111|MS050001|FEEF 01/04/2024 a 30/04/2024: 10% sobre benefícios fiscais de 600|60,00|",
        "|E111|MS020018|Crédito presumido|600,00|",
        "|E116|090|60,00|05052024|9800||||Fundo Estadual de Equilíbrio Fiscal de Mato Grosso - "
        "FEEF/MT|042024|",
        "|E210|1|0,00|0,00|0,00|0,00|0,00|2000,00|50,00|0,00|2050,00|0,00|2050,00|0,00|0,00|",
        "|E220|MS110001|Estorno de crédito ST|50,00|",
        "|E520|0,00|900,00|400,00|165,00|815,00|150,00|0,00|",
        "|E530|0|120,00|199|9||Complemento de IPI|",
        "|E530|1|80,00|099|9||Credito de IPI|",
        "|E530|0|45,00|299|9||Estorno de credito de IPI|",
        "|E530|1|35,00|399|9||Estorno de debito de IPI|",
        "|E530|1|700,00|499|9||Deducao de IPI|",
    };
    EXPECT_EQ(registros({"E110", "E111", "E116", "E210", "E220", "E520", "E530"}), esperado);

    // May brings forward what April carries.
    const long maio = builder().addAssessment(1, 2024, 5);
    const auto resumoMaio =
        linha(apuracao::kSqlQryResumo,
              {dia("DATA_INICIAL", data(2024, 5, 1)), dia("DATA_FINAL", data(2024, 5, 31)),
               num("CODIGO_EMPRESA", 1), num("ID_APURACAO", maio)});
    EXPECT_DOUBLE_EQ(n(resumoMaio.at("SALDO_CREDOR_ICMS")), 1670.00);
    EXPECT_DOUBLE_EQ(n(resumoMaio.at("SALDO_CREDOR_IPI")), 150.00);
}

} // namespace
