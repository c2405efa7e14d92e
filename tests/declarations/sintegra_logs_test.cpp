#include "sintegra_fixture.h"

namespace {

const char *const kConcluido = "Processamento Concluído!";

std::string log(const std::filesystem::path &pasta, const char *nome) {
    return common::Windows1252ParaUtf8(SintegraFixture::le((pasta / nome).string()));
}

} // namespace

// An item without CFOP and a transport document without its covered note are written and
// logged beside the file; the viewer opens both logs through the desktop's opener.
TEST_F(SintegraFixture, TheLogsNameTheLinesToCheckAndTheViewerOpensThem) {
    movimento();
    erpdb::NoteData e;
    e.entity = cliente("MS", "J", "33444555000181", "28.111.222-3");
    e.number = 888;
    e.issued = data(2024, 3, 15);
    e.category = 20;
    erpdb::ItemData sem;
    sem.material = 2002;
    sem.description = "Embalagem";
    sem.quantity = 10;
    sem.unitPrice = 3;
    sem.cstIcms = "";
    sem.extra = {{"CFOP", db::Value()}};
    builder().addIncoming(e, {sem});
    // An old log of record 54 is replaced, not added to.
    std::ofstream(pasta / declaracoes::TF_ExportacaoSintegra::kLogRegistro54) << "antigo\r\n";

    gera(todasAsOpcoes);
    ASSERT_EQ(mensagens, std::vector<std::string>{kConcluido});
    EXPECT_TRUE(inconsistenciaVisivel);
    EXPECT_EQ(log(pasta, declaracoes::TF_ExportacaoSintegra::kLogRegistro54),
              "REGISTRO: 54 ORIGEM: ENTRADA NOTA: 000888 SERIE: 1   NATUREZA OPERAÇÃO: 0000 "
              "SITUAÇÃO TRIBUTÁRIA: 000\r\n");
    EXPECT_EQ(log(pasta, declaracoes::TF_ExportacaoSintegra::kLogRegistro71),
              "CTRC SEM NOTA FISCAL(SAIDA) QUE ACOBERTA A CARGA TRANSPORTADA NÚMERO CTRC: "
              "000056\r\n");
    EXPECT_NE(le((pasta / declaracoes::TF_ExportacaoSintegra::kLogRegistro54).string())
                  .find("OPERA\xC7\xC3O"),
              std::string::npos);
    // The logged lines are in the file too.
    EXPECT_EQ(registro("54").size(), 6u);
    EXPECT_EQ(registro("71").size(), 2u);

    declaracoes::TF_ExportacaoSintegra f(nullptr);
    f.v_arquivo = caminho;
    f.showModeless();
    mensagens.clear();
    f.b_InconsistenciaClick();
    EXPECT_EQ(f.DiretorioSalvo, pasta.string());
    EXPECT_EQ(abertos, (std::vector<std::string>{
                           (pasta / declaracoes::TF_ExportacaoSintegra::kLogRegistro54).string(),
                           (pasta / declaracoes::TF_ExportacaoSintegra::kLogRegistro71).string()}));
    EXPECT_TRUE(mensagens.empty());
}

// Without logs the viewer says so for each, in order; a file without inconsistencies leaves
// the button hidden.
TEST_F(SintegraFixture, TheViewerWithoutLogsShowsBothBoxes) {
    empresas("GO");
    gera({}, "GO");
    EXPECT_FALSE(inconsistenciaVisivel);
    declaracoes::TF_ExportacaoSintegra f(nullptr);
    f.v_arquivo = caminho;
    f.showModeless();
    mensagens.clear();
    f.b_InconsistenciaClick();
    EXPECT_TRUE(abertos.empty());
    EXPECT_EQ(mensagens, (std::vector<std::string>{
                             "Arquivo de Inconsistência do Registro54 não encontrado!",
                             "Arquivo de Inconsistência do Registro71 não encontrado!"}));
}
