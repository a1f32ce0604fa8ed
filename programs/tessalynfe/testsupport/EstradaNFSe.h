#pragma once
// The service-invoice half of the second road in a unit of its own: the NF-e and the NFS-e
// models define classes of the same names, so the road's unit (which holds the NF-e) meets the
// NFS-e only through this plain interface: the loopback national service, the services table
// beside the program, the program's DANFSe printed into files, and the batch emission screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TfrmNFSe;

namespace teste_estrada {

// In the text of an NFS-e the service returns: the DPS it received.
extern const char* const kDPS;

struct TPedidoNacional {
  std::string Caminho, Documento;  // the path, and the DPS or event the body carried
};

// The loopback national NFS-e service (client certificates of the test CA checked).
class TServicoNacional {
 public:
  TServicoNacional();
  ~TServicoNacional();
  TServicoNacional(const TServicoNacional&) = delete;
  TServicoNacional& operator=(const TServicoNacional&) = delete;

  // The services table beside the program: the municipality `codigo` (`nome`, `uf`) on the
  // national standard at this service, with the national tests' routes and public link
  // ("https://consulta.exemplo/?tpc=1&chave=" followed by the key).
  void Tabela(const std::string& codigo, const std::string& nome, const std::string& uf) const;
  // The emissions answered with the note `nfse` under that key, signed by the service over its
  // infNFSe (kDPS in it standing for the DPS received).
  void Autoriza(const std::string& idDPS, const std::string& chave, const std::string& nfse,
                const std::string& dataHora);
  // The events answered as registered at that moment.
  void RegistraEventos(const std::string& dataHora);
  // "nacional-emitir", "nacional-evento", ...
  std::vector<TPedidoNacional> Pedidos(const std::string& servico) const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// A request the loopback municipal service received: its service (the first element of the SOAP
// body, else the last path segment) and the request as text (method, path, SOAPAction, content
// type, body; the test PKI's values and the moments of the run masked).
struct TPedidoMunicipal {
  std::string Servico, Texto, Corpo;
};

// The loopback municipal NFS-e service (client certificates of the test CA checked), answering
// as the provider the test scripts.
class TServicoMunicipal {
 public:
  // `certificadoCliente` false: the service asks for none (a provider that sends none).
  explicit TServicoMunicipal(bool certificadoCliente = true);
  ~TServicoMunicipal();
  TServicoMunicipal(const TServicoMunicipal&) = delete;
  TServicoMunicipal& operator=(const TServicoMunicipal&) = delete;

  std::string Base() const;  // "https://127.0.0.1:<port>"
  // The services table beside the program: the municipality `codigo` (`nome`, `uf`) on
  // `provedor`, layout `versao`, its service at `Base() + caminho`.
  void Tabela(const std::string& codigo, const std::string& nome, const std::string& uf,
              const std::string& provedor, const std::string& versao,
              const std::string& caminho) const;
  // Call k of `servico` answered with the k-th text (the last repeating): `envelope` false puts
  // it inside the SOAP envelope of the request, true sends it as the whole body.
  void Responde(const std::string& servico, const std::vector<std::string>& textos,
                bool envelope = false);
  // The batch services answered as Ginfes does, from what the service was sent (notes from 501).
  void LembraGinfes();
  std::vector<TPedidoMunicipal> Pedidos() const;  // in the order they came

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// The request as its golden file `arquivo` holds it (written instead, under
// TESSALY_GRAVAR_GOLDEN); empty when it is, else what differs.
std::string ConfereGolden(const TPedidoMunicipal& pedido, const std::string& arquivo);
// Empty when xmllint validates `xml` against the schema `esquema` (under Schemas/ of the
// sources), else its report; the same for xmlsec1 over every signature, their references
// resolved by the Id of the elements `nos` ("namespace:name" or name, separated by commas).
std::string ValidaEsquema(const std::string& xml, const std::string& esquema);
std::string VerificaAssinatura(const std::string& xml, const std::string& nos);

// While it lives, the program's DANFSe (registered by the main window) prints into PDF files
// under `pasta` instead of the printer.
class TDANFSeEmArquivo {
 public:
  explicit TDANFSeEmArquivo(const std::string& pasta);
  ~TDANFSeEmArquivo();
  TDANFSeEmArquivo(const TDANFSeEmArquivo&) = delete;
  TDANFSeEmArquivo& operator=(const TDANFSeEmArquivo&) = delete;
  std::vector<std::string> Impressos() const;  // in order

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// The list's marked notes emitted through its batch screen as the operator does it: "Emitir",
// the run awaited, `concluida` called with the screen, the screen closed. Answers the status of
// its first row; `erros` gets that row's errors.
std::string EmiteMarcadas(TfrmNFSe& f, int64_t id, std::vector<std::string>& erros,
                          const std::function<void(QWidget&)>& concluida);

}  // namespace teste_estrada
