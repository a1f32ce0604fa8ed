#pragma once
// TZUZaXmlWriter: the base of the service-invoice writers that build their documents on the XML
// object model. GerarCampo makes one typed field element with the format, size and occurrence
// rules and the alerts of the text generator; the provider's writer appends it where it belongs.
// The document is serialised without declaration and with no self-closing tags.
//
// Bad field content never stops a writer: it becomes an alert in ListaDeAlertas and the element
// is still made (or none, when optional and empty). Errors of the object model raise
// EZUZaXmlException.

#include <memory>
#include <string>
#include <vector>

#include "dfe/xml/ValorCampo.h"
#include "dfe/xml/ZUZaXmlBase.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "dfe/xml/ZUZaXmlTexto.h"

class TZUZaXmlWriterOptions {
 public:
  virtual ~TZUZaXmlWriterOptions() = default;
  char DecimalChar = '.';
  bool SomenteValidar = false;  // check and alert only; make no element
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  bool IdentarXML = false;  // for the writers built on this base
  bool SuprimirDecimais = false;
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  std::string QuebraLinha = ";";
};

class TZUZaXmlWriter {
 public:
  TZUZaXmlWriter();
  virtual ~TZUZaXmlWriter() = default;
  TZUZaXmlWriter(const TZUZaXmlWriter&) = delete;
  TZUZaXmlWriter& operator=(const TZUZaXmlWriter&) = delete;

  std::vector<std::string> ListaDeAlertas;
  std::string PrefixoPadrao;  // put with ":" before every element name the writer makes

  TZUZaXmlDocument& Document() { return FDocument; }
  // Made by CriarOpcoes on first use, so a writer may supply a subclass.
  TZUZaXmlWriterOptions& Opcoes();

  virtual std::unique_ptr<TZUZaXmlNode> CriarElemento(const std::string& AName,
                                                      const std::string& ANamespace = "",
                                                      const std::string& APrefix = "");
  // nullptr when nothing is to be written (ocorrencias below 0, optional and empty, or
  // SomenteValidar). Atributo is "name=value" (the value may be quoted).
  virtual std::unique_ptr<TZUZaXmlNode> GerarCampo(TZUZaTipoCampo Tipo, const std::string& ID,
                                                   const std::string& TAG, int min, int max,
                                                   int ocorrencias, const TValorCampo& valor,
                                                   const std::string& Descricao = "",
                                                   bool ParseTextoXML = true,
                                                   const std::string& Atributo = "");
  std::unique_ptr<TZUZaXmlNode> GerarCampoCNPJCPF(const std::string& ID1, const std::string& ID2,
                                                  const std::string& CNPJCPF,
                                                  bool obrigatorio = true,
                                                  bool PreencheZeros = true);
  // The same elements as text nodes (ZUZaXmlTexto.h), for a writer that makes its document as
  // text: the same names, contents, rules and alerts.
  std::unique_ptr<TZUZaXmlNoTexto> CriarElementoTexto(const std::string& AName);
  std::unique_ptr<TZUZaXmlNoTexto> GerarCampoTexto(TZUZaTipoCampo Tipo, const std::string& ID,
                                                   const std::string& TAG, int min, int max,
                                                   int ocorrencias, const TValorCampo& valor,
                                                   const std::string& Descricao = "",
                                                   bool ParseTextoXML = true,
                                                   const std::string& Atributo = "");
  std::unique_ptr<TZUZaXmlNoTexto> GerarCampoCNPJCPFTexto(const std::string& ID1,
                                                          const std::string& ID2,
                                                          const std::string& CNPJCPF,
                                                          bool obrigatorio = true,
                                                          bool PreencheZeros = true);
  // %TAGNIVEL% shows the field's own tag: the DOM writer keeps no chain of open groups.
  void GerarAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                   const std::string& Alerta);

  virtual bool GerarXml() = 0;
  // The document GerarXml made: the object model's, or the text of a writer that makes it so.
  virtual std::string Xml() { return FDocument.Xml(); }
  virtual std::string ObterNomeArquivo() = 0;

 protected:
  virtual std::unique_ptr<TZUZaXmlWriterOptions> CriarOpcoes() = 0;
  // An element's name with PrefixoPadrao.
  std::string ComPrefixo(const std::string& AName) const {
    return PrefixoPadrao.empty() ? AName : PrefixoPadrao + ":" + AName;
  }

 private:
  TZUZaXmlDocument FDocument;
  std::unique_ptr<TZUZaXmlWriterOptions> FOpcoes;
};
