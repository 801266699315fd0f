#pragma once

class QWebEngineLoadingInfo;

namespace velmora::web {

// How a load of a web page stands, as the engine reports it.
enum class LoadEnd {
    Running, // started, not ended yet
    Page,    // a page came: loaded, or served with an error status (404, a proxy's 502)
    NoPage,  // failed without a page of the server: refused, reset, no answer
    Stopped, // given up before its end, or replaced by the next load
};

LoadEnd loadEnd(const QWebEngineLoadingInfo& info);

} // namespace velmora::web
