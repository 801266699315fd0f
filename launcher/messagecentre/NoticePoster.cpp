/*
 * Turns an event kind and its texts into a German notice, keeps it as pending and hands it to the
 * message window. AddCenterMessage lets buildNotice choose text, tag and picture key, stores the
 * result with keep, then shows it and signals the message button. showMessageBox hands the pending
 * notices to the window again, and removePending takes one out by its tag. m_messages holds the
 * order and m_index the place of each tag in it, so the two must change together.
 */
#include "launcher/messagecentre/NoticePoster.h"

#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

namespace velmora::launcher {

namespace {
constexpr const char* kModule = "modGlobal";

// The general date form: date, a blank, time.
QString generalDate(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace

NoticePoster::NoticePoster(Hooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
}

// The tag decides which notices replace each other. Kinds 7 and 8 share one: for text "123" both
// give "QT_#_123", so the ended notice takes the place of the one counting minutes. Kind 2 has a
// fixed tag and so at most one pending notice. An unknown kind returns false and leaves the
// outputs unset.
bool NoticePoster::buildNotice(long kind, const QString& now, const QString& text,
                               const QString& text2, const QString& text3, QString& notice,
                               QString& tag, QString& pictureKey)
{
    switch (kind) {
    case 1:
        notice = now + QStringLiteral(": Der Höchstbietende auf die Auktion:") + text +
                 QStringLiteral(" ist ein User aus der Morbeku-Liste (") + text2 + QLatin1Char(')');
        tag = QStringLiteral("QM_#_") + text;
        pictureKey = QStringLiteral("QMmessage");
        return true;
    case 2:
        notice = now + QStringLiteral(": Sie haben ") + text +
                 QStringLiteral(" neue Bewertungen bekommen.");
        tag = QStringLiteral("QR_#_");
        pictureKey = QStringLiteral("QRmessage");
        return true;
    case 5:
        // Kinds 5 and 6 put nothing between time and text; a separator has to come with the text.
        notice = now + text;
        tag = QStringLiteral("TM_#_");
        pictureKey = QStringLiteral("TMmessage");
        return true;
    case 6:
        notice = now + text;
        tag = QStringLiteral("QK_#_") + text2;
        pictureKey = QStringLiteral("QKmessage");
        return true;
    case 7:
        notice = now + QStringLiteral(": Die Auktion: ") + text + QLatin1Char(' ') + text3 +
                 QStringLiteral(" läuft in ") + text2 + QStringLiteral(" Minuten aus");
        tag = QStringLiteral("QT_#_") + text;
        pictureKey = QStringLiteral("QTmessage");
        return true;
    case 8:
        notice = now + QStringLiteral(": Die Auktion: ") + text + QLatin1Char(' ') + text3 +
                 QStringLiteral(" ist beendet!");
        tag = QStringLiteral("QT_#_") + text;
        pictureKey = QStringLiteral("QTmessage");
        return true;
    case 99:
        notice = now + QStringLiteral(": ") + text;
        tag = QStringLiteral("ER_#_") + text;
        pictureKey = QStringLiteral("ERmessage");
        return true;
    default:
        return false;
    }
}

// A tag posted again moves to the end with its new text. m_index stores iterators into m_messages,
// so that container must keep them valid while other entries come and go.
void NoticePoster::keep(const QString& text, const QString& tag)
{
    if (auto it = m_index.find(tag); it != m_index.end()) {
        m_messages.erase(it.value());
        m_index.erase(it);
    }
    m_messages.push_back({text, tag});
    m_index.insert(tag, std::prev(m_messages.end()));
}

void NoticePoster::AddCenterMessage(const QString& Text, long Kind, const QString& Text2,
                                    const QString& Text3)
{
    QString notice, tag, pictureKey;
    if (!buildNotice(Kind, generalDate(Clock::instance().now()), Text, Text2, Text3, notice, tag,
                     pictureKey))
        return;
    // From here a failing step is skipped: the notice stays pending whatever happens.
    errors::ignoringErrors([&] { keep(notice, tag); });
    // Stays a null pixmap when the lookup fails, and the notice is still shown, since each step
    // catches its own errors.
    QPixmap picture;
    errors::ignoringErrors([&] {
        if (m_hooks.picture)
            picture = m_hooks.picture(pictureKey);
    });
    errors::ignoringErrors([&] {
        // The last argument asks for an update; without it a tag already shown would be turned
        // away.
        if (NoticeWindow* window = m_hooks.window ? m_hooks.window() : nullptr)
            window->funAddMessage(notice, picture, tag, true);
    });
    errors::ignoringErrors([&] { emit enableMessageButton(); });
}

void NoticePoster::Play_Ton()
{
    VELMORA_PROC(kModule, "Public Function Play_Ton()");
    if (m_hooks.soundOn && !m_hooks.soundOn())
        return;
    // A call that arrives while a sound is being started is dropped. The flag is cleared below
    // even if playing fails, because the error is held inside the step.
    if (m_tonLaeuft)
        return;
    m_tonLaeuft = true;
    errors::ignoringErrors([&] {
        if (m_hooks.sound && m_hooks.soundFile)
            m_hooks.sound->play(m_hooks.soundFile());
    });
    m_tonLaeuft = false;
}

void NoticePoster::showMessageBox()
{
    VELMORA_PROC(kModule, "Public Sub showMessageBox()");
    // A copy: adding may run events that post again.
    const QList<Pending> entries = pending();
    for (const Pending& entry : entries) {
        VELMORA_LINE;
        // Pending entries keep no picture key, so it is rebuilt from the tag: "QT_#_123" gives
        // "QT" and then "QTmessage", as in buildNotice.
        const QString code = entry.tag.left(entry.tag.indexOf(QLatin1Char('_')));
        const QPixmap picture =
            m_hooks.picture ? m_hooks.picture(code + QStringLiteral("message")) : QPixmap();
        if (NoticeWindow* window = m_hooks.window ? m_hooks.window() : nullptr)
            window->funAddMessage(entry.text, picture, entry.tag, true);
    }
}

QList<NoticePoster::Pending> NoticePoster::pending() const
{
    return QList<Pending>(m_messages.begin(), m_messages.end());
}

bool NoticePoster::removePending(const QString& tag)
{
    if (auto it = m_index.find(tag); it != m_index.end()) {
        m_messages.erase(it.value());
        m_index.erase(it);
    }
    // Tells whether nothing is pending any more, not whether the tag was found; an unknown tag
    // changes nothing.
    return m_messages.empty();
}

} // namespace velmora::launcher
