#pragma once

namespace velmora::errors {

// Makes every modal window that is shown ask boxOpens() (see WriteLock.h): the
// message boxes, the dialogs and the report window alike. Installed once on
// the application, by the programs and by the tests.
void watchModalBoxes();

} // namespace velmora::errors
