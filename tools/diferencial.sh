#!/usr/bin/env bash
# The differential test of the XML fast paths against libxml2 (platform/xml/XmlDiferencial_test.cpp)
# for longer than the suite runs it:
#   tools/diferencial.sh                 100000 cases, the suite's seed
#   tools/diferencial.sh 1000000 7       a million cases from seed 7
# It uses the test build (build/test, as tools/test.sh makes it); a failure prints the case, its
# seed and the mutated text.
set -euo pipefail
cd "$(dirname "$0")/.."
casos=${1:-100000}
semente=${2:-20261216}
cmake --build build/test -j "${JOBS:-3}" --target platform_xml_test
cd platform/xml
TESSALY_DIFERENCIAL_CASOS="$casos" TESSALY_DIFERENCIAL_SEMENTE="$semente" \
  ../../build/test/platform/xml/platform_xml_test --gtest_filter='XmlDiferencial.*'
