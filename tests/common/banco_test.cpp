#include "common/logotipo.h"
#include "common/rotinas_banco.h"

#include "fixture.h"

#include "platform/db/error.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

using namespace common;

namespace {

class RotinasBanco : public BancoFixture {
protected:
    void configuracao(const db::Value &ativaLog) {
        builder().insert("KORVA.CONFIG_KORVA", {{"ID_CONFIG", 1},
                                                {"ATIVA_LOG_AUDITORIA", ativaLog},
                                                {"NUMERO_PAGINA_LIVRO_ENTRADA", 12}});
    }
    void empresa(int codigo, const std::string &nome, const erpdb::Columns &extra = {}) {
        erpdb::CompanyData c;
        c.code = codigo;
        c.name = nome;
        c.extra = extra;
        builder().addCompany(c);
    }
    void sessaoNaEmpresa(int codigo) {
        db::Query q;
        q.sql().add("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:p_empresa); END;");
        q.paramByName("p_empresa").setAsInteger(codigo);
        q.execSql();
    }
};

struct CasoLog {
    std::optional<int> ativa; // nullopt: no configuration row; -1: a null column
    const char *usuario;
    bool flag;
    bool grava;
};

const CasoLog kCasosLog[] = {
    {0, "FISCAL", true, true},   {1, "FISCAL", true, false},
    {-1, "FISCAL", true, false}, {std::nullopt, "FISCAL", true, false},
    {0, "KORVA", true, false},   {0, "FISCAL", false, false},
    {1, "KORVA", false, false},
};

TEST_F(RotinasBanco, logDeAuditoriaSoComConfiguracaoZeroOutroUsuarioEFlag) {
    for (const CasoLog &c : kCasosLog) {
        SCOPED_TRACE(std::string(c.usuario) +
                     " ativa=" + (c.ativa ? std::to_string(*c.ativa) : "sem linha") +
                     " flag=" + (c.flag ? "1" : "0"));
        abre(c.usuario);
        if (c.ativa)
            configuracao(*c.ativa < 0 ? db::Value() : db::Value(*c.ativa));
        LogAuditoriaAtivo = c.flag;

        // A pending change of the session: the log's commit takes it along.
        database->startTransaction();
        LimpaClausulaIN(5);
        GravaClausulaIN(5, 42);
        GravaLogAuditoria("texto", "INVENTARIO", "TF_Efd");
        EXPECT_EQ(database->inTransaction(), !c.grava);
        if (database->inTransaction())
            database->rollback();

        EXPECT_EQ(vistos("KORVA.LOG_KORVA"), c.grava ? 1 : 0);
        EXPECT_EQ(conta("KORVA.CLAUSULA_IN", "CHAVE = 5"), c.grava ? 1 : 0);
        if (c.grava) {
            EXPECT_EQ(escalar("SELECT USUARIO || '/' || FORM || '/' || ACTION || '/' || "
                              "OBSERVACAO FROM KORVA.LOG_KORVA")
                          .toString(),
                      std::string(c.usuario) + "/TF_Efd/INVENTARIO/texto");
            EXPECT_FALSE(escalar("SELECT DATA FROM KORVA.LOG_KORVA").isNull());
        }
    }
    LogAuditoriaAtivo = false;
}

TEST_F(RotinasBanco, logDeAuditoriaQueFalhaEhEngolidoENaoConfirma) {
    configuracao(0);
    LogAuditoriaAtivo = true;
    conn().executeNative("DROP TABLE \"KORVA.LOG_KORVA\"");
    database->startTransaction();
    GravaClausulaIN(5, 42);
    EXPECT_NO_THROW(GravaLogAuditoria("texto", "A", "F"));
    database->rollback();
    EXPECT_EQ(conta("KORVA.CLAUSULA_IN"), 0);
    LogAuditoriaAtivo = false;
}

TEST_F(RotinasBanco, valorConfiguracao) {
    EXPECT_TRUE(ValorConfiguracao("ativa_log_auditoria").isNull()); // no row yet
    configuracao(1);
    EXPECT_EQ(ValorConfiguracao("numero_pagina_livro_entrada").toInteger(), 12);
    EXPECT_TRUE(ValorConfiguracao("pagina_inicial_livro_entrada").isNull());
    EXPECT_THROW(ValorConfiguracao("coluna_que_nao_existe"), db::Error);
}

TEST_F(RotinasBanco, buscaValorComESemCondicao) {
    empresa(1, "Matriz", {{"UF", "MS"}});
    empresa(2, "Filial", {{"UF", "SP"}});
    EXPECT_EQ(BuscaValor("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 2),
              db::Value("Filial"));
    EXPECT_EQ(BuscaValor("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'SP'", 2),
              db::Value("Filial"));
    EXPECT_TRUE(
        BuscaValor("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "UF = 'SP'", 1).isNull());
    EXPECT_EQ(BuscaValor("KORVA_FIS.EMPRESA", "UF", "'E'||CODIGO_EMPRESA", "", "E1"),
              db::Value("MS"));
    EXPECT_TRUE(BuscaValor("KORVA_FIS.EMPRESA", "UF", "RAZAO_SOCIAL", "", "x' OR '1'='1").isNull());
    EXPECT_TRUE(BuscaValor("KORVA_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", 99).isNull());
}

TEST_F(RotinasBanco, proximoSequencial) {
    const double primeiro = ProximoSequencial("  KORVA_FIS.SQ_APURACAO_ICMS\t");
    EXPECT_EQ(ProximoSequencial("KORVA_FIS.SQ_APURACAO_ICMS"), primeiro + 1);
    try {
        ProximoSequencial("  KORVA_FIS.SQ_NAO_EXISTE \r\n");
        FAIL() << "no error";
    } catch (const db::Error &e) {
        EXPECT_STREQ(e.what(), "Sequence KORVA_FIS.SQ_NAO_EXISTE não existe!");
    }
}

TEST_F(RotinasBanco, empresaUsuarioERelogioDaSessao) {
    EXPECT_EQ(UsuarioBanco(), "TESTE");
    EXPECT_EQ(EmpresaAtual(), 0);
    sessaoNaEmpresa(7);
    EXPECT_EQ(EmpresaAtual(), 7);
    const double agora = escalar("SELECT SYSDATE FROM DUAL").toDateTime().days;
    EXPECT_NEAR(DataHoraServidor().days, agora, 5.0 / 86400);
}

TEST_F(RotinasBanco, razaoSocialEmpresa) {
    empresa(3, "Frigorífico Ação");
    EXPECT_EQ(RazaoSocialEmpresa(3), "FRIGORÍFICO AÇÃO");
    EXPECT_EQ(RazaoSocialEmpresa(0), "<Todas>");
    EXPECT_EQ(RazaoSocialEmpresa(-1), "<Todas>");
    EXPECT_EQ(RazaoSocialEmpresa(4), "");
}

TEST_F(RotinasBanco, logotipoDaEmpresaDaSessao) {
    QImage imagem(3, 2, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(imagem.save(&buffer, "BMP"));
    empresa(1, "Com logo", {{"LOGOTIPO", db::Blob(bmp.begin(), bmp.end())}});
    empresa(2, "Logo estragado", {{"LOGOTIPO", db::Blob{'x', 'y', 'z'}}});
    empresa(3, "Sem logo");

    EXPECT_EQ(LogotipoEmpresa(), nullptr); // no session company
    sessaoNaEmpresa(1);
    const std::unique_ptr<QImage> logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(3, 2));
    EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));
    sessaoNaEmpresa(2);
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    sessaoNaEmpresa(3);
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
}

// GravaClausulaIN by the kind of the value: the column it fills, or the refusal.
struct CasoClausula {
    const char *nome;
    ValorClausula valor;
    const char *coluna; // nullptr: refused
    db::Value esperado;
};

TEST_F(RotinasBanco, gravaClausulaInPeloTipoDoValor) {
    const db::DateTime meiaNoite = data(2024, 2, 29);
    const db::DateTime comHora = data(2024, 2, 29, 13, 45, 10);
    const CasoClausula casos[] = {
        {"int", 7, "NUMERO", 7},
        {"short", std::int16_t{-3}, "NUMERO", -3},
        {"byte", std::uint8_t{200}, "NUMERO", 200},
        {"double", 1234.5, "NUMERO", 1234.5},
        {"float", 0.5f, "NUMERO", 0.5},
        {"data", meiaNoite, "DATA", meiaNoite},
        {"data_hora", comHora, "DATA", comHora},
        {"texto", std::string("abc"), "CARACTER", "abc"},
        {"literal", "x'y", "CARACTER", "x'y"},
        {"valor_inteiro", db::Value(9), "NUMERO", 9},
        {"valor_real", db::Value(0.25), "NUMERO", 0.25},
        {"valor_texto", db::Value("t"), "CARACTER", "t"},
        {"valor_data", db::Value(meiaNoite), "DATA", meiaNoite},
        {"booleano", true, nullptr, {}},
        {"nulo", nullptr, nullptr, {}},
        {"valor_nulo", db::Value(), nullptr, {}},
        {"int64", std::int64_t{5}, nullptr, {}},
        {"long_long", 5LL, nullptr, {}},
        {"uint16", std::uint16_t{5}, nullptr, {}},
        {"uint32", 5u, nullptr, {}},
        {"int8", std::int8_t{5}, nullptr, {}},
        {"valor_inteiro_grande", db::Value(5000000000LL), nullptr, {}},
    };
    for (const CasoClausula &c : casos) {
        SCOPED_TRACE(c.nome);
        LimpaClausulaIN(3);
        if (!c.coluna) {
            try {
                GravaClausulaIN(3, c.valor);
                ADD_FAILURE() << "accepted";
            } catch (const db::Error &e) {
                EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
            }
            EXPECT_EQ(conta("KORVA.CLAUSULA_IN", "CHAVE = 3"), 0);
            continue;
        }
        GravaClausulaIN(3, c.valor);
        ASSERT_EQ(conta("KORVA.CLAUSULA_IN", "CHAVE = 3"), 1);
        EXPECT_EQ(
            escalar(std::string("SELECT ") + c.coluna + " FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3"),
            c.esperado);
        for (const char *outra : {"NUMERO", "DATA", "CARACTER"}) {
            if (std::string(outra) == c.coluna)
                continue;
            EXPECT_TRUE(
                escalar(std::string("SELECT ") + outra + " FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3")
                    .isNull())
                << outra;
        }
    }
}

TEST_F(RotinasBanco, limpaClausulaInSoDaChaveESemConfirmar) {
    GravaClausulaIN(1, 10);
    GravaClausulaIN(1, 11);
    GravaClausulaIN(2, 20);
    database->startTransaction();
    LimpaClausulaIN(1);
    EXPECT_EQ(conta("KORVA.CLAUSULA_IN", "CHAVE = 1"), 0);
    EXPECT_EQ(conta("KORVA.CLAUSULA_IN", "CHAVE = 2"), 1);
    database->rollback();
    EXPECT_EQ(conta("KORVA.CLAUSULA_IN", "CHAVE = 1"), 2);
}

class Alteracao : public RotinasBanco {
protected:
    void SetUp() override {
        RotinasBanco::SetUp();
        empresa(1, "Matriz");
        q.sql().add("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM KORVA_FIS.EMPRESA");
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        upd.modifySql().add("/* cache only */");
        upd.insertSql().add("/* cache only */");
        q.open();
    }
    db::UpdateSql upd;
    db::Query q;
};

TEST_F(Alteracao, registroAlteradoPeloEstado) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&q)); // browsing

    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName("RAZAO_SOCIAL").setAsString("Matriz");
    EXPECT_FALSE(RegistroAlterado(&q)); // the same text again
    q.fieldByName("RAZAO_SOCIAL").setAsString("Outra");
    EXPECT_TRUE(RegistroAlterado(&q));
    q.fieldByName("RAZAO_SOCIAL").setAsString("Matriz");
    EXPECT_FALSE(RegistroAlterado(&q)); // changed back to what is stored
    q.cancel();

    q.edit();
    q.fieldByName("LOGOTIPO").setAsBlob(db::Blob{1, 2});
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();

    q.insert();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.cancel();
    q.append();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.cancel();
    q.onNewRecord = [](db::Query &d) { d.fieldByName("CODIGO_EMPRESA").setAsInteger(2); };
    q.insert();
    EXPECT_TRUE(RegistroAlterado(&q)); // a default counts as a change
    q.cancel();

    q.close();
    EXPECT_FALSE(RegistroAlterado(&q));
}

TEST_F(Alteracao, insercaoNumDatasetVazioTemRegistroAtual) {
    q.close();
    q.sql().clear();
    q.sql().add("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE 1 = 0");
    q.open();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.insert();
    q.fieldByName("RAZAO_SOCIAL").setAsString("Nova");
    EXPECT_TRUE(RegistroAlterado(&q));
}

} // namespace
