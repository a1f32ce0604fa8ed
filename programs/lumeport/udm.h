#pragma once
// Tdm of the Lumeport program: its connection, the read-only queries over the suite's tables,
// and the composition and sending of one record's e-mails (invoice, imported invoice, correction
// letter). It only reads the database.
//
// Each message goes over its own SMTP session with the company's account (TLS only, the server
// verified). A failed message is never silent: the outcome of every send is kept (`Envios`) and
// written as one error line through `OnErro`, while the other addresses are still tried. The
// password never appears in a line.
//
// The PDF (DANFE or event report) comes from `GeraPDF`, which is the DANFE component's
// (GeraPDFRelatorio) unless a caller replaces it; without one, the messages go with the XML
// alone. The NF-e component only reads stored documents here: it never signs or sends, and it
// keeps the receipt replies' reasons as received.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/uContaEmail.h"
#include "platform/data/TDBConnection.h"
#include "platform/data/TSQLQuery.h"

class TZUZaNFe;
class TZUZaNFeDANFEFR;

namespace lumeport {

// What the report must print and where.
struct TPedidoPDF {
  enum class TTipo { tpDANFE, tpEvento };
  TTipo Tipo = TTipo::tpDANFE;
  std::string XMLNFe;     // the stored invoice XML
  std::string XMLEvento;  // the stored event XML (event report)
  std::string Modelo;     // the report template; empty: none assigned
  bool Retrato = false;   // portrait, else landscape
  std::string Logo;       // image bytes; empty: none
  int CasasDecimaisVUnCom = 2;
  int CasasDecimaisQCom = 2;
  double MargemSuperior = 0.8, MargemEsquerda = 0.6, MargemDireita = 0.51;
  std::string Arquivo;  // the PDF file to write
};
// Writes the PDF named in the request; raises with the report's message on failure.
using TGeradorPDF = std::function<void(const TPedidoPDF&)>;

// Outcome of one message.
enum class TResultadoEnvio { reEnviado, reServidorInacessivel, reLoginRecusado, reEnvioRecusado };

struct TEnvio {
  std::string Destino;
  TResultadoEnvio Resultado = TResultadoEnvio::reEnviado;
};

class Tdm {
 public:
  // The product's texts printed in every body.
  static constexpr const char* kSitePortal = "http://www.nfe.fazenda.gov.br/portal";
  static constexpr const char* kLinhaCredito = "Tessaly NF-e - Sistema de Nota Fiscal Eletrônica";

  Tdm();
  ~Tdm();
  Tdm(const Tdm&) = delete;
  Tdm& operator=(const Tdm&) = delete;

  TDBConnection Conexao;
  TSQLQuery queryImpNF{Conexao}, queryConfig{Conexao}, queryEmpresa{Conexao}, queryNF{Conexao},
      queryDestEmail{Conexao}, queryCC{Conexao};
  TContaEmail queryConfigEmail;

  // The NF-e component holding the stored documents and its DANFE and event report.
  std::unique_ptr<TZUZaNFe> ZUZaNFe1;
  std::unique_ptr<TZUZaNFeDANFEFR> Danfe;
  // Writes the PDF of the request through Danfe: the stored invoice (and, for the event report,
  // the stored event) loaded into ZUZaNFe1, the request's template, orientation, logo, decimal
  // places and margins, the file named by the request. Raises with the report's message.
  void GeraPDFRelatorio(const TPedidoPDF& p);

  TGeradorPDF GeraPDF;
  std::function<void(const std::string&)> OnErro;
  std::vector<TEnvio> Envios;

  // Loaders: the id as text, bound as an integer (EConvertError when it is not one); true when
  // a row was found.
  bool CarregaDadosNFe(const std::string& idNFe);
  bool CarregaDadosImpNF(const std::string& idNF);
  bool GetCartaCorrecao(const std::string& idNF);
  bool GetConfiguracaoEmail(const std::string& idEmpresa);
  bool GeConfiguracao(const std::string& idEmpresa);
  bool GetDadosEmpresa(const std::string& idEmpresa);
  bool GetDestEmail(const std::string& idDestinatario);
  std::string getNomeEmpresa(const std::string& idEmpresa);
  std::string PegaEmailContabil(const std::string& pIDEmpresa);

  // The three composers; failures other than a single send raise.
  bool EnviaEmailNF();
  bool EnviaEmailImpNF(const std::string& iDest);
  bool EnviaCC(const std::string& iDest);

  // The senders: one session and one message each; the outcome is kept in Envios.
  bool SendMenssagem(const std::string& iEmailDestinatario, const std::vector<std::string>& iMSG,
                     const std::string& iTituloMsg, bool iEnviaXML, bool iEnviaDanfe,
                     const std::string& iPath);
  bool SendMenssagem(const std::string& iEmailDestinatario, const std::vector<std::string>& iCC,
                     const std::vector<std::string>& iMSG, const std::string& iTituloMsg,
                     bool iEnviaXML, bool iEnviaDanfe, const std::string& iPath,
                     const std::string& iChave);
  bool SendMenssagemCartaCorrecao(const std::string& iEmailDestinatario,
                                  const std::vector<std::string>& iMSG,
                                  const std::string& iTituloMsg, const std::string& iPathXMLCC,
                                  const std::string& iPathProtocoloCC);

  // The folder of this run's attachments: "Temp/<process id>/" under the program's folder,
  // created when absent (two runs at once never share an attachment).
  static std::string PastaTemp();
  // The XML attachment's name, for what it holds: the authorised invoice, or the cancellation
  // event of a cancelled one (status "2").
  static std::string ArquivoXml(const std::string& chave, const std::string& situacao);

 private:
  bool Envia(const std::string& destino, const std::vector<std::string>& bcc,
             const std::vector<std::string>& corpo, bool html, const std::string& titulo,
             const std::vector<std::string>& anexos);
  void Erro(const std::string& linha) {
    if (OnErro) OnErro(linha);
  }
};

}  // namespace lumeport
