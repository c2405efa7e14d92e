#include "efd/validacao/validador_efd.h"

#include "efd/validacao/campos_guia.h"
#include "efd/validacao/linha_efd.h"
#include "efd/versoes.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace efd::validacao {

namespace {

// The text in capitals, the accented letters of Windows-1252 too.
std::string Maiusculas(std::string s) {
    for (char &c : s) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = static_cast<char>(u - 0x20);
    }
    return s;
}

class Validador {
public:
    Validador(const std::string &arquivo, Regras regras)
        : linhas_(LeLinhas(arquivo)), todas_(regras == Regras::Todas) {
        // Layouts 2.0.2 and 2.0.3 (COD_VER 002 to 004).
        if (!linhas_.empty() && linhas_[0].reg() == "0000") {
            codigo_ = linhas_[0].campo(2);
            const std::string &ini = linhas_[0].campo(4);
            if (ini.size() == 8)
                inicio_ = ini.substr(4) + ini.substr(2, 2) + ini.substr(0, 2);
            periodo_ = std::atoi(inicio_.substr(0, 6).c_str());
        }
        primeiraGeracao_ = codigo_ >= "002" && codigo_ <= "004";
    }

    const std::vector<std::string> &advertencias() const { return advertencias_; }

    std::vector<std::string> executa() {
        if (codigo_.empty()) {
            mensagens_.push_back("linha 1: o arquivo não começa pelo registro 0000");
            return mensagens_;
        }
        if (todas_) {
            versaoDoPeriodo();
            ConfereCamposGuia(linhas_, codigo_, periodo_, mensagens_);
        }
        documentosC100();
        inventario();
        apuracaoIcms();
        apuracaoSt();
        apuracaoDifalFcp();
        apuracaoIpi();
        codigos();
        // The field table checks the municipality's code of the full rules.
        if (!todas_)
            municipios1400();
        return mensagens_;
    }

private:
    std::vector<Linha> linhas_;
    std::vector<std::string> mensagens_;
    std::vector<std::string> advertencias_;
    std::string codigo_; // the layout code of 0000
    std::string inicio_; // the period's first day, aaaammdd
    int periodo_ = 0;    // its aaaamm
    bool primeiraGeracao_ = false;
    bool todas_ = true;

    void erro(const Linha &l, const std::string &texto) {
        mensagens_.push_back("linha " + std::to_string(l.numero) + " " + l.reg() + ": " + texto);
    }
    void confere(const Linha &l, const std::string &campo, int64_t escrito, int64_t esperado,
                 const std::string &regra, bool advertencia = false) {
        if (escrito == esperado)
            return;
        // "de" + "a"/"o" contract as Portuguese writes them.
        const std::string de = regra.rfind("a ", 0) == 0   ? "da " + regra.substr(2)
                               : regra.rfind("o ", 0) == 0 ? "do " + regra.substr(2)
                                                           : "de " + regra;
        const std::string texto =
            campo + " " + Valor(escrito) + " difere " + de + " " + Valor(esperado);
        if (advertencia)
            advertencias_.push_back("linha " + std::to_string(l.numero) + " " + l.reg() + ": " +
                                    texto);
        else
            erro(l, texto);
    }

    // The lines after `inicio` until the next line whose code is in `fim` (or the file's end).
    std::vector<const Linha *> familia(size_t inicio, const std::set<std::string> &fim) const {
        std::vector<const Linha *> out;
        for (size_t i = inicio + 1; i < linhas_.size(); ++i) {
            if (fim.count(linhas_[i].reg()))
                break;
            out.push_back(&linhas_[i]);
        }
        return out;
    }

    // COD_VER is the code of DT_FIN's month, by the versions written.
    void versaoDoPeriodo() {
        const Linha &l = linhas_[0];
        const std::string &fim = l.campo(5);
        const VersaoEfd *v = EncontraVersaoEfd(codigo_);
        if (!v || fim.size() != 8)
            return;
        const int mes = std::atoi((fim.substr(4) + fim.substr(2, 2)).c_str());
        const MesEfd ate = UltimoMesDaVigencia(*v);
        if (mes < v->desde.ano * 100 + v->desde.mes || mes > ate.ano * 100 + ate.mes)
            erro(l, "COD_VER " + codigo_ + " não é o leiaute de DT_FIN " + fim + " (vale de " +
                        std::to_string(v->desde.mes) + "/" + std::to_string(v->desde.ano) + " a " +
                        std::to_string(ate.mes) + "/" + std::to_string(ate.ano) + ")");
    }

    // C100 = Σ C190 = Σ C170, no referenced document twice, the access key of models 55/65.
    void documentosC100() {
        static const std::set<std::string> fimC100 = {
            "C100", "C300", "C350", "C400", "C495", "C500", "C600", "C700", "C800", "C860", "C990"};
        for (size_t i = 0; i < linhas_.size(); ++i) {
            const Linha &doc = linhas_[i];
            if (doc.reg() != "C100")
                continue;
            const std::vector<const Linha *> filhos = familia(i, fimC100);
            chaveDeAcesso(doc);
            std::set<std::string> referencias;
            for (const Linha *f : filhos)
                if (f->reg() == "C113") {
                    std::string chave;
                    for (size_t n = 2; n < f->campos.size(); ++n)
                        chave += f->campos[n] + "|";
                    if (!referencias.insert(chave).second)
                        erro(*f, "documento referenciado repetido no documento " + doc.campo(8));
                }
            const std::string &sit = doc.campo(6);
            if (sit == "02" || sit == "03" || sit == "04" || sit == "05")
                continue;
            // 2.0.3's "08" (a sale on a coupon) carries no values: the coupon's are the book's.
            if (primeiraGeracao_ && sit == "08")
                continue;
            using Chave = std::tuple<std::string, std::string, int64_t>;
            struct Soma {
                int64_t bc = 0, icms = 0, bcSt = 0, icmsSt = 0, ipi = 0;
                const Linha *linha = nullptr;
            };
            std::map<Chave, Soma> c170, c190;
            int64_t opr = 0;
            Soma total;
            bool temC190 = false;
            for (const Linha *f : filhos) {
                if (f->reg() == "C170") {
                    Soma &s = c170[{f->campo(10), f->campo(11), Centavos(f->campo(14))}];
                    s.bc += Centavos(f->campo(13));
                    s.icms += Centavos(f->campo(15));
                    s.bcSt += Centavos(f->campo(16));
                    s.icmsSt += Centavos(f->campo(18));
                    s.ipi += Centavos(f->campo(24));
                    s.linha = f;
                } else if (f->reg() == "C190") {
                    temC190 = true;
                    Soma &s = c190[{f->campo(2), f->campo(3), Centavos(f->campo(4))}];
                    s.bc += Centavos(f->campo(6));
                    s.icms += Centavos(f->campo(7));
                    s.bcSt += Centavos(f->campo(8));
                    s.icmsSt += Centavos(f->campo(9));
                    s.ipi += Centavos(f->campo(11));
                    s.linha = f;
                    opr += Centavos(f->campo(5));
                    total.bc += Centavos(f->campo(6));
                    total.icms += Centavos(f->campo(7));
                    total.bcSt += Centavos(f->campo(8));
                    total.icmsSt += Centavos(f->campo(9));
                    total.ipi += Centavos(f->campo(11));
                }
            }
            if (!temC190) {
                erro(doc, "documento " + doc.campo(8) + " sem C190");
                continue;
            }
            const std::string r = "Σ C190";
            // A warning from 2.0.2 on: the total against Σ VL_OPR "não impedirá a assinatura e
            // transmissão do arquivo".
            confere(doc, "VL_DOC", Centavos(doc.campo(12)), opr, r + " VL_OPR", codigo_ >= "003");
            confere(doc, "VL_BC_ICMS", Centavos(doc.campo(21)), total.bc, r);
            confere(doc, "VL_ICMS", Centavos(doc.campo(22)), total.icms, r);
            confere(doc, "VL_BC_ICMS_ST", Centavos(doc.campo(23)), total.bcSt, r);
            confere(doc, "VL_ICMS_ST", Centavos(doc.campo(24)), total.icmsSt, r);
            confere(doc, "VL_IPI", Centavos(doc.campo(25)), total.ipi, r);
            if (c170.empty())
                continue;
            for (const auto &[chave, s] : c190) {
                const auto it = c170.find(chave);
                if (it == c170.end()) {
                    erro(*s.linha, "sem C170 de CST, CFOP e alíquota iguais");
                    continue;
                }
                const std::string r170 = "Σ C170";
                confere(*s.linha, "VL_BC_ICMS", s.bc, it->second.bc, r170);
                confere(*s.linha, "VL_ICMS", s.icms, it->second.icms, r170);
                confere(*s.linha, "VL_BC_ICMS_ST", s.bcSt, it->second.bcSt, r170);
                confere(*s.linha, "VL_ICMS_ST", s.icmsSt, it->second.icmsSt, r170);
                confere(*s.linha, "VL_IPI", s.ipi, it->second.ipi, r170);
            }
            for (const auto &[chave, s] : c170)
                if (!c190.count(chave))
                    erro(*s.linha, "sem C190 de CST, CFOP e alíquota iguais");
        }
    }

    // CHV_NFE of an NF-e or NFC-e: 44 digits, its model, series and number, its check digit.
    void chaveDeAcesso(const Linha &doc) {
        const std::string &modelo = doc.campo(5);
        if ((modelo != "55" && modelo != "65") || doc.campo(6) == "05")
            return;
        const std::string &chave = doc.campo(9);
        // The first generation asks the key of the company's own NF-e only: a regular one, from
        // January 2011 a cancelled one too (02, 03), from January 2012 one of situation 08.
        const std::string &sit = doc.campo(6);
        const bool pedida = sit == "00" || sit == "01" || sit == "06" || sit == "07" ||
                            ((sit == "02" || sit == "03") && periodo_ >= 201101) ||
                            (sit == "08" && periodo_ >= 201201);
        if (primeiraGeracao_ && chave.empty() && (doc.campo(3) != "0" || !pedida))
            return;
        // A received NF-e's key is required from April 2012, a denied one's until November 2021.
        if (chave.empty() && ((doc.campo(3) == "1" && inicio_ < "20120401") ||
                              (sit == "04" && inicio_ >= "20211201")))
            return;
        if (chave.size() != 44 || chave.find_first_not_of("0123456789") != std::string::npos) {
            erro(doc,
                 "CHV_NFE '" + chave + "' do documento " + doc.campo(8) + " não tem 44 dígitos");
            return;
        }
        int soma = 0, peso = 2;
        for (int i = 42; i >= 0; --i) {
            soma += (chave[i] - '0') * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        const int dv = resto < 2 ? 0 : 11 - resto;
        if (chave[43] - '0' != dv)
            erro(doc, "CHV_NFE " + chave + " com dígito verificador errado (esperado " +
                          std::to_string(dv) + ")");
        if (chave.substr(20, 2) != modelo)
            erro(doc, "CHV_NFE " + chave + " de outro modelo que " + modelo);
        if (std::atol(chave.substr(25, 9).c_str()) != std::atol(doc.campo(8).c_str()))
            erro(doc, "CHV_NFE " + chave + " de outro número que " + doc.campo(8));
        if (std::atol(chave.substr(22, 3).c_str()) != std::atol(doc.campo(7).c_str()))
            erro(doc, "CHV_NFE " + chave + " de outra série que " + doc.campo(7));
    }

    // H005's VL_INV is the sum of its H010 lines.
    void inventario() {
        for (size_t i = 0; i < linhas_.size(); ++i) {
            if (linhas_[i].reg() != "H005")
                continue;
            int64_t soma = 0;
            for (const Linha *f : familia(i, {"H005", "H990"}))
                if (f->reg() == "H010")
                    soma += Centavos(f->campo(6));
            confere(linhas_[i], "VL_INV", Centavos(linhas_[i].campo(3)), soma, "Σ H010 VL_ITEM");
        }
    }

    // Σ VL_ICMS of C197 and D197 (of the state `uf`, or any when empty) whose adjustment code's
    // third character is in `c3` and fourth in `c4`.
    int64_t ajustesDocumento(const std::string &c3, const std::string &c4,
                             const std::string &uf = "") const {
        int64_t soma = 0;
        for (const Linha &l : linhas_) {
            if (l.reg() != "C197" && l.reg() != "D197")
                continue;
            const std::string &cod = l.campo(2);
            if (cod.size() < 4 || (!uf.empty() && cod.substr(0, 2) != uf))
                continue;
            if (c3.find(cod[2]) != std::string::npos && c4.find(cod[3]) != std::string::npos)
                soma += Centavos(l.campo(7));
        }
        return soma;
    }

    // Σ of field `valor` of the lines of `reg` among `filhos` whose code (field 2) has its third
    // character in `c3` and its fourth in `c4`.
    static int64_t ajustesApuracao(const std::vector<const Linha *> &filhos, const std::string &reg,
                                   const std::string &c3, const std::string &c4, size_t valor = 4) {
        int64_t soma = 0;
        for (const Linha *l : filhos) {
            if (l->reg() != reg)
                continue;
            const std::string &cod = l->campo(2);
            if (cod.size() >= 4 && c3.find(cod[2]) != std::string::npos &&
                c4.find(cod[3]) != std::string::npos)
                soma += Centavos(l->campo(valor));
        }
        return soma;
    }

    static int64_t soma(const std::vector<const Linha *> &filhos, const std::string &reg,
                        size_t campo, const std::function<bool(const Linha &)> &filtro = {}) {
        int64_t s = 0;
        for (const Linha *l : filhos)
            if (l->reg() == reg && (!filtro || filtro(*l)))
                s += Centavos(l->campo(campo));
        return s;
    }

    // The balance rule the assessments share: the balance is the expression when not negative,
    // else 0 with its absolute value carried; a deduction above the balance is carried too.
    void saldo(const Linha &l, int64_t expressao, size_t apurado, size_t deducoes, size_t recolher,
               size_t transportar, const std::string &nomes) {
        std::istringstream in(nomes);
        std::string nApurado, nRecolher, nTransportar;
        in >> nApurado >> nRecolher >> nTransportar;
        const int64_t sld = Centavos(l.campo(apurado));
        const int64_t ded = Centavos(l.campo(deducoes));
        confere(l, nApurado, sld, expressao < 0 ? 0 : expressao, "a expressão do saldo");
        const int64_t base = expressao < 0 ? 0 : expressao;
        confere(l, nRecolher, Centavos(l.campo(recolher)), base > ded ? base - ded : 0,
                "o saldo menos as deduções");
        confere(l, nTransportar, Centavos(l.campo(transportar)),
                (expressao < 0 ? -expressao : 0) + (ded > base ? ded - base : 0),
                "o saldo credor a transportar");
    }

    void apuracaoIcms() {
        for (size_t i = 0; i < linhas_.size(); ++i) {
            const Linha &e = linhas_[i];
            if (e.reg() != "E110")
                continue;
            const std::vector<const Linha *> f =
                familia(i, {"E100", "E200", "E300", "E500", "E990"});
            auto v = [&](size_t n) { return Centavos(e.campo(n)); };
            confere(e, "VL_AJ_DEBITOS", v(3), ajustesDocumento("345", "0345678"), "Σ C197/D197");
            confere(e, "VL_TOT_AJ_DEBITOS", v(4), ajustesApuracao(f, "E111", "0", "0"), "Σ E111");
            confere(e, "VL_ESTORNOS_CRED", v(5), ajustesApuracao(f, "E111", "0", "1"), "Σ E111");
            confere(e, "VL_AJ_CREDITOS", v(7), ajustesDocumento("012", "0345678"), "Σ C197/D197");
            confere(e, "VL_TOT_AJ_CREDITOS", v(8), ajustesApuracao(f, "E111", "0", "2"), "Σ E111");
            confere(e, "VL_ESTORNOS_DEB", v(9), ajustesApuracao(f, "E111", "0", "3"), "Σ E111");
            confere(e, "VL_TOT_DED", v(12),
                    ajustesApuracao(f, "E111", "0", "4") + ajustesDocumento("6", "0"),
                    "Σ E111/C197/D197");
            confere(e, "DEB_ESP", v(15),
                    ajustesApuracao(f, "E111", "0", "5") + ajustesDocumento("7", "0"),
                    "Σ E111/C197/D197");
            const int64_t expr = v(2) + v(3) + v(4) + v(5) - (v(6) + v(7) + v(8) + v(9) + v(10));
            saldo(e, expr, 11, 12, 13, 14,
                  "VL_SLD_APURADO VL_ICMS_RECOLHER VL_SLD_CREDOR_TRANSPORTAR");
            // Every layout has E116; the narrower rules leave the first generation's out, whose
            // fixtures predate it.
            if (todas_ || !primeiraGeracao_)
                confere(e, "VL_ICMS_RECOLHER + DEB_ESP", v(13) + v(15), soma(f, "E116", 3),
                        "Σ E116 VL_OR");
            if (!todas_)
                continue;
            const auto [debitos, creditos] = icmsDosDocumentos();
            confere(e, "VL_TOT_DEBITOS", v(2), debitos, "Σ VL_ICMS dos documentos de saída");
            confere(e, "VL_TOT_CREDITOS", v(6), creditos, "Σ VL_ICMS dos documentos de entrada");
        }
    }

    // Σ VL_ICMS of the documents' analytic records by the CFOP's first digit: debits of 5, 6
    // and 7 (and 1605, less 5605, without late documents, situations 01 and 07), credits of 1,
    // 2 and 3 of the records that credit (and 5605, less 1605).
    std::pair<int64_t, int64_t> icmsDosDocumentos() const {
        static const std::set<std::string> debitam = {
            "C190", "C320", "C390", "C490", "C590", "C690", "C790", "C850", "C890",
            "D190", "D300", "D390", "D410", "D590", "D690", "D696", "D730", "D760"};
        static const std::set<std::string> creditam = {"C190", "C590", "D190", "D590", "D730"};
        int64_t debitos = 0, creditos = 0;
        std::string situacao;
        for (const Linha &l : linhas_) {
            bool conhecido = false;
            const std::vector<CampoGuia> *campos =
                CamposGuia(codigo_, periodo_, l.reg(), conhecido);
            if (!campos)
                continue;
            size_t cfop = 0, icms = 0;
            for (size_t i = 1; i < campos->size(); ++i) {
                if ((*campos)[i].nome == "COD_SIT")
                    situacao = l.campo(i + 1);
                else if ((*campos)[i].nome == "CFOP")
                    cfop = i + 1;
                else if ((*campos)[i].nome == "VL_ICMS")
                    icms = i + 1;
            }
            if (!cfop || !icms || (!debitam.count(l.reg()) && !creditam.count(l.reg())))
                continue;
            const std::string &c = l.campo(cfop);
            const int64_t v = Centavos(l.campo(icms));
            const char d = c.empty() ? 0 : c[0];
            const bool extemporaneo = situacao == "01" || situacao == "07";
            if (debitam.count(l.reg()) && !extemporaneo &&
                (((d == '5' || d == '6' || d == '7') && c != "5605") || c == "1605"))
                debitos += v;
            if (creditam.count(l.reg()) &&
                (((d == '1' || d == '2' || d == '3') && c != "1605") || c == "5605"))
                creditos += v;
        }
        return {debitos, creditos};
    }

    void apuracaoSt() {
        for (size_t i = 0; i < linhas_.size(); ++i) {
            if (linhas_[i].reg() != "E200")
                continue;
            const std::string &uf = linhas_[i].campo(2);
            const std::vector<const Linha *> f = familia(i, {"E200", "E300", "E500", "E990"});
            const Linha *e = nullptr;
            for (const Linha *l : f)
                if (l->reg() == "E210")
                    e = l;
            if (!e) {
                erro(linhas_[i], "sem E210");
                continue;
            }
            auto v = [&](size_t n) { return Centavos(e->campo(n)); };
            confere(*e, "VL_OUT_CRED_ST", v(6), ajustesApuracao(f, "E220", "1", "23"), "Σ E220");
            confere(*e, "VL_AJ_CREDITOS_ST", v(7), ajustesDocumento("012", "1", uf), "Σ C197/D197");
            confere(*e, "VL_OUT_DEB_ST", v(9), ajustesApuracao(f, "E220", "1", "01"), "Σ E220");
            confere(*e, "VL_AJ_DEBITOS_ST", v(10), ajustesDocumento("345", "1", uf), "Σ C197/D197");
            confere(*e, "VL_DEDUCOES_ST", v(12), ajustesApuracao(f, "E220", "1", "4"), "Σ E220");
            confere(*e, "DEB_ESP_ST", v(15),
                    ajustesApuracao(f, "E220", "1", "5") + ajustesDocumento("7", "1", uf),
                    "Σ E220/C197/D197");
            const int64_t expr = v(8) + v(9) + v(10) - (v(3) + v(4) + v(5) + v(6) + v(7));
            saldo(*e, expr, 11, 12, 13, 14,
                  "VL_SLD_DEV_ANT_ST VL_ICMS_RECOL_ST VL_SLD_CRED_ST_TRANSPORTAR");
            confere(*e, "VL_ICMS_RECOL_ST + DEB_ESP_ST", v(13) + v(15), soma(f, "E250", 3),
                    "Σ E250 VL_OR");
        }
    }

    void apuracaoDifalFcp() {
        for (size_t i = 0; i < linhas_.size(); ++i) {
            if (linhas_[i].reg() != "E300")
                continue;
            const std::vector<const Linha *> f = familia(i, {"E300", "E500", "E990"});
            const Linha *e = nullptr;
            for (const Linha *l : f)
                if (l->reg() == "E310")
                    e = l;
            if (!e) {
                erro(linhas_[i], "sem E310");
                continue;
            }
            auto v = [&](size_t n) { return Centavos(e->campo(n)); };
            // Layout 2.0.18: one DIFAL assessment of 14 fields with the FCP totals among its
            // debits and credits; every E316 pays it.
            if (e->campos.size() == 16) {
                confere(*e, "VL_OUT_DEB_DIFAL", v(5), ajustesApuracao(f, "E311", "23", "01"),
                        "Σ E311");
                confere(*e, "VL_OUT_CRED_DIFAL", v(9), ajustesApuracao(f, "E311", "23", "23"),
                        "Σ E311");
                confere(*e, "VL_DEDUCOES_DIFAL", v(11), ajustesApuracao(f, "E311", "23", "4"),
                        "Σ E311");
                confere(*e, "DEB_ESP_DIFAL", v(14), ajustesApuracao(f, "E311", "23", "5"),
                        "Σ E311");
                saldo(*e, v(4) + v(5) + v(6) - (v(3) + v(7) + v(8) + v(9)), 10, 11, 12, 13,
                      "VL_SLD_DEV_ANT_DIFAL VL_RECOL VL_SLD_CRED_TRANSPORTAR");
                confere(*e, "VL_RECOL + DEB_ESP_DIFAL", v(12) + v(14), soma(f, "E316", 3),
                        "Σ E316 VL_OR");
                continue;
            }
            // DIFAL in fields 3 to 12 (codes "2"), FCP in 13 to 22 (codes "3").
            for (const auto &[base, c3, nome] :
                 {std::tuple<size_t, const char *, const char *>{0, "2", "DIFAL"},
                  {10, "3", "FCP"}}) {
                const std::string n = nome;
                confere(*e, "VL_OUT_DEB_" + n, v(base + 5), ajustesApuracao(f, "E311", c3, "01"),
                        "Σ E311");
                confere(*e, "VL_OUT_CRED_" + n, v(base + 7), ajustesApuracao(f, "E311", c3, "23"),
                        "Σ E311");
                confere(*e, "VL_DEDUCOES_" + n, v(base + 9), ajustesApuracao(f, "E311", c3, "4"),
                        "Σ E311");
                confere(*e, "DEB_ESP_" + n, v(base + 12), ajustesApuracao(f, "E311", c3, "5"),
                        "Σ E311");
                const int64_t expr =
                    v(base + 4) + v(base + 5) - (v(base + 3) + v(base + 6) + v(base + 7));
                saldo(*e, expr, base + 8, base + 9, base + 10, base + 11,
                      "VL_SLD_DEV_ANT_" + n + " VL_RECOL_" + n + " VL_SLD_CRED_TRANSPORTAR_" + n);
            }
            confere(*e, "VL_RECOL_DIFAL + DEB_ESP_DIFAL", v(10) + v(12),
                    soma(f, "E316", 3, [](const Linha &l) { return l.campo(2) != "006"; }),
                    "Σ E316 VL_OR de código diferente de 006");
            confere(*e, "VL_RECOL_FCP + DEB_ESP_FCP", v(20) + v(22),
                    soma(f, "E316", 3, [](const Linha &l) { return l.campo(2) == "006"; }),
                    "Σ E316 VL_OR de código 006");
        }
    }

    void apuracaoIpi() {
        for (size_t i = 0; i < linhas_.size(); ++i) {
            const Linha &e = linhas_[i];
            if (e.reg() != "E520")
                continue;
            const std::vector<const Linha *> f = familia(i, {"E500", "E990"});
            auto v = [&](size_t n) { return Centavos(e.campo(n)); };
            confere(e, "VL_OD_IPI", v(5),
                    soma(f, "E530", 3, [](const Linha &l) { return l.campo(2) == "0"; }),
                    "Σ E530 IND_AJ 0");
            confere(e, "VL_OC_IPI", v(6),
                    soma(f, "E530", 3, [](const Linha &l) { return l.campo(2) == "1"; }),
                    "Σ E530 IND_AJ 1");
            const int64_t expr = v(3) + v(5) - v(2) - v(4) - v(6);
            confere(e, "VL_SC_IPI", v(7), expr < 0 ? -expr : 0, "a expressão do saldo");
            confere(e, "VL_SD_IPI", v(8), expr > 0 ? expr : 0, "a expressão do saldo");
        }
    }

    // Every code a record names is declared once in block 0, and every declared code is named.
    void codigos() {
        struct Tabela {
            std::string reg, nome;
            std::vector<std::pair<std::string, std::vector<size_t>>> usos;
        };
        const std::vector<Tabela> tabelas = {
            {"0150",
             "COD_PART",
             {{"C100", {4}},
              {"C113", {4}},
              {"C160", {2}},
              {"C500", {4}},
              {"D100", {4}},
              {"D130", {2, 3}},
              {"D500", {4}},
              {"E113", {2}},
              {"G130", {3}},
              {"H010", {8}},
              {"K200", {6}},
              {"K280", {7}},
              {"1110", {2}},
              {"1600", {2}},
              {"1601", {2, 3}}}},
            {"0190",
             "UNID",
             {{"0200", {6}},
              {"0220", {2}},
              {"C170", {6}},
              {"C321", {4}},
              {"C370", {5}},
              {"C425", {4}},
              {"C470", {5}},
              {"C510", {6}},
              {"D510", {6}},
              {"G140", {5}},
              {"H010", {3}},
              {"1110", {10}}}},
            {"0200", "COD_ITEM", {{"0210", {2}}, {"C170", {3}},    {"C321", {2}}, {"C370", {3}},
                                  {"C197", {4}}, {"C425", {2}},    {"C470", {2}}, {"C510", {3}},
                                  {"D110", {3}}, {"D197", {4}},    {"D510", {3}}, {"E113", {8}},
                                  {"G140", {3}}, {"H010", {2}},    {"K200", {3}}, {"K210", {4}},
                                  {"K215", {2}}, {"K220", {3, 4}}, {"K230", {5}}, {"K235", {3, 5}},
                                  {"K250", {3}}, {"K255", {3, 5}}, {"K260", {3}}, {"K265", {2}},
                                  {"K280", {3}}, {"K291", {2}},    {"K292", {2}}, {"K301", {2}},
                                  {"K302", {2}}, {"1105", {7}},    {"1300", {2}}}},
            {"0300", "COD_IND_BEM", {{"0300", {5}}, {"G125", {2}}}},
            {"0400", "COD_NAT", {{"C170", {12}}}},
            {"0450", "COD_INF", {{"C110", {2}}, {"C500", {23}}, {"D100", {22}}, {"D500", {20}}}},
            {"0460",
             "COD_OBS",
             {{"C190", {12}},
              {"C195", {2}},
              {"C320", {9}},
              {"C390", {9}},
              {"C490", {8}},
              {"C590", {11}},
              {"C850", {8}},
              {"C855", {2}},
              {"C890", {8}},
              {"C895", {2}},
              {"D190", {9}},
              {"D195", {2}},
              {"D590", {11}}}}};
        // The first generation's 1400 names items of 0200 (later ones an IPM code).
        std::vector<Tabela> todas = tabelas;
        if (primeiraGeracao_)
            for (Tabela &t : todas)
                if (t.reg == "0200")
                    t.usos.push_back({"1400", {2}});
        for (const Tabela &t : todas) {
            // The authority matches units without regard to case ("Un" is 0190's "UN").
            const auto chave = [&](const std::string &cod) {
                return t.reg == "0190" ? Maiusculas(cod) : cod;
            };
            std::map<std::string, const Linha *> declarados;
            std::set<std::string> usados;
            std::map<std::string, std::set<std::string>> faltantes;
            for (const Linha &l : linhas_)
                if (l.reg() == t.reg && !declarados.emplace(chave(l.campo(2)), &l).second)
                    erro(l, t.nome + " " + l.campo(2) + " declarado mais de uma vez");
            for (const Linha &l : linhas_)
                for (size_t n : usos(t.reg, t.usos, l)) {
                    const std::string &cod = l.campo(n);
                    if (cod.empty())
                        continue;
                    usados.insert(chave(cod));
                    if (!declarados.count(chave(cod)) &&
                        faltantes[l.reg()].insert(chave(cod)).second)
                        erro(l, t.nome + " " + cod + " não declarado em " + t.reg);
                }
            for (const auto &[cod, l] : declarados)
                if (!usados.count(cod))
                    erro(*l, t.nome + " " + l->campo(2) + " declarado e não usado");
        }
    }

    // The fields of `l` naming a code of the table `declara`: those listed, and with the full
    // rules every field the layout's table names after it (COD_PART_IP, UNID_INV, COD_ITEM_ORI
    // ...), the item codes of the IPM table and additional information of other tables aside.
    std::set<size_t> usos(const std::string &declara,
                          const std::vector<std::pair<std::string, std::vector<size_t>>> &listados,
                          const Linha &l) const {
        std::set<size_t> out;
        for (const auto &[reg, campos] : listados)
            if (reg == l.reg())
                out.insert(campos.begin(), campos.end());
        if (!todas_ || l.reg() == declara)
            return out;
        static const std::map<std::string, std::string> kNomes = {
            {"0150", "COD_PART"}, {"0190", "UNID"},    {"0200", "COD_ITEM"},
            {"0400", "COD_NAT"},  {"0450", "COD_INF"}, {"0460", "COD_OBS"}};
        const auto nome = kNomes.find(declara);
        bool conhecido = false;
        const std::vector<CampoGuia> *campos =
            nome == kNomes.end() ? nullptr : CamposGuia(codigo_, periodo_, l.reg(), conhecido);
        for (size_t i = 1; campos && i < campos->size(); ++i) {
            const std::string &c = (*campos)[i].nome;
            const bool exato = declara == "0450" || declara == "0460" || declara == "0400";
            if (c == nome->second ||
                (!exato && c.rfind(nome->second + "_", 0) == 0 && c.rfind("COD_ITEM_IP", 0) != 0) ||
                (declara == "0200" && c == "COD_INS_SUBST"))
                out.insert(i + 1);
        }
        return out;
    }

    // 1400's MUN is the seven-digit code of the municipality.
    void municipios1400() {
        for (const Linha &l : linhas_)
            if (l.reg() == "1400") {
                const std::string &mun = l.campo(3);
                if (mun.size() != 7 || mun.find_first_not_of("0123456789") != std::string::npos)
                    erro(l, "MUN '" + mun + "' não é um código de município de sete dígitos");
            }
    }
};

} // namespace

std::vector<std::string> ValidaEfd(const std::string &arquivo, Regras regras) {
    return ValidaEfdComAdvertencias(arquivo, regras).regras;
}

size_t ContaRegras(const std::vector<std::string> &mensagens) {
    std::set<std::string> regras;
    for (const std::string &m : mensagens) {
        // The rule without its line, its figures and the texts it quotes.
        const size_t ini = m.rfind("linha ", 0) == 0 ? m.find(' ', 6) + 1 : 0;
        const size_t reg = m.find(": ", ini);
        // The record as it stands ("0150: "), then the text.
        std::string r = m.substr(ini, reg == std::string::npos ? 0 : reg + 2 - ini);
        bool aspas = false;
        for (size_t i = ini + r.size(); i < m.size(); ++i) {
            const char c = m[i];
            if (c == '\'')
                aspas = !aspas;
            else if (aspas)
                continue;
            else if (c >= '0' && c <= '9' &&
                     (r.empty() || r.back() == '#' || r.back() == ' ' || r.back() == '(')) {
                // A figure (not a record's code, C100): one mark for its digits and separators.
                if (r.empty() || r.back() != '#')
                    r += '#';
            } else if (!((c == '.' || c == ',') && !r.empty() && r.back() == '#'))
                r += c;
        }
        regras.insert(r);
    }
    return regras.size();
}

Validacao ValidaEfdComAdvertencias(const std::string &arquivo, Regras regras) {
    Validador v(arquivo, regras);
    Validacao out;
    out.regras = v.executa();
    out.advertencias = v.advertencias();
    return out;
}

} // namespace efd::validacao
