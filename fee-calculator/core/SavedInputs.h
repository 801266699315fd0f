#pragma once

#include <QString>

namespace velmora::settingsfile {
class modIni;
}

namespace velmora::presido {

class CalculatorForm;

// The saved inputs live in section "Save" of the program's own settings file,
// scrambled. The calculator reads numbers in them with its own helpers.
const settingsfile::modIni& savedInputsIni();

// Writes all 46 entries in their order; the outcome of the writes is not
// reported (false when any failed, for callers that care).
bool saveInputs(const CalculatorForm& form, const QString& iniFile);

// Reads the entries back into the form, each write running its control's
// rule, and ends with the postage computed from the chosen product. A missing
// or unreadable entry loads as "" or 0.
void loadInputs(CalculatorForm& form, const QString& iniFile);

} // namespace velmora::presido
