#!/usr/bin/env python3
# Writes src/efd/validacao/campos_guia_dados.cpp (then clang-format it) from the text of the Guia Pratico of each EFD
# ICMS/IPI version (one folder per version, "3.1.6/bloco_C.md" ..., the PDF's text):
#   scripts/campos_guia.py GUIAS_DIR > src/efd/validacao/campos_guia_dados.cpp
# The PDF's columns break across lines; a field the text of its version leaves unreadable takes
# the nearest version's reading, and a few records are written by hand below. The fields and
# records a Guia dates inside a code's life come from campos_guia_datas.py.
import json, os, re, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campos_guia_datas
GUIAS = sys.argv[1] if len(sys.argv) > 1 else '.'
def text(ver, bloco):
    try:
        return open(os.path.join(GUIAS, ver, f'bloco_{bloco}.md'), encoding='utf-8', errors='replace').read()
    except OSError:
        return ''
REGH=re.compile(r'^REGISTRO\s+([0-9A-Z]{4})\s*[:\-–]')
NOISE=re.compile(r'^(Página \d+|--- Página|Guia Prático|Atualização)')
TYPE=re.compile(r'(?:^|\s)(C|N)\s+(\d{1,3}\s?\*?|-)\s*\*?\s+(\d{1,2}\*?|-)(?=\s|$)')
FLD=re.compile(r'^(\d{2})\s+([A-Z][A-Za-z0-9_\-]*)(?:\s|$)(.*)$')
OBS=re.compile(r'(?<!\S)(OC|O|N|Não)(?:\*|\(\*\))?(?!\S)')
def records(ver):
    out={}
    for bloco in '0BCDEGHK19':
        cur=None; lines=[]
        def close():
            if cur:
                fs=fields(lines)
                old=out.get(cur)
                if fs and (old is None or score(fs)>score(old)): out[cur]=fs
        for line in text(ver,bloco).split('\n'):
            line=line.strip()
            if NOISE.match(line) or not line: continue
            m=REGH.match(line)
            if m:
                close(); cur=m.group(1); lines=[]; continue
            if cur: lines.append(line)
        close()
    return out
def score(fs): return sum(1 for f in fs if f.get('type'))*1000+len(fs)
def fields(lines):
    # locate the field table: first line starting "01 REG"
    start=None
    for i,l in enumerate(lines):
        if re.match(r'^01\s+REG\b',l): start=i; break
    if start is None: return []
    idx=[]; expect=1; i=start
    for j in range(start,len(lines)):
        l=lines[j]
        if l.startswith('Observa'): break
        m=re.match(r'^(\d{2})\s',l)
        if m and int(m.group(1))==expect:
            idx.append(j); expect+=1
    end=j
    fs=[]
    for k,j in enumerate(idx):
        nxt=idx[k+1] if k+1<len(idx) else end+1
        block=lines[j:nxt]
        first=block[0]
        m=FLD.match(first)
        name=m.group(2) if m else '?'
        if name in ('C','N') or not m:
            prev=lines[j-1] if j>0 else ''
            pm=re.match(r'^([A-Z][A-Z0-9_]{2,})\s',prev)
            name=pm.group(1) if pm else '?'
            # the type follows the number directly
            joined=' '+' '.join(block)[2:]
        else:
            joined=' '.join(block)
        # name continuation
        if name.endswith('_') and len(block)>1:
            t=block[1].split()[0]
            if re.match(r'^[A-Z0-9_]+$',t): name+=t
        f={'n':k+1,'name':name}
        tm=TYPE.search(joined)
        if tm:
            f['type']=tm.group(1); f['size']=tm.group(2).replace(' ',''); f['dec']=tm.group(3).replace('*','')
            rest=joined[tm.end():]
            obs=[('N' if x=='Não' else x) for x in OBS.findall(rest)]
            if not obs and j>0 and not re.match(r'^\d{2}\s',lines[j-1]):
                obs=[('N' if x=='Não' else x) for x in OBS.findall(lines[j-1][-14:])]
            f['ob']=obs
        fs.append(f)
    return fs

MAP={'002':'2.0.0','003':'2.0.2','004':'2.0.3','005':'2.0.7','006':'2.0.10','007':'2.0.12','008':'2.0.14','009':'2.0.16','010':'2.0.19','011':'2.0.20','012':'2.0.22','013':'3.0.1','014':'3.0.3','015':'3.0.6','016':'3.0.8','017':'3.1.2','018':'3.1.6'}
codes=sorted(MAP)
allv={c:records(MAP[c]) for c in codes}
def ok(f): return bool(f.get('type'))
def ob(f):
    o=f.get('ob',[])
    if not o: return ''
    e,s=(o[0],o[1]) if len(o)>=2 else (o[0],o[0])
    if e=='O' and s=='O': return 'O'
    # "OC" (conditional) on one side and "O" on the other: required on that side only.
    if e=='O' and s in ('N','OC'): return 'E'
    if s=='O' and e in ('N','OC'): return 'S'
    return ''
def order(i): return [codes[k] for k in sorted(range(len(codes)),key=lambda k:(abs(k-i),-k)) if k!=i]
AM=lambda n:[n,'N','-','02','O']
OVR={'1600':[['REG','C','004','-','O'],['COD_PART','C','060','-','O'],AM('TOT_CREDITO'),AM('TOT_DEBITO')],
     # C350: the text garbles VL_MERC and loses COD_CTA in most versions.
     'C350':[['REG','C','004','-','O'],['SER','C','003','-',''],['SUB_SER','C','003','-',''],['NUM_DOC','N','006','-','O'],['DT_DOC','N','008','-','O'],['CNPJ_CPF','N','014','-',''],['VL_MERC','N','-','02',''],AM('VL_DOC'),['VL_DESC','N','-','02',''],['VL_PIS','N','-','02',''],['VL_COFINS','N','-','02',''],['COD_CTA','C','-','-','']],
     '1601':[['REG','C','004','-','O'],['COD_PART_IP','C','060','-','O'],['COD_PART_IT','C','060','-',''],AM('TOT_VS'),AM('TOT_ISS'),AM('TOT_OUTROS')]}
CORTADAS={('0150','015'),('1110','013'),('1110','015'),('C115','013'),('C470','015'),('D190','015'),('D690','015')}
variants={}  # reg -> list of (fields, [codes])
for i,code in enumerate(codes):
    regs=set().union(*[set(allv[c]) for c in codes])
    for reg in regs:
        fs=allv[code].get(reg)
        # A table the text loses (no field after REG) or cuts short (fewer fields than the
        # codes on both sides): the nearest code's.
        if (fs and len(fs)<=1) or (reg,code) in CORTADAS: fs=None
        if not fs or sum(ok(f) for f in fs)*2<len(fs):
            for c2 in order(i):
                g=allv[c2].get(reg)
                if g and len(g)>1 and sum(ok(f) for f in g)*2>=len(g): fs=g; break
            else:
                continue
        out=[]
        for f in fs:
            g=f; nm=f['name']
            for c2 in order(i):
                o=allv[c2].get(reg)
                if o and len(o)==len(fs):
                    if not ok(g) and ok(o[f['n']-1]): g=o[f['n']-1]
                    if nm=='?' and o[f['n']-1]['name']!='?': nm=o[f['n']-1]['name']
            if nm=='?': nm='CAMPO_%02d'%f['n']
            out.append([nm,g.get('type',''),g.get('size','') if ok(g) else '',g.get('dec','') if ok(g) else '',ob(g) if ok(g) else ''])
        while out and not out[-1][1]: out.pop()
        if reg=='1100' and len(out)>12:
            out=out[:11]+[['PAIS','N','003','-','O']]
        if reg in OVR: out=OVR[reg]
        if reg=='C190' and code=='002': out=out[:11]
        key=json.dumps(out)
        lst=variants.setdefault(reg,{})
        lst.setdefault(key,[]).append(code)
V={r:[[json.loads(k),v] for k,v in d.items()] for r,d in variants.items()}

codes=['%03d'%i for i in range(2,19)]
AM=lambda n:[n,'N','-','02','O']
def fix(reg,fs):
    # 0000's CPF: the text loses its size and type ("N 011*" in every Guia).
    if reg=='0000':
        fs=[['CPF','N','011*','-',''] if f[0]=='CPF' else f for f in fs]
    if reg=='0200':
        base=[['REG','C','004','-','O'],['COD_ITEM','C','060','-','O'],['DESCR_ITEM','C','-','-','O'],['COD_BARRA','C','-','-',''],['COD_ANT_ITEM','C','060','-',''],['UNID_INV','C','006','-','O'],['TIPO_ITEM','N','002*','-','O'],['COD_NCM','C','008','-',''],['EX_IPI','C','003','-',''],['COD_GEN','N','002*','-',''],['COD_LST','C','005','-',''],['ALIQ_ICMS','N','006','02',''],['CEST','N','007*','-','']]
        return base[:len(fs)] if len(fs) in (12,13) else fs
    return fs
extra={'E310':[([['REG','C','004','-','O'],['IND_MOV_DIFAL','C','001*','-','O']]+[AM(n) for n in ['VL_SLD_CRED_ANT_DIFAL','VL_TOT_DEBITOS_DIFAL','VL_OUT_DEB_DIFAL','VL_TOT_DEB_FCP','VL_TOT_CREDITOS_DIFAL','VL_TOT_CRED_FCP','VL_OUT_CRED_DIFAL','VL_SLD_DEV_ANT_DIFAL','VL_DEDUCOES_DIFAL','VL_RECOL','VL_SLD_CRED_TRANSPORTAR','DEB_ESP_DIFAL']],['010'])],
       'C191':[([['REG','C','004','-','O']]+[AM(n) for n in ['VL_FCP_OP','VL_FCP_ST','VL_FCP_RET']],codes[11:])]}
rows=[]
for reg in sorted(set(V)|set(extra)):
    vs=[(fix(reg,fs),cs) for fs,cs in V.get(reg,[])]+extra.get(reg,[])
    if reg=='C191': vs=extra[reg]
    if reg=='C170':
        new=[fs for fs,cs in vs if len(fs)==38][-1]
        vs=[(new[:37] if len(fs)==37 else fs,cs) for fs,cs in vs]
    for fs,cs in vs:
        idx=sorted(codes.index(c) for c in cs)
        # contiguous runs
        runs=[]; s=idx[0]; p=idx[0]
        for k in idx[1:]:
            if k==p+1: p=k; continue
            runs.append((s,p)); s=p=k
        runs.append((s,p))
        txt=' '.join(','.join([f[0],f[1] or '-',f[2] or '-',f[3] or '-',f[4] or '-']) for f in fs[1:])
        codigos=','.join(codes[a] if a==b else codes[a]+'-'+codes[b] for a,b in runs)
        rows.append((reg,codigos,txt))
out=['// Written by scripts/campos_guia.py (its dated inclusions from scripts/campos_guia_datas.py)',
     '// from the field tables of the Guia Prático of each EFD ICMS/IPI version, layout codes 002 to',
     '// 018; docs/efd-engine.md says where the Guias' text comes from and how to run it. Do not edit',
     '// by hand: run the script again. Each row: record, its layout codes, then',
     '// per field after REG "NAME,type,size,decimals,required" (size "NNN*" exact; required "O",',
     '// "E" on entries only, "S" on exits only, "-" optional).',
     '#include "efd/validacao/campos_guia.h"','','namespace efd::validacao {','',
     'const std::vector<VarianteGuia> &VariantesGuia() {','    static const std::vector<VarianteGuia> v = {']
for reg,codigos,txt in rows:
    out.append('        {"%s", "%s",'%(reg,codigos))
    # split long text into 90-char chunks
    s=txt; parts=[]
    while len(s)>88:
        cut=s.rfind(' ',0,88)
        if cut<=0: cut=88
        parts.append(s[:cut+1]); s=s[cut+1:]
    parts.append(s)
    for i,p in enumerate(parts):
        out.append('         "%s"%s'%(p,'},' if i==len(parts)-1 else ''))
out+=['    };','    return v;','}','']
# The dated inclusions, reviewed by hand beside this script (campos_guia_datas.py).
out+=campos_guia_datas.linhas_cpp()
out+=['','} // namespace efd::validacao','']
sys.stdout.write('\n'.join(out))
