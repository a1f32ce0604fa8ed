/*
 * Builds the XML texts the CT-e tests feed to the component, and checks the XML it produces.
 * Documents and events are signed through the component's own SSL(), so ConfigurarAssinatura has
 * to run on it before any function whose name ends in Assinado. The Proc functions wrap a signed
 * text with a protocol or a result, while the others join fixed text and arguments without
 * signing. The values passed in go into the XML unescaped, so a message with an ampersand must
 * arrive already escaped.
 */
#include "cte/component/testsupport/CTeEventosFixtures.h"

#include "cte/component/ZUZaCTe.h"
#include "dfe/core/testsupport/MensagensSefazTeste.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/net/testsupport/ServidorTeste.h"

namespace teste_cte_eventos {

namespace {

// An XML declaration may stand only at the start of a document, so it is cut off before the signed
// text is put inside cteProc or procEventoCTe. Text that does not begin with one comes back
// unchanged.
std::string SemDeclaracao(const std::string& s) {
  if (s.rfind("<?xml", 0) != 0) return s;
  return s.substr(s.find("?>") + 2);
}

}  // namespace

void ConfigurarAssinatura(cte::TZUZaCTe& c) {
  TConfiguracoes& cfg = c.Configuracoes();
  cfg.Geral().SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
  cfg.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  cfg.Certificados().SetDadosPFX(teste_rede::Pki().PfxBytes("cliente"));
  cfg.Certificados().SetSenha(teste_rede::Pki().SenhaPfx);
  cfg.Arquivos().SetPathSchemas(std::string(TESSALY_SOURCE_DIR) + "/Schemas/CTe");
}

std::string Chave(const std::string& digitos43) {
  int dv = 0;
  // The digit comes back through dv. The key is joined as text, which keeps its length whatever
  // digits it starts with.
  CalcularDigitoChaveAcesso(dv, digitos43);
  return digitos43 + std::to_string(dv);
}

std::string Substituir(std::string s, const std::string& de, const std::string& para) {
  size_t p = s.find(de);
  // When the text sought is absent, s comes back unchanged with no error, so a test that relies on
  // the change should make sure it took place.
  if (p != std::string::npos) s.replace(p, de.size(), para);
  return s;
}

std::string CTeAssinado(cte::TZUZaCTe& c, const std::string& chave) {
  // The Id is CTe followed by the key, and it belongs to the signed infCte. Changing anything
  // inside infCte after signing breaks the digest.
  const std::string doc =
      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe" + chave +
      "\"><ide><cUF>35</cUF><mod>57</mod><tpAmb>2</tpAmb><dhEmi>2026-12-10T08:00:00-03:00</dhEmi></"
      "ide><emit>"
      "<CNPJ>11222333000181</CNPJ><IE>111222333444</IE><xNome>TRANSPORTADORA TESTE</xNome>"
      "</emit><vPrest><vTPrest>870.40</vTPrest></vPrest></infCte></CTe>";
  return SemDeclaracao(c.SSL().Assinar(doc, "CTe", "infCte"));
}

std::string ProcCTeAssinado(cte::TZUZaCTe& c, const std::string& chave) {
  const std::string assinado = CTeAssinado(c, chave);
  return "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + assinado +
         "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic>"
         "<chCTe>" +
         chave +
         "</chCTe><dhRecbto>2026-12-10T08:01:00-03:00</dhRecbto><nProt>135260000000001</nProt>"
         "<digVal>x</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
         "</infProt></protCTe></cteProc>";
}

std::string EventoCTeAssinado(cte::TZUZaCTe& c, const std::string& chave) {
  // The Id joins ID, the event type, the key and the sequence in three digits: 610110 and 001
  // here, giving 55 characters with a 44-digit key. They must agree with tpEvento, chCTe and
  // nSeqEvento below.
  const std::string ev =
      "<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento "
      "Id=\"ID610110" +
      chave + "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" +
      chave +
      "</chCTe><dhEvento>2026-12-11T09:00:00-03:00</dhEvento><tpEvento>610110</tpEvento>"
      "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"><evPrestDesacordo>"
      "<descEvento>Prestacao do Servico em Desacordo</descEvento><indDesacordoOper>1"
      "</indDesacordoOper><xObs>Servico nao contratado pela empresa</xObs></evPrestDesacordo>"
      "</detEvento></infEvento></eventoCTe>";
  return SemDeclaracao(c.SSL().Assinar(ev, "eventoCTe", "infEvento"));
}

std::string ProcEventoCTeAssinado(cte::TZUZaCTe& c, const std::string& chave) {
  // Dropping the declaration after signing keeps the signature valid: infEvento remains in the
  // same namespace, now inherited from procEventoCTe, so its canonical form and digest do not
  // change.
  std::string ev = EventoCTeAssinado(c, chave);
  // inside procEventoCTe the event takes the namespace of its parent
  ev = Substituir(ev, " xmlns=\"http://www.portalfiscal.inf.br/cte\"", "");
  return "<procEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + ev +
         "<retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE"
         "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e "
         "vinculado a CT-e</xMotivo><chCTe>" +
         chave +
         "</chCTe><tpEvento>610110</tpEvento><xEvento>Prestacao do Servico em Desacordo</xEvento>"
         "<nSeqEvento>1</nSeqEvento><dhRegEvento>2026-12-11T09:00:05-03:00</dhRegEvento><nProt>"
         "135260000000077</nProt></infEvento></retEventoCTe></procEventoCTe>";
}

std::string ResCTe(const std::string& chave) {
  // The vTPrest here is 99.90 while CTeAssinado gives 870.40, so the amount shows whether a value
  // came from the summary or from the document.
  return "<resCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><chCTe>" + chave +
         "</chCTe><CNPJ>11222333000181</CNPJ><xNome>TRANSPORTADORA TESTE</xNome><IE>111222333444"
         "</IE><dhEmi>2026-12-10T08:00:00-03:00</dhEmi><vTPrest>99.90</vTPrest><cSitCTe>1"
         "</cSitCTe></resCTe>";
}

std::string RetEventoCTe(const std::string& chave, int cStat, const std::string& xMotivo,
                         const std::string& tpEvento, const std::string& nProt) {
  // Only status 135 carries nProt; for any other cStat the argument is ignored and the element
  // left out. The registration time is written in both cases.
  return "<retEventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infEvento>"
         "<tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><chCTe>" + chave +
         "</chCTe><tpEvento>" + tpEvento +
         "</tpEvento><xEvento>Evento</xEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
         "2026-12-11T09:00:05-03:00</dhRegEvento>" +
         (cStat == 135 ? "<nProt>" + nProt + "</nProt>" : std::string()) +
         "</infEvento></retEventoCTe>";
}

// Entre("k=12;", "=", ";") finds the first mark at 1, starts at 2, meets the second at 4 and
// returns "12". An empty result can also mean that the two marks are adjacent.
std::string Entre(const std::string& s, const std::string& a, const std::string& b) {
  size_t i = s.find(a);
  if (i == std::string::npos) return "";
  i += a.size();
  const size_t f = s.find(b, i);
  return f == std::string::npos ? "" : s.substr(i, f - i);
}

std::string RetConsSitCTe(int cStat, const std::string& xMotivo, const std::string& resto,
                          const std::string& atributos) {
  // A non-empty atributos must begin with a space, because it is placed right after the closing
  // quote of xmlns.
  return "<retConsSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\"" + atributos +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><cUF>35</cUF>" + resto +
         "</retConsSitCTe>";
}

std::string ProtCTe(const std::string& chave, const std::string& digVal, int cStat) {
  // It declares no namespace and takes that of the element it is placed in, for instance when
  // passed as resto to RetConsSitCTe. The xMotivo text does not vary with cStat.
  return "<protCTe versao=\"4.00\"><infProt Id=\"CTe135260000000001\"><tpAmb>2</tpAmb><verAplic>"
         "SEFAZ-TESTE</verAplic><chCTe>" +
         chave +
         "</chCTe><dhRecbto>2026-12-10T08:01:00-03:00</dhRecbto><nProt>135260000000001</nProt>"
         "<digVal>" +
         digVal + "</digVal><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>";
}

std::string ErrosXsdCTe(const std::string& Xml, const std::string& Xsd) {
  const std::string arq = mensagens::ArquivoTemporario("xsd-cte.xml", Xml);
  std::string saida;
  const int rc =
      mensagens::Rodar("xmllint --noout --nonet --schema " + std::string(TESSALY_SOURCE_DIR) +
                           "/Schemas/CTe/" + Xsd + " " + arq,
                       saida);
  std::remove(arq.c_str());
  // The exit code decides, not the output, since xmllint prints a line for a valid file as well.
  return rc == 0 ? "" : saida;
}

std::string ErrosAssinaturaEvento(const std::string& Xml) {
  return mensagens::ErrosAssinatura(Xml, "infEvento", teste_rede::Pki().P("ca.pem"));
}

std::string DetalheComoDocumento(const std::string& Xml, const std::string& grupo) {
  // The opening tag is sought without attributes, so a group that has some gives an empty result.
  const size_t i = Xml.find("<" + grupo + ">");
  const std::string fim = "</" + grupo + ">";
  const size_t f = Xml.find(fim);
  if (i == std::string::npos || f == std::string::npos) return "";
  // The 2 stands for the angle brackets of the opening tag. For a two-letter group at i = 0 whose
  // closing tag is at f = 6, the body starts at 4 and has 6 - 0 - 2 - 2 = 2 characters.
  std::string corpo = Xml.substr(i + grupo.size() + 2, f - i - grupo.size() - 2);
  return kDecl + "<" + grupo + " xmlns=\"http://www.portalfiscal.inf.br/cte\">" + corpo + fim;
}

}  // namespace teste_cte_eventos
