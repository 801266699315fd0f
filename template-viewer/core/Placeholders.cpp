#include "template-viewer/core/Placeholders.h"

#include "common/errors/ErrorReporter.h"

#include <QSet>

#include <vector>

namespace velmora::glintavo {

namespace {

// The replacements run as a chain of stages, one per pair, each a KMP matcher
// that hands on what it does not hold to the next: the same result as one
// replace pass per pair, while text that can start no placeholder is copied
// through in bulk.
class Chain
{
public:
    explicit Chain(const Pairs& pairs)
    {
        for (const Pair& p : pairs) {
            if (p.placeholder.isEmpty())
                continue;
            Stage s{QStringView(p.placeholder), QStringView(p.text), failure(p.placeholder), 0};
            m_stages.push_back(s);
        }
        for (const Stage& s : m_stages) {
            const QChar c = s.p.front();
            if (m_starts.isEmpty() || !m_starts.contains(c))
                m_starts.append(c);
            if (s.p.size() < 2)
                m_shortPlaceholder = true;
            else
                m_heads.insert(head(s.p[0], s.p[1]));
        }
    }

    QString run(QStringView text)
    {
        m_out.clear();
        m_out.reserve(text.size() + text.size() / 8);
        if (m_stages.empty()) {
            m_out = text.toString();
            return m_out;
        }
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i < n) {
            if (m_busy == 0) {
                qsizetype next = nextStart(text, i);
                // A start that no placeholder shares its first two characters
                // with cannot begin a match in any stage: up to the next start
                // the text passes every stage unchanged.
                while (next + 2 < n && !m_shortPlaceholder && !m_starts.contains(text[next + 1]) &&
                       !m_heads.contains(head(text[next], text[next + 1])))
                    next = nextStart(text, next + 1);
                m_out += text.mid(i, next - i);
                i = next;
                if (i >= n)
                    break;
                // The stretch up to the next start passes unchanged through
                // every stage before the first one it may match in.
                const qsizetype end = nextStart(text, i + 1);
                const QStringView stretch = text.mid(i, end - i);
                const int first = firstCompatible(stretch);
                if (first < 0)
                    m_out += stretch;
                else
                    pushAll(size_t(first), stretch);
                i = end;
                continue;
            }
            push(0, text[i]);
            ++i;
        }
        for (size_t s = 0; s < m_stages.size(); ++s)
            flush(s);
        return m_out;
    }

private:
    struct Stage
    {
        QStringView p;
        QStringView r;
        std::vector<int> fail;
        int j; // characters of p held
    };

    static std::vector<int> failure(const QString& p)
    {
        std::vector<int> f(size_t(p.size()), 0);
        int k = 0;
        for (qsizetype i = 1; i < p.size(); ++i) {
            while (k > 0 && p[i] != p[k])
                k = f[size_t(k - 1)];
            if (p[i] == p[k])
                ++k;
            f[size_t(i)] = k;
        }
        return f;
    }

    // The first stage whose placeholder could match at the start of a stretch
    // that holds no other start: one of the two is a prefix of the other.
    int firstCompatible(QStringView stretch) const
    {
        for (size_t k = 0; k < m_stages.size(); ++k) {
            const qsizetype len = qMin(stretch.size(), m_stages[k].p.size());
            if (stretch.left(len) == m_stages[k].p.left(len))
                return int(k);
        }
        return -1;
    }

    qsizetype nextStart(QStringView text, qsizetype from) const
    {
        if (m_starts.size() == 1) {
            const qsizetype at = text.indexOf(m_starts.front(), from);
            return at < 0 ? text.size() : at;
        }
        for (qsizetype i = from; i < text.size(); ++i)
            if (m_starts.contains(text[i]))
                return i;
        return text.size();
    }

    void hold(Stage& s, int j)
    {
        if (s.j == 0 && j > 0)
            ++m_busy;
        else if (s.j > 0 && j == 0)
            --m_busy;
        s.j = j;
    }

    void pushAll(size_t stage, QStringView chars)
    {
        if (stage == m_stages.size()) {
            m_out += chars;
            return;
        }
        for (QChar c : chars)
            push(stage, c);
    }

    void push(size_t stage, QChar c)
    {
        if (stage == m_stages.size()) {
            m_out += c;
            return;
        }
        Stage& s = m_stages[stage];
        for (;;) {
            if (s.p[s.j] == c) {
                if (s.j + 1 == s.p.size()) {
                    hold(s, 0);
                    pushAll(stage + 1, s.r);
                } else {
                    hold(s, s.j + 1);
                }
                return;
            }
            if (s.j == 0) {
                push(stage + 1, c);
                return;
            }
            const int k = s.fail[size_t(s.j - 1)];
            const int drop = s.j - k;
            hold(s, k);
            pushAll(stage + 1, s.p.left(drop));
        }
    }

    void flush(size_t stage)
    {
        Stage& s = m_stages[stage];
        const int held = s.j;
        hold(s, 0);
        pushAll(stage + 1, s.p.left(held));
    }

    static quint32 head(QChar a, QChar b) { return (quint32(a.unicode()) << 16) | b.unicode(); }

    std::vector<Stage> m_stages;
    QList<QChar> m_starts;
    QSet<quint32> m_heads; // the first two characters of every placeholder
    bool m_shortPlaceholder = false;
    QString m_out;
    int m_busy = 0;
};

} // namespace

QString selectionKey()
{
    return QStringLiteral("-!-Auswahl-!-");
}

Pairs subGetTexte(const settingsfile::modIni& ini, const QString& iniFile)
{
    VELMORA_PROC("frmMain", "Private Sub subGetTexte()");
    Pairs pairs;
    const std::optional<QStringList> sections = ini.funIni_GetAllSections(iniFile, false);
    if (!sections)
        return pairs;
    for (const QString& section : *sections) {
        if (!section.startsWith(QLatin1Char('#')))
            continue;
        qint32 a = ini.funIni_GetLong(iniFile, section, selectionKey(), 0, false);
        if (a <= 0)
            continue;
        QStringList lines = ini.funIni_GetAllKeys(iniFile, section, false).value_or(QStringList());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(selectionKey())) {
                lines.removeAt(i);
                break;
            }
        }
        const qint32 c = qint32(lines.size());
        if (a > c) {
            a = c;
            ini.funIni_SetLong(iniFile, section, selectionKey(), a, false);
            if (a == 0)
                continue;
        }
        const QString& line = lines[a - 1];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        pairs.append({section, eq < 0 ? QString() : line.mid(eq + 1)});
    }
    return pairs;
}

QString replacePlaceholders(QStringView text, const Pairs& pairs)
{
    return Chain(pairs).run(text);
}

HistoryList::HistoryList() : m_entries{leer()} {}

QString HistoryList::leer()
{
    return QStringLiteral("leer");
}

void HistoryList::select(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_selected = index;
}

void HistoryList::add(const QString& address)
{
    for (qsizetype i = 0; i + 1 < m_entries.size(); ++i) {
        if (m_entries[i] == address) {
            m_entries.removeAt(i);
            break;
        }
    }
    if (m_entries.size() >= 9)
        m_entries.removeAt(7);
    m_entries.prepend(address);
    m_selected = 0;
}

} // namespace velmora::glintavo
