#pragma once
// The ABRASF 1.00 SOAP variants as their tests see them: each provider's loopback set-up, the
// shape its server answers in (the canned ABRASF answers of testdata/respostas wrapped as that
// server does) and where its message stands in a request. Header-only, for the family's tests.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/abrasfv1soap/BHISS.Provider.h"
#include "nfse/providers/abrasfv1soap/DBSeller.Provider.h"
#include "nfse/providers/abrasfv1soap/FISSLex.Provider.h"
#include "nfse/providers/abrasfv1soap/geNFe.Provider.h"
#include "nfse/providers/abrasfv2/testsupport/ABRASFv2Teste.h"

namespace teste_variantes {

using teste_nfse::TRespostaNFSe;

inline const std::string kPasta =
    std::string(TESSALY_SOURCE_DIR) + "/nfse/providers/abrasfv1soap/testdata/";

// How a server puts the ABRASF answer in its reply.
enum class TEnvolucro {
  Escapado,   // escaped text of an element (Parte) of the operation's response
  Renomeado,  // the answer's children in an element named Parte (the .NET "...Result")
  Direto,     // the answer itself inside the operation's response
  FISSLex     // the answer one level deeper, lower-case names
};

struct TVariante {
  TnfseProvedor Provedor;
  const char* Nome;
  const char* Arquivos;  // prefix of its golden requests
  int Municipio;
  TEnvolucro Envolucro;
  const char* Parte;    // the element of the reply (Escapado), of the request's message
  const char* Esquema;  // the package's schema file, or empty when none was handed over
  const char* Params;   // the provider section's extra lines ("Chave=valor;...")
};

inline const char* const kABRASFv1 = "abrasf_v1.00/nfse.xsd";

struct TVarianteTeste : TVariante {
  const char* ParteEnvio;  // the request's part holding the message; empty: a bare body
};

inline const std::vector<TVarianteTeste>& Variantes() {
  static const std::vector<TVarianteTeste> v = {
      {{TnfseProvedor::proBHISS, "BHISS", "bhiss", 3106200, TEnvolucro::Escapado, "outputXML",
        "BHISS/1.00/nfse.xsd", ""},
       "nfseDadosMsg"},
      {{TnfseProvedor::proCIGA, "CIGA", "ciga", 3106200, TEnvolucro::Escapado, "outputXML", "", ""},
       "nfseDadosMsg"},
      {{TnfseProvedor::proDBSeller, "DBSeller", "dbseller", 4317103, TEnvolucro::Escapado, "return",
        kABRASFv1, ""},
       "xml"},
      {{TnfseProvedor::proContass, "Contass", "contass", 4317103, TEnvolucro::Escapado, "return",
        kABRASFv1, ""},
       "xml"},
      {{TnfseProvedor::proFISSLex, "FISSLex", "fisslex", 5107602, TEnvolucro::FISSLex, "",
        kABRASFv1, ""},
       "?"},
      {{TnfseProvedor::progeNFe, "geNFe", "genfe", 3106200, TEnvolucro::Escapado, "outputXML", "",
        ""},
       "inputXML"},
      {{TnfseProvedor::proGovBR, "GovBR", "govbr", 3106200, TEnvolucro::Escapado, "outputXML",
        kABRASFv1, ""},
       "tem:xmlEnvio"},
      {{TnfseProvedor::proHorus, "Horus", "horus", 3106200, TEnvolucro::Escapado, "return", "",
        "Params=AliasCidade:cidade"},
       "xml"},
      {{TnfseProvedor::proISSCuritiba, "ISSCuritiba", "isscuritiba", 4106902, TEnvolucro::Renomeado,
        "", "ISSCuritiba/1.00/nfse.xsd", ""},
       ""},
      {{TnfseProvedor::proISSIntel, "ISSIntel", "issintel", 3106200, TEnvolucro::Direto, "", "",
        "ProNameSpace=urn:issintel;HomNameSpace=urn:issintel:homologacao;"
        "ProSoapAction=urn:issintel#;HomSoapAction=urn:issintel:homologacao#"},
       ""},
      {{TnfseProvedor::proISSNatal, "ISSNatal", "issnatal", 2408102, TEnvolucro::Escapado,
        "outputXML", "", ""},
       "nfseDadosMsg"},
  };
  return v;
}

// The row of a provider.
inline const TVarianteTeste& Variante(TnfseProvedor AProvedor) {
  for (const TVarianteTeste& v : Variantes())
    if (v.Provedor == AProvedor) return v;
  throw std::runtime_error("provedor fora da tabela");
}

inline std::vector<std::string> Linhas(const std::string& ATexto) {
  std::vector<std::string> r;
  size_t i = 0;
  while (i < ATexto.size()) {
    size_t f = ATexto.find(';', i);
    if (f == std::string::npos) f = ATexto.size();
    if (f > i) r.push_back(ATexto.substr(i, f - i));
    i = f + 1;
  }
  return r;
}

inline std::string Resposta(const std::string& ANome, const std::string& ANumero = "777") {
  return SubstituirTexto(teste_rede::LerArquivo(kPasta + "respostas/" + ANome + ".xml"),
                         "{{NUMERO}}", ANumero);
}

// The answer's root element renamed, its children kept.
inline std::string Renomear(const std::string& AResposta, const std::string& ANome) {
  const size_t a = AResposta.find('>');
  const size_t f = AResposta.rfind("</");
  return "<" + ANome + ">" + AResposta.substr(a + 1, f - a - 1) + "</" + ANome + ">";
}

// The SOAP reply of a server of that shape for the service whose reply element (FISSLex) or
// result element (Renomeado) is AElemento.
inline TRespostaNFSe Envolver(const TVariante& v, const std::string& AResposta,
                              const std::string& AElemento = "") {
  std::string corpo;
  switch (v.Envolucro) {
    case TEnvolucro::Escapado:
      corpo = std::string("<ws:Resposta xmlns:ws=\"urn:x\"><") + v.Parte + ">" +
              CodificarEntidadesXML(AResposta) + "</" + v.Parte + "></ws:Resposta>";
      break;
    case TEnvolucro::Renomeado:
      corpo =
          "<Resposta xmlns=\"urn:x\">" + Renomear(AResposta, AElemento + "Result") + "</Resposta>";
      break;
    case TEnvolucro::Direto:
      corpo = "<urn:Resposta xmlns:urn=\"urn:x\">" + AResposta + "</urn:Resposta>";
      break;
    case TEnvolucro::FISSLex:
      // the batch and the cancellation keep the ABRASF element under the lower-case one
      corpo = "<Resposta>" +
              (AElemento == "Enviarloterpsresposta" || AElemento == "Cancelarnfseresposta"
                   ? "<" + AElemento + ">" + AResposta + "</" + AElemento + ">"
                   : Renomear(AResposta, AElemento)) +
              "</Resposta>";
      break;
  }
  return TRespostaNFSe::ComEnvelope(
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
      corpo + "</soap:Body></soap:Envelope>");
}

// The element of that local name (or qualified name), first in document order.
inline const TZUZaXmlNode* Procurar(const TZUZaXmlNode* ANo, const std::string& ANome) {
  if (!ANo) return nullptr;
  if (ANo->LocalName() == ANome || ANo->Name() == ANome) return ANo;
  for (int i = 0; i < ANo->Childrens().Count(); ++i)
    if (const TZUZaXmlNode* n = Procurar(&ANo->Childrens()[i], ANome)) return n;
  return nullptr;
}

// The message a request carries: the text of its part, or (a bare body) the operation
// element's first child.
inline std::string Mensagem(const std::string& AEnvelope, const std::string& AParte) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AEnvelope);
  if (!AParte.empty()) {
    const TZUZaXmlNode* n = Procurar(d.Root(), AParte.substr(AParte.find(':') + 1));
    return n ? n->Content() : "";
  }
  const TZUZaXmlNode* corpo = Procurar(d.Root(), "Body");
  if (!corpo || corpo->Childrens().Count() == 0) return "";
  const TZUZaXmlNode& op = corpo->Childrens()[0];
  return op.Childrens().Count() ? op.Childrens()[0].OuterXml() : "";
}

// Empty when xmlsec1 verifies the text's signature against the test authority, references
// resolved through the attribute AId of the elements the ABRASF messages sign.
inline std::string VerificarAssinatura(const std::string& AXml, const std::string& AId) {
  teste_nfse::TArquivoTeste arquivo(AXml);
  // the messages declare their namespace as the default one in their first tag
  const size_t a = AXml.find(" xmlns=\"");
  const size_t f = a == std::string::npos ? a : AXml.find('"', a + 8);
  const std::string ns = f == std::string::npos ? "" : AXml.substr(a + 8, f - a - 8);
  std::vector<std::string> argv = {"xmlsec1", "--verify"};
  for (const char* no : {"LoteRps", "InfRps", "InfPedidoCancelamento", "Prestador"}) {
    argv.insert(argv.end(), {"--id-attr:" + AId, ns + ":" + no});
  }
  argv.insert(argv.end(), {"--trusted-pem", teste_rede::Pki().P("ca.pem"), arquivo.Nome});
  const int rc = teste_rede::Executar(argv);
  return rc == 0 ? "" : "xmlsec1 recusou:\n" + AXml;
}

class TVariantesTeste : public teste_nfse::TNFSeServidorFixture {
 protected:
  void SetUp() override {
    TNFSeServidorFixture::SetUp();
    RegistrarProvedoresBHISS();
    RegistrarProvedoresDBSeller();
    RegistrarProvedorFISSLex();
    RegistrarProvedoresgeNFe();
  }
  void Preparar(const TVariante& v, const std::string& AEndereco = "/ws") {
    Servidor().Apontar(comp);
    const std::string url = Servidor().Base() + AEndereco;
    std::vector<std::string> ini = {"[" + std::string(v.Nome) + "]", "ProRecepcionar=" + url,
                                    "HomRecepcionar=" + url};
    for (const std::string& l : Linhas(v.Params)) ini.push_back(l);
    for (const std::string& l :
         {"[" + std::to_string(v.Municipio) + "]", std::string("Nome=Cidade"), std::string("UF=MG"),
          "Provedor=" + std::string(v.Nome)})
      ini.push_back(l);
    comp.Configuracoes().WebServices().Params() = ini;
    TGeralConfNFSe& g = comp.Configuracoes().Geral();
    g.Emitente.CNPJ = "11222333000181";
    g.Emitente.InscMun = "12345";
    g.SetCodigoMunicipio(v.Municipio);
    g.SetSalvar(false);
    comp.Configuracoes().WebServices().SetSalvar(false);
    comp.Configuracoes().Arquivos().SetSalvar(true);
    comp.Aguardar = [](unsigned) {};
    comp.SetProvedor(v.Provedor, TVersaoNFSe::ve100);
    // the loopback service always asks for the client certificate, which geNFe and GovBr
    // do not present over HTTPS
    comp.Provider()->ConfigGeral().UseCertificateHTTP = true;
  }
  // Note k of the ABRASF fixtures with the hostile texts, as RPS 101 series A.
  void CarregarNota(int k = 0) {
    TNotaFiscal& n = comp.NotasFiscais().New();
    teste_abrasf::PreencherNota(k, n.NFSe());
    n.NFSe().DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    n.NFSe().ConstrucaoCivil = TDadosConstrucaoCivil();
    n.NFSe().Tomador.RazaoSocial = teste_nfse::kTextoHostil;
    n.NFSe().Servico.Discriminacao = teste_nfse::kTextoHostil;
  }
  TRAZeROVaZ comp;
};

}  // namespace teste_variantes
