#include "platform/profile/Profile.h"

// Test helper: writes <prefix>0..<prefix>N-1 into section S of the given file.
int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int n = QByteArray(argv[3]).toInt();
    for (int i = 0; i < n; ++i)
        if (!velmora::profile::setString(file, QStringLiteral("S"), prefix + QString::number(i),
                                         QString::number(i)))
            return 1;
    return 0;
}
