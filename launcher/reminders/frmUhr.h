#pragma once

#include <QDateTime>
#include <QWidget>


class QLabel;
class QTimer;

namespace velmora::widgets {
class chbox;
}

namespace velmora::launcher {

// The remaining time from `now` to `end`: "[dT  ]hh:mm:ss", or "beendet" once
// the end has passed.
QString remainingTimeText(const QDateTime& now, const QDateTime& end);

// Places a window above all windows not kept on top and keeps it there (true),
// or returns it to the normal order (false); position and size stay.
void Fenster_imVordergrund_halten(QWidget* window, bool Mode);

// The reminder window of one auction: counts down to its end and offers the
// auction's page and the countdown clock. Deletes itself when closed.
class frmUhr : public QWidget
{
    Q_OBJECT
public:
    explicit frmUhr(QWidget* parent = nullptr);
    ~frmUhr() override;

    QString sArtikelnummer;
    QDateTime dEndet;

    void setBezeichnung(const QString& text);
    QString gettime() const;
    // The 1,000 ms tick: shows the remaining time, red in the last minute.
    void Timer1_Timer();

    QLabel* lblendet() const { return m_lblendet; }
    widgets::chbox* chbox1() const { return m_chbox1; }
    QWidget* cmdzurauktion() const { return m_zurAuktion; }
    QWidget* Zuvaro1() const { return m_tikora; }
    QWidget* cmdclose() const { return m_close; }
    QTimer* Timer1() const { return m_timer; }

signals:
    // OpenLink: address, normal browsing, new window.
    void openLink(const QString& address, bool normalBrowse, bool openNew);
    void menuItemClick(int menu, int item);    // sidebar entry m.i
    void closed(const QString& Artikelnummer); // the item's window is gone

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_lblBezeichnung;
    QLabel* m_lblendet;
    widgets::chbox* m_chbox1;
    QWidget* m_zurAuktion;
    QWidget* m_tikora;
    QWidget* m_close;
    QTimer* m_timer;
    bool m_closedReported = false;
};

} // namespace velmora::launcher
