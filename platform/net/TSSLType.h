#pragma once
// TSSLType: the TLS protocol choice handed to the HTTP engines and kept by the web-service
// settings. The transport never negotiates below TLS 1.2: the older values are accepted as
// settings (they are stored and read back by ordinal) but connect as TLS 1.2 or newer.

#include <string>

enum class TSSLType {
  LT_all,
  LT_SSLv2,
  LT_SSLv3,
  LT_TLSv1,
  LT_TLSv1_1,
  LT_TLSv1_2,
  LT_TLSv1_3,
  LT_SSHv2
};

// The value's name as written ("LT_TLSv1_3"); used in error texts.
std::string TSSLTypeToStr(TSSLType t);
