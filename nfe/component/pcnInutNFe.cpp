#include "nfe/component/pcnInutNFe.h"

#include <exception>

#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConsCad.h"
#include "dfe/xml/pcnRetConsStatServ.h"
#include "platform/ZUZaUtil.h"

bool TinutNFe::GerarXML() {
  using enum TpcnTipoCampo;
  std::string D = SomenteNumeros(CNPJ);
  const std::string documento = D;
  if (cUF == 51 && D.size() == 11) D = "000" + D;
  ID = "ID" + IntParaTextoComZeros(cUF, 2) + IntParaTextoComZeros(ano, 4).substr(2, 2) + D +
       IntParaTextoComZeros(modelo, 2) + IntParaTextoComZeros(serie, 3) +
       IntParaTextoComZeros(nNFIni, 9) + IntParaTextoComZeros(nNFFin, 9);

  TGerador& G = Gerador;
  G.ArquivoFormatoXML.clear();
  G.wGrupo(std::string("inutNFe xmlns=\"") + kNamespaceNFe + "\" versao=\"" + Versao + "\"");
  G.wGrupo("infInut Id=\"" + ID + "\"");
  if (ID.size() < 43) G.wAlerta("DP04", "ID", "", "ID de inutilização inválido");
  G.wCampo(tcStr, "DP05", "tpAmb", 1, 1, 1, TipoAmbienteParaCodigo(tpAmb),
           "Identificação do Ambiente");
  G.wCampo(tcStr, "DP06", "xServ", 10, 10, 1, "INUTILIZAR", "Descrição do serviço");
  G.wCampo(tcInt, "DP07", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
  if (!CodigoUFValido(cUF))
    G.wAlerta("DP07", "cUF", "Código do UF (Unidade da Federação)", "Conteúdo inválido");
  if (ano > 2000) ano -= 2000;
  G.wCampo(tcInt, "DP08", "ano", 2, 2, 1, ano, "Ano");
  if (cUF == 51) {
    G.wCampoCNPJCPF("DP09", "DP09", documento, true, true);
  } else {
    G.wCampo(tcStr, "DP09", "CNPJ", 14, 14, 1, documento, "CNPJ(MF)");
    if (!CNPJValido(CNPJ)) G.wAlerta("DP09", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  }
  G.wCampo(tcInt, "DP10", "mod", 2, 2, 1, modelo, "Modelo");
  G.wCampo(tcInt, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
  G.wCampo(tcInt, "DP12", "nNFIni", 1, 9, 1, nNFIni, "Numero inicial");
  G.wCampo(tcInt, "DP13", "nNFFin", 1, 9, 1, nNFFin, "Numero final");
  if (nNFFin < nNFIni)
    G.wAlerta("DP13", "nNFFin", "Numero final", "O numero final não pode ser menor que o inicial");
  G.wCampo(tcStr, "CP14", "xJust", 15, 255, 1, QuebrasComoPontoEVirgula(xJust), "Justificativa");
  G.wGrupo("/infInut");
  if (!signature.URI.empty()) {
    signature.Gerador.Opcoes.IdentarXML = G.Opcoes.IdentarXML;
    signature.GerarXML();
    G.ArquivoFormatoXML += signature.Gerador.ArquivoFormatoXML;
  }
  G.wGrupo("/inutNFe");
  return G.ListaDeAlertas.empty();
}

std::string TinutNFe::ObterNomeArquivo() const { return SomenteNumeros(ID) + "-ped-inu.xml"; }

bool TinutNFe::LerXML(const std::string& CaminhoArquivo) {
  TLeitor arquivo;
  arquivo.CarregarArquivo(CaminhoArquivo);
  return LerXMLFromString(arquivo.Arquivo);
}

bool TinutNFe::LerXMLFromString(const std::string& AXML) {
  using enum TpcnTipoCampo;
  try {
    TLeitor& L = Leitor;
    L.Arquivo = TextoParaUTF8(AXML);
    L.Grupo = L.Arquivo;
    if (!L.rExtrai(1, "infInut").empty()) {
      XML = AXML;
      ID = L.rAtributo("Id", "infInut");
      Versao = L.rAtributo("versao", "infInut");
      bool informado = false;
      tpAmb = LerTipoAmbiente(L.rCampo(tcStr, "tpAmb").AsString(), informado);
      cUF = L.rCampo(tcInt, "cUF").AsInteger();
      ano = L.rCampo(tcInt, "ano").AsInteger();
      CNPJ = L.rCampo(tcStr, "CNPJ").AsString();
      if (cUF == 51 && CNPJ.empty()) CNPJ = L.rCampo(tcStr, "CPF").AsString();
      modelo = L.rCampo(tcInt, "mod").AsInteger();
      serie = L.rCampo(tcInt, "serie").AsInteger();
      nNFIni = L.rCampo(tcInt, "nNFIni").AsInteger();
      nNFFin = L.rCampo(tcInt, "nNFFin").AsInteger();
      xJust = L.rCampo(tcStr, "xJust").AsString();
    }
    if (!L.rExtrai(1, "Signature").empty()) {
      signature.URI = L.rAtributo("URI", "Reference");
      signature.DigestValue = L.rCampo(tcStr, "DigestValue").AsString();
      signature.SignatureValue = L.rCampo(tcStr, "SignatureValue").AsString();
      signature.X509Certificate = L.rCampo(tcStr, "X509Certificate").AsString();
    }
  } catch (const std::exception&) {
    return false;
  }

  TRetInutNFe r;
  r.Leitor.Arquivo = Leitor.Arquivo;
  const bool ok = r.LerXml();
  if (ID.empty()) {
    ID = r.Id;
    tpAmb = r.tpAmb;
  }
  RetInutNFe.Id = r.Id;
  RetInutNFe.tpAmb = r.tpAmb;
  RetInutNFe.tpAmbInformado = r.tpAmbInformado;
  RetInutNFe.verAplic = r.verAplic;
  RetInutNFe.cStat = r.cStat;
  RetInutNFe.xMotivo = r.xMotivo;
  RetInutNFe.cUF = r.cUF;
  RetInutNFe.xJust = r.xJust;
  RetInutNFe.ano = r.ano;
  RetInutNFe.CNPJ = r.CNPJ;
  RetInutNFe.Modelo = r.Modelo;
  RetInutNFe.Serie = r.Serie;
  RetInutNFe.nNFIni = r.nNFIni;
  RetInutNFe.nNFFin = r.nNFFin;
  RetInutNFe.dhRecbto = r.dhRecbto;
  RetInutNFe.nProt = r.nProt;
  return ok;
}
