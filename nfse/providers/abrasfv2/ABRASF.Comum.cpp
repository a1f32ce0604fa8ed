/*
 * Small helpers shared by code that reads and writes ABRASF messages. The readers look up a child
 * by name and fall back to an empty or zero value when it is absent, so callers need no test of
 * their own; the others prepare codes, dates, namespaces and whole XML texts for a message.
 */
#include "nfse/providers/abrasfv2/ABRASF.Comum.h"

#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "platform/ZUZaUtil.h"

namespace abrasf {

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

// At most nine digits, so std::stoi cannot overflow an int: " 42 " gives 42, while "12a" and a
// ten-digit text give 0.
int CodigoInteiro(const std::string& s) {
  std::string d = Trim(s);
  return EhNumerico(d) && d.size() <= 9 ? std::stoi(d) : 0;
}

std::string SemAmp(const std::string& s) { return SubstituirTexto(s, "&amp;", "&"); }

std::string DataIso(TDateTime d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.Year(), d.Month(), d.Day());
  return b;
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
  // Taken before the RPS namespace is added below, so it holds the message's own declaration only.
  p.NameSpaceElemento = p.NameSpace;
  const std::string& ns = ANameSpaceRps.empty() ? E.xmlns : ANameSpaceRps;
  if (!m.XmlRps.xmlns.empty()) {
    if (m.XmlRps.xmlns != ns && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
      if (!m.PrefixoTS.empty()) {
        p.NameSpace += " xmlns:" + m.PrefixoTS + "=\"" + EscaparXml(m.XmlRps.xmlns) + "\"";
        p.P2 = m.PrefixoTS + ":";
      } else {
        p.NameSpace += " xmlns=\"" + EscaparXml(m.XmlRps.xmlns) + "\"";
      }
    } else if (!m.PrefixoTS.empty()) {
      p.P2 = m.PrefixoTS + ":";
    }
  }
  return p;
}

void NaoOferecido(TRAZeROVaZ& AComponente) {
  // The status goes back to idle first, because nothing after the throw runs.
  AComponente.SetStatus(TStatusRAVeZAZa::stNFSeIdle);
  throw EZEVaVArException("Serviço não implementado para este provedor.");
}

std::string RpsEmUmaLinha(const std::string& AXml) {
  std::string xml = AXml;
  std::string inicio = Minusculas(xml.substr(0, 50));
  size_t enc = inicio.find("encoding");
  // Only the first 50 characters are searched, ignoring case; "utf-8" must come after "encoding",
  // or a declaration is put in front.
  if (enc == std::string::npos || inicio.find("utf-8", enc) == std::string::npos)
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
  return SubstituirTexto(SubstituirTexto(SubstituirTexto(xml, "\r\n", ""), "\r", ""), "\n", "");
}

std::string SemDeclaracao(const std::string& AXml) {
  // A text without a declaration, or with one that never closes, comes back unchanged.
  if (AXml.rfind("<?xml", 0) != 0) return AXml;
  size_t fim = AXml.find("?>");
  return fim == std::string::npos ? AXml : AXml.substr(fim + 2);
}

}  // namespace abrasf
