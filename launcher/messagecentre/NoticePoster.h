#pragma once

#include "common/data/CenterMessages.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>

namespace velmora::launcher {

// Where notices are shown: the message centre window, created when needed.
class NoticeWindow
{
public:
    virtual ~NoticeWindow() = default;
    virtual long funAddMessage(const QString& text, const QPixmap& picture, const QString& tag,
                               bool update) = 0;
};

// Plays the notice sound; a file that cannot be played stays silent.
class NoticeSound
{
public:
    virtual ~NoticeSound() = default;
    virtual void play(const QString& path) = 0;
};

// The one way to post a notice: builds text, tag and icon by kind, keeps it
// pending until it is clicked and shows it in the message centre.
class NoticePoster : public QObject, public data::CenterMessages
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<NoticeWindow*()> window;          // the message centre
        std::function<QPixmap(const QString&)> picture; // pGetPicture
        std::function<bool()> soundOn;                  // bSound
        NoticeSound* sound = nullptr;
        std::function<QString()> soundFile; // <program>/bin/show.wav
    };

    explicit NoticePoster(Hooks hooks, QObject* parent = nullptr);

    void AddCenterMessage(const QString& Text, long Kind, const QString& Text2,
                          const QString& Text3) override;
    void Play_Ton();
    void showMessageBox();

    // Pending notices in the order of their last posting: [text, tag] each.
    struct Pending
    {
        QString text;
        QString tag;
    };
    QList<Pending> pending() const;
    bool isPending(const QString& tag) const { return m_index.contains(tag); }
    // The click-back drops a clicked notice; returns true when none is left.
    bool removePending(const QString& tag);

    // Builds a notice; false for a kind that posts nothing.
    static bool buildNotice(long kind, const QString& now, const QString& text,
                            const QString& text2, const QString& text3, QString& notice,
                            QString& tag, QString& pictureKey);

signals:
    void enableMessageButton(); // cmdmessage.Enabled = True

private:
    void keep(const QString& text, const QString& tag);

    Hooks m_hooks;
    bool m_tonLaeuft = false;
    std::list<Pending> m_messages; // colMessages, in posting order
    QHash<QString, std::list<Pending>::iterator> m_index;
};

} // namespace velmora::launcher
