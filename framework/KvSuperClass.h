#pragma once
// TKvSuperClass: a base of the framework's entity classes, which gives them a caller's
// connection variable and a query wrapper over it as their reader (TKvSuperClassFD,
// KvSuperClassFD.h, is the pooled one).

#include <memory>
#include <string>

#include "framework/KvQuery.h"

class TKvSuperClass {
 public:
  explicit TKvSuperClass(KvTipos::TPointerConnection& Connection);
  virtual ~TKvSuperClass() = default;

 protected:
  KvTipos::TPointerConnection* FConnection;
  std::unique_ptr<TKvQuery> Reader;
};
