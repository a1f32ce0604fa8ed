// An add-on library of the wider ERP's kind for the tests of the framework's add-on calls. Its
// answers tell what it received; the auxiliary text steers it: "falha-dll" makes "dll" fail,
// "falha" makes both routines fail, "longo" answers 300 characters.
#include <string>

#include "framework/KvAddOn.h"

namespace {

// The length comes from Tamanho, not from a terminating zero.
std::string Texto(const TKvTextoCurto* t) { return std::string(t->Texto, t->Tamanho); }

// Answers the full length even when fewer characters fit: 300 characters into a buffer of 255
// write 255 and return 300, so the caller can see the cut. No terminator is written. Each byte
// becomes one char16_t, and the unsigned cast keeps bytes above 127 from being sign-extended.
int Responde(char16_t* resposta, int capacidade, const std::string& texto) {
  const int n = static_cast<int>(texto.size());
  for (int i = 0; i < n && i < capacidade; ++i)
    resposta[i] = static_cast<unsigned char>(texto[static_cast<size_t>(i)]);
  return n;
}

}  // namespace

extern "C" {

// The path comes last and as a plain C string here, while DllXE takes it first and as a counted
// text. The two signatures are not interchangeable.
__attribute__((visibility("default"))) int dll(char16_t* resposta, int capacidade,
                                               const TKvTextoCurto* usr, const TKvTextoCurto* emp,
                                               const TKvTextoCurto* aux, int pesquisa,
                                               const char* caminhoBD) {
  const std::string a = Texto(aux);
  // A negative length marks a failure whose text is in the buffer: "falhou dll" has 10 characters,
  // so the result is -10.
  if (a == "falha-dll" || a == "falha") return -Responde(resposta, capacidade, "falhou dll");
  if (a == "longo") return Responde(resposta, capacidade, std::string(300, 'x'));
  return Responde(resposta, capacidade,
                  "dll " + Texto(usr) + " " + Texto(emp) + " " + a + " " +
                      std::to_string(pesquisa) + " " + caminhoBD);
}

__attribute__((visibility("default"))) int DllXE(char16_t* resposta, int capacidade,
                                                 const TKvTextoCurto* caminhoBD,
                                                 const TKvTextoCurto* usr, const TKvTextoCurto* emp,
                                                 const TKvTextoCurto* aux, int pesquisa) {
  const std::string a = Texto(aux);
  // "falha-dll" is ordinary text to this routine, which then answers normally where dll fails.
  if (a == "falha") return -Responde(resposta, capacidade, "falhou DllXE");
  return Responde(resposta, capacidade,
                  "DllXE " + Texto(caminhoBD) + " " + Texto(usr) + " " + Texto(emp) + " " + a +
                      " " + std::to_string(pesquisa));
}

// The first three texts are ignored, and dataSet is only compared with null, never read through,
// so a test may pass any pointer.
__attribute__((visibility("default"))) int DllXEClient(char16_t* resposta, int capacidade,
                                                       const TKvTextoCurto*, const TKvTextoCurto*,
                                                       const TKvTextoCurto*,
                                                       const TKvTextoCurto* aux, void* dataSet) {
  if (Texto(aux) == "falha") return -Responde(resposta, capacidade, "falhou DllXEClient");
  return Responde(resposta, capacidade,
                  std::string("DllXEClient ") + (dataSet ? "com" : "sem") + " dados");
}
}
