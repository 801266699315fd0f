#pragma once

#include "fee-calculator/core/CalculatorForm.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace velmora::controls {
class Zuvaro;
}

namespace velmora::presido {

// The calculator's one window: three tab buttons over three panels (fees,
// postage, revenue statement) and the save, clear and print buttons. The
// inputs and their rules live in CalculatorForm; the window shows its state.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    // `iniFile`: the program's own settings file with the saved inputs.
    explicit frmMain(QString iniFile, QWidget* parent = nullptr);
    ~frmMain() override;

    CalculatorForm& form() { return m_form; }
    // cmdTab i: shows panel i, the pressed tab stays pressed.
    void showPanel(int i);
    int currentPanel() const { return m_panel; }
    // cmdSpeichern, cmdLoeschen, cmdDrucken.
    void save();
    void clearAll();
    void print();

    // Where the window hands what it cannot do by itself; tests replace them.
    std::function<void(const QString& title, const QString& text)> showMessage;
    std::function<void(QString& address)> openLink;
    std::function<void()> printStatement;

    // Shows the form's state in every control.
    void refresh();

private:
    void buildTopStrip();
    void buildFeePanel(QGroupBox* frame);
    void buildPostagePanel(QGroupBox* frame);
    void buildRevenuePanel(QGroupBox* frame);
    QLineEdit* addBox(QWidget* parent, Box box, const char* name, int left, int top, int width = 1215);
    QScrollBar* addSpinner(QWidget* parent, Spinner s, const char* name, int left, int top);
    void refreshPostage();
    void refreshStatement();
    void productCheck();

    QString m_iniFile;
    CalculatorForm m_form;
    int m_panel = 0;
    bool m_refreshing = false;

    std::array<controls::Zuvaro*, 3> m_tabs{};
    std::array<QGroupBox*, 3> m_frames{};
    std::array<QLineEdit*, kBoxCount> m_boxes{};
    std::array<QScrollBar*, 3> m_spinners{};
    std::array<QRadioButton*, 3> m_articleKinds{};
    QCheckBox* m_netto = nullptr;
    QLabel* m_optionsCaption = nullptr;
    std::array<QCheckBox*, kOptionCount> m_options{};
    std::array<QLabel*, kOptionCount> m_prices{};

    std::array<QRadioButton*, 5> m_kinds{};
    std::array<QRadioButton*, 4> m_briefOptions{};
    std::array<QLabel*, 4> m_briefPrices{};
    std::array<QRadioButton*, 2> m_paeckchenOptions{};
    std::array<QRadioButton*, 3> m_paketOptions{};
    std::array<QCheckBox*, kExtraCount> m_extras{};
    std::array<QLabel*, kExtraCount> m_extraPrices{};
    QLabel* m_sizeText = nullptr;
    QCheckBox* m_manuell = nullptr;

    QCheckBox* m_versKaeufer = nullptr;
    std::array<QRadioButton*, 2> m_versandKaeufer{};
    QLabel* m_labVersKaeufer = nullptr;
    std::array<QLabel*, StatementLabelCount> m_statement{};
};

} // namespace velmora::presido
