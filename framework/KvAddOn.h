#pragma once
// The calls between the framework and the wider ERP's add-on libraries (shared objects beside
// the program), in C so that any compiler's library can answer them. Texts going in are short
// texts: a length byte and up to 255 Windows-1252 bytes. The answer is written as UTF-16 into the
// caller's buffer of `capacidade` units; a routine returns the number of units of its whole
// answer (the caller keeps at most 255 characters), or a negative number when it failed, with
// the reason as its answer.

#include <cstdint>

extern "C" {

struct TKvTextoCurto {
  unsigned char Tamanho;
  char Texto[255];
};

// Export "dll": answer, user, company, auxiliary text, search flag (0/1), database path.
typedef int (*TKvRotinaDll)(char16_t* resposta, int capacidade, const TKvTextoCurto* usr,
                            const TKvTextoCurto* emp, const TKvTextoCurto* aux, int pesquisa,
                            const char* caminhoBD);
// Export "DllXE": answer, database path, user, company, auxiliary text, search flag.
typedef int (*TKvRotinaDllXE)(char16_t* resposta, int capacidade, const TKvTextoCurto* caminhoBD,
                              const TKvTextoCurto* usr, const TKvTextoCurto* emp,
                              const TKvTextoCurto* aux, int pesquisa);
// Export "DllXEClient": as "DllXE" with the caller's data set (a TClientDataSet*) instead of
// the search flag.
typedef int (*TKvRotinaDllXEClient)(char16_t* resposta, int capacidade,
                                    const TKvTextoCurto* caminhoBD, const TKvTextoCurto* usr,
                                    const TKvTextoCurto* emp, const TKvTextoCurto* aux,
                                    void* dataSet);
// Export "DllMsg" of the message library: kind (0 error, 1 question, 2 warning) and three lines;
// returns the library's answer.
typedef int (*TKvRotinaDllMsg)(int tipo, const TKvTextoCurto* linha1, const TKvTextoCurto* linha2,
                               const TKvTextoCurto* linha3);
}
