#pragma once
// EReportError: the one exception of the report engine (templates, data sets, layout, export and
// printing). Its what() is the operator-facing text in Portuguese and names the template object,
// data set, field or file concerned.

#include <stdexcept>
#include <string>

class EReportError : public std::runtime_error {
 public:
  explicit EReportError(const std::string& msg) : std::runtime_error(msg) {}
};
