# The fields and records a Guia Pratico includes "a partir de" a period inside a layout code's
# life, read by hand from each Guia's "Alteracoes no leiaute" and "Excecoes" (its field tables
# give the code's last form only). campos_guia.py writes them after the field tables as
# InclusoesGuia(); the validator leaves a dated field or record out of a line of an earlier
# period of those codes. Each row: record, layout codes, field (None: the whole record), first
# period (yyyymm), and the Guia's words it rests on.
DATAS = [
    # Guia 2.0.0, "Alteracoes no leiaute 2010": C500 fields 26-27 (TP_LIGACAO,
    # COD_GRUPO_TENSAO) and D500 field 24 (TP_ASSINANTE) are included from the period of
    # January 2010.
    ('C500', '002-011', 'TP_LIGACAO', 201001, 'Guia 2.0.0, Alteracoes no leiaute 2010'),
    ('C500', '002-011', 'COD_GRUPO_TENSAO', 201001, 'Guia 2.0.0, Alteracoes no leiaute 2010'),
    ('D500', '002', 'TP_ASSINANTE', 201001, 'Guia 2.0.0, Alteracoes no leiaute 2010'),
    # Guia 2.0.0, "Alteracoes no leiaute 2010": C120 field 06 (NUM_ACDRAW) from January 2010.
    ('C120', '002', 'NUM_ACDRAW', 201001, 'Guia 2.0.0, Alteracoes no leiaute 2010'),
    # Guia 2.0.2, E116 and E250: "O campo 10 - MES_REF somente devera ser incluido no leiaute a
    # partir de periodos de apuracao de janeiro de 2011."
    ('E116', '002-016', 'MES_REF', 201101, 'Guia 2.0.2, E116 campo 10'),
    ('E250', '002-016', 'MES_REF', 201101, 'Guia 2.0.2, E250 campo 10'),
    # Guia 2.0.19, 0200 Observacoes: "O campo CEST e valido a partir de 01/01/2017."
    ('0200', '010', 'CEST', 201701, 'Guia 2.0.19, 0200 observacao 5'),
]


def linhas_cpp():
    """The C++ rows of InclusoesGuia(), in the generated file's style."""
    out = ['const std::vector<InclusaoGuia> &InclusoesGuia() {',
           '    static const std::vector<InclusaoGuia> v = {']
    for reg, codigos, campo, desde, fonte in DATAS:
        out.append('        {"%s", "%s", %s, %d}, // %s' % (
            reg, codigos, '"%s"' % campo if campo else 'nullptr', desde, fonte))
    out += ['    };', '    return v;', '}']
    return out


if __name__ == '__main__':
    print('\n'.join(linhas_cpp()))
