#pragma once

#include "controls/colour-picker/TintaroExport.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace velmora::tintaro {

// The library's About window.
class TINTARO_EXPORT AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // There is no system information program to start on this platform, so
    // the button always ends in its message.
    void StartSysInfo();
    // Opens `link` in the default browser, with "http://" in front unless it
    // already starts with it or with "mailto:".
    static void subLink(QString link);

    // How the window's message is shown (a modal box by default).
    using MessagePresenter = std::function<void(QWidget* parent, const QString& text)>;
    static void setMessagePresenter(MessagePresenter presenter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_picture;
    QLabel* m_maker;
    QPushButton* m_ok;
    QPushButton* m_sysInfo;
};

} // namespace velmora::tintaro
