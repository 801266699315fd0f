/*
 * Helpers for the updater's tests: waiting with a running event loop, registry access, and
 * building zip archives and fake program files. RecordingPorts stands in for the windows and the
 * system; it writes calls as text into one list in the order they happen and answers from preset
 * values, so a test can run without a user and compare the list afterwards.
 */
#include "updater/tests/UpdaterTestSupport.h"

#include "common/version/FileVersion.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <zip.h>

namespace velmora::updater::test {

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met in the last round of events counts even if the deadline
    // has passed.
    return done();
}

void writeRegistry(const QString& section, const QString& name, const QString& value)
{
    registry::write(registry::Hive::LocalMachine, QStringLiteral("SOFTWARE\\QUOR GMBH\\") + section,
                    name, value);
}

QString readRegistry(const QString& section, const QString& name)
{
    const auto v = registry::read(registry::Hive::LocalMachine,
                                  QStringLiteral("SOFTWARE\\QUOR GMBH\\") + section, name);
    // A missing value and an empty one both come back as empty text.
    return v ? v->toString() : QString();
}

bool makeZip(const QString& path, const QList<ZipEntry>& entries)
{
    QFile::remove(path);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    // The sources read the bytes when the archive is closed.
    QList<QByteArray> keep;
    for (const ZipEntry& e : entries) {
        // zip_source_buffer does not copy, so the list holds the bytes until zip_close. Growing
        // the list moves only the QByteArray objects, not their data, so earlier pointers stay
        // valid.
        keep.append(e.bytes);
        zip_source_t* src = zip_source_buffer(z, keep.last().constData(),
                                              zip_uint64_t(keep.last().size()), 0);
        const QByteArray name = e.name.toUtf8();
        const zip_int64_t index = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it must be
            // freed here.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        // Puts the mode where ZipArchive::extract looks for it; a mode of 0120777 makes the entry
        // a link.
        zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(e.mode) << 16);
    }
    return zip_close(z) == 0;
}

QByteArray programWithVersion(const QString& fourPart)
{
    // The literal is split because "\x7fE" would take the E as a further hex digit.
    return QByteArray("\x7f" "ELF fake program ") + version::stampMarker() + fourPart.toLatin1() +
           QByteArray(1, '\0') + QByteArray("rest");
}

void RecordingPorts::message(Icon icon, const QString& title, const QString& text)
{
    const char* kind = icon == Icon::Critical ? "critical" : icon == Icon::Warning ? "warning" : "plain";
    // Filled in one arg call, so a "%1" inside a title or text is not replaced again.
    calls << QStringLiteral("message %1|%2|%3").arg(QLatin1String(kind), title, text);
}

bool RecordingPorts::question(const QString& title, const QString& text)
{
    calls << QStringLiteral("question %1|%2").arg(title, text);
    // Queued answers are used up first, in order; after that answerQuestion applies.
    if (!questionAnswers.isEmpty())
        return questionAnswers.takeFirst();
    return answerQuestion;
}

bool RecordingPorts::okCancel(const QString& text)
{
    calls << QStringLiteral("okCancel ") + text;
    // The hook runs before the answer is read, so it can still change answerOkCancel.
    if (onOkCancel)
        onOkCancel();
    return answerOkCancel;
}

bool RecordingPorts::startProgram(const QString& program, const QStringList& arguments)
{
    calls << QStringLiteral("start ") + program + QLatin1Char('|') + arguments.join(QLatin1Char(' '));
    return true;
}

void RecordingPorts::unpack(const QString& zipFile)
{
    calls << QStringLiteral("unpack ") + zipFile;
    if (onUnpack)
        onUnpack(zipFile);
}

void RecordingPorts::showSkipButton()
{
    // Recorded once, however often it is called, so repeats do not fill the list.
    if (!calls.contains(QStringLiteral("showSkip")))
        calls << QStringLiteral("showSkip");
}

QStringList RecordingPorts::matching(const QString& prefix) const
{
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(prefix))
            out << c;
    return out;
}

} // namespace velmora::updater::test
