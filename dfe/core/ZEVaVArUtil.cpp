/*
 * Builds and checks the identifiers and texts used around fiscal documents: access keys, registry
 * numbers, signature templates, XML wrappers, municipality lookups and log lines.
 * MontarChaveAcessoDFe validates its fields, draws a numeric code when none is given and closes
 * the key with Modulo11, which the checks of other numbers use as well. Nearly all functions are
 * stateless; the exception is the municipality table, filled once per process on first use and
 * then only read. Failures are mostly raised as EZEVaVArException, while the Conferir functions
 * that return bool just answer false.
 */
#include "dfe/core/ZEVaVArUtil.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "dfe/core/ZEVaVAr.h"
#include "dfe/core/ZEVaVArRecursos.h"
#include "dfe/core/internal/ZEVaVArTexto.h"
#include "dfe/xml/TimeZoneConf.h"
#include "dfe/xml/pcnAuxiliar.h"
#include "dfe/xml/pcnConversao.h"
#include "dfe/xml/pcnRetDistDFeInt.h"
#include "platform/NomeArquivo.h"
#include "platform/ZUZaUtil.h"
#include "platform/crypto/OpenSSLUtil.h"
#include "platform/crypto/XmlDSig.h"

namespace zi = zevavar_interno;

namespace {

// Pads but never cuts: 7 with width 3 gives "007", while 1234 stays "1234" and would shift
// whatever follows it. The access key therefore runs ConferirCampo on its numbers before using
// this.
std::string ComZeros(long long valor, int largura) {
  std::string s = std::to_string(valor);
  if (static_cast<int>(s.size()) < largura)
    s.insert(0, static_cast<std::size_t>(largura) - s.size(), '0');
  return s;
}

// A key field that does not fit its place is refused, never cut.
void ConferirCampo(const char* nome, long long valor, int digitos) {
  // The limit is 10 to the power of digitos: with 3 digits it is 1000, so 999 passes and 1000 is
  // refused.
  long long limite = 1;
  for (int i = 0; i < digitos; ++i) limite *= 10;
  if (valor < 0 || valor >= limite)
    throw EZEVaVArException(std::string("Campo ") + nome +
                            " inválido para a chave de acesso: " + std::to_string(valor) +
                            " (deve ter até " + std::to_string(digitos) + " dígitos)");
}

// Accepts ASCII digits only, with no sign or blank, and treats empty text as not numeric. Callers
// rely on it before std::stoi, which throws on text that has no number.
bool SoDigitos(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// machine clock: the year window of the number checks
int AnoCorrenteDoisDigitos() { return TDateTime::Now().Year() % 100; }

// Both the search text and each table name pass through here, so they must be compared only in
// this form.
std::string Normalizar(const std::string& nome) {
  return zi::Maiusculas(zi::Trim(RemoverAcentos(nome)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Access key

int Modulo11(std::string_view Texto, int APesoInicial, int APesoFinal) {
  // Weights run from right to left, from APesoInicial up to APesoFinal and round again. For "123"
  // with weights 2 to 9 the sum is 3*2 + 2*3 + 1*4 = 16, the remainder is 5 and the digit is 6. A
  // character that is not a digit adds nothing but still uses up a weight.
  long long soma = 0;
  int peso = APesoInicial;
  for (std::size_t i = Texto.size(); i-- > 0;) {
    char c = Texto[i];
    int d = (c >= '0' && c <= '9') ? c - '0' : 0;
    soma += static_cast<long long>(d) * peso;
    peso = peso >= APesoFinal ? APesoInicial : peso + 1;
  }
  int resto = static_cast<int>(soma % 11);
  // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0.
  return resto <= 1 ? 0 : 11 - resto;
}

// Draws a code from 0 up to one below the number made of nines: with 8 digits, 0 to 99999998. The
// length is capped at 9 so that the result fits an int. A length below 1 returns 0 without
// drawing.
int SortearCodigoNumerico(int ANumero, int ADigitos) {
  if (ADigitos < 1) return 0;
  if (ADigitos > 9) ADigitos = 9;
  uint64_t noves = 1;
  for (int i = 0; i < ADigitos; ++i) noves *= 10;
  noves -= 1;  // the number made of ADigitos nines: the draw stays below it
  // Uniform draw: values past the last whole multiple of the range are thrown away.
  const uint64_t teto = UINT64_MAX - (UINT64_MAX % noves);
  for (;;) {
    uint64_t bruto = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&bruto), sizeof bruto) != 1)
      throw EZEVaVArException("Falha ao sortear o código numérico: gerador aleatório indisponível");
    // With one digit the range is 9, and the highest 64-bit value leaves 6 when divided by it; the
    // few values from teto up are drawn again, or the low remainders would come up slightly more
    // often.
    if (bruto >= teto) continue;
    int codigo = static_cast<int>(bruto % noves);
    // CodigoNumericoPermitido can refuse a code for this document number; the loop then draws
    // afresh, so it ends only with a permitted code or with the exception above.
    if (CodigoNumericoPermitido(codigo, ANumero, ADigitos)) return codigo;
  }
}

// The key has 44 digits: state 2, year and month 4, CNPJ or CPF 14, model 2, series 3, number 9,
// emission type 1, code 8, check digit 1. ACodigo is both input and output: a drawn code is
// written back, and the caller must put that same code in the document or it will not match the
// key. A refused field raises before ACodigo is changed.
std::string MontarChaveAcessoDFe(int AUF, TDateTime ADataEmissao, const std::string& ACNPJCPF,
                                 int AModelo, int ASerie, int ANumero, int ATipoEmissao,
                                 int& ACodigo, int ADVCodigo) {
  // -1 means that there is no extra digit. Otherwise ADVCodigo takes the first of the code's eight
  // places and the code shrinks to seven, so the key keeps its length.
  const bool comDigito = ADVCodigo != -1;
  const int digitosCodigo = comDigito ? 7 : 8;
  ConferirCampo("cUF", AUF, 2);
  // Punctuation is dropped before the length is checked. A shorter document is filled with zeros
  // on the left further down, so a CPF of 11 digits gets three.
  std::string documento = zi::SomenteNumeros(ACNPJCPF);
  if (documento.size() > 14)
    throw EZEVaVArException("Campo CNPJ/CPF inválido para a chave de acesso: " + documento +
                            " (deve ter até 14 dígitos)");
  ConferirCampo("mod", AModelo, 2);
  ConferirCampo("serie", ASerie, 3);
  ConferirCampo("nNF", ANumero, 9);
  ConferirCampo("tpEmis", ATipoEmissao, 1);
  if (comDigito) ConferirCampo("dígito anterior ao código numérico", ADVCodigo, 1);
  if (ACodigo < -1) ConferirCampo("cNF", ACodigo, digitosCodigo);
  // Both -1 and 0 ask for a draw.
  if (ACodigo == -1) ACodigo = 0;
  // A drawn code has the length its place in the key gives it.
  if (ACodigo == 0) ACodigo = SortearCodigoNumerico(ANumero, digitosCodigo);
  // Checks a code supplied by the caller, which has to fit 7 or 8 places depending on ADVCodigo.
  ConferirCampo("cNF", ACodigo, digitosCodigo);

  // The year and month are taken after this conversion for the issuing state, not straight from
  // ADataEmissao; around the turn of a month the two can differ.
  TDateTime data = DataHoraDoCodigoUF(AUF, ADataEmissao);
  std::string chave = ComZeros(AUF, 2) + ComZeros(data.Year() % 100, 2) +
                      ComZeros(data.Month(), 2) + std::string(14 - documento.size(), '0') +
                      documento + ComZeros(AModelo, 2) + ComZeros(ASerie, 3) +
                      ComZeros(ANumero, 9) + ComZeros(ATipoEmissao, 1);
  if (comDigito) chave += ComZeros(ADVCodigo, 1);
  chave += ComZeros(ACodigo, digitosCodigo);
  // Must come last, since the digit is computed over the 43 digits already in place.
  chave += static_cast<char>('0' + Modulo11(chave, 2, 9));
  return chave;
}

// ---------------------------------------------------------------------------------------------
// Formatting

std::string ChaveAcessoEmGrupos(std::string_view AText) {
  // Only the digits are kept, so a prefix such as "NFe" disappears. A full key gives eleven groups
  // of four; a shorter text ends in a shorter group.
  std::string digitos = zi::SomenteNumeros(AText), r;
  for (std::size_t i = 0; i < digitos.size(); i += 4) {
    if (!r.empty()) r += ' ';
    r += digitos.substr(i, 4);
  }
  return r;
}

std::string NumeroDocumentoComPontos(std::string_view AText) {
  std::string t = zi::Trim(AText);
  // "1234" becomes "000001234" and then "000.001.234". A text longer than nine characters keeps
  // only its first nine.
  if (t.size() < 9) t.insert(0, 9 - t.size(), '0');
  t = t.substr(0, 9);
  return t.substr(0, 3) + "." + t.substr(3, 3) + "." + t.substr(6, 3);
}

std::string NumeroNFSeComPonto(std::string_view AText) {
  std::string t = zi::Trim(AText);
  // "123" becomes "0000.00000000123": four characters, a point and the rest. Longer text is not
  // cut here.
  if (t.size() < 15) t.insert(0, 15 - t.size(), '0');
  return t.substr(0, 4) + "." + t.substr(4);
}

// ---------------------------------------------------------------------------------------------
// Checks

bool ConferirNumeroRE(std::string_view ANumero) {
  // An empty number or twelve zeros counts as not given and is accepted.
  if (ANumero.empty() || ANumero == "000000000000") return true;
  if (ANumero.size() != 12 || !SoDigitos(ANumero)) return false;
  int ano = std::stoi(std::string(ANumero.substr(0, 2)));
  int atual = AnoCorrenteDoisDigitos();
  // The first two digits are the year and may differ from the current one by at most 1: in a year
  // ending in 25, 24 to 26 pass.
  if (ano < atual - 1 || ano > atual + 1) return false;
  int seq = std::stoi(std::string(ANumero.substr(9, 3)));
  // The last three digits are a sequence that starts at 1, so 000 is refused.
  return seq >= 1 && seq <= 999;
}

bool ConferirNumeroDrawback(std::string_view ANumero) {
  std::string d = zi::SomenteNumeros(ANumero);
  // With eleven digits the first two are dropped, which turns a four-digit year into the two
  // digits read below.
  if (d.size() == 11) d = d.substr(2);
  if (d.size() != 9) return false;
  int ano = std::stoi(d.substr(0, 2));
  int atual = AnoCorrenteDoisDigitos();
  if (ano < atual - 2 || ano > atual + 2) return false;
  // The ninth digit must equal the modulo 11 of the eight before it.
  return d[8] - '0' == Modulo11(d.substr(0, 8), 2, 9);
}

bool ConferirNumeroRECOPI(std::string_view ANumero) {
  std::string d = zi::SomenteNumeros(ANumero);
  if (d.size() != 20) return false;
  // Two check digits close the twenty. The first covers 18 digits with weights 1 to 18, the second
  // covers those and the first check digit with weights 1 to 19. The top weight equals the number
  // of digits, so the weights never start over.
  return d[18] - '0' == Modulo11(d.substr(0, 18), 1, 18) &&
         d[19] - '0' == Modulo11(d.substr(0, 19), 1, 19);
}

// The form is two capital letters and four digits, as in "AA0001"; lower-case letters are refused.
bool ConferirCodigoNVE(std::string_view ACodigo) {
  if (ACodigo.size() != 6) return false;
  for (int i = 0; i < 2; ++i)
    if (ACodigo[i] < 'A' || ACodigo[i] > 'Z') return false;
  return SoDigitos(ACodigo.substr(2));
}

// ---------------------------------------------------------------------------------------------
// XML signature helpers

bool ContemAssinaturaXml(std::string_view ConteudoXML) {
  return zi::Minusculas(ConteudoXML).find("<signature") != std::string::npos;
}

TAlgoritmosAssinatura AlgoritmosAssinatura(TSSLDgst Digest) {
  switch (Digest) {
    case TSSLDgst::dgstSHA256:
      return {dsig::kRsaSha256, dsig::kSha256};
    case TSSLDgst::dgstSHA512:
      return {dsig::kRsaSha512, dsig::kSha512};
    // SHA-1 and any digest without a case of its own end up here.
    default:
      return {dsig::kRsaSha1, dsig::kSha1};
  }
}

// Returns an unfilled signature, with DigestValue, SignatureValue and the certificate left empty
// for the signing step. IdSignature is pasted in as it stands, so it must be empty or a whole
// attribute with its leading blank. The text has no blanks between elements; canonicalization
// keeps such blanks, so adding them to SignedInfo later would alter what is signed.
std::string MontarModeloAssinatura(const std::string& URI, bool AIncluirCertificado,
                                   const std::string& IdSignature, TSSLDgst Digest) {
  const TAlgoritmosAssinatura algoritmos = AlgoritmosAssinatura(Digest);
  const std::string metodo = algoritmos.Metodo, digest = algoritmos.Digest;
  const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
  std::string s = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"" + IdSignature + ">";
  s += "<SignedInfo>";
  s += "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />";
  s += "<SignatureMethod Algorithm=\"" + metodo + "\" />";
  // An empty URI refers to the whole document; otherwise "#" is added here, so the caller passes
  // the bare Id.
  s += "<Reference URI=\"" + (URI.empty() ? std::string() : "#" + URI) + "\">";
  s += "<Transforms>";
  // The order counts: the signature is first taken out of the content and only then is the rest
  // canonicalized, so filling in the signature does not change the digest.
  s += "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />";
  s += "<Transform Algorithm=\"" + c14n + "\" />";
  s += "</Transforms>";
  s += "<DigestMethod Algorithm=\"" + digest + "\" />";
  s += "<DigestValue></DigestValue>";
  s += "</Reference>";
  s += "</SignedInfo>";
  s += "<SignatureValue></SignatureValue>";
  s += "<KeyInfo>";
  if (AIncluirCertificado) s += "<X509Data><X509Certificate></X509Certificate></X509Data>";
  s += "</KeyInfo>";
  s += "</Signature>";
  return s;
}

// A plain text search: from the element's opening tag on, it takes the first occurrence of the
// attribute and returns what is between its double quotes. For infNFe in <NFe><infNFe Id="NFe35">
// the result is "NFe35". A missing element or attribute gives empty text, which
// MontarModeloAssinatura turns into a whole-document reference; a missing quote raises.
std::string LocalizarIdDoElemento(const std::string& ConteudoXML, const std::string& AElemento,
                                  const std::string& AAtributo) {
  const std::string atributo = AAtributo.empty() ? "Id" : AAtributo;
  std::size_t inicio = 0;
  if (!AElemento.empty()) {
    inicio = ConteudoXML.find("<" + AElemento);
    if (inicio == std::string::npos) return "";
  }
  std::size_t p = ConteudoXML.find(atributo + "=", inicio);
  if (p == std::string::npos) return "";
  std::size_t abre = ConteudoXML.find('"', p + atributo.size() + 1);
  if (abre == std::string::npos)
    throw EZEVaVArException("Não encontrei inicio do URI: aspas inicial");
  std::size_t fecha = ConteudoXML.find('"', abre + 1);
  if (fecha == std::string::npos)
    throw EZEVaVArException("Não encontrei inicio do URI: aspas final");
  return ConteudoXML.substr(abre + 1, fecha - abre - 1);
}

std::string GerarHashCSRT(const std::string& ACSRT, const std::string& AChave) {
  std::string dados = UTF8ParaWin1252(ACSRT + AChave);
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(dados.data(), dados.size(), md, &n, DigestBuscado("SHA1", EVP_sha1()), nullptr) !=
      1)
    throw EZEVaVArException("Falha ao calcular o hashCSRT");
  // The 20 raw digest bytes are encoded, not their hexadecimal text, which gives 28 characters.
  return zi::CodificarBase64(std::string(reinterpret_cast<char*>(md), n));
}

// ---------------------------------------------------------------------------------------------
// IBGE municipalities

namespace {

// One CSV record (RFC 4180 quoting) into fields.
std::vector<std::string> CamposCSV(const std::string& linha) {
  // Starts with one empty field, so every record has at least one, and a trailing comma yields a
  // last empty field.
  std::vector<std::string> campos(1);
  bool aspas = false;
  for (std::size_t i = 0; i < linha.size(); ++i) {
    char c = linha[i];
    if (aspas) {
      // Inside quotes a doubled quote stands for one and both are consumed. The record a,"b,
      // ""c""" gives two fields: a and b, "c" with its comma and inner quotes.
      if (c == '"' && i + 1 < linha.size() && linha[i + 1] == '"') {
        campos.back() += '"';
        ++i;
      } else if (c == '"') {
        aspas = false;
      } else {
        campos.back() += c;
      }
    } else if (c == '"') {
      aspas = true;
    } else if (c == ',') {
      campos.emplace_back();
    } else {
      campos.back() += c;
    }
  }
  return campos;
}

}  // namespace

// The pointers lead into the table itself, so they last only as long as it does and is not
// changed.
std::vector<const TCidadeIBGE*> TCadastroIBGE::BuscarPorCodigo(int ACodigo) const {
  std::vector<const TCidadeIBGE*> r;
  for (const auto& c : FCidades)
    if (c.CodMunicipio == ACodigo) r.push_back(&c);
  return r;
}

// Exact matches win: names that merely begin with the text are returned only when nothing matches
// in full and Exata is false. An empty AUF searches all states.
std::vector<const TCidadeIBGE*> TCadastroIBGE::BuscarPorNome(const std::string& ACidade,
                                                             const std::string& AUF,
                                                             bool Exata) const {
  std::vector<const TCidadeIBGE*> exatas, iniciais;
  const std::string procurado = Normalizar(ACidade);
  // Empty text is the beginning of every name and would otherwise bring back the whole table.
  if (procurado.empty()) return exatas;
  for (const auto& c : FCidades) {
    if (!AUF.empty() && !zi::IgualSemCaixa(c.UF, zi::Trim(AUF))) continue;
    std::string nome = Normalizar(c.Municipio);
    if (nome == procurado)
      exatas.push_back(&c);
    else if (!Exata && nome.compare(0, procurado.size(), procurado) == 0)
      iniciais.push_back(&c);
  }
  return exatas.empty() ? iniciais : exatas;
}

// The table comes from an embedded resource and APastaTabela is ignored. call_once makes
// simultaneous first callers wait until the table is filled. If reading the resource throws, the
// flag stays unset and the next call tries again.
const TCadastroIBGE& PrepararCadastroIBGE(const std::string& APastaTabela) {
  static TCadastroIBGE tabela;
  static std::once_flag feito;
  std::call_once(feito, [] {
    std::vector<std::string> linhas = zi::DividirLinhas(LerRecursoEmbutido("ZUVoZEDO"));
    for (std::size_t i = 1; i < linhas.size(); ++i) {  // the first line names the columns
      std::vector<std::string> f = CamposCSV(linhas[i]);
      // Rows with fewer than four fields or with codes that are not numeric are skipped, a blank
      // last line among them.
      if (f.size() < 4 || !SoDigitos(f[0]) || !SoDigitos(f[3])) continue;
      TCidadeIBGE c;
      c.CodMunicipio = std::stoi(f[0]);
      c.Municipio = f[1];
      c.UF = f[2];
      c.CodUF = std::stoi(f[3]);
      tabela.FCidades.push_back(std::move(c));
    }
  });
  (void)APastaTabela;
  return tabela;
}

void BuscarMunicipioPorCodigoIBGE(int ACodigo, std::string& AUF, std::string& AMunicipio,
                                  const std::string& APastaTabela, bool ALevantarExcecao) {
  // Cleared first, so an unknown code leaves both texts empty rather than holding an earlier
  // answer.
  AUF.clear();
  AMunicipio.clear();
  std::string codigo = std::to_string(ACodigo);
  // The first two digits are the state: 3550308 belongs to 35. A code with an impossible state
  // returns before the table is even loaded, so no exception is raised for it whatever
  // ALevantarExcecao says.
  if (codigo.size() < 2 || !CodigoUFValido(std::stoi(codigo.substr(0, 2)))) return;
  const TCadastroIBGE& tabela = PrepararCadastroIBGE(APastaTabela);
  if (tabela.Count() == 0) {
    if (ALevantarExcecao) throw EZEVaVArException("Tabela de municípios do IBGE não disponível");
    return;
  }
  auto achados = tabela.BuscarPorCodigo(ACodigo);
  if (achados.empty()) return;
  AUF = achados.front()->UF;
  AMunicipio = achados.front()->Municipio;
}

int BuscarCodigoMunicipioIBGE(const std::string& ACidade, const std::string& AUF,
                              const std::string& APastaTabela) {
  auto achados = PrepararCadastroIBGE(APastaTabela).BuscarPorNome(ACidade, AUF, false);
  // 0 means not found. When several municipalities fit, the first in table order is taken, so pass
  // AUF for a name that exists in more than one state.
  return achados.empty() ? 0 : achados.front()->CodMunicipio;
}

// ---------------------------------------------------------------------------------------------
// XML groups and time

std::string MontarProcInutilizacao(const std::string& ARaiz, const std::string& AVersao,
                                   const std::string& ANameSpace, std::string APedido,
                                   const std::string& ARetorno) {
  // An XML declaration may stand only at the very start, so the request's own is removed before it
  // is nested. ARetorno is inserted untouched and has to come without one.
  if (APedido.rfind("<?xml", 0) == 0) {
    const std::size_t e = APedido.find("?>");
    if (e != std::string::npos) APedido.erase(0, e + 2);
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + ARaiz + " versao=\"" + AVersao +
         "\" xmlns=\"" + ANameSpace + "\">" + APedido + ARetorno + "</" + ARaiz + ">";
}

// A group that already opens with its xmlns is copied character by character. Otherwise it is
// looked up without regard to case or prefix and rebuilt under ANameSpace. In the rebuilt form the
// opening tag's other attributes are lost. Empty text means that the group was not found.
std::string ExtrairGrupoComNameSpace(const std::string& AXML, const std::string& AGrupo,
                                     const std::string& ANameSpace) {
  std::string declaracao;
  std::size_t di = AXML.find("<?");
  if (di != std::string::npos) {
    std::size_t df = AXML.find("?>", di);
    if (df != std::string::npos) declaracao = AXML.substr(di, df + 2 - di);
  }

  std::string resultado;
  std::size_t p = AXML.find("<" + AGrupo + " xmlns");
  if (p != std::string::npos) {
    const std::string fim = "</" + AGrupo + ">";
    std::size_t f = AXML.find(fim, p);
    // An opening tag without its closing tag leaves the result empty; the looser search below is
    // not tried in that case.
    if (f != std::string::npos) resultado = AXML.substr(p, f + fim.size() - p);
  } else {
    // the element matched without regard to case, with or without a prefix
    const std::string xmlMin = zi::Minusculas(AXML);
    const std::string grupoMin = zi::Minusculas(AGrupo);
    std::size_t ini = std::string::npos, fimTag = 0;
    std::string prefixo;
    for (std::size_t i = xmlMin.find('<'); i != std::string::npos; i = xmlMin.find('<', i + 1)) {
      std::size_t nomeIni = i + 1;
      std::size_t nomeFim = nomeIni;
      // The name ends at a blank, ">" or "/". A closing tag has "/" right after "<", so its name
      // comes out empty and it is skipped below.
      while (nomeFim < xmlMin.size() &&
             !std::isspace(static_cast<unsigned char>(xmlMin[nomeFim])) && xmlMin[nomeFim] != '>' &&
             xmlMin[nomeFim] != '/')
        ++nomeFim;
      std::string nome = xmlMin.substr(nomeIni, nomeFim - nomeIni);
      std::size_t dois = nome.find(':');
      std::string local = dois == std::string::npos ? nome : nome.substr(dois + 1);
      if (local != grupoMin || nome.empty() || nome[0] == '/') continue;
      ini = i;
      // The prefix keeps its colon, as in "ns2:", and is taken from the original text because the
      // replacements below depend on case. The positions were found in the lower-case copy, so
      // both texts must have the same length.
      prefixo = dois == std::string::npos ? "" : AXML.substr(nomeIni, dois + 1);
      fimTag = AXML.find('>', nomeFim);
      break;
    }
    if (ini != std::string::npos && fimTag != std::string::npos) {
      std::string conteudo;
      // A self-closing tag has no content to look for and gives an empty element.
      if (AXML[fimTag - 1] != '/') {
        std::size_t fecha = xmlMin.find("</" + zi::Minusculas(prefixo) + grupoMin + ">", fimTag);
        if (fecha != std::string::npos) conteudo = AXML.substr(fimTag + 1, fecha - fimTag - 1);
      }
      // children that carry the same prefix move to the default namespace with their parent
      if (!prefixo.empty()) {
        conteudo = zi::SubstituirTodos(conteudo, "</" + prefixo, "</");
        conteudo = zi::SubstituirTodos(conteudo, "<" + prefixo, "<");
      }
      resultado = "<" + AGrupo + " xmlns=\"" + ANameSpace + "\">" + conteudo + "</" + AGrupo + ">";
    }
  }
  // The declaration is put in front only when a group was found; on its own it would look like a
  // result.
  return resultado.empty() ? resultado : declaracao + resultado;
}

TDateTime DataHoraAtualNoFusoConfigurado(const TZEVaVAr& AComponente) {
  const TWebServicesConf& ws = AComponente.Configuracoes().WebServices();
  return DataHoraAtualDaSiglaUF(ws.UF(), ws.TimeZoneConf());
}

namespace {

// The value of the `encoding` pseudo-attribute of a declaration, lower case ("" when none).
std::string CodificacaoDeclarada(std::string_view declaracao) {
  const size_t p = declaracao.find("encoding");
  if (p == std::string_view::npos) return {};
  // The 8 is the length of "encoding". Blanks around "=" and either kind of quote are accepted,
  // and the closing quote must be of the same kind as the opening one.
  size_t i = declaracao.find_first_not_of(" \t\r\n", p + 8);
  if (i == std::string_view::npos || declaracao[i] != '=') return {};
  i = declaracao.find_first_not_of(" \t\r\n", i + 1);
  if (i == std::string_view::npos || (declaracao[i] != '"' && declaracao[i] != '\'')) return {};
  const size_t f = declaracao.find(declaracao[i], i + 1);
  if (f == std::string_view::npos) return {};
  return Minusculas(std::string(declaracao.substr(i + 1, f - i - 1)));
}

}  // namespace

std::string ComDeclaracaoUTF8(const std::string& Texto) {
  static const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // The declaration, when the text opens with one (a processing instruction such as
  // <?xml-stylesheet?> is not one): a UTF-8 one stays, any other gives way to it, so the text
  // never carries two.
  const size_t ini = Texto.find_first_not_of(" \t\r\n");
  if (ini != std::string::npos && Texto.compare(ini, 5, "<?xml") == 0 && ini + 5 < Texto.size() &&
      std::string_view(" \t\r\n?").find(Texto[ini + 5]) != std::string_view::npos) {
    const size_t fim = Texto.find("?>", ini);
    if (fim != std::string::npos) {
      const std::string codificacao =
          CodificacaoDeclarada(std::string_view(Texto).substr(ini, fim - ini));
      // Text declared as UTF-8 is returned as it came, leading blanks included; its bytes are not
      // checked or converted.
      if (codificacao == "utf-8" || codificacao == "utf8") return Texto;
      // Only what follows the old declaration is converted; the blanks before it go away with it.
      return kDeclaracao + TextoParaUTF8(std::string_view(Texto).substr(fim + 2));
    }
  }
  return kDeclaracao + TextoParaUTF8(Texto);
}

// Copies the values of the first signature found in the text. Without a Reference the URI already
// held by Assinatura stays, while the other three fields are overwritten in any case.
void LerValoresAssinatura(const std::string& Assinado, TSignature& Assinatura) {
  const size_t p = Assinado.find("Reference URI=");
  if (p != std::string::npos) {
    // The 14 is the length of "Reference URI=". The next character is the quote in use, so single
    // and double quotes both work.
    const size_t q = p + 14;
    const char aspas = q < Assinado.size() ? Assinado[q] : '"';
    const size_t f = Assinado.find(aspas, q + 1);
    Assinatura.URI = f == std::string::npos ? "" : Assinado.substr(q + 1, f - q - 1);
  }
  Assinatura.DigestValue = TextoEntre(Assinado, "<DigestValue>", "</DigestValue>");
  Assinatura.SignatureValue = TextoEntre(Assinado, "<SignatureValue>", "</SignatureValue>");
  Assinatura.X509Certificate = TextoEntre(Assinado, "<X509Certificate>", "</X509Certificate>");
}

// Runs Conferir before the facade signs with its own certificate. Conferir returns nothing, so it
// can stop the signing only by throwing. An AntesDeAssinar handler may sign in the facade's place,
// and it is then that the check has to be skipped. SSL is altered during the call and restored
// afterwards, so no other thread may use it meanwhile.
std::string AssinarConferindoTitular(TDFeSSL& SSL, const std::string& ConteudoXML,
                                     const std::string& docElement, const std::string& infElement,
                                     const std::function<void(const std::string&)>& Conferir) {
  const TDFeSSLAntesDeAssinar original = SSL.AntesDeAssinar;
  // With no handler nobody else can sign, so the check comes right away, with empty text.
  if (!original) {
    Conferir("");
    return SSL.Assinar(ConteudoXML, docElement, infElement, "", "", "", "");
  }
  // This temporary handler captures local variables by reference, so it must not stay in SSL after
  // the function returns; both ways out below put the original back.
  SSL.AntesDeAssinar = [&](std::string& texto, const std::string& doc, const std::string& inf,
                           const std::string& no, const std::string& ns, const std::string& id) {
    const std::string antes = texto;
    original(texto, doc, inf, no, ns, id);
    // An unchanged text means that the handler did not sign and the facade's certificate will, so
    // its holder has to be checked.
    if (texto == antes) Conferir(texto);
  };
  try {
    std::string assinado = SSL.Assinar(ConteudoXML, docElement, infElement, "", "", "", "");
    SSL.AntesDeAssinar = original;
    return assinado;
  } catch (...) {
    SSL.AntesDeAssinar = original;
    throw;
  }
}

std::string PastaComBarra(std::string Pasta) {
  // An empty folder stays empty; adding the slash would turn it into the root of the file system.
  if (!Pasta.empty() && Pasta.back() != '/') Pasta += '/';
  return Pasta;
}

std::string Versao00(double v) {
  char b[32];
  // Two decimals with rounding: 4 gives "4.00" and 3.1 gives "3.10".
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

std::string DataHoraDoLog(const TDateTime& d) {
  // An unset date gives empty text instead of a made-up day.
  if (d.IsZero()) return "";
  int a, m, dia, h, mi, s, ms;
  d.DecodeDate(a, m, dia);
  d.DecodeTime(h, mi, s, ms);
  char b[32];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d %02d:%02d:%02d", dia, m, a, h, mi, s);
  return b;
}

std::string QuebrasComoPontoEVirgula(const std::string& Texto) {
  // CR LF has to go first: "a\r\nb" then becomes "a;b", whereas replacing the single characters
  // first would give "a;;b".
  std::string s = SubstituirTexto(Texto, "\r\n", ";");
  s = SubstituirTexto(s, "\n", ";");
  return SubstituirTexto(s, "\r", ";");
}

std::string TextoLogDistribuicaoDFe(const TRetDistDFeInt& r) {
  // Each entry, the last one included, ends in a blank and CR LF.
  const std::string q = " \r\n";
  return "Versão Layout: " + r.versao + q + "Ambiente: " + TipoAmbienteParaCodigo(r.tpAmb) + q +
         "Versão Aplicativo: " + r.verAplic + q + "Status Código: " + std::to_string(r.cStat) + q +
         "Status Descrição: " + r.xMotivo + q + "Resposta: " + DataHoraDoLog(r.dhResp) + q +
         "Último NSU: " + r.ultNSU + q + "Máximo NSU: " + r.maxNSU + q;
}

std::string TextoErroDistribuicaoDFe() {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

std::string NomeArquivoDFe(std::string_view AValor) {
  // The error is raised again as the exception type used by the rest of these functions, with its
  // text unchanged, so callers need only one handler.
  try {
    return NomeArquivoSeguro(AValor);
  } catch (const ENomeArquivoInvalido& e) {
    throw EZEVaVArException(e.what());
  }
}
