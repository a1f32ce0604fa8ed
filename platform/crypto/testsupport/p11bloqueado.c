/* A PKCS#11 module for the tests of a blocked card: it passes every call to the module named by
 * $TESSALY_P11_ALVO (a software token) but answers every login as a card whose PIN is blocked,
 * which a software token cannot be made to be. */
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include <p11-kit/pkcs11.h>

static CK_FUNCTION_LIST lista;
static CK_FUNCTION_LIST_PTR alvo;

static CK_RV Inicializar(CK_VOID_PTR args) {
  CK_RV rv = alvo->C_Initialize(args);
  return rv == CKR_CRYPTOKI_ALREADY_INITIALIZED ? CKR_OK : rv;
}

static CK_RV Finalizar(CK_VOID_PTR reservado) {
  (void)reservado;
  return CKR_OK; /* the target may be in use by the same process */
}

static CK_RV Entrar(CK_SESSION_HANDLE s, CK_USER_TYPE t, CK_UTF8CHAR_PTR pin, CK_ULONG n) {
  (void)s;
  (void)t;
  (void)pin;
  (void)n;
  return CKR_PIN_LOCKED;
}

CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR out) {
  if (alvo == NULL) {
    const char* caminho = getenv("TESSALY_P11_ALVO");
    void* h = caminho != NULL ? dlopen(caminho, RTLD_NOW | RTLD_LOCAL) : NULL;
    CK_C_GetFunctionList f = h != NULL ? (CK_C_GetFunctionList)dlsym(h, "C_GetFunctionList") : NULL;
    if (f == NULL || f(&alvo) != CKR_OK) return CKR_GENERAL_ERROR;
    memcpy(&lista, alvo, sizeof lista);
    lista.C_Initialize = Inicializar;
    lista.C_Finalize = Finalizar;
    lista.C_Login = Entrar;
  }
  *out = &lista;
  return CKR_OK;
}
