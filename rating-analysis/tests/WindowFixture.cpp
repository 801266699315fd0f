#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/core/RezumoSettings.h"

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
    m_window.reset();
    ui::setMessageHook(m_oldHook);
    RatingFixture::TearDown();
}

} // namespace velmora::rating::test
