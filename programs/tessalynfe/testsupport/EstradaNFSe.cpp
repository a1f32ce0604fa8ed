/*
 * Runs the service-invoice side of the end-to-end tests against loopback servers, reached through
 * a services table written beside the program. A test writes the table and scripts the replies
 * before the program sends anything, then reads back what the server received. Municipal requests
 * come back as text with their changing parts masked, so that they can be compared with golden
 * files. The rest checks XML with external tools, redirects the printed DANFSe through the global
 * FabricaDANFSe, and drives the batch emission screen with mouse clicks. The table file and that
 * global are shared state, so two users of either at once affect each other.
 */
#include "programs/tessalynfe/testsupport/EstradaNFSe.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <regex>

#include "app/core/acClassUtils.h"
#include "app/nfe/testsupport/Roteiro.h"
#include "app/nfse/uemissaonfseLote.h"
#include "app/nfse/unfse.h"
#include "nfse/core/TConfiguracoesNFSe.h"
#include "nfse/core/TRAZeROVaZDANFSeFR.h"
#include "nfse/core/testsupport/NFSeServidorTeste.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/padraonacional/testsupport/ComponenteNacional.h"
#include "platform/report/ReportPrint.h"

namespace teste_estrada {

using teste_nfse::TRespostaNFSe;

const char* const kDPS = TRespostaNFSe::kDPS;

struct TServicoNacional::TImpl {
  teste_nfse::TNFSeServidorTeste servidor;
};

TServicoNacional::TServicoNacional() : impl_(std::make_unique<TImpl>()) {}
// Defined here, where TImpl is complete: the unique_ptr cannot delete the type the header only
// declares.
TServicoNacional::~TServicoNacional() = default;

void TServicoNacional::Tabela(const std::string& codigo, const std::string& nome,
                              const std::string& uf) const {
  // Opening the stream truncates the file, so each call replaces the whole table, including one
  // written by TServicoMunicipal::Tabela, which uses the same path.
  std::ofstream f(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                  std::ios::binary);
  for (const std::string& l : teste_nacional::TabelaNacional(impl_->servidor.Base() + "/nacional"))
    f << l << "\n";
  f << "[" << codigo << "]\nNome=" << nome << "\nUF=" << uf
    << "\nProvedor=PadraoNacional\nVersao=1.00\n";
}

void TServicoNacional::Autoriza(const std::string& idDPS, const std::string& chave,
                                const std::string& nfse, const std::string& dataHora) {
  // The note travels gzipped and in base64 inside the JSON, signed over the element that the
  // namespace and name select.
  impl_->servidor.Responder(
      "nacional-emitir",
      {TRespostaNFSe::ComJson(
          {{"tipoAmbiente", 2},
           {"dataHoraProcessamento", dataHora},
           {"idDPS", idDPS},
           {"chaveAcesso", chave},
           {"nfseXmlGZipB64",
            TRespostaNFSe::GzipB64Assinado(nfse, "http://www.sped.fazenda.gov.br/nfse:infNFSe")}},
          201)});
}

void TServicoNacional::RegistraEventos(const std::string& dataHora) {
  impl_->servidor.Responder("nacional-evento",
                            {TRespostaNFSe::ComJson({{"dataHoraProcessamento", dataHora}})});
}

std::vector<TPedidoNacional> TServicoNacional::Pedidos(const std::string& servico) const {
  std::vector<TPedidoNacional> r;
  for (const auto& q : impl_->servidor.Requisicoes(servico))
    r.push_back({q.Caminho, q.DocumentoNacional});
  return r;
}

struct TServicoMunicipal::TImpl {
  explicit TImpl(bool certificadoCliente) : servidor(certificadoCliente) {}
  teste_nfse::TNFSeServidorTeste servidor;
};

TServicoMunicipal::TServicoMunicipal(bool certificadoCliente)
    : impl_(std::make_unique<TImpl>(certificadoCliente)) {}
TServicoMunicipal::~TServicoMunicipal() = default;

std::string TServicoMunicipal::Base() const { return impl_->servidor.Base(); }

void TServicoMunicipal::Tabela(const std::string& codigo, const std::string& nome,
                               const std::string& uf, const std::string& provedor,
                               const std::string& versao, const std::string& caminho) const {
  std::ofstream f(TacUtils::PathEXE() + TConfiguracoesNFSe::NomeTabelaServicos + ".ini",
                  std::ios::binary);
  // Production and test entries get the same address, so the program reaches this server whichever
  // environment it is set to.
  const std::string url = Base() + caminho;
  f << "[" << codigo << "]\nNome=" << nome << "\nUF=" << uf << "\nProvedor=" << provedor
    << "\nVersao=" << versao << "\n";
  // every other service address of a section falls back on its reception's
  f << "ProRecepcionar=" << url << "\nHomRecepcionar=" << url << "\n";
}

void TServicoMunicipal::Responde(const std::string& servico, const std::vector<std::string>& textos,
                                 bool envelope) {
  std::vector<TRespostaNFSe> r;
  for (const std::string& t : textos)
    r.push_back(envelope ? TRespostaNFSe::ComEnvelope(t) : TRespostaNFSe::ComCorpo(t));
  impl_->servidor.Responder(servico, r);
}

void TServicoMunicipal::LembraGinfes() { impl_->servidor.LembrarGinfes(); }

namespace {
// The moments of the run (the issuer's clock at the emission) in the formats the layouts use.
std::string SemMomentos(std::string t) {
  // The optional groups take in the fraction and the offset, so 2026-12-17T10:20:30.5-03:00 and
  // 2026-12-17T10:20:30 both end as AAAA-MM-DDThh:mm:ss.
  static const std::regex kDataHora(
      R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}([.]\d+)?([-+]\d{2}:\d{2})?)");
  // A plain date or time is masked only as the whole content of an element, whose delimiters $1
  // and $2 put back. The &gt; and &lt; forms cover XML carried escaped inside another XML.
  static const std::regex kData(R"((>|&gt;)\d{4}-\d{2}-\d{2}(<|&lt;))");
  static const std::regex kDataBr(R"(\d{2}/\d{2}/\d{4}( \d{2}:\d{2}(:\d{2})?)?)");
  static const std::regex kHora(R"((>|&gt;)\d{2}:\d{2}:\d{2}(<|&lt;))");
  // and the boundary of a multipart upload, drawn for each one
  const std::string marca = "boundary=\"";
  if (const size_t b = t.find(marca); b != std::string::npos) {
    const size_t ini = b + marca.size(), fim = t.find('"', ini);
    const std::string fronteira = t.substr(ini, fim - ini);
    // The boundary recurs in the body between the parts, so every occurrence is replaced. Stepping
    // by 3 passes over the "..." just written. An empty boundary must be kept out: it would match
    // at every position and the text would grow without end.
    for (size_t p = 0; !fronteira.empty() && (p = t.find(fronteira, p)) != std::string::npos;
         p += 3)
      t.replace(p, fronteira.size(), "...");
  }
  t = std::regex_replace(t, kDataHora, "AAAA-MM-DDThh:mm:ss");
  t = std::regex_replace(t, kData, "$1AAAA-MM-DD$2");
  t = std::regex_replace(t, kHora, "$1hh:mm:ss$2");
  return std::regex_replace(t, kDataBr, "DD/MM/AAAA");
}
}  // namespace

std::vector<TPedidoMunicipal> TServicoMunicipal::Pedidos() const {
  std::vector<TPedidoMunicipal> r;
  // Only the text is masked; Corpo keeps the body with its real moments, for checks that need the
  // exact content.
  for (const auto& q : impl_->servidor.Requisicoes())
    r.push_back({q.Servico, SemMomentos(teste_nfse::PedidoComoTexto(q)), q.Corpo});
  return r;
}

std::string ConfereGolden(const TPedidoMunicipal& pedido, const std::string& arquivo) {
  // Recording overwrites the golden file and reports success, so a run with this variable set
  // compares nothing.
  if (std::getenv("TESSALY_GRAVAR_GOLDEN")) {
    std::ofstream(arquivo, std::ios::binary) << pedido.Texto;
    return "";
  }
  // Digests are taken out of both sides, since the recorded file still holds those of the run that
  // wrote it.
  const std::string esperado = teste_nfse::SemDigestos(teste_rede::LerArquivo(arquivo));
  const std::string recebido = teste_nfse::SemDigestos(pedido.Texto);
  return esperado == recebido ? ""
                              : arquivo + " esperava:\n" + esperado + "\nrecebeu:\n" + recebido;
}

std::string ValidaEsquema(const std::string& xml, const std::string& esquema) {
  return teste_nfse::ValidarNoEsquema(xml, std::string(TESSALY_SOURCE_DIR) + "/Schemas/" + esquema);
}

std::string VerificaAssinatura(const std::string& xml, const std::string& nos) {
  teste_nfse::TArquivoTeste f(xml);
  std::vector<std::string> args = {"xmlsec1", "--verify"};
  // Splits the list at its commas: "a,bc" gives "a" (i=0, v=1), then "bc" (i=2, v=4), and i=5 ends
  // the loop. The min turns a missing comma into the end of the text; with npos itself, v + 1
  // would wrap to 0 and the loop would start over.
  for (size_t i = 0; i <= nos.size();) {
    const size_t v = std::min(nos.find(',', i), nos.size());
    args.insert(args.end(), {"--id-attr:Id", nos.substr(i, v - i)});
    i = v + 1;
  }
  // The test CA is given as the trust anchor, so a signature whose certificate does not chain to
  // it is refused.
  args.insert(args.end(), {"--trusted-pem", teste_rede::Pki().P("ca.pem"), f.Nome});
  return teste_rede::Executar(args) == 0 ? "" : "xmlsec1 recusou:\n" + xml;
}

struct TDANFSeEmArquivo::TImpl {
  std::shared_ptr<TReportSpoolPrintSink> spool;
  std::function<std::unique_ptr<TRAZeROVaZDANFSeClass>()> doPrograma;
};

TDANFSeEmArquivo::TDANFSeEmArquivo(const std::string& pasta) : impl_(std::make_unique<TImpl>()) {
  impl_->spool = std::make_shared<TReportSpoolPrintSink>(pasta);
  impl_->doPrograma = FabricaDANFSe;
  // The program must have registered its factory before this object is made. The throw comes
  // before the global is touched, so nothing needs restoring.
  if (!impl_->doPrograma) throw std::logic_error("o programa não registrou o seu DANFSe");
  // the program's own report (its template beside the program), only its printer changed
  FabricaDANFSe = [programa = impl_->doPrograma, spool = impl_->spool] {
    // The lambda holds its own copies of the factory and the spool, not a pointer to this object.
    // The preview is turned off so that the report goes straight to printing; a report that is not
    // a TRAZeROVaZDANFSeFR keeps its own printer.
    std::unique_ptr<TRAZeROVaZDANFSeClass> d = programa();
    d->MostraPreview = false;
    if (auto* fr = dynamic_cast<TRAZeROVaZDANFSeFR*>(d.get())) fr->SetPrintSink(spool);
    return d;
  };
}

// Puts back the factory found at construction, so nested objects must be destroyed in reverse
// order of creation.
TDANFSeEmArquivo::~TDANFSeEmArquivo() { FabricaDANFSe = impl_->doPrograma; }

std::vector<std::string> TDANFSeEmArquivo::Impressos() const { return impl_->spool->Written; }

std::string EmiteMarcadas(TfrmNFSe& f, int64_t id, std::vector<std::string>& erros,
                          const std::function<void(QWidget&)>& concluida) {
  bool fim = false;
  // Hooked before the screen opens, so that the end of the run cannot be missed.
  f.AoAbrirEmissao = [&fim](TfrmEmissaoNFSeLote& e) { e.OnConcluido = [&fim] { fim = true; }; };
  std::string situacao;
  TRoteiro emissao;
  emissao.Quando<TfrmEmissaoNFSeLote>("emissão", [&](TfrmEmissaoNFSeLote& e) {
    QTest::mouseClick(e.btnEmitir, Qt::LeftButton);
    EXPECT_TRUE(Espera([&] { return fim; }, 120000));
    // Status and errors are read while the screen is still open. The status comes from row 0 but
    // the errors are chosen by id, so both describe the same note only when id is that of the
    // first row.
    situacao = e.gridEmissaoNFSe->item(0, 0)->text().toStdString();
    erros = e.FiltraErros(id);
    concluida(e);
    QTest::mouseClick(e.btnCancelar, Qt::LeftButton);
  });
  // The script has to be waiting before the click that opens the batch screen, because its step is
  // what operates and closes that screen.
  emissao.Inicia();
  QTest::mouseClick(f.btnEmitir, Qt::LeftButton);
  EXPECT_TRUE(emissao.Completo()) << (emissao.Falhas.empty() ? "" : emissao.Falhas[0]);
  // The hook refers to the local fim, so it must not outlive this call.
  f.AoAbrirEmissao = nullptr;
  return situacao;
}

}  // namespace teste_estrada
