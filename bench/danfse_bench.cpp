// The DANFSe of one note, from the template file to the PDF in memory: the whole cycle of
// ImprimirDANFSePDF (nine data sets, template, layout in two passes, QR code, PDF) for one page.
// Target: within 10 ms, as the DANFE.
//
// Figures (2026-12-16, Release, gcc, the shared 8-core VM, 5 repetitions): under a load average
// of 8, median 1.98 ms wall per page; under 22, median 2.02 ms wall (1.88 ms CPU); a PDF of
// 19 KiB; target met.
#include <benchmark/benchmark.h>

#include <sstream>

#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZDANFSeFR.h"
#include "nfse/core/TRAZeROVaZProvider.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"

namespace {

// The base's converters; the DANFSe needs no writer, reader or client.
class TProviderBench : public TRAZeROVaZProvider {
 public:
  using TRAZeROVaZProvider::TRAZeROVaZProvider;

 protected:
  std::unique_ptr<TNFSeWClass> InstanciarEscritorXml(TNFSe&) override { return nullptr; }
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe&) override { return nullptr; }
  std::unique_ptr<TRAZeROVaZWebservice> InstanciarClienteWebService(TMetodo) override {
    return nullptr;
  }
};

void BM_Danfse(benchmark::State& state) {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSNet, std::nullopt,
                                       CriarProvider<TProviderBench>);
  TRAZeROVaZ comp;
  comp.SetProvedor(TnfseProvedor::proISSNet, TVersaoNFSe::ve100);
  TNFSe& n = comp.NotasFiscais().New().NFSe();
  n.Numero = "123";
  n.CodigoVerificacao = "AB12-CD34";
  n.IdentificacaoRps.Numero = "45";
  n.DataEmissao = TDateTime::EncodeDateTime(2026, 3, 5, 14, 30, 0);
  n.Link = "https://nfse.exemplo.gov.br/Consulta?Codigo=AbC123&Numero=123";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
  n.Prestador.RazaoSocial = "SERVICOS TESTE LTDA";
  n.Prestador.Endereco.CEP = "01001000";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "CLIENTE DA SILVA";
  n.Servico.Discriminacao = "Consultoria mensal";
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.Valores.ValorServicos = TDecimal::FromString("1234.5");
  auto& item = n.Servico.ItemServico.New();
  item.Descricao = "Hora técnica";
  item.Quantidade = TDecimal::FromString("2.5");
  item.ValorUnitario = TDecimal::FromString("1234.5");
  TRAZeROVaZDANFSeFR danfse;
  danfse.SetRAVeZAZa(&comp);
  danfse.FastFile = std::string(TESSALY_SOURCE_DIR) + "/Report/DANFSe.fr3";
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream pdf;
    danfse.ImprimirDANFSePDF(pdf, &n);
    bytes = pdf.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["pdf_KiB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["paginas"] = danfse.frxReport().PreparedPageCount();
  TRAZeROVaZProviderManager::Remover(TnfseProvedor::proISSNet);
}

}  // namespace

BENCHMARK(BM_Danfse)->Unit(benchmark::kMillisecond);
