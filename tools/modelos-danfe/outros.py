# Writes the NFC-e receipt, the simplified label, the event and the voiding templates into the
# folder given: python3 outros.py ../../Report
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
from danfe import cols, box, titulo

def nfce():
    W = 72
    b = []
    # the logo prints only when there is one
    t = [f'<picture name="ImgLogo" left="{W/2-12}" top="0" width="24" height="14" expr=\'Parametros."LogoCarregado"\'/>']
    bands = [band('ReportTitle', 'ReportTitle1', 15, t)]
    e = [text(0, 0, W, 16, '[Emitente."XNome"]\rCNPJ: [Emitente."CNPJ"]  IE: [Emitente."IE"]\r[Emitente."DADOS_ENDERECO"]', name='EmitenteDados', size=6.5, align='center', shrink=True)]
    bands.append(band('MasterData', 'BandaEmitente', 16.5, e, dataset='Emitente'))
    h = [text(0, 0, W, 7, 'DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica', name='TituloNFCe', size=7, bold=True, align='center', frame='top,bottom', shrink=True),
         text(0, 7.5, W, 8, '[Identificacao."MensagemFiscal"]', name='MensagemFiscal', size=6.5, bold=True, align='center', shrink=True, visible_if='Trim(Identificacao."MensagemFiscal") <> \'\''),
         ]
    bands.append(band('MasterData', 'BandaIdentificacao', 16, h, dataset='Identificacao'))
    c = [(0, 10), (10, 28), (38, 8), (46, 6), (52, 10), (62, 10)]
    hdr = [text(x, 0, w, 3, l, name='Coluna' + n, size=5, bold=True, align=a, wrap=False) for (x, w), (l, n, a) in zip(c, [
        ('CÓDIGO', 'CProd', 'left'), ('DESCRIÇÃO', 'Descricao', 'left'), ('QTDE', 'Qtde', 'right'), ('UN', 'Un', 'center'),
        ('VL UNIT', 'VlUnit', 'right'), ('VL TOTAL', 'VlTotal', 'right')])]
    row = [text(x, 0, w, 3, v, name='Item' + n, size=5.5, align=a, stretch=True, gap_x=0.3) for (x, w), (v, n, a) in zip(c, [
        ('[DadosProdutos."CProd"]', 'CProd', 'left'), ('[DadosProdutos."DescricaoProduto"]', 'Descricao', 'left'),
        ('[DadosProdutos."Quantidade"]', 'Qtde', 'right'), ('[DadosProdutos."Unidade"]', 'Un', 'center'),
        ('[DadosProdutos."ValorUnitario"]', 'VlUnit', 'right'), ('[DadosProdutos."VProd"]', 'VlTotal', 'right')])]
    row.append(band('Header', 'CabecalhoItens', 3, hdr, reprint=True))
    bands.append(band('MasterData', 'BandaItens', 3, row, dataset='DadosProdutos'))
    tot = [line(0, 0.5, W, 0, name='LinhaTotais', line_width=0.1),
           text(0, 1, 50, 3.5, 'QTD. TOTAL DE ITENS', name='QtdItensRotulo', size=6.5, wrap=False),
           text(50, 1, 22, 3.5, '[Parametros."QtdeItens"]', name='QtdItens', size=6.5, align='right', shrink=True),
           text(0, 4.5, 50, 3.5, 'VALOR TOTAL R$', name='ValorTotalRotulo', size=6.5, wrap=False),
           text(50, 4.5, 22, 3.5, '[CalculoImposto."VProd"]', name='ValorTotal', size=6.5, align='right', number_format=',0.00', shrink=True),
           text(0, 8, 50, 3.5, 'DESCONTO R$', name='DescontoRotulo', size=6.5, wrap=False),
           text(50, 8, 22, 3.5, '[CalculoImposto."VDesc"]', name='Desconto', size=6.5, align='right', number_format=',0.00', shrink=True),
           text(0, 11.5, 50, 4, 'VALOR A PAGAR R$', name='ValorPagarRotulo', size=7.5, bold=True, wrap=False),
           text(50, 11.5, 22, 4, '[CalculoImposto."ValorApagar"]', name='ValorPagar', size=7.5, bold=True, align='right', number_format=',0.00', shrink=True),
           text(0, 15.5, 50, 3.5, 'FORMA DE PAGAMENTO', name='FormaPagamentoRotulo', size=6, bold=True, wrap=False),
           text(50, 15.5, 22, 3.5, 'VALOR PAGO R$', name='ValorPagoRotulo', size=6, bold=True, align='right', wrap=False)]
    bands.append(band('MasterData', 'BandaTotais', 19, tot, dataset='CalculoImposto'))
    pag = [text(0, 0, 50, 3.3, '[Pagamento."tPag"]', name='PagamentoForma', size=6.5, shrink=True),
           text(50, 0, 22, 3.3, '[Pagamento."vPag"]', name='PagamentoValor', size=6.5, align='right', number_format=',0.00', shrink=True)]
    bands.append(band('MasterData', 'BandaPagamento', 3.3, pag, dataset='Pagamento'))
    trib = [text(0, 0.5, W, 6, 'Tributos Totais Incidentes (Lei Federal 12.741/2012): R$ [CalculoImposto."VTotTrib"] [CalculoImposto."VTribFonte"]', name='ValorTributos', size=6, align='center', number_format=',0.00', shrink=True, frame='top')]
    bands.append(band('MasterData', 'BandaTributos', 7, trib, dataset='CalculoImposto'))
    con = [text(0, 0, W, 4, 'Consulte pela Chave de Acesso em', name='ConsulteRotulo', size=6.5, bold=True, align='center', frame='top', wrap=False),
           text(0, 4, W, 7, '[Identificacao."URL"]', name='URLConsulta', size=6, align='center', shrink=True),
           text(0, 11, W, 4, '[Identificacao."Chave"]', name='ChaveAcesso', size=6.5, align='center', shrink=True),
           text(0, 15.5, W, 10, '[Destinatario."Consumidor"]', name='Consumidor', size=6.5, align='center', shrink=True, frame='top'),
           text(0, 26, W, 8, 'NFC-e nº [Identificacao."NNF"] Série [Identificacao."Serie"] [Identificacao."DEmi"]\rProtocolo de autorização: [Parametros."nProt"]  [Parametros."dhRecbto"]', name='Memo25', size=6.5, bold=True, align='center', shrink=True, frame='top', date_format='dd/mm/yyyy hh:nn:ss'),
           '<picture name="ImgQrCode" left="18" top="35" width="36" height="36"/>',
           text(0, 72, W, 5, 'Consulta via leitor de QR Code', name='QrCodeRotulo', size=6, align='center', wrap=False)]
    bands.append(band('MasterData', 'BandaConsulta', 77, con, dataset='Identificacao'))
    s = [text(0, 1, W, 4, '[Parametros."Sistema"]', name='Creditos', size=5, align='center', shrink=True)]
    bands.append(band('ReportSummary', 'Resumo', 5, s))
    return report('DANFeNFCe', [page('Page1', 80, 297, bands, ml=4, mt=4, mr=4, mb=4)])

def simplificado():
    W = 92
    b = []
    # the logo prints only when there is one
    hd = [f'<picture name="ImgLogo" left="{W/2-15}" top="0" width="30" height="14" expr=\'Parametros."LogoCarregado"\'/>']
    bands = [band('PageHeader', 'PageHeader1', 15, hd)]
    em = [text(0, 0, W, 14, '[Emitente."XNome"]\rCNPJ: [Emitente."CNPJ"]  IE: [Emitente."IE"]\r[Emitente."DADOS_ENDERECO"]', name='EmitenteDados', size=6.5, align='center', shrink=True)]
    bands.append(band('MasterData', 'BandaEmitente', 15, em, dataset='Emitente'))
    c2 = cols(0, W, [1, 1])
    body = [text(0, 0, W, 9, 'DANFE SIMPLIFICADO - ETIQUETA', name='Titulo', size=10, bold=True, align='center', valign='center', frame='all', wrap=False),
            text(0, 9, W, 5, '0 - ENTRADA  1 - SAÍDA: [Identificacao."TpNF"]   Nº [Identificacao."NNF"]   SÉRIE [Identificacao."Serie"]', name='Numero', size=7.5, bold=True, align='center', shrink=True, frame='all'),
            f'<barcode name="CodigoBarras" left="2" top="15" width="{W-4}" height="13" type="code128" expr=\'Identificacao."Id"\'/>',
            box(0, 29, W, 7, 'CHAVE DE ACESSO', '[Identificacao."Chave"]', name='ChaveAcesso', size=7.5, bold=True, align='center'),
            box(0, 36, W, 7, '[Parametros."Contingencia_Descricao"]', '[Parametros."Contingencia_Valor"]', name='Protocolo', align='center'),
            box(0, 43, W, 7, 'NATUREZA DA OPERAÇÃO', '[Identificacao."NatOp"]', name='NaturezaOperacao'),
            box(c2[0][0], 50, c2[0][1], 7, 'DATA DA EMISSÃO', '[Identificacao."DEmi"]', name='DataEmissao', align='center'),
            box(c2[1][0], 50, c2[1][1], 7, 'VALOR TOTAL DA NOTA', 'R$ [CalculoImposto."VNF"]', name='ValorNota', align='center', bold=True, number_format=',0.00'),
            text(0, 58, W, 3, 'DESTINATÁRIO / REMETENTE', name='TituloDestinatario', size=6, bold=True, wrap=False, gap_y=0),
            box(0, 61, W, 7, 'NOME / RAZÃO SOCIAL', '[Destinatario."XNome"]', name='DestNome'),
            box(c2[0][0], 68, c2[0][1], 7, 'CNPJ / CPF', '[Destinatario."CNPJCPF"]', name='DestCNPJCPF'),
            box(c2[1][0], 68, c2[1][1], 7, 'INSCRIÇÃO ESTADUAL', '[Destinatario."IE"]', name='DestIE'),
            box(0, 75, W, 9, 'ENDEREÇO', '[Destinatario."XLgr"], [Destinatario."Nro"] [Destinatario."XCpl"] - [Destinatario."XBairro"] - [Destinatario."XMun"]/[Destinatario."UF"] - CEP [Destinatario."CEP"]', name='DestEndereco'),
            box(0, 84, W, 7, 'VALOR DO ICMS / ICMS ST', 'R$ [CalculoImposto."VICMS"] / R$ [CalculoImposto."VST"]', name='ValorICMS', number_format=',0.00'),
            text(0, 92, W, 22, '[Parametros."Mensagem0"]', name='MarcaDagua', size=12, bold=True, color='#A0A0A0', align='center', valign='center', shrink=True, visible_if='Trim(Parametros."Mensagem0") <> \'\''),
            ]
    bands.append(band('MasterData', 'BandaEtiqueta', 114, body, dataset='Identificacao'))
    bands.append(band('ReportSummary', 'Resumo', 4, [text(0, 0, W, 4, '[Parametros."Sistema"]', name='Creditos', size=5, align='right', shrink=True)]))
    return report('DANFeSimplificado-Etiqueta', [page('Page1', 100, 150, bands, ml=4, mt=4, mr=4, mb=4)])

def eventos():
    W = 197
    b = []
    c3 = cols(0, W, [1, 1, 1])
    ev = [text(0, 0, W, 10, '[Eventos."DescricaoTipoEvento"]', name='TituloEvento', size=12, bold=True, align='center', valign='center', frame='all', shrink=True),
          text(0, 10, W, 5, 'Não possui valor fiscal. Simples representação do evento indicado abaixo. Para comprovar, consulte no portal da NF-e.', name='Aviso', size=6.5, align='center', shrink=True, frame='all'),
          titulo(0, 16, W, 'NOTA FISCAL ELETRÔNICA', 'TituloNota'),
          box(0, 19, 20, 7, 'MODELO', '[Eventos."Modelo"]', name='Modelo', align='center'),
          box(20, 19, 20, 7, 'SÉRIE', '[Eventos."Serie"]', name='Serie', align='center'),
          box(40, 19, 30, 7, 'NÚMERO', '[Eventos."Numero"]', name='NumeroNota', align='center'),
          box(70, 19, 25, 7, 'MÊS / ANO DA EMISSÃO', '[Eventos."MesAno"]', name='MesAno', align='center'),
          box(95, 19, W - 95, 7, 'CHAVE DE ACESSO', '[Eventos."ChaveAcesso"]', name='ChaveAcesso', bold=True, align='center'),
          f'<barcode name="CodigoBarras" left="{W/2-55}" top="27" width="110" height="12" type="code128" expr=\'Eventos."Barras"\'/>',
          titulo(0, 40, W, 'EVENTO', 'TituloDadosEvento'),
          box(0, 43, 22, 7, 'ÓRGÃO', '[Eventos."cOrgao"]', name='Orgao', align='center'),
          box(22, 43, 60, 7, 'AMBIENTE', '[Eventos."tpAmb"]', name='Ambiente'),
          box(82, 43, 45, 7, 'DATA E HORA DO EVENTO', '[Eventos."dhEvento"]', name='DataEvento', align='center', date_format='dd/mm/yyyy hh:nn:ss'),
          box(127, 43, 20, 7, 'EVENTO', '[Eventos."TipoEvento"]', name='TipoEvento', align='center'),
          box(147, 43, 35, 7, 'DESCRIÇÃO', '[Eventos."DescEvento"]', name='DescEvento'),
          box(182, 43, 15, 7, 'SEQUÊNCIA', '[Eventos."nSeqEvento"]', name='Sequencia', align='center'),
          box(0, 50, 22, 7, 'VERSÃO', '[Eventos."versaoEvento"]', name='Versao', align='center'),
          box(22, 50, 100, 7, 'STATUS', '[Eventos."cStat"] - [Eventos."xMotivo"]', name='Status'),
          box(122, 50, 35, 7, 'PROTOCOLO', '[Eventos."nProt"]', name='ProtocoloEvento', align='center'),
          box(157, 50, 40, 7, 'DATA E HORA DO REGISTRO', '[Eventos."dhRegEvento"]', name='DataRegistro', align='center', date_format='dd/mm/yyyy hh:nn:ss'),
          ]
    just = [box(0, 58, W, 30, 'JUSTIFICATIVA', '[Eventos."xJust"]', name='Justificativa', size=8, visible_if='Trim(Eventos."xJust") <> \'\''),
            box(0, 58, W, 30, 'CONDIÇÕES DE USO', '[Eventos."xCondUso"]', name='CondicoesUso', size=6.5, visible_if='Trim(Eventos."xCondUso") <> \'\''),
            box(0, 89, W, 30, 'CORREÇÃO', '[Eventos."xCorrecao"]', name='Correcao', size=8, visible_if='Trim(Eventos."xCorrecao") <> \'\'')]
    # the note's parties, when the event comes with its note
    nota = [titulo(0, 121, W, 'EMITENTE', 'TituloEmitente', visible_if="PossuiNFe = 'S'"),
            box(0, 124, 120, 7, 'NOME / RAZÃO SOCIAL', '[Emitente."XNome"]', name='EmitenteNome', visible_if="PossuiNFe = 'S'"),
            box(120, 124, 77, 7, 'CNPJ / CPF', '[Emitente."CNPJ"]', name='EmitenteCNPJ', visible_if="PossuiNFe = 'S'"),
            box(0, 131, W, 7, 'ENDEREÇO', '[Emitente."DADOS_ENDERECO"]', name='EmitenteEndereco', visible_if="PossuiNFe = 'S'"),
            titulo(0, 139, W, 'DESTINATÁRIO / REMETENTE', 'TituloDestinatario', visible_if="PossuiNFe = 'S'"),
            box(0, 142, 120, 7, 'NOME / RAZÃO SOCIAL', '[Destinatario."XNome"]', name='DestNome', visible_if="PossuiNFe = 'S'"),
            box(120, 142, 77, 7, 'CNPJ / CPF', '[Destinatario."CNPJCPF"]', name='DestCNPJCPF', visible_if="PossuiNFe = 'S'"),
            box(0, 149, W, 7, 'ENDEREÇO', '[Destinatario."XLgr"], [Destinatario."Nro"] - [Destinatario."XBairro"] - [Destinatario."XMun"]/[Destinatario."UF"]', name='DestEndereco', visible_if="PossuiNFe = 'S'")]
    ev_full = band('MasterData', 'BandaEventos', 157, ev + just + nota, dataset='Eventos', new_page=True)
    bands = [ev_full, band('PageFooter', 'PageFooter1', 4, [text(0, 0, W, 4, '[Parametros."Sistema"]   Página [Page]/[TotalPages]', name='Creditos', size=5.5, align='right', shrink=True)])]
    return report('EVENTOS', [page('Page1', 210, 297, bands)], variables=[('PossuiNFe', "'N'")])

def inutilizacao():
    W = 197
    c = [text(0, 0, W, 10, 'INUTILIZAÇÃO DE NUMERAÇÃO DA NF-e', name='Titulo', size=12, bold=True, align='center', valign='center', frame='all', wrap=False),
         text(0, 10, W, 5, 'Não possui valor fiscal. Simples representação do pedido de inutilização homologado. Para comprovar, consulte no portal da NF-e.', name='Aviso', size=6.5, align='center', shrink=True, frame='all'),
         titulo(0, 16, W, 'CONTRIBUINTE', 'TituloContribuinte'),
         box(0, 19, 60, 7, 'CNPJ', '[Inutilizacao."CNPJ"]', name='CNPJ'),
         box(60, 19, 20, 7, 'UF', '[Inutilizacao."cUF"]', name='UF', align='center'),
         box(80, 19, W - 80, 7, 'AMBIENTE', '[Inutilizacao."TpAmb"]', name='Ambiente'),
         titulo(0, 27, W, 'NUMERAÇÃO INUTILIZADA', 'TituloNumeracao'),
         box(0, 30, 25, 7, 'MODELO', '[Inutilizacao."Modelo"]', name='Modelo', align='center'),
         box(25, 30, 25, 7, 'SÉRIE', '[Inutilizacao."Serie"]', name='Serie', align='center'),
         box(50, 30, 25, 7, 'ANO', '[Inutilizacao."Ano"]', name='Ano', align='center'),
         box(75, 30, 40, 7, 'NÚMERO INICIAL', '[Inutilizacao."nNFIni"]', name='NumeroInicial', align='center'),
         box(115, 30, 40, 7, 'NÚMERO FINAL', '[Inutilizacao."nNFFin"]', name='NumeroFinal', align='center'),
         box(155, 30, 42, 7, 'VERSÃO', '[Inutilizacao."versao"]', name='Versao', align='center'),
         box(0, 37, W, 24, 'JUSTIFICATIVA', '[Inutilizacao."xJust"]', name='Justificativa', size=8),
         titulo(0, 62, W, 'RETORNO DA SEFAZ', 'TituloRetorno'),
         box(0, 65, 70, 7, 'PROTOCOLO', '[Inutilizacao."nProt"]', name='Protocolo', align='center'),
         box(70, 65, 60, 7, 'DATA E HORA DO RECEBIMENTO', '[Inutilizacao."dhRecbto"]', name='DataRecebimento', align='center', date_format='dd/mm/yyyy hh:nn:ss'),
         box(130, 65, 67, 7, 'APLICATIVO', '[Inutilizacao."verAplic"]', name='Aplicativo', align='center'),
         box(0, 72, W, 7, 'STATUS', '[Inutilizacao."cStat"] - [Inutilizacao."xMotivo"]', name='Status'),
         box(0, 79, W, 7, 'IDENTIFICAÇÃO', '[Inutilizacao."ID"]', name='Identificacao'),
         text(0, 88, W, 4, '[Parametros."Sistema"]', name='Creditos', size=5.5, align='right', shrink=True)]
    bands = [band('MasterData', 'BandaInutilizacao', 92, c, dataset='Inutilizacao')]
    return report('INUTILIZACAO', [page('Page1', 210, 297, bands)])

if __name__ == '__main__':
    out = sys.argv[1]
    open(out + '/DANFeNFCe.fr3', 'w').write(nfce())
    open(out + '/DANFeSimplificado-Etiqueta.fr3', 'w').write(simplificado())
    open(out + '/EVENTOS.fr3', 'w').write(eventos())
    open(out + '/INUTILIZACAO.fr3', 'w').write(inutilizacao())
