/*
 * Turns a typed CEP into addresses: the text is reduced to eight digits, a service object is
 * picked, its Buscar downloads the answer and its LerResposta parses it. Download and parsing are
 * apart, so an answer can be read without a network. The blocking search and the background one
 * share those steps and differ in delivery. The background thread touches neither Enderecos nor
 * the events; it queues its result to receptor_, whose thread stores it and fires them.
 */
#include "app/core/ZUZaCEP.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QXmlStreamReader>

#include "platform/net/THttpCliente.h"

std::function<std::unique_ptr<IZUZaCEPServico>(TZUZaCEPWebService)> TZUZaCEP::Fabrica;

namespace {

std::string S(const QString& q) { return q.trimmed().toStdString(); }

// The transport's failure in the operator's words (the transport's own text is English).
std::string FalhaDeRede(const THttpResposta& r) {
  switch (r.Erro) {
    case TErroRede::erNomeNaoResolvido:
    case TErroRede::erConexaoFalhou:
    case TErroRede::erProxy:
      return "o serviço de CEP não pôde ser alcançado. Verifique a conexão com a internet.";
    case TErroRede::erTimeOut:
      return "o serviço de CEP não respondeu a tempo. Verifique a conexão com a internet.";
    case TErroRede::erCertificadoServidor:
    case TErroRede::erCanalSeguro:
      return "a conexão segura com o serviço de CEP falhou.";
    case TErroRede::erConexaoEncerrada:
      return "o serviço de CEP encerrou a conexão sem responder.";
    default:
      return "falha de comunicação com o serviço de CEP.";
  }
}

// Lets through only the body of a 200 answer, so the parsers never see an HTTP error page; every
// other outcome becomes an EZUZaCEP.
std::string Baixa(const std::string& url, int timeOut) {
  THttpRequisicao req;
  req.URL = url;
  req.TimeOut = timeOut;
  req.UserAgent = "TessalyNFe";
  req.Headers = {"Accept: */*"};
  THttpCliente cliente;
  THttpResposta r = cliente.Executar(req);
  if (!r.Ok()) throw EZUZaCEP("Não foi possível consultar o CEP: " + FalhaDeRede(r));
  if (r.Status != 200)
    throw EZUZaCEP("Não foi possível consultar o CEP: o serviço respondeu com o código HTTP " +
                   std::to_string(r.Status) + ".");
  return r.Body;
}

}  // namespace

// Decomposition splits "á" into "a" plus a combining accent and "ç" into "c" plus a cedilla;
// dropping the marks makes " Maringá " come out as "MARINGA".
std::string NomeMunicipioComparavel(const std::string& nome) {
  // decomposed, the accents are marks of their own that can be dropped
  const QString d = QString::fromUtf8(nome).normalized(QString::NormalizationForm_D);
  QString r;
  r.reserve(d.size());
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) r += c;
  return r.trimmed().toUpper().toStdString();
}

std::vector<TZUZaEndereco> TZUZaCEPRepublicaVirtual::LerResposta(const std::string& xml,
                                                                 const std::string& cep) {
  // The reader gets the raw bytes, so it takes the encoding from the XML declaration; converting
  // the text to a QString first would garble ISO-8859-1 accents.
  QXmlStreamReader x(QByteArray::fromStdString(xml));
  TZUZaEndereco e;
  e.CEP = cep;
  std::string resultado, tipo, logradouro;
  bool raiz = false;
  while (!x.atEnd()) {
    x.readNext();
    if (!x.isStartElement()) continue;
    const QString nome = x.name().toString();
    if (nome == "webservicecep") {
      raiz = true;
      continue;
    }
    // Reads up to the element's own end tag, so the loop goes on with the next sibling; a nested
    // element is skipped instead of being an error.
    const std::string v = S(x.readElementText(QXmlStreamReader::SkipChildElements));
    if (nome == "resultado") resultado = v;
    if (nome == "uf") e.UF = v;
    if (nome == "cidade") e.Municipio = v;
    if (nome == "bairro") e.Bairro = v;
    if (nome == "tipo_logradouro") tipo = v;
    if (nome == "logradouro") logradouro = v;
  }
  // The loop also ends on a parse error, hence the test after it. Well-formed XML without the
  // expected root, such as an HTML page, is refused by `raiz`.
  if (x.hasError() || !raiz)
    throw EZUZaCEP("Não foi possível consultar o CEP: resposta inválida do serviço.");
  if (resultado.empty() || resultado == "0") return {};
  e.Tipo_Logradouro = tipo;
  // "Avenida" and "Brasil" give "Avenida Brasil"; when one part is missing the other stands alone
  // without a stray blank.
  e.Logradouro = tipo.empty() ? logradouro : logradouro.empty() ? tipo : tipo + " " + logradouro;
  return {e};
}

std::vector<TZUZaEndereco> TZUZaCEPRepublicaVirtual::Buscar(const std::string& cep) {
  return LerResposta(Baixa(URLBase + "?cep=" + cep + "&formato=xml", TimeOut), cep);
}

std::vector<TZUZaEndereco> TZUZaCEPViaCep::LerResposta(const std::string& json) {
  QJsonParseError erro;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &erro);
  if (erro.error != QJsonParseError::NoError || doc.isNull())
    throw EZUZaCEP("Não foi possível consultar o CEP: resposta inválida do serviço.");
  QJsonArray lista;
  // A single object is wrapped in a list, so both answer shapes go through the same loop.
  if (doc.isArray())
    lista = doc.array();
  else
    lista.append(doc.object());
  std::vector<TZUZaEndereco> r;
  for (const QJsonValue& v : lista) {
    const QJsonObject o = v.toObject();
    // An element that is not an object converts to an empty one and is skipped here too. The mere
    // presence of "erro" counts, whatever its value.
    if (o.isEmpty() || o.contains("erro")) continue;
    TZUZaEndereco e;
    QString cep = o.value("cep").toString();
    cep.remove('-');
    e.CEP = S(cep);
    e.Logradouro = S(o.value("logradouro").toString());
    e.Complemento = S(o.value("complemento").toString());
    e.Bairro = S(o.value("bairro").toString());
    e.Municipio = S(o.value("localidade").toString());
    e.UF = S(o.value("uf").toString());
    e.IBGE_Municipio = S(o.value("ibge").toString());
    r.push_back(std::move(e));
  }
  return r;
}

std::vector<TZUZaEndereco> TZUZaCEPViaCep::Buscar(const std::string& cep) {
  return LerResposta(Baixa(URLBase + cep + "/json/", TimeOut));
}

std::string TZUZaCEP::SoDigitos(const std::string& cep) {
  std::string d;
  for (char c : cep) {
    if (c >= '0' && c <= '9')
      d += c;
    else if (c != ' ' && c != '.' && c != '-')
      d = "x";  // anything else makes the text invalid
    // Stopping here keeps "x" too short for the length test; seven more digits after it would
    // otherwise make eight characters.
    if (d == "x") break;
  }
  if (d.size() != 8) throw EZUZaCEP("CEP inválido: informe os 8 dígitos do CEP.");
  return d;
}

namespace {
// Shared by all instances: raised when a background search starts, lowered by its queued answer
// or, if that never ran, by the destructor.
std::atomic<int> emAndamento{0};
}

TZUZaCEP::TZUZaCEP() : receptor_(std::make_unique<QObject>()) {}

TZUZaCEP::~TZUZaCEP() {
  // The join must come first, because the thread still uses the receiver and this object.
  if (busca_.joinable()) busca_.join();
  // an answer already posted goes with the receiver
  receptor_.reset();
  // Still set only when the queued answer was dropped, so its decrement has to be made up here.
  if (buscando_) --emAndamento;
}

int TZUZaCEP::BuscasEmAndamento() { return emAndamento; }

std::unique_ptr<IZUZaCEPServico> TZUZaCEP::Servico() const {
  std::unique_ptr<IZUZaCEPServico> servico;
  // A factory that returns null falls through to the real services, as an unset one does.
  if (Fabrica) servico = Fabrica(WebService);
  if (!servico) {
    if (WebService == TZUZaCEPWebService::wsViaCep)
      servico = std::make_unique<TZUZaCEPViaCep>();
    else
      servico = std::make_unique<TZUZaCEPRepublicaVirtual>();
  }
  return servico;
}

void TZUZaCEP::BuscarPorCEP(const std::string& cep) {
  const std::string digitos = SoDigitos(cep);
  std::vector<TZUZaEndereco> r = Servico()->Buscar(digitos);
  // Assigned only once Buscar has returned, so a failed search keeps the previous list.
  Enderecos = std::move(r);
  if (OnBuscaEfetuada) OnBuscaEfetuada(Enderecos);
}

bool TZUZaCEP::BuscarPorCEPEmSegundoPlano(const std::string& cep) {
  if (buscando_) return false;
  const std::string digitos = SoDigitos(cep);
  // The earlier thread has already queued its answer and is about to end; assigning over a
  // joinable std::thread would terminate the program.
  if (busca_.joinable()) busca_.join();
  // the service is made here: the factory (a test's fake) is read on this thread only
  std::shared_ptr<IZUZaCEPServico> servico = Servico();
  // Set after the steps that may throw, so a refused CEP does not leave the object marked as busy.
  buscando_ = true;
  ++emAndamento;
  QObject* receptor = receptor_.get();
  busca_ = std::thread([this, servico, digitos, receptor] {
    std::vector<TZUZaEndereco> r;
    std::string falha;
    // An exception leaving a thread's function would end the program, so it travels on as text.
    try {
      r = servico->Buscar(digitos);
    } catch (const std::exception& e) {
      falha = e.what();
    }
    QMetaObject::invokeMethod(
        receptor,
        [this, r = std::move(r), falha] {
          // Cleared before the events, so a handler may start the next search at once.
          buscando_ = false;
          --emAndamento;
          if (!falha.empty()) {
            if (OnFalha) OnFalha(falha);
          } else {
            Enderecos = r;
            if (OnBuscaEfetuada) OnBuscaEfetuada(Enderecos);
          }
          if (OnTerminada) OnTerminada();
        },
        Qt::QueuedConnection);
  });
  return true;
}
