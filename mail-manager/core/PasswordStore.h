#pragma once

#include <QString>

// Where the SMTP password lives: the desktop's secret service when one
// answers, else config.ini's [Konto] Kennwort in the scrambled form other
// programs read (Crypt with the key setting).
namespace velmora::postelo {

// Stores the password; true when the secret service took it (Kennwort is then
// left empty in the file), false when it went into the file scrambled.
bool storePassword(const QString& clear);
// The password: the secret service's entry, else the file's value descrambled.
QString loadPassword();

// Tests turn the secret service off to see the file's form.
void setSecretServiceEnabled(bool on);

} // namespace velmora::postelo
