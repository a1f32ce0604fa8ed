/*
 * Turns a protocol choice into its enumerator name through a switch without a default; a value
 * cast from an ordinal outside 0 to 7 gives an empty string.
 */
#include "platform/net/TSSLType.h"

std::string TSSLTypeToStr(TSSLType t) {
  switch (t) {
    case TSSLType::LT_all:
      return "LT_all";
    case TSSLType::LT_SSLv2:
      return "LT_SSLv2";
    case TSSLType::LT_SSLv3:
      return "LT_SSLv3";
    case TSSLType::LT_TLSv1:
      return "LT_TLSv1";
    case TSSLType::LT_TLSv1_1:
      return "LT_TLSv1_1";
    case TSSLType::LT_TLSv1_2:
      return "LT_TLSv1_2";
    case TSSLType::LT_TLSv1_3:
      return "LT_TLSv1_3";
    case TSSLType::LT_SSHv2:
      return "LT_SSHv2";
  }
  return "";
}
