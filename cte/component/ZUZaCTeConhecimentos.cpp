/*
 * Carries CT-e documents from text to object and back: a loaded text is cut into single documents,
 * each is read into the TCTe of its own item, and the item can write it again, sign, validate,
 * check and save it. Beside the TCTe an item keeps two texts, the original and the signed one, and
 * SetXMLOriginal keeps them in step when a text is read or generated. Edits to the TCTe reach
 * neither text until GerarXML runs, so they need a new generation before validation or saving.
 * Settings, SSL, schemas and file writing come from the owning component, which must outlive the
 * collection.
 */
#include "cte/component/ZUZaCTeConhecimentos.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cte/component/ZUZaCTe.h"
#include "cte/component/ZUZaCTeDACTEClass.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "platform/ZUZaUtil.h"

namespace cte {

namespace {

constexpr const char* kQuebra = "\r\n";

// A document's closing tag and its envelope's opening and closing tags.
struct TTipoDocumento {
  // The closing tag is complete up to its bracket, so the one of CTe does not match inside the one
  // of CTeOS; the envelope's opening tags stop before the bracket because attributes may follow
  // the name.
  const char* fecha;
  std::array<std::pair<const char*, const char*>, 2> envelopes;
};
constexpr TTipoDocumento kTipos[] = {
    {"</CTe>", {{{"<cteProc", "</cteProc>"}, {"<procCTe", "</procCTe>"}}}},
    {"</CTeOS>", {{{"<cteOSProc", "</cteOSProc>"}, {"<procCTeOS", "</procCTeOS>"}}}},
    {"</GTVe>", {{{"<GTVeProc", "</GTVeProc>"}, {"<procGTVe", "</procGTVe>"}}}},
};

// The next document of the text from `inicio`: [inicio, fim) holds it (with its envelope when the
// envelope opened before it); false when no document closes after `inicio`.
bool ProximoDocumento(const std::string& texto, std::size_t inicio, std::size_t& fim) {
  const TTipoDocumento* tipo = nullptr;
  std::size_t fecha = std::string::npos;
  for (const TTipoDocumento& t : kTipos) {
    const std::size_t p = texto.find(t.fecha, inicio);
    // npos is the largest size_t, so a tag that is not found can never win, and the earliest
    // closing tag is taken whatever the order of kTipos: a CTeOS closing at 500 is cut before a
    // CTe closing at 900.
    if (p < fecha) {
      fecha = p;
      tipo = &t;
    }
  }
  if (tipo == nullptr) return false;
  fim = fecha + std::string_view(tipo->fecha).size();
  for (const auto& [abre, fechaEnvelope] : tipo->envelopes) {
    const std::size_t a = texto.find(abre, inicio);
    // An envelope that opens past the closing tag belongs to a later document. For a cteProc
    // opening at 0, with the 6-character closing tag of CTe at 14 and the 10-character closing tag
    // of cteProc right after it, fim goes from 20 to 30; if the envelope never closes, fim stays
    // at 20.
    if (a == std::string::npos || a > fecha) continue;
    const std::size_t f = texto.find(fechaEnvelope, fecha);
    if (f != std::string::npos) fim = f + std::string_view(fechaEnvelope).size();
    break;
  }
  return true;
}

}  // namespace

// =============================================================================================
// Conhecimento

Conhecimento::Conhecimento(TConhecimentos& Colecao)
    : FColecao(Colecao),
      FCTe(std::make_unique<TCTe>()),
      FCTeW(std::make_unique<TCTeW>(*FCTe)),
      FCTeR(std::make_unique<TCTeR>(*FCTe)) {
  // These values are taken from the settings once, when the item is created; a later change of
  // model, environment or emission form there does not reach items already in the collection.
  const TConfiguracoesCTe& c = Configuracoes();
  TCTe& d = *FCTe;
  d.ide.modelo = c.Geral().ModeloDFCodigo();
  d.infCTe.versao = VersaoCTeParaNumero(c.Geral().VersaoDF());
  d.ide.tpCTe = TpcteTipoCTe::tcNormal;
  d.ide.verProc = "ZUZaCTe";
  d.ide.tpAmb = c.WebServices().Ambiente();
  d.ide.tpEmis = c.Geral().FormaEmissao();
  d.ide.indGlobalizado = TIndicador::tiNao;
  d.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiNao;
  if (const TZUZaCTeDACTEClass* dacte = Componente().DACTE()) d.ide.tpImp = dacte->TipoDACTE;
}

Conhecimento::~Conhecimento() {
  FCTeW.reset();
  FCTeR.reset();
  FCTe.reset();
}

TZUZaCTe& Conhecimento::Componente() const { return FColecao.ZUZaCTe(); }
TConfiguracoesCTe& Conhecimento::Configuracoes() const { return Componente().Configuracoes(); }

void Conhecimento::SetXMLOriginal(const std::string& AValue) {
  FXMLOriginal = ComDeclaracaoUTF8(AValue);
  // A text without a signature clears the signed one, so a signed text from before does not
  // outlive newly generated content.
  FXMLAssinado = ContemAssinaturaXml(FXMLOriginal) ? FXMLOriginal : std::string();
}

const std::string& Conhecimento::XMLAssinado() {
  // Asking for the signed text can therefore run all of Assinar: certificate check, signing and,
  // by the settings, writing a file.
  if (FXMLAssinado.empty()) Assinar();
  return FXMLAssinado;
}

std::string Conhecimento::NumID() const { return SomenteNumeros(Trim(FCTe->infCTe.Id)); }
bool Conhecimento::Confirmado() const { return Componente().cStatConfirmado(cStat()); }
bool Conhecimento::Processado() const { return Componente().cStatProcessado(cStat()); }
bool Conhecimento::Cancelado() const { return Componente().cStatCancelado(cStat()); }

std::string Conhecimento::ElementoDoModelo() const {
  switch (FCTe->ide.modelo) {
    case 67:
      return "CTeOS";
    case 64:
      return "GTVe";
    default:
      return "CTe";
  }
}

std::string Conhecimento::GerarXML() {
  const std::string idAnterior = FCTe->infCTe.Id;
  TConfiguracoesCTe& c = Configuracoes();
  ::TGeradorOpcoes& go = FCTeW->Gerador.Opcoes;
  go.FormatoAlerta = c.Geral().FormatoAlerta();
  go.RetirarAcentos = c.Geral().RetirarAcentos();
  go.RetirarEspacos = c.Geral().RetirarEspacos();
  go.IdentarXML = c.Geral().IdentarXML();
  FCTeW->Opcoes.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios();
  FCTeW->Opcoes.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios();
  // the calling thread's zone settings only: another thread may be writing meanwhile
  InstanciaTimeZoneConf().Assign(c.WebServices().TimeZoneConf());
  FCTeW->IdCSRT = c.RespTec().IdCSRT();
  FCTeW->CSRT = c.RespTec().CSRT();
  FCTeW->GerarXml();
  SetXMLOriginal(FCTeW->Gerador.ArquivoFormatoXML);
  // When the Id changed, a stored file name is replaced by one made from the new key in the same
  // folder: /tmp/a/old.xml becomes /tmp/a/ plus the new key and -cte.xml. An item without a name
  // stays without one.
  if (!FNomeArq.empty() && FCTe->infCTe.Id != idAnterior)
    FNomeArq =
        CalcularNomeArquivoCompleto("", std::filesystem::path(FNomeArq).parent_path().string());
  FAlertas.clear();
  for (const std::string& a : FCTeW->Gerador.ListaDeAlertas) FAlertas += a + kQuebra;
  return FXMLOriginal;
}

void Conhecimento::Assinar() {
  // Generated anew and not taken from FXMLOriginal, so edits made through CTe() since the last
  // generation are part of what gets signed.
  const std::string xml = ComDeclaracaoUTF8(GerarXML());
  TDFeSSL& ssl = Componente().SSL();
  const std::string assinado = AssinarConferindoTitular(
      ssl, xml, ElementoDoModelo(), "infCte",
      [&](const std::string&) { ssl.ValidarCNPJCertificado(FCTe->emit.CNPJ); });
  FXMLAssinado = assinado;
  FXMLOriginal = assinado;
  // The signature values go into the document so that the second GerarXML writes them out beside
  // the QR code; without them the new text would carry no signature and SetXMLOriginal would clear
  // FXMLAssinado.
  LerValoresAssinatura(assinado, FCTe->signature);
  // the QR code lies outside the signed element: written again, the signature still holds
  FCTe->infCTeSupl.qrCodCTe =
      Componente().GetURLQRCode(FCTe->ide.cUF, FCTe->ide.tpAmb, FCTe->ide.tpEmis, FCTe->infCTe.Id);
  GerarXML();
  const TConfiguracoesCTe& c = Configuracoes();
  if (c.Arquivos().Salvar() && !c.Arquivos().SalvarApenasCTeProcessados())
    Componente().Gravar(!FNomeArq.empty() ? FNomeArq : CalcularNomeArquivoCompleto(), FXMLAssinado,
                        "", true);
}

void Conhecimento::FalhaValidacao(const std::string& Inicio, const std::string& Detalhe) {
  // Both messages are stored before the throw, so a caller can read the short or the complete one
  // whichever of them ExibirErroSchema puts in the exception.
  FErroValidacao = Inicio + std::to_string(FCTe->ide.nCT) + kQuebra + FAlertas;
  FErroValidacaoCompleto = FErroValidacao + kQuebra + Detalhe;
  throw RORIvUDuRezuzavev(Configuracoes().Geral().ExibirErroSchema() ? FErroValidacaoCompleto
                                                                     : FErroValidacao);
}

void Conhecimento::Validar() {
  const std::string xml = !FXMLAssinado.empty() ? FXMLAssinado : FXMLOriginal;
  TZUZaCTe& comp = Componente();
  TDFeSSL& ssl = comp.SSL();
  const TCTe& d = *FCTe;
  const std::string elemento = ElementoDoModelo();
  // For the normal and substitute types, model 57 has a modal part to check; model 67 has one only
  // for road transport with a service other than tsTranspValores; model 64 has none.
  const bool comModal =
      (d.ide.tpCTe == TpcteTipoCTe::tcNormal || d.ide.tpCTe == TpcteTipoCTe::tcSubstituto) &&
      (d.ide.modelo == 57 || (d.ide.modelo == 67 && d.ide.modal == TpcteModal::mdRodoviario &&
                              d.ide.tpServ != TpcteTipoServico::tsTranspValores));
  std::string msg;
  if (comModal) {
    // the modal element on its own, in the CT-e namespace, as its schema takes it
    static const std::pair<TSchemaCTe, const char*> kElementos[] = {
        {TSchemaCTe::schcteModalAereo, "aereo"},
        {TSchemaCTe::schcteModalAquaviario, "aquav"},
        {TSchemaCTe::schcteModalDutoviario, "duto"},
        {TSchemaCTe::schcteModalFerroviario, "ferrov"},
        {TSchemaCTe::schcteModalRodoviario, "rodo"},
        {TSchemaCTe::schcteMultiModal, "multimodal"},
        {TSchemaCTe::schcteModalRodoviarioOS, "rodoOS"}};
    // The schema found in the text, not ide.modal, picks the tag. For the road modal, the content
    // of rodo is wrapped again in a rodo element that carries the namespace; the searched tag
    // includes its bracket, so rodo does not match rodoOS.
    const TSchemaCTe schema = comp.IdentificaSchemaModal(xml);
    std::string modal;
    for (const auto& [s, tag] : kElementos)
      if (s == schema)
        modal = std::string("<") + tag + " xmlns=\"" + TZUZaCTe::kNameSpaceCTe + "\">" +
                Trim(TextoEntre(xml, std::string("<") + tag + ">", std::string("</") + tag + ">")) +
                "</" + tag + ">";
    if (modal.empty()) modal = Trim(TextoEntre(xml, "<infModal", "</infModal>"));
    if (!ssl.Validar("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + modal,
                     comp.GerarNomeArqSchemaModal(xml, d.infCTe.versao), msg))
      FalhaValidacao("Falha na validação do Modal do Conhecimento: ", msg);
  }
  const std::string documento = ExtrairGrupoComNameSpace(xml, elemento, TZUZaCTe::kNameSpaceCTe);
  const TLayOutCTe layout = d.ide.modelo == 67   ? TLayOutCTe::LayCTeRecepcaoOS
                            : d.ide.modelo == 64 ? TLayOutCTe::LayCTeRecepcaoGTVe
                                                 : TLayOutCTe::LayCTeRecepcao;
  // A missing element is reported by name and no empty text goes to the validator. It happens, for
  // example, when the model is set to 67 while the text still holds a CTe.
  if (documento.empty())
    FalhaValidacao("Falha na validação dos dados do Conhecimento: ",
                   elemento + " não encontrada no XML");
  if (!ssl.Validar(documento, comp.GerarNomeArqSchema(layout, d.infCTe.versao), msg))
    FalhaValidacao("Falha na validação dos dados do Conhecimento: ", msg);
}

bool Conhecimento::VerificarAssinatura() {
  // An item without signed text is signed here first, through XMLAssinado; errors from that
  // signing are raised, not returned as false.
  const std::string xml = XMLAssinado();
  const std::string elemento = ElementoDoModelo();
  const std::string documento = ExtrairGrupoComNameSpace(xml, elemento, TZUZaCTe::kNameSpaceCTe);
  std::string msg;
  bool ok = false;
  if (documento.empty())
    msg = elemento + " não encontrada no XML";
  else
    ok = Componente().SSL().VerificarAssinatura(documento, msg, "infCte");
  if (!ok)
    FErroValidacao =
        "Falha na validação da assinatura do Conhecimento: " + std::to_string(FCTe->ide.nCT) +
        kQuebra + msg;
  return ok;
}

bool Conhecimento::ValidarRegrasdeNegocios() {
  const TCTe& d = *FCTe;
  const std::string& id = d.infCTe.Id;
  // Positions count from 1 and include the three letters before the key, so the UF stands at 4. A
  // part past the end gives an empty string where substr would throw, so an empty Id fails rule
  // 502 and does not raise.
  auto parte = [&id](std::size_t posicao, std::size_t tamanho) {
    return posicao - 1 < id.size() ? id.substr(posicao - 1, tamanho) : std::string();
  };
  int ano = 0, mes = 0, dia = 0;
  d.ide.dhEmi.DecodeDate(ano, mes, dia);
  const std::string cnpj = (SomenteNumeros(d.emit.CNPJ) + std::string(14, '0')).substr(0, 14);
  const bool chaveConfere = parte(4, 2) == IntParaTextoComZeros(d.ide.cUF, 2) &&
                            parte(6, 2) == IntParaTextoComZeros(ano % 100, 2) &&
                            parte(8, 2) == IntParaTextoComZeros(mes, 2) && parte(10, 14) == cnpj &&
                            parte(24, 2) == std::to_string(d.ide.modelo) &&
                            parte(26, 3) == IntParaTextoComZeros(d.ide.serie, 3) &&
                            parte(29, 9) == IntParaTextoComZeros(d.ide.nCT, 9) &&
                            parte(38, 1) == TipoEmissaoParaCodigo(d.ide.tpEmis) &&
                            parte(39, 8) == IntParaTextoComZeros(d.ide.cCT, 8);
  const TConfiguracoesCTe& c = Configuracoes();
  // All conditions are evaluated before the loop, so the failures are reported together. Series
  // 889 passes and 890 fails; the UF rule takes the first two digits of the town code, so 3550308
  // matches UF 35.
  const struct {
    bool falha;
    const char* mensagem;
  } regras[] = {
      {!chaveConfere,
       "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos "
       "campos correspondentes"},
      {!CodigoNumericoPermitido(d.ide.cCT, d.ide.nCT, 8),
       "897-Rejeição: Código numérico em formato inválido "},
      {d.ide.tpAmb != c.WebServices().Ambiente(),
       "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do "
       "CT-e difere do ambiente do Web Service)"},
      {d.ide.serie > 889,
       "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)"},
      {std::to_string(d.emit.enderEmit.cMun).substr(0, 2) !=
           std::to_string(c.WebServices().UFCodigo()),
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
  };
  std::string erros;
  for (const auto& r : regras)
    if (r.falha) erros += std::string(r.mensagem) + kQuebra;
  FErroRegrasdeNegocios = erros.empty() ? ""
                                        : "Erro(s) nas Regras de negócios do Conhecimento: " +
                                              std::to_string(d.ide.nCT) + kQuebra + erros;
  return erros.empty();
}

bool Conhecimento::LerXML(const std::string& AXML) {
  const std::string texto = ComDeclaracaoUTF8(AXML);
  // the reader's parser decodes every reference once; it leaves the document as it was on error
  FCTeR->Leitor.Arquivo = texto;
  // Reading comes before SetXMLOriginal: when it throws, both texts still belong to the document
  // the item held.
  FCTeR->LerXml();
  SetXMLOriginal(texto);
  return true;
}

std::string Conhecimento::CalcularNomeArquivoCompleto(const std::string& NomeArquivo,
                                                      const std::string& PathArquivo) {
  std::string nome = NomeArquivo;
  if (nome.empty()) {
    if (NumID().empty()) throw RORIvUDuRezuzavev("ID Inválido. Impossível Salvar XML");
    nome = NomeArquivoDFe(NumID()) + "-cte.xml";
  }
  // A name with a folder is final and PathArquivo is ignored: /tmp/a.xml with /var stays
  // /tmp/a.xml, while a.xml with /var gives /var/a.xml.
  if (std::filesystem::path(nome).has_parent_path()) return nome;
  std::string pasta = PathArquivo;
  if (Trim(pasta).empty()) {
    TConfiguracoesCTe& c = Configuracoes();
    // machine clock: a folder name
    const TDateTime data = c.Arquivos().EmissaoPathCTe() ? FCTe->ide.dhEmi : TDateTime::Now();
    pasta = c.Arquivos().GetPathCTe(data, FCTe->emit.CNPJ, FCTe->emit.IE, 0);
  }
  return PastaComBarra(pasta) + nome;
}

bool Conhecimento::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  // Generation comes first because the file name below may need the Id the writer fills in. A text
  // already present is saved as it is, without later edits to the TCTe.
  if (FXMLOriginal.empty()) GerarXML();
  FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return Componente().Gravar(FNomeArq, FXMLOriginal, "", true);
}

bool Conhecimento::GravarStream(std::string& AStream) {
  if (FXMLOriginal.empty()) GerarXML();
  AStream = FXMLOriginal;
  return true;
}

// =============================================================================================
// TConhecimentos

TConhecimentos::TConhecimentos(TZUZaCTe* AOwner) : FZUZaCTe(AOwner) {
  if (AOwner == nullptr) throw RORIvUDuRezuzavev("AOwner deve ser do tipo TZUZaCTe");
}

Conhecimento& TConhecimentos::Add() {
  // Items are held by pointer, so a reference from Add stays valid while the vector grows; Clear
  // ends it.
  FItens.push_back(std::make_unique<Conhecimento>(*this));
  return *FItens.back();
}

void TConhecimentos::GerarCTe() {
  for (auto& c : FItens) c->GerarXML();
}

void TConhecimentos::Assinar() {
  for (auto& c : FItens) c->Assinar();
}

void TConhecimentos::Validar() {
  // The first item that fails raises and those after it are not validated; the two checks below go
  // through the whole list and collect the messages.
  for (auto& c : FItens) c->Validar();
}

bool TConhecimentos::VerificarAssinatura(std::string& Erros) {
  Erros.clear();
  if (FItens.empty()) {
    Erros = "Nenhum CTe carregado";
    return false;
  }
  bool ok = true;
  for (auto& c : FItens)
    if (!c->VerificarAssinatura()) {
      Erros += c->ErroValidacao() + kQuebra;
      ok = false;
    }
  return ok;
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& Erros) {
  Erros.clear();
  // An empty collection passes here, unlike in VerificarAssinatura.
  bool ok = true;
  for (auto& c : FItens)
    if (!c->ValidarRegrasdeNegocios()) {
      Erros += c->ErroRegrasdeNegocios() + kQuebra;
      ok = false;
    }
  return ok;
}

bool TConhecimentos::LoadFromString(const std::string& AXMLString, bool AGerarCTe) {
  const std::size_t antes = FItens.size();
  // A file saved with a byte-order mark: before it, the declaration is no declaration.
  const std::size_t marca = AXMLString.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  std::size_t inicio = marca, fim = 0;
  while (ProximoDocumento(AXMLString, inicio, fim)) {
    const std::string peca = Trim(AXMLString.substr(inicio, fim - inicio));
    inicio = fim;
    // With three documents and the second refused, the first stays loaded, the exception goes out
    // and the third is not read. A failure in GerarXML takes the item out as well.
    Conhecimento& c = Add();
    try {
      c.LerXML(peca);
      if (AGerarCTe) c.GerarXML();
    } catch (...) {
      FItens.pop_back();  // a document the reader refused adds nothing
      throw;
    }
  }
  return FItens.size() > antes;
}

bool TConhecimentos::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarCTe) {
  std::ifstream f(CaminhoArquivo, std::ios::binary);
  if (!f) throw RORIvUDuRezuzavev("Arquivo não encontrado: " + CaminhoArquivo);
  std::stringstream s;
  s << f.rdbuf();
  // Documents loaded earlier keep their file names; only those added by this call get
  // CaminhoArquivo, which several documents of one file then share.
  const std::size_t antes = FItens.size();
  if (!LoadFromString(s.str(), AGerarCTe)) return false;
  for (std::size_t i = antes; i < FItens.size(); ++i) FItens[i]->SetNomeArq(CaminhoArquivo);
  return true;
}

bool TConhecimentos::LoadFromStream(const std::string& AStream, bool AGerarCTe) {
  return LoadFromString(AStream, AGerarCTe);
}

bool TConhecimentos::GravarXML(const std::string& PathNomeArquivo) {
  const std::filesystem::path p(PathNomeArquivo);
  std::string pasta = p.parent_path().string();
  std::string nome = p.filename().string();
  // /tmp/x/ is a folder alone, but /tmp/x without the slash means folder /tmp and file name x. An
  // empty argument leaves both empty, so each item goes to the configured folder under its own
  // key.
  if (!PathNomeArquivo.empty() && PathNomeArquivo.back() == '/') {
    pasta = PathNomeArquivo;
    nome.clear();
  }
  if (!nome.empty() && FItens.size() > 1)
    throw RORIvUDuRezuzavev("Um nome de arquivo só serve para um CT-e: há " +
                            std::to_string(FItens.size()) + " carregados.");
  // Saving stops at the first item that fails; files written before it stay on disk.
  for (auto& c : FItens)
    if (!c->GravarXML(nome, pasta)) return false;
  return true;
}

}  // namespace cte
