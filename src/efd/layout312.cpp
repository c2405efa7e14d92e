#include "efd/layout316.h"

#include <stdexcept>
#include <string>

namespace efd {

namespace {

// Record 0000 of layout 3.1.2: the same query with COD_VER fixed. The 3.1.6 query's choice of
// the code by the period is the one expression replaced.
const char *registro0000_017(const char *sql316) {
    static const std::string sql = [sql316] {
        std::string s = sql316;
        const std::string::size_type inicio = s.find("CASE WHEN API.DATA_INICIAL");
        const std::string::size_type fim = s.find("END COD_VER", inicio);
        if (inicio == std::string::npos || fim == std::string::npos)
            throw std::logic_error("EFD 017: record 0000 has no COD_VER choice");
        return s.replace(inicio, fim + 3 - inicio, "'017'");
    }();
    return sql.c_str();
}

// Record C197 of layout 3.1.2: the part of the relieved ICMS of outgoing documents without the
// company's C197 flag that 3.1.6 asks for there (the other parts keep it).
const char *registroC197_017(const char *sql316) {
    static const std::string sql = [sql316] {
        const std::string flag = "NVL(EMP.GERAR_REGISTRO_C197, 0) = 1 AND ";
        const std::string parte = flag + "N.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY') "
                                         "AND N.COD_AJUSTE_ICMS_DESONERADO";
        std::string s = sql316;
        const std::string::size_type p = s.find(parte);
        if (p == std::string::npos || s.find(parte, p + 1) != std::string::npos)
            throw std::logic_error("EFD 017: record C197 has no single relief part");
        return s.erase(p, flag.size());
    }();
    return sql.c_str();
}

} // namespace

// Layout 3.1.2 (code "017"): 3.1.6's declaration with COD_VER always "017", record 1400's
// transport documents without the DIPAM filter (in the 1400 unit step of block 0 too) and
// C197's relief of outgoing documents without the company's C197 flag.
Layout Layout312() {
    Layout l = Layout316();
    l.codigo = "017";
    Registro *r0000 = EncontraRegistro(l, "0000");
    r0000->sql = registro0000_017(r0000->sql);
    EncontraRegistro(l, "1400")->sql = kSqlRegistro1400_017;
    Registro *c197 = EncontraRegistro(l, "C197");
    c197->sql = registroC197_017(c197->sql);
    for (Bloco &b : l.blocos)
        for (PassoEncaixado &p : b.noBloco0)
            if (auto *pp = std::get_if<PrePasso>(&p.passo); pp && pp->sql == kSqlRegistro1400)
                pp->sql = kSqlRegistro1400_017;
    return l;
}

} // namespace efd
