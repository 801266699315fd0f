#include "browser/ui/BrowserParts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

namespace velmora::browser::ui {

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SizeVerCursor);
    setAutoFillBackground(true);
}

void Divider::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    emit released(qRound(event->position().y()));
}

QWebEngineView* BrowserView::createWindow(QWebEnginePage::WebWindowType type)
{
    Q_UNUSED(type);
    return this;
}

AddressBox::AddressBox(QComboBox* box) : QObject(box), m_box(box)
{
    // The box chooses the entry its text matches when the user leaves it or
    // presses Return. Leaving it loads nothing, and Return loads the text.
    QObject::disconnect(box->lineEdit(), SIGNAL(editingFinished()), box, nullptr);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

// The window's keyboard, also while another program's window is active.
bool AddressBox::hasKeyboard() const
{
    const QWidget* focus = m_box->window()->focusWidget();
    return focus == m_box || focus == m_box->lineEdit();
}

bool AddressBox::userEditing() const
{
    return m_edited && hasKeyboard();
}

void AddressBox::setEntries(const QStringList& entries, const QIcon& icon)
{
    QLineEdit* edit = m_box->lineEdit();
    const bool editing = userEditing();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int start = edit->selectionStart();
    const int length = edit->selectedText().size();
    // Selected whole by the user, as to type over it.
    const bool allSelected = hasKeyboard() && length > 0 && length == text.size();

    m_box->clear();
    for (const QString& entry : entries)
        m_box->addItem(icon, entry);
    m_box->setCurrentIndex(0);

    if (editing) {
        edit->setText(text);
        if (length > 0) {
            const int anchor = cursor == start ? start + length : start;
            edit->setSelection(anchor, cursor - anchor);
        } else {
            edit->setCursorPosition(cursor);
        }
        return;
    }
    m_edited = false;
    if (allSelected)
        edit->selectAll();
}

} // namespace velmora::browser::ui
