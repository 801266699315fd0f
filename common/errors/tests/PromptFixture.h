#pragma once

#include "common/errors/ErrorReporter.h"

#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Answers every report with a fixed code and keeps what was reported, so no
// window is ever shown.
class ScriptedPrompt
{
public:
    explicit ScriptedPrompt(short answer = velmora::errors::Leave) : m_answer(answer)
    {
        m_old = velmora::errors::setPrompt([this](const velmora::errors::ErrorInfo& e) {
            reports.push_back(e);
            return m_answer;
        });
    }
    ~ScriptedPrompt() { velmora::errors::setPrompt(std::move(m_old)); }
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    std::vector<velmora::errors::ErrorInfo> reports;

private:
    short m_answer;
    velmora::errors::Prompt m_old;
};
