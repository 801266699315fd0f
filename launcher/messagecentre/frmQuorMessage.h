#pragma once

#include "launcher/messagecentre/MessageCentreModel.h"
#include "launcher/messagecentre/NoticePoster.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace velmora::launcher {

// Text measured with the message centre's font, in twips.
class FontMeasure : public TextMeasure
{
public:
    explicit FontMeasure(const QFont& font);
    int textWidth(const QString& text) const override;
    int charWidth(QChar c) const override;
    int lineHeight() const override;
    // The height the notice's label paints the text in: the same layout.
    int wrappedHeight(const QString& text, int width) const override;

    // How a notice's text is drawn into its label.
    static constexpr int kLabelFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

private:
    QFontMetrics m_metrics;
    mutable QHash<char16_t, int> m_charWidths;
};

class NoticeList;

// The notice window at the bottom right of the work area.
class frmQuorMessage : public QWidget
{
    Q_OBJECT
public:
    // Where it stands and what it shows; empty members ask the screen.
    struct Hooks
    {
        std::function<QRect()> workArea;   // pixels
        std::function<QPoint()> cursorPos; // pixels, screen
        QPixmap headPicture;               // the heading's icon
    };

    explicit frmQuorMessage(Hooks hooks, QWidget* parent = nullptr);
    ~frmQuorMessage() override;

    long funAddMessage(const QString& sMessage, const QPixmap& picIcon, const QString& sTag,
                       bool bUpdate = false);
    void subMoveForm();

    MessageCentreModel& model() { return *m_model; }
    static QFont messageFont();

    // For the user's buttons and tests.
    void cmdEnde_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void timMouseOver_Timer();
    QTimer& mouseOverTimer() { return m_timMouseOver; }
    QWidget* upButton() const { return m_cmdUp; }
    QWidget* downButton() const { return m_cmdDown; }
    QWidget* sliderButton() const { return m_cmdSlider; }
    QWidget* closeButton() const { return m_cmdEnde; }
    QWidget* list() const;
    QString headingText() const;
    bool closing() const { return m_closing; }

signals:
    void closedByItself();
    void backMessage(const QString& tag, int button); // subBackMessage
    void playTon();                                   // Play_Ton

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class NoticeList;
    void sync();
    void noticeMouseMove(long index);
    void noticeClicked(long index, int button);

    Hooks m_hooks;
    QFont m_font;
    FontMeasure m_measure;
    std::unique_ptr<MessageCentreModel> m_model;
    QLabel* m_imgHead = nullptr;
    QLabel* m_labHead = nullptr;
    QWidget* m_cmdEnde = nullptr;
    QWidget* m_cmdUp = nullptr;
    QWidget* m_cmdDown = nullptr;
    QWidget* m_cmdSlider = nullptr;
    QLabel* m_track = nullptr;
    NoticeList* m_list = nullptr;
    QTimer m_timMouseOver;
    bool m_closing = false;
};

// The one message centre of the launcher: creates its window when a notice
// comes and forgets it when it closes.
class MessageCentre : public QObject, public NoticeWindow
{
    Q_OBJECT
public:
    explicit MessageCentre(frmQuorMessage::Hooks hooks, QObject* parent = nullptr);
    ~MessageCentre() override;

    long funAddMessage(const QString& text, const QPixmap& picture, const QString& tag,
                       bool update) override;
    void subMoveForm();
    frmQuorMessage* window() const { return m_window; }

signals:
    // A click on a notice, with its tag and the mouse button.
    void backMessage(const QString& tag, int button);
    // A notice was shown: the notice sound.
    void playTon();

private:
    frmQuorMessage::Hooks m_hooks;
    QPointer<frmQuorMessage> m_window;
};

} // namespace velmora::launcher
