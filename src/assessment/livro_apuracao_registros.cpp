// The four registers of the printed book: one band report each over its own queries.
#include "assessment/livro_apuracao.h"

#include "platform/db/numtext.h"
#include "report/masks.h"
#include "report/report.h"

#include <deque>
#include <string>

namespace apuracao {

namespace {

const char *const kMascara = ",0.00;-,0.00";
const double kLinha = 16;

// The columns of a register's figures in its master query.
struct Campos {
    const char *debito, *credito, *outrosDebitos, *estornosCredito, *outrosCreditos,
        *estornosDebito, *deducao, *totalDebito, *subtotal, *saldoAnterior, *totalCredito,
        *saldoDevedor, *recolher, *transportar, *devolucao, *extraApuracao;
};

Campos campos(const char *s, const char *devolucao, const char *extraApuracao = nullptr) {
    // A deque keeps its texts where they are, so the pointers stay good.
    static std::deque<std::string> guardados;
    auto c = [&](const std::string &n) {
        guardados.push_back(n);
        return guardados.back().c_str();
    };
    const std::string x = s;
    const bool difal = x == "DIFAL";
    return {c(difal ? "VALOR_DIFAL_DEBITO" : "VALOR_IMPOSTO_" + x + "_DEBITO"),
            c(difal ? "VALOR_DIFAL_CREDITO" : "VALOR_IMPOSTO_" + x + "_CREDITO"),
            c("OUTROS_DEBITOS_" + x),
            c("ESTORNOS_CREDITO_" + x),
            c("OUTROS_CREDITO_" + x),
            c("ESTORNOS_DEBITO_" + x),
            c("DEDUCAO_" + x),
            c("TOTAL_DEBITO_IMPOSTO_" + x),
            c("SUBTOTAL_" + x),
            c("SALDO_CREDOR_" + x),
            c("TOTAL_CREDITO_IMPOSTO_" + x),
            c("SALDO_DEVEDOR_" + x),
            c("IMPOSTO_RECOLHER_" + x),
            c("SALDOCR_TRANS_SEGUINTE_" + x),
            devolucao,
            extraApuracao};
}

double valor(db::Query *q, const char *campo) {
    if (!q || !q->active() || q->isEmpty())
        return 0;
    const db::Value v = q->fieldByName(campo).value();
    return v.isNull() ? 0 : v.toFloat();
}

// The sum of a CFOP summary's column over the CFOPs that start with `prefixo` (all: empty).
double somaCfop(db::Query &q, const char *coluna, const std::string &prefixo) {
    if (!q.active())
        return 0;
    const int c = q.fieldByName(coluna).index(), cfop = q.fieldByName("CFOP").index();
    double total = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        const std::string codigo = q.valueAt(r, cfop).toString();
        if (prefixo.empty() || codigo.rfind(prefixo, 0) == 0)
            total =
                db::numbers::add(total, q.valueAt(r, c).isNull() ? 0 : q.valueAt(r, c).toFloat());
    }
    return total;
}

QString dinheiro(double v) {
    return QString::fromStdString(db::numbers::formatMask(v, kMascara));
}

} // namespace

void TF_Apuracao_icms_ipi::MontaRegistros() {
    db::Query &uma = own<db::Query>("Q_Linha");
    uma.setSql("SELECT 1 LINHA FROM DUAL");
    struct Definicao {
        const char *titulo;
        bool estado;
        db::Query *mestre;
        db::Query *entradas, *saidas;
        bool colunasIcms;
        std::array<db::Query *, 4> itens;
        db::Query *itensExtra;         // the amounts paid outside the assessment, where they are
        const char *chave, *parametro; // the state row's key and the items' parameter
        Campos f;
        const char *rodapeSaidas;
    };
    const Definicao definicoes[] = {
        {"Registro de Apuração do ICMS", false, &Q_Relatorio, &Q_ResumoCFOP, &Q_ResumoCFOPSaidas,
         true, ItensICMS, ItensExtraApuracaoICMS, nullptr, "ID_APURACAO_ICMS",
         campos("ICMS", nullptr, "DEBITOS_EXTRA_APURACAO"), "Pagina 2"},
        {"Registro de Apuração do IPI", false, &Q_Relatorio, &Q_ResumoCFOPIPI,
         &Q_ResumoCFOPIPISaida, false, ItensIPI, nullptr, nullptr, "ID_APURACAO_ICMS",
         campos("IPI", nullptr), "Página 2"},
        {"Registro de Apuração do ICMS ST", true, &Q_RelatorioIcmsST, nullptr, nullptr, false,
         ItensST, nullptr, "ID_APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST",
         campos("ICMS", "VALOR_DEVOLUCAO_ICMS"), nullptr},
        {"Registro de Apuração do DIFAL", true, &Q_RelatorioDifal, nullptr, nullptr, false,
         ItensDifal, nullptr, "ID_APURACAO_DIFAL", "id_apuracao_difal",
         campos("DIFAL", "VALOR_DEVOLUCAO_DIFAL"), nullptr},
    };
    for (size_t n = 0; n < 4; ++n) {
        const Definicao &d = definicoes[n];
        Registros[n] = std::make_unique<report::Report>();
        report::Report &r = *Registros[n];
        r.name = d.titulo;
        r.setDataset(d.mestre);
        db::Query *m = d.mestre;
        const double w = r.bandWidth();
        r.beforePrint = [this, d](report::Report &) { InicioRegistro(!d.estado); };

        // The page header: title, company, period, book and page.
        report::Band &cab = r.pageHeader(92);
        const std::string titulo = d.titulo;
        const bool estado = d.estado;
        cab.expression(
               0, 0, w, 20,
               [titulo, estado](report::PrintContext &c) {
                   QString t = QString::fromStdString(titulo);
                   if (estado && c.dataset && c.dataset->active() && !c.dataset->isEmpty()) {
                       // A state's FCP row is a register of its own beside its DIFAL.
                       const db::Field *origem = c.dataset->findField("ORIGEM");
                       if (origem && origem->asString() == "F")
                           t += " - FCP";
                       t += " (" + QString::fromStdString(c.dataset->fieldByName("UF").asString()) +
                            ")";
                   }
                   return t;
               })
            .center()
            .bold()
            .size(12);
        cab.label(0, 26, 70, kLinha, "Empresa:").bold();
        cab.field(72, 26, 450, kLinha, "RAZAO_SOCIAL");
        cab.label(0, 44, 70, kLinha, "CNPJ:").bold();
        cab.field(72, 44, 160, kLinha, "CGC", "99.999.999/9999-99;0;_");
        cab.label(240, 44, 130, kLinha, "Inscrição Estadual:").bold();
        // A registration shorter than the mask ends with its last digit, not with blanks.
        cab.expression(372, 44, 150, kLinha, [](report::PrintContext &c) {
            if (!c.dataset || !c.dataset->active() || c.dataset->isEmpty())
                return QString();
            std::string t = report::formatValue(
                c.dataset->fieldByName("INSCRICAO_ESTADUAL").value(), "999.999.999.999;0;_");
            while (!t.empty() && (t.back() == '_' || t.back() == '.'))
                t.pop_back();
            return QString::fromStdString(t);
        });
        cab.label(0, 62, 70, kLinha, "Período:").bold();
        cab.expression(72, 62, 220, kLinha, [this](report::PrintContext &) {
            return QString::fromStdString(TextoPeriodo());
        });
        cab.label(w - 200, 62, 40, kLinha, "Livro:").bold();
        cab.expression(w - 158, 62, 50, kLinha,
                       [this](report::PrintContext &) {
                           return QString::fromStdString(db::numbers::formatMask(livro, "###,000"));
                       })
            .named("Livro");
        cab.label(w - 100, 62, 40, kLinha, "Folha:").bold();
        cab.expression(w - 58, 62, 58, kLinha,
                       [this](report::PrintContext &) {
                           return QString::fromStdString(db::numbers::formatMask(folha, "###,000"));
                       })
            .named("Folha");
        cab.line(0, 84, w);
        cab.beforePrint = [this](report::Band &, report::PrintContext &c) { NumeraPagina(c.page); };

        report::Band &rod = r.pageFooter(20);
        rod.label(0, 2, 140, 14, "DORVELIN Software").size(8);
        rod.label(160, 2, 50, 14, "Usuário:").size(8);
        rod.field(212, 2, 120, 14, "USUARIO").size(8).dataset = m;
        rod.label(340, 2, 55, 14, "Emissão:").size(8);
        rod.dateTime(397, 2, 110, 14, "dd/MM/yyyy hh:mm").size(8);
        rod.pageNumber(w - 160, 2, 160, 14, "Página {page} de {pages}").right().size(8);

        report::Group &g = r.addGroup(d.estado ? d.chave : "ID_APURACAO_ICMS");
        g.newPage = true;

        // A block of fixed lines under the master row.
        auto bloco = [&](double altura) -> report::Band & {
            report::Section &s = r.addChild(&uma);
            return s.detail(altura);
        };
        auto linhaValor = [&](report::Band &b, double y, const QString &texto, const char *campo,
                              bool negrito = false) {
            b.label(20, y, w - 180, kLinha, texto).bold(negrito);
            report::Item &v =
                b.field(w - 150, y, 150, kLinha, campo, kMascara).right().bold(negrito);
            v.dataset = m;
        };
        auto linhas = [&](db::Query *q, bool observacao, const char *total) {
            report::Section &s = r.addChild(q, [this, d, m](db::Query &c) {
                c.close();
                c.paramByName(d.parametro)
                    .setAsFloat(d.estado ? valor(m, d.chave) : FCodigoApuracao);
                c.open();
            });
            if (observacao) {
                s.filter = [m, total](db::Query &) { return valor(m, total) != 0; };
                report::Band &b = s.detail(kLinha + 2);
                b.memo(20, 0, 250, kLinha, "DESCRICAO").stretch = true;
                b.memo(275, 0, w - 430, kLinha, "DESCRICAO_FUNDAMENTACAO_LEGAL").stretch = true;
                b.field(w - 150, 0, 150, kLinha, "VALOR", kMascara).right();
            } else {
                report::Band &b = s.detail(kLinha);
                b.field(40, 0, w - 200, kLinha, "DESCRICAO");
                b.field(w - 150, 0, 150, kLinha, "VALOR", kMascara).right();
            }
        };

        // The CFOP summaries, once per register.
        auto resumo = [&](db::Query *q, bool entradas) {
            if (!q)
                return;
            report::Section &s = r.addChild(q);
            double *feito = entradas ? &ImprimiuResumoEntrada : &ImprimiuResumoSaida;
            s.filter = [feito](db::Query &) { return *feito == 0; };
            struct Col {
                const char *campo, *titulo;
            };
            std::vector<Col> cols{{"VALOR_CONTABIL", "VALOR CONTÁBIL"},
                                  {"BASE_CALCULO", "BASE DE CÁLCULO"},
                                  {"IMPOSTO", entradas ? "IMPOSTO CREDITADO" : "IMPOSTO DEBITADO"},
                                  {"ISENTAS", "ISENTAS"},
                                  {"OUTRAS", "OUTRAS"}};
            if (d.colunasIcms)
                cols.insert(cols.end(),
                            {{"IPI", "IPI"}, {"SUBSTITUICAO", "Substituição"}, {"DIFAL", "Difal"}});
            // Nine columns of eight-figure amounts fit an A4 width only in a smaller type.
            const double x0 = 130, cw = (w - x0) / static_cast<double>(cols.size());
            const double fonte = d.colunasIcms ? 6.5 : 8;
            // Column titles wrap on two lines rather than lose their ends.
            report::Band &h = s.header(50);
            h.name = entradas ? "ResumoEntradas" : "ResumoSaidas";
            if (!entradas)
                h.newPageBefore = true;
            h.label(0, 0, w, 18, entradas ? "ENTRADAS" : "SAÍDAS").bold().center();
            h.label(0, 22, x0, 2 * kLinha, "CODIFICAÇÃO").bold().size(7);
            for (size_t i = 0; i < cols.size(); ++i)
                h.label(x0 + cw * i + 4, 22, cw - 4, 2 * kLinha, cols[i].titulo)
                    .bold()
                    .size(7)
                    .right()
                    .wrap();
            report::Band &det = s.detail(kLinha);
            det.field(0, 0, x0, kLinha, "CFOP").size(8);
            for (size_t i = 0; i < cols.size(); ++i)
                det.field(x0 + cw * i, 0, cw, kLinha, cols[i].campo, kMascara).size(fonte).right();
            report::Band &f = s.footer(6 * kLinha + 4);
            f.label(0, 0, w, kLinha, "SUBTOTAIS").bold().size(8);
            const char *prefixos[] = {entradas ? "1" : "5", entradas ? "2" : "6",
                                      entradas ? "3" : "7", ""};
            const char *rotulos[] = {
                entradas ? "1.00 DO ESTADO" : "5.00 DO ESTADO",
                entradas ? "2.00  DE OUTROS ESTADOS" : "6.00  DE OUTROS ESTADOS",
                entradas ? "3.00  DO EXTERIOR" : "7.00  DO EXTERIOR", "TOTAIS"};
            for (int k = 0; k < 4; ++k) {
                const double y = kLinha * (k + 1);
                f.label(0, y, x0, kLinha, rotulos[k]).size(7).bold(k == 3);
                for (size_t i = 0; i < cols.size(); ++i) {
                    const std::string prefixo = prefixos[k];
                    const char *campo = cols[i].campo;
                    f.expression(x0 + cw * i, y, cw, kLinha,
                                 [q, campo, prefixo](report::PrintContext &) {
                                     return dinheiro(somaCfop(*q, campo, prefixo));
                                 })
                        .size(fonte)
                        .right()
                        .bold(k == 3);
                }
            }
            if (!entradas && d.rodapeSaidas)
                f.label(w - 100, 5 * kLinha, 100, kLinha, d.rodapeSaidas).size(7).right();
            f.afterPrint = [feito](report::Band &, report::PrintContext &) { *feito = 1; };
        };
        resumo(d.entradas, true);
        resumo(d.saidas, false);

        const Campos &f = d.f;
        report::Band &debito = bloco(3 * kLinha + 4);
        debito.newPageBefore = !d.estado;
        debito.label(0, 0, w - 160, kLinha, "DÉBITO DO IMPOSTO").bold();
        debito.label(w - 150, 0, 150, kLinha, "VALORES").bold().right();
        linhaValor(debito, kLinha + 2, "Por Saídas com Débito do Imposto", f.debito);
        linhaValor(debito, 2 * kLinha + 4, "Outros Débitos", f.outrosDebitos, true);
        linhas(d.itens[0], false, f.outrosDebitos);
        linhaValor(bloco(kLinha + 2), 0, "Estorno de Créditos", f.estornosCredito, true);
        linhas(d.itens[1], false, f.estornosCredito);
        report::Band &credito = bloco((f.devolucao ? 5 : 4) * kLinha + 8);
        linhaValor(credito, 0, "TOTAL", f.totalDebito, true);
        credito.label(0, kLinha + 4, w, kLinha, "CRÉDITO DO IMPOSTO").bold();
        linhaValor(credito, 2 * kLinha + 6, "Por entradas com Crédito do Imposto", f.credito);
        double y = 3 * kLinha + 6;
        if (f.devolucao) {
            linhaValor(credito, y, "Devolução de Notas de Saída", f.devolucao);
            y += kLinha;
        }
        linhaValor(credito, y, "Outros Créditos", f.outrosCreditos, true);
        linhas(d.itens[2], false, f.outrosCreditos);
        linhaValor(bloco(kLinha + 2), 0, "Estorno de Débitos", f.estornosDebito, true);
        linhas(d.itens[3], false, f.estornosDebito);

        report::Band &apuracao = bloco(8 + 8 * kLinha);
        linhaValor(apuracao, 4, "Subtotal", f.subtotal);
        linhaValor(apuracao, 4 + kLinha, "Saldo Credor do Período Anterior", f.saldoAnterior);
        linhaValor(apuracao, 4 + 2 * kLinha, "TOTAL", f.totalCredito, true);
        apuracao.label(0, 8 + 3 * kLinha, w, kLinha, "APURAÇÃO DE SALDOS").bold();
        linhaValor(apuracao, 8 + 4 * kLinha, "Saldo Devedor", f.saldoDevedor);
        linhaValor(apuracao, 8 + 5 * kLinha, "Deduções", f.deducao);
        linhaValor(apuracao, 8 + 6 * kLinha, "Imposto a Recolher", f.recolher, true);
        linhaValor(apuracao, 8 + 7 * kLinha, "Saldo Credor a Transportar para o Período Seguinte",
                   f.transportar);
        // The funds paid outside the assessment: beside the tax to pay, never inside it.
        if (f.extraApuracao) {
            linhaValor(bloco(kLinha + 2), 0, "Valores recolhidos ou a recolher extra-apuração",
                       f.extraApuracao, true);
            linhas(d.itensExtra, false, f.extraApuracao);
        }
        report::Band &saldos = bloco(8 + 5 * kLinha);
        const double yi = 3;
        saldos.line(0, yi - 3, w);
        saldos.label(0, yi, w, kLinha, "INFORMAÇÕES COMPLEMENTARES").bold();
        saldos.label(0, yi + kLinha, w / 2, kLinha, "Guia de Recolhimento (GA)").bold();
        saldos.label(w / 2, yi + kLinha, w / 2, kLinha, "Guia de Informação (DMA)").bold();
        // The guide's number, date and value, then its collecting body.
        const double gx[] = {0, w / 10, 2 * w / 10, 3 * w / 10 + 12},
                     gw[] = {w / 10, w / 10, w / 10, w / 5 - 12};
        const char *cabecalhos[] = {"Número", "Data", "Valor", "Orgão Arrecadador"};
        for (int k = 0; k < 4; ++k)
            saldos.label(gx[k], yi + 2 * kLinha, gw[k], kLinha, cabecalhos[k]).size(8);
        const char *entrega[] = {"Data Entrega", "Local Entrega"};
        for (int k = 0; k < 2; ++k)
            saldos.label(w / 2 + k * w / 4, yi + 2 * kLinha, w / 4, kLinha, entrega[k]).size(8);
        saldos.field(gx[0], yi + 3 * kLinha, gw[0], kLinha, "ID_APURACAO_ICMS").size(8).dataset = m;
        saldos
            .expression(
                gx[1], yi + 3 * kLinha, gw[1], kLinha,
                [this](report::PrintContext &) { return QString::fromStdString(TextoImpressao()); })
            .size(8);
        // The slip carries the tax to pay.
        saldos.field(gx[2], yi + 3 * kLinha, gw[2], kLinha, f.recolher, kMascara).size(8).dataset =
            m;

        // The observation page: each kind with entries, the first on a new page under its title.
        const char *kinds[] = {f.outrosDebitos, f.outrosCreditos, f.estornosCredito,
                               f.estornosDebito};
        const char *nomes[] = {"Outros Débitos", "Outros Créditos", "Estorno de Créditos",
                               "Estorno de Débitos"};
        const int ordem[] = {0, 2, 1, 3}; // item queries in the page's order
        for (int k = 0; k < 4; ++k) {
            report::Band &h = bloco(2 * kLinha + 20);
            h.name = std::string("Observacao") + std::to_string(k);
            std::vector<const char *> totais(kinds, kinds + 4);
            h.beforePrint = [m, totais, k](report::Band &b, report::PrintContext &) {
                b.visible = valor(m, totais[static_cast<size_t>(k)]) != 0;
                int primeira = -1;
                for (int j = 0; j < 4 && primeira < 0; ++j)
                    if (valor(m, totais[static_cast<size_t>(j)]) != 0)
                        primeira = j;
                b.newPageBefore = primeira == k;
                b.item("Titulo")->visible = primeira == k;
            };
            h.label(0, 0, w, 18, "OBSERVAÇÕES").bold().center().named("Titulo");
            h.label(0, 20, w - 160, kLinha, nomes[k]).bold();
            h.field(w - 150, 20, 150, kLinha, kinds[k], kMascara).bold().right().dataset = m;
            linhas(d.itens[static_cast<size_t>(ordem[k])], true, kinds[k]);
        }
    }
}

} // namespace apuracao
