#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A temporary program folder and registry folder, set in the environment
// ($VELMORA_HOME, $VELMORA_REGISTRY_DIR) for the life of one test.
class TempSuite
{
public:
    TempSuite();
    ~TempSuite();
    TempSuite(const TempSuite&) = delete;
    TempSuite& operator=(const TempSuite&) = delete;

    QString programDir() const;
    QString binDir() const;
    QString registryDir() const;
    QString configIni() const;
    // Writes `content` to a file under the program folder (parents created).
    QString writeFile(const QString& relativePath, const QByteArray& content) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldRegistry;
    bool m_hadHome;
    bool m_hadRegistry;
};

} // namespace velmora::test
