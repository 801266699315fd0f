/*
 * Shows one editable list in a small fixed window and keeps the widgets in step with the editor
 * object that holds the real state. A user action goes to m_editor first; showState then copies
 * the editor's text, names, chosen row and button states back into the widgets. A handler that
 * changes the editor without calling showState afterwards leaves a stale display.
 */
#include "list-editors/ui/frmmain.h"

#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace velmora::listeditors::ui {

using widgets::twipsRect;

// m_texts is declared before m_editor and is therefore initialised first. boxes() runs before
// m_editor exists, so it may only build callbacks and must not touch the editor.
frmmain::frmmain(ListKind kind, ListStore& store, QWidget* parent)
    : QWidget(parent), m_texts(textsFor(kind)), m_editor(store, boxes())
{
    build(kind);
}

frmmain::frmmain(ListKind kind, ListStore& store, ListEditor::Prompts prompts, QWidget* parent)
    : QWidget(parent), m_texts(textsFor(kind)), m_editor(store, std::move(prompts))
{
    build(kind);
}

ListEditor::Prompts frmmain::boxes()
{
    ListEditor::Prompts p;
    p.critical = [this](const QString& text) {
        QMessageBox::critical(this, m_texts.programTitle, text);
    };
    p.ask = [this](const QString& question) {
        // Yes is the default button, so Enter agrees; every result other than Yes counts as a
        // refusal.
        return QMessageBox::question(this, m_texts.programTitle, question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
    p.failure = [this](const QString& text) {
        QMessageBox::critical(this, m_texts.programTitle, text);
    };
    return p;
}

void frmmain::build(ListKind kind)
{
    Q_UNUSED(kind);
    setWindowTitle(m_texts.caption);
    // A fixed size: no maximise box, which would only promise a larger window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The window deletes itself when closed, so it has to be created with new, as runEditor does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(widgets::px(5760), widgets::px(4905));
    widgets::lightGreyFace(this);
    setFont(widgets::arial(8));

    m_label3 = new QLabel(m_texts.explanation, this);
    m_label3->setWordWrap(true);
    m_label3->setGeometry(twipsRect(240, 180, 5280, 600));

    m_field = new QLineEdit(this);
    m_field->setGeometry(twipsRect(240, 900, 5280, 315));
    m_list = new QListWidget(this);
    // The list starts where the field ends (900 + 315 = 1215), so the two look like one control.
    m_list->setGeometry(twipsRect(240, 1215, 5280, 2745));
    m_list->setUniformItemSizes(true);

    m_cmdOK = widgets::makeStyledButton(QStringLiteral("Einfügen"), {}, this);
    m_cmdOK->setGeometry(twipsRect(240, 4200, 1800, 435));
    m_cmddelete = widgets::makeStyledButton(QString(), {}, this);
    m_cmddelete->setGeometry(twipsRect(2160, 4200, 600, 435));
    m_cmddelete->setToolTip(QStringLiteral("Eintrag entfernen"));
    const QPixmap bin = style()->standardIcon(QStyle::SP_TrashIcon).pixmap(16, 16);
    m_cmddelete->setProperty("PictureNormal", bin);
    if (auto* plain = qobject_cast<QPushButton*>(m_cmddelete))
        plain->setIcon(bin);
    m_cmdCancel = widgets::makeStyledButton(QStringLiteral("Schließen"), {}, this);
    m_cmdCancel->setGeometry(twipsRect(3720, 4200, 1800, 435));

    // textEdited fires for the user's typing but not for setText, so showState can write the field
    // without coming back here.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.textEdited(text);
        showState();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_editor.choose(m_list->row(item));
        showState();
    });
    widgets::onStyledButtonClick(m_cmdOK, this, [this] {
        m_editor.cmdOK_Click();
        showState();
        m_field->setFocus();
    });
    widgets::onStyledButtonClick(m_cmddelete, this, [this] {
        m_editor.cmddelete_Click();
        showState();
        if (m_editor.text().trimmed().isEmpty())
            m_field->setFocus();
    });
    widgets::onStyledButtonClick(m_cmdCancel, this, [this] { close(); });

    // The first read comes after all widgets exist, because showState touches the field, the list
    // and two of the buttons.
    m_editor.readcmbnew();
    showState();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmmain::showState()
{
    if (m_mirroring)
        return;
    m_mirroring = true;
    const QStringList& names = m_editor.list();
    // Comparing first avoids a needless refill, which would lose the list's scroll position.
    bool same = m_list->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = m_list->item(i)->text() == names.at(i);
    if (!same) {
        m_list->clear();
        m_list->addItems(names);
    }
    // This must follow the refill, since clearing the list also drops its current row.
    m_list->setCurrentRow(m_editor.chosenRow());
    // setText moves the cursor to the end, so an equal text is left alone and typing in the middle
    // of a name stays possible.
    if (m_field->text() != m_editor.text())
        m_field->setText(m_editor.text());
    m_cmdOK->setEnabled(m_editor.okEnabled());
    m_cmddelete->setEnabled(m_editor.deleteEnabled());
    m_mirroring = false;
}

} // namespace velmora::listeditors::ui
