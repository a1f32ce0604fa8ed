#include "app/nfse/TDesfechoNFSe.h"

#include <cctype>
#include <sstream>

#include "app/nfse/internal/ModeloNFSe.h"
#include "dfe/xml/ZUZaXmlDocument.h"
#include "platform/ZUZaUtil.h"

std::vector<std::string> MotivosResposta(const TNFSeWebserviceResponse& r) {
  std::vector<std::string> m;
  for (int i = 0; i < r.Erros.Count(); ++i) {
    const auto& e = r.Erros[i];
    m.push_back("Código  : " + e.Codigo + "\r\nMensagem: " + e.Descricao +
                "\r\nCorreção: " + e.Correcao + "\r\n---------");
  }
  return m;
}

std::string ChaveDoXmlNFSe(const std::string& xml) {
  if (xml.empty()) return "";
  TZUZaXmlDocument doc;
  doc.LoadFromXml(xml);
  const TZUZaXmlNode* raiz = doc.Root();
  const TZUZaXmlNode* inf = raiz ? raiz->Childrens().FindAnyNs("infNFSe") : nullptr;
  const TZUZaXmlAttribute* id = inf ? inf->Attributes().Items("Id") : nullptr;
  const std::string v = id ? id->Content() : "";
  return v.rfind("NFS", 0) == 0 ? v.substr(3) : "";
}

namespace {

// The core's own codes ("X" and three digits): no answer of the service.
bool CodigoLocal(const std::string& c) {
  return c.size() == 4 && c[0] == 'X' && std::isdigit(static_cast<unsigned char>(c[1])) &&
         std::isdigit(static_cast<unsigned char>(c[2])) &&
         std::isdigit(static_cast<unsigned char>(c[3]));
}

bool Tem(const TNFSeWebserviceResponse& r, const std::set<std::string>& codigos) {
  for (int i = 0; i < r.Erros.Count(); ++i)
    if (codigos.count(Trim(r.Erros[i].Codigo))) return true;
  return false;
}

// The service answered that it holds nothing of that identity.
bool Inexistente(const TNFSeWebserviceResponse& r, const TCodigosDesfecho& c) {
  if (r.Envio != TEnvioNFSe::enRespondido || r.CodigoHttp >= 500) return false;
  return (c.Inexistente404 && r.CodigoHttp == 404) || Tem(r, c.Inexistente);
}

// Numbers compared without their leading zeros ("000042" is 42).
std::string SemZeros(const std::string& s) {
  const std::string t = Trim(s);
  const size_t p = t.find_first_not_of('0');
  return p == std::string::npos ? "0" : t.substr(p);
}

std::string Texto(nfse::TNotaFiscal& n) {
  std::ostringstream s;
  n.GravarStream(s);
  return s.str();
}

// What the note of the list says of itself.
void Preenche(TNotaDoServico& r, nfse::TNotaFiscal& n, const TDateTime& data) {
  const TNFSe& f = n.NFSe();
  if (r.Numero.empty()) r.Numero = Trim(f.Numero);
  if (r.Chave.empty()) r.Chave = f.ChaveAcesso;
  if (r.CodigoVerificacao.empty()) r.CodigoVerificacao = f.CodigoVerificacao;
  if (r.Rps.empty()) r.Rps = Trim(f.IdentificacaoRps.Numero);
  if (r.Emissao.IsZero())
    r.Emissao = !data.IsZero()               ? data
                : !f.infNFSe.dhProc.IsZero() ? f.infNFSe.dhProc
                                             : f.DataEmissao;
  if (!n.XmlNfse().empty()) r.Xml = Texto(n);
}

// A note found under the identity that is not this note's: another RPS, or another value.
bool Divergente(TNotaDoServico& r, const TNFSe& f, const TIdentidadeNFSe& id) {
  const std::string rps = Trim(f.IdentificacaoRps.Numero);
  if (!rps.empty() && !id.Rps.empty() && SemZeros(rps) != SemZeros(id.Rps)) {
    r.Motivos.push_back("A NFS-e " + r.Numero + " que o serviço devolveu é do RPS " + rps +
                        ", não do RPS " + id.Rps + " desta nota.");
    return true;
  }
  const TDecimal v = f.Servico.Valores.ValorServicos;
  if (!id.Valor.IsZero() && !v.IsZero() && v != id.Valor) {
    r.Motivos.push_back("A NFS-e " + r.Numero + " que o serviço guarda para o RPS " + id.Rps +
                        " tem o valor de serviços de " + v.Format(2, ',') + ", e esta nota de " +
                        id.Valor.Format(2, ',') + ": não é a desta nota.");
    r.NumeroOcupado = r.Numero;
    r.ValorOcupado = v;
    return true;
  }
  return false;
}

nfse::TNotaFiscal* NotaComNumero(TRAZeROVaZ& comp, const std::string& rps) {
  TNotasFiscais& l = comp.NotasFiscais();
  if (nfse::TNotaFiscal* n = rps.empty() ? nullptr : l.FindByRps(rps))
    if (!Trim(n->NFSe().Numero).empty()) return n;
  for (int i = 0; i < l.Count(); ++i)
    if (!Trim(l[i].NFSe().Numero).empty()) return &l[i];
  return nullptr;
}

TNotaDoServico Nacional(TRAZeROVaZ& comp, const TIdentidadeNFSe& id, bool cancelamento,
                        const TCodigosDesfecho& cod) {
  TNotaDoServico r;
  TWebServices& ws = comp.WebService();
  std::string chave = Trim(id.Chave);
  if (chave.empty()) {
    if (id.IdDps.empty()) {
      r.Motivos.push_back("A NFS-e não tem o identificador da DPS com que foi enviada.");
      return r;
    }
    // the DPS Id gives the key of the note the service made of it
    comp.ConsultarDPSPorChave(id.IdDps);
    const TNFSeConsultaNFSeporRpsResponse& q = ws.ConsultaNFSeporRps;
    chave = q.Erros.Count() == 0 ? Trim(q.idNota) : "";
    if (chave.empty()) {
      if (Inexistente(q, cod)) r.Veredito = TVereditoNFSe::vnInexistente;
      r.Motivos = MotivosResposta(q);
      return r;
    }
  }
  r.Chave = chave;
  comp.NotasFiscais().Clear();
  comp.ConsultarNFSePorChave(chave);
  const TNFSeConsultaNFSeResponse& q = ws.ConsultaNFSe;
  nfse::TNotaFiscal* n = NotaComNumero(comp, id.Rps);
  if (!n || n->XmlNfse().empty()) {
    // a note of another key was not taken: the service holds one that is not this one
    if (q.RecusouNota) r.Veredito = TVereditoNFSe::vnDivergente;
    r.Motivos = MotivosResposta(q);
    if (r.Motivos.empty()) r.Motivos.push_back("O serviço não devolveu a NFS-e de chave " + chave);
    return r;
  }
  Preenche(r, *n, q.Data);
  r.Veredito =
      Divergente(r, n->NFSe(), id) ? TVereditoNFSe::vnDivergente : TVereditoNFSe::vnEmitida;
  if (!cancelamento || r.Veredito != TVereditoNFSe::vnEmitida) return r;
  // a national note is cancelled by an event of its key
  comp.ConsultarEvento(chave, TtpEvento::teCancelamento);
  const TNFSeConsultarEventoResponse& e = ws.ConsultarEvento;
  if (e.Sucesso && e.Erros.Count() == 0 && !e.idEvento.empty() &&
      e.tpEvento == TtpEvento::teCancelamento) {
    r.Veredito = TVereditoNFSe::vnCancelada;
    r.Cancelamento = e.Data;
    r.ProtocoloCancelamento = e.idEvento;
    r.RetornoCancelamento = e.ArquivoRetorno;
  } else if (!Inexistente(e, cod)) {
    r.CancelamentoIncerto = true;
    r.Motivos = MotivosResposta(e);
  }
  return r;
}

// The service's own error lines of a reply (not the core's "X" codes), as the operator reads them.
std::vector<std::string> MotivosDoServico(const TNFSeWebserviceResponse& r) {
  std::vector<std::string> m;
  const std::vector<std::string> todos = MotivosResposta(r);
  for (int i = 0; i < r.Erros.Count(); ++i)
    if (!CodigoLocal(Trim(r.Erros[i].Codigo))) m.push_back(todos[static_cast<size_t>(i)]);
  return m;
}

bool Respondida(const TNFSeWebserviceResponse& r) {
  return r.Envio == TEnvioNFSe::enRespondido && r.CodigoHttp < 500;
}

// What became of a batch the service gave a protocol for, when its query shows no note.
enum class TLote { Pendente, Recusado, Duplicado };

// The batch query just made carries the service's errors: they are the batch's own when the
// service processed it (status "3", of the batch query or else of the batch status), else the
// batch is not processed yet.
TLote EstadoDoLote(TRAZeROVaZ& comp, const TIdentidadeNFSe& id, const TCodigosDesfecho& cod,
                   std::vector<std::string>& motivos) {
  TWebServices& ws = comp.WebService();
  const TNFSeConsultaLoteRpsResponse& q = ws.ConsultaLoteRps;
  if (!Respondida(q)) return TLote::Pendente;
  std::vector<std::string> doServico = MotivosDoServico(q);
  if (doServico.empty()) return TLote::Pendente;
  std::string situacao = Trim(q.Situacao);
  const auto provider = comp.Provider();
  if (situacao != "3" && provider && provider->ConfigGeral().ConsultaSitLote) {
    comp.ConsultarSituacao(id.Protocolo, id.Lote);
    const TNFSeConsultaSituacaoResponse& s = ws.ConsultaSituacao;
    // a status answer with errors of its own tells nothing of the batch
    if (Respondida(s) && s.Erros.Count() == 0) situacao = Trim(s.Situacao);
  }
  if (situacao != "3") return TLote::Pendente;
  motivos = std::move(doServico);
  return Tem(q, cod.Duplicidade) ? TLote::Duplicado : TLote::Recusado;
}

TNotaDoServico Abrasf(TRAZeROVaZ& comp, const TIdentidadeNFSe& id, const TCodigosDesfecho& cod) {
  TNotaDoServico r;
  TWebServices& ws = comp.WebService();
  const auto provider = comp.Provider();
  // a protocol: the service took the batch and holds it
  const bool recebido = !Trim(id.Protocolo).empty();
  TLote lote = TLote::Pendente;
  std::vector<std::string> motivosLote;
  if (recebido && provider && provider->ConfigGeral().ConsultaLote) {
    // the batch the service accepted knows the note it made
    comp.NotasFiscais().Clear();
    comp.ConsultarLoteRps(id.Protocolo, id.Lote);
    if (nfse::TNotaFiscal* n = NotaComNumero(comp, id.Rps)) {
      Preenche(r, *n, ws.ConsultaLoteRps.Data);
      r.Veredito = Divergente(r, n->NFSe(), id) ? TVereditoNFSe::vnDivergente
                   : n->NFSe().SituacaoNfse == TStatusNFSe::snCancelado ? TVereditoNFSe::vnCancelada
                                                                        : TVereditoNFSe::vnEmitida;
      return r;
    }
    lote = EstadoDoLote(comp, id, cod, motivosLote);
  }
  if (id.Rps.empty()) {
    r.Motivos.push_back("A NFS-e não tem o número de RPS com que foi enviada.");
    return r;
  }
  comp.NotasFiscais().Clear();
  comp.ConsultarNFSePorRps(id.Rps, id.SerieRps, id.TipoRps, id.CodigoVerificacao);
  const TNFSeConsultaNFSeporRpsResponse& q = ws.ConsultaNFSeporRps;
  nfse::TNotaFiscal* n = NotaComNumero(comp, id.Rps);
  r.Numero = Trim(q.NumeroNota);
  if (r.Numero.empty() && !n) {
    if (lote == TLote::Recusado) {
      // the batch's errors, in the service's words: it issued nothing of it
      r.Veredito = TVereditoNFSe::vnRecusada;
      r.Motivos = motivosLote;
      return r;
    }
    const bool nenhuma = Inexistente(q, cod);
    if (nenhuma && !recebido) r.Veredito = TVereditoNFSe::vnInexistente;
    // the reply's note of another RPS was not taken
    if (q.RecusouNota) r.Veredito = TVereditoNFSe::vnDivergente;
    if (lote == TLote::Duplicado) {
      r.Motivos.push_back("A prefeitura recusou o lote do RPS " + id.Rps +
                          " por já ter esse RPS, e a consulta por RPS ainda não mostra a nota "
                          "dele.");
      for (auto& m : motivosLote) r.Motivos.push_back(m);
    } else if (recebido && nenhuma) {
      r.Motivos.push_back("A prefeitura recebeu o lote do RPS " + id.Rps + " (protocolo " +
                          Trim(id.Protocolo) + ") e ainda não o processou.");
    }
    for (auto& m : MotivosResposta(q)) r.Motivos.push_back(m);
    return r;
  }
  r.CodigoVerificacao = q.CodigoVerificacao;
  if (n) Preenche(r, *n, q.Data);
  if (r.Emissao.IsZero()) r.Emissao = q.Data;
  const bool cancelada = q.DescSituacao == "Nota Cancelada" || q.DataCanc > TDateTime() ||
                         (n && n->NFSe().SituacaoNfse == TStatusNFSe::snCancelado);
  r.Veredito = n && Divergente(r, n->NFSe(), id) ? TVereditoNFSe::vnDivergente
               : cancelada                       ? TVereditoNFSe::vnCancelada
                                                 : TVereditoNFSe::vnEmitida;
  if (cancelada) {
    r.Cancelamento = q.DataCanc;
    r.RetornoCancelamento = q.ArquivoRetorno;
  }
  return r;
}

bool EhNacional(const TRAZeROVaZ& comp) {
  return comp.Configuracoes().Geral().Provedor() == TnfseProvedor::proPadraoNacional;
}

}  // namespace

TCodigosDesfecho CodigosDesfecho(const TRAZeROVaZ& comp) {
  TCodigosDesfecho c;
  // the national service answers a DPS or key it does not hold with 404
  c.Inexistente404 = EhNacional(comp);
  const auto provider = comp.Provider();
  if (!provider) return c;
  const TConfigGeral& g = provider->ConfigGeral();
  c.Duplicidade.insert(g.CodigosJaRecebido.begin(), g.CodigosJaRecebido.end());
  c.Inexistente.insert(g.CodigosInexistente.begin(), g.CodigosInexistente.end());
  auto acrescenta = [&g](const char* chave, std::set<std::string>& codigos) {
    std::stringstream lista(g.Params.ValorParametro(chave));
    for (std::string k; std::getline(lista, k, ',');)
      if (!Trim(k).empty()) codigos.insert(Trim(k));
  };
  acrescenta("CodigosJaRecebido", c.Duplicidade);
  acrescenta("CodigosInexistente", c.Inexistente);
  return c;
}

TVereditoNFSe VereditoDaEmissao(const TNFSeWebserviceResponse& r, const std::string& numero,
                                const TCodigosDesfecho& codigos) {
  // a note number is the service saying it issued the note
  if (!Trim(numero).empty()) return TVereditoNFSe::vnEmitida;
  if (r.Envio == TEnvioNFSe::enNaoEnviado) return TVereditoNFSe::vnNaoEnviada;
  if (r.Envio == TEnvioNFSe::enSemResposta || r.CodigoHttp >= 500)
    return TVereditoNFSe::vnSemResposta;
  if (Tem(r, codigos.Duplicidade)) return TVereditoNFSe::vnDuplicada;
  for (int i = 0; i < r.Erros.Count(); ++i)
    if (!CodigoLocal(Trim(r.Erros[i].Codigo))) return TVereditoNFSe::vnRecusada;
  // an answer without a note and without a refusal of its own settles nothing
  return TVereditoNFSe::vnSemResposta;
}

TVereditoNFSe VereditoDoCancelamento(const TNFSeWebserviceResponse& r) {
  if (r.Envio == TEnvioNFSe::enNaoEnviado) return TVereditoNFSe::vnNaoEnviada;
  if (r.Envio == TEnvioNFSe::enSemResposta || r.CodigoHttp >= 500)
    return TVereditoNFSe::vnSemResposta;
  if (r.Erros.Count() == 0)
    return r.Sucesso ? TVereditoNFSe::vnCancelada : TVereditoNFSe::vnSemResposta;
  for (int i = 0; i < r.Erros.Count(); ++i)
    if (!CodigoLocal(Trim(r.Erros[i].Codigo))) return TVereditoNFSe::vnRecusada;
  return TVereditoNFSe::vnSemResposta;
}

TNotaDoServico NotaDaEmissao(TRAZeROVaZ& comp, const std::string& rps) {
  TNotaDoServico r;
  const TNFSeEmiteResponse& e = comp.WebService().Emite;
  nfse::TNotaFiscal* n = NotaComNumero(comp, rps);
  r.Numero = Trim(e.NumeroNota);
  if (r.Numero.empty() && n && !n->XmlNfse().empty()) r.Numero = Trim(n->NFSe().Numero);
  if (r.Numero.empty()) return r;
  r.Veredito = TVereditoNFSe::vnEmitida;
  r.Serie = e.SerieNota;
  r.CodigoVerificacao = e.CodigoVerificacao;
  r.Protocolo = e.Protocolo;
  r.Emissao = e.Data;
  r.Rps = e.NumeroRps;
  if (n) Preenche(r, *n, e.Data);
  return r;
}

TNotaDoServico ConsultaPorIdentidade(TRAZeROVaZ& comp, const TIdentidadeNFSe& id,
                                     bool cancelamento) {
  const TCodigosDesfecho cod = CodigosDesfecho(comp);
  return EhNacional(comp) ? Nacional(comp, id, cancelamento, cod) : Abrasf(comp, id, cod);
}
