// The Anexo III of the DIEF form: the editor's checks, its total, and each save committed.
#include "dief_fixture.h"

#include "declarations/dief_impostos_devidos.h"

namespace {

using declaracoes::TF_ExportarDIEFDetImpostosDevidos;
using teste_declaracoes::DiefFixture;

// Tests here drive the annex editor through the form's own buttons. The two catalogue rows are
// inserted before `abre()`, so codes 1113 and 1120 are known when the form opens; a code outside
// them, such as 9999, is refused.
class DiefAnexo : public DiefFixture {
protected:
    void SetUp() override {
        DiefFixture::SetUp();
        auto b = builder();
        b.insert("KORVA_FIS.DIEF_OUTRAS_OBRIGACOES",
                 {{"ID_DIEF_OUTRAS_OBRIGACOES", 1}, {"CODIGO", 1113}, {"DESCRICAO", "ICMS ST"}});
        b.insert(
            "KORVA_FIS.DIEF_OUTRAS_OBRIGACOES",
            {{"ID_DIEF_OUTRAS_OBRIGACOES", 2}, {"CODIGO", 1120}, {"DESCRICAO", "Antecipação"}});
        abre();
    }
    // Opens the editor by the include (or alter) button and hands it to `edita` while shown.
    void editor(bool novo, const std::function<void(TF_ExportarDIEFDetImpostosDevidos &)> &edita) {
        // This handler answers every dialog the click raises and holds `edita` by reference, so it
        // must not outlive this call; that is why `responde` is cleared after the click.
        responde = [&](const ui::DialogRequest &r) {
            if (r.type == ui::DialogRequest::Type::Form) {
                ui::guarded(
                    [&] { edita(dynamic_cast<TF_ExportarDIEFDetImpostosDevidos &>(*r.form)); });
                // The editor is closed with Cancel even after a save, so a row found in the table
                // afterwards was committed by `B_Grava` itself and not by closing the dialog.
                return ui::ModalResult::Cancel;
            }
            return ui::ModalResult::Ok;
        };
        (novo ? form->btnIncluirAnexoIII : form->btnAlteraAnexoIII)->click();
        responde = nullptr;
    }
    // What the user types in an edit, then leaves it.
    static void digita(TF_ExportarDIEFDetImpostosDevidos &e, ui::DBEdit *edit,
                       const std::string &texto, void (TF_ExportarDIEFDetImpostosDevidos::*sai)()) {
        // Qt's `setText` does not emit `textEdited`, so the signal is raised by hand.
        // `updateRecord` then moves the text to the field before the exit handler `sai` runs,
        // because the handler's checks and total need the new value.
        edit->setText(QString::fromStdString(texto));
        emit edit->textEdited(edit->text());
        edit->updateRecord();
        (e.*sai)();
    }
    static void salva(TF_ExportarDIEFDetImpostosDevidos &e) { e.B_Grava->click(); }
    // Counts the table's rows whatever their assessment. It hides the fixture's `linhas`, which
    // reads the lines of the generated file.
    long long linhas() {
        return escalar("SELECT COUNT(*) FROM KORVA_FIS.DIEF_ANEXO_III").toInteger();
    }
};

using E = TF_ExportarDIEFDetImpostosDevidos;

TEST_F(DiefAnexo, novaLinhaComTotalERessarcimentoVazioGravadoComoZero) {
    editor(true, [](E &e) {
        EXPECT_EQ(e.dbtReferencia->text().toStdString(), "02/2024");
        digita(e, e.dbeReceita, "1113", &E::dbeReceitaExit);
        EXPECT_EQ(e.dbtReceita->text().toStdString(), "ICMS ST");
        digita(e, e.dbeValor, "100,00", &E::dbeValorExit);
        digita(e, e.dbeRessarcimento, "30,00", &E::dbeRessarcimentoExit);
        // 100,00 less 30,00 gives 70. Emptying the refund afterwards must bring the total back to
        // 100 and store 0, not null.
        EXPECT_EQ(e.MainTable->fieldByName("VALOR_TOTAL").asFloat(), 70.0);
        digita(e, e.dbeRessarcimento, "", &E::dbeRessarcimentoExit);
        salva(e);
    });
    // The streamed `front()` is evaluated only when the expectation fails, that is, when the list
    // has a first message.
    EXPECT_TRUE(mensagens.empty()) << mensagens.front();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(escalar("SELECT RESSARCIMENTO FROM KORVA_FIS.DIEF_ANEXO_III").toFloat(), 0.0);
    EXPECT_EQ(escalar("SELECT VALOR_TOTAL FROM KORVA_FIS.DIEF_ANEXO_III").toFloat(), 100.0);
    EXPECT_EQ(form->Q_AnexoIII.fieldByName("REFERENCIA").asString(), "02/2024");
    EXPECT_EQ(form->grdAnexoIII->footerText(5), "100,00");
}

struct CasoRecusa {
    const char *nome;
    const char *codigo, *valor;
    const char *mensagem;
};

void PrintTo(const CasoRecusa &c, std::ostream *os) {
    *os << c.nome;
}

// An unknown code and a missing value share one message, while a missing code has its own. The
// texts are compared whole, including the trailing space of the first.
const CasoRecusa kRecusas[] = {
    {"semCodigo", "", "10,00", "Informe o Campo Receita! "},
    {"codigoForaDoCatalogo", "9999", "10,00",
     "Código da Receita e Valor, campos Obrigatório informar no Anexo III !"},
    {"semValor", "1113", "",
     "Código da Receita e Valor, campos Obrigatório informar no Anexo III !"},
};

class Recusas : public DiefAnexo, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(Recusas, nadaGravado) {
    const CasoRecusa &c = GetParam();
    editor(true, [&](E &e) {
        // An empty entry means the edit is not touched at all, so its exit handler does not run
        // and the save has to find the gap.
        if (*c.codigo)
            digita(e, e.dbeReceita, c.codigo, &E::dbeReceitaExit);
        if (*c.valor)
            digita(e, e.dbeValor, c.valor, &E::dbeValorExit);
        salva(e);
    });
    // Comparing the whole list also proves that typing, leaving and saving together raise a single
    // message.
    EXPECT_EQ(mensagens, std::vector<std::string>{c.mensagem});
    EXPECT_EQ(linhas(), 0);
}

INSTANTIATE_TEST_SUITE_P(Anexo, Recusas, ::testing::ValuesIn(kRecusas),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(DiefAnexo, codigoJaInformadoRecusadoTambemNaPropriaLinha) {
    editor(true, [](E &e) {
        digita(e, e.dbeReceita, "1113", &E::dbeReceitaExit);
        digita(e, e.dbeValor, "50,00", &E::dbeValorExit);
        salva(e);
    });
    ASSERT_EQ(linhas(), 1);
    editor(true, [](E &e) { digita(e, e.dbeReceita, "1113", &E::dbeReceitaExit); });
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Código da Receita, já informado no Anexo III !"});
    // Messages accumulate during a test; without this the next comparison would see the first
    // refusal too.
    mensagens.clear();
    // Choosing the row's own code again (as the search does) is refused as well.
    editor(false, [](E &e) {
        // The code is set on the field, not through the edit, so no exit handler runs and the
        // check is called directly.
        e.MainTable->fieldByName("CODIGO").setValue(db::Value(1113));
        e.ValidaReceita();
    });
    EXPECT_EQ(mensagens,
              std::vector<std::string>{"Código da Receita, já informado no Anexo III !"});
    EXPECT_EQ(linhas(), 1);
}

TEST_F(DiefAnexo, excluirPerguntaERemove) {
    editor(true, [](E &e) {
        digita(e, e.dbeReceita, "1120", &E::dbeReceitaExit);
        digita(e, e.dbeValor, "12,34", &E::dbeValorExit);
        salva(e);
    });
    ASSERT_EQ(linhas(), 1);
    // Set after `editor`, which clears `responde` when it ends. Answering Yes to the question lets
    // the deletion go through.
    responde = [](const ui::DialogRequest &r) {
        return r.buttons == ui::Buttons::YesNo ? ui::ModalResult::Yes : ui::ModalResult::Ok;
    };
    form->btnExcluirAnexoIII->click();
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(form->Q_AnexoIII.isEmpty());
}

} // namespace
