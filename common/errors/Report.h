#pragma once

// The report the error window shows and writes: per-program options, the program
// line, the report text and the report files beside the program.

#include "common/errors/ErrorReporter.h"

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
Options optionsForProgram(const QString& program);
void setOptions(const Options& options);
Options options();

// The running program's file name without extension.
QString programName();

// The program line: empty until SetProgInfo or the first report sets it.
void SetProgInfo(const QString& Text);
QString progInfo();
// File name, two blanks, "V" and major.minor.revision.
QString defaultProgInfo();

// The error the window shows (the last one reported), and its four values.
ErrorInfo lastError();
QStringList errorValues();

// The operating-system lines of a report. Tests may fix them.
struct SystemInfo
{
    QString platform;
    int major = 0;
    int minor = 0;
    int build = 0;
    QString servicePack;
};
SystemInfo systemInfo();
void setSystemInfo(std::optional<SystemInfo> fixed);

// The part of `s` before its first NUL; empty when it holds none.
QString LPSTRToVBString(const QString& s);

// The report text, every line ending with CR LF.
void BuildReport(QString& text);
QString buildReport();

// <program folder>/<program name><extension>
QString reportPath(const QString& extension);
// Appends the report and an empty line to the report log (.EPT); false when it
// cannot be written.
bool AppendReport();

enum class SaveResult { Written, Declined, Failed };
// Writes the report to the report file (.ERR). An existing file is replaced only
// when `confirmOverwrite` (given the path) says yes.
SaveResult saveReport(const std::function<bool(const QString& path)>& confirmOverwrite);
QString overwriteQuestion(const QString& path);
QString savedMessage(const QString& path);

// The report cut into printed lines: longer lines break at a blank and go on
// after 20 blanks.
QStringList printLines(const QString& report);

// The notice at the top of the window.
QString noticeText();
// The text shown before the mail program is called.
QString mailMessage();
// The mail link, with the subject when the program's options ask for it.
QString mailLink();
// The publisher's web address, a bare host name.
QString webAddress();

} // namespace velmora::errors
