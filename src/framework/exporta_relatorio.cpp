#include "framework/exporta_relatorio.h"

#include "common/exporta_grid.h"

#include "platform/db/ascii.h"
#include "platform/db/query.h"
#include "report/report.h"
#include "ui/application.h"
#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QGuiApplication>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace framework {

namespace fs = std::filesystem;

namespace {

ui::ModalResult caixa(const std::string &titulo, const std::string &texto, ui::MessageKind tipo,
                      ui::Buttons botoes) {
    ui::DialogRequest r;
    r.type = ui::DialogRequest::Type::Message;
    r.kind = tipo;
    r.buttons = botoes;
    r.title = titulo;
    r.text = texto;
    return ui::DialogSeam::show(r);
}

bool terminaEm(const std::string &texto, const std::string &fim) {
    if (texto.size() < fim.size())
        return false;
    return std::equal(fim.rbegin(), fim.rend(), texto.rbegin(), [](char a, char b) {
        return db::ascii::toLower(a) == db::ascii::toLower(b);
    });
}

bool querSobrescrever(const std::string &caminho) {
    std::error_code erro;
    if (!fs::exists(caminho, erro))
        return true;
    return ui::messageBox("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo "
                          "existente?",
                          ui::MessageKind::Warning, ui::Buttons::YesNo) == ui::ModalResult::Yes;
}

db::Value celula(const db::Field &f) {
    if (f.isNull())
        return {};
    switch (f.dataType()) {
    case db::DataType::Float:
        return db::Value(f.asFloat());
    case db::DataType::Integer:
        return db::Value(static_cast<long long>(f.asInteger()));
    case db::DataType::Date:
    case db::DataType::DateTime:
        return db::Value(f.asDateTime());
    case db::DataType::Blob:
        return {};
    default:
        return db::Value(f.displayText());
    }
}

double caracteres(const std::string &texto) {
    return QString::fromStdString(texto).size();
}

AbridorArquivo::Responder &responderAbridor() {
    static AbridorArquivo::Responder r;
    return r;
}

} // namespace

common::Planilha PlanilhaDaConsulta(db::Query &Q_Registro, int colunas, bool larguras) {
    common::Planilha p;
    p.nome = "Relatório";
    const int total =
        colunas > 0 ? std::min(colunas, Q_Registro.fieldCount()) : Q_Registro.fieldCount();
    // A new sheet's columns hold about 8.43 characters.
    std::vector<double> largura(static_cast<size_t>(total), 8.43);
    for (int i = 0; i < total; ++i) {
        const db::Field &f = Q_Registro.field(i);
        p.colunas.push_back({f.fieldName(), f.displayFormat(), 80});
        double &l = largura[static_cast<size_t>(i)];
        if (l < caracteres(f.fieldName()))
            l = caracteres(f.fieldName()) + 3;
    }

    const db::Bookmark marca = Q_Registro.bookmark();
    Q_Registro.disableControls();
    struct Religa {
        db::Query &q;
        ~Religa() { q.enableControls(); }
    } religa{Q_Registro};
    for (Q_Registro.first(); !Q_Registro.eof(); Q_Registro.next()) {
        std::vector<db::Value> linha;
        for (int i = 0; i < total; ++i) {
            const db::Field &f = Q_Registro.field(i);
            linha.push_back(celula(f));
            double &l = largura[static_cast<size_t>(i)];
            if (!f.isNull() && l < caracteres(f.asString()))
                l = caracteres(f.asString()) + 10;
        }
        p.linhas.push_back(std::move(linha));
    }
    if (Q_Registro.bookmarkValid(marca))
        Q_Registro.gotoBookmark(marca);

    if (larguras)
        for (int i = 0; i < total; ++i)
            p.colunas[static_cast<size_t>(i)].largura =
                static_cast<int>(largura[static_cast<size_t>(i)] * 7 + 0.5);
    return p;
}

common::FormatoPlanilha FormatoDoNome(const std::string &caminho) {
    return terminaEm(caminho, ".xls") ? common::FormatoPlanilha::Xls
                                      : common::FormatoPlanilha::Xlsx;
}

namespace {

void gravaConferida(const common::Planilha &planilha, const std::string &caminho) {
    const common::FormatoPlanilha formato = FormatoDoNome(caminho);
    common::ConfereLimitesPlanilha(planilha, formato);
    common::GravaPlanilha(planilha, caminho, formato);
}

} // namespace

void ExportaExcel2(db::Query &Q_Registro, const std::string &caminho) {
    try {
        gravaConferida(PlanilhaDaConsulta(Q_Registro), caminho);
        if (caixa(kTituloConcluido, "Exportação concluída! \nDeseja visualizar a planilha?",
                  ui::MessageKind::Confirmation, ui::Buttons::YesNo) == ui::ModalResult::Yes)
            AbrePlanilha(caminho);
    } catch (const ui::Abort &) {
        throw;
    } catch (...) {
        // Writing needs no office program: the box names what really failed.
        ui::messageBox("Erro ao Gerar Arquivo!\n" + ui::errorText(std::current_exception()),
                       ui::MessageKind::Information);
    }
}

void ExportaPdf(report::Report &ppRelatorio, const std::string &caminho) {
    if (!querSobrescrever(caminho))
        return;
    common::GravaCompleto(caminho, [&](const std::string &parcial) {
        ppRelatorio.savePdf(QString::fromStdString(parcial));
    });
    ui::messageBox("Relatório exportado com sucesso", ui::MessageKind::Information);
}

void ExportaExcel(db::Query &Q_Registro, const std::string &caminho, int NumeroTotalColunas) {
    if (!querSobrescrever(caminho))
        return;
    {
        ui::WaitCursor espera;
        gravaConferida(PlanilhaDaConsulta(Q_Registro, NumeroTotalColunas, true), caminho);
    }
    ui::messageBox("Relatório exportado com sucesso", ui::MessageKind::Information);
}

std::string CaminhoPdf(const std::string &caminho) {
    return terminaEm(caminho, ".pdf") ? caminho : caminho + ".pdf";
}

void AbrePlanilha(const std::string &arquivo) {
    if (!AbridorArquivo::abre(arquivo))
        caixa(kTituloAdvertencia,
              "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum "
              "destes softwares estão instalado!",
              ui::MessageKind::Warning, ui::Buttons::Ok);
}

bool AbridorArquivo::abre(const std::string &arquivo) {
    std::error_code erro;
    fs::path absoluto = fs::absolute(arquivo, erro);
    const QUrl url =
        QUrl::fromLocalFile(QString::fromStdString(erro ? arquivo : absoluto.string()));
    if (responderAbridor())
        return responderAbridor()(url);
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == "offscreen" || plataforma == "minimal")
        throw std::logic_error("No responder for the desktop opener on a headless platform");
    return QDesktopServices::openUrl(url);
}

void AbridorArquivo::setResponder(Responder r) {
    responderAbridor() = std::move(r);
}

AbridorArquivo::Responder AbridorArquivo::responder() {
    return responderAbridor();
}

ScopedAbridorArquivo::ScopedAbridorArquivo(AbridorArquivo::Responder r)
    : anterior_(AbridorArquivo::responder()) {
    AbridorArquivo::setResponder(std::move(r));
}

ScopedAbridorArquivo::~ScopedAbridorArquivo() {
    AbridorArquivo::setResponder(std::move(anterior_));
}

} // namespace framework
