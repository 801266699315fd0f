#pragma once

#include "common/settingsfile/modIni.h"

#include <QString>

// What the template viewer's windows share for the whole run.
namespace velmora::glintavo {

struct Global
{
    // The settings file in use: config.ini during the start, then the own file.
    QString gsIniDatei;
    bool gbVorschauErsetzen = true;  // replace placeholders in the preview
    bool gbSpeichernErsetzen = true; // replace placeholders on export
    // The program file's name; the own settings file is named after it.
    QString programName = QStringLiteral("Glintavo");
};
Global& global();

// The settings-file module as the viewer uses it: failures go to the reporter.
const settingsfile::modIni& ini();

// The title of the program's message boxes.
QString appTitle();

// bin/<program>.ini
QString ownIniPath();
// default.html and temp.html in the program folder.
QString defaultPagePath();
QString tempFilePath();
// The exact title by which the default page is recognised.
QString defaultPageTitle();
// Writes default.html when the program folder has none.
void ensureDefaultPage();

struct Folders
{
    QString sVorlagen;
    QString sVorlagenEditor;
};
// Reads the two folders from config.ini and the two switches from the own
// file, leaving gsIniDatei on the own file. Default folders that do not exist
// yet are created. A step of the main window's Form_Load.
Folders readStartSettings();

} // namespace velmora::glintavo
