#pragma once
// Code 128 and GS1-128 that start in a chosen code set (A, B or C), which libzint cannot do: the
// symbol characters, the modulo-103 check and the bar and space widths in modules.

#include <QString>

#include <optional>
#include <vector>

enum class Code128Set { A, B, C };

struct Code128Symbol {
    std::vector<int> codewords;  // start, [FNC1], data, check, stop
    std::vector<int> widths;     // bar, space, bar, ... in modules, quiet zones not included
    int totalModules = 0;
};

// Encodes `data` starting in `set`; GS1-128 puts FNC1 after the start character. The chosen set
// holds as far as the data allows: characters it lacks are reached with SHIFT or a code change
// (set C leaves for set B at a lone digit or a non-digit, and set A or B return to C only when
// C was chosen). Characters 128 to 255 go with FNC4. Nothing for empty data or characters
// above 255.
std::optional<Code128Symbol> EncodeCode128(const QString& data, Code128Set set, bool gs1);

// Bar and space widths of symbol character `value` (0 to 106); six widths, seven for the stop.
const char* Code128Pattern(int value);
