#pragma once
// TCNUtils: the invoice sender's utility class. Class methods only, no state but the list of
// addresses IsNetConected asks. The e-mail bodies use MascaraCNPJ and RemoveCaracter; the rest
// is the toolbox the maker's programs share (masks, check digits, the suite's cipher, digests,
// month names, archives, opening a PDF). Where a member shares the rules of TacUtils it calls it.
//
// Failures: CompactaArquivo raises ECNUtils "Erro ao compactar arquivo. \r<reason>"; OpenPDF of
// a JSON text raises ECNUtils "Erro. <reason>"; Criptografia and Modulo11 raise EConvertError as
// TacUtils does. DescompactaArquivo answers false and writes nothing outside iPathOut: an entry
// whose name leaves the folder (absolute, "..") refuses the whole archive before any file is
// written. Everything else answers without raising.

#include <stdexcept>
#include <string>
#include <vector>

class ECNUtils : public std::runtime_error {
 public:
  explicit ECNUtils(const std::string& msg) : std::runtime_error(msg) {}
};

// Which stored XML a file is, with the one-digit code TArquivoXMLToStr gives it.
enum class TArquivoXML {
  taXMLAutorizado,
  taXMLCancelado,
  taXMLCiencia,
  taXMLConfirmacao,
  taXMLOperacaoNaoRealizada,
  taXMLDesconhecimentoOperacao,
  taXMLCartaCorrecaoNFe,
  taXMLCartaCorrecaoCTe,
  taXMLDesacordoCTe,
  taOutros
};

class TCNUtils {
 public:
  // The text with every occurrence of each character of `Letra` removed, in list order.
  static std::string RemoveCaracter(const std::string& str, const std::string& Letra);
  // Strips ".", ",", "-" and "/"; with `Format`, more than 12 characters come out as a CNPJ
  // (99.999.999/9999-99), fewer as a CPF (999.999.999-99); short input gives a partial mask.
  static std::string MascaraCNPJ(const std::string& CNPJ, bool Format);
  // Strips "-", "." and ","; with `Format`, the first five characters, "-", the next three.
  static std::string MascaraCEP(const std::string& CEP, bool Format);

  // "/" → "[&]", "#" → "(&)", "%" → "(@)", so a value travels as one command-line parameter;
  // ParameterAdjust turns it back.
  static std::string adjustParameter(const std::string& iParam);
  static std::string ParameterAdjust(const std::string& iParam);

  // Weights 2, 3, ... up to Base and back to 2, from the rightmost digit. With Resto the sum
  // modulo 11; otherwise the check digit (11 minus it, "0" for a remainder of 0 or 1).
  static std::string Modulo11(const std::string& Valor, int Base, bool Resto = false);
  // A CPF (11 digits) or CNPJ (14) whose check digits hold; ".", "/", "-", "*" and blanks at
  // the ends are ignored. Any other length, or a character that is not a digit: false.
  static bool ValidaCPF_CNPJ(const std::string& iValue);

  // The suite's reversible cipher (TacUtils::CriptDecript): "E" enciphers, "D" deciphers.
  static std::string Criptografia(const std::string& Acao, const std::string& Texto,
                                  const std::string& Chave);
  // MD5 of the text's bytes as 32 upper-case hexadecimal digits.
  static std::string geraMD5(const std::string& iTexto);
  // This machine's name; empty when the system does not give it.
  static std::string GetComputerNameFunc();
  // "Janeiro" .. "Dezembro" for "1" .. "12" (also "01" .. "09"); empty for any other text.
  static std::string getNomeMes(const std::string& iNumero);

  // True at the first address of EnderecosConexao that accepts a connection (in list order,
  // a few seconds each); false when none does.
  static bool IsNetConected();
  static std::vector<std::string> EnderecosConexao();
  static void SetEnderecosConexao(const std::vector<std::string>& Enderecos);

  // Zips iArquivo (deflate) into iPathTemp + its name + ".rar" (folder created), loads the
  // archive into iStream and deletes it when iApagaArquivo. False when the file is missing.
  static bool CompactaArquivo(std::string& iStream, const std::string& iArquivo,
                              const std::string& iPathTemp, bool iApagaArquivo);
  // When the archive file is missing it is written from iCampoBlob (Base64-decoded with Decode);
  // then every file it holds is extracted into iPathOut and the archive deleted. True, or false
  // on any failure (nothing extracted).
  static bool DescompactaArquivo(const std::string& iCampoBlob,
                                 const std::string& iPathNomeArqCompactado,
                                 const std::string& iPathOut, bool Decode);
  // The archive file is written from iCampoBlob as it is, then extracted into iPathOut and
  // deleted.
  static bool DescompactaArquivo(const std::string& iCampoBlob,
                                 const std::string& iPathNomeArqCompactado,
                                 const std::string& iPathOut);

  // Opens the file with the desktop's viewer (xdg-open, started apart from this program);
  // `TypeForm` (the window state) is the desktop's to decide here. False when the file is missing
  // or no viewer could be started.
  static bool OpenPDF(const std::string& aFile, int TypeForm);
  // Saves as aFile the Base64 value of the JSON member named "PDF" (in any case; an object's own
  // member before those of the objects inside it) and opens it.
  static bool OpenPDF(const std::string& aFile, const std::string& iStream);

  static std::string TArquivoXMLToStr(TArquivoXML iValue);
  // The stored-file kind of a recipient's manifest or CT-e disagreement event code.
  static TArquivoXML TCodigoEventoToTArquivoXML(const std::string& iValue);

  // Fixed-width upper-case text as TacUtils::FormataTexto, but "#", "*" and "-" also fill.
  static std::string FormataTexto(const std::string& Texto, int TamanhoDesejado,
                                  const std::string& CaracterAcrescentar, bool AcrescentarADireita);
  // Every character one of "0123456789"; false for an empty text.
  static bool isNumeric(const std::string& Texto);
};
