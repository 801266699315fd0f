#pragma once

#include "list-editors/core/ListEditor.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace velmora::listeditors::ui {

// The editor's one window: the name field with its list always shown below,
// the explanation and the three buttons. It mirrors ListEditor's state.
class frmmain : public QWidget
{
    Q_OBJECT
public:
    frmmain(ListKind kind, ListStore& store, QWidget* parent = nullptr);
    // Tests answer the message boxes here.
    frmmain(ListKind kind, ListStore& store, ListEditor::Prompts prompts, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QListWidget* list() const { return m_list; }
    QWidget* cmdOK() const { return m_cmdOK; }
    QWidget* cmddelete() const { return m_cmddelete; }
    QWidget* cmdCancel() const { return m_cmdCancel; }
    ListEditor& editor() { return m_editor; }

private:
    ListEditor::Prompts boxes();
    void build(ListKind kind);
    void showState();

    ListTexts m_texts;
    ListEditor m_editor;
    QLineEdit* m_field = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_label3 = nullptr;
    QWidget* m_cmdOK = nullptr;
    QWidget* m_cmddelete = nullptr;
    QWidget* m_cmdCancel = nullptr;
    bool m_mirroring = false;
};

} // namespace velmora::listeditors::ui
