/*
 * Shows the check log in a read-only text field and lets the user delete it after a question. The
 * constructor only builds the controls; init must be called to fill the field. Deleting and
 * refreshing both go through the log functions, and the field is read anew from the file after
 * each deletion, so it shows what is really there.
 */
#include "launcher/checklog/frmHistorie.h"

#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "launcher/checklog/CheckLog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace velmora::launcher {

namespace {

using widgets::px;

} // namespace

frmHistorie::frmHistorie(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmHistorie"));
    setWindowTitle(QStringLiteral("Überprüfungsprotokol"));
    setFixedSize(px(8055), px(5670));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    // Base is the text field's background; the same grey as the window marks it as not editable.
    pal.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    // The window's own font, which the buttons take: "MS Sans Serif" 8.
    QFont base;
    base.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    base.setPointSize(8);
    setFont(base);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setGeometry(px(120), px(240), px(7815), px(4575));
    // Each entry stays on one line, however long, and is scrolled sideways.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setReadOnly(true);
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(9);
    font.setBold(true);
    // Set on the field itself, so it overrides the dialog's smaller font, which the field would
    // otherwise inherit.
    m_text->setFont(font);

    widgets::ButtonLook look;
    look.ButtonType = 3;
    m_delete = widgets::makeStyledButton(QStringLiteral("Liste löschen"), look, this);
    m_delete->setObjectName(QStringLiteral("cmdDelete"));
    m_delete->setGeometry(px(120), px(5100), px(1215), px(375));
    m_close = widgets::makeStyledButton(QStringLiteral("Schliessen"), look, this);
    m_close->setObjectName(QStringLiteral("cmdschliessen"));
    m_close->setGeometry(px(6780), px(5160), px(1215), px(375));

    // Reading the log can throw, and an exception must not travel through Qt's event handling, so
    // both clicks run inside a guard.
    widgets::onStyledButtonClick(m_delete, this,
                                 [this] { errors::guard([this] { cmdDelete_Click(); }); });
    widgets::onStyledButtonClick(m_close, this,
                                 [this] { errors::guard([this] { cmdschliessen_Click(); }); });

    // Anything but Yes, closing the box included, counts as a refusal. Yes is the default button,
    // so Enter confirms.
    m_question = [this](const QString& text) {
        return QMessageBox::question(this, QCoreApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    };
}

void frmHistorie::init()
{
    VELMORA_PROC("frmHistorie", "Public Sub init()");
    ShowCheckLog();
}

void frmHistorie::ShowCheckLog()
{
    // Cleared before the file is read: if reading throws, the field stays empty instead of showing
    // old entries.
    m_text->clear();
    // The namespace is needed, since the plain name would find this method and call it again
    // without end.
    QString text = launcher::ShowCheckLog();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(text);
}

void frmHistorie::cmdDelete_Click()
{
    VELMORA_PROC("frmHistorie", "Private Sub cmdDelete_Click()");
    if (!m_question(QStringLiteral("Sind Sie sicher das die Liste gelöscht werden soll?")))
        return;
    VELMORA_LINE;
    deleteAblauftxt();
    VELMORA_LINE;
    // Runs whether or not the deletion worked, as a failure is reported and not thrown: the field
    // then shows the entries again, or the notice that there are none.
    ShowCheckLog();
}

void frmHistorie::cmdschliessen_Click()
{
    VELMORA_PROC("frmHistorie", "Private Sub cmdschließen_Click()");
    close();
}

} // namespace velmora::launcher
