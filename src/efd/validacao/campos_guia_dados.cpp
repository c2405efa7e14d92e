// Written by scripts/campos_guia.py (its dated inclusions from scripts/campos_guia_datas.py)
// from the field tables of the Guia Prático of each EFD ICMS/IPI version, layout codes 002 to
// 018; docs/efd-engine.md says where the Guias' text comes from and how to run it. Do not edit
// by hand: run the script again. Each row: record, its layout codes, then
// per field after REG "NAME,type,size,decimals,required" (size "NNN*" exact; required "O",
// "E" on entries only, "S" on exits only, "-" optional).
#include "efd/validacao/campos_guia.h"

namespace efd::validacao {

const std::vector<VarianteGuia> &VariantesGuia() {
    static const std::vector<VarianteGuia> v = {
        {"0000", "002-018",
         "COD_VER,N,003*,-,O COD_FIN,N,001,-,O DT_INI,N,008*,-,O DT_FIN,N,008*,-,O NOME,C,100,-,O "
         "CNPJ,N,014*,-,- CPF,N,011*,-,- UF,C,002*,-,O IE,C,014,-,O COD_MUN,N,007*,-,O IM,C,-,-,- "
         "SUFRAMA,C,009*,-,- IND_PERFIL,C,001,-,O IND_ATIV,N,001,-,O"},
        {"0001", "002-018", "IND_MOV,N,001,-,O"},
        {"0002", "002-018", "CLAS_ESTAB_IND,N,002,-,O"},
        {"0005", "002",
         "FANTASIA,C,060,-,O CEP,N,008*,-,O END,C,060,-,O NUM,C,-,-,- COMPL,C,060,-,- "
         "BAIRRO,C,060,-,O FONE,C,10*,-,- FAX,C,10*,-,- EMAIL,C,-,-,-"},
        {"0005", "003-004",
         "FANTASIA,C,060,-,O CEP,N,008*,-,O END,C,060,-,O NUM,C,010,-,- COMPL,C,060,-,- "
         "BAIRRO,C,060,-,O FONE,C,10*,-,- FAX,C,10*,-,- EMAIL,C,-,-,-"},
        {"0005", "005-018",
         "FANTASIA,C,060,-,O CEP,N,008*,-,O END,C,060,-,O NUM,C,010,-,- COMPL,C,060,-,- "
         "BAIRRO,C,060,-,O FONE,C,11,-,- FAX,C,11,-,- EMAIL,C,-,-,-"},
        {"0015", "002-018", "UF_ST,C,002*,-,O IE_ST,C,014,-,O"},
        {"0100", "002",
         "NOME,C,100,-,O CPF,N,011*,-,O CRC,C,015,-,O CNPJ,N,014*,-,- CEP,N,008*,-,- "
         "END,C,060,-,- NUM,C,-,-,- COMPL,C,060,-,- BAIRRO,C,060,-,- FONE,C,10*,-,- FAX,C,10*,-,- "
         "EMAIL,C,-,-,- COD_MUN,N,007*,-,-"},
        {"0100", "003-004",
         "NOME,C,100,-,O CPF,N,011*,-,O CRC,C,015,-,O CNPJ,N,014*,-,- CEP,N,008*,-,- "
         "END,C,060,-,- NUM,C,010,-,- COMPL,C,060,-,- BAIRRO,C,060,-,- FONE,C,10*,-,- "
         "FAX,C,10*,-,- EMAIL,C,-,-,- COD_MUN,N,007*,-,-"},
        {"0100", "005-006",
         "NOME,C,100,-,O CPF,N,011*,-,O CRC,C,015,-,O CNPJ,N,014*,-,- CEP,N,008*,-,- "
         "END,C,060,-,- NUM,C,010,-,- COMPL,C,060,-,- BAIRRO,C,060,-,- FONE,C,11,-,- FAX,C,11,-,- "
         "EMAIL,C,-,-,- COD_MUN,N,007*,-,-"},
        {"0100", "007-009",
         "NOME,C,100,-,O CPF,N,011*,-,O CRC,C,015,-,O CNPJ,N,014*,-,- CEP,N,008*,-,- "
         "END,C,060,-,- NUM,C,010,-,- COMPL,C,060,-,- BAIRRO,C,060,-,- FONE,C,11,-,- FAX,C,11,-,- "
         "EMAIL,C,-,-,O COD_MUN,N,007*,-,-"},
        {"0100", "010-013",
         "NOME,C,100,-,O CPF,N,011*,-,O CRC,C,015,-,O CNPJ,N,014*,-,- CEP,N,008*,-,- "
         "END,C,060,-,- NUM,C,010,-,- COMPL,C,060,-,- BAIRRO,C,060,-,- FONE,C,11,-,- FAX,C,11,-,- "
         "EMAIL,C,-,-,O COD_MUN,N,007*,-,O"},
        {"0100", "014-018",
         "NOME,C,100,-,O CPF,N,011*,-,O CRC,C,015,-,O CNPJ,N,014*,-,- CEP,N,008*,-,- "
         "END,C,060,-,- NUM,C,010,-,- COMPL,C,060,-,- BAIRRO,C,060,-,- FONE,C,11,-,- FAX,C,11,-,- "
         "EMAIL,C,-,-,O COD_MU,N,007*,-,E"},
        {"0150", "002",
         "COD_PART,C,060,-,O NOME,C,100,-,O COD_PAIS,N,005,-,O CNPJ,N,014*,-,- CPF,N,011*,-,- "
         "IE,C,014,-,- COD_MUN,N,007*,-,- SUFRAMA,C,009*,-,- END,C,060,-,O NUM,C,-,-,- "
         "COMPL,C,060,-,- BAIRRO,C,060,-,-"},
        {"0150", "003-014,017-018",
         "COD_PART,C,060,-,O NOME,C,100,-,O COD_PAIS,N,005,-,O CNPJ,N,014*,-,- CPF,N,011*,-,- "
         "IE,C,014,-,- COD_MUN,N,007*,-,- SUFRAMA,C,009*,-,- END,C,060,-,O NUM,C,010,-,- "
         "COMPL,C,060,-,- BAIRRO,C,060,-,-"},
        {"0150", "015-016",
         "COD_PART,C,060,-,- NOME,C,100,-,O COD_PAIS,N,005,-,O CNPJ,N,014*,-,- CPF,N,011*,-,- "
         "IE,C,014,-,- COD_MUN,N,007*,-,- SUFRAMA,C,009*,-,- END,C,060,-,O NUM,C,010,-,- "
         "COMPL,C,060,-,- BAIRRO,C,060,-,-"},
        {"0175", "002-018", "DT_ALT,N,008*,-,O NR_CAMPO,C,002,-,O CONT_ANT,C,100,-,O"},
        {"0190", "002-018", "UNID,C,006,-,O DESCR,C,-,-,O"},
        {"0200", "002-006",
         "COD_ITEM,C,060,-,O DESCR_ITEM,C,-,-,O COD_BARRA,C,-,-,- COD_ANT_ITEM,C,060,-,- "
         "UNID_INV,C,006,-,O TIPO_ITEM,N,002*,-,O COD_NCM,C,008,-,- EX_IPI,C,003,-,- "
         "COD_GEN,N,002*,-,- COD_LST,C,005,-,- ALIQ_ICMS,N,006,02,-"},
        {"0200", "007-009",
         "COD_ITEM,C,060,-,O DESCR_ITEM,C,-,-,O COD_BARRA,C,-,-,- COD_ANT_ITEM,C,060,-,- "
         "UNID_INV,C,006,-,O TIPO_ITEM,N,002*,-,O COD_NCM,C,008,-,- EX_IPI,C,003,-,- "
         "COD_GEN,N,002*,-,- COD_LST,C,005,-,- ALIQ_ICMS,N,006,02,-"},
        {"0200", "010-018",
         "COD_ITEM,C,060,-,O DESCR_ITEM,C,-,-,O COD_BARRA,C,-,-,- COD_ANT_ITEM,C,060,-,- "
         "UNID_INV,C,006,-,O TIPO_ITEM,N,002*,-,O COD_NCM,C,008,-,- EX_IPI,C,003,-,- "
         "COD_GEN,N,002*,-,- COD_LST,C,005,-,- ALIQ_ICMS,N,006,02,- CEST,N,007*,-,-"},
        {"0205", "002-007",
         "DESCR_ANT_ITEM,C,-,-,O DT_INI,N,008*,-,O DT_FIM,N,008*,-,O COD_ANT_ITEM,C,060,-,O"},
        {"0205", "008-018",
         "DESCR_ANT_ITEM,C,-,-,- DT_INI,N,008*,-,O DT_FIM,N,008*,-,O COD_ANT_ITEM,C,060,-,-"},
        {"0206", "002-018", "COD_COMB,C,-,-,O"},
        {"0210", "002-008", "COD_ITEM_COMP,C,60,-,O QTD_COMP,N,17,6,O PERDA,N,5,2,O"},
        {"0210", "009-018", "COD_ITEM_COMP,C,60,-,O QTD_COMP,N,-,6,O PERDA,N,-,4,O"},
        {"0220", "002-015", "UNID_CONV,C,006,-,O FAT_CONV,N,-,6,O"},
        {"0220", "016-018", "UNID_CONV,C,006,-,O FAT_CONV,N,-,6,O COD_BARRA,C,-,-,-"},
        {"0221", "002-018", "COD_ITEM_ATOMICO,C,060,-,O QTD_CONTI,N,-,6,O"},
        {"0300", "002",
         "COD_IND_BEM,C,015,-,O IDENT_MERC,C,001*,-,O DESCR_ITEM,C,060,-,O COD_PRNC,C,015,-,- "
         "COD_CTA,C,060,-,O NR_PARC,N,003,-,O"},
        {"0300", "003-018",
         "COD_IND_BEM,C,060,-,O IDENT_MERC,C,001*,-,O DESCR_ITEM,C,-,-,O COD_PRNC,C,060,-,- "
         "COD_CTA,C,060,-,O NR_PARC,N,003,-,-"},
        {"0305", "002-018", "COD_CCUS,C,060,-,O FUNC,C,-,-,O VIDA_UTIL,N,003,-,-"},
        {"0400", "002-018", "COD_NAT,C,010,-,O DESCR_NAT,C,-,-,O"},
        {"0450", "002-018", "COD_INF,C,006,-,O TXT,C,-,-,O"},
        {"0460", "002-018", "COD_OBS,C,006,-,O TXT,C,-,-,O"},
        {"0500", "002-004,006-018",
         "DT_ALT,N,008*,-,O COD_01,C,002*,-,O CAMPO_04,-,-,-,- CAMPO_05,C,001*,-,E "
         "COD_CTA,C,60,-,O NOME_CTA,C,60,-,O"},
        {"0500", "005",
         "DT_ALT,N,008*,-,O COD_01,C,002,-,O CAMPO_04,-,-,-,- CAMPO_05,C,001,-,E COD_CTA,C,60,-,O "
         "NOME_CTA,C,60,-,O"},
        {"0600", "002-018", "DT_ALT,N,008*,-,O COD_CCUS,C,060,-,O CCUS,C,060,-,O"},
        {"0990", "002-018", "QTD_LIN_0,N,-,-,O"},
        {"1001", "002-018", "IND_MOV,N,001*,-,O"},
        {"1010", "002-012",
         "IND_EXP,C,001*,-,E IND_CCRF,C,001*,-,E IND_COMB,C,001*,-,E IND_USINA,C,001*,-,E "
         "IND_VA,C,001*,-,E IND_EE,C,001*,-,E IND_CART,C,001*,-,E IND_FORM,C,001*,-,E "
         "IND_AER,C,001*,-,E"},
        {"1010", "013",
         "IND_EXP,C,001*,-,E IND_CCRF,C,001*,-,E IND_COMB,C,001*,-,E IND_USINA,C,001*,-,E "
         "IND_VA,C,001*,-,E IND_EE,C,001*,-,E IND_CART,C,001*,-,E IND_FORM,C,001*,-,E "
         "IND_AER,C,001*,-,E IND_GIAF1,C,001*,-,E IND_GIAF3,C,001*,-,E IND_GIAF4,C,001*,-,E"},
        {"1010", "014-018",
         "IND_EXP,C,001*,-,E IND_CCRF,C,001*,-,E IND_COMB,C,001*,-,E IND_USINA,C,001*,-,E "
         "IND_VA,C,001*,-,E IND_EE,C,001*,-,E IND_CART,C,001*,-,E IND_FORM,C,001*,-,E "
         "IND_AER,C,001*,-,E IND_GIAF1,C,001*,-,E IND_GIAF3,C,001*,-,E IND_GIAF4,C,001*,-,E "
         "IND_REST_RESSARC,C,001*,-,E"},
        {"1100", "002-011",
         "IND_DOC,N,001*,-,O NRO_DE,N,011,-,O DT_DE,N,008*,-,O NAT_EXP,N,001*,-,O "
         "NRO_RE,N,012,-,- DT_RE,N,008*,-,- CHC_EMB,C,018,-,- DT_CHC,N,008*,-,- DT_AVB,N,008*,-,O "
         "TP_CHC,N,002*,-,O PAIS,N,003,-,O"},
        {"1100", "012-018",
         "IND_DOC,N,001*,-,O NRO_DE,C,014,-,O DT_DE,N,008*,-,O NAT_EXP,N,001*,-,O "
         "NRO_RE,N,012,-,- DT_RE,N,008*,-,- CHC_EMB,C,018,-,- DT_CHC,N,008*,-,- DT_AVB,N,008*,-,O "
         "TP_CHC,N,002*,-,O PAIS,N,003,-,O"},
        {"1105", "002-018",
         "COD_MOD,C,002*,-,O SERIE,C,003,-,- NUM_DOC,N,009,-,O CHV_NFE,N,044*,-,- "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,O"},
        {"1110", "002-018",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "CHV_NFE,N,044*,-,- NR_,N,-,-,- QTD,N,-,03,O UNID,C,006,-,O"},
        {"1200", "002-018",
         "COD_AJ_APUR,C,008*,-,O SLD_CRED,N,-,02,O CRED_APR,N,-,02,O CRED_RECEB,N,-,02,O "
         "CRED_UTIL,N,-,02,E"},
        {"1210", "002-009", "TIPO_UTIL,C,004*,-,O NR_DOC,C,-,-,-"},
        {"1210", "010-013",
         "TIPO_UTIL,C,004*,-,O NR_DOC,C,-,-,- Total,N,-,02,O CHV_DOCe,N,044*,-,-"},
        {"1210", "014-018",
         "TIPO_UTIL,C,004*,-,O NR_DOC,C,-,-,- VL_CRED_UTIL,N,-,02,O CHV_DOCe,N,044*,-,-"},
        {"1250", "002-014,016",
         "VL_CREDITO_ICMS_OPInformar,N,-,02,O VL_ICMS_ST_REST,N,-,02,O VL_FCP_ST_REST,N,-,02,O "
         "VL_ICMS_ST_COMPL,N,-,02,O VL_FCP_ST_COMPL,N,-,02,O"},
        {"1250", "015,017-018",
         "VL_CREDITO_ICMS_OP,N,-,02,O VL_ICMS_ST_REST,N,-,02,O VL_FCP_ST_REST,N,-,02,O "
         "VL_ICMS_ST_COMPL,N,-,02,O VL_FCP_ST_COMPL,N,-,02,O"},
        {"1255", "002-014,016",
         "COD_MOT_REST_COMPL,C,005*,02,O VL_CREDITO_ICMS_OP_MOTInformar,N,-,02,O "
         "VL_ICMS_ST_REST_MOT,N,-,02,O VL_FCP_ST_REST_MOT,N,-,02,O VL_ICMS_ST_COMPL_MOT,N,-,02,O "
         "VL_FCP_ST_COMPL_MOT,N,-,02,O"},
        {"1255", "015,017-018",
         "COD_MOT_REST_COMPL,C,005*,02,O VL_CREDITO_ICMS_OP_MOT,N,-,02,O "
         "VL_ICMS_ST_REST_MOT,N,-,02,O VL_FCP_ST_REST_MOT,N,-,02,O VL_ICMS_ST_COMPL_MOT,N,-,02,O "
         "VL_FCP_ST_COMPL_MOT,N,-,02,O"},
        {"1300", "002-018",
         "COD_ITEM,C,060,-,O DT_FECH,N,008*,-,O ESTQ_ABERT,N,-,03,O VOL_ENTR,N,-,03,O "
         "VOL_DISP,N,-,03,O VOL_SAIDAS,N,-,03,O ESTQ_ESCR,N,-,03,O VAL_AJ_PERDA,N,-,03,O "
         "VAL_AJ_GANHO,N,-,03,O FECH_FISICO,N,-,03,O"},
        {"1310", "002-006",
         "NUM_TANQUE,N,-,-,O ESTQ_ABERT,N,-,03,O VOL_ENTR,N,-,03,O VOL_DISP,N,-,03,O "
         "VOL_SAIDAS,N,-,03,O ESTQ_ESCR,N,-,03,O VAL_AJ_PERDA,N,-,03,O VAL_AJ_GANHO,N,-,03,O "
         "FECH_FISICO,N,-,03,O"},
        {"1310", "007-018",
         "NUM_TANQUE,C,003,-,O ESTQ_ABERT,N,-,03,O VOL_ENTR,N,-,03,O VOL_DISP,N,-,03,O "
         "VOL_SAIDAS,N,-,03,O ESTQ_ESCR,N,-,03,O VAL_AJ_PERDA,N,-,03,O VAL_AJ_GANHO,N,-,03,O "
         "FECH_FISICO,N,-,03,O"},
        {"1320", "002-018",
         "NUM_BICO,N,-,-,O NR_INTERV,N,-,-,- MOT_INTERV,C,050,-,- NOM_INTERV,C,030,-,- "
         "CNPJ_INTERV,N,014*,-,- CPF_INTERV,N,011*,-,- VAL_FECHA,N,-,03,O VAL_ABERT,N,-,03,O "
         "VOL_AFERI,N,-,03,- VOL_VENDAS,N,-,03,O"},
        {"1350", "002-018",
         "SERIE,C,-,-,O FABRICANTE,C,060,-,O MODELO,C,-,-,O TIPO_MEDICAO,C,001,-,O"},
        {"1360", "002-018", "NUM_LACRE,C,020,-,O DT_APLICACAO,N,008*,-,O"},
        {"1370", "002-006", "NUM_BICO,N,003,-,O COD_ITEM,C,060,-,O NUM_TANQUE,N,-,-,O"},
        {"1370", "007-018", "NUM_BICO,N,003,-,O COD_ITEM,C,060,-,O NUM_TANQUE,C,003,-,O"},
        {"1390", "002-018", "COD_PROD,N,002*,-,O"},
        {"1391", "002-012",
         "DT_REGISTRO,C,008*,-,O QTD_MOID,N,-,02,- ESTQ_INI,N,-,02,O QTD_PRODUZ,N,-,02,- "
         "ENT_ANID_HID,N,-,02,- OUTR_ENTR,N,-,02,- PERDA,N,-,02,- CONS,N,-,02,- "
         "SAI_ANI_HID,N,-,02,- CAMPO_11,N,-,02,- ESTQ_FIN,N,-,02,O ESTQ_INI_MEL,N,-,02,- "
         "PROD_DIA_MEL,N,-,02,- UTIL_MEL,N,-,02,- PROD_ALC_MEL,N,-,02,- OBS,C,-,-,-"},
        {"1391", "013",
         "DT_REGISTRO,C,008*,-,O QTD_MOID,N,-,02,- ESTQ_INI,N,-,02,O QTD_PRODUZ,N,-,02,- "
         "ENT_ANID_HID,N,-,02,- OUTR_ENTR,N,-,02,- PERDA,N,-,02,- CONS,N,-,02,- "
         "SAI_ANI_HID,N,-,02,-"},
        {"1391", "014-015",
         "DT_REGISTRO,C,008*,-,O QTD_MOID,N,-,02,- ESTQ_INI,N,-,02,O QTD_PRODUZ,N,-,02,- "
         "ENT_ANID_HID,N,-,02,- OUTR_ENTR,N,-,02,- PERDA,N,-,02,- CONS,N,-,02,- "
         "SAI_ANI_HID,N,-,02,- CAMPO_11,N,-,02,- ESTQ_FIN,N,-,02,O ESTQ_INI_MEL,N,-,02,- "
         "PROD_DIA_MEL,N,-,02,- UTIL_MEL,N,-,02,- PROD_ALC_MEL,N,-,02,- OBS,C,-,-,S"},
        {"1391", "016-017",
         "DT_REGISTRO,C,008*,-,O QTD_MOID,N,-,02,- ESTQ_INI,N,-,02,O QTD_PRODUZ,N,-,02,- "
         "ENT_ANID_HID,N,-,02,- OUTR_ENTR,N,-,02,- PERDA,N,-,02,- CONS,N,-,02,- "
         "SAI_ANI_HID,N,-,02,- CAMPO_11,N,-,02,- ESTQ_FIN,N,-,02,O ESTQ_INI_MEL,N,-,02,- "
         "PROD_DIA_MEL,N,-,02,- UTIL_MEL,N,-,02,- PROD_ALC_MEL,N,-,02,- OBS,C,-,-,- "
         "COD_ITEM,C,060,-,O TP_RESIDUO,N,002*,-,O QTD_RESIDUO,N,-,02,O"},
        {"1391", "018",
         "DT_REGISTRO,C,008*,-,O QTD_MOID,N,-,02,- ESTQ_INI,N,-,02,O QTD_PRODUZ,N,-,02,- "
         "ENT_ANID_HID,N,-,02,- OUTR_ENTR,N,-,02,- PERDA,N,-,02,- CONS,N,-,02,- "
         "SAI_ANI_HID,N,-,02,- CAMPO_11,N,-,02,- ESTQ_FIN,N,-,02,O ESTQ_INI_MEL,N,-,02,- "
         "PROD_DIA_MEL,N,-,02,- UTIL_MEL,N,-,02,- PROD_ALC_MEL,N,-,02,- OBS,C,-,-,- "
         "COD_ITEM,C,060,-,O TP_RESIDUO,N,002*,-,O QTD_RESIDUO,N,-,02,O QTD_RESIDUO_,N,-,02,O "
         "QTD_RESIDUO_,N,-,02,O QTD_RESIDUO_CANA,N,-,02,O"},
        {"1400", "002", "COD_ITEM,C,060,-,- MUN,N,007*,-,O VALOR,N,-,2,O"},
        {"1400", "003-008", "COD_ITEM,C,060,-,O MUN,N,007*,-,O VALOR,N,-,2,O"},
        {"1400", "009-013", "COD_ITEM_IP,C,060,-,O MUN,N,007*,-,O VALOR,N,-,2,O"},
        {"1400", "014-018", "COD_ITEM_IPM,C,060,-,O MUN,N,007*,-,O VALOR,N,-,2,O"},
        {"1500", "002,014-018",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,O NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O DT_E_S,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_FORN,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- TP_LIGACAO,N,001*,-,- COD_GRUPO_TENSAO,C,002*,-,-"},
        {"1500", "003-004",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,O NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O DT_E_S,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_FORN,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- TP_LIGACAO,N,001*,-,- COD_GRUPO_TENSA,C,002*,-,S"},
        {"1500", "005-013",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,O NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O DT_E_S,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_FORN,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- TP_LIGACAO,N,001*,-,- COD_GRUPO_TE,C,002*,-,-"},
        {"1510", "002-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O COD_CLASS,N,004*,-,O QTD,N,-,03,- UNID,C,006,-,- "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- "
         "ALIQ_ST,N,-,02,- VL_ICMS_ST,N,-,02,- IND_REC,C,001*,-,O COD_PART,-,-,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"1600", "002-018", "COD_PART,C,060,-,O TOT_CREDITO,N,-,02,O TOT_DEBITO,N,-,02,O"},
        {"1601", "002-018",
         "COD_PART_IP,C,060,-,O COD_PART_IT,C,060,-,- TOT_VS,N,-,02,O TOT_ISS,N,-,02,O "
         "TOT_OUTROS,N,-,02,O"},
        {"1700", "002-004",
         "COD_DISP,C,002*,-,- CAMPO_03,-,-,-,- CAMPO_04,-,-,-,- CAMPO_05,C,002*,-,- "
         "NUM_DOC_INI,N,012,-,- NUM_DOC_FIN,N,012,-,- NUM_AUT,N,060,-,-"},
        {"1700", "005-018",
         "COD_DISP,C,002*,-,O CAMPO_03,-,-,-,- CAMPO_04,-,-,-,- CAMPO_05,C,002*,-,E "
         "NUM_DOC_INI,N,012,-,O NUM_DOC_FIN,N,012,-,O NUM_AUT,N,060,-,O"},
        {"1710", "002-004", "NUM_DOC_INI,N,012,-,- NUM_DOC_FIN,N,012,-,-"},
        {"1710", "005-018", "NUM_DOC_INI,N,012,-,O NUM_DOC_FIN,N,012,-,O"},
        {"1800", "002",
         "VL_CARGA,N,-,02,- VL_PASS,N,-,02,- VL_FAT,N,-,02,- IND_RAT,N,006,02,- "
         "VL_ICMS_ANT,N,-,02,- VL_BC_ICMS,N,-,02,- VL_ICMS_APUR,N,-,02,- VL_BC_ICMS_APUR,N,-,02,-"},
        {"1800", "003",
         "VL_CARGA,N,-,02,- VL_PASS,N,-,02,- VL_FAT,N,-,02,- IND_RAT,N,006,02,- "
         "VL_ICMS_ANT,N,-,02,- VL_BC_ICMS,N,-,02,- VL_ICMS_APUR,N,-,02,- VL_BC_ICMS_AP,N,-,02,-"},
        {"1800", "004",
         "VL_CARGA,N,-,02,- VL_PASS,N,-,02,- VL_FAT,N,-,02,- IND_RAT,N,006,02,- "
         "VL_ICMS_ANT,N,-,02,- VL_BC_ICMS,N,-,02,- VL_ICMS_APUR,N,-,02,- VL_BC_ICMS_AP,N,-,02,O"},
        {"1800", "005-012,014-018",
         "VL_CARGA,N,-,02,O VL_PASS,N,-,02,O VL_FAT,N,-,02,O IND_RAT,N,008,06,O "
         "VL_ICMS_ANT,N,-,02,O VL_BC_ICMS,N,-,02,O VL_ICMS_APUR,N,-,02,O VL_BC_ICMS_APUR,N,-,02,O"},
        {"1800", "013",
         "VL_CARGA,N,-,02,O Valor,N,-,02,O VL_FAT,N,-,02,O IND_RAT,N,008,06,O "
         "VL_ICMS_ANT,N,-,02,O VL_BC_ICMS,N,-,02,O VL_ICMS_APUR,N,-,02,O VL_BC_ICMS_APUR,N,-,02,O"},
        {"1900", "002-012,016-018", "IND_APUR_ICMS,C,001*,-,O DESCR_COMPL_OUT_APUR,C,-,-,O"},
        {"1900", "013-015", "IND_APUR_ICMS,C,001*,-,O DESCR_COMPL_OUT_APU,C,-,-,O"},
        {"1910", "002-018", "DT_INI,N,008*,-,O DT_FIN,N,008*,-,O"},
        {"1920", "002-013,015-018",
         "VL_TOT_TRANSF_DEBITOS_OA,N,-,02,O VL_TOT_AJ_DEBITOS_OA,N,-,02,O "
         "VL_ESTORNOS_CRED_OA,N,-,02,O VL_TOT_TRANSF_CREDITOS_OA,N,-,02,O "
         "VL_TOT_AJ_CREDITOS_OA,N,-,02,O VL_ESTORNOS_DEB_OA,N,-,02,O "
         "VL_SLD_CREDOR_ANT_OA,N,-,02,O VL_SLD_APURADO_OA,N,-,02,O VL_TOT_DED,N,-,02,O "
         "VL_ICMS_RECOLHER_OA,N,-,02,O VL_SLD_CREDOR_TRANSP_OA,N,-,02,O DEB_ESP_OA,N,-,02,O"},
        {"1920", "014",
         "VL_TOT_TRANSF_DEBITOS_OA,N,-,02,O VL_TOT_AJ_DEBITOS_OA,N,-,02,O "
         "VL_ESTORNOS_CRED_OA,N,-,02,O VL_TOT_TRANSF_CREDITOS_O,N,-,02,O "
         "VL_TOT_AJ_CREDITOS_OA,N,-,02,O VL_ESTORNOS_DEB_OA,N,-,02,O "
         "VL_SLD_CREDOR_ANT_OA,N,-,02,O VL_SLD_APURADO_OA,N,-,02,O VL_TOT_DED,N,-,02,O "
         "VL_ICMS_RECOLHER_OA,N,-,02,O VL_SLD_CREDOR_TRANSP_OA,N,-,02,O DEB_ESP_OA,N,-,02,O"},
        {"1921", "002-018", "COD_AJ_APUR,C,008*,-,O DESCR_COMPL_AJ,C,-,-,- VL_AJ_APUR,N,-,02,O"},
        {"1922", "002-016",
         "NUM_DA,C,-,-,- NUM_PROC,C,015,-,- IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"1922", "017-018",
         "NUM_DA,C,-,-,- NUM_PROC,C,060,-,- IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"1923", "002-009",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O"},
        {"1923", "010-018",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O CHV_DOCe,N,044*,-,-"},
        {"1925", "002-018", "COD_INF_ADIC,C,008*,-,O VL_INF_ADIC,N,-,02,O DESCR_COMPL_AJ,C,-,-,-"},
        {"1926", "002-016",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,015,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- CAMPO_10,N,006*,-,O"},
        {"1926", "017-018",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,060,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- CAMPO_10,N,006*,-,O"},
        {"1960", "002-018",
         "IND_AP,N,002*,-,O G1_01,N,-,02,O G1_02,N,-,02,O G1_03,N,-,02,O G1_04,N,-,02,O "
         "G1_05,N,-,02,O G1_06,N,-,02,O G1_07,N,-,02,O G1_08,N,-,02,O G1_09,N,-,02,O "
         "G1_10,N,-,02,O G1_11,N,-,02,O"},
        {"1970", "002-018",
         "IND_AP,N,002*,-,O G3_01,N,-,02,O G3_02,N,-,02,O G3_03,N,-,02,O G3_04,N,-,02,O "
         "G3_05,N,-,02,O G3_06,N,-,02,O G3_07,N,-,02,O G3_T,N,-,02,O G3_08,N,-,02,O G3_09,N,-,02,O"},
        {"1975", "002-014,017-018",
         "ALIQ_IMP_BASE,N,-,02,O G3_10,N,-,02,O G3_11,N,-,02,O G3_12,N,-,02,O"},
        {"1975", "015-016", "ALIQ_IMP_BAS,N,-,02,O G3_10,N,-,02,O G3_11,N,-,02,O G3_12,N,-,02,O"},
        {"1980", "002-015,017-018",
         "IND_AP,N,002*,-,O G4_01,N,-,02,O G4_02,N,-,02,O G4_03,N,-,02,O G4_04,N,-,02,O "
         "G4_05,N,-,02,O G4_06,N,-,02,O G4_07,N,-,02,O G4_08,N,-,02,O G4_09,N,-,02,O "
         "G4_10,N,-,02,O G4_11,N,-,02,O G4_12,N,-,02,O"},
        {"1980", "016",
         "IND_AP,N,002,-,O G4_01,N,-,02,O G4_02,N,-,02,O G4_03,N,-,02,O G4_04,N,-,02,O "
         "G4_05,N,-,02,O G4_06,N,-,02,O G4_07,N,-,02,O G4_08,N,-,02,O G4_09,N,-,02,O "
         "G4_10,N,-,02,O G4_11,N,-,02,O G4_12,N,-,02,O"},
        {"1990", "002-018", "QTD_LIN_1,N,-,-,O"},
        {"9001", "002-018", "IND_MOV,N,001*,-,O"},
        {"9900", "002-018", "REG_BLC,C,004,-,O QTD_REG_BLC,N,-,-,O"},
        {"9990", "002-018", "QTD_LIN_9,N,-,-,O"},
        {"9999", "002-018", "QTD_LIN,N,-,-,O"},
        {"B001", "002-018", "IND_DAD,C,001*,-,O"},
        {"B020", "002-013",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,E COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,003,-,- NUM_DOC,N,009,-,O CHV_NFE,N,044*,-,- DT_DOC,N,008*,-,O "
         "COD_MUN_SERV,C,007*,-,O VL_CONT,N,-,02,O VL_MAT_T,N,-,02,O VL_SUB,N,-,02,O "
         "VL_ISNT_IS,N,-,02,O VL_DED_B,N,-,02,O VL_BC_ISS,N,-,02,O VL_BC_ISS,N,-,02,O "
         "VL_ISS_RT,N,-,02,O VL_,N,-,02,O COD_INF_O,C,060,-,-"},
        {"B020", "014",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,E COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,003,-,- NUM_DOC,N,009,-,O CHV_NFE,N,044*,-,- DT_DOC,N,008*,-,O "
         "COD_MUN_SER,C,007*,-,O VL_CONT,N,-,02,O VL_MAT_TERC,N,-,02,O VL_SUB,N,-,02,O "
         "VL_ISNT_ISS,N,-,02,O VL_DED_BC,N,-,02,O VL_BC_ISS,N,-,02,O VL_BC_ISS_RT,N,-,02,O "
         "VL_ISS_RT,N,-,02,O VL_,N,-,02,O COD_INF_OBS,C,060,-,-"},
        {"B020", "015",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,E COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,003,-,- NUM_DOC,N,009,-,O CHV_NFE,N,044*,-,- DT_DOC,N,008*,-,O "
         "COD_MUN_SERV,C,007*,-,O VL_CONT,N,-,02,O VL_MAT_TERC,N,-,02,O VL_SUB,N,-,02,O "
         "VL_ISNT_ISS,N,-,02,O VL_DED_BC,N,-,02,O VL_BC_ISS,N,-,02,O VL_BC_ISS_RT,N,-,02,O "
         "VL_ISS_RT,N,-,02,O VL_,N,-,02,O COD_INF_OBS,C,060,-,-"},
        {"B020", "016-018",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,E COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,003,-,- NUM_DOC,N,009,-,O CHV_NFE,N,044*,-,- DT_DOC,N,008*,-,O "
         "COD_MUN_SE,C,007*,-,O VL_CONT,N,-,02,O VL_MAT_TER,N,-,02,O VL_SUB,N,-,02,O "
         "VL_ISNT_ISS,N,-,02,O VL_DED_BC,N,-,02,O VL_BC_ISS,N,-,02,O VL_BC_ISS_RT,N,-,02,O "
         "VL_ISS_RT,N,-,02,O VL_,N,-,02,O COD_INF_OBS,C,060,-,-"},
        {"B025", "002-018",
         "VL_CONT_P,N,-,02,O VL_BC_ISS_P,N,-,02,O ALIQ_ISS,N,-,02,O VL_ISS_P,N,-,02,O "
         "VL_ISNT_ISS_P,N,-,02,O COD_SERV,C,004*,-,O"},
        {"B030", "002-018",
         "COD_MOD,C,002*,-,O SER,C,003,-,- NUM_DOC_INI,N,009,-,O NUM_DOC_FIN,N,009,-,O "
         "DT_DOC,N,008*,-,O QTD_CANC,N,-,-,O VL_CONT,N,-,02,O VL_ISNT_ISS,N,-,02,O "
         "VL_BC_ISS,N,-,02,O VL_,N,-,02,O COD_INF_OBS,C,060,-,-"},
        {"B035", "002-018",
         "VL_CONT_P,N,-,02,O VL_BC_ISS_P,N,-,02,O ALIQ_ISS,N,-,02,O VL_ISS_P,N,-,02,O "
         "VL_ISNT_ISS_P,N,-,02,O COD_SERV,C,004*,-,O"},
        {"B350", "002-016",
         "COD_CTD,C,-,-,O CTA_ISS,C,-,-,O CTA_COSIF,N,008*,-,O QTD_OCOR,N,-,-,O "
         "COD_SERV,N,004*,-,O VL_CONT,N,-,02,O VL_BC_ISS,N,-,02,O ALIQ_ISS,N,-,02,O "
         "VL_ISS,N,-,02,O COD_INF_OBS,C,060,-,-"},
        {"B350", "017-018",
         "COD_CTD,C,-,-,O CTA_ISS,C,-,-,O CTA_COSIF,N,008,-,O QTD_OCOR,N,-,-,O COD_SERV,N,004,-,O "
         "VL_CONT,N,-,02,O VL_BC_ISS,N,-,02,O ALIQ_ISS,N,-,02,O VL_ISS,N,-,02,O "
         "COD_INF_OBS,C,060,-,-"},
        {"B420", "002-018",
         "VL_CONT,N,-,02,O VL_BC_ISS,N,-,02,O ALIQ_ISS,N,-,02,O VL_ISNT_ISS,N,-,02,O "
         "VL_ISS,N,-,02,O COD_SERV,C,-,-,O"},
        {"B440", "002-013",
         "IND_OPER,N,-,02,O COD_PART,C,-,-,O VL_CONT_RT,N,-,02,O VL_BC_ISS_RT,N,-,02,O "
         "VL_ISS_RT,N,-,02,O"},
        {"B440", "014",
         "IND_OPER,N,-,02,O COD_PART,C,-,-,O VL_CONT_RT,N,-,02,O VL_BC_ISS_R,N,-,02,O "
         "VL_ISS_RT,N,-,02,O"},
        {"B440", "015-018",
         "IND_OPER,N,-,02,O COD_PART,C,-,-,O VL_CONT_RT,N,-,02,O VL_BC_ISS_R,N,-,02,O "
         "VL_ISS_RT,N,-,02,O"},
        {"B460", "002-018",
         "IND_DED,C,001*,-,O VL_DED,N,-,02,O NUM_PROC,C,-,-,- IND_PROC,C,001*,-,- PROC,C,-,-,- "
         "COD_INF_OBS,C,060,-,O IND_OBR,C,001*,-,O"},
        {"B470", "002-018",
         "VL_CONT,N,-,02,O VL_MAT_TERC,N,-,02,O VL_MAT_PROP,N,-,02,O VL_SUB,N,-,02,O "
         "VL_ISNT,N,-,02,O VL_DED_BC,N,-,02,O VL_BC_ISS,N,-,02,O VL_BC_ISS_RT,N,-,02,O "
         "VL_,N,-,02,O VL_ISS_RT,N,-,02,O VL_DED,N,-,02,O VL_,N,-,02,O VL_,N,-,02,O "
         "VL_ISS_REC_UNI,N,-,02,O"},
        {"B500", "002-018", "VL_REC,N,-,02,O QTD_PROF,N,-,-,O VL_OR,N,-,02,O"},
        {"B510", "002-018",
         "IND_PROF,C,001*,-,O IND_ESC,C,001*,-,O IND_SOC,C,001*,-,E CPF,N,011*,-,O NOME,C,100,-,O"},
        {"B990", "002-018", "QTD_LIN_B,N,-,-,O"},
        {"C001", "002-018", "IND_MOV,C,001,-,O"},
        {"C100", "002-004,009-018",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,003,-,- NUM_DOC,N,009,-,O CHV_NFE,N,044*,-,- DT_DOC,N,008*,-,O "
         "DT_E_S,N,008*,-,E VL_DOC,N,-,02,O IND_PGTO,C,001*,-,O VL_DESC,N,-,02,- "
         "VL_ABAT_NT,N,-,02,- VL_MERC,N,-,02,E IND_FRT,C,001*,-,O VL_FRT,N,-,02,- VL_SEG,N,-,02,- "
         "VL_OUT_DA,N,-,02,- VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- "
         "VL_ICMS_ST,N,-,02,- VL_IPI,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- "
         "VL_PIS_ST,N,-,02,- VL_COFINS_ST,N,-,02,-"},
        {"C100", "005-008",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,003,-,- NUM_DOC,N,009,-,O CHV_NFE,N,044*,-,O DT_DOC,N,008*,-,O "
         "DT_E_S,N,008*,-,E VL_DOC,N,-,02,O IND_PGTO,C,001*,-,O VL_DESC,N,-,02,- "
         "VL_ABAT_NT,N,-,02,- VL_MERC,N,-,02,E IND_FRT,C,001*,-,O VL_FRT,N,-,02,- VL_SEG,N,-,02,- "
         "VL_OUT_DA,N,-,02,- VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- "
         "VL_ICMS_ST,N,-,02,- VL_IPI,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- "
         "VL_PIS_ST,N,-,02,- VL_COFINS_ST,N,-,02,-"},
        {"C101", "002-014",
         "VL_FCP_UF_DEST,N,-,02,O VL_ICMS_UF_DES,N,-,02,O VL_ICMS_UF_REM,N,-,02,O"},
        {"C101", "015-018",
         "VL_FCP_UF_DEST,N,-,02,O VL_ICMS_UF_DEST,N,-,02,O VL_ICMS_UF_REM,N,-,02,O"},
        {"C105", "002-018", "OPER,N,001*,-,O UF,C,002*,-,O"},
        {"C110", "002-018", "COD_INF,C,006,-,O TXT_COMPL,C,-,-,-"},
        {"C111", "002-016", "NUM_PROC,C,015,-,O IND_PROC,C,001*,-,O"},
        {"C111", "017-018", "NUM_PROC,C,060,-,O IND_PROC,C,001*,-,O"},
        {"C112", "002-018",
         "COD_DA,C,001*,-,O UF,C,002*,-,O NUM_DA,C,-,-,- COD_AUT,C,-,-,- VL_DA,N,-,02,O "
         "DT_VCTO,N,008*,-,O DT_PGTO,N,008*,-,O"},
        {"C113", "002-009",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O"},
        {"C113", "010-018",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O CHV_DOCe,N,044*,-,-"},
        {"C114", "002-006",
         "COD_MOD,C,002*,-,O ECF_FAB,C,020,-,O ECF_CX,N,003,-,O NUM_DOC,-,-,-,- DT_DOC,N,008*,-,O"},
        {"C114", "007-018",
         "COD_MOD,C,002*,-,O ECF_FAB,C,021,-,O ECF_CX,N,003,-,O NUM_DOC,-,-,-,- DT_DOC,N,008*,-,O"},
        {"C115", "002-012",
         "IND_CARGA,N,001*,-,- CNPJ_COL,N,014*,-,- IE_COL,C,014,-,- CPF_COL,N,011*,-,- "
         "COD_MUN_COL,N,007*,-,- CNPJ_ENTG,N,014*,-,- IE_ENTG,C,014,-,- CPF_ENTG,N,011*,-,- "
         "COD_MUN_ENTG,N,007*,-,-"},
        {"C115", "013-018",
         "IND_CARGA,N,001*,-,- CNPJ_COL,N,014*,-,- IE_COL,C,014,-,- CPF_COL,N,011*,-,- "
         "COD_MUN_COL,N,007*,-,- CNPJ_ENTG,N,014*,-,- IE_ENTG,C,014,-,- CPF_ENTG,N,011*,-,- "
         "COD_MUN_ENT,N,007*,-,-"},
        {"C116", "002-018",
         "COD_MOD,C,002,-,O NR_SAT,N,009,-,O CHV_CFE,N,044,-,O NUM_CFE,N,006,-,O DT_DOC,N,008,-,O"},
        {"C120", "002",
         "COD_DOC_IMP,C,001*,-,O NUM_DOC__IM,C,010,-,O PIS_IMP,N,-,02,- COFINS_IMP,N,-,02,- "
         "NUM_ACDRAW,C,011,-,-"},
        {"C120", "003-006",
         "COD_DOC_IMP,C,001*,-,O NUM_DOC__IM,C,010,-,O PIS_IMP,N,-,02,- COFINS_IMP,N,-,02,- "
         "NUM_ACDRAW,C,020,-,-"},
        {"C120", "007-008",
         "COD_DOC_IMP,C,001*,-,O NUM_DOC__IM,C,012,-,O PIS_IMP,N,-,02,- COFINS_IMP,N,-,02,- "
         "NUM_ACDRAW,C,020,-,-"},
        {"C120", "009-012",
         "COD_DOC_IMP,C,001*,-,O NUM_DOC__IM,C,012,-,O PIS_IMP,N,-,02,- COFINS,N,-,02,- "
         "NUM_ACDRAW,C,020,-,-"},
        {"C120", "013-015",
         "COD_DOC_IMP,C,001*,-,O NUM_DOC_IMP,C,012,-,O PIS_IMP,N,-,02,- COFINS,N,-,02,- "
         "NUM_ACDRAW,C,020,-,-"},
        {"C120", "016-018",
         "COD_DOC_IMP,C,001*,-,O NUM_DOC_IMP,C,015,-,O PIS_IMP,N,-,02,- COFINS,N,-,02,- "
         "NUM_ACDRAW,C,020,-,-"},
        {"C130", "002-018",
         "VL_SERV_NT,N,-,02,O VL_BC_ISSQN,N,-,02,O VL_ISSQN,N,-,02,- VL_BC_IRRF,N,-,02,- "
         "VL_,N,-,02,- VL_BC_PREV,N,-,02,- VL_,N,-,02,-"},
        {"C140", "002-018",
         "IND_EMIT,C,001*,-,O IND_TIT,C,002*,-,O DESC_TIT,C,-,-,- NUM_TIT,C,-,-,O "
         "QTD_PARC,N,002,-,O VL_TIT,N,-,02,O"},
        {"C141", "002-018", "NUM_PARC,N,002,-,O DT_VCTO,N,008*,-,O VL_PARC,N,-,02,O"},
        {"C160", "002-018",
         "COD_PART,C,060,-,- VEIC_ID,C,007,-,- QTD_VOL,N,-,-,O PESO_BRT,N,-,02,O "
         "PESO_LIQ,N,-,02,O UF_ID,C,002,-,-"},
        {"C165", "002-013",
         "COD_PART,-,-,-,- VEIC_ID,C,007,-,E COD_AUT,C,-,-,- NR_PASSE,C,-,-,- HORA,N,006*,-,E "
         "TEMPER,N,-,01,- QTD_VOL,N,-,-,O PESO_BRT,N,-,02,O PESO_LIQ,N,-,02,O NOM_MOT,C,060,-,- "
         "CPF,N,011*,-,- UF_ID,C,002,-,-"},
        {"C165", "014,016",
         "Registro,-,-,-,- VEIC_ID,C,007,-,O COD_AUT,C,-,-,- NR_PASSE,C,-,-,- HORA,N,006*,-,E "
         "TEMPER,N,-,01,- QTD_VOL,N,-,-,E"},
        {"C165", "015,017-018",
         "Registro,-,-,-,- VEIC_ID,C,007,-,E COD_AUT,C,-,-,- NR_PASSE,C,-,-,- HORA,N,006*,-,E "
         "TEMPER,N,-,01,- QTD_VOL,N,-,-,E"},
        {"C170", "002-004",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O DESCR_COMPL,C,-,-,- QTD,N,-,05,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- IND_MOV,C,001*,-,O CST_ICMS,N,003*,-,O "
         "CFOP,N,004*,-,O COD_NAT,C,010,-,- VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- ALIQ_ST,N,-,02,- VL_ICMS_ST,N,-,02,- "
         "IND_APUR,C,001*,-,- CST_IPI,C,002*,-,- COD_ENQ,C,003*,-,- VL_BC_IPI,N,-,02,- "
         "ALIQ_IPI,N,006,02,- VL_IPI,N,-,02,- CST_PIS,N,002*,-,- VL_BC_PIS,N,-,02,- "
         "ALIQ_PIS,N,008,04,- QUANT_BC_PIS,N,-,03,- ALIQ_PIS,N,-,04,- VL_PIS,N,-,02,- "
         "CST_COFINS,N,002*,-,- VL_BC_COFINS,N,-,02,- ALIQ_COFINS,N,008,04,- "
         "QUANT_BC_COF,N,-,03,- ALIQ_COFINS,N,-,04,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"C170", "005-012",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O DESCR_COMPL,C,-,-,- QTD,N,-,05,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- IND_MOV,C,001*,-,O CST_ICMS,N,003*,-,O "
         "CFOP,N,004*,-,O COD_NAT,C,010,-,- VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- ALIQ_ST,N,-,02,- VL_ICMS_ST,N,-,02,- "
         "IND_APUR,C,001*,-,- CST_IPI,C,002*,-,- COD_ENQ,C,003*,-,- VL_BC_IPI,N,-,02,- "
         "ALIQ_IPI,N,006,02,- VL_IPI,N,-,02,- CST_PIS,N,002*,-,- VL_BC_PIS,N,-,02,- "
         "ALIQ_PIS,N,008,04,- QUANT_BC_PIS,N,-,03,- ALIQ_PIS,N,-,04,- VL_PIS,N,-,02,- "
         "CST_COFINS,N,002*,-,- VL_BC_COFINS,N,-,02,- ALIQ_COFINS,N,008,04,- "
         "QUANT_BC_COF,N,-,03,- ALIQ_COFINS,N,-,04,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"C170", "013",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O DESCR_COMPL,C,-,-,- QTD,N,-,05,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- IND_MOV,C,001*,-,O CST_ICMS,N,003*,-,O "
         "CFOP,N,004*,-,O COD_NAT,C,010,-,- VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- ALIQ_ST,N,-,02,- VL_ICMS_ST,N,-,02,- "
         "IND_APUR,C,001*,-,- CST_IPI,C,002*,-,- COD_ENQ,C,003*,-,- VL_BC_IPI,N,-,02,- "
         "ALIQ_IPI,N,006,02,- VL_IPI,N,-,02,- CST_PIS,N,002*,-,- VL_BC_PIS,N,-,02,- "
         "ALIQ_PIS,N,008,04,- QUANT_BC_PIS,N,-,03,- ALIQ_PIS,N,-,04,- VL_PIS,N,-,02,- "
         "CST_COFINS,N,002*,-,- VL_BC_COFINS,N,-,02,- ALIQ_COFINS,N,008,04,- "
         "QUANT_BC_COFINS,N,-,03,- ALIQ_COFINS,N,-,04,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,- "
         "VL_ABAT_NT,N,-,02,-"},
        {"C170", "014-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O DESCR_COMPL,C,-,-,- QTD,N,-,05,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- IND_MOV,C,001*,-,O CST_ICMS,N,003*,-,O "
         "CFOP,N,004*,-,O COD_NAT,C,010,-,- VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- ALIQ_ST,N,-,02,- VL_ICMS_ST,N,-,02,- "
         "IND_APUR,C,001*,-,- CST_IPI,C,002*,-,- COD_ENQ,C,003*,-,- VL_BC_IPI,N,-,02,- "
         "ALIQ_IPI,N,006,02,- VL_IPI,N,-,02,- CST_PIS,N,002*,-,- VL_BC_PIS,N,-,02,- "
         "ALIQ_PIS,N,008,04,- QUANT_BC_PIS,N,-,03,- ALIQ_PIS,N,-,04,- VL_PIS,N,-,02,- "
         "CST_COFINS,N,002*,-,- VL_BC_COFINS,N,-,02,- ALIQ_COFINS,N,008,04,- "
         "QUANT_BC_COF,N,-,03,- ALIQ_COFINS,N,-,04,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,- "
         "VL_ABAT_NT,N,-,02,-"},
        {"C171", "002-018", "NUM_TANQUE,C,003,-,O QTDE,N,-,03,O"},
        {"C172", "002-018", "VL_BC_ISSQN,N,-,02,O ALIQ_ISSQN,N,006,02,O VL_ISSQN,N,-,02,O"},
        {"C173", "002-018",
         "LOTE_MED,C,-,-,O QTD_ITEM,-,-,-,- DT_FAB,N,008*,-,O DT_VAL,N,008*,-,O "
         "IND_MED,C,001*,-,O TP_PROD,C,1*,-,O VL_TAB_MAX,N,-,02,O"},
        {"C174", "002-018", "IND_ARM,C,001*,-,O NUM_ARM,C,-,-,O DESCR_COMPL,C,-,-,O"},
        {"C175", "002-018",
         "IND_VEIC_OPER,C,001*,-,O CNPJ,N,014*,-,- UF,C,002*,-,- CHASSI_VEIC,C,017,-,O"},
        {"C176", "002-005",
         "COD_MOD_ULT_E,C,002*,-,O NUM_DOC_ULT_E,N,009,-,O SER_ULT_E,C,003,-,- "
         "DT_ULT_E,N,008*,-,O COD_PART_ULT_E,C,060,-,O QUANT_ULT_E,N,-,03,O "
         "VL_UNIT_ULT_E,N,-,03,O VL_UNIT_BC_ST,N,-,03,O"},
        {"C176", "006-009",
         "COD_MOD_ULT_E,C,002*,-,O NUM_DOC_ULT_E,N,009,-,O SER_ULT_E,C,003,-,- "
         "DT_ULT_E,N,008*,-,O COD_PART_ULT_E,C,060,-,O QUANT_ULT_E,N,-,03,O "
         "VL_UNIT_ULT_E,N,-,03,O VL_UNIT_BC_ST,N,-,03,O"},
        {"C176", "010-012",
         "COD_MOD_ULT_E,C,002*,-,O NUM_DOC_ULT_E,N,009,-,O SER_ULT_E,C,003,-,- "
         "DT_ULT_E,N,008*,-,O COD_PART_ULT_E,C,060,-,O QUANT_ULT_E,N,-,03,O "
         "VL_UNIT_ULT_E,N,-,03,O VL_UNIT_BC_ST,N,-,03,O CHAVE_NFE_ULT,N,044*,-,- "
         "NUM_ITEM_ULT_E,N,003,-,- VL_UNIT_BC_ICM,N,-,02,- ALIQ_ICMS_ULT_E,N,-,02,- "
         "VL_UNIT_LIMITE_BC_ICMS_ULT_E,N,-,02,- VL_UNIT_ICMS_U,N,-,03,- ALIQ_ST_ULT_E,N,-,02,- "
         "VL_UNIT_RES,N,-,03,- COD_RESP_RET,N,001*,-,- COD_MOT_RES,N,001*,-,- "
         "CHAVE_NFE_RET,N,044*,-,- COD_PART_NFE_R,C,060,-,- SER_NFE_RET,C,003,-,- "
         "NUM_NFE_RET,N,009,-,- ITEM_NFE_RET,N,003,-,- COD_DA,C,001*,-,- NUM_DA,C,-,-,-"},
        {"C176", "013",
         "COD_MOD_ULT_E,C,002*,-,O NUM_DOC_ULT_E,N,009,-,O SER_ULT_E,C,003,-,- "
         "DT_ULT_E,N,008*,-,O COD_PART_ULT_E,C,060,-,O QUANT_ULT_E,N,-,03,O "
         "VL_UNIT_ULT_E,N,-,03,O VL_UNIT_BC_ST,N,-,03,O CHAVE_NFE_ULT,N,044*,-,- "
         "NUM_ITEM_ULT_E,N,003,-,- VL_UNIT_BC_ICM,N,-,02,- ALIQ_ICMS_ULT_E,N,-,02,- "
         "VL_UNIT_LIMITE_BC_ICMS_ULT_E,N,-,02,- VL_UNIT_ICMS_U,N,-,03,- ALIQ_ST_ULT_E,N,-,02,- "
         "VL_UNIT_RES,N,-,03,- COD_RESP_RET,N,001*,-,- COD_MOT_RES,N,001*,-,- "
         "CHAVE_NFE_RET,N,044*,-,- COD_PART_NFE_R,C,060,-,- SER_NFE_RET,C,003,-,- "
         "NUM_NFE_RET,N,009,-,- ITEM_NFE_RET,N,003,-,- COD_DA,C,001*,-,- NUM_DA,C,-,-,- "
         "Valor,N,-,03,-"},
        {"C176", "014-015",
         "COD_MOD_ULT_E,C,002*,-,O NUM_DOC_ULT_E,N,009,-,O SER_ULT_E,C,003,-,- "
         "DT_ULT_E,N,008*,-,O COD_PART_ULT_E,C,060,-,O QUANT_ULT_E,N,-,03,O "
         "VL_UNIT_ULT_E,N,-,03,O VL_UNIT_BC_ST,N,-,03,O CHAVE_NFE_ULT_E,N,044*,-,- "
         "NUM_ITEM_ULT_E,N,003,-,- VL_UNIT_BC_ICMS,N,-,02,- ALIQ_ICMS_ULT_E,N,-,02,- "
         "VL_UNIT_LIMITE_B,N,-,02,- VL_UNIT_ICMS_UL,N,-,03,- ALIQ_ST_ULT_E,N,-,02,- "
         "VL_UNIT_RES,N,-,03,- COD_RESP_RET,N,001*,-,- COD_MOT_RES,N,001*,-,- "
         "CHAVE_NFE_RET,N,044*,-,- COD_PART_NFE_R,C,060,-,- SER_NFE_RET,C,003,-,- "
         "NUM_NFE_RET,N,009,-,- ITEM_NFE_RET,N,003,-,- COD_DA,C,001*,-,- NUM_DA,C,-,-,- "
         "Valor,N,-,03,-"},
        {"C176", "016-017",
         "COD_MOD_ULT_E,C,002*,-,O NUM_DOC_ULT_E,N,009,-,O SER_ULT_E,C,003,-,- "
         "DT_ULT_E,N,008*,-,O COD_PART_ULT_E,C,060,-,O QUANT_ULT_E,N,-,03,O "
         "VL_UNIT_ULT_E,N,-,03,O VL_UNIT_BC_ST,N,-,03,O CHAVE_NFE_ULT_E,N,044*,-,- "
         "NUM_ITEM_ULT_E,N,003,-,- VL_UNIT_BC_ICMS,N,-,02,O ALIQ_ICMS_ULT_E,N,-,02,O "
         "VL_UNIT_LIMITE_B,N,-,02,O VL_UNIT_ICMS_UL,N,-,03,O ALIQ_ST_ULT_E,N,-,02,- "
         "VL_UNIT_RES,N,-,03,- COD_RESP_RET,N,001*,-,- COD_MOT_RES,N,001*,-,- "
         "CHAVE_NFE_RET,N,044*,-,- COD_PART_NFE_R,C,060,-,- SER_NFE_RET,C,003,-,- "
         "NUM_NFE_RET,N,009,-,- ITEM_NFE_RET,N,003,-,- COD_DA,C,001*,-,- NUM_DA,C,-,-,- "
         "Valor,N,-,03,-"},
        {"C176", "018",
         "COD_MOD_ULT_E,C,002*,-,O NUM_DOC_ULT_E,N,009,-,O SER_ULT_E,C,003,-,- "
         "DT_ULT_E,N,008*,-,O COD_PART_ULT_E,C,060,-,O QUANT_ULT_E,N,-,03,O "
         "VL_UNIT_ULT_E,N,-,03,O VL_UNIT_BC_ST,N,-,03,O CHAVE_NFE_ULT_E,N,044*,-,- "
         "NUM_ITEM_ULT_E,N,003,-,- VL_UNIT_BC_ICMS,N,-,02,O ALIQ_ICMS_ULT_E,N,-,02,O "
         "VL_UNIT_LIMITE_B,N,-,02,O VL_UNIT_ICMS_UL,N,-,03,O ALIQ_ST_ULT_E,N,-,02,- "
         "VL_UNIT_RES,N,-,03,- COD_RESP_RET,N,001*,-,- COD_MOT_RES,N,001*,-,- "
         "CHAVE_NFE_RET,N,044*,-,- COD_PART_NFE_R,C,060,-,- SER_NFE_RET,C,003,-,- "
         "NUM_NFE_RET,N,009,-,- ITEM_NFE_RET,N,003,-,- COD_DA,C,001*,-,- NUM_DA,C,-,-,- "
         "VL_UNIT_RES_FCP,N,-,03,-"},
        {"C177", "002-018", "COD_SELO_IPI,C,006*,-,O QT_SELO_IPI,N,012,-,O"},
        {"C178", "002-013,015-018", "CL_ENQ,C,005,-,O VL_UNID,N,-,02,O QUANT_PAD,N,-,03,O"},
        {"C178", "014", "CL_ENQ,C,005,-,O VL_UNID,N,-,02,O QUANT_PA,N,-,03,O"},
        {"C179", "002-018",
         "BC_ST_ORIG_DEST,N,-,02,O ICMS_ST_REP,N,-,02,- ICMS_ST_COMPL,N,-,02,- BC_RET,N,-,02,-"},
        {"C180", "002-018",
         "COD_RESP_RET,N,001*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_OP_CONV,N,-,06,O VL_UNIT_BC_ICMS_ST,N,-,06,O VL_UNIT_ICMS_ST_CONV,N,-,06,O "
         "VL_UNIT_FCP_ST_CONV,N,-,06,- COD_DA,C,001*,-,- NUM_DA,C,-,-,-"},
        {"C181", "002-016",
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O "
         "COD_MOD_SAIDA,C,002*,-,O SERIE_SAIDA,C,003,-,- ECF_FAB_SAIDA,-,-,-,- "
         "NUM_DOC_SAIDA,N,009,-,- CHV_DFE_SAIDA,-,-,-,- DT_DOC_SAIDA,N,008*,-,O "
         "NUM_ITEM_SAIDA,N,003,-,- VL_UNIT_CONV_SAIDA,N,-,06,- CAMPO_13,N,-,06,- "
         "CAMPO_14,N,-,06,- CAMPO_15,N,-,06,- VL_UNIT_ICMS_NA_OPE,N,-,06,- "
         "VL_UNIT_ICMS_OP_CON,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- CAMPO_19,N,-,06,- "
         "CAMPO_20,N,-,06,- CAMPO_21,N,-,06,-"},
        {"C181", "017-018",
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O "
         "COD_MOD_SAIDA,C,002*,-,O SERIE_SAIDA,C,003,-,- ECF_FAB_SAIDA,-,-,-,- "
         "NUM_DOC_SAIDA,N,009,-,- CHV_DFE_SAIDA,-,-,-,- DT_DOC_SAIDA,N,008*,-,O "
         "NUM_ITEM_SAIDA,N,003,-,- VL_UNIT_CONV_SAIDA,N,-,06,- CAMPO_13,N,-,06,- "
         "CAMPO_14,N,-,06,- CAMPO_15,N,-,06,- VL_UNIT_ICMS_NA_OPE,N,-,06,- "
         "VL_UNIT_ICMS_OP_CON,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- CAMPO_19,N,-,06,- "
         "CAMPO_20,N,-,06,- CAMPO_21,N,-,06,-"},
        {"C185", "002-014",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPE,N,-,06,- VL_UNIT_ICMS_OP_CON,N,-,06,- VL_UNIT_ICMS_OP_EST,N,-,06,- "
         "VL_UNIT_ICMS_ST_EST,N,-,06,- VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV,N,-,06,- "
         "VL_UNIT_ICMS_ST_CON,N,-,06,- VL_UNIT_FCP_ST_CONV,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV,N,-,06,-"},
        {"C185", "015-016",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPE,N,-,06,- VL_UNIT_ICMS_OP_CON,N,-,06,- VL_UNIT_ICMS_OP_EST,N,-,06,- "
         "VL_UNIT_ICMS_ST_EST,N,-,06,- VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV,N,-,06,- "
         "VL_UNIT_ICMS_ST_CON,N,-,06,- VL_UNIT_FCP_ST_CONV,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV,N,-,06,-"},
        {"C185", "017-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPER,N,-,06,- VL_UNIT_ICMS_OP_CONV,N,-,06,- "
         "VL_UNIT_ICMS_OP_ESTO,N,-,06,- VL_UNIT_ICMS_ST_ESTO,N,-,06,- "
         "VL_UNIT_FCP_ICMS_ST_E,N,-,06,- VL_UNIT_ICMS_ST_CONV,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV_REST,N,-,06,- VL_UNIT_ICMS_ST_CONV,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV_COMPL,N,-,06,-"},
        {"C186", "002-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O CST_ICMS,N,003*,-,- CFOP,N,004*,-,O "
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O "
         "COD_MOD_ENTRADA,C,002*,-,O SERIE_ENTRADA,C,003,-,- NUM_DOC_ENTRADA,-,-,-,- "
         "CHV_DFE_ENTRADA,N,044*,-,- DT_DOC_ENTRADA,N,008*,-,O NUM_ITEM_ENTRADA,N,003,-,O "
         "VL_UNIT_CONV_ENTRADA,N,-,06,- VL_UNIT_ICMS_OP_CONV_ENTRADA,N,-,06,- "
         "VL_UNIT_BC_ICMS_ST,N,-,06,- VL_UNIT_ICMS_ST_CONV_ENTRADA,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV_E,N,-,06,-"},
        {"C190", "002",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_ST,N,-,02,O VL_ICMS_ST,N,-,02,O "
         "VL_RED_BC,N,-,02,O VL_IPI,N,-,02,O"},
        {"C190", "003-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_ST,N,-,02,O VL_ICMS_ST,N,-,02,O "
         "VL_RED_BC,N,-,02,O VL_IPI,N,-,02,O COD_OBS,C,006,-,-"},
        {"C191", "013-018", "VL_FCP_OP,N,-,02,O VL_FCP_ST,N,-,02,O VL_FCP_RET,N,-,02,O"},
        {"C195", "002-018", "COD_OBS,C,006,-,O TXT_COMPL,C,-,-,-"},
        {"C197", "002-018",
         "COD_AJ,C,010*,-,O DESCR_COMPL_AJ,C,-,-,- COD_ITEM,C,060,-,- VL_BC_ICMS,N,-,02,- "
         "ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_OUTROS,N,-,02,-"},
        {"C300", "002-018",
         "COD_MOD,C,002*,-,O SER,C,004,-,O SUB,C,003,-,- NUM_DOC_INI,N,006,-,O "
         "NUM_DOC_FIN,N,006,-,O DT_DOC,N,008*,-,O VL_DOC,N,-,02,O VL_PIS,N,-,02,- "
         "VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"C310", "002-018", "NUM_DOC_CANC,N,-,-,O"},
        {"C320", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"C321", "002-018",
         "COD_ITEM,C,060,-,O QTD,N,-,03,O UNID,C,006,-,O VL_ITEM,N,-,02,O VL_DESC,N,-,02,- "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,-"},
        {"C330", "002-016",
         "COD_MOT_REST_COMP,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPE,N,-,06,- VL_UNIT_ICMS_OP_CON,N,-,06,- VL_UNIT_ICMS_OP_EST,N,-,06,- "
         "VL_UNIT_ICMS_ST_EST,N,-,06,- VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV,N,-,06,- "
         "VL_UNIT_ICMS_ST_CON,N,-,06,- VL_UNIT_FCP_ST_CONV,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV,N,-,06,-"},
        {"C330", "017-018",
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPER,N,-,06,- VL_UNIT_ICMS_OP_CON,N,-,06,- "
         "VL_UNIT_ICMS_OP_ESTO,N,-,06,- VL_UNIT_ICMS_ST_ESTO,N,-,06,- "
         "VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV,N,-,06,- VL_UNIT_ICMS_ST_CONV,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV_REST,N,-,06,- VL_UNIT_ICMS_ST_CONV,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV_COMPL,N,-,06,-"},
        {"C350", "002-018",
         "SER,C,003,-,- SUB_SER,C,003,-,- NUM_DOC,N,006,-,O DT_DOC,N,008,-,O CNPJ_CPF,N,014,-,- "
         "VL_MERC,N,-,02,- VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- "
         "COD_CTA,C,-,-,-"},
        {"C370", "002-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O QTD,N,-,3,O UNID,C,006,-,O VL_ITEM,N,-,2,O "
         "VL_DESC,N,-,2,-"},
        {"C380", "002-018",
         "COD_MOT_REST_CO,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_O,N,-,06,- VL_UNIT_ICMS_OP_C,N,-,06,- VL_UNIT_ICMS_OP_E,N,-,06,- "
         "VL_UNIT_ICMS_ST_ES,N,-,06,- VL_UNIT_FCP_ICMS_S,N,-,06,- VL_UNIT_ICMS_ST_C,N,-,06,- "
         "VL_UNIT_FCP_ST_CO,N,-,06,- VL_UNIT_ICMS_ST_C,N,-,06,- VL_UNIT_FCP_ST_CO,N,-,06,- "
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O"},
        {"C390", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_RED_BC,N,-,02,- COD_OBS,C,006,-,-"},
        {"C400", "002-006",
         "COD_MOD,C,002*,-,O ECF_MOD,C,020,-,O ECF_FAB,C,020,-,O ECF_CX,N,003,-,O"},
        {"C400", "007-018",
         "COD_MOD,C,002*,-,O ECF_MOD,C,020,-,O ECF_FAB,C,021,-,O ECF_CX,N,003,-,O"},
        {"C405", "002-007",
         "DT_DOC,N,008*,-,O CRO,N,003,-,O CRZ,N,006,-,O NUM_COO_FIN,N,006,-,O GT_FIN,N,-,02,O "
         "VL_BRT,N,-,02,O"},
        {"C405", "008-013",
         "DT_DOC,N,008*,-,O CRO,N,003,-,O CRZ,N,006,-,O NUM_COO_FIN,N,009,-,O GT_FIN,N,-,02,O "
         "VL_BRT,N,-,02,O"},
        {"C405", "014-018",
         "DT_DOC,N,008*,-,O CRO,N,003,-,O CRZ,N,006,-,O NUM_COO_FI,N,009,-,E GT_FIN,N,-,02,O "
         "VL_BRT,N,-,02,O"},
        {"C410", "002-018", "VL_PIS,N,-,02,- VL_COFINS,N,-,02,-"},
        {"C420", "002-018",
         "COD_TOT_PAR,C,007,-,O VLR_ACUM_TOT,N,-,02,O NR_TOT,N,002,-,- DESCR_NR_TOT,C,-,-,-"},
        {"C425", "002-018",
         "COD_ITEM,C,060,-,O QTD,N,-,03,O UNID,C,006,-,O VL_ITEM,N,-,02,O VL_PIS,N,-,02,- "
         "VL_COFINS,N,-,02,-"},
        {"C430", "002-018",
         "COD_MOT_REST_COMP,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPE,N,-,06,- VL_UNIT_ICMS_OP_CO,N,-,06,- VL_UNIT_ICMS_OP_EST,N,-,06,- "
         "VL_UNIT_ICMS_ST_EST,N,-,06,- VL_UNIT_FCP_ICMS_ST,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- VL_UNIT_FCP_ST_CONV,N,-,06,- "
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O"},
        {"C460", "002-007",
         "COD_MOD,C,002*,-,O COD_SIT,N,002*,-,O NUM_DOC,N,006,-,O DT_DOC,N,008*,-,O "
         "VL_DOC,N,-,02,O VL_PIS,N,-,02,- VL_COFINS,N,-,02,- CPF_CNPJ,N,014,-,- NOM_ADQ,C,060,-,-"},
        {"C460", "008-014,017-018",
         "COD_MOD,C,002*,-,O COD_SIT,N,002*,-,O NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "VL_DOC,N,-,02,O VL_PIS,N,-,02,- VL_COFINS,N,-,02,- CPF_CNPJ,N,014,-,- NOM_ADQ,C,060,-,-"},
        {"C460", "015-016",
         "COD_MOD,C,002*,-,O COD_SIT,N,002*,-,O NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "VL_DOC,N,-,02,O VL_PIS,N,-,02,- VL_COFIN,N,-,02,- CPF_CNPJ,N,014,-,- NOM_ADQ,C,060,-,-"},
        {"C465", "002-018", "CHV_CFE,N,044,-,O NUM_CCF,N,009,-,O"},
        {"C470", "002-018",
         "COD_ITEM,C,060,-,O QTD,N,-,03,O QTD_CANC,N,-,03,- UNID,C,006,-,O VL_ITEM,N,-,02,O "
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_PIS,N,-,02,- "
         "VL_COFINS,N,-,02,-"},
        {"C480", "002-018",
         "COD_MOT_REST_C,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA,N,-,06,- VL_UNIT_ICMS_OP,N,-,06,- VL_UNIT_ICMS_OP,N,-,06,- "
         "VL_UNIT_ICMS_ST_ESTOQUE_CONV,N,-,06,- VL_UNIT_FCP_ICM,N,-,06,- "
         "VL_UNIT_ICMS_ST_CONV_REST,N,-,06,- VL_UNIT_FCP_ST_C,N,-,06,- "
         "VL_UNIT_ICMS_ST_CONV_COMPL,N,-,06,- VL_UNIT_FCP_ST_C,N,-,06,- CST_ICMS,N,003*,-,O "
         "CFOP,N,004*,-,O"},
        {"C490", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C495", "002-018",
         "ALIQ_ICMS,N,006,02,- COD_ITEM,C,060,-,O QTD,N,-,03,O QTD_CANC,N,-,03,- UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- VL_CANC,N,-,02,- VL_ACMO,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_ISEN,N,-,02,- VL_NT,N,-,02,- VL_ICMS_ST,N,-,02,-"},
        {"C500", "002-011",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,S NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O DT_E_S,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_FORN,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- TP_LIGACAO,N,001*,-,- COD_GRUPO_TENSAO,C,002*,-,-"},
        {"C500", "012-013",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,S NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O DT_E_S,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_FORN,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- TP,N,001*,-,- COD_GRUPO_TENSAO,C,002*,-,-"},
        {"C500", "014-015",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O DT_E_S,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_FORN,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- TP,N,001*,-,- COD_GRUPO_TENSAO,C,002*,-,- "
         "CAMPO_28,N,044*,-,- CAMPO_29,N,001*,-,- CAMPO_30,N,044*,-,- IND_DEST,N,001*,-,S "
         "COD_MUN_DEST,N,007*,-,S COD_CTA,C,-,-,-"},
        {"C500", "016-018",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O DT_E_S,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_FORN,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- TP,N,001*,-,- COD_GRUPO_TENSAO,C,002*,-,- "
         "CAMPO_28,N,044*,-,- CAMPO_29,N,001*,-,- CAMPO_30,N,044*,-,- IND_DEST,N,001*,-,S "
         "COD_MUN_DEST,N,007*,-,S COD_CTA,C,-,-,- COD_MOD_DOC_REF,N,002*,-,- "
         "HASH_DOC_REF,C,32,-,- SER_DOC_REF,C,004,-,- NUM_DOC_REF,N,009,-,- "
         "MES_DOC_REF,N,006*,-,- ENER_INJET,N,-,2,- OUTRAS_DED,N,-,2,-"},
        {"C510", "002-013",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O COD_CLASS,N,004*,-,- QTD,N,-,03,- UNID,C,006,-,- "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- "
         "ALIQ_ST,N,006,02,- VL_ICMS_ST,N,-,02,- IND_REC,C,001*,-,O COD_PART,-,-,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"C510", "014-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O COD_CLASS,N,004*,-,- QTD,N,-,03,- UNID,C,006,-,- "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_S,N,-,02,- "
         "ALIQ_ST,N,006,02,- VL_ICMS_ST,N,-,02,- IND_REC,C,001*,-,O COD_PART,-,-,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"C590", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,S VL_ICMS,N,-,02,S VL_BC_ICMS_ST,N,-,02,S VL_ICMS_ST,N,-,02,S "
         "VL_RED_BC,N,-,02,S COD_OBS,C,006,-,-"},
        {"C595", "002-018", "COD_OBS,C,006,-,O TXT_COMPL,C,-,-,-"},
        {"C597", "002-018",
         "COD_AJ,C,010*,-,O DESCR_COMPL_AJ,C,-,-,- COD_ITEM,C,060,-,- VL_BC_ICMS,N,-,02,- "
         "ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_OUTROS,N,-,02,-"},
        {"C600", "002-018",
         "COD_MOD,C,002*,-,O COD_MUN,N,007*,-,O SER,C,004,-,- SUB,N,003,-,- COD_CONS,C,002*,-,O "
         "CAMPO_07,-,-,-,- CAMPO_08,N,-,-,E DT_DOC,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- "
         "CONS,N,-,-,- VL_FORN,N,-,02,- VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,-"},
        {"C601", "002-018", "NUM_DOC_CANC,N,009,-,O"},
        {"C610", "002-018",
         "COD_CLASS,N,004*,-,- COD_ITEM,C,060,-,O QTD,N,-,03,O UNID,C,006,-,O VL_ITEM,N,-,02,O "
         "VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- VL_ICMS_ST,N,-,02,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"C690", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,2,- VL_OPR,N,-,2,O "
         "VL_BC_ICMS,N,-,2,O VL_ICMS,N,-,2,O VL_RED_BC,N,-,02,O VL_BC_ICMS_ST,N,-,02,O "
         "VL_ICMS_ST,N,-,02,O COD_OBS,C,006,-,-"},
        {"C700", "002-010",
         "COD_MOD,C,002*,-,O SER,C,004,-,- NRO_ORD_INI,N,009,-,O NRO_ORD_FIN,N,009,-,O "
         "DT_DOC_INI,N,008*,-,O DT_DOC_FIN,N,008*,-,O NOM_MEST,C,015,-,O CHV_COD_DIG,C,032,-,O"},
        {"C700", "011-016",
         "COD_MOD,C,002*,-,O SER,C,004,-,- NRO_ORD_INI,N,009,-,O NRO_ORD_FIN,N,009,-,O "
         "DT_DOC_INI,N,008*,-,O DT_DOC_FIN,N,008*,-,O NOM_MEST,C,033,-,O CHV_COD_DIG,C,032,-,O"},
        {"C700", "017",
         "COD_MOD,C,002*,-,O SER,C,004,-,- NRO_ORD_INI,N,009,-,O NRO_ORD_FIN,N,009,-,O "
         "DT_DOC_INI,N,008*,-,O DT_DOC_FIN,N,008*,-,O NOM_MEST,C,033,-,- CHV_COD_DIG,C,032,-,-"},
        {"C700", "018",
         "COD_MOD,C,002*,-,O SER,C,004,-,- NRO_ORD_INI,N,009,-,O NRO_ORD_FIN,N,009,-,O "
         "DT_DOC_INI,N,008*,-,O DT_DOC_FIN,N,008*,-,- NOM_MEST,C,033,-,- CHV_COD_DIG,C,032,-,-"},
        {"C790", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,S VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_ST,N,-,02,O VL_ICMS_ST,N,-,02,O "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"C791", "002-018", "UF,C,002*,-,O VL_BC_ICMS_ST,N,-,02,O VL_ICMS_ST,N,-,02,O"},
        {"C800", "002-007,009-011",
         "COD_MOD,C,002,-,O COD_SIT,N,002,-,O NUM_CFE,N,006,-,O DT_DOC,N,008,-,O VL_CFE,N,-,02,E "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- CNPJ_CPF,N,14,-,- NR_SAT,N,009,-,O CHV_CFE,N,044,-,O "
         "VL_DESC,N,-,02,O VL_MERC,N,-,02,O VL_OUT_DA,N,-,02,O VL_ICMS,N,-,02,O "
         "VL_PIS_ST,N,-,02,O VL_COFINS_ST,N,-,02,O"},
        {"C800", "008,012,014",
         "COD_MOD,C,002,-,O COD_SIT,N,002,-,O NUM_CFE,N,006,-,O DT_DOC,N,008,-,O VL_CFE,N,-,02,O "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- CNPJ_CPF,N,14,-,- NR_SAT,N,009,-,O CHV_CFE,N,044,-,O "
         "VL_DESC,N,-,02,O VL_MERC,N,-,02,O VL_OUT_DA,N,-,02,O VL_ICMS,N,-,02,O "
         "VL_PIS_ST,N,-,02,O VL_COFINS_ST,N,-,02,O"},
        {"C800", "013,015-017",
         "COD_MOD,C,002,-,O COD_SIT,N,002,-,O NUM_CFE,N,006,-,O DT_DOC,N,008,-,O VL_CFE,N,-,02,O "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- CNPJ_CPF,N,14,-,- NR_SAT,N,009,-,O CHV_CFE,N,044,-,O "
         "VL_DESC,N,-,02,O VL_MERC,N,-,02,O VL_OUT_DA,N,-,02,O VL_ICMS,N,-,02,O "
         "VL_PIS_ST,N,-,02,O VL_COFINS_ST,N,-,02,O"},
        {"C800", "018",
         "COD_MOD,C,002,-,O COD_SIT,N,002,-,E NUM_CFE,N,006,-,O DT_DOC,N,008,-,O VL_CFE,N,-,02,O "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- CNPJ_CPF,N,14,-,- NR_SAT,N,009,-,O CHV_CFE,N,044,-,O "
         "VL_DESC,N,-,02,O VL_MERC,N,-,02,O VL_OUT_DA,N,-,02,O VL_ICMS,N,-,02,O "
         "VL_PIS_ST,N,-,02,O VL_COFINS_ST,N,-,02,O"},
        {"C810", "002-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O QTD,N,-,05,O UNID,C,006,-,O VL_ITEM,-,-,-,- "
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O"},
        {"C815", "002-014",
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPE,N,-,06,- VL_UNIT_ICMS_OP_CON,N,-,06,- VL_UNIT_ICMS_OP_ESTO,N,-,06,- "
         "VL_UNIT_ICMS_ST_ESTO,N,-,06,- VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV,N,-,06,- "
         "VL_UNIT_ICMS_ST_CON,N,-,06,- VL_UNIT_FCP_ST_CONV_REST,N,-,06,- "
         "VL_UNIT_ICMS_ST_CON,N,-,06,- VL_UNIT_FCP_ST_CONV_COMPL,N,-,06,-"},
        {"C815", "015-018",
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,06,O "
         "VL_UNIT_ICMS_NA_OPE,N,-,06,- VL_UNIT_ICMS_OP_CON,N,-,06,- VL_UNIT_ICMS_OP_EST,N,-,06,- "
         "VL_UNIT_ICMS_ST_ESTO,N,-,06,- VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV,N,-,06,- "
         "VL_UNIT_ICMS_ST_CON,N,-,06,- VL_UNIT_FCP_ST_CONV,N,-,06,- VL_UNIT_ICMS_ST_CON,N,-,06,- "
         "VL_UNIT_FCP_ST_CONV,N,-,06,-"},
        {"C850", "002-012",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,2,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C850", "013",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,S "
         "VL_BC_ICM,N,-,2,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C850", "014",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICM,N,-,2,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C850", "015,017-018",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,E "
         "VL_BC_ICMS,N,-,2,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C850", "016",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,2,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C855", "002-018", "COD_OBS,C,006,-,O TXT_COMPL,C,-,-,-"},
        {"C857", "002-018",
         "COD_AJ,C,010*,-,O DESCR_COMPL_AJ,C,-,-,- COD_ITEM,C,060,-,- VL_BC_ICMS,N,-,02,- "
         "ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_OUTROS,N,-,02,-"},
        {"C860", "002-013",
         "COD_MOD,C,002,-,E NR_SAT,N,009,-,O DT_DOC,N,008,-,O DOC_INI,N,006,-,O DOC_FIM,N,006,-,O"},
        {"C860", "014",
         "COD_MO,C,002,-,O NR_SAT,N,009,-,O DT_DOC,N,008,-,O DOC_INI,N,006,-,O DOC_FIM,N,006,-,O"},
        {"C860", "015-018",
         "COD_MOD,C,002,-,O NR_SAT,N,009,-,O DT_DOC,N,008,-,O DOC_INI,N,006,-,O DOC_FIM,N,006,-,O"},
        {"C870", "002-014",
         "COD_ITEM,C,060,-,O QTD,N,-,05,O UNID,C,006,-,O CFOP,N,004*,-,O CST_ICMS,N,003*,-,O"},
        {"C870", "015-018",
         "COD_ITEM,C,060,-,O QTD,N,-,05,O UNID,C,006,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O"},
        {"C880", "002-018",
         "COD_MOT_REST_COMPL,C,005*,-,O QUANT_CONV,N,-,06,O UNID,C,006,-,O VL_UNIT_CONV,N,-,03,O "
         "VL_UNIT_ICMS_NA_OPE,N,-,03,- VL_UNIT_ICMS_OP_CON,N,-,03,- VL_UNIT_ICMS_OP_EST,N,-,03,- "
         "VL_UNIT_ICMS_ST_EST,N,-,03,- VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV,N,-,03,- "
         "VL_UNIT_ICMS_ST_CON,N,-,03,- VL_UNIT_FCP_ST_CONV,N,-,03,- VL_UNIT_ICMS_ST_CON,N,-,03,- "
         "VL_UNIT_FCP_ST_CONV,N,-,03,-"},
        {"C890", "002-008,010,012",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,S "
         "VL_BC_ICMS,N,-,2,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C890", "009,011,013",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,2,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C890", "014,016,018",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,E "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C890", "015",
         "CST_ICMS,N,003,-,O CFOP,N,004,-,E ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C890", "017",
         "CST_ICMS,N,003,-,E CFOP,N,004,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"C895", "002-018", "COD_OBS,C,006,-,O TXT_COMPL,C,-,-,-"},
        {"C897", "002-018",
         "COD_AJ,C,010*,-,O DESCR_COMPL_AJ,C,-,-,- COD_ITEM,C,060,-,- VL_BC_ICMS,N,-,02,- "
         "ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_OUTROS,N,-,02,-"},
        {"C990", "002-018", "QTD_LIN_C,N,-,-,O"},
        {"D001", "002-018", "IND_MOV,C,001,-,O"},
        {"D100", "002-011",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,C,003,-,- NUM_DOC,N,009,-,O CHV_CTE,N,044*,-,- "
         "DT_DOC,N,008*,-,O DT_A_P,N,008*,-,E TP_CT-e,N,001*,-,- CHV_CTE_REF,N,044*,-,- "
         "VL_DOC,N,-,02,O VL_DESC,N,-,02,- IND_FRT,C,001*,-,O VL_SERV,N,-,02,O "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_NT,N,-,02,- COD_INF,C,006,-,- COD_CTA,C,-,-,-"},
        {"D100", "012-013",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,C,003,-,- NUM_DOC,N,009,-,O CHV_CTE,N,044*,-,- "
         "DT_DOC,N,008*,-,O DT_A_P,N,008*,-,E TP_CT-e,N,001*,-,- CHV_CTE_REF,N,044*,-,- "
         "VL_DOC,N,-,02,O VL_DESC,N,-,02,- IND_FRT,C,001*,-,E VL_SERV,N,-,02,O "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_NT,N,-,02,- COD_INF,C,006,-,- COD_CTA,C,-,-,- "
         "COD_MUN_OR,N,007*,-,- COD_MUN_DE,N,007*,-,-"},
        {"D100", "014-015",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,C,003,-,- NUM_DOC,N,009,-,O CHV_CTE,N,044*,-,- "
         "DT_DOC,N,008*,-,O DT_A_P,N,008*,-,E TP_CT-e,N,001*,-,- CHV_CTE_REF,N,044*,-,- "
         "VL_DOC,N,-,02,O VL_DESC,N,-,02,- IND_FRT,C,001*,-,E VL_SERV,N,-,02,O "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_NT,N,-,02,- COD_INF,C,006,-,- COD_CTA,C,-,-,- "
         "COD_MUN_ORIG,N,007*,-,- COD_MUN_DEST,N,007*,-,-"},
        {"D100", "016-018",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,C,003,-,- NUM_DOC,N,009,-,O CHV_CTE,N,044*,-,- "
         "DT_DOC,N,008*,-,O DT_A_P,N,008*,-,E TP_CT-e,N,001*,-,- CHV_CTE_REF,N,044*,-,- "
         "VL_DOC,N,-,02,O VL_DESC,N,-,02,- IND_FRT,C,001*,-,E VL_SERV,N,-,02,O "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_NT,N,-,02,- COD_INF,C,006,-,- COD_CTA,C,-,-,- "
         "COD_MUN_ORIG,N,007*,-,S COD_MUN_DEST,N,007*,-,S"},
        {"D101", "002-011", "VL_FCP_UF_DEST,N,-,02,O VL_ICMS_U,N,-,02,O VL_ICMS_U,N,-,02,O"},
        {"D101", "012-013",
         "VL_FCP_UF_D,N,-,02,O VL_ICMS_UF_DEST,N,-,02,O VL_ICMS_UF_REM,N,-,02,O"},
        {"D101", "014-018",
         "VL_FCP_UF_DEST,N,-,02,O VL_ICMS_UF_DES,N,-,02,O VL_ICMS_UF_REM,N,-,02,O"},
        {"D110", "002-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O VL_SERV,N,-,02,O VL_OUT,N,-,02,-"},
        {"D120", "002-018",
         "COD_MUN_ORIG,N,007*,-,O COD_MUN_DEST,N,007*,-,O VEIC_ID,C,007,-,- UF_ID,C,002,-,-"},
        {"D130", "002-018",
         "COD_PART_CONSG,C,060,-,- COD_PART_RED,C,060,-,- IND_FRT_RED,C,001*,-,O "
         "COD_MUN_ORIG,N,007*,-,O COD_MUN_DEST,N,007*,-,O VEIC_ID,C,007,-,- VL_LIQ_FRT,N,-,02,O "
         "VL_SEC_CAT,N,-,02,- VL_DESP,N,-,02,- VL_PEDG,N,-,02,- VL_OUT,N,-,02,- VL_FRT,N,-,02,O "
         "UF_ID,C,002,-,-"},
        {"D140", "002-013",
         "COD_PART_CONSG,C,060,-,- COD_MUN_ORIG,N,007*,-,O COD_MUN_DEST,N,007*,-,O "
         "IND_VEIC,C,001*,-,O VEIC_ID,C,-,-,- IND_NAV,C,001*,-,O VIAGEM,N,-,-,- "
         "VL_FRT_LIQ,N,-,02,O VL_DESP_PORT,N,-,02,- VL_DESP_CAR_DESC,N,-,02,- VL_OUT,N,-,02,- "
         "VL_FRT_BRT,N,-,02,O VL_FRT_MM,N,-,02,-"},
        {"D140", "014-018",
         "COD_PART_CONSG,C,060,-,- COD_MUN_ORIG,N,007*,-,O COD_MUN_DEST,N,007*,-,O "
         "IND_VEIC,C,001*,-,O VEIC_ID,C,-,-,- IND_NAV,C,001*,-,O VIAGEM,N,-,-,- "
         "VL_FRT_LIQ,N,-,02,O VL_DESP_PORT,N,-,02,- VL_DESP_CAR_DE,N,-,02,- VL_OUT,N,-,02,- "
         "VL_FRT_BRT,N,-,02,O VL_FRT_MM,N,-,02,-"},
        {"D150", "002-018",
         "COD_MUN_ORIG,N,007*,-,O COD_MUN_DEST,N,007*,-,O VEIC_ID,C,-,-,- VIAGEM,N,-,-,- "
         "IND_TFA,C,001*,-,O VL_PESO_TX,N,-,02,O VL_TX_TERR,N,-,02,- VL_TX_RED,N,-,02,- "
         "VL_OUT,N,-,02,- VL_TX_ADV,N,-,02,-"},
        {"D160", "002-018",
         "DESPACHO,C,-,-,- CNPJ_CPF_REM,N,014,-,- IE_REM,C,014,-,- COD_MUN_ORI,N,007*,-,O "
         "CNPJ_CPF_DEST,N,014,-,- IE_DEST,C,014,-,- COD_MUN_DEST,N,007*,-,O"},
        {"D161", "002",
         "IND_CARGA,N,001*,-,- CNPJ_CPF_COL,C,014,-,- IE_COL,C,014,-,O COD_MUN_COL,N,007*,-,- "
         "CNPJ_CPF_ENTG,C,014,-,- IE_ENTG,C,014,-,O COD_MUN_ENTG,N,007*,-,O"},
        {"D161", "003-006,008-010,012-013",
         "IND_CARGA,N,001*,-,- CNPJ_CPF_COL,C,014,-,- IE_COL,C,014,-,O COD_MUN_COL,N,007*,-,O "
         "CNPJ_CPF_ENTG,C,014,-,- IE_ENTG,C,014,-,O COD_MUN_ENTG,N,007*,-,O"},
        {"D161", "007",
         "IND_CARGA,N,001*,-,- CNPJ_CPF_COL,C,014,-,- IE_COL,C,014,-,O COD_MUN_COL,N,007*,-,O "
         "CNPJ_CPF_ENTG,C,014,-,- IE_ENTG,C,014,-,- COD_MUN_ENTG,N,007*,-,O"},
        {"D161", "011",
         "IND_CARGA,N,001*,-,- CNPJ_CPF_COL,C,014,-,- IE_COL,C,014,-,O COD_MUN_COL,N,007*,-,O "
         "CNPJ_CPF_ENTG,C,014,-,- IE_ENTG,C,014,-,S COD_MUN_ENTG,N,007*,-,O"},
        {"D161", "014",
         "IND_CARGA,N,001*,-,O CNPJ_CPF_COL,C,014,-,- IE_COL,C,014,-,O COD_MUN_COL,N,007*,-,O "
         "CNPJ_CPF_ENTG,C,014,-,- IE_ENTG,C,014,-,O COD_MUN_ENTG,N,007*,-,O"},
        {"D161", "015-018",
         "IND_CARGA,N,001*,-,- CNPJ_CPF_COL,C,014,-,- IE_COL,C,014,-,S COD_MUN_COL,N,007*,-,O "
         "CNPJ_CPF_ENTG,C,014,-,- IE_ENTG,C,014,-,O COD_MUN_ENTG,N,007*,-,O"},
        {"D162", "002-018",
         "COD_MOD,C,002*,-,- SER,C,004,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,- VL_DOC,N,-,02,- "
         "VL_MERC,N,-,02,- QTD_VOL,N,-,-,O PESO_BRT,N,-,02,- PESO_LIQ,N,-,02,-"},
        {"D170", "002-013,017-018",
         "COD_PART_CONSG,C,060,-,- COD_PART_RED,C,060,-,- COD_MUN_ORIG,N,007*,-,O "
         "COD_MUN_DEST,N,007*,-,O OTM,C,-,-,O IND_NAT_FRT,C,001*,-,E VL_LIQ_FRT,N,-,02,O "
         "VL_GRIS,N,-,02,- VL_PDG,N,-,02,- VL_OUT,N,-,02,- VL_FRT,N,-,02,O VEIC_ID,C,007,-,- "
         "UF_ID,C,002,-,-"},
        {"D170", "014-016",
         "COD_PART_CONS,C,060,-,- COD_PART_RED,C,060,-,- COD_MUN_ORIG,N,007*,-,O "
         "COD_MUN_DEST,N,007*,-,O OTM,C,-,-,O IND_NAT_FRT,C,001*,-,E VL_LIQ_FRT,N,-,02,O "
         "VL_GRIS,N,-,02,- VL_PDG,N,-,02,- VL_OUT,N,-,02,- VL_FRT,N,-,02,O VEIC_ID,C,007,-,- "
         "UF_ID,C,002,-,-"},
        {"D180", "002-018",
         "NUM_SEQ,N,-,-,O IND_EMIT,C,001*,-,O CNPJ_CPF_EMIT,N,014,-,O UF_EMIT,C,002*,-,O "
         "IE_EMIT,C,014,-,- COD_MUN_ORIG,N,007*,-,O CNPJ_CPF_TOM,N,014,-,O UF_TOM,C,002*,-,O "
         "IE_TOM,C,014,-,- COD_MUN_DEST,N,007*,-,O COD_MOD,C,002*,-,O SER,C,004,-,O SUB,N,003,-,- "
         "NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O VL_DOC,N,-,02,O"},
        {"D190", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D195", "002-018", "COD_OBS,C,006,-,O TXT_COMPL,C,-,-,-"},
        {"D197", "002-018",
         "COD_AJ,C,010*,-,O DESCR_COMPL_AJ,C,-,-,- COD_ITEM,C,060,-,- VL_BC_ICMS,N,-,02,- "
         "ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_OUTROS,N,-,02,-"},
        {"D300", "002-007",
         "COD_MOD,C,002*,-,O SER,C,004,-,O SUB,N,003,-,- NUM_DOC_INI,N,006,-,O "
         "NUM_DOC_FIN,N,-,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- "
         "DT_DOC,N,008*,-,O VL_OPR,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SEG,N,-,02,- "
         "VL_OUT,N,-,02,- VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_RED_BC,N,-,02,O "
         "COD_OBS,C,006,-,- COD_CTA,C,-,-,-"},
        {"D300", "008-013",
         "COD_MOD,C,002*,-,O SER,C,004,-,O SUB,N,004,-,- NUM_DOC_INI,N,006,-,O "
         "NUM_DOC_FIN,N,-,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- "
         "DT_DOC,N,008*,-,O VL_OPR,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SEG,N,-,02,- "
         "VL_OUT,N,-,02,- VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_RED_BC,N,-,02,O "
         "COD_OBS,C,006,-,- COD_CTA,C,-,-,-"},
        {"D300", "014-018",
         "COD_MOD,C,002*,-,O SER,C,004,-,O SUB,N,004,-,- NUM_DOC_INI,N,006,-,O NUM_DOC_FI,N,-,-,E "
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- DT_DOC,N,008*,-,O "
         "VL_OPR,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SEG,N,-,02,- VL_OUT,N,-,02,- "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_RED_BC,N,-,02,O COD_OBS,C,006,-,- "
         "COD_CTA,C,-,-,-"},
        {"D301", "002-018", "NUM_DOC_CANC,N,-,-,O"},
        {"D310", "002-018",
         "COD_MUN_ORIG,N,007*,-,O VL_SERV,N,-,02,O VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,-"},
        {"D350", "002-006",
         "COD_MOD,C,002*,-,O ECF_MOD,C,020,-,O ECF_FAB,C,020,-,O ECF_CX,N,003,-,O"},
        {"D350", "007-018",
         "COD_MOD,C,002*,-,O ECF_MOD,C,020,-,O ECF_FAB,C,021,-,O ECF_CX,N,003,-,O"},
        {"D355", "002-007",
         "DT_DOC,N,008*,-,O CRO,N,003,-,O CRZ,N,006,-,O NUM_COO_FIN,N,006,-,O GT_FIN,N,-,02,O "
         "VL_BRT,N,-,02,O"},
        {"D355", "008-018",
         "DT_DOC,N,008*,-,O CRO,N,003,-,O CRZ,N,006,-,O NUM_COO_FIN,N,009,-,O GT_FIN,N,-,02,O "
         "VL_BRT,N,-,02,O"},
        {"D360", "002-018", "VL_PIS,N,-,02,- VL_COFINS,N,-,02,-"},
        {"D365", "002-018",
         "COD_TOT_PAR,C,007,-,O VLR_ACUM_TOT,N,-,02,O NR_TOT,N,002,-,- DESCR_NR_TOT,C,-,-,-"},
        {"D370", "002-018",
         "COD_MUN_ORIG,N,007*,-,O VL_SERV,N,-,02,O QTD_BILH,N,-,-,O VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,-"},
        {"D390", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ISSQN,N,-,02,- ALIQ_ISSQN,N,006,02,- VL_ISSQN,N,-,02,- VL_BC_ICMS,N,-,02,O "
         "VL_ICMS,N,-,02,O COD_OBS,C,006,-,-"},
        {"D400", "002-013",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- "
         "NUM_DOC,N,006,-,O DT_DOC,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D400", "014-018",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- "
         "NUM_DOC,N,006,-,O DT_DOC,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O "
         "VL_BC_ICM,N,-,02,- VL_ICMS,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D410", "002-015",
         "COD_MOD,C,002*,-,O SER,C,004,-,O SUB,N,003,-,- NUM_DOC_INI,N,006,-,O "
         "NUM_DOC_FIN,N,-,-,O DT_DOC,N,008*,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O"},
        {"D410", "016-018",
         "COD_MOD,C,002*,-,O SER,C,004,-,O SUB,N,003,-,- NUM_DOC_INI,N,006,-,O "
         "NUM_DOC_FIN,N,-,-,O DT_DOC,N,008*,-,O CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,-"},
        {"D411", "002-018", "NUM_DOC_CANC,N,-,-,O"},
        {"D420", "002-015",
         "COD_MUN_ORIG,N,007*,-,O VL_SERV,N,-,02,O VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O"},
        {"D420", "016,018",
         "COD_MUN_ORIG,N,007*,-,O VL_SERV,N,-,02,O VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,-"},
        {"D420", "017",
         "COD_MUN_ORIG,N,007*,-,S VL_SERV,N,-,02,O VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,-"},
        {"D500", "002",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "DT_A_P,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SERV_NT,N,-,02,S "
         "VL_TERC,N,-,02,S VL_DA,N,-,02,S VL_BC_ICMS,N,-,02,S VL_ICMS,N,-,02,S COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,- TP_ASSINANTE,N,001*,-,O"},
        {"D500", "003-006",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "DT_A_P,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SERV_NT,N,-,02,S "
         "VL_TERC,N,-,02,S VL_DA,N,-,02,S VL_BC_ICMS,N,-,02,S VL_ICMS,N,-,02,S COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,- TP_ASSINANTE,N,001*,-,S"},
        {"D500", "007-008",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,C,003,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "DT_A_P,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SERV_NT,N,-,02,S "
         "VL_TERC,N,-,02,S VL_DA,N,-,02,S VL_BC_ICMS,N,-,02,S VL_ICMS,N,-,02,S COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,- TP_ASSINANTE,N,001*,-,S"},
        {"D500", "009-015",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,C,003,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "DT_A_P,N,008*,-,- VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SERV_NT,N,-,02,S "
         "VL_TERC,N,-,02,S VL_DA,N,-,02,S VL_BC_ICMS,N,-,02,S VL_ICMS,N,-,02,S COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,- TP_ASSINANTE,N,001*,-,S"},
        {"D500", "016-018",
         "IND_OPER,C,001*,-,O IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O "
         "COD_SIT,N,002*,-,O SER,C,004,-,- SUB,C,003,-,- NUM_DOC,N,009,-,O DT_DOC,N,008*,-,O "
         "DT_A_P,N,008*,-,- VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O VL_SERV_NT,N,-,02,S "
         "VL_TERC,N,-,02,S VL_DA,N,-,02,S VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- COD_INF,C,006,-,- "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,- TP_ASSINANTE,N,001*,-,S"},
        {"D510", "002-004",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O COD_CLASS,N,004*,-,O QTD,N,-,03,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_ST,N,-,02,- "
         "VL_ICMS_ST,N,-,02,- IND_REC,C,001*,-,O COD_PART,C,060,-,- VL_PIS,N,-,02,- "
         "VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D510", "005-013",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O COD_CLASS,N,004*,-,O QTD,N,-,03,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_U,N,-,02,- "
         "VL_ICMS_UF,N,-,02,- IND_REC,C,001*,-,O COD_PART,C,060,-,- VL_PIS,N,-,02,- "
         "VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D510", "014,016-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O COD_CLASS,N,004*,-,O QTD,N,-,03,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_UF,N,-,02,- "
         "VL_ICMS_UF,N,-,02,- IND_REC,C,001*,-,O COD_PART,C,060,-,- VL_PIS,N,-,02,- "
         "VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D510", "015",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O COD_CLASS,N,004*,-,O QTD,N,-,03,O UNID,C,006,-,O "
         "VL_ITEM,N,-,02,O VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O "
         "VL_BC_ICMS,N,-,02,- ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_UF,N,-,02,- "
         "Valor,N,-,02,- IND_REC,C,001*,-,O COD_PART,C,060,-,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- "
         "COD_CTA,C,-,-,-"},
        {"D530", "002-018",
         "IND_SERV,C,001*,-,O DT_INI_SERV,N,008*,-,- DT_FIN_SERV,N,008*,-,- PER_FISCAL,N,006*,-,O "
         "COD_AREA,C,-,-,- TERMINAL,N,-,-,-"},
        {"D590", "002-004",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_ST,N,-,02,O VL_ICMS_ST,N,-,02,O "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D590", "005-013",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_U,N,-,02,O VL_ICMS_UF,N,-,02,O "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D590", "014-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_UF,N,-,02,O VL_ICMS_UF,N,-,02,O "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D600", "002-013",
         "COD_MOD,C,002*,-,O COD_MUN,N,007*,-,O SER,C,004,-,O SUB,N,003,-,- COD_CONS,N,002*,-,O "
         "QTD_CONS,N,-,-,O DT_DOC,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O "
         "VL_SERV_N,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O "
         "VL_PIS,N,-,02,- VL_COFINS,N,-,02,-"},
        {"D600", "014-015",
         "COD_MOD,C,002*,-,O COD_MUN,N,007*,-,O SER,C,004,-,O SUB,N,003,-,- COD_CONS,N,002*,-,O "
         "QTD_CONS,N,-,-,O DT_DOC,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,O "
         "VL_ICMS,N,-,02,O VL_PIS,N,-,02,- VL_COFINS,N,-,02,-"},
        {"D600", "016-018",
         "COD_MOD,C,002*,-,O COD_MUN,N,007*,-,O SER,C,004,-,O SUB,N,003,-,- COD_CONS,N,002*,-,O "
         "QTD_CONS,N,-,-,O DT_DOC,N,008*,-,O VL_DOC,N,-,02,O VL_DESC,N,-,02,- VL_SERV,N,-,02,O "
         "VL_SERV_NT,N,-,02,- VL_TERC,N,-,02,- VL_DA,N,-,02,- VL_BC_ICMS,N,-,02,- "
         "VL_ICMS,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,-"},
        {"D610", "002-004",
         "COD_CLASS,N,004*,-,O COD_ITEM,C,060,-,O QTD,N,-,03,O UNID,C,006,-,O VL_ITEM,N,-,02,O "
         "VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS,N,-,02,- VL_ICMS_ST,N,-,02,- "
         "VL_RED_BC,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D610", "005-013",
         "COD_CLASS,N,004*,-,O COD_ITEM,C,060,-,O QTD,N,-,03,O UNID,C,006,-,O VL_ITEM,N,-,02,O "
         "VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS,N,-,02,- VL_ICMS_UF,N,-,02,- "
         "VL_RED_BC,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D610", "014-018",
         "COD_CLASS,N,004*,-,O COD_ITEM,C,060,-,O QTD,N,-,03,O UNID,C,006,-,O VL_ITEM,N,-,02,O "
         "VL_DESC,N,-,02,- CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- "
         "VL_BC_ICMS,N,-,02,- VL_ICMS,N,-,02,- VL_BC_ICMS_UF,N,-,02,- VL_ICMS_UF,N,-,02,- "
         "VL_RED_BC,N,-,02,- VL_PIS,N,-,02,- VL_COFINS,N,-,02,- COD_CTA,C,-,-,-"},
        {"D690", "002-011,017-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,E"},
        {"D690", "012",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,E VL_BC_ICMS,N,-,02,O VL_ICMS_UF,-,-,-,- "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D690", "013",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICM,N,-,02,O VL_ICMS,N,-,02,E S_UF,N,-,02,O F,-,-,-,- VL_RED_BC,N,-,02,O "
         "COD_OBS,C,006,-,-"},
        {"D690", "014",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_UF,N,-,02,E VL_ICMS_UF,-,-,-,- "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D690", "015-016",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS_UF,N,-,02,E VL_ICMS_UF,-,-,-,- "
         "VL_RED_BC,N,-,02,E"},
        {"D695", "002-010",
         "COD_MOD,C,002*,-,O SER,C,004,-,O NRO_ORD_INI,N,009,-,O NRO_ORD_FIN,N,009,-,O "
         "DT_DOC_INI,N,008*,-,O DT_DOC_FIN,N,008*,-,O NOM_MEST,C,015,-,O CHV_COD_DIG,C,032,-,O"},
        {"D695", "011-018",
         "COD_MOD,C,002*,-,O SER,C,004,-,O NRO_ORD_INI,N,009,-,O NRO_ORD_FIN,N,009,-,O "
         "DT_DOC_INI,N,008*,-,O DT_DOC_FIN,N,008*,-,O NOM_MEST,C,033,-,O CHV_COD_DIG,C,032,-,O"},
        {"D696", "002-004",
         "CST_ICMS,-,-,-,- CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,S VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS,N,-,02,O VL_ICMS_ST,N,-,02,O "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D696", "005",
         "CST_ICMS,-,-,-,- CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,S VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS,N,-,02,- VL_ICMS_UF,N,-,02,O "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D696", "006-018",
         "CST_ICMS,-,-,-,- CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,S VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_BC_ICMS,N,-,02,O VL_ICMS_UF,N,-,02,O "
         "VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D697", "002-004", "UF,C,002*,-,O VL_BC_ICMS_ST,N,-,02,O VL_ICMS_ST,N,-,02,O"},
        {"D697", "005,007-012", "UF,C,002*,-,O VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O"},
        {"D697", "006,013", "UF,C,002*,-,O VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O"},
        {"D697", "014-018", "UF,C,002*,-,S VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O"},
        {"D730", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D731", "002-018", "VL_FCP_OP,N,-,02,O"},
        {"D735", "002-018", "COD_OBS,C,006,-,O TXT_COMPL,C,-,-,-"},
        {"D737", "002-018",
         "COD_AJ,C,010*,-,O DESCR_COMPL_AJ,C,-,-,- COD_ITEM,C,060,-,- VL_BC_ICMS,N,-,02,- "
         "ALIQ_ICMS,N,006,02,- VL_ICMS,N,-,02,- VL_OUTROS,N,-,02,-"},
        {"D750", "002-017",
         "COD_MOD,C,002*,-,O SER,C,003,-,O DT_DOC,N,008*,-,O QTD_CONS,N,-,-,O "
         "IND_PREPAGO,N,001,-,O VL_DOC,N,-,02,O VL_SERV,N,-,02,O VL_SERV_NT,-,-,-,- "
         "VL_TERC,N,-,02,O VL_DESC,N,-,02,O VL_DA,N,-,02,O VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O "
         "VL_PIS,N,-,02,O VL_COFINS,N,-,02,O"},
        {"D750", "018",
         "COD_MOD,C,002*,-,O SER,N,003,-,O DT_DOC,N,008*,-,O QTD_CONS,N,-,-,O "
         "IND_PREPAGO,N,001,-,O VL_DOC,N,-,02,O VL_SERV,N,-,02,O VL_SERV_NT,-,-,-,- "
         "VL_TERC,N,-,02,O VL_DESC,N,-,02,O VL_DA,N,-,02,O VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O "
         "VL_PIS,N,-,02,O VL_COFINS,N,-,02,O"},
        {"D760", "002-018",
         "CST_ICMS,N,003*,-,O CFOP,N,004*,-,O ALIQ_ICMS,N,006,02,- VL_OPR,N,-,02,O "
         "VL_BC_ICMS,N,-,02,O VL_ICMS,N,-,02,O VL_RED_BC,N,-,02,O COD_OBS,C,006,-,-"},
        {"D761", "002-018", "VL_FCP_OP,N,-,02,O"},
        {"D990", "002-018", "QTD_LIN_D,N,-,-,O"},
        {"E001", "002-018", "IND_MOV,C,001,-,O"},
        {"E100", "002-018", "DT_INI,N,008*,-,O DT_FIN,N,008*,-,O"},
        {"E110", "002-013",
         "VL_TOT_DEBITOS,N,-,02,O VL_AJ_DEBITOS,N,-,02,O VL_TOT_AJ_DEBITOS,N,-,02,O "
         "VL_ESTORNOS_CRED,N,-,02,O VL_TOT_CREDITOS,N,-,02,O VL_AJ_CREDITOS,N,-,02,O "
         "VL_TOT_AJ_CREDITOS,N,-,02,O VL_ESTORNOS_DEB,N,-,02,O VL_SLD_CREDOR_ANT,N,-,02,O "
         "VL_SLD_APURADO,N,-,02,O VL_TOT_DED,N,-,02,O VL_ICMS_RECOLHER,N,-,02,O "
         "VL_SLD_CREDOR_TRANSPORTAR,N,-,02,O DEB_ESP,N,-,02,O"},
        {"E110", "014-018",
         "VL_TOT_DEBITOS,N,-,02,O VL_AJ_DEBITOS,N,-,02,O VL_TOT_AJ_DEBITOS,N,-,02,O "
         "VL_ESTORNOS_CRED,N,-,02,O VL_TOT_CREDITOS,N,-,02,O VL_AJ_CREDITOS,N,-,02,O "
         "VL_TOT_AJ_CREDITOS,N,-,02,O VL_ESTORNOS_DEB,N,-,02,O VL_SLD_CREDOR_ANT,N,-,02,O "
         "VL_SLD_APURADO,N,-,02,O VL_TOT_DED,N,-,02,O VL_ICMS_RECOLHER,N,-,02,O "
         "VL_SLD_CREDOR_TRA,N,-,02,O DEB_ESP,N,-,02,O"},
        {"E111", "002-018", "COD_AJ_APUR,C,008*,-,O DESCR_COMPL_AJ,C,-,-,- VL_AJ_APUR,N,-,02,O"},
        {"E112", "002-016",
         "NUM_DA,C,-,-,- NUM_PROC,C,015,-,- IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"E112", "017-018",
         "NUM_DA,C,-,-,- NUM_PROC,C,060,-,- IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"E113", "002-009",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O"},
        {"E113", "010-014",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O CHV_DOCe,N,044*,-,-"},
        {"E113", "015-018",
         "COD_PART,C,060,-,- COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O CHV_DOCe,N,044*,-,-"},
        {"E115", "002-018", "COD_INF_ADIC,C,008*,-,O VL_INF_ADIC,N,-,02,O DESCR_COMPL_AJ,C,-,-,-"},
        {"E116", "002-016",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,015,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- MES_REF,N,006*,-,O"},
        {"E116", "017-018",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,060,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- MES_REF,N,006*,-,O"},
        {"E200", "002-018", "UF,C,002*,-,O DT_INI,N,008*,-,O DT_FIN,N,008*,-,O"},
        {"E210", "002-013",
         "IND_MOV_ST,C,001,-,O VL_SLD_CRED_ANT_ST,N,-,02,O VL_DEVOL_ST,N,-,02,O "
         "VL_RESSARC_ST,N,-,02,O VL_OUT_CRED_ST,N,-,02,O VL_AJ_CREDITOS_ST,N,-,02,O "
         "CAMPO_08,N,-,02,O VL_OUT_DEB_ST,N,-,02,O VL_AJ_DEBITOS_ST,N,-,02,O "
         "VL_SLD_DEV_ANT_ST,N,-,02,O CAMPO_12,N,-,02,O VL_ICMS_RECOL_ST,N,-,02,O "
         "VL_SLD_CRED_ST_TRAN,N,-,02,O DEB_ESP_ST,N,-,02,O"},
        {"E210", "014-018",
         "IND_MOV_ST,C,001,-,O VL_SLD_CRED_ANT_ST,N,-,02,O VL_DEVOL_ST,N,-,02,O "
         "VL_RESSARC_ST,N,-,02,O VL_OUT_CRED_ST,N,-,02,O VL_AJ_CREDITOS_ST,N,-,02,O "
         "CAMPO_08,N,-,02,O VL_OUT_DEB_ST,N,-,02,O VL_AJ_DEBITOS_ST,N,-,02,O "
         "VL_SLD_DEV_ANT_ST,N,-,02,O CAMPO_12,N,-,02,O VL_ICMS_RECOL_ST,N,-,02,O "
         "VL_SLD_CRED_ST_TRANS,N,-,02,O DEB_ESP_ST,N,-,02,O"},
        {"E220", "002-018", "COD_AJ_APUR,C,008*,-,O DESCR_COMPL_AJ,C,-,-,- VL_AJ_APUR,N,-,02,O"},
        {"E230", "002-016",
         "NUM_DA,C,-,-,- NUM_PROC,C,015,-,- IND_PROC,N,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"E230", "017-018",
         "NUM_DA,C,-,-,- NUM_PROC,C,060,-,- IND_PROC,N,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"E240", "002-009",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O"},
        {"E240", "010-018",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O CHV_DOCe,N,044*,-,-"},
        {"E250", "002-016",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,015,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- MES_REF,N,006*,-,O"},
        {"E250", "017-018",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,060,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- MES_REF,N,006*,-,O"},
        {"E300", "002-018", "UF,C,002,-,O DT_INI,N,008*,-,O DT_FIN,N,008*,-,O"},
        {"E310", "002-013",
         "IND_MOV_FCP_DIFAL,C,-,-,O VL_SLD_CRED_ANT_DIF,N,-,02,O VL_TOT_DEBITOS_DIFA,N,-,02,O "
         "VL_OUT_DEB_DIFAL,N,-,02,O VL_TOT_CREDITOS_DIF,N,-,02,O VL_OUT_CRED_DIFAL,N,-,02,O "
         "VL_SLD_DEV_ANT_DIFA,N,-,02,O CAMPO_09,N,-,02,O VL_RECOL_DIFAL,N,-,02,O "
         "VL_SLD_CRED_TRANSP,N,-,02,O DEB_ESP_DIFAL,N,-,02,O VL_SLD_CRED_ANT_FC,N,-,02,O "
         "VL_TOT_DEB_FCP,N,-,02,O VL_OUT_DEB_FCP,N,-,02,O VL_TOT_CRED_FCP,N,-,02,O "
         "VL_OUT_CRED_FCP,N,-,02,O VL_SLD_DEV_ANT_FCP,N,-,02,O CAMPO_19,N,-,02,O "
         "VL_RECOL_FCP,N,-,02,O VL_SLD_CRED_TRANSP,N,-,02,O DEB_ESP_FCP,N,-,02,O"},
        {"E310", "014-018",
         "IND_MOV_FCP_DIFAL,C,-,-,O VL_SLD_CRED_ANT_DIFAL,N,-,02,O VL_TOT_DEBITOS_DIFAL,N,-,02,O "
         "VL_OUT_DEB_DIFAL,N,-,02,O VL_TOT_CREDITOS_DIFAL,N,-,02,O VL_OUT_CRED_DIFAL,N,-,02,O "
         "VL_SLD_DEV_ANT_DIFAL,N,-,02,O CAMPO_09,N,-,02,O VL_RECOL_DIFAL,N,-,02,O "
         "VL_SLD_CRED_TRANSPORT,N,-,02,O DEB_ESP_DIFAL,N,-,02,O VL_SLD_CRED_ANT_FCP,N,-,02,O "
         "VL_TOT_DEB_FCP,N,-,02,O VL_OUT_DEB_FCP,N,-,02,O VL_TOT_CRED_FCP,N,-,02,O "
         "VL_OUT_CRED_FCP,N,-,02,O VL_SLD_DEV_ANT_FCP,N,-,02,O CAMPO_19,N,-,02,O "
         "VL_RECOL_FCP,N,-,02,O VL_SLD_CRED_TRANSPORT,N,-,02,O DEB_ESP_FCP,N,-,02,O"},
        {"E310", "010",
         "IND_MOV_DIFAL,C,001*,-,O VL_SLD_CRED_ANT_DIFAL,N,-,02,O VL_TOT_DEBITOS_DIFAL,N,-,02,O "
         "VL_OUT_DEB_DIFAL,N,-,02,O VL_TOT_DEB_FCP,N,-,02,O VL_TOT_CREDITOS_DIFAL,N,-,02,O "
         "VL_TOT_CRED_FCP,N,-,02,O VL_OUT_CRED_DIFAL,N,-,02,O VL_SLD_DEV_ANT_DIFAL,N,-,02,O "
         "VL_DEDUCOES_DIFAL,N,-,02,O VL_RECOL,N,-,02,O VL_SLD_CRED_TRANSPORTAR,N,-,02,O "
         "DEB_ESP_DIFAL,N,-,02,O"},
        {"E311", "002-018", "COD_AJ_APUR,C,008*,-,O DESCR_COMPL_AJ,C,-,-,- VL_AJ_APUR,N,-,02,O"},
        {"E312", "002-016",
         "NUM_DA,C,-,-,- NUM_PROC,C,015,-,- IND_PROC,N,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"E312", "017-018",
         "NUM_DA,C,-,-,- NUM_PROC,C,060,-,- IND_PROC,N,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,-"},
        {"E313", "002-014",
         "COD_PART,C,060,-,O COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "CHV_DOCe,N,044*,-,- DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O"},
        {"E313", "015-018",
         "COD_PART,C,060,-,- COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "CHV_DOCe,N,044*,-,- DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O"},
        {"E316", "002-016",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,015,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- CAMPO_10,N,006*,-,O"},
        {"E316", "017-018",
         "COD_OR,C,003*,-,O VL_OR,N,-,02,O DT_VCTO,N,008*,-,O COD_REC,C,-,-,O NUM_PROC,C,060,-,- "
         "IND_PROC,C,001*,-,- PROC,C,-,-,- TXT_COMPL,C,-,-,- CAMPO_10,N,006*,-,O"},
        {"E500", "002-018", "IND_APUR,C,1*,-,O DT_INI,N,008*,-,O DT_FIN,N,008*,-,O"},
        {"E510", "002-018",
         "CFOP,N,004*,-,O CST_IPI,C,002*,-,O VL_CONT_IPI,N,-,02,O VL_BC_IPI,N,-,02,O "
         "VL_IPI,N,-,02,O"},
        {"E520", "002-018",
         "VL_SD_ANT_IPI,N,-,02,O VL_DEB_IPI,N,-,02,O VL_CRED_IPI,N,-,02,O VL_OD_IPI,N,-,02,O "
         "VL_OC_IPI,N,-,02,O VL_SC_IPI,N,-,02,O VL_SD_IPI,N,-,02,O"},
        {"E530", "002-011",
         "IND_AJ,C,001*,-,O VL_AJ,N,-,02,O COD_AJ,-,-,-,- IND_DOC,C,001*,-,- NUM_DOC,C,-,-,- "
         "DESCR_AJ,C,-,-,O"},
        {"E530", "012-018",
         "IND_AJ,C,001*,-,O VL_AJ,N,-,02,O COD_AJ,-,-,-,- IND_DOC,C,001*,-,O NUM_DOC,C,-,-,- "
         "DESCR_AJ,C,-,-,O"},
        {"E531", "002-018",
         "COD_PART,C,060,-,- COD_MOD,C,002*,-,O SER,C,004,-,- SUB,N,003,-,- NUM_DOC,N,009,-,O "
         "DT_DOC,N,008*,-,O COD_ITEM,C,060,-,- VL_AJ_ITEM,N,-,02,O CHV_NFE,N,044*,-,-"},
        {"E990", "002-018", "QTD_LIN_E,N,-,-,O"},
        {"G001", "002-018", "IND_MOV,C,001*,-,O"},
        {"G110", "002",
         "DT_INI,N,008*,-,O DT_FIN,N,008*,-,O MOD_CIAP,C,001*,-,O SALDO_IN_ICMS,N,-,02,- "
         "SALDO_FN_ICMS,N,-,02,- SOM_PARC,N,-,02,- VL_TRIB_EXP,N,-,02,O VL_TOTAL,N,-,02,O "
         "PER_SAI_TRIB,N,-,04,O ICMS_APROP,N,-,02,O"},
        {"G110", "003-004",
         "DT_INI,N,008*,-,O DT_FIN,N,008*,-,O SALDO_IN_ICMS,N,-,02,O SOM_PARC,N,-,02,O "
         "VL_TRIB_EXP,N,-,02,O VL_TOTAL,N,-,02,O IND_PER_SAI,N,-,04,O ICMS_APROP,N,-,02,O "
         "SOM_ICMS_OC,N,-,02,O"},
        {"G110", "005-018",
         "DT_INI,N,008*,-,O DT_FIN,N,008*,-,O SALDO_IN_ICMS,N,-,02,O SOM_PARC,N,-,02,O "
         "VL_TRIB_EXP,N,-,02,O VL_TOTAL,N,-,02,O IND_PER_SAI,N,-,08,O ICMS_APROP,N,-,02,O "
         "SOM_ICMS_OC,N,-,02,O"},
        {"G125", "002",
         "COD_IND_BEM,C,015,-,O DT_MOV,N,008*,-,O TIPO_MOV,C,002*,-,O VL_IMOB_ICMS_OP,N,-,02,O "
         "VL_IMOB_ICMS_ST,N,-,02,- VL_IMOB_ICMS_FRT,N,-,02,- VL_IMOB_ICMS_DIF,N,-,02,- "
         "NUM_PARC,N,003,-,- VL_PARC_PASS,N,-,02,- VL_PARC_APROP,N,-,02,-"},
        {"G125", "003-013",
         "COD_IND_BEM,C,060,-,O DT_MOV,N,008*,-,O TIPO_MOV,C,002*,-,O VL_IMOB_ICMS,N,-,02,- "
         "VL_IMOB_ICMS,N,-,02,- VL_IMOB_ICMS,N,-,02,- VL_IMOB_ICMS,N,-,02,- NUM_PARC,N,003,-,- "
         "VL_PARC_PASS,N,-,02,-"},
        {"G125", "014-018",
         "COD_IND_BEM,C,060,-,O DT_MOV,N,008*,-,O TIPO_MOV,C,002*,-,O VL_IMOB_ICMS_OP,N,-,02,- "
         "VL_IMOB_ICMS_ST,N,-,02,- VL_IMOB_ICMS_FRT,N,-,02,- VL_IMOB_ICMS_DIF,N,-,02,- "
         "NUM_PARC,N,003,-,- VL_PARC_PASS,N,-,02,-"},
        {"G126", "002-004",
         "DT_INI,N,008*,-,O DT_FIM,-,-,-,- NUM_PARC,N,003,-,O VL_PARC_PASS,N,-,02,O "
         "VL_TRIB_OC,N,-,02,O VL_TOTAL,N,-,02,O IND_PER_SAI,N,-,04,O VL_PARC_APRO,N,-,02,O"},
        {"G126", "005-011,014-018",
         "DT_INI,N,008*,-,O DT_FIM,-,-,-,- NUM_PARC,N,003,-,O VL_PARC_PASS,N,-,02,O "
         "VL_TRIB_OC,N,-,02,O VL_TOTAL,N,-,02,O IND_PER_SAI,N,-,08,O VL_PARC_APROP,N,-,02,O"},
        {"G126", "012-013",
         "DT_INI,N,008*,-,O DT_FIM,-,-,-,- NUM_PARC,N,003,-,O VL_PARC_PASS,N,-,02,O "
         "VL_TRIB_OC,N,-,02,O VL_TOTAL,N,-,02,O IND_PER_SAI,N,-,08,O VL_PARC_APRO,N,-,02,O"},
        {"G130", "002",
         "IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O SERIE,C,003,-,O "
         "NUM_DOC,N,009,-,O CHV_NFE_CTE,N,044*,-,- DT_DOC,N,008*,-,O"},
        {"G130", "003-013",
         "IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O SERIE,C,003,-,- "
         "NUM_DOC,N,009,-,O CHV_NFE_CTE,N,044*,-,- DT_DOC,N,008*,-,O"},
        {"G130", "014-018",
         "IND_EMIT,C,001*,-,O COD_PART,C,060,-,O COD_MOD,C,002*,-,O SERIE,C,003,-,- "
         "NUM_DOC,N,009,-,O CHV_NFE_CTE,N,044*,-,- DT_DOC,N,008*,-,O NUM_DA,C,-,-,-"},
        {"G140", "002-013", "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O"},
        {"G140", "014-018",
         "NUM_ITEM,N,003,-,O COD_ITEM,C,060,-,O QTDE,N,-,05,O UNID,C,6,-,O "
         "VL_ICMS_OP_APLICADO,N,-,02,O VL_ICMS_ST_APLICADO,N,-,02,O VL_ICMS_FRT_APLICADO,N,-,02,O "
         "VL_ICMS_DIF_APLICADO,N,-,02,O"},
        {"G990", "002-018", "QTD_LIN_G,N,-,-,O"},
        {"H001", "002-004", "IND_MO,C,001*,-,O"},
        {"H001", "005-018", "IND_MOV,C,001*,-,O"},
        {"H005", "002-004", "DT_INV,N,008*,-,O VL_INV,N,-,02,O"},
        {"H005", "005-018", "DT_INV,N,008*,-,O VL_INV,N,-,02,O MOT_INV,C,002*,-,O"},
        {"H010", "002-004",
         "COD_ITEM,C,060,-,O UNID,C,006,-,O QTD,N,-,03,O VL_UNIT,N,-,06,O VL_ITEM,N,-,02,O "
         "IND_PROP,C,001*,-,O COD_PART,C,060,-,- TXT_COMPL,C,-,-,- COD_CTA,C,-,-,O"},
        {"H010", "005-006",
         "COD_ITEM,C,060,-,O UNID,C,006,-,O QTD,N,-,03,O VL_UNIT,N,-,06,O VL_ITEM,N,-,02,O "
         "IND_PROP,C,001*,-,O COD_PART,C,060,-,- TXT_COMP,C,-,-,- COD_CTA,C,-,-,O"},
        {"H010", "007",
         "COD_ITEM,C,060,-,O UNID,C,006,-,O QTD,N,-,03,O VL_UNIT,N,-,06,O VL_ITEM,N,-,02,O "
         "IND_PROP,C,001*,-,O COD_PART,C,060,-,- TXT_COMP,C,-,-,- COD_CTA,C,-,-,-"},
        {"H010", "008-018",
         "COD_ITEM,C,060,-,O UNID,C,006,-,O QTD,N,-,03,O VL_UNIT,N,-,06,O VL_ITEM,N,-,02,O "
         "IND_PROP,C,001*,-,O COD_PART,C,060,-,- TXT_COMPL,C,-,-,- COD_CTA,C,-,-,- "
         "VL_ITEM_IR,N,-,02,-"},
        {"H020", "002-006", "CST_ICMS,N,003*,-,O BC_ICMS,N,-,02,-"},
        {"H020", "007-018", "CST_ICMS,N,003*,-,O BC_ICMS,N,-,02,O"},
        {"H030", "002-018",
         "VL_ICMS_OP,N,-,06,O VL_BC_ICMS_ST,N,-,06,O VL_ICMS_ST,N,-,06,O VL_FCP,N,-,06,O"},
        {"H990", "002-018", "QTD_LIN_H,N,-,-,O"},
        {"K001", "002-018", "IND_MOV,C,001*,-,O"},
        {"K010", "002-018", "IND_TP_LEIAUTE,C,001*,-,O"},
        {"K100", "002-018", "DT_INI,N,8,-,O DT_FIN,N,8,-,O"},
        {"K200", "002-008",
         "DT_EST,N,8,-,O COD_ITEM,C,60,-,O QTD,N,17,3,O IND_EST,C,1,-,O COD_PART,C,60,-,-"},
        {"K200", "009-012,014-018",
         "DT_EST,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,3,O IND_EST,C,1,-,O COD_PART,C,60,-,-"},
        {"K200", "013",
         "DT_EST,N,8,-,O COD_ITE,C,60,-,O QTD,N,-,3,O IND_EST,C,1,-,O COD_PA,C,60,-,-"},
        {"K210", "002-012",
         "DT_INI_OS,N,008*,-,- DT_FIN_OS,N,008*,-,- COD_DOC_OS,C,030,-,- COD_ITEM_ORI,C,060,-,O "
         "QTD_ORI,N,-,03,O"},
        {"K210", "013-018",
         "DT_INI_OS,N,008*,-,- DT_FIN_OS,N,008*,-,- COD_DOC_OS,C,030,-,- COD_ITEM_ORI,C,060,-,O "
         "QTD_ORI,N,-,6,O"},
        {"K215", "002-012", "COD_ITEM_DES,C,060,-,O QTD_DES,N,-,03,O"},
        {"K215", "013", "COD_ITEM_DE,C,060,-,O QTD_DES,N,-,6,O"},
        {"K215", "014-018", "COD_ITEM_DES,C,060,-,O QTD_DES,N,-,6,O"},
        {"K220", "002-008",
         "DT_MOV,N,8,-,O COD_ITEM_ORI,C,60,-,O COD_ITEM_DEST,C,60,-,O QTD,N,17,3,O"},
        {"K220", "009-011",
         "DT_MOV,N,8,-,O COD_ITEM_ORI,C,60,-,O COD_ITEM_DEST,C,60,-,O QTD,N,-,3,O"},
        {"K220", "012",
         "DT_MlOV,N,8,-,O COD_ITEM_ORI,C,60,-,O COD_ITEM_DEST,C,60,-,O QTD_ORI,N,-,3,O "
         "QTD_DEST,N,-,3,O"},
        {"K220", "013",
         "DT_MOV,N,8,-,O COD_ITEM_ORI,C,60,-,O COD_ITEM_DE,C,60,-,O QTD_ORI,N,-,6,O "
         "QTD_DEST,N,-,6,O"},
        {"K220", "014-018",
         "DT_MOV,N,8,-,O COD_ITEM_ORI,C,60,-,O COD_ITEM_DEST,C,60,-,O QTD_ORI,N,-,6,O "
         "QTD_DEST,N,-,6,O"},
        {"K230", "002-008",
         "DT_INI_OP,N,8,-,- DT_FIN_OP,N,8,-,- COD_DOC_OP,C,30,-,- COD_ITEM,C,60,-,O "
         "QTD_ENC,N,17,3,O"},
        {"K230", "009-012",
         "DT_INI_OP,N,8,-,- DT_FIN_OP,N,8,-,- COD_DOC_OP,C,30,-,- COD_ITEM,C,60,-,O "
         "QTD_ENC,N,-,3,O"},
        {"K230", "013-018",
         "DT_INI_OP,N,8,-,- DT_FIN_OP,N,8,-,- COD_DOC_OP,C,30,-,- COD_ITEM,C,60,-,O "
         "QTD_ENC,N,-,6,O"},
        {"K235", "002-008",
         "CAMPO_02,N,8,-,O COD_ITEM,C,60,-,O QTD,N,17,3,O COD_INS_SUBST,C,60,-,-"},
        {"K235", "009-012",
         "CAMPO_02,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,3,O COD_INS_SUBST,C,60,-,-"},
        {"K235", "013", "CAMPO_02,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,6,O COD_INS_SU,C,60,-,-"},
        {"K235", "014-016",
         "CAMPO_02,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,6,O COD_INS_SUBST,C,60,-,-"},
        {"K235", "017-018", "CAMPO_02,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,6,O COD_INS_SUBS,C,60,-,-"},
        {"K250", "002-008", "DT_PROD,N,8,-,O COD_ITEM,C,60,-,O QTD,N,17,3,O"},
        {"K250", "009-012", "DT_PROD,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,3,O"},
        {"K250", "013-018", "DT_PROD,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,6,O"},
        {"K255", "002-008",
         "DT_CONS,N,8,-,O COD_ITEM,C,60,-,O QTD,N,17,3,O COD_INS_SUBST,C,60,-,-"},
        {"K255", "009-012", "DT_CONS,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,3,O COD_INS_SUBST,C,60,-,-"},
        {"K255", "013-016", "DT_CONS,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,6,O COD_INS_SUBST,C,60,-,-"},
        {"K255", "017-018", "DT_CONS,N,8,-,O COD_ITEM,C,60,-,O QTD,N,-,6,O COD_INS_SUBS,C,60,-,-"},
        {"K260", "002-012",
         "COD_OP_OS,C,030,-,- COD_ITEM,C,060,-,O CAMPO_04,N,008*,-,O CAMPO_05,N,-,03,O "
         "DT_RET,N,008*,-,- QTD_RET,N,-,03,-"},
        {"K260", "013-018",
         "COD_OP_OS,C,030,-,- COD_ITEM,C,060,-,O CAMPO_04,N,008*,-,O CAMPO_05,N,-,6,O "
         "DT_RET,N,008*,-,- QTD_RET,N,-,6,-"},
        {"K265", "002-012", "COD_ITEM,C,060,-,O QTD_CONS,N,-,03,- QTD_RET,N,-,03,-"},
        {"K265", "013-018", "COD_ITEM,C,060,-,O QTD_CONS,N,-,6,- QTD_RET,N,-,6,-"},
        {"K270", "002-012",
         "CAMPO_02,N,008*,-,- CAMPO_03,N,008*,-,- COD_OP_OS,C,030,-,- COD_ITEM,C,060,-,O "
         "CAMPO_06,N,-,03,- CAMPO_07,N,-,03,- CAMPO_08,C,001,-,O"},
        {"K270", "013-018",
         "CAMPO_02,N,008*,-,- CAMPO_03,N,008*,-,- COD_OP_OS,C,030,-,- COD_ITEM,C,060,-,O "
         "CAMPO_06,N,-,6,- CAMPO_07,N,-,6,- CAMPO_08,C,001,-,O"},
        {"K275", "002-012",
         "COD_ITEM,C,060,-,O CAMPO_03,N,-,03,- CAMPO_04,N,-,03,- COD_INS_SUBST,C,060,-,-"},
        {"K275", "013-018",
         "COD_ITEM,C,060,-,O CAMPO_03,N,-,6,- CAMPO_04,N,-,6,- COD_INS_SUBST,C,060,-,-"},
        {"K280", "002-012",
         "DT_EST,N,008*,-,O COD_ITEM,C,060,-,O CAMPO_04,N,-,03,- CAMPO_05,N,-,03,- "
         "IND_EST,C,001,-,O COD_PART,C,060,-,-"},
        {"K280", "013-014",
         "DT_EST,N,008*,-,O COD_ITEM,C,060,-,O CAMPO_04,N,-,3,- CAMPO_05,N,-,3,- "
         "IND_EST,C,001,-,O COD_PART,C,060,-,-"},
        {"K280", "015-016", "DT_EST,N,008*,-,O COD_ITEM,C,060,-,E"},
        {"K280", "017-018", "DT_EST,N,008*,-,O COD_ITEM,C,060,-,E"},
        {"K290", "002-018", "DT_INI_OP,N,8,-,- DT_FIN_OP,N,8,-,- COD_DOC_OP,C,30,-,-"},
        {"K291", "002-012", "COD_ITEM,C,60,-,O QTD,N,-,3,O"},
        {"K291", "013-018", "COD_ITEM,C,60,-,O QTD,N,-,6,O"},
        {"K292", "002-012", "COD_ITEM,C,60,-,O QTD,N,-,3,O"},
        {"K292", "013,016-018", "COD_ITEM,C,60,-,O QTD,N,-,6,O"},
        {"K292", "014-015", "COD_ITE,C,60,-,O QTD,N,-,6,O"},
        {"K300", "002-018", "DT_PROD,N,8,-,O"},
        {"K301", "002-012", "COD_ITEM,C,60,-,O QTD,N,-,3,O"},
        {"K301", "013-018", "COD_ITEM,C,60,-,O QTD,N,-,6,O"},
        {"K302", "002-012", "COD_ITEM,C,60,-,O QTD,N,-,3,O"},
        {"K302", "013-018", "COD_ITEM,C,60,-,O QTD,N,-,6,O"},
        {"K990", "002-008", "QTD_LIN_H,N,-,-,O"},
        {"K990", "009-018", "QTD_LIN_K,N,-,-,O"},
    };
    return v;
}

const std::vector<InclusaoGuia> &InclusoesGuia() {
    static const std::vector<InclusaoGuia> v = {
        {"C500", "002-011", "TP_LIGACAO", 201001},       // Guia 2.0.0, Alteracoes no leiaute 2010
        {"C500", "002-011", "COD_GRUPO_TENSAO", 201001}, // Guia 2.0.0, Alteracoes no leiaute 2010
        {"D500", "002", "TP_ASSINANTE", 201001},         // Guia 2.0.0, Alteracoes no leiaute 2010
        {"C120", "002", "NUM_ACDRAW", 201001},           // Guia 2.0.0, Alteracoes no leiaute 2010
        {"E116", "002-016", "MES_REF", 201101},          // Guia 2.0.2, E116 campo 10
        {"E250", "002-016", "MES_REF", 201101},          // Guia 2.0.2, E250 campo 10
        {"0200", "010", "CEST", 201701},                 // Guia 2.0.19, 0200 observacao 5
    };
    return v;
}

} // namespace efd::validacao
