/*
 * Collects what is known about the last reported error and turns it into a text report that can be
 * written to disk, cut for the printer or announced by mail. One shared state holds the options,
 * the program line, the error and an optional fixed system description; the setters fill it and
 * the rest reads it at call time. So options, program line and error must be set before a report
 * is built, since nothing is cached between calls. buildReport puts the text together, and
 * BuildReport, AppendReport and saveReport each build it afresh, with the time of that call.
 */
#include "common/errors/Report.h"

#include "platform/Clock.h"
#include "platform/appdir/AppDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QVersionNumber>

namespace velmora::errors {

namespace {

// The publisher's details the window and the links show; one place to change them.
const char kCompany[] = "Velmora Software";
const char kSupportMail[] = "support@velmora.example";
const char kWebAddress[] = "www.velmora.example";

// Joins the report lines and also splits them again in printLines, so both sides must keep using
// the same line end.
const QLatin1String kCrLf("\r\n");
const int kIndentWidth = 10;
// Counts the blank that ends each word. A separator of 70 dashes plus its blank makes 71 and stays
// on one line.
const int kPrintWidth = 73;
const int kContinuationIndent = 20;

struct State
{
    Options options;
    QString progInfo;
    ErrorInfo last;
    // Tells "nothing reported yet" apart from a stored error whose number happens to be 0.
    bool hasError = false;
    std::optional<SystemInfo> fixedSystem;
};

// Created on first use, so a call made while other static objects are being constructed still
// finds it ready.
State& state()
{
    static State s;
    return s;
}

QString separator()
{
    return QString(70, QLatin1Char('-'));
}

QString indent()
{
    return QString(kIndentWidth, QLatin1Char(' '));
}

} // namespace

namespace detail {
void setLastError(const ErrorInfo& error)
{
    state().last = error;
    state().hasError = true;
}
} // namespace detail

Options optionsForProgram(const QString& program)
{
    // The flags are filled by position, so their order must follow the fields of Options. "Rezumo"
    // for example gets ShowCallStackFrame and AppendEveryReport, the rest off. Names match
    // exactly, including case.
    struct Row
    {
        const char* name;
        Options options;
    };
    // ShowCallStackFrame, AppendEveryReport, ShowPrintAndWeb, MailWithSubject, HeadingTrailingBlank
    static const Row table[] = {
        {"Velmora", {false, false, false, true, true}},
        {"Lotrava", {false, false, false, true, false}},
        {"Rezumo", {true, true, false, false, false}},
        {"Postelo", {false, false, false, false, false}},
        {"Tikora", {false, false, false, true, false}},
        {"Dorvimo", {false, false, false, true, false}},
        {"Surfano", {false, false, false, true, false}},
        {"Glintavo", {false, true, false, true, false}},
        {"Holvento", {true, true, true, false, false}},
    };
    for (const Row& row : table) {
        if (program == QLatin1String(row.name))
            return row.options;
    }
    return {};
}

void setOptions(const Options& options)
{
    state().options = options;
}

Options options()
{
    return state().options;
}

QString programName()
{
    // Only the part after the last dot is dropped: "tool.v2.exe" gives "tool.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetProgInfo(const QString& Text)
{
    state().progInfo = Text;
}

QString progInfo()
{
    return state().progInfo;
}

QString defaultProgInfo()
{
    return programName() + QLatin1String("  V") + QString::number(VELMORA_VERSION_MAJOR) +
           QLatin1Char('.') + QString::number(VELMORA_VERSION_MINOR) + QLatin1Char('.') +
           QString::number(VELMORA_VERSION_PATCH);
}

ErrorInfo lastError()
{
    return state().last;
}

QStringList errorValues()
{
    const State& s = state();
    // Still four entries, because buildReport reads indexes 0 to 3 without checking the size.
    if (!s.hasError)
        return {QString(), QString(), QString(), QString()};
    // Number and description share the first value, as in "11 (Division by zero)".
    return {QString::number(s.last.number) + QLatin1String(" (") + s.last.description +
                QLatin1Char(')'),
            s.last.module, s.last.procedure, QString::number(s.last.line)};
}

SystemInfo systemInfo()
{
    if (state().fixedSystem)
        return *state().fixedSystem;
    // The kernel stands where a report names the system's version and build, the
    // distribution where it names the service pack.
    SystemInfo info;
    QString kernel = QSysInfo::kernelType();
    // Indexing the first character needs a non-empty string; "linux" becomes "Linux".
    if (!kernel.isEmpty())
        kernel[0] = kernel.at(0).toUpper();
    info.platform = kernel;
    // Parsing stops at the first part that is not numeric: "6.8.0-45-generic" gives major 6, minor
    // 8 and build 0.
    const QVersionNumber v = QVersionNumber::fromString(QSysInfo::kernelVersion());
    info.major = v.majorVersion();
    info.minor = v.minorVersion();
    // Keeps the low 16 bits, so the build lies between 0 and 65535; 65541 would show as 5.
    info.build = v.microVersion() & 0xFFFF;
    info.servicePack = QSysInfo::prettyProductName();
    return info;
}

// Passing std::nullopt returns systemInfo to the values of the running system.
void setSystemInfo(std::optional<SystemInfo> fixed)
{
    state().fixedSystem = std::move(fixed);
}

QString LPSTRToVBString(const QString& s)
{
    const qsizetype nul = s.indexOf(QChar(0));
    return nul < 0 ? QString() : s.left(nul);
}

QString buildReport()
{
    const QString sep = separator();
    const QString in = indent();
    const QStringList values = errorValues();
    static const char* const titles[] = {"Fehler-Nr:", "Modul:", "Prozedur:", "Zeilen-Nr.:"};
    // Read once, so the date and the time in the report belong to the same instant even around
    // midnight.
    const QDateTime now = Clock::instance().now();
    const SystemInfo sys = systemInfo();

    QStringList lines;
    lines << sep
          << (options().HeadingTrailingBlank ? QStringLiteral("F E H L E R P R O T O K O L L ")
                                             : QStringLiteral("F E H L E R P R O T O K O L L"))
          << sep << QStringLiteral("PROGRAMM-INFOS:") << in + progInfo() << sep
          << QStringLiteral("FEHLERBESCHREIBUNG:");
    for (int i = 0; i < 4; ++i)
        lines << in + QLatin1String(titles[i]) + QLatin1Char('\t') + values.at(i);
    lines << in + QLatin1String("Datum/Uhrzeit:\t") + now.toString(QStringLiteral("MM-dd-yyyy")) +
                 QLatin1String(" / ") + now.toString(QStringLiteral("HH:mm:ss"))
          << sep << QStringLiteral("CALLSTACK:");
    for (const QString& entry : callStackEntries())
        lines << in + entry;
    const QString platform = sys.platform;
    lines << sep << QStringLiteral("SYSTEMINFO:") << in + QLatin1String("Plattform:\t") + platform
          << in + QLatin1String("Version:\t") + QString::number(sys.major) + QLatin1Char('.') +
                 QString::number(sys.minor)
          << in + QLatin1String("Build:\t") + QString::number(sys.build) + QLatin1String("   ") +
                 sys.servicePack
          << sep;
    // join only puts line ends between entries; the extra one closes the last separator.
    return lines.join(kCrLf) + kCrLf;
}

void BuildReport(QString& text)
{
    text = buildReport();
}

QString reportPath(const QString& extension)
{
    QString dir = appdir::programDir();
    // Adds the slash only when the folder lacks one, so "/opt/app" and "/opt/app/" lead to the
    // same path.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + programName() + extension;
}

bool AppendReport()
{
    QFile file(reportPath(QStringLiteral(".EPT")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The report already ends its last line, so this second line end becomes the empty line
    // between log entries.
    const QByteArray bytes = (buildReport() + kCrLf).toUtf8();
    return file.write(bytes) == bytes.size();
}

SaveResult saveReport(const std::function<bool(const QString& path)>& confirmOverwrite)
{
    const QString path = reportPath(QStringLiteral(".ERR"));
    // An empty callback counts as a refusal: an existing file is then left alone and Declined is
    // returned. For a new file the callback is not called.
    if (QFileInfo::exists(path) && !(confirmOverwrite && confirmOverwrite(path)))
        return SaveResult::Declined;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old report intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return SaveResult::Failed;
    // The result needs no check here, because QSaveFile remembers a write error and commit then
    // returns false.
    file.write((buildReport() + kCrLf).toUtf8());
    return file.commit() ? SaveResult::Written : SaveResult::Failed;
}

QString overwriteQuestion(const QString& path)
{
    return QStringLiteral("Vorhandene Datei '") + path + QStringLiteral("' überschreiben ?");
}

QString savedMessage(const QString& path)
{
    return QLatin1String("Das Fehlerprotokoll wurde in die Datei '") + path +
           QLatin1String("' geschrieben !");
}

QStringList printLines(const QString& report)
{
    QStringList out;
    // A report ending in a line end yields two empty entries here, "A\r\n" splitting into "A", ""
    // and ""; each is printed as a line holding one blank.
    const QStringList lines = QString(report + kCrLf).split(kCrLf);
    for (const QString& reportLine : lines) {
        // The added blank guarantees that indexOf below finds an end for the last word, and gives
        // empty lines something to print.
        const QString line = reportLine + QLatin1Char(' ');
        QString printed;
        int count = 0;
        qsizetype start = 0;
        while (start < line.size()) {
            // A word runs up to and including its blank, so runs of blanks survive.
            const qsizetype blank = line.indexOf(QLatin1Char(' '), start);
            const QString word = line.mid(start, blank - start + 1);
            start = blank + 1;
            count += int(word.size());
            // Words of 40 and 33 characters, blanks included, reach exactly 73 and stay together;
            // a further word of 5 makes 78 and starts a new line.
            if (count > kPrintWidth) {
                // Empty only when the very first word is too long by itself. It is then printed
                // whole, without a blank line before it or an indent.
                if (!printed.isEmpty()) {
                    out << printed;
                    printed = QString(kContinuationIndent, QLatin1Char(' '));
                }
                // Counting restarts with the word alone; the 20 blanks of the indent are not
                // included.
                count = int(word.size());
            }
            printed += word;
        }
        if (!printed.isEmpty())
            out << printed;
    }
    return out;
}

QString noticeText()
{
    return QLatin1String(
               "Es liegt ein Problem vor, mit dem Sie sich an den technischen Support der ") +
           QLatin1String(kCompany) + kCrLf +
           QLatin1String("wenden sollten. Bitte speichern Sie den Fehlerreport und senden ihn an ") +
           QLatin1String(kSupportMail) + QLatin1String(", oder benutzen") + kCrLf +
           QLatin1String("Sie die EMail-Funktion. Weitere Hinweise sowie Updates finden Sie im "
                         "Internet (WWW).");
}

QString mailMessage()
{
    return QStringLiteral(
        "Es wird jetzt Ihr Standard-Email-Programm aufgerufen. Die Fehlerbeschreibung sowie das "
        "Fehlerprotokoll\r\n"
        "wurden zu Ihrer Bequemlichkeit in die Zwischenablage kopiert.\r\n"
        "\r\n"
        "Bitte fügen Sie den Inhalt der Zwischenablage in Ihre Email ein, indem Sie in Ihrem "
        "Email-Programm\r\n"
        "die Tasten [Strg] und [Einfg] gleichzeitig betätigen. Alternativ können Sie den Inhalt "
        "in die EMail\r\n"
        "einfügen, indem Sie den Befehl 'Einfügen' aus dem Menü 'Bearbeiten' ausführen.");
}

QString mailLink()
{
    QString link = QLatin1String("mailto:") + QLatin1String(kSupportMail).trimmed();
    // progInfo is read at call time, so the program line must be set before the link is asked for.
    if (options().MailWithSubject)
        link += QLatin1String("?Subject= Quor Velmora Fehlermeldung (") + progInfo() +
                QLatin1Char(')');
    return link;
}

QString webAddress()
{
    return QLatin1String(kWebAddress);
}

} // namespace velmora::errors
