// The message library of the wider ERP's kind for the framework's tests: it answers the kind
// times 100 plus the length of the first line, and has no screen routines.
#include "framework/KvAddOn.h"

extern "C" __attribute__((visibility("default"))) int DllMsg(int tipo, const TKvTextoCurto* linha1,
                                                             const TKvTextoCurto*,
                                                             const TKvTextoCurto*) {
  return tipo * 100 + linha1->Tamanho;
}
