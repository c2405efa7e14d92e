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

} // namespace

// Layout 3.1.2 (code "017"): 3.1.6's declaration with COD_VER always "017" and record 1400's
// transport documents without the DIPAM filter, in the 1400 unit step of block 0 too.
Layout Layout312() {
    Layout l = Layout316();
    l.codigo = "017";
    Registro *r0000 = EncontraRegistro(l, "0000");
    r0000->sql = registro0000_017(r0000->sql);
    EncontraRegistro(l, "1400")->sql = kSqlRegistro1400_017;
    for (Bloco &b : l.blocos)
        for (PassoEncaixado &p : b.noBloco0)
            if (auto *pp = std::get_if<PrePasso>(&p.passo); pp && pp->sql == kSqlRegistro1400)
                pp->sql = kSqlRegistro1400_017;
    return l;
}

} // namespace efd
