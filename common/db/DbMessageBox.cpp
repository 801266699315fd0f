/*
 * Routes database message text into a modal critical box titled with the application's name.
 */
#include "common/db/DbMessageBox.h"

#include "common/db/modData.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace velmora::db {

void installMessageBox()
{
    setMessageHandler([](const QString& text) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), text);
    });
}

} // namespace velmora::db
