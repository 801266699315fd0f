#pragma once

#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace velmora::test {

// How often `signature` ("[module] declaration") stands in call-stack rows
// ("hh:mm:ss [module] declaration").
inline int timesListed(const QStringList& rows, const char* signature)
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [&](const QString& row) {
        return row.mid(9) == QLatin1String(signature);
    }));
}

// Every procedure registration a step makes, as call-stack rows, newest first,
// however many: the reporter's own list keeps the last 20. It stands in for
// the process clock, which the reporter asks once for each entry while the
// procedure registering is the innermost one; the entry is counted once it
// is made. An entry registered as text counts as the innermost procedure's.
class RegistrationLog : public Clock
{
public:
    RegistrationLog() : m_outer(&Clock::instance())
    {
        errors::clearCallStack();
        Clock::setInstance(this);
    }
    ~RegistrationLog() override
    {
        Clock::setInstance(typeid(*m_outer) == typeid(SystemClock) ? nullptr : m_outer);
    }
    RegistrationLog(const RegistrationLog&) = delete;
    RegistrationLog& operator=(const RegistrationLog&) = delete;

    QDateTime now() const override
    {
        const QDateTime t = m_outer->now();
        const errors::ProcedureScope* current = errors::ProcedureScope::current();
        m_asked.append({errors::callStackVersion(),
                        t.toString(QStringLiteral("HH:mm:ss ")) +
                            (current ? errors::signature(current->procedure()) : QString())});
        return t;
    }
    qint64 localMsecs() const override { return m_outer->localMsecs(); }

    QStringList rows() const
    {
        QStringList out;
        const unsigned made = errors::callStackVersion();
        for (qsizetype i = 0; i < m_asked.size(); ++i) {
            // The clock asked last before the count went up made the entry.
            const unsigned next = i + 1 < m_asked.size() ? m_asked[i + 1].version : made;
            if (next > m_asked[i].version)
                out.prepend(m_asked[i].row);
        }
        return out;
    }

private:
    struct Asked
    {
        unsigned version;
        QString row;
    };
    Clock* m_outer;
    mutable QList<Asked> m_asked;
};

// The rows of every registration `step` makes.
inline QStringList callStackRowsOf(const std::function<void()>& step)
{
    const RegistrationLog log;
    step();
    return log.rows();
}

} // namespace velmora::test
