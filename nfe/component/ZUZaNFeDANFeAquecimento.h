#pragma once
// The warm-up of the DANFE: a process's first print used to cost many times the next ones
// (fontconfig, the fonts' fontsets and measures, the template's parse). AquecerDANFE prints,
// to nowhere, the DANFE of a small invoice of its own with each template file given: what it
// loads stays in the process for every thread that prints after it (platform/report keeps it),
// so a program calls it in a thread of its own while the operator is still logging in.
//
// Raises nothing: a template that is missing or does not print only leaves its first print to
// pay as before (the print itself then gives the error).

#include <string>
#include <vector>

void AquecerDANFE(const std::vector<std::string>& ArquivosModelo);
