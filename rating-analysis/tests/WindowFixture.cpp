/*
 * Puts the main window on top of the rating fixture for the tests and takes both down again, with
 * tear-down in the reverse order of set-up.
 */
#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/core/RezumoSettings.h"

#include "common/support/modIConnect.h"

namespace velmora::rating::test {

void WindowFixture::SetUp()
{
    RatingFixture::SetUp();
    settings() = Settings();
    settings().sStandardUser = QStringLiteral("hansi");
    m_oldHook = ui::setMessageHook([this](const ui::ShownMessage& m) {
        m_messages << m.text;
        return m_yes;
    });
    m_window = std::make_unique<ui::frmAnzeige>(*m_store);
}

void WindowFixture::TearDown()
{
    // The window works on the store, so it goes before the base clears up.
    m_window.reset();
    ui::setMessageHook(m_oldHook);
    RatingFixture::TearDown();
}

void OwnRuntimeWindowFixture::SetUp()
{
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Done before the window is built, so that it comes up under these conditions.
    qputenv("XDG_RUNTIME_DIR", m_suite.programDir().toUtf8());
    support::setCheckInet(false);
    WindowFixture::SetUp();
}

void OwnRuntimeWindowFixture::TearDown()
{
    WindowFixture::TearDown();
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

} // namespace velmora::rating::test
