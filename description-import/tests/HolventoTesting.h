#pragma once

#include "description-import/core/DescriptionImport.h"

#include "common/support/modSettingManager.h"
#include "testsupport/FakeMarketplace.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace velmora::holvento::test {

// The web engine takes the application proxy once and keeps it for the
// process: a stand-in that went away with its test would refuse every later
// load. The tests of one process share this one, made on first use and kept.
inline velmora::test::FakeMarketplace& processMarket()
{
    static auto* const market = new velmora::test::FakeMarketplace;
    return *market;
}

// The suite's proxy setting points at the stand-in, so pages never go out.
inline void proxyThrough(const velmora::test::FakeMarketplace& market)
{
    support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"),
                     QStringLiteral("1"));
    support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Server"), market.host());
    support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Port"),
                     QString::number(market.port()));
    useSuiteProxy();
}

// Ports that do nothing and report the machine online.
struct QuietPorts : Ports
{
    void setStatus(const QString&) override {}
    void loadInLoader(const QString&) override {}
    void stopLoader() override {}
    void showInViewer(const QString&) override {}
    void bringToFront() override {}
    void critical(const QString&) override {}
    bool online() override { return true; }
};

// Notes the text of every message box that shows and closes it again.
class MessageBoxes : public QObject
{
public:
    MessageBoxes() { qApp->installEventFilter(this); }
    ~MessageBoxes() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                texts << box->text();
                QTimer::singleShot(0, box, &QWidget::close);
            }
        return false;
    }
};

} // namespace velmora::holvento::test
