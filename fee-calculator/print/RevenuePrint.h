#pragma once

#include "fee-calculator/core/Revenue.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QPrinter;
class QWidget;

namespace velmora::presido {

class CalculatorForm;

// What the printed statement shows: the statement labels' texts as the window
// shows them and the captions of the ticked listing options, in index order.
struct PrintContent
{
    std::array<QString, StatementLabelCount> amounts;
    QStringList options;
};
PrintContent printContent(const CalculatorForm& form);

// Prints the one-page statement on `printer` (already chosen and set up):
// title, two columns and the footer with `today` and the page number. The
// layout is in millimetres from the printable area's top left corner.
void printStatement(QPrinter& printer, const PrintContent& content, const QDate& today);

// The system printer dialog; false when the user cancels or it cannot be shown.
bool funShowPrinterDialog(QPrinter& printer, QWidget* parent);

// cmdDrucken: the dialog, then the statement; nothing when the dialog is cancelled.
// `dialog` stands in for the printer dialog in tests.
using PrinterDialog = std::function<bool(QPrinter&, QWidget*)>;
void subDrucken(const CalculatorForm& form, QWidget* parent,
                const PrinterDialog& dialog = funShowPrinterDialog);

} // namespace velmora::presido
