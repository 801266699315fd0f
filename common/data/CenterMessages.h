#pragma once

#include <QString>

namespace velmora::data {

// What the data and check code needs of the message centre: posting a notice by
// kind. The message centre implements it; tests record the calls.
class CenterMessages
{
public:
    virtual ~CenterMessages() = default;
    virtual void AddCenterMessage(const QString& Text, long Kind, const QString& Text2,
                                  const QString& Text3) = 0;
};

// The process-wide poster (nullptr: notices are dropped). The caller keeps ownership.
CenterMessages* centerMessages();
void setCenterMessages(CenterMessages* poster);

} // namespace velmora::data
