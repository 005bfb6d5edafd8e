/*
 * Splits a reply at its CRs through the virtual write: "A\r\rB" gives line A, an empty line and an
 * open B.
 */
#include "zelvanor/core/output.h"

#include "common/standard_output.h"

namespace {

constexpr char kCr = '\r';

}  // namespace

void LineOutput::deliver(std::string_view text) {
  std::size_t cr;
  while ((cr = text.find(kCr)) != std::string_view::npos) {
    writeLine(text.substr(0, cr));
    text.remove_prefix(cr + 1);
  }
  if (!text.empty()) write(text);
}

void StandardOutput::write(std::string_view bytes) { writeStandardOutput(bytes); }
