#pragma once
// The error of the NFS-e code tables: a text that is no number where one is required, or a value
// that a file name cannot hold. Its message is the operator's text.

#include <stdexcept>
#include <string>

class ENFSeConversaoException : public std::runtime_error {
 public:
  explicit ENFSeConversaoException(const std::string& msg) : std::runtime_error(msg) {}
};
