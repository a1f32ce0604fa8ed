#pragma once
// Test pieces of the providers with an XML layout of their own (header-only; with the loopback
// service and referees of nfse/core/testsupport and the fixture of ProvedorSoapTeste.h):
// - PreencherNota: a note filled in every group such layouts carry, its texts hostile;
// - Diferencas: a write -> read round trip compared field by field, over the named fields of
//   the layout (CamposDaNota lists every name);
// - TRespostasDiretas: replies handed to the component's transmit handler, no server, for the
//   cheap tables of reply cases; it keeps what each call sent;
// - ConferirRetornos: a table of reply cases (TCasoRetorno) run through one service, each
//   checked for Sucesso and the codes of its error lines. ComunsDaMoldura gives the cases every
//   such provider judges alike (empty reply, a reply that is no XML, a SOAP fault);
// - NoCaminho: the text of the element at a path of a document;
// - TFixtureProvider: a provider class of the test registered for a municipality of its own
//   (Betha's code), the component configured for it, saving nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nfse/core/TNFSe.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/core/testsupport/ReferenciasNFSe.h"
#include "nfse/providers/proprio/Proprio.Comum.h"
#include "platform/ZUZaUtil.h"
#include "platform/testsupport/PastaTemporaria.h"

namespace teste_proprio {

inline TDecimal D(const char* v) { return TDecimal::FromString(v); }

// The text (trimmed) of the element at a "/"-separated path of local names under the root;
// "(ausente)" when missing.
inline std::string NoCaminho(const std::string& AXml, const std::string& ACaminho) {
  TZUZaXmlDocument d;
  d.LoadFromXml(AXml);
  proprio::No no = d.Root();
  std::string resto = ACaminho;
  while (no && !resto.empty()) {
    const size_t barra = resto.find('/');
    no = proprio::Filho(no, resto.substr(0, barra));
    resto = barra == std::string::npos ? "" : resto.substr(barra + 1);
  }
  return no ? Trim(no->Content()) : "(ausente)";
}

// RPS 123 series A1 of 01/12/2026 09:30: a company issuer and taker with address and contact,
// an intermediary, two service items (2 x 50.00 and 1 x 400.00 at 5 %), the totals, a
// substituted RPS; the taker's name, the first item's description and the remarks are
// kTextoHostil. The other texts are plain ASCII: writers may fold accents.
inline void PreencherNota(TNFSe& n) {
  n.Clear();
  n.IdentificacaoRps.Numero = "123";
  n.IdentificacaoRps.Serie = "A1";
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissao = TDateTime::EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
  n.OptanteSimplesNacional = TnfseSimNao::snSim;
  n.IncentivadorCultural = TnfseSimNao::snNao;
  n.StatusRps = TStatusRPS::srNormal;
  n.OutrasInformacoes = teste_nfse::kTextoHostil;
  TDadosPrestador& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  p.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  p.RazaoSocial = "Prestadora Exemplo Ltda";
  p.NomeFantasia = "Exemplo";
  p.Endereco = {};
  p.Endereco.TipoLogradouro = "Rua";
  p.Endereco.Endereco = "das Palmeiras";
  p.Endereco.Numero = "10";
  p.Endereco.Complemento = "Sala 2";
  p.Endereco.Bairro = "Centro";
  p.Endereco.CodigoMunicipio = "1100205";
  p.Endereco.xMunicipio = "Porto Velho";
  p.Endereco.UF = "RO";
  p.Endereco.CEP = "76801000";
  p.Contato.Telefone = "6932221111";
  p.Contato.Email = "fiscal@prestadora.com.br";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "44555666000199";
  t.IdentificacaoTomador.InscricaoMunicipal = "998877";
  t.RazaoSocial = teste_nfse::kTextoHostil;
  t.NomeFantasia = "Cliente";
  t.Endereco.TipoLogradouro = "Avenida";
  t.Endereco.Endereco = "Brasil";
  t.Endereco.Numero = "2000";
  t.Endereco.Bairro = "Industrial";
  t.Endereco.CodigoMunicipio = "1100106";
  t.Endereco.xMunicipio = "Guajara-Mirim";
  t.Endereco.UF = "RO";
  t.Endereco.CEP = "76850000";
  t.Contato.Telefone = "6935411234";
  t.Contato.Email = "compras@cliente.com.br";
  n.Intermediario.RazaoSocial = "Intermediadora SA";
  n.Intermediario.Identificacao.CpfCnpj = "99888777000166";
  n.Intermediario.Identificacao.InscricaoMunicipal = "5544";
  n.RpsSubstituido.Numero = "122";
  n.RpsSubstituido.Serie = "A1";
  TDadosServico& s = n.Servico;
  s.CodigoMunicipio = "1100205";
  s.ItemListaServico = "105";
  s.CodigoCnae = "6201501";
  struct {
    const char *Cnae, *Lc, *Mun, *Qtd, *Unit, *Total, *Iss, *Desc, *Ded;
  } itens[] = {
      {"6201501", "1.05", "0105", "2", "50", "100", "5", teste_nfse::kTextoHostil, "0"},
      {"6201501", "1.05", "0105", "1", "400", "400", "20", "Manutencao", "10"},
  };
  for (const auto& i : itens) {
    TItemServicoCollectionItem& it = s.ItemServico.New();
    it.CodigoCnae = i.Cnae;
    it.CodLCServ = i.Lc;
    it.CodServ = i.Mun;
    it.Quantidade = D(i.Qtd);
    it.Unidade = "UN";
    it.ValorUnitario = D(i.Unit);
    it.ValorTotal = D(i.Total);
    it.Aliquota = D("5");
    it.ValorISS = D(i.Iss);
    it.ValorDeducoes = D(i.Ded);
    it.Descricao = i.Desc;
  }
  TValores& v = s.Valores;
  v.ValorServicos = D("500");
  v.ValorDeducoes = D("10");
  v.ValorPis = D("3.25");
  v.ValorCofins = D("15");
  v.ValorInss = D("5.5");
  v.ValorIr = D("7.5");
  v.ValorCsll = D("5");
  v.ValorIss = D("25");
  v.OutrasRetencoes = D("1.25");
  v.ValorLiquidoNfse = D("437.5");
  v.ValorIssRetido = D("0");
  v.OutrosDescontos = D("2");
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  v.BaseCalculo = D("490");
}

// One field of a note by name, as text.
struct TCampo {
  std::string Nome;
  std::function<std::string(const TNFSe&)> Valor;
};

inline std::string Txt(const TDecimal& d) { return d.Normalized().ToString(); }
inline std::string Txt(const TDateTime& d) { return d.IsoDateTime(); }

// Every field this file knows by name; a round trip names those its layout carries.
inline const std::vector<TCampo>& CamposDaNota() {
  static const std::vector<TCampo> c = [] {
    std::vector<TCampo> r = {
        {"Rps.Numero", [](const TNFSe& n) { return n.IdentificacaoRps.Numero; }},
        {"Rps.Serie", [](const TNFSe& n) { return n.IdentificacaoRps.Serie; }},
        {"Rps.Tipo",
         [](const TNFSe& n) { return std::to_string(static_cast<int>(n.IdentificacaoRps.Tipo)); }},
        {"InfID.ID", [](const TNFSe& n) { return n.InfID.ID; }},
        {"DataEmissao", [](const TNFSe& n) { return Txt(n.DataEmissao); }},
        {"NaturezaOperacao",
         [](const TNFSe& n) { return std::to_string(static_cast<int>(n.NaturezaOperacao)); }},
        {"RegimeEspecialTributacao",
         [](const TNFSe& n) {
           return std::to_string(static_cast<int>(n.RegimeEspecialTributacao));
         }},
        {"OptanteSimplesNacional",
         [](const TNFSe& n) { return std::to_string(static_cast<int>(n.OptanteSimplesNacional)); }},
        {"IncentivadorCultural",
         [](const TNFSe& n) { return std::to_string(static_cast<int>(n.IncentivadorCultural)); }},
        {"StatusRps", [](const TNFSe& n) { return std::to_string(static_cast<int>(n.StatusRps)); }},
        {"OutrasInformacoes", [](const TNFSe& n) { return n.OutrasInformacoes; }},
        {"IssRetido",
         [](const TNFSe& n) {
           return std::to_string(static_cast<int>(n.Servico.Valores.IssRetido));
         }},
        {"Servico.CodigoMunicipio", [](const TNFSe& n) { return n.Servico.CodigoMunicipio; }},
        {"Intermediario.RazaoSocial", [](const TNFSe& n) { return n.Intermediario.RazaoSocial; }},
        {"Intermediario.CpfCnpj",
         [](const TNFSe& n) { return n.Intermediario.Identificacao.CpfCnpj; }},
        {"Intermediario.InscricaoMunicipal",
         [](const TNFSe& n) { return n.Intermediario.Identificacao.InscricaoMunicipal; }},
    };
    // the two parties, the same fields each
    struct TParte {
      const char* Nome;
      const TIdentificacao& (*Id)(const TNFSe&);
      const std::string& (*Razao)(const TNFSe&);
      const std::string& (*Fantasia)(const TNFSe&);
      const TEndereco& (*End)(const TNFSe&);
      const TContato& (*Contato)(const TNFSe&);
    };
    static const TParte partes[] = {
        {"Prestador",
         [](const TNFSe& n) -> const TIdentificacao& { return n.Prestador.IdentificacaoPrestador; },
         [](const TNFSe& n) -> const std::string& { return n.Prestador.RazaoSocial; },
         [](const TNFSe& n) -> const std::string& { return n.Prestador.NomeFantasia; },
         [](const TNFSe& n) -> const TEndereco& { return n.Prestador.Endereco; },
         [](const TNFSe& n) -> const TContato& { return n.Prestador.Contato; }},
        {"Tomador",
         [](const TNFSe& n) -> const TIdentificacao& { return n.Tomador.IdentificacaoTomador; },
         [](const TNFSe& n) -> const std::string& { return n.Tomador.RazaoSocial; },
         [](const TNFSe& n) -> const std::string& { return n.Tomador.NomeFantasia; },
         [](const TNFSe& n) -> const TEndereco& { return n.Tomador.Endereco; },
         [](const TNFSe& n) -> const TContato& { return n.Tomador.Contato; }},
    };
    for (const TParte& p : partes) {
      const std::string b = p.Nome;
      auto campo = [&](const std::string& nome, std::function<std::string(const TNFSe&)> f) {
        r.push_back({b + "." + nome, std::move(f)});
      };
      campo("CpfCnpj", [p](const TNFSe& n) { return p.Id(n).CpfCnpj; });
      campo("InscricaoMunicipal", [p](const TNFSe& n) { return p.Id(n).InscricaoMunicipal; });
      campo("RazaoSocial", [p](const TNFSe& n) { return p.Razao(n); });
      campo("NomeFantasia", [p](const TNFSe& n) { return p.Fantasia(n); });
      campo("TipoLogradouro", [p](const TNFSe& n) { return p.End(n).TipoLogradouro; });
      campo("Endereco", [p](const TNFSe& n) { return p.End(n).Endereco; });
      campo("Numero", [p](const TNFSe& n) { return p.End(n).Numero; });
      campo("Complemento", [p](const TNFSe& n) { return p.End(n).Complemento; });
      campo("Bairro", [p](const TNFSe& n) { return p.End(n).Bairro; });
      campo("CodigoMunicipio", [p](const TNFSe& n) { return p.End(n).CodigoMunicipio; });
      campo("xMunicipio", [p](const TNFSe& n) { return p.End(n).xMunicipio; });
      campo("UF", [p](const TNFSe& n) { return p.End(n).UF; });
      campo("CEP", [p](const TNFSe& n) { return p.End(n).CEP; });
      campo("Telefone", [p](const TNFSe& n) { return p.Contato(n).Telefone; });
      campo("Email", [p](const TNFSe& n) { return p.Contato(n).Email; });
    }
    // the totals
    struct TValor {
      const char* Nome;
      TDecimal TValores::*Campo;
    };
    static const TValor valores[] = {
        {"Valores.ValorServicos", &TValores::ValorServicos},
        {"Valores.ValorDeducoes", &TValores::ValorDeducoes},
        {"Valores.ValorPis", &TValores::ValorPis},
        {"Valores.ValorCofins", &TValores::ValorCofins},
        {"Valores.ValorInss", &TValores::ValorInss},
        {"Valores.ValorIr", &TValores::ValorIr},
        {"Valores.ValorCsll", &TValores::ValorCsll},
        {"Valores.ValorIss", &TValores::ValorIss},
        {"Valores.OutrasRetencoes", &TValores::OutrasRetencoes},
        {"Valores.ValorLiquidoNfse", &TValores::ValorLiquidoNfse},
        {"Valores.ValorIssRetido", &TValores::ValorIssRetido},
        {"Valores.OutrosDescontos", &TValores::OutrosDescontos},
        {"Valores.BaseCalculo", &TValores::BaseCalculo},
    };
    for (const TValor& v : valores)
      r.push_back({v.Nome, [c = v.Campo](const TNFSe& n) { return Txt(n.Servico.Valores.*c); }});
    // the service items, all of them in one text
    r.push_back({"ItemServico", [](const TNFSe& n) {
                   std::string t;
                   for (const TItemServicoCollectionItem& i : n.Servico.ItemServico)
                     t += i.CodigoCnae + "|" + i.CodLCServ + "|" + i.CodServ + "|" +
                          Txt(i.Quantidade) + "|" + i.Unidade + "|" + Txt(i.ValorUnitario) + "|" +
                          Txt(i.ValorTotal) + "|" + Txt(i.Aliquota) + "|" + Txt(i.ValorISS) + "|" +
                          Txt(i.ValorDeducoes) + "|" + i.Descricao + "\n";
                   return t;
                 }});
    return r;
  }();
  return c;
}

// The named fields that differ between the notes, one line each; empty when none does. A name
// not in CamposDaNota is reported too.
inline std::string Diferencas(const TNFSe& AEscrita, const TNFSe& ALida,
                              const std::vector<std::string>& ANomes) {
  std::string r;
  for (const std::string& nome : ANomes) {
    const TCampo* c = nullptr;
    for (const TCampo& x : CamposDaNota())
      if (nome == x.Nome) c = &x;
    if (!c) {
      r += nome + ": campo desconhecido\n";
      continue;
    }
    const std::string a = c->Valor(AEscrita), b = c->Valor(ALida);
    if (a != b) r += nome + ": escrito \"" + a + "\", lido \"" + b + "\"\n";
  }
  return r;
}

// Every name of CamposDaNota but those given.
inline std::vector<std::string> CamposExceto(const std::vector<std::string>& AFora) {
  std::vector<std::string> r;
  for (const TCampo& c : CamposDaNota()) {
    bool fora = false;
    for (const std::string& f : AFora) fora = fora || f == c.Nome;
    if (!fora) r.push_back(c.Nome);
  }
  return r;
}

// Replies given to the component's transmit handler in turn (the last repeating); an empty
// text is a reply of no bytes. Sent keeps each request body.
struct TRespostasDiretas {
  std::vector<std::string> Respostas;
  std::vector<std::string> Enviados;
  void Instalar(TRAZeROVaZ& comp) {
    comp.OnTransmit = [this](const std::string& ADados, const std::string&, const std::string&,
                             const std::string&, std::string& ARetorno, int& AHttp, int&) {
      Enviados.push_back(ADados);
      const size_t k = std::min(Enviados.size(), Respostas.size());
      ARetorno = k == 0 ? "" : Respostas[k - 1];
      AHttp = 200;
    };
  }
};

// A reply case: the text every call of the service gets, whether it is a success, and the
// codes of its error lines in order (empty: not checked beyond Sucesso; "*" any one line).
struct TCasoRetorno {
  std::string Nome, Resposta;
  bool Sucesso = false;
  std::vector<std::string> Codigos;
  std::vector<std::string> Descricoes;  // when given, the texts of those lines
};

// The SOAP 1.1 envelope around a body.
inline std::string Envelope(const std::string& ACorpo) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Body>" +
         ACorpo + "</soapenv:Body></soapenv:Envelope>";
}

// The cases every provider of the frame judges alike, for any service.
inline std::vector<TCasoRetorno> ComunsDaMoldura() {
  return {
      {"resposta vazia", "", false, {"X201"}, {"WebService retornou um XML vazio."}},
      {"não é XML", Envelope("<resposta>sem fim"), false, {"X999"}, {}},
      {"falha SOAP",
       Envelope("<soapenv:Fault><faultcode>soap:Server</faultcode><faultstring>Falha interna"
                "</faultstring></soapenv:Fault>"),
       false,
       {"X999"},
       {}},
  };
}

// Each case through the service ARodar runs (it returns the service's reply).
inline void ConferirRetornos(TRAZeROVaZ& comp, const std::vector<TCasoRetorno>& ACasos,
                             const std::function<const TNFSeWebserviceResponse&()>& ARodar) {
  for (const TCasoRetorno& c : ACasos) {
    SCOPED_TRACE(c.Nome);
    TRespostasDiretas d;
    d.Respostas = {c.Resposta};
    d.Instalar(comp);
    const TNFSeWebserviceResponse& r = ARodar();
    std::string erros;
    for (const auto& e : r.Erros) erros += e.Codigo + " " + e.Descricao + "|";
    EXPECT_EQ(r.Sucesso, c.Sucesso) << erros;
    EXPECT_EQ(r.Sucesso, r.Erros.Count() == 0) << erros;
    if (c.Codigos.size() == 1 && c.Codigos[0] == "*") {
      EXPECT_GE(r.Erros.Count(), 1) << erros;
    } else if (!c.Codigos.empty() || !c.Sucesso) {
      ASSERT_EQ(r.Erros.Count(), static_cast<int>(c.Codigos.size())) << erros;
      for (size_t i = 0; i < c.Codigos.size(); ++i) {
        EXPECT_EQ(r.Erros[static_cast<int>(i)].Codigo, c.Codigos[i]) << erros;
        if (i < c.Descricoes.size())
          EXPECT_EQ(r.Erros[static_cast<int>(i)].Descricao, c.Descricoes[i]) << erros;
      }
    }
  }
  comp.OnTransmit = nullptr;
}

// The RPS of the fixture note (PreencherNota, then AMudar), alone in ARAVeZAZa's list, as its
// provider writes it; the note's alerts into AAlertas when given.
inline std::string EscreverRps(TRAZeROVaZ& ARAVeZAZa, const std::function<void(TNFSe&)>& AMudar,
                               std::string* AAlertas = nullptr) {
  ARAVeZAZa.NotasFiscais().Clear();
  TNotaFiscal& n = ARAVeZAZa.NotasFiscais().New();
  PreencherNota(n.NFSe());
  if (AMudar) AMudar(n.NFSe());
  const std::string xml = n.GerarXML();
  if (AAlertas) *AAlertas = n.Alertas();
  return xml;
}

// A writer and reader test of one provider on layout version 1.00.
template <void (*ARegistrar)(), TnfseProvedor AProvedor>
class TEscrita : public ::testing::Test {
 protected:
  void SetUp() override {
    ARegistrar();
    comp.SetProvedor(AProvedor, TVersaoNFSe::ve100);
  }
  std::string Escrever(const std::function<void(TNFSe&)>& AMudar, std::string* AAlertas = nullptr) {
    return EscreverRps(comp, AMudar, AAlertas);
  }
  TRAZeROVaZ comp;
};

// The component with TProvider (a provider class of the test, built with the component) as
// the provider of municipality 1000001; prov is the one made.
template <class TProvider>
class TFixtureProvider : public ::testing::Test {
 protected:
  void SetUp() override {
    // the registry's own Betha rows (left by a test before) would be chosen over this one
    TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha);
    TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proBetha, std::nullopt,
                                         [this](TRAZeROVaZ& c) {
                                           auto p = std::make_shared<TProvider>(&c);
                                           p->DefinirConfiguracao();
                                           prov = p.get();
                                           return p;
                                         });
    comp.Configuracoes().WebServices().Params() = {"[1000001]", "Nome=Cidade", "UF=SC",
                                                   "Provedor=Betha"};
    comp.Configuracoes().Arquivos().SetPathSalvar(pasta.Texto());
    comp.Configuracoes().Geral().SetSalvar(false);
    comp.Configuracoes().Geral().ConsultaLoteAposEnvio = false;  // this base has no batch query
    comp.Aguardar = [](unsigned) {};
    comp.Configuracoes().Geral().SetCodigoMunicipio(1000001);
    prov->ConfigSchemas().Validar = false;
  }
  void TearDown() override { TRAZeROVaZProviderManager::Remover(TnfseProvedor::proBetha); }

  teste::TPastaTemporaria pasta;
  TRAZeROVaZ comp;
  TProvider* prov = nullptr;
};

}  // namespace teste_proprio
