/*
 * Reads fields out of ABRASF XML and assembles the XML text of requests, keeping no state between
 * calls. Readers go through Filho, so a missing element or a null node gives an empty or zero
 * value instead of an error. For requests, Prefixos works out prefixes and declarations,
 * Parametros copies them into a TNFSeParamsResponse, and the group writers join those strings with
 * no separators. Checks on required input come before P is filled: on failure they add an error to
 * the response and return false, so P is usable only after true.
 */
#include "nfse/providers/frame/ABRASF.Comum.h"

#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "platform/ZUZaUtil.h"

namespace abrasf {

// An absent element and an empty one both give an empty string; a caller that must tell them apart
// has to use Filho.
std::string Texto(No n, const std::string& nome) {
  No f = Filho(n, nome);
  return f ? Trim(f->Content()) : std::string();
}

TDateTime Data(No n, const std::string& nome, TZUZaTipoCampo tipo) {
  No f = Filho(n, nome);
  return f ? ConteudoNodePorTipo(f, tipo).AsDateTime() : TDateTime();
}

TDecimal Valor(No n, const std::string& nome, TZUZaTipoCampo tipo) {
  No f = Filho(n, nome);
  return f ? ConteudoNodePorTipo(f, tipo).AsDecimal() : TDecimal();
}

int Inteiro(No n, const std::string& nome) {
  No f = Filho(n, nome);
  return f ? ConteudoNodePorTipo(f, TZUZaTipoCampo::tcInt).AsInteger() : 0;
}

// The limit of nine digits keeps std::stoi in range: 999999999 fits a 32-bit int, while a
// ten-digit number may not and would throw.
int CodigoInteiro(const std::string& s) {
  std::string d = Trim(s);
  return EhNumerico(d) && d.size() <= 9 ? std::stoi(d) : 0;
}

// Makes one pass, so a text escaped twice loses one level: "&amp;amp;" ends as "&amp;".
std::string SemAmp(const std::string& s) { return SubstituirTexto(s, "&amp;", "&"); }

std::string DataIso(TDateTime d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
  return b;
}

TDateTime Competencia(No n, const std::string& nome) {
  const std::string c = Texto(n, nome);
  // Exactly seven characters with a separator at index 4: "2012-01" splits into year 2012 and
  // month 01, while a full date is longer and goes to Data.
  const bool anoMes = c.size() == 7 && (c[4] == '-' || c[4] == '/') && EhNumerico(c.substr(0, 4)) &&
                      EhNumerico(c.substr(5, 2));
  const int mes = anoMes ? std::stoi(c.substr(5, 2)) : 0;
  // A month out of range, as in "2012-13", is not rejected here but falls through to Data, whose
  // conversion raises. Missing text takes the same way and gives the zero date.
  if (anoMes && mes >= 1 && mes <= 12)
    return TDateTime::EncodeDate(std::stoi(c.substr(0, 4)), mes, 1);
  return Data(n, nome, TZUZaTipoCampo::tcDat);
}

namespace {

// Counts matching descendants at any depth, also inside another match, by local name so that the
// prefix does not matter. The node n itself is not counted.
int Contar(No n, const std::string& nome) {
  int total = 0;
  for (int i = 0; i < n->Childrens().Count(); ++i) {
    No f = &n->Childrens()[i];
    total += (f->LocalName() == nome ? 1 : 0) + Contar(f, nome);
  }
  return total;
}

}  // namespace

// Meant to run after the single note was not found: one match is already enough to raise, since it
// lies where the reader did not look.
void RecusarLote(No ARaiz, const std::string& AElemento, const std::string& ATipo) {
  if (!ARaiz) return;
  const int n = Contar(ARaiz, AElemento);
  if (n == 0) return;
  throw EZEVaVArException("O XML é um lote ou uma resposta (<" + ARaiz->LocalName() + ">) com " +
                          std::to_string(n) + " " + ATipo + ": esperava-se um só documento.");
}

TPrefixos Prefixos(const TConfigMsgDados& m, const TDocElement& E,
                   const std::string& ANameSpaceRps) {
  TPrefixos p;
  if (!E.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      p.NameSpace = " xmlns:" + m.Prefixo + "=\"" + EscaparXml(E.xmlns) + "\"";
      p.P1 = m.Prefixo + ":";
    } else {
      p.NameSpace = " xmlns=\"" + EscaparXml(E.xmlns) + "\"";
    }
  }
  // Copied before a second declaration can be appended below, so NameSpaceElemento keeps the
  // message's own namespace alone.
  p.NameSpaceElemento = p.NameSpace;
  const std::string& ns = ANameSpaceRps.empty() ? E.xmlns : ANameSpaceRps;
  if (!m.XmlRps.xmlns.empty()) {
    // With neither prefix set, a second declaration would repeat the xmlns attribute on the same
    // element, which is not well-formed XML. The RPS types then stay unprefixed under the first
    // declaration.
    if (m.XmlRps.xmlns != ns && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
      if (!m.PrefixoTS.empty()) {
        p.NameSpace += " xmlns:" + m.PrefixoTS + "=\"" + EscaparXml(m.XmlRps.xmlns) + "\"";
        p.P2 = m.PrefixoTS + ":";
      } else {
        // Reached only with Prefixo set and PrefixoTS empty: the message took a prefix, so the
        // default namespace is free for the RPS types and P2 stays empty.
        p.NameSpace += " xmlns=\"" + EscaparXml(m.XmlRps.xmlns) + "\"";
      }
    } else if (!m.PrefixoTS.empty()) {
      // The namespaces are equal here, so P2 gets its prefix without another declaration.
      p.P2 = m.PrefixoTS + ":";
    }
  }
  return p;
}

void NaoOferecido(TRAZeROVaZ& AComponente) {
  // Set before the throw, because nothing after it runs and the component would keep its previous
  // status.
  AComponente.SetStatus(TStatusRAVeZAZa::stNFSeIdle);
  throw EZEVaVArException("Serviço não implementado para este provedor.");
}

std::string RpsEmUmaLinha(const std::string& AXml) {
  std::string xml = AXml;
  // Only this copy is lowercased, so "UTF-8" and "utf-8" both match while the returned text keeps
  // its case.
  std::string inicio = Minusculas(xml.substr(0, 50));
  size_t enc = inicio.find("encoding");
  if (enc == std::string::npos || inicio.find("utf-8", enc) == std::string::npos)
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
  // Line breaks are deleted, not turned into spaces: "a\nb" becomes "ab", and indentation stays.
  return SubstituirTexto(SubstituirTexto(SubstituirTexto(xml, "\r\n", ""), "\r", ""), "\n", "");
}

// The declaration must start at the first character; with anything before it, or without a closing
// "?>", the text comes back unchanged.
std::string SemDeclaracao(const std::string& AXml) {
  if (AXml.rfind("<?xml", 0) != 0) return AXml;
  size_t fim = AXml.find("?>");
  return fim == std::string::npos ? AXml : AXml.substr(fim + 2);
}

void AdicionarMensagem(No M, TNFSeWebserviceResponse& R) {
  std::string msg = Texto(M, "Mensagem");
  if (msg.empty()) return;
  std::string cod = Texto(M, "Codigo");
  (cod.find("L000") != std::string::npos ? R.Alertas : R.Erros)
      .Adicionar(cod, msg, Texto(M, "Correcao"));
}

TNFSeParamsResponse Parametros(const TPrefixos& p, const std::string& ATagEnvio,
                               const std::string& AXml) {
  TNFSeParamsResponse P;
  P.Xml = AXml;
  P.TagEnvio = ATagEnvio;
  P.Prefixo = p.P1;
  P.Prefixo2 = p.P2;
  P.NameSpace = p.NameSpace;
  return P;
}

TNFSeParamsResponse ParametrosLote(TRAZeROVaZProvider& AProvider, const TPrefixos& p,
                                   const std::string& ATagEnvio, const std::string& ALista,
                                   const std::string& ANumeroLote) {
  TNFSeParamsResponse P =
      Parametros(p, ATagEnvio, SubstituirTexto(SubstituirTexto(ALista, "\r", ""), "\n", ""));
  P.NameSpace2 = AProvider.ConfigMsgDados().GerarNSLoteRps ? p.NameSpace : "";
  const TConfigWebServices& w = AProvider.ConfigWebServices();
  // The attribute starts with a space because GrupoLoteRps puts it straight after the element name
  // and the other attributes.
  if (!w.AtribVerLote.empty())
    P.Versao = " " + w.AtribVerLote + "=\"" + EscaparXml(w.VersaoDados) + "\"";
  P.IdAttr = AProvider.AtributoIdLote(ANumeroLote);
  return P;
}

// ANumeroLote is escaped as plain text, but AIdentificacao and P.Xml go in as they are and must
// already be XML. With no prefixes or attributes, batch "7" of 2 RPS gives
// <LoteRps><NumeroLote>7</NumeroLote>, the identification, <QuantidadeRps>2</QuantidadeRps> and
// the list.
std::string GrupoLoteRps(const TNFSeParamsResponse& P, const std::string& ANumeroLote,
                         const std::string& AIdentificacao, int AQuantidade) {
  const std::string& p1 = P.Prefixo;
  const std::string& p2 = P.Prefixo2;
  return "<" + p1 + "LoteRps" + P.NameSpace2 + P.IdAttr + P.Versao + ">" +
         Tag(p2, "NumeroLote", EscaparXml(ANumeroLote)) + AIdentificacao +
         Tag(p2, "QuantidadeRps", std::to_string(AQuantidade)) + Tag(p2, "ListaRps", P.Xml) + "</" +
         p1 + "LoteRps>";
}

bool ParametrosConsultaPorRps(TNFSeConsultaNFSeporRpsResponse& R, const TConfigMsgDados& m,
                              TNFSeParamsResponse& P) {
  if (R.NumeroRps.empty()) {
    R.Erros.Adicionar("X102", nfse_erros::X102);
    return false;
  }
  P = Parametros(Prefixos(m, m.ConsultarNFSeRps), m.ConsultarNFSeRps.DocElemento);
  return true;
}

bool ParametrosCancelamento(TRAZeROVaZProvider& AProvider, TNFSeCancelaNFSeResponse& R,
                            TPrefixos& p, TNFSeParamsResponse& P) {
  const TInfCancelamento& c = R.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    R.Erros.Adicionar("X108", nfse_erros::X108);
    return false;
  }
  if (c.CodCancelamento.empty()) {
    R.Erros.Adicionar("X109", nfse_erros::X109);
    return false;
  }
  const TConfigMsgDados& m = AProvider.ConfigMsgDados();
  p = Prefixos(m, m.CancelarNFSe);
  // TagEnvio and Xml stay empty here; p is also handed back, so the caller can use its prefixes
  // for the rest of the message.
  P = Parametros(p);
  const TEmitenteConfNFSe& e = AProvider.RAVeZAZa().Configuracoes().Geral().Emitente;
  P.IdAttr = AProvider.AtributoIdCancelamento(SomenteNumeros(e.CNPJ), SomenteNumeros(e.InscMun),
                                              c.NumeroNFSe);
  return true;
}

bool MotivoCancelamento(TRAZeROVaZProvider& AProvider, TNFSeCancelaNFSeResponse& R,
                        const std::string& APrefixo, TNFSeParamsResponse& P) {
  // True here means there is nothing to add, and P.Motivo is left untouched.
  if (!AProvider.ConfigGeral().CancPreencherMotivo) return true;
  const std::string& motivo = R.InfCancelamento.MotCancelamento;
  if (motivo.empty()) {
    R.Erros.Adicionar("X110", nfse_erros::X110);
    return false;
  }
  P.Motivo = Tag(APrefixo, "MotivoCancelamento", EscaparXml(Trim(motivo)));
  return true;
}

// An empty series or type still writes its element, with no content.
std::string IdentificacaoRps(const TNFSeConsultaNFSeporRpsResponse& R,
                             const TNFSeParamsResponse& P) {
  const std::string& p2 = P.Prefixo2;
  return Tag(P.Prefixo, "IdentificacaoRps",
             Tag(p2, "Numero", EscaparXml(R.NumeroRps)) + Tag(p2, "Serie", EscaparXml(R.SerieRps)) +
                 Tag(p2, "Tipo", EscaparXml(R.TipoRps)));
}

bool ConferirRpsRetornado(TNFSeWebserviceResponse& R, const std::string& APedido,
                          const std::string& ARetornado) {
  // Compares digits alone, without leading zeros: "A-12" and "0012" both become "12". A number of
  // zeros becomes empty, so "0" equals "00", whereas "120" keeps its last zero and differs from
  // "12".
  auto semZeros = [](const std::string& t) {
    std::string d = SomenteNumeros(t);
    const size_t i = d.find_first_not_of('0');
    return i == std::string::npos ? std::string() : d.substr(i);
  };
  if (Trim(APedido).empty() || Trim(ARetornado).empty()) return true;
  if (semZeros(APedido) == semZeros(ARetornado)) return true;
  const std::string correcao =
      "A NFS-e devolvida é do RPS " + ARetornado + ", não do RPS " + APedido + ".";
  // the core may have refused the note already, with the same words
  R.RecusarNota(correcao);
  return false;
}

}  // namespace abrasf
