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
// `commands`: "active" (the title of the window Qt takes for active, or "-"),
// "keyreached" (the X window of the window the last key pressed since the last
// ask reached, or 0) and "settle" (answered once every call posted before it
// has run). Ends when standard input closes.
int runPeer(const std::map<QString, PeerCommand>& commands);

// The X window of a top-level widget, as the desk names it.
QString windowId(const QWidget* window);

} // namespace velmora::test
