/*
 * Builds the requests for Barueri's web service, reads its replies and holds the table of SOAP
 * operations behind them. Emission and cancellation send a remittance file in Base64 and get a
 * protocol back. The status query trades that protocol for the name of a return file, and the
 * batch query downloads that file and takes error codes or the issued note from it. Protocolo in
 * the responses holds a different value after each of these steps, so their order matters. A
 * cancellation also keeps its note in FCancelando between request and reply.
 */
#include "nfse/providers/issbarueri/ISSBarueri.Provider.h"

#include <cstdio>

#include "dfe/core/ZEVaVArException.h"
#include "dfe/core/ZEVaVArUtil.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "nfse/core/TNotasFiscais.h"
#include "nfse/core/TRAZeROVaZ.h"
#include "nfse/core/TRAZeROVaZProviderManager.h"
#include "nfse/providers/frame/ABRASF.Comum.h"
#include "platform/ZUZaUtil.h"

namespace issbarueri {
namespace {

using NoPB = abrasf::No;
using abrasf::Filho;
using abrasf::Texto;
// Only the value is escaped; the name goes in as it stands, so it must be a valid element name. An
// empty value still gives an element: TagPB("Pagina", "") yields "<Pagina></Pagina>".
std::string TagPB(const std::string& ANome, const std::string& AValor) {
  return "<" + ANome + ">" + EscaparXml(AValor) + "</" + ANome + ">";
}

// A row of the error table. Correcao may be nullptr, and ErroArquivo then puts a general text in
// its place; the other two must be set, since they are turned into strings without a test.
struct TLinhaErro {
  const char* Codigo;
  const char* Descricao;
  const char* Correcao;
};
// Searched from the top by exact code, so the order of the rows has no effect on the result unless
// a code stands twice; then the first row wins.
constexpr TLinhaErro kErrosArquivo[] = {
    {"000", "Lay-Out do arquivo fora dos padrões", nullptr},
    {"100", "Tipo de Registro Inválido", "Informar Tipo Especificado: 1"},
    {"101", "Inscrição do Prestador de Serviços não encontrada na base de dados da PMB", nullptr},
    {"102",
     "Identificação da Remessa do Contribuinte inválida ou já informada em outro arquivo de "
     "remessa",
     nullptr},
    {"200", "Tipo de Registro Inválido", "Informar Tipo Especificado: 2"},
    {"201", "Tipo de RPS Inválido", nullptr},
    {"202", "Número de Série do RPS Inválida", nullptr},
    {"203", "Número de Série da Nf-e Inválida", nullptr},
    {"204", "Número de RPS não Informado ou inválido. Numeração máxima permitida 0009999999",
     "Informar o Número do RPS"},
    {"205", "Número de RPS já enviado", nullptr},
    {"206", "Numero do RPS enviado em Duplicidade no Arquivo", nullptr},
    {"207", "NF-e não consta na base de dados da PMB, não pode ser cancelada/substituida", nullptr},
    {"208", "Data Inválida",
     "A data informada deverá estar no formato AAAAMMDD, ou seja, 4 dígitos para ano seguido de 2 "
     "dígitos para o mês seguido de 2 dígitos para o dia."},
    {"209", "Data de Emissão não poderá ser inferior a 09/09/2008", nullptr},
    {"210", "Data de Emissão do RPS não pode ser superior a Data de Hoje", nullptr},
    {"211", "Hora de Emissão do RPS Inválida", nullptr},
    {"212", "Situação do RPS Inválida",
     "Informar a Situação Especificada: E para RPS Enviado / C para RPS Cancelado"},
    {"213", "Código do Motivo de Cancelamento Inválido",
     "Informar o Código Especificado: 01 para Extravio / 02 para Dados Incorretos / 03 para "
     "Substituição"},
    {"214", "Campo Descrição do Cancelamento não informado", nullptr},
    {"215", "NFe não pode ser cancelada, guia em aberto para nota fiscal correspondente", nullptr},
    {"216", "Código de Atividade não encontrada na base da PMB", nullptr},
    {"217", "Local da Prestação do Serviço Inválido",
     "Informar o Local Especificado:1 para serviço prestado no Município / 2 para serviço prestado "
     "fora do Município / 3 para serviço prestado fora do País"},
    {"218", "Serviço Prestado em Vias Públicas Inválido", nullptr},
    {"219", "Campo Endereco do Serviço Prestado é obrigatório", nullptr},
    {"220", "Campo Número do Logradouro do Serviço Prestado é obrigatório", nullptr},
    {"221", "Campo Bairro do Serviço Prestado é obrigatório", nullptr},
    {"222", "Campo Cidade do Serviço Prestado é obrigatório", nullptr},
    {"223", "Campo UF do Serviço Prestado é obrigatório", nullptr},
    {"224", "Campo UF do Serviço Prestado invalido", nullptr},
    {"225", "Campo CEP do Serviço Prestado invalido", nullptr},
    {"226",
     "Quantidade de Serviço não deverá ser inferior a zero e/ou Quantidade de Serviço deverá ser "
     "numérico",
     nullptr},
    {"227",
     "Valor do Serviço não pode ser menor que zero e/ou Valor do Serviço deverá ser numérico",
     nullptr},
    {"228", "Reservado", nullptr},
    {"229", "Reservado", nullptr},
    {"230",
     "Valor Total das Retenções não deverá ser inferior a zero e/ou Valor Total das Retenções "
     "deverá ser numérico",
     nullptr},
    {"231", "Valor Total das Retenções não poderá ser superior ao Valor Total do serviço prestado",
     nullptr},
    {"232",
     "Valor Total dos Retenções não confere com os valores deduçoes informadas para este RPS",
     nullptr},
    {"233", "Identificador de tomodor estrangeiro inválido", nullptr},
    {"234", "Código do Pais de Nacionalidade do Tomador Estrangeiro inválido", nullptr},
    {"235", "Identificador se Serviço Prestado é exportação inválido", nullptr},
    {"236", "Indicador CPF/CNPJ Inválido",
     "Informar Indicador do CPF/CNPJ Especificado:1 para CPF / 2 para CNPJ"},
    {"237", "CPNJ do Tomador Inválido", nullptr},
    {"238", "Campo Nome ou Razão Social do Tomador de Serviços é Obrigatório", nullptr},
    {"239", "Campo Endereço do Tomador de Serviços é Obrigatório", nullptr},
    {"240", "Campo Número do Logradouro do Tomador de Serviços", nullptr},
    {"241", "Campo Bairro do Tomador de Serviços é Obrigatório", nullptr},
    {"242", "Campo Cidade do Tomador de Serviços é Obrigatório", nullptr},
    {"243", "Campo UF do Tomador de Serviços é Obrigatório", nullptr},
    {"244", "Campo UF do Tomador de Serviços Inválido", nullptr},
    {"245", "Campo CEP do Tomador de Serviços Inválido", nullptr},
    {"246", "Email do Tomador de Serviços Inválido", nullptr},
    {"247", "Campo Fatura deverá ser numérico", nullptr},
    {"248",
     "Valor da Fatura não deverá ser inferior a zero e/ou Valor da Fatura deverá ser numérico",
     nullptr},
    {"249", "Campo Forma de Pagamento não informado", nullptr},
    {"250",
     "Campo Discriminação de Serviço não informado e/ou fora dos padrões estabelecidos no layout",
     nullptr},
    {"251",
     "Valor Total do Serviço superior ao permitido (campo valor do serviço multiplicado pelo campo "
     "quantidade)",
     nullptr},
    {"252", "Data Inválida",
     "A data informada deverá estar no formato AAAAMMDD, ou seja, 4 dígitos para ano seguido de 2 "
     "dígitos para o mês seguido de 2 dígitos para o dia."},
    {"253", "NFe não pode ser cancelada, data de emissão superior a 90 dias", nullptr},
    {"254", "Nota Fiscal Já Cancelada", nullptr},
    {"255", "Nota Fiscal com valores zerados", nullptr},
    {"256", "Contribuinte com condição diferente de ativo", nullptr},
    {"257", "Nota Fiscal enviada em Duplicidade no Arquivo", nullptr},
    {"258", "NFe não pode ser cancelada ou substituida competência já encerrada", nullptr},
    {"259", "Data de Emissão do RPS refere-se a competência já encerrada", nullptr},
    {"260", "Código de Atividade não permitido", nullptr},
    {"261", "Código de Atividade Bloqueado", nullptr},
    {"300", "Tipo de Registro Inválido", "Informar Tipo Especificado: 3"},
    {"301", "Código de Outros Valores Inválido", nullptr},
    {"302",
     "Caso seja retenção: Valor da Retenção não poderá ser menor/igual a zero Caso seja \"VN\" "
     "Valor deve ser diferente de zero",
     nullptr},
    {"303", "Soma do serviço prestado e valor \"VN\" não poderá ser inferior a zero.", nullptr},
    {"304", "Código de Outros Valores envia", nullptr},
    {"305",
     "Conforme Lei Complementar 419 / 2017, ficam revogados, a partir de 30 de dezembro de 2017, "
     "todos os regimes especiais e soluções de consulta cujo resultado ermitiu redução do preço do "
     "serviço ou da base de cálculo do Imposto Sobre Serviço de Qualquer Natureza.",
     nullptr},
    {"400", "Tipo de Registro Inválido", "Informar Tipo Especificado: 9"},
    {"401",
     "Número de Linhas não confere com número de linhas do tipo 1,2,3 e 9 enviadas no arquivo",
     nullptr},
    {"402", "Valor Total dos Serviços não confere os valores de serviços enviados no arquivo",
     nullptr},
    {"403",
     "Valor Total das Retenções e Total de outros valores informados no registro 3 não confere com "
     "total informado",
     nullptr},
    {"500", "Lay-Out do arquivo fora dos padrões", nullptr},
    {"600", "Lay-Out do arquivo fora dos padrões",
     "Deve haver apenas 1 registro tipo 9 e esse deve ser o último registro do arquivo"},
    {"700", "Quantidade de RPS superior ao padrão", "Enviar um arquivo com no máximo 1000 RPS"},
    {"900", "Tamanho do Registro diferente da especificação do layout", nullptr},
    {"901", "Arquivo com ausência de um dos Registros: 1, 2 ou 9", nullptr},
};

// Characters to %XX outside the unreserved set, so a value never changes the query.
std::string CodificarPB(const std::string& s) {
  std::string r;
  // The unsigned type matters twice: std::isalnum is undefined for negative values, and a signed
  // byte above 7F would print as FFFFFFC3 instead of C3. A UTF-8 letter is encoded byte by byte,
  // so "é" becomes "%C3%A9".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      r += static_cast<char>(c);
    } else {
      // Room for "%", two hexadecimal digits and the closing null.
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      r += b;
    }
  }
  return r;
}

// "scheme://host" of an address.
std::string HostPB(const std::string& AUrl) {
  const std::size_t p = AUrl.find("://");
  if (p == std::string::npos) return "";
  return AUrl.substr(0, AUrl.find('/', p + 3));
}

}  // namespace

// The code is compared as text, so "0205" does not match "205". An unknown code gets
// "Desconhecido" in both texts rather than a failure, and the caller still reports it as an error.
TErroArquivo ErroArquivo(const std::string& ACodigo) {
  for (const TLinhaErro& e : kErrosArquivo)
    if (ACodigo == e.Codigo)
      return {e.Descricao, e.Correcao ? e.Correcao : "Informar o campo conforme o layout"};
  return {"Desconhecido", "Desconhecido"};
}

// An unknown situation gives an empty text, which AnalisarRetornoConsultaSituacao takes as a sign
// to leave DescSituacao alone.
std::string DescricaoSituacaoArquivo(const std::string& c) {
  if (c == "-2") return "Aguardando Processamento";
  if (c == "-1") return "Em Processamento";
  if (c == "0") return "Arquivo Validado";
  if (c == "1") return "Arquivo Importado";
  if (c == "2") return "Arquivo com Erros";
  return "";
}

}  // namespace issbarueri

// --- client ----------------------------------------------------------------------------------

namespace {

using enum TMetodo;

// Over the default namespace; the provider's batch namespace replaces it (AjustarLinha). The
// cancellation is a file sent as a batch is.
const TLinhaOperacao kISSBarueri[] = {
    {tmRecepcionar,
     {.Elemento = "nfe:NFeLoteEnviarArquivo",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.barueri.sp.gov.br/nfe/NFeLoteEnviarArquivo",
      .Caminho = {"NFeLoteEnviarArquivoResult"},
      .NameSpaces = {"xmlns:nfe=\"http://www.barueri.sp.gov.br/nfe\""}}},
    {tmCancelarNFSe,
     {.Elemento = "nfe:NFeLoteEnviarArquivo",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.barueri.sp.gov.br/nfe/NFeLoteEnviarArquivo",
      .Caminho = {"NFeLoteEnviarArquivoResult"},
      .NameSpaces = {"xmlns:nfe=\"http://www.barueri.sp.gov.br/nfe\""}}},
    {tmConsultarSituacao,
     {.Elemento = "nfe:NFeLoteStatusArquivo",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.barueri.sp.gov.br/nfe/NFeLoteStatusArquivo",
      .Caminho = {"NFeLoteStatusArquivoResult"},
      .NameSpaces = {"xmlns:nfe=\"http://www.barueri.sp.gov.br/nfe\""}}},
    {tmConsultarLote,
     {.Elemento = "nfe:NFeLoteBaixarArquivo",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.barueri.sp.gov.br/nfe/NFeLoteBaixarArquivo",
      .Caminho = {"NFeLoteBaixarArquivoResult"},
      .NameSpaces = {"xmlns:nfe=\"http://www.barueri.sp.gov.br/nfe\""}}},
    {tmConsultarNFSeServicoTomado,
     {.Elemento = "nfe:ConsultaNFeRecebidaPeriodo",
      .Declaracao = "  xmlns=\"http://www.barueri.sp.gov.br/nfe\"",
      .ParteCabecalho = "nfe:VersaoSchema",
      .ParteDados = "nfe:MensagemXML",
      .Tratamento = TTratamento::CDATA,
      .SoapAction = "http://www.barueri.sp.gov.br/nfe/ConsultaNFeRecebidaPeriodo",
      .Caminho = {"ConsultaNFeRecebidaPeriodoResult"},
      .NameSpaces = {"xmlns:nfe=\"http://www.barueri.sp.gov.br/nfe\""}}},
};

}  // namespace

// The span points into a table with static storage, so it stays valid after the call.
std::span<const TLinhaOperacao> TRAZeROVaZWebserviceISSBarueri::Tabela() const {
  return kISSBarueri;
}

// Works on one operation taken from the table and swaps the default namespace for the configured
// one in three places: the SOAP action, the declaration and the prefix "nfe".
void TRAZeROVaZWebserviceISSBarueri::AjustarLinha(TMetodo, TOperacaoSoap& AOp) const {
  // Without an owner or a provider the operation keeps the default namespace written in the table.
  const auto& p = FPDFeOwner ? FPDFeOwner->Provider() : nullptr;
  if (!p) return;
  const std::string& ns = p->ConfigMsgDados().LoteRps.xmlns;
  // The old prefix is cut by its length, without a comparison, so each SoapAction in the table
  // must begin with kNameSpace. What follows it, such as the operation's name, is kept behind the
  // new namespace.
  AOp.SoapAction = ns + AOp.SoapAction.substr(std::string_view(issbarueri::kNameSpace).size());
  // Only an operation that already has a declaration gets a new one; in the table that is the
  // query of received notes. Filling it for the others would add an attribute they are not meant
  // to carry.
  if (!AOp.Declaracao.empty()) AOp.Declaracao = "  xmlns=\"" + EscaparXml(ns) + "\"";
  AOp.NameSpaces = {"xmlns:nfe=\"" + EscaparXml(ns) + "\""};
}

// --- provider --------------------------------------------------------------------------------

void TRAVeZAZaProviderISSBarueri::DefinirConfiguracao() {
  // The inherited settings come first, because the lines below override some of them.
  TRAVeZAZaProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.UseCertificateHTTP = true;
  g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  g.ConsultaNFSe = false;
  // The namespace is read from the production settings whatever the environment in use. A blank
  // entry falls back to kNameSpace, so the namespace passed on is empty only if that constant is.
  const std::string& tabela = ConfigWebServices().Producao.NameSpace;
  DefinirNameSpaceUnico(Trim(tabela).empty() ? issbarueri::kNameSpace : Trim(tabela));
  TConfigMsgDados& m = ConfigMsgDados();
  m.DadosCabecalho = "1";
  m.LoteRps.DocElemento = "NFeLoteEnviarArquivo";
  m.ConsultarSituacao.DocElemento = "NFeLoteStatusArquivo";
  m.ConsultarLote.DocElemento = "NFeLoteBaixarArquivo";
  m.ConsultarNFSe.DocElemento = "ConsultaNFeRecebidaPeriodo";
  ConfigSchemas().Validar = false;
}

// ACorpo is inserted as it is, so it must already be XML with its values escaped, as TagPB leaves
// them. The namespace is the same LoteRps.xmlns that AjustarLinha uses, which keeps body and
// envelope in step; when it is empty the attribute is left out.
std::string TRAVeZAZaProviderISSBarueri::Raiz(const std::string& ANome, const std::string& ACorpo) {
  const std::string& ns = ConfigMsgDados().LoteRps.xmlns;
  return "<" + ANome + (ns.empty() ? "" : " xmlns=\"" + EscaparXml(ns) + "\"") + ">" + ACorpo +
         "</" + ANome + ">";
}

// The two elements that open the file, status and download requests, taken from the configured
// issuer. The query of received notes does not use them.
std::string TRAVeZAZaProviderISSBarueri::Contribuinte() {
  const auto& e = RAVeZAZa().Configuracoes().Geral().Emitente;
  return issbarueri::TagPB("InscricaoMunicipal", e.InscMun) +
         issbarueri::TagPB("CPFCNPJContrib", e.CNPJ);
}

// Shared by emission and cancellation, which differ only in file name and content. Base64 carries
// the line ends and any "<" of the fixed-width text through the XML unchanged, so ATexto must not
// be escaped beforehand.
std::string TRAVeZAZaProviderISSBarueri::EnvioArquivo(const std::string& ANome,
                                                      const std::string& ATexto) {
  return Raiz("NFeLoteEnviarArquivo",
              Contribuinte() + issbarueri::TagPB("NomeArquivoRPS", ANome) +
                  "<ApenasValidaArq>false</ApenasValidaArq>" +
                  issbarueri::TagPB("ArquivoRPSBase64", CodificarBase64(ATexto)));
}

void TRAVeZAZaProviderISSBarueri::ColetarMensagensRetorno(const TZUZaXmlNode* ANode,
                                                          TNFSeWebserviceResponse& R,
                                                          const std::string&, const std::string&) {
  // No message list means nothing to report. A list whose code is "OK200" is the server's success
  // message, and any other code, even an empty one, becomes an error and so makes the reply fail.
  issbarueri::NoPB l = issbarueri::Filho(ANode, "ListaMensagemRetorno");
  if (!l) return;
  const std::string codigo = issbarueri::Texto(l, "Codigo");
  if (codigo == "OK200") return;
  R.Erros.Adicionar(codigo, issbarueri::Texto(l, "Mensagem"), issbarueri::Texto(l, "Correcao"));
}

// The frame's analysis (empty reply "X201", unreadable "X999", Sucesso only without errors)
// with the server's message first.
template <class F>
void TRAVeZAZaProviderISSBarueri::Analisar(TNFSeWebserviceResponse& R, F APasso) {
  abrasf::Analisar(R, [&](issbarueri::NoPB raiz) {
    // Raised rather than returned, so that APasso is never called with a null root.
    if (!raiz) throw EZEVaVArException(nfse_erros::X201);
    ColetarMensagensRetorno(raiz, R, "", "");
    // Set before APasso so that the step can read it. The step runs even when the server reported
    // an error, so it must cope with elements that are absent; one that adds errors and reads
    // Sucesso itself has to compute it again first.
    R.Sucesso = R.Erros.Count() == 0;
    APasso(raiz);
  });
}

// --- emission --------------------------------------------------------------------------------

void TRAVeZAZaProviderISSBarueri::MontarPedidoEmite(TNFSeEmiteResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // The checks add up before the single return, and nothing is sent if one fails. The return also
  // guarantees that notas[0] exists further down.
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (notas.Count() > R.MaxRps)
    R.Erros.Adicionar("X003", nfse_erros::X003(R.MaxRps, notas.Count()));
  if (R.Erros.Count() > 0) return;
  std::string texto;
  for (TNotaFiscal& n : notas) {
    // the text as written: the note's XML path would take its "<" for markup
    std::string arquivo;
    for (const std::string& l : issbarueri::RegistrosRemessa(n.NFSe())) arquivo += l + "\r\n";
    // The note keeps the lines as RegistrosRemessa wrote them; AjustarTagRps is applied only to
    // the text that is sent.
    n.SetXmlRps(arquivo);
    GravarXmlRps(n);
    texto += AjustarTagRps(arquivo);
  }
  // The first note alone names the file, whatever the number of notes: RPS 123 gives
  // "Rps-0123.txt". Without a number the current date and time take its place, so the name is
  // never left bare.
  const std::string& rps = notas[0].NFSe().IdentificacaoRps.Numero;
  R.ArquivoEnvio = EnvioArquivo(
      "Rps-0" + (rps.empty() ? issbarueri::DataHoraMilissegundos() : rps) + ".txt", texto);
}

// The reply brings no note yet, only the protocol that MontarPedidoConsultaSituacao sends next.
// Data is this machine's time in the configured zone, not a date given by the server, and is set
// even when errors were reported.
void TRAVeZAZaProviderISSBarueri::AnalisarRetornoEmite(TNFSeEmiteResponse& R) {
  Analisar(R, [&](issbarueri::NoPB raiz) {
    R.Data = DataHoraAtualNoFusoConfigurado(RAVeZAZa());
    R.Protocolo = issbarueri::Texto(raiz, "ProtocoloRemessa");
  });
}

// --- status and download of the return file ----------------------------------------------------

void TRAVeZAZaProviderISSBarueri::MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& R) {
  // Needs the ProtocoloRemessa that emission or cancellation received. Without it only the error
  // is recorded and ArquivoEnvio is not filled.
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  R.ArquivoEnvio = Raiz("NFeLoteStatusArquivo",
                        Contribuinte() + issbarueri::TagPB("ProtocoloRemessa", R.Protocolo));
}

void TRAVeZAZaProviderISSBarueri::AnalisarRetornoConsultaSituacao(
    TNFSeConsultaSituacaoResponse& R) {
  Analisar(R, [&](issbarueri::NoPB raiz) {
    issbarueri::NoPB l = issbarueri::Filho(raiz, "ListaNfeArquivosRPS");
    if (!l) {
      R.Erros.Adicionar("X201", nfse_erros::X201);
      return;
    }
    // LerDataIso raises for a text that is no date, and then none of the fields below is filled.
    R.Data = issbarueri::LerDataIso(issbarueri::Texto(l, "DataEnvioArq"));
    R.NumeroRps = issbarueri::Texto(l, "CodigoRemessa");
    // From here on Protocolo holds the name of the return file instead of the protocol that was
    // asked about. MontarPedidoConsultaLoteRps sends it as NomeArqRetorno, so losing this
    // assignment would break the download.
    R.Protocolo = issbarueri::Texto(l, "NomeArqRetorno");
    R.Situacao = issbarueri::Texto(l, "SituacaoArq");
    const std::string d = issbarueri::DescricaoSituacaoArquivo(R.Situacao);
    if (!d.empty()) R.DescSituacao = d;
  });
}

void TRAVeZAZaProviderISSBarueri::MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  // Protocolo must be the file name given by the status query here; the protocol of the emission
  // would be sent under the wrong element.
  if (R.Protocolo.empty()) {
    R.Erros.Adicionar("X101", nfse_erros::X101);
    return;
  }
  R.ArquivoEnvio = Raiz("NFeLoteBaixarArquivo",
                        Contribuinte() + issbarueri::TagPB("NomeArqRetorno", R.Protocolo));
}

// Decodes the return file, gathers the error codes at the end of its records and, if there are
// none, fills the response from record 2 and loads the note. The note's text is the XML from the
// public page when that can be had, otherwise the return file itself.
void TRAVeZAZaProviderISSBarueri::AnalisarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& R) {
  Analisar(R, [&](issbarueri::NoPB raiz) {
    const std::string b64 = issbarueri::Texto(raiz, "ArquivoRPSBase64");
    if (b64.empty()) {
      R.Erros.Adicionar("X201", nfse_erros::X201);
      return;
    }
    // the return file is in the municipality's code page
    const std::string texto = Win1252ParaUTF8(DecodificarBase64(b64));
    std::vector<std::string> linhas;
    // Splits at LF and drops a CR before it. An empty line in the middle is kept, so positions in
    // the list match the file, but the empty rest after the last line end is not: "A\r\nB\r\n"
    // gives "A" and "B", and an empty text gives no lines.
    for (std::size_t i = 0; i <= texto.size();) {
      std::size_t f = texto.find('\n', i);
      if (f == std::string::npos) f = texto.size();
      std::string l = texto.substr(i, f - i);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (!l.empty() || f < texto.size()) linhas.push_back(l);
      i = f + 1;
    }
    for (const std::string& l : linhas) {
      // Error codes start at character 1971, so a shorter line has none. The length is tested
      // first, which also keeps l[0] from being read on an empty line. It counts characters, not
      // bytes, because accented letters take two bytes after the conversion to UTF-8.
      if (TamanhoUTF8(l) < 1972 || std::string("1239").find(l[0]) == std::string::npos) continue;
      // The huge width simply means "to the end of the line", as the number of codes varies.
      std::string codigos = SubstituirTexto(issbarueri::Posicao(l, 1971, 1 << 20), ";", " ");
      std::string c;
      // The added blank closes the last code, which would otherwise be lost. "205;212" becomes
      // "205 212 " and gives two errors; separators in a row give no empty code, since c must hold
      // something.
      for (char ch : codigos + " ") {
        if (ch != ' ') {
          c += ch;
        } else if (!c.empty()) {
          const issbarueri::TErroArquivo e = issbarueri::ErroArquivo(c);
          R.Erros.Adicionar(c, e.Descricao, e.Correcao);
          c.clear();
        }
      }
    }
    // Computed again, because the loop above may have added errors after Analisar set it.
    R.Sucesso = R.Erros.Count() == 0;
    if (linhas.empty()) return;
    // Read even from a file with errors, so the response still says which remittance it belongs
    // to. It is also the key that finds the loaded note below.
    R.NumeroRps = issbarueri::Identificador(linhas[0]);
    // the issued note stands in the record 2 after the header
    if (!R.Sucesso || linhas.size() < 2 || linhas[1].empty() || linhas[1][0] != '2') return;
    const std::string& l2 = linhas[1];
    R.Situacao = "1";
    R.DescSituacao = "Arquivo Importado";
    // Protocolo changes once more, now to the 24 characters at position 27 of record 2, which the
    // link uses as codigoautenticidade. The name of the return file is gone from the response
    // after this.
    R.Protocolo = issbarueri::Posicao(l2, 27, 24);
    R.NumeroNota = issbarueri::Posicao(l2, 7, 6);
    R.SerieRps = issbarueri::Posicao(l2, 51, 4);
    R.SerieNota = issbarueri::Posicao(l2, 2, 5);
    R.Data = issbarueri::DataRegistro2(l2);
    // The default text is the return file joined again, which TNFSeR_ISSBarueri can read as well
    // as XML. It is replaced only if the page below proves usable.
    std::string nota;
    for (const std::string& l : linhas) nota += l + "\r\n";
    // The link is built for this environment code only, from the scheme and host of the production
    // address; the path of the service is dropped.
    if (RAVeZAZa().Configuracoes().WebServices().AmbienteCodigo() == 1) {
      const std::string host = issbarueri::HostPB(ConfigWebServices().Producao.Recepcionar);
      if (!host.empty())
        R.Link = host +
                 "/nfe/xmlNFe.ashx?codigoautenticidade=" + issbarueri::CodificarPB(R.Protocolo) +
                 "&numdoc=" + issbarueri::CodificarPB(issbarueri::Posicao(l2, 94, 14));
    }
    if (!R.Link.empty()) {
      std::string pagina = Win1252ParaUTF8(RAVeZAZa().SSL().HTTPGet(R.Link));
      // A page without this element, such as an error page in HTML, is ignored and the note is
      // read from the return file.
      if (pagina.find("<ConsultarNfeServPrestadoResposta") != std::string::npos) {
        // The text is already UTF-8 at this point, so a declaration naming another encoding would
        // make the parser misread it. It is removed and one that fits is put in front.
        if (pagina.rfind("<?", 0) == 0) pagina.erase(0, pagina.find("?>") + 2);
        pagina = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + pagina;
        // Nothing reads prova afterwards. It parses the page before nota is replaced, so a page
        // that makes it raise is never handed on as the note.
        TZUZaXmlDocument prova;
        prova.LoadFromXml(pagina);
        nota = pagina;
      }
    }
    TNotaFiscal& n = CarregarXmlNfse(R, RAVeZAZa().NotasFiscais().FindByRps(R.NumeroRps), nota);
    GravarXmlNfse(n);
  });
}

// --- notes received ----------------------------------------------------------------------------

void TRAVeZAZaProviderISSBarueri::MontarPedidoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R) {
  const TInfConsultaNFSe& i = R.InfConsultaNFSe;
  std::string corpo;
  if (!i.CNPJTomador.empty()) corpo += issbarueri::TagPB("CPFCNPJTomador", i.CNPJTomador);
  // The period is sent only when both ends are known; a single date is left out without an error.
  // The tax numbers are optional too, while the page number is always sent.
  if (!i.DataInicial.IsZero() && !i.DataFinal.IsZero())
    corpo += issbarueri::TagPB("DataInicial", i.DataInicial.IsoDate()) +
             issbarueri::TagPB("DataFinal", i.DataFinal.IsoDate());
  if (!i.CNPJPrestador.empty()) corpo += issbarueri::TagPB("CPFCNPJPrestador", i.CNPJPrestador);
  corpo += issbarueri::TagPB("Pagina", std::to_string(i.Pagina));
  // Must name the method of the table row for received notes, as this query has its own operation
  // and declaration there.
  R.Metodo = TMetodo::tmConsultarNFSeServicoTomado;
  R.ArquivoEnvio = Raiz("NFeRecebidaPeriodo", corpo);
}

void TRAVeZAZaProviderISSBarueri::AnalisarRetornoConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& R) {
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // Cleared before the reply is examined, so the notes loaded earlier are gone even if the reply
  // turns out to be an error.
  notas.Clear();
  Analisar(R, [&](issbarueri::NoPB raiz) {
    // Messages can stand under the root, which Analisar has already read, or inside ListaNfe,
    // which is read here and needs Sucesso computed again. Without ListaNfe the notes are looked
    // for directly under the root.
    issbarueri::NoPB lista = issbarueri::Filho(raiz, "ListaNfe");
    if (lista) {
      ColetarMensagensRetorno(lista, R, "", "");
      R.Sucesso = R.Erros.Count() == 0;
    } else {
      lista = raiz;
    }
    bool alguma = false;
    for (int k = 0; k < lista->Childrens().Count(); ++k) {
      const TZUZaXmlNode& c = lista->Childrens()[k];
      // The list may hold other elements, such as the messages. LocalName is compared, so a
      // namespace prefix does not hide a note.
      if (c.LocalName() != "CompNfe") continue;
      alguma = true;
      const std::string numero =
          issbarueri::Texto(issbarueri::Filho(issbarueri::Filho(&c, "Nfe"), "InfNFe"), "NumeroNfe");
      // A note without a number must not be looked up, or an empty number could match a note that
      // has none either.
      TNotaFiscal* n = numero.empty() ? nullptr : notas.FindByNFSe(numero);
      GravarXmlNfse(CarregarXmlNfse(R, n, c.OuterXml()));
    }
    // An empty result is reported as an error, also when the server already gave a message of its
    // own.
    if (!alguma) R.Erros.Adicionar("X203", nfse_erros::X203);
  });
}

// --- cancellation ------------------------------------------------------------------------------

void TRAVeZAZaProviderISSBarueri::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  const TInfCancelamento& c = R.InfCancelamento;
  TNotasFiscais& notas = RAVeZAZa().NotasFiscais();
  // Reset before the checks, so a refused request cannot leave the note of an earlier one to be
  // marked by the next reply.
  FCancelando = nullptr;
  if (c.NumeroNFSe.empty()) R.Erros.Adicionar("X108", nfse_erros::X108);
  if (c.CodCancelamento.empty()) R.Erros.Adicionar("X109", nfse_erros::X109);
  if (c.MotCancelamento.empty()) R.Erros.Adicionar("X110", nfse_erros::X110);
  if (notas.Count() == 0) R.Erros.Adicionar("X002", nfse_erros::X002);
  if (R.Erros.Count() > 0) {
    R.Sucesso = false;
    return;
  }
  // The RPS number wins when it is given, and the same id serves the search, the error text and
  // the file name. With RPS 57 and note 1234 the search is FindByRps("57") and the file
  // "Rps-Canc-57.txt". The note number is required by the checks above even then.
  const std::string id = c.NumeroRps > 0 ? std::to_string(c.NumeroRps) : c.NumeroNFSe;
  TNotaFiscal* n = c.NumeroRps > 0 ? notas.FindByRps(id) : notas.FindByNFSe(id);
  // another note's file would cancel the wrong note
  if (!n) {
    R.Erros.Adicionar("X002", nfse_erros::X002,
                      "A nota " + id + " não está no componente: carregue-a antes de cancelar.");
    R.Sucesso = false;
    return;
  }
  // the file is written from a cancelled copy: the note itself changes only when accepted
  TNFSe& f = n->NFSe();
  // f refers to the loaded note itself. Its three fields are saved, changed while RegistrosRemessa
  // reads them and put back right after, so the records describe a cancellation while the note
  // looks untouched to the caller.
  const TStatusRPS status = f.StatusRps;
  const std::string motivo = f.MotivoCancelamento, codigo = f.CodigoCancelamento;
  f.StatusRps = TStatusRPS::srCancelado;
  f.MotivoCancelamento = c.MotCancelamento;
  f.CodigoCancelamento = c.CodCancelamento;
  std::string texto;
  for (const std::string& l : issbarueri::RegistrosRemessa(f)) texto += l + "\r\n";
  f.StatusRps = status;
  f.MotivoCancelamento = motivo;
  f.CodigoCancelamento = codigo;
  // A plain pointer into the list of notes: the note must stay loaded, and the list must not be
  // cleared, until AnalisarRetornoCancelaNFSe has run. The reason and code are kept beside it to
  // be written into the note then.
  FCancelando = n;
  FMotivo = c.MotCancelamento;
  FCodigo = c.CodCancelamento;
  R.ArquivoEnvio = EnvioArquivo("Rps-Canc-" + id + ".txt", AjustarTagRps(texto));
}

void TRAVeZAZaProviderISSBarueri::AnalisarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& R) {
  Analisar(R, [&](issbarueri::NoPB raiz) {
    R.Data = DataHoraAtualNoFusoConfigurado(RAVeZAZa());
    R.Protocolo = issbarueri::Texto(raiz, "ProtocoloRemessa");
  });
  // Stands after Analisar, when Sucesso is final, so a reply with errors or one that cannot be
  // read leaves the note as it was.
  if (R.Sucesso && FCancelando) {
    TNFSe& f = FCancelando->NFSe();
    f.StatusRps = TStatusRPS::srCancelado;
    f.MotivoCancelamento = FMotivo;
    f.CodigoCancelamento = FCodigo;
  }
  // Dropped on success and failure alike, so each request can mark its note once at most and no
  // pointer outlives the exchange.
  FCancelando = nullptr;
}

// The provider becomes known to the manager only when this function is called. CriarProvider is
// passed without being called, so registering creates no provider yet.
void RegistrarProvedorISSBarueri() {
  TRAZeROVaZProviderManager::Registrar(TnfseProvedor::proISSBarueri, std::nullopt,
                                       CriarProvider<TRAVeZAZaProviderISSBarueri>);
}
