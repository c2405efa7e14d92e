#include "common/planilha.h"

#include <xlsxwriter.h>

#include <clocale>
#include <cmath>
#include <map>
#include <stdexcept>

namespace common {

namespace {

struct Pasta {
    lxw_workbook *wb;
    ~Pasta() {
        // A workbook that failed midway is still freed; its file is left incomplete.
        if (wb)
            workbook_close(wb);
    }
};

[[noreturn]] void falha(const std::string &caminho, lxw_error erro) {
    throw std::runtime_error("Não foi possível gravar o arquivo " + caminho + ": " +
                             lxw_strerror(erro));
}

// Column widths in characters from the screen's pixels (about 7 pixels a character).
double largura(int pixels) {
    return pixels > 0 ? pixels / 7.0 : 10;
}

// libxlsxwriter writes numbers with printf, which a decimal comma of the process's locale would
// corrupt: the C locale for this thread while the workbook is written, the process's untouched.
class LocaleC {
public:
    LocaleC() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), antes_(c_ ? uselocale(c_) : nullptr) {}
    ~LocaleC() {
        if (c_) {
            uselocale(antes_);
            freelocale(c_);
        }
    }
    LocaleC(const LocaleC &) = delete;
    LocaleC &operator=(const LocaleC &) = delete;

private:
    locale_t c_;
    locale_t antes_;
};

} // namespace

void GravaPlanilhaXlsx(const Planilha &planilha, const std::string &caminho) {
    if (const std::string limite = LimitesPlanilha(planilha, FormatoPlanilha::Xlsx);
        !limite.empty())
        throw std::runtime_error(limite);
    const LocaleC emC;
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE; // rows go straight to disk
    Pasta pasta{workbook_new_opt(caminho.c_str(), &opcoes)};
    if (!pasta.wb)
        throw std::runtime_error("Não foi possível gravar o arquivo " + caminho);
    lxw_worksheet *ws = workbook_add_worksheet(pasta.wb, planilha.nome.c_str());

    lxw_format *titulo = workbook_add_format(pasta.wb);
    format_set_bold(titulo);
    lxw_format *data = workbook_add_format(pasta.wb);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *dataHora = workbook_add_format(pasta.wb);
    format_set_num_format(dataHora, "dd/mm/yyyy hh:mm:ss");
    std::map<std::string, lxw_format *> numeros;
    std::vector<lxw_format *> formatoColuna;
    for (const ColunaPlanilha &c : planilha.colunas) {
        lxw_format *f = nullptr;
        if (!c.mascara.empty()) {
            auto &slot = numeros[c.mascara];
            if (!slot) {
                slot = workbook_add_format(pasta.wb);
                format_set_num_format(slot, detail::FormatoNumero(c.mascara).c_str());
            }
            f = slot;
        }
        formatoColuna.push_back(f);
    }

    for (size_t c = 0; c < planilha.colunas.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(ws, col, col, largura(planilha.colunas[c].largura), nullptr);
    }
    for (size_t c = 0; c < planilha.colunas.size(); ++c)
        if (lxw_error e = worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c),
                                                 planilha.colunas[c].titulo.c_str(), titulo))
            falha(caminho, e);

    lxw_row_t linha = 1;
    for (const auto &valores : planilha.linhas) {
        for (size_t c = 0; c < valores.size() && c < planilha.colunas.size(); ++c) {
            const detail::Celula v = detail::CelulaDe(valores[c]);
            const auto col = static_cast<lxw_col_t>(c);
            lxw_error e = LXW_NO_ERROR;
            switch (v.tipo) {
            case detail::Celula::Tipo::Numero:
                e = worksheet_write_number(ws, linha, col, v.numero, formatoColuna[c]);
                break;
            case detail::Celula::Tipo::Data:
            case detail::Celula::Tipo::DataHora:
                e = worksheet_write_number(ws, linha, col, v.numero,
                                           v.tipo == detail::Celula::Tipo::Data ? data : dataHora);
                break;
            case detail::Celula::Tipo::Texto:
                e = worksheet_write_string(ws, linha, col, v.texto.c_str(), nullptr);
                break;
            case detail::Celula::Tipo::Vazia:
                break;
            }
            if (e != LXW_NO_ERROR)
                falha(caminho, e);
        }
        ++linha;
    }

    lxw_workbook *wb = pasta.wb;
    pasta.wb = nullptr;
    if (lxw_error e = workbook_close(wb))
        falha(caminho, e);
}

} // namespace common
