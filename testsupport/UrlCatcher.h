#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace velmora::test {

// Takes the addresses the desktop would open for the given schemes, in order,
// for as long as it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes = {QStringLiteral("http")});
    ~UrlCatcher() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
};

} // namespace velmora::test
