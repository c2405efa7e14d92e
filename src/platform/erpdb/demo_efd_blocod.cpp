// The demo's rows for block D of the EFD in March 2024, company 1: the CT-e record of its own
// transport document, an incoming CT-e with the rate differential and a book note, and a
// model 08 freight of its own trucks carrying a sale. The new documents carry no ICMS, so the
// month's assessment keeps its figures; the communication bills are the Sintegra demo's.
#include "demo_efd_blocod.h"
#include "functions.h"

#include "db/datetime.h"
#include "db/error.h"

namespace erpdb::detail {

namespace {

constexpr int kFrete = 1010; // the demo's transport service material

ItemData frete(const char *descricao, int cfop, double valor) {
    ItemData i;
    i.material = kFrete;
    i.description = descricao;
    i.ncm = "00000000";
    i.cfop = cfop;
    i.unit = "UN";
    i.unitPrice = valor;
    i.cstIcms = "040";
    return i;
}

// A company of the state, its CNPJ and registration from their bases.
long entidade(Builder &b, const char *nome, const char *cnpj, const char *uf, const char *ie,
              int municipio) {
    EntityData e;
    e.name = nome;
    e.cpfCnpj = cnpjWithCheckDigits(cnpj);
    e.stateReg = stateRegistrationWithCheckDigits(uf, ie);
    e.uf = uf;
    e.municipality = municipio;
    e.supplier = true;
    return b.addEntity(e);
}

} // namespace

void addEfdBlocoDDemo(db::Connection &conn, Builder &b) {
    const auto marco = [](int dia) { return db::dates::encode(2024, 3, dia); };
    const long acougue = demoKey(
        conn, "SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE NOME = 'Açougue Ipê Roxo Ltda'");

    // The CT-e of the carcasses' transport: its key and its route, Campo Grande to Dourados.
    conn.execute("UPDATE KORVA_FIS.CTE SET CHAVE_ACESSO = :k, CODIGO_MUNICIPIO_INICIO = 5002704, "
                 "CODIGO_MUNICIPIO_FIM = 5003702 WHERE ID_CTE = 1",
                 {{"k", "50240345123456000100570010000340011000340015", db::DataType::Text}});

    // The cattle's freight from the farm: its key and its route.
    conn.execute("UPDATE KORVA_MAT.NOTA_ENTRADA SET CHAVE_ACESSO = :k, CODIGO_MUNICIPIO_ORIGEM = "
                 "5003207, CODIGO_MUNICIPIO_DESTINO = 5002704 WHERE CODIGO_EMPRESA = 1 AND "
                 "MODELO = '57' AND DOCUMENTO = 33120",
                 {{"k", "50240308765432000103570010000331201000331204", db::DataType::Text}});

    // The freight of the cutting gloves from São Paulo, bound to the gloves' use: the carrier's
    // 7% goes to the other amounts and the differential to 17% is due.
    const long transportadora =
        entidade(b, "Rodoviário Serra do Mar Ltda", "562341780001", "SP", "7891234501", 3548708);
    NoteData n;
    n.company = 1;
    n.entity = transportadora;
    n.model = "57";
    n.number = 88417;
    n.issued = marco(11);
    n.entered = marco(13);
    n.extra = {{"CHAVE_ACESSO", "35240356234178000160570010000884171000884170"},
               {"MODALIDADE_FRETE", 1},
               {"CODIGO_MUNICIPIO_ORIGEM", 3548708},
               {"CODIGO_MUNICIPIO_DESTINO", 5002704}};
    ItemData i = frete("Frete de luvas de malha de aço", 2556, 420.00);
    i.cstIcms = "090";
    i.extra = {{"VALOR_ICMS_ISENTAS", 0.0},         {"VALOR_ICMS_OUTRAS", 420.00},
               {"DIFERENCIAL_ALIQUOTA_ICMS", 10.0}, {"VALOR_DIFAL", 42.00},
               {"VALOR_ICMS_DIFERENCIAL", 42.00},   {"COD_AJUSTE_DIFAL", "MS40000001"}};
    const long cte = b.addIncoming(n, {i});
    const long idCte = demoKey(conn, "SELECT ID_NOTA_FISCAL FROM KORVA_MAT.NOTA_ENTRADA WHERE "
                                     "SEQUENCIAL_NOTA_ENTRADA = " +
                                         std::to_string(cte));
    b.insert("KORVA_FIS.OBSERVACAO_LIVRO", {{"ID_OBSERVACAO_LIVRO", 9011},
                                            {"ID_NOTA_FISCAL", idCte},
                                            {"DESCRICAO", "Dif. Aliquota no vr de 42,00"}});
    conn.execute("UPDATE KORVA_MAT.NOTA_ENTRADA SET OBSERVACAO_LIVRO = '9011' WHERE "
                 "SEQUENCIAL_NOTA_ENTRADA = " +
                     std::to_string(cte),
                 {});
    conn.execute("UPDATE KORVA_FIS.EMPRESA SET GERAR_REGISTRO_D197 = 1, CONS_DIF_ALIQUOTA_D197 = "
                 "'I' WHERE CODIGO_EMPRESA IN (1, 2)",
                 {});

    // The company's own truck takes the first sale to the butcher's shop: a model 08 note.
    const long frigorifico =
        entidade(b, "Frigorífico Boi Pantaneiro Ltda", "451234560001", "MS", "28345678", 5002704);
    NoteData t;
    t.company = 1;
    t.entity = acougue;
    t.model = "08";
    t.number = 801;
    t.issued = marco(6);
    t.extra = {{"MODALIDADE_FRETE", 0}};
    const long transporte =
        b.addOutgoing(t, {frete("Frete de carne - Açougue Ipê Roxo", 5353, 650.00)});
    const long venda = demoKey(conn, "SELECT SEQUENCIAL_NOTA_SAIDA FROM KORVA_MAT.NOTA_SAIDA WHERE "
                                     "CODIGO_EMPRESA = 1 AND DOCUMENTO = 12001");
    conn.execute("UPDATE KORVA_MAT.NOTA_SAIDA SET QUANTIDADE_VOLUMES = 48, PESO_BRUTO = 1250.5, "
                 "PESO_LIQUIDO = 1200 WHERE SEQUENCIAL_NOTA_SAIDA = " +
                     std::to_string(venda),
                 {});
    b.insert("KORVA_PEC.FRETE_CTRC", {{"ID_FRETE_CTRC", 1},
                                      {"SEQUENCIAL_NOTA_SAIDA", transporte},
                                      {"CODIGO_MUNICIPIO_COLETA", 5002704},
                                      {"CODIGO_MUNICIPIO_ENTREGA", 5002704},
                                      {"PLACA", "HRT4B21"},
                                      {"UF_PLACA", "MS"},
                                      {"CODIGO_PAGADOR", 0},
                                      {"VALOR_FRETE_LIQUIDO", 590.00},
                                      {"VALOR_SEC_CAT", 0.0},
                                      {"VALOR_DESPESAS", 20.00},
                                      {"VALOR_PEDAGIO", 40.00},
                                      {"VALOR_OUTROS", 0.0},
                                      {"VALOR_FRETE", 650.00},
                                      {"ID_ENTIDADE_REMETENTE", frigorifico},
                                      {"ID_ENTIDADE_DESTINATARIO", acougue},
                                      {"SEQUENCIAL_NOTA_CARGA", venda}});
}

} // namespace erpdb::detail
