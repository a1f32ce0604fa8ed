# Writes the DANFE templates (portrait, landscape and their _Modelo copies) into the folder
# given: python3 danfe.py ../../Report
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

def cols(x0, W, pesos):
    """The (x, width) of columns in the proportions given, filling W from x0."""
    tot = sum(pesos)
    out, x = [], x0
    for i, s in enumerate(pesos):
        w = round(W * s / tot, 2)
        if i == len(pesos) - 1: w = round(x0 + W - x, 2)
        out.append((round(x, 2), w))
        x += w
    return out

def canhoto(x0, W):
    # receipt stub across the top of the first page
    b = []
    c = cols(x0, W, [150, 47])
    (xa, wa), (xb, wb) = c
    b.append(rect(xa, 0, wa, 16, name='CanhotoMoldura'))
    b.append(text(xa, 0, wa, 7, 'RECEBEMOS DE [Emitente."XNome"] OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO. [Parametros."ResumoCanhoto"]', name='CanhotoRecebemos', size=6, shrink=True))
    b.append(box(xa, 7, 40, 9, 'DATA DE RECEBIMENTO', name='CanhotoData'))
    b.append(box(xa + 40, 7, wa - 40, 9, 'IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR', name='CanhotoAssinatura'))
    b.append(rect(xb, 0, wb, 16, name='CanhotoNumeroMoldura'))
    b.append(text(xb, 0.5, wb, 5, 'NF-e', name='CanhotoNFe', size=11, bold=True, align='center', wrap=False))
    b.append(text(xb, 6, wb, 4.5, 'Nº [Identificacao."NNF"]', name='CanhotoNumero', size=9, bold=True, align='center', shrink=True))
    b.append(text(xb, 10.5, wb, 4.5, 'SÉRIE [Identificacao."Serie"]', name='CanhotoSerie', size=9, bold=True, align='center', shrink=True))
    b.append(line(x0, 17.5, W, 0, name='CanhotoCorte', line_width=0.1))
    return band('ReportTitle', 'ReportTitle1', 19, b)

def cabecalho(x0, W):
    b = []
    (xe, we), (xd, wd), (xk, wk) = cols(x0, W, [82, 33, 82])
    h = 32
    b.append(rect(xe, 0, we, h, name='QuadroEmitente'))
    b.append(f'<picture name="ImgLogo" left="{xe+1}" top="1" width="22" height="22" expr=\'Parametros."LogoCarregado"\'/>')
    b.append(text(xe + 24, 1, we - 25, 9, '[Emitente."XNome"]', name='EmitenteNome', size=9, bold=True, align='center', valign='center', shrink=True))
    b.append(text(xe + 24, 10, we - 25, 21, '[Emitente."DADOS_ENDERECO"]', name='EmitenteEndereco', size=6.5, align='center', shrink=True))
    b.append(rect(xd, 0, wd, h, name='QuadroDANFE'))
    b.append(text(xd, 0.5, wd, 5, 'DANFE', name='TituloDANFE', size=12, bold=True, align='center', wrap=False))
    b.append(text(xd, 5.5, wd, 6, 'DOCUMENTO AUXILIAR DA NOTA FISCAL ELETRÔNICA', name='TituloDocumento', size=6, align='center', shrink=True))
    b.append(text(xd + 1, 12, wd - 9, 7, '0 - ENTRADA\r1 - SAÍDA', name='TipoOperacaoRotulo', size=6, shrink=True))
    b.append(text(xd + wd - 8, 12.5, 6, 6, '[Identificacao."TpNF"]', name='TipoOperacao', size=11, bold=True, align='center', valign='center', frame='all', wrap=False))
    b.append(text(xd, 19.5, wd, 4, 'Nº [Identificacao."NNF"]', name='Numero', size=8, bold=True, align='center', shrink=True))
    b.append(text(xd, 23.5, wd, 4, 'SÉRIE [Identificacao."Serie"]', name='Serie', size=8, bold=True, align='center', shrink=True))
    b.append(text(xd, 27.5, wd, 4, 'FOLHA [Page]/[TotalPages]', name='Folha', size=8, bold=True, align='center', shrink=True))
    b.append(rect(xk, 0, wk, h, name='QuadroChave'))
    bw = min(wk - 6, 76)
    b.append(f'<barcode name="CodigoBarras" left="{round(xk + (wk - bw) / 2, 2)}" top="1" width="{bw}" height="11" type="code128" expr=\'Identificacao."Id"\'/>')
    b.append(box(xk, 13, wk, 8, '[Parametros."ChaveAcesso_Descricao"]', '[Identificacao."Chave"]', name='ChaveAcesso', size=7.5, bold=True, align='center'))
    b.append(text(xk, 21.5, wk, 10, '[Parametros."ConsultaAutenticidade"]', name='ConsultaAutenticidade', size=7, align='center', valign='center', shrink=True))
    # nature of the operation and protocol
    (xn, wn), (xp, wp) = cols(x0, W, [115, 82])
    b.append(box(xn, h, wn, 7, 'NATUREZA DA OPERAÇÃO', '[Identificacao."NatOp"]', name='NaturezaOperacao'))
    b.append(box(xp, h, wp, 7, '[Parametros."Contingencia_Descricao"]', '[Parametros."Contingencia_Valor"]', name='Protocolo', align='center'))
    c3 = cols(x0, W, [66, 66, 65])
    b.append(box(c3[0][0], h + 7, c3[0][1], 7, 'INSCRIÇÃO ESTADUAL', '[Emitente."IE"]', name='EmitenteIE'))
    b.append(box(c3[1][0], h + 7, c3[1][1], 7, 'INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO', '[Emitente."IEST"]', name='EmitenteIEST'))
    b.append(box(c3[2][0], h + 7, c3[2][1], 7, 'CNPJ / CPF', '[Emitente."CNPJ"]', name='EmitenteCNPJ'))
    return band('PageHeader', 'PageHeader1', h + 15, b)

def titulo(x, y, w, s, name, **kw):
    return text(x, y, w, 3, s, name=name, size=6, bold=True, wrap=False, gap_y=0, **kw)

def destinatario(x0, W):
    b = [titulo(x0, 0, W, 'DESTINATÁRIO / REMETENTE', 'TituloDestinatario')]
    r1 = cols(x0, W, [120, 47, 30])
    b.append(box(*r1[0], *[]) if False else box(r1[0][0], 3, r1[0][1], 7, 'NOME / RAZÃO SOCIAL', '[Destinatario."XNome"]', name='DestNome'))
    b.append(box(r1[1][0], 3, r1[1][1], 7, 'CNPJ / CPF', '[Destinatario."CNPJCPF"]', name='DestCNPJCPF'))
    b.append(box(r1[2][0], 3, r1[2][1], 7, 'DATA DA EMISSÃO', '[Identificacao."DEmi"]', name='DataEmissao', align='center'))
    r2 = cols(x0, W, [100, 45, 22, 30])
    b.append(box(r2[0][0], 10, r2[0][1], 7, 'ENDEREÇO', '[Destinatario."XLgr"], [Destinatario."Nro"] [Destinatario."XCpl"]', name='DestEndereco'))
    b.append(box(r2[1][0], 10, r2[1][1], 7, 'BAIRRO / DISTRITO', '[Destinatario."XBairro"]', name='DestBairro'))
    b.append(box(r2[2][0], 10, r2[2][1], 7, 'CEP', '[Destinatario."CEP"]', name='DestCEP', align='center'))
    b.append(box(r2[3][0], 10, r2[3][1], 7, 'DATA DA SAÍDA/ENTRADA', '[Identificacao."DSaiEnt"]', name='DataSaida', align='center'))
    r3 = cols(x0, W, [77, 10, 35, 45, 30])
    b.append(box(r3[0][0], 17, r3[0][1], 7, 'MUNICÍPIO', '[Destinatario."XMun"]', name='DestMunicipio'))
    b.append(box(r3[1][0], 17, r3[1][1], 7, 'UF', '[Destinatario."UF"]', name='DestUF', align='center'))
    b.append(box(r3[2][0], 17, r3[2][1], 7, 'FONE / FAX', '[Destinatario."Fone"]', name='DestFone'))
    b.append(box(r3[3][0], 17, r3[3][1], 7, 'INSCRIÇÃO ESTADUAL', '[Destinatario."IE"]', name='DestIE'))
    b.append(box(r3[4][0], 17, r3[4][1], 7, 'HORA DA SAÍDA/ENTRADA', '[Identificacao."HoraSaida"]', name='HoraSaida', align='center'))
    return band('MasterData', 'BandaDestinatario', 24.5, b, dataset='Destinatario')

def locais(x0, W):
    out = []
    for ds, t in (('LocalRetirada', 'INFORMAÇÕES DO LOCAL DE RETIRADA'), ('LocalEntrega', 'INFORMAÇÕES DO LOCAL DE ENTREGA')):
        b = [titulo(x0, 0, W, t, 'Titulo' + ds)]
        r = cols(x0, W, [80, 40, 77])
        b.append(box(r[0][0], 3, r[0][1], 7, 'NOME / RAZÃO SOCIAL', f'[{ds}."XNome"]', name=ds + 'Nome'))
        b.append(box(r[1][0], 3, r[1][1], 7, 'CNPJ / CPF', f'[{ds}."CNPJ"]', name=ds + 'CNPJ'))
        b.append(box(r[2][0], 3, r[2][1], 7, 'ENDEREÇO', f'[{ds}."XLgr"], [{ds}."Nro"] [{ds}."XCpl"] - [{ds}."XBairro"] - [{ds}."XMun"]/[{ds}."UF"]', name=ds + 'Endereco'))
        out.append(band('MasterData', 'Banda' + ds, 10.5, b, dataset=ds))
    return out

def fatura(x0, W):
    f = [titulo(x0, 0, W, 'FATURA / DUPLICATA', 'TituloFatura'),
         box(x0, 3, W, 6.5, '[Fatura."Pagamento"]', 'Número: [Fatura."nFat"]   Valor original: R$ [Fatura."vOrig"]   Desconto: R$ [Fatura."vDesc"]   Valor líquido: R$ [Fatura."vLiq"]', name='FaturaDados', number_format=',0.00')]
    fb = band('MasterData', 'BandaFatura', 10, f, dataset='Fatura')
    c = cols(x0, W, [1, 1, 1])
    hdr = [titulo(x0, 0, W, 'DUPLICATAS', 'TituloDuplicatas')]
    hdr.append(text(c[0][0], 3, c[0][1], 3.2, 'NÚMERO', name='DupNumeroRotulo', size=5.5, bold=True, frame='all'))
    hdr.append(text(c[1][0], 3, c[1][1], 3.2, 'VENCIMENTO', name='DupVencRotulo', size=5.5, bold=True, frame='all', align='center'))
    hdr.append(text(c[2][0], 3, c[2][1], 3.2, 'VALOR', name='DupValorRotulo', size=5.5, bold=True, frame='all', align='right'))
    row = [text(c[0][0], 0, c[0][1], 3.2, '[Duplicatas."NDup"]', name='DupNumero', size=6.5, frame='all', shrink=True),
           text(c[1][0], 0, c[1][1], 3.2, '[Duplicatas."DVenc"]', name='DupVencimento', size=6.5, frame='all', align='center', shrink=True),
           text(c[2][0], 0, c[2][1], 3.2, '[Duplicatas."VDup"]', name='DupValor', size=6.5, frame='all', align='right', number_format=',0.00', shrink=True),
           band('Header', 'CabecalhoDuplicatas', 6.5, hdr)]
    db = band('MasterData', 'BandaDuplicatas', 3.2, row, dataset='Duplicatas')
    return [fb, db]

def pagamentos(x0, W):
    c = cols(x0, W, [80, 30, 50, 37])
    hdr = [titulo(x0, 0, W, 'PAGAMENTO', 'TituloPagamento')]
    row = [text(c[0][0], 0, c[0][1], 3.2, '[Pagamento."tPag"]', name='PagForma', size=6.5, frame='all', shrink=True),
           text(c[1][0], 0, c[1][1], 3.2, '[Pagamento."vPag"]', name='PagValor', size=6.5, frame='all', align='right', number_format=',0.00', shrink=True),
           text(c[2][0], 0, c[2][1], 3.2, '[Pagamento."tBand"]', name='PagBandeira', size=6.5, frame='all', shrink=True),
           text(c[3][0], 0, c[3][1], 3.2, '[Pagamento."cAut"]', name='PagAutorizacao', size=6.5, frame='all', shrink=True),
           band('Header', 'CabecalhoPagamento', 3, hdr)]
    return band('MasterData', 'BandaPagamento', 3.2, row, dataset='Pagamento')

def imposto(x0, W):
    b = [titulo(x0, 0, W, 'CÁLCULO DO IMPOSTO', 'TituloImposto')]
    r1 = [('BASE DE CÁLC. DO ICMS', 'VBC'), ('VALOR DO ICMS', 'VICMS'), ('BASE DE CÁLC. ICMS S.T.', 'VBCST'),
          ('VALOR DO ICMS SUBST.', 'VST'), ('V. IMP. IMPORTAÇÃO', 'VII'), ('VALOR DO FCP', 'VFCP'),
          ('V. FCP SUBST.', 'VFCPST'), ('V. TOTAL PRODUTOS', 'VProd')]
    r2 = [('VALOR DO FRETE', 'VFrete'), ('VALOR DO SEGURO', 'VSeg'), ('DESCONTO', 'VDesc'),
          ('OUTRAS DESPESAS', 'VOutro'), ('VALOR TOTAL IPI', 'VIPI'), ('V. IPI DEVOLVIDO', 'VIPIDevol'),
          ('V. APROX. TRIBUTOS', 'VTotTrib'), ('V. TOTAL DA NOTA', 'VNF')]
    for y, row in ((3, r1), (10, r2)):
        c = cols(x0, W, [1] * len(row))
        for (x, w), (lab, f) in zip(c, row):
            b.append(box(x, y, w, 7, lab, f'[CalculoImposto."{f}"]', name='Imposto' + f, align='right', number_format=',0.00', bold=(f == 'VNF')))
    return band('MasterData', 'BandaImposto', 17.5, b, dataset='CalculoImposto')

def transporte(x0, W):
    b = [titulo(x0, 0, W, 'TRANSPORTADOR / VOLUMES TRANSPORTADOS', 'TituloTransportador')]
    r1 = cols(x0, W, [62, 30, 25, 22, 9, 49])
    b.append(box(r1[0][0], 3, r1[0][1], 7, 'NOME / RAZÃO SOCIAL', '[Transportador."XNome"]', name='TranspNome'))
    b.append(box(r1[1][0], 3, r1[1][1], 7, 'FRETE POR CONTA', '[Transportador."ModFrete"]', name='TranspFrete'))
    b.append(box(r1[2][0], 3, r1[2][1], 7, 'CÓDIGO ANTT', '[Veiculo."RNTC"]', name='TranspANTT'))
    b.append(box(r1[3][0], 3, r1[3][1], 7, 'PLACA DO VEÍCULO', '[Veiculo."PLACA"]', name='TranspPlaca'))
    b.append(box(r1[4][0], 3, r1[4][1], 7, 'UF', '[Veiculo."UF"]', name='TranspPlacaUF', align='center'))
    b.append(box(r1[5][0], 3, r1[5][1], 7, 'CNPJ / CPF', '[Transportador."CNPJCPF"]', name='TranspCNPJCPF'))
    r2 = cols(x0, W, [92, 47, 9, 49])
    b.append(box(r2[0][0], 10, r2[0][1], 7, 'ENDEREÇO', '[Transportador."XEnder"]', name='TranspEndereco'))
    b.append(box(r2[1][0], 10, r2[1][1], 7, 'MUNICÍPIO', '[Transportador."XMun"]', name='TranspMunicipio'))
    b.append(box(r2[2][0], 10, r2[2][1], 7, 'UF', '[Transportador."UF"]', name='TranspUF', align='center'))
    b.append(box(r2[3][0], 10, r2[3][1], 7, 'INSCRIÇÃO ESTADUAL', '[Transportador."IE"]', name='TranspIE'))
    tb = band('MasterData', 'BandaTransportador', 17, b, dataset='Transportador')
    c = cols(x0, W, [25, 35, 35, 35, 33, 34])
    v = [('QUANTIDADE', 'QVol', None), ('ESPÉCIE', 'Esp', None), ('MARCA', 'Marca', None),
         ('NUMERAÇÃO', 'NVol', None), ('PESO BRUTO', 'PesoB', ',0.000'), ('PESO LÍQUIDO', 'PesoL', ',0.000')]
    vb = []
    for (x, w), (lab, f, fmt) in zip(c, v):
        vb.append(box(x, 0, w, 7, lab, f'[Volumes."{f}"]', name='Vol' + f, number_format=fmt, align='right' if fmt else 'left'))
    vob = band('MasterData', 'BandaVolumes', 7, vb, dataset='Volumes')
    return [tb, vob]

ITEM_COLS = [('CÓDIGO', 'CProd', 13, 'left'), ('DESCRIÇÃO DO PRODUTO / SERVIÇO', 'DescricaoProduto', 52, 'left'),
             ('NCM/SH', 'NCM', 12, 'center'), ('O/CST', 'ORIGEM', 7, 'center'), ('CFOP', 'CFOP', 7, 'center'),
             ('UN', 'Unidade', 6, 'center'), ('QUANT.', 'Quantidade', 12, 'right'), ('VALOR UNIT.', 'ValorUnitario', 12, 'right'),
             ('VALOR TOTAL', 'VProd', 13, 'right'), ('VALOR DESC.', 'vDesc', 10, 'right'), ('B.CÁLC. ICMS', 'vBC', 12, 'right'),
             ('VALOR ICMS', 'vICMS', 11, 'right'), ('VALOR IPI', 'vIPI', 10, 'right'), ('ALÍQ. ICMS', 'pICMS', 8, 'right'),
             ('ALÍQ. IPI', 'pIPI', 7, 'right')]

def itens(x0, W):
    c = cols(x0, W, [w for _, _, w, _ in ITEM_COLS])
    hdr = [titulo(x0, 0, W, 'DADOS DO PRODUTO / SERVIÇO', 'TituloProdutos')]
    row = []
    for (x, w), (lab, f, _, al) in zip(c, ITEM_COLS):
        hdr.append(text(x, 3, w, 6, lab, name='Coluna' + f, size=5, bold=True, frame='all', align='center', valign='center', shrink=True))
        val = f'[DadosProdutos."{f}"]'
        if f == 'ORIGEM': val = '[DadosProdutos."ORIGEM"][DadosProdutos."CST"]'
        # column rules only: the left side of each cell, and the right of the last
        fr = 'left,right' if f == ITEM_COLS[-1][1] else 'left'
        row.append(text(x, 0, w, 3.2, val, name='Item' + f, size=5.5, gap_x=0.4, frame=fr, frame_width=0.1, align=al, stretch=True, grow_to_band=True))
    row.append(band('Header', 'CabecalhoProdutos', 9, hdr, reprint=True))
    row.append(band('Footer', 'RodapeProdutos', 1, [line(x0, 0, W, 0, name='LinhaFimProdutos', line_width=0.2)]))
    return band('MasterData', 'BandaProdutos', 3.2, row, dataset='DadosProdutos')

def issqn(x0, W):
    c = cols(x0, W, [1, 1, 1, 1])
    b = [titulo(x0, 1, W, 'CÁLCULO DO ISSQN', 'TituloISSQN'),
         box(c[0][0], 4, c[0][1], 7, 'INSCRIÇÃO MUNICIPAL', '[Emitente."IM"]', name='ISSQNIM'),
         box(c[1][0], 4, c[1][1], 7, 'VALOR TOTAL DOS SERVIÇOS', '[ISSQN."vSERV"]', name='ISSQNvServ', number_format=',0.00', align='right'),
         box(c[2][0], 4, c[2][1], 7, 'BASE DE CÁLCULO DO ISSQN', '[ISSQN."vBC"]', name='ISSQNvBC', number_format=',0.00', align='right'),
         box(c[3][0], 4, c[3][1], 7, 'VALOR DO ISSQN', '[ISSQN."vISS"]', name='ISSQNvISS', number_format=',0.00', align='right')]
    return band('MasterData', 'BandaISSQN', 11, b, dataset='ISSQN', visible_if='ISSQN."vSERV" > 0')

# Additional data longer than this goes in a block that grows after the items instead of the
# fixed block at the foot of the first page, so that it always prints whole.
LIMITE_OBS = 1200
CURTO = "Length(InformacoesAdicionais.\"OBS\") <= %d and Parametros.\"ExpandirDadosAdicionaisAuto\" = 'N'" % LIMITE_OBS

def rodape(x0, W, h=36):
    (xa, wa), (xf, wf) = cols(x0, W, [130, 67])
    b = [titulo(x0, 0, W, 'DADOS ADICIONAIS', 'TituloDadosAdicionais'),
         box(xa, 3, wa, h - 7, 'INFORMAÇÕES COMPLEMENTARES', '[InformacoesAdicionais."OBS"][InformacoesAdicionais."MensagemSEFAZ"]', name='DadosAdicionais', size=6.5),
         box(xf, 3, wf, h - 7, 'RESERVADO AO FISCO', '', name='ReservadoFisco'),
         text(x0, h - 3.8, W, 3.5, '[Parametros."Sistema"][Parametros."Usuario"]', name='Creditos', size=5.5, align='right', shrink=True)]
    return band('PageFooter', 'PageFooter1', h, b, visible_if='Page = 1 and ' + CURTO)

def dados_longos(x0, W):
    (xa, wa), (xf, wf) = cols(x0, W, [130, 67])
    b = [titulo(x0, 1, W, 'DADOS ADICIONAIS', 'TituloDadosAdicionaisLongos'),
         text(xa, 4, wa, 2.3, 'INFORMAÇÕES COMPLEMENTARES', name='DadosAdicionaisLongosRotulo', size=5, wrap=False, gap_y=0.2),
         text(xa, 6.3, wa, 20, '[InformacoesAdicionais."OBS"][InformacoesAdicionais."MensagemSEFAZ"]', name='DadosAdicionaisLongos', size=6.5, stretch=True),
         rect(xa, 4, wa, 22.3, name='MolduraDadosAdicionais', grow_to_band=True),
         text(xf, 4, wf, 22.3, 'RESERVADO AO FISCO', name='ReservadoFiscoLongo', size=5, wrap=False, frame='all', gap_y=0.2, grow_to_band=True)]
    # no data set of its own: the foot of the page reads the same row afterwards
    return band('MasterData', 'BandaDadosAdicionaisLongos', 26.3, b, visible_if='not (' + CURTO + ')')

def marca_dagua(x0, W, y=120, extra=()):
    b = [text(x0 + 10, y, W - 20, 40, '[Parametros."Mensagem0"]', name='MarcaDagua', size=28, bold=True, color='#C8C8C8', align='center', valign='center', shrink=True, visible_if='Trim(Parametros."Mensagem0") <> \'\'')]
    b.extend(extra)
    return band('Overlay', 'MarcaDaguaBanda', 1, b)

def danfe(name, paper_w, paper_h, x0, W, overlay_extra=(), with_title=True):
    bands = []
    if with_title: bands.append(canhoto(x0, W))
    bands.append(cabecalho(x0, W))
    bands.append(destinatario(x0, W))
    bands += locais(x0, W)
    bands += fatura(x0, W)
    bands.append(pagamentos(x0, W))
    bands.append(imposto(x0, W))
    bands += transporte(x0, W)
    bands.append(itens(x0, W))
    bands.append(issqn(x0, W))
    bands.append(dados_longos(x0, W))
    bands.append(rodape(x0, W))
    bands.append(marca_dagua(x0, W, y=paper_h * 0.55, extra=overlay_extra))
    return report(name, [page('Page1', paper_w, paper_h, bands)])

def canhoto_lateral(W_h):
    # receipt stub along the left edge, read upwards
    h = W_h
    b = [rect(0, 0, 19, h, name='CanhotoMoldura', visible_if='Page = 1'),
         text(0, 0, 7, h, 'RECEBEMOS DE [Emitente."XNome"] OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA ABAIXO. [Parametros."ResumoCanhoto"]', name='CanhotoRecebemos', size=6, rotation=90, shrink=True, frame='right', visible_if='Page = 1'),
         text(7, h - 45, 12, 45, 'DATA DE RECEBIMENTO', name='CanhotoData', size=5, rotation=90, frame='all', visible_if='Page = 1'),
         text(7, 45, 12, h - 90, 'IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR', name='CanhotoAssinatura', size=5, rotation=90, frame='all', visible_if='Page = 1'),
         text(7, 0, 12, 45, 'NF-e  Nº [Identificacao."NNF"]  SÉRIE [Identificacao."Serie"]', name='CanhotoNumero', size=8, bold=True, rotation=90, align='center', valign='center', shrink=True, frame='all', visible_if='Page = 1'),
         line(20.5, 0, 0, h, name='CanhotoCorte', line_width=0.1, visible_if='Page = 1')]
    return b

if __name__ == '__main__':
    out = sys.argv[1]
    open(out + '/DANFeRetrato.fr3', 'w').write(danfe('DANFeRetrato', 210, 297, 0, 197))
    open(out + '/DANFeRetrato_Modelo.fr3', 'w').write(danfe('DANFeRetrato_Modelo', 210, 297, 0, 197))
    ph = 210 - 16
    land = danfe('DANFePaisagem_Basic', 297, 210, 22, 262, overlay_extra=canhoto_lateral(ph), with_title=False)
    open(out + '/DANFePaisagem_Basic.fr3', 'w').write(land)
    open(out + '/DANFePaisagem_Modelo.fr3', 'w').write(danfe('DANFePaisagem_Modelo', 297, 210, 22, 262, overlay_extra=canhoto_lateral(ph), with_title=False))
