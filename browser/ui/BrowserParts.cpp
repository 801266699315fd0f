#include "browser/ui/BrowserParts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStandardItemModel>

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
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_showing)
            m_edited = true;
    });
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

// The box writes its current entry's text into its edit whenever that entry
// changes or moves up, and its edit forgets what Ctrl+Z would take back. So
// the entries change only where the box does not: a new current entry is
// chosen only when it reads what the edit already shows, and rows go only
// after the current one.
void AddressBox::setEntries(const QStringList& entries, const QIcon& icon)
{
    QLineEdit* edit = m_box->lineEdit();
    if (userEditing()) {
        // Their text stays, and with it what Ctrl+Z takes back. The current
        // entry stands for it, out of sight; the page's entries follow it.
        int current = m_box->currentIndex();
        if (current < 0) {
            while (m_box->count() > 0)
                m_box->removeItem(m_box->count() - 1);
            m_box->addItem(icon, edit->text());
            current = 0;
        }
        while (m_box->count() > current + 1)
            m_box->removeItem(m_box->count() - 1);
        for (int i = 0; i < entries.size(); ++i)
            m_box->insertItem(current + 1 + i, icon, entries[i]);
        auto* model = qobject_cast<QStandardItemModel*>(m_box->model());
        auto* view = qobject_cast<QListView*>(m_box->view());
        for (int row = 0; row <= current; ++row) {
            if (view)
                view->setRowHidden(row, true);
            // The arrow keys pass over them.
            if (model && row < current)
                model->item(row)->setEnabled(false);
        }
        return;
    }
    const QString first = entries.value(0);
    // Selected whole by the user, as to type over it.
    const bool allSelected =
        hasKeyboard() && edit->hasSelectedText() && edit->selectedText() == edit->text();
    if (edit->text() != first) {
        // A step of its own, that Ctrl+Z takes back to what stood there.
        m_showing = true;
        edit->selectAll();
        edit->insert(first);
        // What the user types next is a step of its own: a move of the
        // cursor ends this one.
        edit->setCursorPosition(0);
        edit->setCursorPosition(int(first.size()));
        m_showing = false;
    }
    for (int i = 0; i < entries.size(); ++i)
        m_box->insertItem(i, icon, entries[i]);
    m_box->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    while (m_box->count() > entries.size())
        m_box->removeItem(m_box->count() - 1);
    m_edited = false;
    if (allSelected)
        edit->selectAll();
}

} // namespace velmora::browser::ui
