#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QWidget;

namespace velmora::test {

using PeerCommand = std::function<QString(const QStringList& args)>;

// The event loop of a test's peer program: says "ready", then answers each
// line on standard input (a command and its arguments) with one line. Besides
// `commands`: "active" (the title of the window Qt takes for active, or "-")
// and "settle" (answered once every call posted before it has run). Ends when
// standard input closes.
int runPeer(const std::map<QString, PeerCommand>& commands);

// The X window of a top-level widget, as the desk names it.
QString windowId(const QWidget* window);

// "yes" while `window` waits for a box, as under a modal window: another
// modal window is up, or a key typed into `target` (a widget of `window`)
// does not reach it; else "no".
QString waitsForABox(const QWidget* window, QWidget* target);

} // namespace velmora::test
