#pragma once

#include "launcher/messagecentre/MessageCentreModel.h"
#include "launcher/messagecentre/NoticePoster.h"

#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QPointer>
#include <QRawFont>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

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
    int wrappedHeight(const QString& text, int width) const override;
    // The same as the label's own layout finds it, which costs a layout each.
    int laidOutHeight(const QString& text, int width) const;

    // How a notice's text is drawn into its label.
    static constexpr int kLabelFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

private:
    // What a character adds where it stands beside a blank or ends a line,
    // measured when a word first starts or ends in it.
    struct Letter
    {
        bool plain = false;                // the font's own, and no break opportunity beside it
        bool starts = false, ends = false; // measured as a word's first, last letter
        qreal afterBlank = 0;              // a blank's kerning with it
        qreal beforeBlank = 0;             // its kerning with a blank after it
        qreal overhang = 0;                // room its ink needs past its advance at a line's end
    };
    enum class At { Inside, Start, End };
    struct Word
    {
        bool plain = false; // of plain letters only
        qreal width = 0;
    };
    std::optional<int> linesAtBlanks(const QString& text, int widthPx) const;
    const Word& word(QStringView text) const;
    Letter letter(QChar c, At at = At::Inside) const;

    QFontMetrics m_metrics;
    QFontMetricsF m_metricsF;
    QRawFont m_font;     // the font itself, without fallbacks
    bool m_pairKerning;  // shaping only kerns pairs of glyphs
    qreal m_blank;       // advance of a blank
    qreal m_blankBlank;  // advance of a blank before a blank
    qreal m_maxOverhang; // the most the layout counts past a line's last advance
    // The label's height for one line, and what each further line adds.
    int m_firstLine = 0;
    int m_nextLine = 0;
    mutable QHash<char16_t, int> m_charWidths;
    mutable QHash<char16_t, Letter> m_letters;
    mutable QHash<QString, Word> m_words;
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
