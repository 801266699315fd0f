#pragma once

#include "updater/core/UpdaterPorts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::updater::test {

// Runs the event loop until `done` holds or the bound passes.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000);

void writeRegistry(const QString& section, const QString& name, const QString& value);
QString readRegistry(const QString& section, const QString& name);

struct ZipEntry
{
    QString name;
    QByteArray bytes;
    unsigned mode = 0100644; // a link when its type bits say so
};
// Writes a real zip archive with exactly these stored names.
bool makeZip(const QString& path, const QList<ZipEntry>& entries);

// A program file carrying the version stamp `fourPart`.
QByteArray programWithVersion(const QString& fourPart);

// Records what the run asks of the windows and answers from fixed choices.
class RecordingPorts : public UpdaterPorts
{
public:
    QStringList calls;
    bool answerQuestion = true;
    QList<bool> questionAnswers; // taken first, one per question
    bool answerOkCancel = false;
    std::function<void(const QString&)> onUnpack;
    std::function<void()> onOkCancel;
    bool quitCalled = false;

    void message(Icon icon, const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    bool okCancel(const QString& text) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void unpack(const QString& zipFile) override;
    void translateWindow(Translator&) override { calls << QStringLiteral("translate"); }
    void showMainWindow() override { calls << QStringLiteral("showMain"); }
    void closeSplash() override { calls << QStringLiteral("closeSplash"); }
    void showSkipButton() override;
    void setBusy(bool busy) override { calls << (busy ? QStringLiteral("busy") : QStringLiteral("idle")); }
    void quit() override
    {
        quitCalled = true;
        calls << QStringLiteral("quit");
    }

    QStringList matching(const QString& prefix) const;
};

} // namespace velmora::updater::test
