#pragma once

#include <QString>

#include <exception>

namespace velmora::updater {

// A run-time failure of the updater as its reports show it: number, source and
// description.
struct UpdaterError : std::exception
{
    int number = 0;
    QString source;
    QString description;
    UpdaterError(int n, QString src, QString text)
        : number(n), source(std::move(src)), description(std::move(text))
    {
    }
    const char* what() const noexcept override { return "updater failure"; }
};

// The project name, the source of the program's own run-time errors.
inline QString projectName()
{
    return QStringLiteral("Renuvik");
}

[[noreturn]] inline void failSubscript()
{
    throw UpdaterError(9, projectName(), QStringLiteral("Index außerhalb des gültigen Bereichs"));
}
[[noreturn]] inline void failTypeMismatch()
{
    throw UpdaterError(13, projectName(), QStringLiteral("Typen unverträglich"));
}
[[noreturn]] inline void failOverflow()
{
    throw UpdaterError(6, projectName(), QStringLiteral("Überlauf"));
}

// Text read from a file or the network: UTF-8 when it is valid UTF-8, else
// Windows-1252.
QString decodeText(const QByteArray& bytes);

} // namespace velmora::updater
