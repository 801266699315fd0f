#pragma once

#include <QtGlobal>

// Lets pending window events run from inside a long loop over rows, so that a
// click on "Abbrechen" gets through while a list is read.
namespace velmora::watcher {

class LoopYield
{
public:
    // Call after each row. The first row lets events run at once (a click made
    // before the loop began is seen), later rows once a slice of time has
    // passed: a pass of the event loop per row takes as long as reading the row.
    void afterRow();

private:
    qint64 m_last = 0;
    bool m_yielded = false;
};

} // namespace velmora::watcher
