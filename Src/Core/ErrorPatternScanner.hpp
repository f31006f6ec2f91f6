#pragma once

#include <string>

// The pattern of an error message: quoted names become "<name>", braced runs of hexadecimal
// digits and hyphens "<guid>", and free-standing digit runs "<N>". Four passes over the text,
// each a single loop, with exactly the results of the regular-expression replacements
//   '[^']+'  ->  <name>
//   "[^"]+"  ->  <name>
//   \{[0-9A-Fa-f-]+\}  ->  <guid>
//   \b\d+\b  ->  <N>
// applied one after the other (ECMAScript grammar, word characters [A-Za-z0-9_]).
namespace ErrorPatternScanner {

std::string Normalize(const std::string& message);

} // namespace ErrorPatternScanner
