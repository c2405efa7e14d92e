#pragma once

#include "fixture_apuracao.h"

#include "assessment/apuracao_detalhe.h"
#include "efd/forms/exportacao.h"
#include "efd/forms/exportacao_004.h"
#include "erpdb/demo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using apuracao::TF_ApuracaoIcmsIPIDetalhe;

// The demo database with the writer forms answered as a user answers them: "Gerar Arquivo" as
// the form opens, with the inventory of the period's last day; the file goes to `caminho`.
class EfdFixture : public ApuracaoFixture {
protected:
    void SetUp() override {
        ApuracaoFixture::SetUp();
        erpdb::buildDemoDatabase(conn());
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '_'); // a parameterized test's name
        caminho =
            ::testing::TempDir() + "efd_demo_" + nome + "_" + std::to_string(getpid()) + ".txt";
        std::remove(caminho.c_str());
        respostaDialogo = [this](const ui::DialogRequest &r) {
            // The writer form: "Gerar Arquivo" as it opens.
            if (auto *f = dynamic_cast<efd::TF_ExportacaoEFD316 *>(r.form)) {
                legendas.push_back(f->caption());
                // With the inventory of the period's last day (block H).
                f->CheckBox2->setChecked(true);
                f->CheckBox2Click();
                if (carregaInventario) {
                    // The stock saved first ("Valores do Sistema").
                    f->cxRadioGroup3->setItemIndex(0);
                    ui::guarded([f] { f->SpeedButton1->click(); });
                }
                ui::guarded([f] { f->B_Imprime->click(); });
                return ui::ModalResult::Ok;
            }
            // The first generation's form, filled and locked by its entry method.
            if (auto *f = dynamic_cast<efd::TF_ExportacaoEFD203 *>(r.form)) {
                legendas.push_back(f->caption());
                travados = f->MemoEmpresa->isReadOnly() && !f->Edit_Data_Inicial->isEnabled() &&
                           !f->Edit_Data_Final->isEnabled() && f->Edit1->isReadOnly();
                f->CheckBox2->setChecked(true);
                f->CheckBox2Click();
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
    // The parameters a user sets for a layout code before computing: from 2015 block K,
    // complete and per period; for 014 the industrial establishment's classification.
    static void parametrosDoCodigo(TF_ApuracaoIcmsIPIDetalhe &d, const std::string &codigo,
                                   int ano) {
        if (ano >= 2015) {
            d.PageControl1->setActivePage(d.TbsParametros);
            if (!d.chkGeraBlocoK->isChecked())
                clica(d.chkGeraBlocoK);
            d.rdgBlocoKCompleto->choose(0);
            d.rdgTipoDocBlocoK->choose(0);
        }
        if (codigo == "014" && d.cmbClassificacaoEstabelecimento->keyValue().isNull()) {
            d.PageControl1->setActivePage(d.TbsParametros);
            d.cmbClassificacaoEstabelecimento->chooseKey(db::Value("00"));
        }
    }
    void gera(TF_ApuracaoIcmsIPIDetalhe &d) {
        d.EdtSalvarEmEFD->setValue(caminho);
        clica(d.SpeedButton10);
    }
    std::string escrito() {
        std::ifstream in(caminho, std::ios::binary);
        EXPECT_TRUE(in) << "no file; messages: " << junta(mensagens);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string junta(const std::vector<std::string> &v) {
        std::string out;
        for (const std::string &s : v)
            out += s + " / ";
        return out;
    }
    std::string caminho;
    std::vector<std::string> legendas; // the captions of the writer forms shown
    bool travados = false;             // the first generation's list, period and path locked
    bool carregaInventario = false;    // the stock saved on the form before the file
};
