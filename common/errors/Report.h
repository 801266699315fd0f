#pragma once

// The report the error window shows and writes: per-program options, the program
// line, the report text and the report files beside the program.

#include "common/errors/ErrorReporter.h"
#include "common/errors/ErrorsExport.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace velmora::errors {

// The five switches that make the window differ between programs.
struct Options
{
    bool ShowCallStackFrame = false;
    bool AppendEveryReport = false;
    bool ShowPrintAndWeb = false;
    bool MailWithSubject = false;
    bool HeadingTrailingBlank = false;
};

// The fixed options of a program by its name ("Velmora", "Rezumo", ...); all off
// for a name not in the table.
VELMORA_ERRORS_EXPORT Options optionsForProgram(const QString& program);
VELMORA_ERRORS_EXPORT void setOptions(const Options& options);
VELMORA_ERRORS_EXPORT Options options();

// The running program's file name without extension.
VELMORA_ERRORS_EXPORT QString programName();

// The program line: empty until SetProgInfo or the first report sets it.
VELMORA_ERRORS_EXPORT void SetProgInfo(const QString& Text);
VELMORA_ERRORS_EXPORT QString progInfo();
// File name, two blanks, "V" and major.minor.revision.
VELMORA_ERRORS_EXPORT QString defaultProgInfo();

// The error the window shows (the last one reported), and its four values.
VELMORA_ERRORS_EXPORT ErrorInfo lastError();
VELMORA_ERRORS_EXPORT QStringList errorValues();

// The operating-system lines of a report. Tests may fix them.
struct SystemInfo
{
    QString platform;
    int major = 0;
    int minor = 0;
    int build = 0;
    QString servicePack;
};
VELMORA_ERRORS_EXPORT SystemInfo systemInfo();
VELMORA_ERRORS_EXPORT void setSystemInfo(std::optional<SystemInfo> fixed);

// The part of `s` before its first NUL; empty when it holds none.
VELMORA_ERRORS_EXPORT QString LPSTRToVBString(const QString& s);

// The report text, every line ending with CR LF.
VELMORA_ERRORS_EXPORT void BuildReport(QString& text);
VELMORA_ERRORS_EXPORT QString buildReport();

// <program folder>/<program name><extension>
VELMORA_ERRORS_EXPORT QString reportPath(const QString& extension);
// Appends the report and an empty line to the report log (.EPT); false when it
// cannot be written.
VELMORA_ERRORS_EXPORT bool AppendReport();

enum class SaveResult { Written, Declined, Failed };
// Writes the report to the report file (.ERR). An existing file is replaced only
// when `confirmOverwrite` (given the path) says yes.
VELMORA_ERRORS_EXPORT SaveResult
saveReport(const std::function<bool(const QString& path)>& confirmOverwrite);
VELMORA_ERRORS_EXPORT QString overwriteQuestion(const QString& path);
VELMORA_ERRORS_EXPORT QString savedMessage(const QString& path);

// The report cut into printed lines: longer lines break at a blank and go on
// after 20 blanks.
VELMORA_ERRORS_EXPORT QStringList printLines(const QString& report);

// The notice at the top of the window.
VELMORA_ERRORS_EXPORT QString noticeText();
// The text shown before the mail program is called.
VELMORA_ERRORS_EXPORT QString mailMessage();
// The mail link, with the subject when the program's options ask for it.
VELMORA_ERRORS_EXPORT QString mailLink();
// The publisher's web address, a bare host name.
VELMORA_ERRORS_EXPORT QString webAddress();

} // namespace velmora::errors
