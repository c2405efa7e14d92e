// The GIA of Mato Grosso: the XML document through the form.
#include "gia_estado_fixture.h"

#include "declarations/gia_mt.h"

#include <QXmlStreamReader>

namespace {

using declaracoes::TF_ExportacaoNovaGIA;

// Company 5 in Cuiabá (MT, city GIA code 9), registration 13.123.456-7, its exercise of 2024
// with the accountant (and an older one), and its March 2024 assessment.
class GiaMt : public GiaEstadoFixture {
protected:
    void SetUp() override {
        GiaEstadoFixture::SetUp();
        erpdb::CompanyData c;
        c.code = 5;
        c.name = "Frigorífico Cuiabá Ltda";
        c.cnpj = "27.123.456/0001-90";
        c.stateReg = "13.123.456-7";
        c.uf = "MT";
        c.municipality = 5103403;
        c.city = "Cuiabá";
        c.cep = "78005-000";
        c.extra = {{"TIPO_CONTRIBUINTE", "1"},
                   {"FONE", "(65)3333-4444"},
                   {"ESCRITA_CONTABIL_REGULAR", "S"},
                   {"DATA_JUCEMAT", db::dates::encode(2010, 5, 4)},
                   {"DATA_SEFAZ", db::dates::encode(2010, 6, 7)},
                   {"CNAE", "1011201"},
                   {"VERSAO_FRONT_END", "2.0"}};
        empresa(c);
        auto b = builder();
        erpdb::addCity(b, {5103403, "Cuiabá", "MT", 9, std::nullopt, "78005-000"});
        erpdb::FiscalYearData antigo{.id = 1,
                                     .company = 5,
                                     .start = db::dates::encode(2023, 1, 1),
                                     .end = db::dates::encode(2023, 12, 31),
                                     .accountant = "José Antigo",
                                     .accountantCrc = "MT-099999/O-1"};
        erpdb::addFiscalYear(b, antigo);
        erpdb::FiscalYearData atual = antigo;
        atual.id = 2;
        atual.start = db::dates::encode(2024, 1, 1);
        atual.end = db::dates::encode(2024, 12, 31);
        atual.accountant = "Ana Contadora";
        atual.accountantCrc = "MT-012345/O-8";
        erpdb::addFiscalYear(b, atual);
        sp = entidade("Atacado Paulista", "SP");
        am = entidade("Distribuidora Amazonas", "AM");
    }

    static void semExercicio(TF_ExportacaoNovaGIA &f) { f.RadioButton4->setChecked(true); }

    // The lines from the first one that holds `inicio`, `n` of them.
    std::vector<std::string> trecho(const std::string &inicio, size_t n) const {
        const auto l = linhas();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].find(inicio) != std::string::npos)
                return {l.begin() + static_cast<long>(i),
                        l.begin() + static_cast<long>(std::min(l.size(), i + n))};
        return {};
    }

    // The fifteen values of the stock block `bloco` ("<INICIAL>" or "<FINAL>").
    std::vector<std::string> valores(const std::string &bloco) const {
        std::vector<std::string> out;
        for (const std::string &l : trecho(bloco, 16)) {
            const auto a = l.find('>'), z = l.rfind('<');
            if (l.find("</") != 3 && a != std::string::npos && z > a)
                out.push_back(l.substr(a + 1, z - a - 1));
        }
        return out;
    }

    long sp = 0, am = 0;
};

TEST_F(GiaMt, documentoTemDeclaracaoBlocoGeralEFimSemAnexosComExercicioNao) {
    ASSERT_TRUE(gera([](TF_ExportacaoNovaGIA &f) {
        f.ComboBox_tipo->setCurrentIndex(1);
        f.ComboBox_Motivo->setCurrentIndex(3);
        f.ComboBox_Periodicidade->setCurrentIndex(2);
        f.ComboBox_TipoContabilista->setCurrentIndex(1);
        f.CurrencyEdit_CaixaInicio->setValue(1234.5);
        f.CurrencyEdit_FuncionariosInicio->setValue(12);
        f.RadioButton2->setChecked(true);
        f.RadioButton4->setChecked(true);
    })) << (mensagens.empty() ? "" : mensagens.back());
    const auto l = linhas();
    ASSERT_GT(l.size(), 35u);
    const std::vector<std::string> esperado = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        "<!DOCTYPE GIA SYSTEM \"DTDGia.DTD\">",
        "<GIA>",
        " <GERAL>",
        "  <IDENTIFICACAO>",
        "   <ie>131234567</ie>",
        "   <perIni>01/03/2024</perIni>",
        "   <perFin>31/03/2024</perFin>",
        "   <tipo>2</tipo>",
        "   <motivo>4</motivo>",
        "  </IDENTIFICACAO>",
        "  <CONTRIBUINTE>",
        "   <tipoCont>1</tipoCont>",
        "   <razaosocial>Frigorífico Cuiabá Ltda</razaosocial>",
        "   <fone>(0XX)65-3333-4444</fone>",
        "   <escrtcontabil>S</escrtcontabil>",
        "   <datajucemat>04/05/2010</datajucemat>",
        "   <datasefaz>07/06/2010</datasefaz>",
        "  </CONTRIBUINTE>",
        "  <OUTRASINFORMACOES>",
        "   <periodicidade>3</periodicidade>",
        "   <municipioOrigem>9</municipioOrigem>",
        "   <cnaeFiscal>1011201</cnaeFiscal>",
        "   <caixaInicio>1234.50</caixaInicio>",
        "   <caixaFinal>0.00</caixaFinal>",
        "   <funcionariosInicio>12</funcionariosInicio>",
        "   <funcionariosFinal>0</funcionariosFinal>",
        "   <tipoContabilista>2</tipoContabilista>",
        "   <crcContabilista>MT012345O8</crcContabilista>",
    };
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 29), esperado);
    EXPECT_EQ(l[29].substr(0, 23), "   <dataGeracaoArquivo>");
    EXPECT_EQ(std::vector<std::string>(l.begin() + 30, l.begin() + 36),
              (std::vector<std::string>{"   <movimentacaoPeriodo>N</movimentacaoPeriodo>",
                                        "   <movimentacaoExercicio>N</movimentacaoExercicio>",
                                        "   <versaoprog>2.0</versaoprog>", "  </OUTRASINFORMACOES>",
                                        " </GERAL>", " <ESTOQUE>"}));
    EXPECT_EQ(l.back(), "</GIA>");
    for (const std::string &s : l)
        EXPECT_EQ(s.find("ANEXO"), std::string::npos) << s;
    EXPECT_EQ(mensagens, std::vector<std::string>{"Processamento Concluído!"});
}

TEST_F(GiaMt, exercicioSimSemDadosEscreveAsQuatroMarcasDosAnexos) {
    ASSERT_TRUE(gera()) << mensagens.back();
    const auto l = linhas();
    ASSERT_GT(l.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(l.end() - 5, l.end()),
              (std::vector<std::string>{" <ANEXO>", " </ANEXO>", " <ANEXOIII>", " </ANEXOIII>",
                                        "</GIA>"}));
    // No movement: the stock's values are empty, the third parties' stock "0".
    EXPECT_EQ(trecho("<INICIAL>", 2)[1],
              "   <valrMateriaPrimaTributada></valrMateriaPrimaTributada>");
    EXPECT_EQ(trecho("<valrEstoqueTerceirosOutras>", 1)[0],
              "   <valrEstoqueTerceirosOutras>0</valrEstoqueTerceirosOutras>");
    EXPECT_EQ(trecho("<RECOLHIMENTO>", 3),
              (std::vector<std::string>{
                  " <RECOLHIMENTO>", "  <mesReferencia>03</mesReferencia>",
                  "  <valrRecolhidoPrazoIcmsNormal>0.00</valrRecolhidoPrazoIcmsNormal>"}));
}

TEST_F(GiaMt, nomeComSinaisDeXmlFicaBemFormado) {
    executa("UPDATE KORVA_FIS.EMPRESA SET RAZAO_SOCIAL = 'A & B <Ltda> \"Sul\"' WHERE "
            "CODIGO_EMPRESA = 5");
    ASSERT_TRUE(gera()) << mensagens.back();
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    QXmlStreamReader r(QByteArray::fromStdString(bytes));
    QString razao;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("razaosocial"))
            razao = r.readElementText();
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(razao.toStdString(), "A & B <Ltda> \"Sul\"");
    EXPECT_NE(bytes.find("<razaosocial>A &amp; B &lt;Ltda&gt; &quot;Sul&quot;</razaosocial>"),
              std::string::npos);
}

TEST_F(GiaMt, arquivoEmIso88591ComReferenciaParaOQueNelaNaoCabe) {
    executa("UPDATE KORVA_FIS.EMPRESA SET RAZAO_SOCIAL = 'Açougue € Ltda' WHERE "
            "CODIGO_EMPRESA = 5");
    ASSERT_TRUE(gera()) << mensagens.back();
    const std::string bytes = teste_declaracoes::LeBytes(caminho);
    EXPECT_NE(bytes.find("<razaosocial>A\xE7ougue &#8364; Ltda</razaosocial>\r\n"),
              std::string::npos);
    EXPECT_EQ(declaracoes::TextoXml("x\xC2\x85y"), "x&#133;y");
    // A typed line break, tab or other control character is a blank: the element keeps its line.
    EXPECT_EQ(declaracoes::TextoXml("Rua A\r\nFundos\t|\x01\x7F"), "Rua A  Fundos |  ");
}

struct CasoFalta {
    const char *nome, *sql, *mensagem;
};

void PrintTo(const CasoFalta &c, std::ostream *os) {
    *os << c.nome;
}

const CasoFalta kFaltas[] = {
    {"cep", "UPDATE KORVA_FIS.EMPRESA SET CEP = '78999-000' WHERE CODIGO_EMPRESA = 5",
     "Não foi possível gerar a GIA de MT: o CEP da empresa (78999-000) não está cadastrado. "
     "Nenhum arquivo foi gravado."},
    {"cidade", "DELETE FROM KORVA_FIN.CIDADE WHERE CODIGO_MUNICIPIO = 5103403",
     "Não foi possível gerar a GIA de MT: o CEP da empresa (78005-000) não tem cidade "
     "cadastrada. Nenhum arquivo foi gravado."},
    {"exercicio", "DELETE FROM KORVA_FIS.CONFIGURACAO_EXERCICIO",
     "Não foi possível gerar a GIA de MT: a empresa matriz (5) não tem configuração de "
     "exercício com o contador. Nenhum arquivo foi gravado."},
};

class Falta : public GiaMt, public ::testing::WithParamInterface<CasoFalta> {};

TEST_P(Falta, blocoGeralIncompletoRecusaSemTocarNoArquivo) {
    { std::ofstream(caminho) << "GIA de fevereiro\r\n"; }
    executa(GetParam().sql);
    EXPECT_FALSE(gera());
    EXPECT_EQ(mensagens, std::vector<std::string>{GetParam().mensagem});
    EXPECT_EQ(teste_declaracoes::LeBytes(caminho), "GIA de fevereiro\r\n");
}

INSTANTIATE_TEST_SUITE_P(Casos, Falta, ::testing::ValuesIn(kFaltas),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(GiaMt, estoqueInicialEFinalPorClasseETipo) {
    auto b = builder();
    // Families: 10 raw material for all; 20 finished goods for all but consumption material of
    // company 5 (its own row wins); 99 without class.
    executa("INSERT INTO KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA (CODIGO_FAMILIA, TIPO, "
            "CODIGO_EMPRESA) VALUES (10, 'PR', NULL)");
    executa("INSERT INTO KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA (CODIGO_FAMILIA, TIPO, "
            "CODIGO_EMPRESA) VALUES (20, 'PA', NULL)");
    executa("INSERT INTO KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA (CODIGO_FAMILIA, TIPO, "
            "CODIGO_EMPRESA) VALUES (20, 'MC', 5)");
    for (auto [material, familia] : {std::pair{501, 10}, {502, 20}, {503, 99}})
        b.insert(
            "KORVA_MAT.MATERIAL",
            {{"CODIGO_MATERIAL", material}, {"NOME", "Material"}, {"CODIGO_FAMILIA", familia}});
    // February.
    b.addIncoming(nota(sp, 10, 2), {item(1101, 1000, 12,
                                         {{"BASE_CALCULO_IPI", 50.0},
                                          {"VALOR_ICMS_ISENTAS", 30.0},
                                          {"VALOR_IPI_ISENTAS", 3.0},
                                          {"VALOR_ICMS_OUTRAS", 20.0},
                                          {"VALOR_IPI_OUTRAS", 2.0}},
                                         501)});
    b.addOutgoing(
        nota(sp, 12, 2),
        {item(5101, 400, 12, {{"VALOR_ICMS_ISENTAS", 10.0}, {"VALOR_ICMS_OUTRAS", 5.0}}, 501)});
    b.addIncoming(
        nota(sp, 14, 2),
        {item(1556, 300, 12, {{"VALOR_ICMS_OUTRAS", 9.0}, {"VALOR_IPI_OUTRAS", 1.0}}, 502)});
    // March.
    b.addIncoming(nota(sp, 5, 3), {item(1101, 200, 12,
                                        {{"BASE_CALCULO_IPI", 7.0},
                                         {"VALOR_ICMS_ISENTAS", 4.0},
                                         {"VALOR_IPI_ISENTAS", 1.0},
                                         {"VALOR_ICMS_OUTRAS", 6.0},
                                         {"VALOR_IPI_OUTRAS", 2.0}},
                                        501)});
    b.addOutgoing(
        nota(sp, 8, 3),
        {item(5101, 100, 12, {{"VALOR_ICMS_ISENTAS", 1.0}, {"VALOR_ICMS_OUTRAS", 0.5}}, 501)});
    b.addIncoming(nota(sp, 9, 3), {item(1101, 5000, 12, {}, 503)});
    // April: after the period.
    b.addIncoming(nota(sp, 2, 4), {item(1101, 7000, 12, {}, 501)});
    ASSERT_TRUE(gera(semExercicio)) << mensagens.back();
    EXPECT_EQ(
        valores("<INICIAL>"),
        (std::vector<std::string>{"650.00", "23.00", "17.00", "0.00", "0.00", "0.00", "0.00",
                                  "0.00", "0.00", "0.00", "0.00", "0.00", "10.00", "0.00", "0"}));
    EXPECT_EQ(
        valores("<FINAL>"),
        (std::vector<std::string>{"757.00", "27.00", "24.50", "0.00", "0.00", "0.00", "0.00",
                                  "0.00", "0.00", "0.00", "0.00", "0.00", "10.00", "0.00", "0"}));
}

// Layout 0210 sums the stock over the CNPJ group: each note classed by its own company's row
// (company 6 keeps family 20 as consumption material), in the period with the IPI "other" of
// the GIA; a company of another CNPJ left out.
TEST_F(GiaMt, estoqueDoGrupoCnpjClassificaCadaNotaPelaSuaEmpresa) {
    auto b = builder();
    for (const char *valores : {"10, 'PR', NULL", "20, 'PA', NULL", "20, 'MC', 6"})
        executa(std::string("INSERT INTO KORVA_FIS.CLASSIFICACAO_MATERIAL_GIA (CODIGO_FAMILIA, "
                            "TIPO, CODIGO_EMPRESA) VALUES (") +
                valores + ")");
    for (auto [material, familia] : {std::pair{501, 10}, {502, 20}})
        b.insert(
            "KORVA_MAT.MATERIAL",
            {{"CODIGO_MATERIAL", material}, {"NOME", "Material"}, {"CODIGO_FAMILIA", familia}});
    for (auto [empresa, cnpj] : {std::pair{6, "27.123.456/0001-90"}, {7, "27.999.888/0001-10"}}) {
        erpdb::CompanyData c;
        c.code = empresa;
        c.name = "Filial";
        c.cnpj = cnpj;
        c.uf = "MT";
        c.municipality = 5103403;
        c.city = "Cuiabá";
        c.cep = "78005-000";
        b.addCompany(c);
    }
    auto da = [&](int empresa, int dia, int mes) {
        erpdb::NoteData n = nota(sp, dia, mes);
        n.company = empresa;
        return n;
    };
    b.addIncoming(da(5, 10, 2), {item(1101, 300, 12, {{"VALOR_ICMS_OUTRAS", 9.0}}, 502)});
    b.addIncoming(da(6, 11, 2), {item(1101, 200, 12, {{"VALOR_ICMS_OUTRAS", 4.0}}, 502)});
    b.addOutgoing(da(6, 4, 3), {item(5101, 100, 12, {}, 501)});
    b.addIncoming(
        da(5, 6, 3),
        {item(1101, 50, 12, {{"VALOR_IPI_OUTRAS", 2.0}, {"VALOR_IPI_OUTRAS_GIA", 3.0}}, 501)});
    b.addIncoming(da(7, 7, 3), {item(1101, 8000, 12, {}, 501)});
    ASSERT_TRUE(gera(semExercicio, true)) << mensagens.back();
    EXPECT_EQ(
        valores("<INICIAL>"),
        (std::vector<std::string>{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "300.00", "0.00",
                                  "9.00", "0.00", "0.00", "0.00", "4.00", "0.00", "0"}));
    EXPECT_EQ(
        valores("<FINAL>"),
        (std::vector<std::string>{"-50.00", "0.00", "3.00", "0.00", "0.00", "0.00", "300.00",
                                  "0.00", "9.00", "0.00", "0.00", "0.00", "4.00", "0.00", "0"}));
}

// Annex I: the notes of the period's freight records collected in a city of the region (a
// note of February billed by a March freight record included), and the period's notes with a
// CT-e by their own city; each note once per city, whichever way it came in.
TEST_F(GiaMt, anexoIPorCidadeDaColetaOuDaNotaDoCte) {
    auto b = builder();
    erpdb::addCity(b, {5107602, "Rondonópolis", "MT", 75, std::nullopt, ""});
    erpdb::addCity(b, {5107909, "Sinop", "MT", std::nullopt, std::nullopt, ""});
    erpdb::addCity(b, {5002704, "Campo Grande", "MS", 30, std::nullopt, ""});
    executa("UPDATE KORVA_MAT.ESTADO SET CODIGO_REGIAO_UF = 'DE' WHERE UF = 'MT'");
    erpdb::EntityData e;
    e.name = "Açougue Rondonópolis";
    e.uf = "MT";
    e.municipality = 5107602;
    const long mt = b.addEntity(e);
    auto saida = [&](long entidade, int dia, int mes, double valor,
                     const std::string &situacao = "N") {
        erpdb::NoteData n = nota(entidade, dia, mes);
        n.situation = situacao;
        return b.addOutgoing(n, {item(5101, valor, 12)});
    };
    long frete = 0;
    auto coleta = [&](long nota, int dia, int mes, int cidade) {
        b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", ++frete},
                                          {"CODIGO_EMPRESA", 5},
                                          {"NUMERO_CTRC", frete},
                                          {"DATA_EMISSAO", db::dates::encode(2024, mes, dia)},
                                          {"SEQUENCIAL_NOTA_SAIDA_FRETE", nota},
                                          {"ID_CIDADE_COLETA", cidade}});
    };
    long cte = 0;
    auto comCte = [&](long nota) {
        b.insert("KORVA_FIS.CTE", {{"ID_CTE", ++cte}, {"SEQUENCIAL_NOTA_SAIDA", nota}});
    };
    coleta(saida(sp, 20, 2, 1000), 3, 3, 5107602); // February's note, March's freight
    const long duasColetas =
        b.addOutgoing(nota(sp, 5, 3), {item(5101, 300, 12), item(5101, 200, 12)});
    coleta(duasColetas, 6, 3, 5103403);
    coleta(duasColetas, 7, 3, 5103403);
    coleta(saida(sp, 8, 3, 400), 28, 2, 5103403);       // freight before the period
    coleta(saida(sp, 9, 3, 700), 10, 3, 5002704);       // collected outside the region
    coleta(saida(sp, 9, 3, 800), 10, 3, 5107909);       // city without a GIA code
    coleta(saida(sp, 13, 3, 600, "C"), 14, 3, 5103403); // cancelled note
    comCte(saida(mt, 11, 3, 250));
    comCte(saida(mt, 12, 2, 350)); // CT-e note before the period
    const long ambos = saida(mt, 14, 3, 90);
    comCte(ambos);
    coleta(ambos, 15, 3, 5107602);
    saida(mt, 16, 3, 120); // neither freight nor CT-e
    ASSERT_TRUE(gera()) << mensagens.back();
    EXPECT_EQ(trecho(" <ANEXO>", 16),
              (std::vector<std::string>{
                  " <ANEXO>", "  <ANEXOI>", "   <tipoAnexo>1</tipoAnexo>",
                  "   <codgMunicipio>9</codgMunicipio>", "   <codgCop>3</codgCop>",
                  "   <valrContabil>500.00</valrContabil>", "  </ANEXOI>", "  <ANEXOI>",
                  "   <tipoAnexo>1</tipoAnexo>", "   <codgMunicipio>75</codgMunicipio>",
                  "   <codgCop>3</codgCop>", "   <valrContabil>1340.00</valrContabil>",
                  "  </ANEXOI>", " </ANEXO>", " <ANEXOIII>", " </ANEXOIII>"}));
}

TEST_F(GiaMt, anexoIIIPorEstadoComCodigoSemZerosESaidasANaoContribuintes) {
    auto b = builder();
    b.addIncoming(nota(am, 4, 3),
                  {item(2101, 300, 12, {{"VALOR_ICMS_OUTRAS", 7.0}, {"VALOR_ICMS_ISENTAS", 3.0}})});
    b.addOutgoing(nota(sp, 5, 3), {item(6107, 100, 12)});
    b.addOutgoing(nota(sp, 6, 3), {item(6107.5, 250, 12)});
    b.addOutgoing(nota(sp, 7, 3), {item(6101, 400, 7, {{"VALOR_ICMS_OUTRAS", 11.0}})});
    ASSERT_TRUE(gera()) << mensagens.back();
    EXPECT_EQ(trecho("<ENTRADAS>", 9),
              (std::vector<std::string>{"  <ENTRADAS>", "   <codgUfExtendida>4</codgUfExtendida>",
                                        "   <valrContabil>300.00</valrContabil>",
                                        "   <valrBaseCalculo>300.00</valrBaseCalculo>",
                                        "   <valrOutras>7.00</valrOutras>",
                                        "   <valrPetroleoEnergia>0.00</valrPetroleoEnergia>",
                                        "   <valrOutrosProdutos>0.00</valrOutrosProdutos>",
                                        "   <valrDemaisValores>3.00</valrDemaisValores>",
                                        "  </ENTRADAS>"}));
    EXPECT_EQ(
        trecho("<SAIDAS>", 10),
        (std::vector<std::string>{
            "  <SAIDAS>", "   <codgUfExtendida>26</codgUfExtendida>",
            "   <valrContabilNaoContribuinte>100.00</valrContabilNaoContribuinte>",
            "   <valrContabilContribuinte>650.00</valrContabilContribuinte>",
            "   <valrBaseCalculoNaoContribuinte>100.00</valrBaseCalculoNaoContribuinte>",
            "   <valrBaseCalculoContribuinte>650.00</valrBaseCalculoContribuinte>",
            "   <valrOutras>11.00</valrOutras>", "   <valrDemaisValores>0.00</valrDemaisValores>",
            "   <valrIcmsCobradoPorSubstituicao>0.00</valrIcmsCobradoPorSubstituicao>",
            "  </SAIDAS>"}));
    EXPECT_EQ(trecho("<codgCfop>6107.5", 1),
              std::vector<std::string>{"  <codgCfop>6107.5</codgCfop>"});
}

// A debit month with a deduction: the block has no field for it, so its other credits are the
// credit entries (annex VI's sum) and its closing debit balance the debits less the credits.
TEST_F(GiaMt, apuracaoDoMesEOutrosCreditosDoAnexoVI) {
    executa("UPDATE KORVA_FIS.APURACAO_ICMS SET VALOR_SAIDA = 1000.01, VALOR_ENTRADA = 300.03,"
            " ESTORNO_CREDITO = 5.05, ESTORNO_DEBITO = 6.06,"
            " SALDO_CREDOR_PERIODO_ANTERIOR = 40.04, SALDO_CREDOR_TRANSPORTAR = 0,"
            " TOTAL_DEBITO = 1016.17, TOTAL_CREDITO = 369.13, SALDO_DEVEDOR = 647.04,"
            " DEDUCAO = 7.07, IMPOSTO_RECOLHER = 639.97");
    auto b = builder();
    const long d = b.addHistory({.description = "Débito", .type = "D", .subitem = "1.01"});
    const long c = b.addHistory({.description = "Crédito", .type = "C", .subitem = "2.18"});
    const long e =
        b.addHistory({.description = "Estorno", .type = "C", .reversal = true, .subitem = "3.01"});
    b.addAdjustment(idApuracao, d, 11.11);
    b.addAdjustment(idApuracao, c, 22.22);
    b.addAdjustment(idApuracao, c, 0.78);
    b.addAdjustment(idApuracao, e, 33.33);
    ASSERT_TRUE(gera()) << mensagens.back();
    EXPECT_EQ(
        trecho("<APURACAO>", 12),
        (std::vector<std::string>{
            " <APURACAO>", "  <mesReferencia>03</mesReferencia>",
            "  <valrDebitoImpostoSaidas>1000.01</valrDebitoImpostoSaidas>",
            "  <valrCreditoImpostoEntradas>300.03</valrCreditoImpostoEntradas>",
            "  <valrOutrosDebitos>11.11</valrOutrosDebitos>",
            "  <valrOutrosCreditos>23.00</valrOutrosCreditos>",
            "  <valrEstornoCreditos>5.05</valrEstornoCreditos>",
            "  <valrEstornoDebitos>6.06</valrEstornoDebitos>",
            "  <valrSaldoCredorPeriodoAnterior>40.04</valrSaldoCredorPeriodoAnterior>",
            "  <valrSaldoCredorFimPeriodo>0.00</valrSaldoCredorFimPeriodo>",
            "  <valrSaldoDevedorFimPeriodo>647.04</valrSaldoDevedorFimPeriodo>", " </APURACAO>"}));
    EXPECT_EQ(
        trecho("<ANEXOVI>", 6),
        (std::vector<std::string>{" <ANEXOVI>", "  <mesReferencia>03</mesReferencia>",
                                  "  <codgEspecfOutrosCreditos>00218</codgEspecfOutrosCreditos>",
                                  "  <valrEspecfOutrosCreditos>23.00</valrEspecfOutrosCreditos>",
                                  " </ANEXOVI>", "</GIA>"}));
}

} // namespace
