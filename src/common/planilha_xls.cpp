#include "common/planilha.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

// The XLS file: a BIFF8 workbook stream with one sheet, inside a compound file (OLE2) of
// 512-byte sectors.
namespace common {

namespace {

using Bytes = std::vector<std::uint8_t>;

void u8(Bytes &b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
}
void u16(Bytes &b, unsigned v) {
    u8(b, v & 0xFF);
    u8(b, (v >> 8) & 0xFF);
}
void u32(Bytes &b, std::uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}
void f64(Bytes &b, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(b, static_cast<std::uint32_t>(bits));
    u32(b, static_cast<std::uint32_t>(bits >> 32));
}
void put32(Bytes &b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::u16string utf16(const std::string &utf8) {
    const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return std::u16string(reinterpret_cast<const char16_t *>(s.utf16()),
                          static_cast<size_t>(s.size()));
}

constexpr size_t kMaxDados = 8224; // data bytes of one BIFF8 record

void registro(Bytes &out, unsigned tipo, const Bytes &dados) {
    u16(out, tipo);
    u16(out, static_cast<unsigned>(dados.size()));
    out.insert(out.end(), dados.begin(), dados.end());
}

// A string with a 16-bit length, always stored as UTF-16.
void textoLongo(Bytes &b, const std::u16string &s) {
    u16(b, static_cast<unsigned>(s.size()));
    u8(b, 1);
    for (char16_t c : s)
        u16(b, c);
}
void textoCurto(Bytes &b, const std::u16string &s) {
    u8(b, static_cast<unsigned>(s.size()));
    u8(b, 1);
    for (char16_t c : s)
        u16(b, c);
}

// The shared string table, split into SST and CONTINUE records. A string that does not fit
// goes on in the next record, which then starts with the string's option byte again.
void tabelaTextos(Bytes &out, const std::vector<std::u16string> &textos, std::uint32_t usos) {
    std::vector<Bytes> recs(1);
    u32(recs[0], usos);
    u32(recs[0], static_cast<std::uint32_t>(textos.size()));
    for (const std::u16string &s : textos) {
        if (recs.back().size() + 3 + 2 > kMaxDados) // keep the header and one char together
            recs.emplace_back();
        Bytes *r = &recs.back();
        u16(*r, static_cast<unsigned>(s.size()));
        u8(*r, 1);
        for (char16_t c : s) {
            if (r->size() + 2 > kMaxDados) {
                recs.emplace_back();
                r = &recs.back();
                u8(*r, 1);
            }
            u16(*r, c);
        }
    }
    for (size_t i = 0; i < recs.size(); ++i)
        registro(out, i == 0 ? 0x00FC : 0x003C, recs[i]);
}

Bytes bof(unsigned tipo) {
    Bytes b;
    u16(b, 0x0600);
    u16(b, tipo);
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0);
    u32(b, 0x06);
    return b;
}

Bytes xf(unsigned fonte, unsigned formato, bool estilo) {
    Bytes b;
    u16(b, fonte);
    u16(b, formato);
    u16(b, estilo ? 0xFFF5 : 0x0001);
    u8(b, 0x20); // bottom aligned
    u8(b, 0);
    u8(b, 0);
    // A cell's own number format and font, where they differ from the style's.
    u8(b, estilo ? 0xF4 : (formato ? 0x04 : 0x00) | (fonte ? 0x08 : 0x00));
    u32(b, 0);
    u32(b, 0);
    u16(b, 0x20C0); // automatic pattern colours
    return b;
}

// The fonts: 0 the normal one, 1 the bold one of the title row.
constexpr unsigned kFonteNegrito = 1;

struct Estilos {
    std::map<std::string, unsigned> formatos; // format text -> format index
    std::vector<unsigned> xfFormato;          // cell XF (from 16 on) -> format index
    unsigned xfDe(const std::string &texto) {
        if (texto == "General")
            return 15;
        auto [it, novo] = formatos.try_emplace(texto, 164 + static_cast<unsigned>(formatos.size()));
        for (size_t i = 0; i < xfFormato.size(); ++i)
            if (xfFormato[i] == it->second)
                return 16 + static_cast<unsigned>(i);
        (void)novo;
        xfFormato.push_back(it->second);
        return 16 + static_cast<unsigned>(xfFormato.size() - 1);
    }
};

Bytes pastaDeTrabalho(const Planilha &p) {
    Estilos estilos;
    const unsigned xfData = estilos.xfDe("dd/mm/yyyy");
    const unsigned xfDataHora = estilos.xfDe("dd/mm/yyyy hh:mm:ss");
    std::vector<unsigned> xfColuna;
    for (const ColunaPlanilha &c : p.colunas)
        xfColuna.push_back(estilos.xfDe(detail::FormatoNumero(c.mascara)));
    // The title's XF comes after every number format's.
    const unsigned xfTitulo = 16 + static_cast<unsigned>(estilos.xfFormato.size());

    // Cells first, so the string table knows every text.
    std::vector<std::u16string> textos;
    std::map<std::u16string, std::uint32_t> indice;
    std::uint32_t usos = 0;
    auto sst = [&](const std::string &utf8) {
        std::u16string s = utf16(utf8);
        ++usos;
        auto [it, novo] = indice.try_emplace(s, static_cast<std::uint32_t>(textos.size()));
        if (novo)
            textos.push_back(s);
        return it->second;
    };
    Bytes celulas;
    auto texto = [&](unsigned linha, unsigned col, unsigned xfi, const std::string &s) {
        Bytes b;
        u16(b, linha);
        u16(b, col);
        u16(b, xfi);
        u32(b, sst(s));
        registro(celulas, 0x00FD, b);
    };
    auto numero = [&](unsigned linha, unsigned col, unsigned xfi, double v) {
        Bytes b;
        u16(b, linha);
        u16(b, col);
        u16(b, xfi);
        f64(b, v);
        registro(celulas, 0x0203, b);
    };
    for (size_t c = 0; c < p.colunas.size(); ++c)
        texto(0, static_cast<unsigned>(c), xfTitulo, p.colunas[c].titulo);
    for (size_t l = 0; l < p.linhas.size(); ++l) {
        const auto linha = static_cast<unsigned>(l + 1);
        for (size_t c = 0; c < p.linhas[l].size() && c < p.colunas.size(); ++c) {
            const detail::Celula v = detail::CelulaDe(p.linhas[l][c]);
            const auto col = static_cast<unsigned>(c);
            switch (v.tipo) {
            case detail::Celula::Tipo::Numero:
                numero(linha, col, xfColuna[c], v.numero);
                break;
            case detail::Celula::Tipo::Data:
            case detail::Celula::Tipo::DataHora:
                numero(linha, col, v.tipo == detail::Celula::Tipo::Data ? xfData : xfDataHora,
                       v.numero);
                break;
            case detail::Celula::Tipo::Texto:
                texto(linha, col, 15, v.texto);
                break;
            case detail::Celula::Tipo::Vazia:
                break;
            }
        }
    }

    Bytes g; // workbook globals
    registro(g, 0x0809, bof(0x0005));
    {
        Bytes b;
        u16(b, 1200); // UTF-16
        registro(g, 0x0042, b);
    }
    {
        Bytes b;
        for (unsigned v : {0u, 0u, 0x3A5Cu, 0x2328u, 0x38u, 0u, 0u, 1u, 0x258u})
            u16(b, v);
        registro(g, 0x003D, b);
    }
    for (int i = 0; i < 4; ++i) { // index 4 is never used by the format
        Bytes b;
        u16(b, 200);
        u16(b, 0);
        u16(b, 0x7FFF);
        u16(b, i == 1 ? 700 : 400);
        u16(b, 0);
        u8(b, 0);
        u8(b, 0);
        u8(b, 0);
        u8(b, 0);
        textoCurto(b, u"Arial");
        registro(g, 0x0031, b);
    }
    for (const auto &[textoFormato, indiceFormato] : estilos.formatos) {
        Bytes b;
        u16(b, indiceFormato);
        textoLongo(b, utf16(textoFormato));
        registro(g, 0x041E, b);
    }
    for (int i = 0; i < 15; ++i)
        registro(g, 0x00E0, xf(0, 0, true));
    registro(g, 0x00E0, xf(0, 0, false));
    for (unsigned f : estilos.xfFormato)
        registro(g, 0x00E0, xf(0, f, false));
    registro(g, 0x00E0, xf(kFonteNegrito, 0, false));
    {
        Bytes b;
        u16(b, 0x8000);
        u8(b, 0);
        u8(b, 0xFF);
        registro(g, 0x0293, b);
    }
    const size_t posBoundsheet = g.size() + 4;
    {
        Bytes b;
        u32(b, 0); // the sheet's offset, filled in below
        u16(b, 0);
        textoCurto(b, utf16(p.nome));
        registro(g, 0x0085, b);
    }
    tabelaTextos(g, textos, usos);
    registro(g, 0x000A, {});

    Bytes s; // the sheet
    registro(s, 0x0809, bof(0x0010));
    {
        Bytes b;
        u32(b, 0);
        u32(b, static_cast<std::uint32_t>(p.linhas.size() + 1));
        u16(b, 0);
        u16(b, static_cast<unsigned>(p.colunas.size()));
        u16(b, 0);
        registro(s, 0x0200, b);
    }
    for (size_t c = 0; c < p.colunas.size(); ++c) {
        Bytes b;
        u16(b, static_cast<unsigned>(c));
        u16(b, static_cast<unsigned>(c));
        const int px = p.colunas[c].largura > 0 ? p.colunas[c].largura : 64;
        u16(b, static_cast<unsigned>(std::min(65535, px * 256 / 7)));
        u16(b, 15);
        u16(b, 0);
        u16(b, 0);
        registro(s, 0x007D, b);
    }
    s.insert(s.end(), celulas.begin(), celulas.end());
    {
        Bytes b;
        u16(b, 0x06B6);
        u16(b, 0);
        u16(b, 0);
        u32(b, 64);
        u16(b, 0);
        u16(b, 0);
        u32(b, 0);
        registro(s, 0x023E, b);
    }
    registro(s, 0x000A, {});

    put32(g, posBoundsheet, static_cast<std::uint32_t>(g.size()));
    g.insert(g.end(), s.begin(), s.end());
    return g;
}

constexpr std::uint32_t kLivre = 0xFFFFFFFF, kFimCadeia = 0xFFFFFFFE, kSetorFat = 0xFFFFFFFD,
                        kSetorDifat = 0xFFFFFFFC;
constexpr size_t kSetor = 512;

void entradaDiretorio(Bytes &b, const std::u16string &nome, unsigned tipo, std::uint32_t filho,
                      std::uint32_t inicio, std::uint32_t tamanho) {
    const size_t base = b.size();
    for (char16_t c : nome)
        u16(b, c);
    b.resize(base + 64, 0);
    u16(b, nome.empty() ? 0 : static_cast<unsigned>((nome.size() + 1) * 2));
    u8(b, tipo);
    u8(b, 1); // black
    u32(b, kLivre);
    u32(b, kLivre);
    u32(b, filho);
    b.resize(b.size() + 16 + 4 + 16, 0); // class id, state bits, times
    u32(b, inicio);
    u32(b, tamanho);
    u32(b, 0);
}

// The compound file holding one stream named "Workbook". Streams under 4096 bytes would go to
// the mini stream; the workbook is padded to that size instead, as readers accept.
Bytes arquivoComposto(Bytes fluxo) {
    if (fluxo.size() < 4096)
        fluxo.resize(4096, 0);
    const auto tamanhoFluxo = static_cast<std::uint32_t>(fluxo.size());
    const size_t setoresFluxo = (fluxo.size() + kSetor - 1) / kSetor;
    fluxo.resize(setoresFluxo * kSetor, 0);

    size_t fat = 1, difat = 0;
    for (;;) {
        const size_t total = setoresFluxo + 1 + fat + difat;
        const size_t precisaFat = (total + 127) / 128;
        const size_t precisaDifat = precisaFat > 109 ? (precisaFat - 109 + 126) / 127 : 0;
        if (precisaFat == fat && precisaDifat == difat)
            break;
        fat = precisaFat;
        difat = precisaDifat;
    }
    const auto setorDiretorio = static_cast<std::uint32_t>(setoresFluxo);
    const auto primeiroFat = setorDiretorio + 1;
    const auto primeiroDifat = primeiroFat + static_cast<std::uint32_t>(fat);

    std::vector<std::uint32_t> tabela(fat * 128, kLivre);
    for (size_t i = 0; i < setoresFluxo; ++i)
        tabela[i] = i + 1 < setoresFluxo ? static_cast<std::uint32_t>(i + 1) : kFimCadeia;
    tabela[setorDiretorio] = kFimCadeia;
    for (size_t i = 0; i < fat; ++i)
        tabela[primeiroFat + i] = kSetorFat;
    for (size_t i = 0; i < difat; ++i)
        tabela[primeiroDifat + i] = kSetorDifat;

    Bytes out;
    out.reserve((1 + setoresFluxo + 1 + fat + difat) * kSetor);
    for (unsigned v : {0xE011CFD0u, 0xE11AB1A1u})
        u32(out, v);
    out.resize(24, 0);
    u16(out, 0x003E);
    u16(out, 0x0003);
    u16(out, 0xFFFE);
    u16(out, 9);
    u16(out, 6);
    out.resize(out.size() + 6, 0);
    u32(out, 0);
    u32(out, static_cast<std::uint32_t>(fat));
    u32(out, setorDiretorio);
    u32(out, 0);
    u32(out, 4096);
    u32(out, kFimCadeia);
    u32(out, 0);
    u32(out, difat ? primeiroDifat : kFimCadeia);
    u32(out, static_cast<std::uint32_t>(difat));
    for (size_t i = 0; i < 109; ++i)
        u32(out, i < fat ? primeiroFat + static_cast<std::uint32_t>(i) : kLivre);

    out.insert(out.end(), fluxo.begin(), fluxo.end());

    Bytes dir;
    entradaDiretorio(dir, u"Root Entry", 5, 1, kFimCadeia, 0);
    entradaDiretorio(dir, u"Workbook", 2, kLivre, 0, tamanhoFluxo);
    entradaDiretorio(dir, u"", 0, kLivre, 0, 0);
    entradaDiretorio(dir, u"", 0, kLivre, 0, 0);
    out.insert(out.end(), dir.begin(), dir.end());

    for (std::uint32_t v : tabela)
        u32(out, v);

    for (size_t d = 0; d < difat; ++d) {
        for (size_t i = 0; i < 127; ++i) {
            const size_t n = 109 + d * 127 + i;
            u32(out, n < fat ? primeiroFat + static_cast<std::uint32_t>(n) : kLivre);
        }
        u32(out, d + 1 < difat ? primeiroDifat + static_cast<std::uint32_t>(d + 1) : kFimCadeia);
    }
    return out;
}

} // namespace

void GravaPlanilhaXls(const Planilha &planilha, const std::string &caminho) {
    if (const std::string limite = LimitesPlanilha(planilha, FormatoPlanilha::Xls); !limite.empty())
        throw std::runtime_error(limite);
    const Bytes arquivo = arquivoComposto(pastaDeTrabalho(planilha));
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(arquivo.data()),
            static_cast<std::streamsize>(arquivo.size()));
    f.close();
    if (!f)
        throw std::runtime_error("Não foi possível gravar o arquivo " + caminho);
}

} // namespace common
