#include "nfse/core/TNFSeWClass.h"

#include "dfe/core/ZEVaVArException.h"
#include "nfse/core/TNFSeRClass.h"
#include "platform/ZUZaUtil.h"

TNFSeWClass::TNFSeWClass(std::shared_ptr<IRAZeROVaZProvider> AOwner, TNFSe& ANFSe)
    : FpAOwner(std::move(AOwner)), FNFSe(&ANFSe) {
  DefinirRegrasEscrita();
}

void TNFSeWClass::DefinirRegrasEscrita() {
  FormatoEmissao = TZUZaTipoCampo::tcDatHor;
  FormatoCompetencia = TZUZaTipoCampo::tcDatHor;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
  FormatoAliq = TZUZaTipoCampo::tcDe4;
  DivAliq100 = false;
  NrMinExigISS = 1;
  NrMaxExigISS = 1;
  NrOcorrItemListaServico = 1;
  GerarIDRps = false;
  GerarNSRps = true;
}

bool TNFSeWClass::GerarXml() {
  throw EZEVaVArException(NomeClasse() + ".GerarXml, não implementado");
}

std::string TNFSeWClass::ObterNomeArquivo() { return SomenteNumeros(FNFSe->InfID.ID) + ".xml"; }

void TNFSeWClass::DefinirIdRps() {
  FNFSe->InfID.ID =
      "Rps_" + SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
}

void TNFSeWClass::DefinirIdDeclaracao() {
  FNFSe->InfID.ID =
      "Dec_" + SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
}

std::unique_ptr<TZUZaXmlNode> TNFSeWClass::EscreverCnpj(const std::string& ANumero) {
  return GerarCampo(TZUZaTipoCampo::tcStr, "#34", "Cnpj", 14, 14, 1, SomenteNumeros(ANumero),
                    "CNPJ(MF)");
}

std::unique_ptr<TZUZaXmlNode> TNFSeWClass::EscreverCpfCnpj(const std::string& ANumero) {
  std::unique_ptr<TZUZaXmlNode> no = CriarElemento("CpfCnpj");
  std::string d = SomenteNumeros(ANumero);
  if (d.size() > 11)
    Anexar(*no, EscreverCnpj(d));
  else
    Anexar(*no, GerarCampo(TZUZaTipoCampo::tcStr, "#34", "Cpf", 11, 11, 1, d, "CPF"));
  return no;
}

std::string TNFSeWClass::PadronizarItemServico(const std::string& ACodigo) {
  if (ACodigo.size() > 5) return ACodigo;
  std::string d = SomenteNumeros(ACodigo);
  long long n = 0;
  for (char c : d) n = n * 10 + (c - '0');
  std::string s = std::to_string(n);
  if (s.size() < 4) s = std::string(4 - s.size(), '0') + s;
  s = s.substr(0, 4);
  return s.substr(0, 2) + "." + s.substr(2, 2);
}

std::string TNFSeWClass::FormatarItemServico(const std::string& ACodigo,
                                             TFormatoItemListaServico AFormato) {
  using F = TFormatoItemListaServico;
  std::string c = AFormato == F::filsNaoSeAplica ? ACodigo : PadronizarItemServico(ACodigo);
  switch (AFormato) {
    case F::filsComFormatacao:
    case F::filsNaoSeAplica:
      return c;
    case F::filsSemFormatacao:
      return SomenteNumeros(c);
    case F::filsComFormatacaoSemZeroEsquerda:
      return !c.empty() && c[0] == '0' ? c.substr(1, 4) : c;
    case F::filsSemFormatacaoSemZeroEsquerda: {
      std::string d = SomenteNumeros(c);
      return !d.empty() && d[0] == '0' ? d.substr(1, 4) : d;
    }
  }
  return c;
}

TDecimal TNFSeWClass::AjustarAliquota(const TDecimal& AAliquota, bool ADividir100) {
  const TDecimal percentual = TNFSeRClass::NormalizarAliquota(AAliquota);
  return ADividir100 ? percentual.Div(100, 6).Normalized() : percentual;
}

std::string TNFSeWClass::ConteudoTxt() const {
  std::string r;
  for (const std::string& l : FConteudoTxt) r += l + "\r\n";
  return r;
}
