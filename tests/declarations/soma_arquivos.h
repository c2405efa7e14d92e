#pragma once

// Checks that add a declaration file up: every total against its items, each block against the
// assessment's figures, every link between records resolved. Each check returns the faults it
// found, one text a fault; none when the file adds up.

#include "platform/db/ascii.h"
#include "platform/db/query.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace soma {

using Faltas = std::vector<std::string>;

// The amount in cents of a digits field with implied decimals, minus first or among the zeros;
// nullopt when it is not one.
inline std::optional<long long> Centavos(const std::string &campo) {
    long long v = 0;
    bool negativo = false, digitos = false;
    for (char c : campo) {
        if (c == '-' && !negativo)
            negativo = true;
        else if (db::ascii::isDigit(c)) {
            v = v * 10 + (c - '0');
            digitos = true;
        } else if (c != ' ')
            return std::nullopt;
    }
    if (!digitos)
        return std::nullopt;
    return negativo ? -v : v;
}

// A taxpayer number of 14 digits whose check digits hold: a CNPJ, or a CPF zero-padded to 14
// ("000" and its 11 digits); all zeros (a foreign participant) passes.
inline bool DocumentoValido(const std::string &d) {
    if (d.size() != 14 || d.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (d == std::string(14, '0'))
        return true;
    auto digito = [](const std::string &s, int peso) {
        int soma = 0;
        for (char c : s) {
            soma += (c - '0') * peso--;
            if (peso < 2)
                peso = 9;
        }
        return soma % 11 < 2 ? 0 : 11 - soma % 11;
    };
    if (d.compare(0, 3, "000") == 0) {
        const std::string cpf = d.substr(3);
        auto dv = [&](size_t n) {
            int soma = 0;
            for (size_t i = 0; i < n; ++i)
                soma += (cpf[i] - '0') * static_cast<int>(n + 1 - i);
            return soma * 10 % 11 % 10;
        };
        if (dv(9) == cpf[9] - '0' && dv(10) == cpf[10] - '0')
            return true;
    }
    const int d1 = digito(d.substr(0, 12), 5);
    const int d2 = digito(d.substr(0, 12) + static_cast<char>('0' + d1), 6);
    return d1 == d[12] - '0' && d2 == d[13] - '0';
}

// A plain decimal with a period ("1234.50", the XML's form) in cents.
inline long long CentavosDecimal(const std::string &texto) {
    if (texto.empty())
        return 0;
    const auto ponto = texto.find('.');
    std::string inteiro = texto.substr(0, ponto), fracao;
    if (ponto != std::string::npos)
        fracao = texto.substr(ponto + 1);
    fracao = (fracao + "00").substr(0, 2);
    const bool negativo = !inteiro.empty() && inteiro[0] == '-';
    if (negativo)
        inteiro = inteiro.substr(1);
    const long long v = std::stoll(inteiro.empty() ? "0" : inteiro) * 100 + std::stoll(fracao);
    return negativo ? -v : v;
}

// The figures an assessment row holds after its closing, in cents.
struct Apuracao {
    long long saida = 0, entrada = 0, totalDebito = 0, totalCredito = 0, saldoDevedor = 0,
              recolher = 0, transportar = 0, saldoAnterior = 0, estornoCredito = 0,
              estornoDebito = 0, deducao = 0;
};

inline Apuracao LeApuracao(long idApuracao) {
    db::Query q;
    q.setSql(R"(SELECT NVL(VALOR_SAIDA, 0), NVL(VALOR_ENTRADA, 0), NVL(TOTAL_DEBITO, 0),
       NVL(TOTAL_CREDITO, 0), NVL(SALDO_DEVEDOR, 0), NVL(IMPOSTO_RECOLHER, 0),
       NVL(SALDO_CREDOR_TRANSPORTAR, 0), NVL(SALDO_CREDOR_PERIODO_ANTERIOR, 0),
       NVL(ESTORNO_CREDITO, 0), NVL(ESTORNO_DEBITO, 0), NVL(DEDUCAO, 0)
  FROM KORVA_FIS.APURACAO_ICMS
 WHERE ID_APURACAO_ICMS = :id)");
    q.paramByName("id").setAsInteger(idApuracao);
    q.open();
    auto c = [&q](int i) { return static_cast<long long>(q.field(i).asFloat() * 100 + 0.5); };
    return {c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10)};
}

// The company's main assessment of the month.
inline Apuracao LeApuracao(int empresa, int ano, int mes) {
    db::Query q;
    q.setSql(R"(SELECT ID_APURACAO_ICMS FROM KORVA_FIS.APURACAO_ICMS
 WHERE CODIGO_EMPRESA = :empresa AND ANO = :ano AND MES = :mes AND TIPO = 'P')");
    q.paramByName("empresa").setAsInteger(empresa);
    q.paramByName("ano").setAsInteger(ano);
    q.paramByName("mes").setAsInteger(mes);
    q.open();
    return LeApuracao(static_cast<long>(q.field(0).asInteger()));
}

namespace detalhe {

inline void Confere(Faltas &f, const std::string &o_que, long long obtido, long long esperado) {
    if (obtido != esperado)
        f.push_back(o_que + ": " + std::to_string(obtido) + " <> " + std::to_string(esperado));
}

// Fields of `largura` characters from `inicio` as cents.
inline std::vector<long long> Valores(const std::string &linha, size_t inicio, size_t largura,
                                      size_t quantos, Faltas &f) {
    std::vector<long long> v;
    for (size_t i = 0; i < quantos; ++i) {
        const auto c = Centavos(linha.substr(inicio + i * largura, largura));
        if (!c)
            f.push_back("campo " + std::to_string(i + 1) + " não é um valor: " + linha);
        v.push_back(c.value_or(0));
    }
    return v;
}

inline long long Saldo(long long a, long long b) {
    return a > b ? a - b : 0;
}

} // namespace detalhe

// GIA of MS: record 02's debits and credits add up to their totals, the balance follows them,
// and the totals are the assessment's.
inline Faltas GiaMS(const std::vector<std::string> &linhas, const Apuracao *a = nullptr) {
    using namespace detalhe;
    Faltas f;
    int registros = 0;
    for (const std::string &l : linhas) {
        if (l.size() < 20 || l.substr(18, 2) != "02")
            continue;
        ++registros;
        const auto v = Valores(l, 20, 15, 16, f);
        Confere(f, "02 TotalDeb", v[4], v[0] + v[1] + v[2] + v[3]);
        Confere(f, "02 TotalCred", v[9], v[5] + v[6] + v[7] + v[8]);
        Confere(f, "02 SaldoDevedor", v[10], Saldo(v[4], v[9]));
        Confere(f, "02 ImpostoRecolher", v[13], Saldo(v[10], v[12]));
        Confere(f, "02 SaldoCredorTransportar", v[14], Saldo(v[9] + v[12], v[4]));
        if (a) {
            Confere(f, "02 SaidPrestDebImposto", v[0], a->saida);
            Confere(f, "02 TotalDeb", v[4], a->totalDebito);
            Confere(f, "02 EntrAquisCredImposto", v[5], a->entrada);
            Confere(f, "02 TotalCred", v[9], a->totalCredito);
            Confere(f, "02 ImpostoRecolher", v[13], a->recolher);
        }
    }
    Confere(f, "linhas 02", registros, 1);
    return f;
}

// GIA of MT: each APURACAO block's debits less its credits is its closing balance, and its
// figures are the assessment's.
inline Faltas GiaMT(const std::vector<std::string> &linhas, const Apuracao *a = nullptr) {
    using namespace detalhe;
    Faltas f;
    std::map<std::string, long long> v;
    int blocos = 0;
    bool dentro = false;
    for (const std::string &bruta : linhas) {
        const std::string l = bruta.substr(bruta.find_first_not_of(' '));
        if (l == "<APURACAO>") {
            dentro = true;
            v.clear();
        } else if (l == "</APURACAO>") {
            dentro = false;
            ++blocos;
            const long long debitos =
                v["valrDebitoImpostoSaidas"] + v["valrOutrosDebitos"] + v["valrEstornoCreditos"];
            const long long creditos = v["valrCreditoImpostoEntradas"] + v["valrOutrosCreditos"] +
                                       v["valrEstornoDebitos"] +
                                       v["valrSaldoCredorPeriodoAnterior"];
            Confere(f, "APURACAO saldo devedor", v["valrSaldoDevedorFimPeriodo"],
                    Saldo(debitos, creditos));
            Confere(f, "APURACAO saldo credor", v["valrSaldoCredorFimPeriodo"],
                    Saldo(creditos, debitos));
            if (a) {
                Confere(f, "APURACAO débitos", debitos, a->totalDebito);
                Confere(f, "APURACAO créditos", creditos, a->totalCredito);
                Confere(f, "APURACAO saídas", v["valrDebitoImpostoSaidas"], a->saida);
                Confere(f, "APURACAO saldo devedor", v["valrSaldoDevedorFimPeriodo"],
                        a->saldoDevedor);
                Confere(f, "APURACAO saldo credor", v["valrSaldoCredorFimPeriodo"],
                        Saldo(a->totalCredito, a->totalDebito));
            }
        } else if (dentro && l.size() > 2 && l[0] == '<') {
            const auto fim = l.find('>');
            const auto abre = l.find("</");
            if (abre != std::string::npos)
                v[l.substr(1, fim - 1)] = CentavosDecimal(l.substr(fim + 1, abre - fim - 1));
        }
    }
    Confere(f, "blocos APURACAO", blocos, 1);
    return f;
}

// DMA: record 15's debited and credited tax are record 14's items, its balance follows them,
// and both are the assessment's.
inline Faltas Dma(const std::vector<std::string> &linhas, const Apuracao *a = nullptr) {
    using namespace detalhe;
    Faltas f;
    std::optional<std::vector<long long>> r14, r15;
    for (const std::string &l : linhas) {
        if (l.substr(0, 2) == "14")
            r14 = Valores(l, 16, 12, 7, f);
        else if (l.substr(0, 2) == "15")
            r15 = Valores(l, 16, 12, 7, f);
    }
    if (!r14 || !r15) {
        f.push_back("registros 14 e 15 ausentes");
        return f;
    }
    const auto &d = *r14, &t = *r15;
    Confere(f, "15 imposto debitado", t[2], d[0] + d[1] + d[2]);
    Confere(f, "15 imposto creditado", t[3], d[3] + d[4] + d[5] + d[6]);
    // Deductions lower the tax to pay alone.
    Confere(f, "15 saldo devedor", t[4], Saldo(t[2], t[3]));
    Confere(f, "15 imposto a recolher", t[1], Saldo(t[4], t[0]));
    Confere(f, "15 saldo credor", t[5], Saldo(t[3], t[2]));
    if (a) {
        Confere(f, "14 tributado saída", d[0], a->saida);
        Confere(f, "14 tributado entrada", d[3], a->entrada);
        Confere(f, "15 imposto debitado", t[2], a->totalDebito);
        Confere(f, "15 imposto creditado", t[3], a->totalCredito);
        Confere(f, "15 imposto a recolher", t[1], a->recolher);
    }
    return f;
}

// DIME: the item lines of one record ("25", "26", ...) by item code, in cents (a missing item
// is zero: the file leaves zero items out).
inline std::map<std::string, long long> ItensDime(const std::vector<std::string> &linhas,
                                                  const std::string &registro, Faltas &f) {
    std::map<std::string, long long> itens;
    for (const std::string &l : linhas)
        if (l.substr(0, 2) == registro) {
            const auto v = Centavos(l.substr(7));
            if (!v || l.size() != 24)
                f.push_back("linha de item inválida: " + l);
            itens[l.substr(4, 3)] = v.value_or(0);
        }
    return itens;
}

// DIME: quadro 04 (record 25) and 05 (26) add their items up to 990, quadro 09 (30) balances
// them, quadro 11 (32) balances its debits against its credits; the totals are the
// assessment's.
inline Faltas Dime(const std::vector<std::string> &linhas, const Apuracao *a = nullptr) {
    using namespace detalhe;
    Faltas f;
    auto q04 = ItensDime(linhas, "25", f), q05 = ItensDime(linhas, "26", f),
         q09 = ItensDime(linhas, "30", f), q11 = ItensDime(linhas, "32", f);
    auto soma = [](std::map<std::string, long long> &q, std::set<std::string> itens) {
        long long s = 0;
        for (const auto &i : itens)
            s += q[i];
        return s;
    };
    Confere(f, "quadro 04 item 990", q04["990"],
            soma(q04, {"010", "020", "030", "040", "050", "060", "070"}));
    Confere(f, "quadro 05 item 990", q05["990"],
            soma(q05, {"010", "020", "030", "040", "050", "060", "070", "080", "090", "100", "110",
                       "120", "130", "140", "150", "160"}));
    Confere(f, "quadro 09 item 010", q09["010"], q04["990"]);
    Confere(f, "quadro 09 item 050", q09["050"], q05["990"]);
    Confere(f, "quadro 09 item 080", q09["080"], q09["050"] + q09["075"]);
    Confere(f, "quadro 09 item 120", q09["120"], Saldo(q09["040"], q09["080"]));
    Confere(f, "quadro 09 item 140", q09["140"], Saldo(q09["080"], q09["040"]));
    if (!q11.empty()) {
        Confere(f, "quadro 11 item 080", q11["080"], q11["070"]);
        Confere(f, "quadro 11 item 130", q11["130"], soma(q11, {"090", "100", "110", "120"}));
        Confere(f, "quadro 11 item 999", q11["999"], Saldo(q11["080"], q11["130"]));
        Confere(f, "quadro 11 item 998", q11["998"], Saldo(q11["130"], q11["080"]));
    }
    if (a) {
        Confere(f, "quadro 04 item 010", q04["010"], a->saida);
        Confere(f, "quadro 04 item 990", q04["990"], a->totalDebito);
        Confere(f, "quadro 05 item 020", q05["020"], a->entrada);
        Confere(f, "quadro 05 item 990", q05["990"], a->totalCredito);
    }
    return f;
}

// DIEF: 88-18's debits and 88-19's credits add up to their totals, 88-20's balance follows them,
// and the totals are the assessment's.
inline Faltas Dief(const std::vector<std::string> &linhas, const Apuracao *a = nullptr) {
    using namespace detalhe;
    Faltas f;
    std::optional<std::vector<long long>> d, c, s;
    for (const std::string &l : linhas) {
        if (l.substr(0, 4) == "8818")
            d = Valores(l, 4, 14, 10, f);
        else if (l.substr(0, 4) == "8819")
            c = Valores(l, 4, 14, 17, f);
        else if (l.substr(0, 4) == "8820")
            s = Valores(l, 4, 14, 9, f);
    }
    if (!d || !c || !s) {
        f.push_back("registros 88-18, 88-19 e 88-20 ausentes");
        return f;
    }
    Confere(f, "88-18 outros débitos", (*d)[4], (*d)[1] + (*d)[2] + (*d)[3]);
    Confere(f, "88-18 total", (*d)[9], (*d)[0] + (*d)[4] + (*d)[7] + (*d)[8]);
    long long outros = 0;
    for (size_t i = 2; i <= 13; ++i)
        outros += (*c)[i];
    Confere(f, "88-19 outros créditos", (*c)[14], outros);
    Confere(f, "88-19 total", (*c)[16], (*c)[0] + (*c)[1] + (*c)[14] + (*c)[15]);
    Confere(f, "88-20 saldo devedor", (*s)[0], Saldo((*d)[9], (*c)[16]));
    Confere(f, "88-20 subtotal", (*s)[5], (*s)[0] - (*s)[1]);
    Confere(f, "88-20 imposto a recolher", (*s)[7], Saldo((*s)[5], (*s)[6]));
    Confere(f, "88-20 saldo credor", (*s)[8], Saldo((*c)[16], (*d)[9]));
    if (a) {
        Confere(f, "88-18 débito pelas saídas", (*d)[0], a->saida);
        Confere(f, "88-18 total", (*d)[9], a->totalDebito);
        Confere(f, "88-19 crédito pelas entradas", (*c)[0], a->entrada);
        Confere(f, "88-19 total", (*c)[16], a->totalCredito);
    }
    return f;
}

// DIEF: 88-18's debit by outgoing operations and 88-19's credit by incoming ones are the tax of
// record 88-11's CFOP lines of outgoing (5, 6, 7) and incoming (1, 2, 3) operations.
inline Faltas DiefPorCfop(const std::vector<std::string> &linhas) {
    using namespace detalhe;
    Faltas f;
    long long saidas = 0, entradas = 0;
    std::optional<long long> debito, credito;
    for (const std::string &l : linhas) {
        if (l.substr(0, 4) == "8811" && l.size() > 8)
            (l[4] >= '5' ? saidas : entradas) += Valores(l, 8, 14, 3, f)[2];
        else if (l.substr(0, 4) == "8818")
            debito = Valores(l, 4, 14, 1, f)[0];
        else if (l.substr(0, 4) == "8819")
            credito = Valores(l, 4, 14, 1, f)[0];
    }
    if (!debito || !credito) {
        f.push_back("registros 88-18 e 88-19 ausentes");
        return f;
    }
    Confere(f, "88-18 débito pelas saídas", *debito, saidas);
    Confere(f, "88-19 crédito pelas entradas", *credito, entradas);
    return f;
}

// GIA of MT: the APURACAO block's debit by outgoing operations and credit by incoming ones are
// the tax of the ENTRADASSAIDAS blocks of outgoing (5, 6, 7) and incoming (1, 2, 3) CFOPs.
inline Faltas GiaMTPorCfop(const std::vector<std::string> &linhas) {
    using namespace detalhe;
    Faltas f;
    long long saidas = 0, entradas = 0;
    std::map<std::string, std::string> campos;
    std::optional<long long> debito, credito;
    auto valor = [](const std::string &l) {
        const auto fim = l.find('>');
        return std::pair{l.substr(1, fim - 1), l.substr(fim + 1, l.find("</") - fim - 1)};
    };
    for (const std::string &bruta : linhas) {
        const auto inicio = bruta.find_first_not_of(' ');
        if (inicio == std::string::npos)
            continue;
        const std::string l = bruta.substr(inicio);
        if (l == "<ENTRADASSAIDAS>") {
            campos.clear();
        } else if (l == "</ENTRADASSAIDAS>") {
            const std::string cfop = campos["codgCfop"];
            (!cfop.empty() && cfop[0] >= '5' ? saidas : entradas) +=
                CentavosDecimal(campos["valrImposto"]);
        } else if (l.size() > 2 && l[0] == '<' && l[1] != '/' &&
                   l.find("</") != std::string::npos) {
            const auto [nome, texto] = valor(l);
            campos[nome] = texto;
            if (nome == "valrDebitoImpostoSaidas")
                debito = CentavosDecimal(texto);
            else if (nome == "valrCreditoImpostoEntradas")
                credito = CentavosDecimal(texto);
        }
    }
    if (!debito || !credito) {
        f.push_back("bloco APURACAO ausente");
        return f;
    }
    Confere(f, "APURACAO débito pelas saídas", *debito, saidas);
    Confere(f, "APURACAO crédito pelas entradas", *credito, entradas);
    return f;
}

// Sintegra: record 90's totals count their records' lines; every 77 finds its 76, every 71 its
// 70 (participant, model, series and number) and, for a CT-e, a covered note other than itself;
// every product of 54 and 77 is described in 75 when the file has 75 lines.
inline Faltas Sintegra(const std::vector<std::string> &linhas) {
    Faltas f;
    std::map<std::string, int> porRegistro;
    std::map<std::string, long long> totais;
    std::set<std::string> chaves76, chaves70, produtos75;
    for (const std::string &l : linhas) {
        const std::string r = l.substr(0, 2);
        ++porRegistro[r];
        if (r == "76")
            chaves76.insert(l.substr(2, 14) + l.substr(30, 16));
        else if (r == "70")
            chaves70.insert(l.substr(2, 14) + l.substr(40, 11));
        else if (r == "75")
            produtos75.insert(l.substr(18, 14));
        else if (r == "90")
            for (size_t p = 30; p + 10 <= 125; p += 10)
                if (l.substr(p, 2) != "  ")
                    totais[l.substr(p, 2)] += Centavos(l.substr(p + 2, 8)).value_or(-1);
    }
    for (const auto &[r, n] : porRegistro)
        if (r != "10" && r != "11" && r != "90")
            detalhe::Confere(f, "total 90 do registro " + r, totais[r], n);
    detalhe::Confere(f, "total 90 do arquivo", totais["99"], static_cast<long long>(linhas.size()));
    for (const std::string &l : linhas) {
        const std::string r = l.substr(0, 2);
        if ((r == "10" || r == "50" || r == "51" || r == "53" || r == "54" || r == "70") &&
            !DocumentoValido(l.substr(2, 14)))
            f.push_back("CNPJ ou CPF inválido: " + l);
        if (r == "77" && !chaves76.count(l.substr(2, 30)))
            f.push_back("77 sem o seu 76: " + l);
        if (r == "71") {
            if (!chaves70.count(l.substr(2, 14) + l.substr(40, 11)))
                f.push_back("71 sem o seu 70: " + l);
        }
        if (!produtos75.empty()) {
            const std::string produto =
                r == "54" && l.substr(34, 3) < "990" ? l.substr(37, 14) : "";
            if (!produto.empty() && produto != std::string(14, ' ') && !produtos75.count(produto))
                f.push_back("produto sem o seu 75: " + l);
        }
    }
    return f;
}

// The CFOPs whose lines may carry ICMS ST in the pre-formatted GIA (x.401 to x.449, x.360,
// x.603), from record 10's six-digit code.
inline bool CfopGiaComSt(const std::string &codigo) {
    const int resto = std::stoi(codigo.substr(1, 3));
    return (resto >= 401 && resto <= 449) || resto == 360 || resto == 603;
}

// GIA (pre-formatted): each record 10 of an interstate CFOP is followed by as many 14 lines as it
// counts, and its accounting value, tax, "Outras" and ST fields are their sums (ST charged as a
// substitute against "ICMS cobrado por ST", ST borne as substituted against petroleum and other
// products); a CFOP without ST carries none. Each 20 line is followed by as many 25 to 28
// lines as it counts, of one record, their keys ascending and once each, and declares their
// sum.
inline Faltas GiaSP(const std::vector<std::string> &linhas) {
    using namespace detalhe;
    Faltas f;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string &l = linhas[i];
        if (l.substr(0, 2) != "10")
            continue;
        const auto v = Valores(l, 8, 15, 9, f);
        const int conta = static_cast<int>(Centavos(l.substr(143, 4)).value_or(-1));
        std::vector<long long> s(9, 0);
        int n = 0;
        for (size_t j = i + 1;
             j < linhas.size() && linhas[j].substr(0, 2) != "10" && linhas[j].substr(0, 2) != "20";
             ++j)
            if (linhas[j].substr(0, 2) == "14") {
                ++n;
                const auto d = Valores(linhas[j], 4, 15, 9, f);
                for (size_t k = 0; k < 9; ++k)
                    s[k] += d[k];
            }
        const std::string cfop = l.substr(2, 6);
        Confere(f, cfop + " linhas 14", n, conta);
        if (cfop[0] == '2' || cfop[0] == '6') {
            Confere(f, cfop + " valor contábil", v[0], s[0]);
            Confere(f, cfop + " imposto", v[2], s[4]);
            Confere(f, cfop + " outras", v[4], s[5]);
            Confere(f, cfop + " ST substituto", v[6], s[6]);
            Confere(f, cfop + " ST substituído", v[7], s[7] + s[8]);
        }
        if (!CfopGiaComSt(cfop))
            Confere(f, cfop + " ST de um CFOP sem ST", v[5] + v[6] + v[7] + s[6] + s[7] + s[8], 0);
    }
    for (const std::string &l : linhas)
        if ((l.substr(0, 2) == "05" && !DocumentoValido(l.substr(14, 14))) ||
            (l.substr(0, 2) == "18" && !DocumentoValido(l.substr(l.size() - 19, 14))))
            f.push_back("CNPJ inválido: " + l);
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string &l = linhas[i];
        if (l.substr(0, 2) != "20" || l.size() != 439)
            continue;
        const std::string subitem = "20 " + l.substr(2, 5) + " " + l.substr(22, 1);
        std::map<std::string, int> contas;
        for (int t = 0; t < 4; ++t)
            contas[std::to_string(25 + t)] =
                static_cast<int>(Centavos(l.substr(423 + 4 * t, 4)).value_or(-1));
        std::map<std::string, int> escritas;
        std::map<std::string, std::string> ultimaChave;
        long long soma = 0;
        size_t j = i + 1;
        for (; j < linhas.size() && contas.count(linhas[j].substr(0, 2)); ++j) {
            const std::string &r = linhas[j];
            const std::string tipo = r.substr(0, 2);
            ++escritas[tipo];
            soma += Centavos(r.substr(r.size() - 15)).value_or(0);
            const std::string chave = r.substr(2, r.size() - 17);
            if (ultimaChave.count(tipo) && !(ultimaChave[tipo] < chave))
                f.push_back(subitem + ": chave do " + tipo + " fora de ordem ou repetida: " + r);
            ultimaChave[tipo] = chave;
        }
        if (escritas.size() > 1)
            f.push_back(subitem + ": linhas de mais de um registro de ressarcimento");
        if (!escritas.empty())
            Confere(f, subitem + " valor", Centavos(l.substr(7, 15)).value_or(-1), soma);
        for (const auto &[tipo, n] : contas)
            Confere(f, subitem + " linhas " + tipo, escritas[tipo], n);
    }
    return f;
}

// PGVAT: each block's closer (x990) counts the block's lines with itself, each 9900 line the
// lines of its register, 9999 every line of the file.
inline Faltas Pgvat(const std::vector<std::string> &l) {
    Faltas f;
    std::map<std::string, int> porRegistro, porBloco;
    for (const std::string &linha : l) {
        ++porRegistro[linha.substr(0, 4)];
        if (linha.substr(0, 4) != "9999") // the file's closer is in no block
            ++porBloco[linha.substr(0, 1)];
    }
    for (const std::string &linha : l) {
        const std::string reg = linha.substr(0, 4);
        const std::string valor = linha.substr(linha.rfind('|') + 1);
        if (reg.substr(1) == "990" && valor != std::to_string(porBloco[reg.substr(0, 1)]))
            f.push_back("contagem: " + linha);
        else if (reg == "9900" && valor != std::to_string(porRegistro[linha.substr(5, 4)]))
            f.push_back("contagem: " + linha);
        else if (reg == "9999" && valor != std::to_string(l.size()))
            f.push_back("contagem: " + linha);
    }
    return f;
}

} // namespace soma
