/*
 * Declares a settings dialog whose click handlers are public and whose widgets are handed out
 * through const accessors. Code outside the class can therefore fill a field or tick a box and
 * then run the matching handler itself.
 */
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace velmora::postelo::ui {

// "Einstellungen": bank data, links, and how mails leave the program.
class frmOptionen : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptionen(QWidget* parent = nullptr);

    void Zuvaro1_Click();
    void Zuvaro2_Click();
    void Option_Click();
    void Check2_Click();
    void cmdOK_Click();

    // The index goes into the array unchecked, so `i` must be 0 to 11.
    QLineEdit* txtDaten(int i) const { return m_txt[i]; }
    QRadioButton* Option1() const { return m_option1; }
    QRadioButton* Option2() const { return m_option2; }
    QCheckBox* Check1() const { return m_check1; }
    QCheckBox* Check2() const { return m_check2; }
    QCheckBox* checkpro20() const { return m_pro20; }
    QCheckBox* checknobody() const { return m_nobody; }
    QWidget* page1Button() const { return m_page1; }
    QWidget* page2Button() const { return m_page2; }
    QFrame* Frame1() const { return m_frame1; }
    QFrame* Frame2() const { return m_frame2; }

private:
    // These start as null; the pointers below have no initial value, so the constructor must set
    // them before an accessor is used.
    std::array<QLineEdit*, 12> m_txt{};
    QRadioButton* m_option1;
    QRadioButton* m_option2;
    QCheckBox* m_check1;
    QCheckBox* m_check2;
    QCheckBox* m_pro20;
    QCheckBox* m_nobody;
    QWidget* m_page1;
    QWidget* m_page2;
    QFrame* m_frame1;
    QFrame* m_frame2;
};

} // namespace velmora::postelo::ui
