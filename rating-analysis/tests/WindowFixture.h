#pragma once

#include "rating-analysis/tests/RatingFixture.h"

#include "rating-analysis/ui/Messages.h"
#include "rating-analysis/ui/frmAnzeige.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace velmora::rating::test {

// The main window over the fixture's store, not loaded yet, for the standard
// member "hansi"; messages are recorded and answered with m_yes, never shown.
class WindowFixture : public RatingFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ui::frmAnzeige> m_window;
    QStringList m_messages;
    bool m_yes = true;
    ui::MessageHook m_oldHook;
};

// The same with a runtime folder of its own (where the link to the launcher
// would be looked for) and the online test off.
class OwnRuntimeWindowFixture : public WindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QByteArray m_oldRuntime;
};

} // namespace velmora::rating::test
