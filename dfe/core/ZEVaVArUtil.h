#pragma once
// Free functions shared by every document kind: the 44-digit access key with its check digit and
// its random numeric code, number and key formatting for printing, the export (RE), drawback,
// RECOPI and NVE checks, the empty XML-DSig template both signing back ends fill, the Id of an
// element, the hash of the technical-responsible code, the IBGE municipality lookups, cutting an
// element group out of an XML text with its namespace, and the time in the configured zone.
//
// Failures: MontarChaveAcessoDFe refuses (EZEVaVArException) a field that does not fit its place
// in the key instead of cutting it; LocalizarIdDoElemento raises on an unclosed attribute value;
// BuscarMunicipioPorCodigoIBGE raises only when asked. Everything else answers with false, 0 or
// an empty text. The numeric code is drawn from OpenSSL's cryptographically secure generator.
// The municipality table is the IBGE list compiled into the program, built once and read-only
// afterwards (safe from any thread).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/core/ZEVaVArSSL.h"
#include "dfe/xml/pcnSignature.h"
#include "platform/DateTime.h"

class TZEVaVAr;
class TRetDistDFeInt;

// --- file names
// -----------------------------------------------------------------------------------

// A value from outside (a key, an event's id, a receipt or protocol number) as the stem of a file
// name: NomeArquivoSeguro's rules, a refusal raised as EZEVaVArException with its text.
std::string NomeArquivoDFe(std::string_view AValor);

// --- access key ---------------------------------------------------------------------------------

// The key: state (2), emission "YYMM" (4), CNPJ/CPF (14), model (2), series (3), number (9),
// emission type (1), then the numeric code (8) — or, with ADVCodigo 0..9, that digit and the code
// in 7 — and the modulus-11 check digit. ACodigo 0 or -1 is replaced by a drawn code, which the
// caller gets back (the document's cNF must equal the key's).
std::string MontarChaveAcessoDFe(int AUF, TDateTime ADataEmissao, const std::string& ACNPJCPF,
                                 int AModelo, int ASerie, int ANumero, int ATipoEmissao,
                                 int& ACodigo, int ADVCodigo = -1);
// A random code below the number made of ADigitos nines, never the document number nor one of
// the forbidden codes of that length.
int SortearCodigoNumerico(int ANumero, int ADigitos);
// Modulus-11 check digit over the text (non-digits count as 0), weights from APesoInicial up to
// APesoFinal starting at the rightmost digit; remainder 0 or 1 gives 0.
int Modulo11(std::string_view Texto, int APesoInicial = 2, int APesoFinal = 9);

// --- formatting ---------------------------------------------------------------------------------

// The digits in groups of four, one blank between ("3519 0312 ...").
std::string ChaveAcessoEmGrupos(std::string_view AText);
// 000.000.123
std::string NumeroDocumentoComPontos(std::string_view AText);
// 2024.00000000123
std::string NumeroNFSeComPonto(std::string_view AText);

// --- checks -------------------------------------------------------------------------------------

bool ConferirNumeroRE(std::string_view ANumero);
bool ConferirNumeroDrawback(std::string_view ANumero);
bool ConferirNumeroRECOPI(std::string_view ANumero);
bool ConferirCodigoNVE(std::string_view ACodigo);

// --- XML signature helpers ----------------------------------------------------------------------

bool ContemAssinaturaXml(std::string_view ConteudoXML);
// The text in UTF-8 under the XML declaration of UTF-8: a text that opens with a UTF-8 declaration
// is returned as it is; any other declaration is replaced (never a second one put in front) and
// the text converted (Windows-1252 where it is not valid UTF-8).
std::string ComDeclaracaoUTF8(const std::string& Texto);
// The four values of an enveloped signature read back from the signed text: the Reference URI,
// DigestValue, SignatureValue and X509Certificate.
void LerValoresAssinatura(const std::string& Assinado, TSignature& Assinatura);
// Signs the text's infElement inside docElement with the component's signer, checking the
// certificate's owner (Conferir raises when it is not the document's) whenever our certificate is
// the one that signs: with no AntesDeAssinar handler, or with one that hands the text back
// unchanged (an outside signer that changes it takes over). The handler is restored whatever
// happens.
std::string AssinarConferindoTitular(TDFeSSL& SSL, const std::string& ConteudoXML,
                                     const std::string& docElement, const std::string& infElement,
                                     const std::function<void(const std::string&)>& Conferir);
// The SignatureMethod and DigestMethod algorithms the signature names for a digest (SHA-1 for
// any other than SHA-256 and SHA-512).
struct TAlgoritmosAssinatura {
  const char* Metodo;
  const char* Digest;
};
TAlgoritmosAssinatura AlgoritmosAssinatura(TSSLDgst Digest);
// The empty enveloped signature; IdSignature is written right after the namespace declaration
// as given (pass it with its leading blank, or empty).
std::string MontarModeloAssinatura(const std::string& URI, bool AIncluirCertificado,
                                   const std::string& IdSignature, TSSLDgst Digest);
// The value of AAtributo (default "Id") of the first AElemento; empty when absent.
std::string LocalizarIdDoElemento(const std::string& ConteudoXML, const std::string& AElemento,
                                  const std::string& AAtributo = "Id");

// Base64 of SHA-1 over the Windows-1252 bytes of CSRT followed by the access key (28 characters).
std::string GerarHashCSRT(const std::string& ACSRT, const std::string& AChave);

// --- IBGE municipalities ------------------------------------------------------------------------

struct TCidadeIBGE {
  int CodMunicipio = 0;
  std::string Municipio;
  std::string UF;
  int CodUF = 0;
};

class TCadastroIBGE {
 public:
  // The cities of the code (at most one).
  std::vector<const TCidadeIBGE*> BuscarPorCodigo(int ACodigo) const;
  // Names compared without accents and case; the exact name first, otherwise names that begin
  // with it; AUF filters when given.
  std::vector<const TCidadeIBGE*> BuscarPorNome(const std::string& ACidade,
                                                const std::string& AUF = "",
                                                bool Exata = false) const;
  int Count() const { return static_cast<int>(FCidades.size()); }

 private:
  friend const TCadastroIBGE& PrepararCadastroIBGE(const std::string&);
  std::vector<TCidadeIBGE> FCidades;
};

// The shared table, built from the compiled-in list on first use. The list is part of the
// program, so no cache file is read or written and the folder argument is not used.
const TCadastroIBGE& PrepararCadastroIBGE(const std::string& APastaTabela = "");
// Empties both results; for a code with a valid state prefix fills the state and the name of the
// city found. A table that cannot be read raises EZEVaVArException only when ALevantarExcecao.
void BuscarMunicipioPorCodigoIBGE(int ACodigo, std::string& AUF, std::string& AMunicipio,
                                  const std::string& APastaTabela = "",
                                  bool ALevantarExcecao = false);
// The code of the first city found for the name and state, or 0.
int BuscarCodigoMunicipioIBGE(const std::string& ACidade, const std::string& AUF,
                              const std::string& APastaTabela = "");

// --- XML groups and time ------------------------------------------------------------------------

// The element alone, with its own namespace declaration or, lacking one, with ANameSpace; the
// text's XML declaration in front. Empty when the element is absent.
std::string ExtrairGrupoComNameSpace(const std::string& AXML, const std::string& AGrupo,
                                     const std::string& ANameSpace);
// A processed voiding: the signed request (its own XML declaration dropped when it opens with one)
// and the authority's answer inside ARaiz of that version and namespace, a UTF-8 declaration in
// front.
std::string MontarProcInutilizacao(const std::string& ARaiz, const std::string& AVersao,
                                   const std::string& ANameSpace, std::string APedido,
                                   const std::string& ARetorno);
// Now, as the wall clock of the component's configured zone for its state (the issuer's state by
// default, whatever zone the machine is set to), carrying that offset.
TDateTime DataHoraAtualNoFusoConfigurado(const TZEVaVAr& AComponente);

// --- texts of the service logs and messages ------------------------------------------------------

// The folder with its trailing "/" (an empty one stays empty).
std::string PastaComBarra(std::string Pasta);
// A service or schema version with two decimals, as the messages carry it ("4.00" for 4).
std::string Versao00(double v);
// "dd/mm/yyyy hh:nn:ss", as the operator reads a moment in a service's log; empty for a zero date.
std::string DataHoraDoLog(const TDateTime& d);
// The text with each line break (CR LF, LF or CR) replaced by ";", as a justification travels.
std::string QuebrasComoPontoEVirgula(const std::string& Texto);
// The log of a distribution query's answer (layout, environment, application, status, answer
// time, last and highest NSU), a line each, and the text shown when the service fails.
std::string TextoLogDistribuicaoDFe(const TRetDistDFeInt& r);
std::string TextoErroDistribuicaoDFe();
